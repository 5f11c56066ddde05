// An older company opened by stations in processes of their own: two at once,
// and one stopped while it writes the copy of a SQLite file.
#include "BaseDePrueba.h"
#include "Esquema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

using namespace vexa;

namespace {

class ActualizacionEnEstaciones : public prueba::BaseDePrueba {
protected:
    bool conDemo() const override { return true; }

    // A station opening the company 'd' (estacion_esquema.cpp).
    std::unique_ptr<QProcess> estacion(const DatosConexion& d, const QString& marca, qint64 limiteArchivo = 0)
    {
        auto p = std::make_unique<QProcess>();
        QStringList args{d.server, d.dbName, d.usuario, d.password, marca.isEmpty() ? QStringLiteral("-") : marca};
        if (limiteArchivo > 0) args << QString::number(limiteArchivo);
        p->start(QStringLiteral(VEXA_ESTACION_ESQUEMA), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // Waits until 'listo' holds; false when a station ended first (or, as a
    // guard against a hang, after a minute).
    static bool esperar(const std::function<bool()>& listo, const std::vector<QProcess*>& estaciones)
    {
        QElapsedTimer t;
        t.start();
        while (!listo()) {
            for (QProcess* p : estaciones)
                if (p->state() == QProcess::NotRunning) return false;
            if (t.elapsed() > 60000) return false;
            QThread::msleep(10);
        }
        return true;
    }

    // The files beside the company whose names start as its copies' do
    // ("empresa.db.v15..."), by name.
    static QStringList copiasDe(const DatosConexion& d, int version)
    {
        const QFileInfo f(d.dbName);
        const QString prefijo = f.fileName() + QStringLiteral(".v%1.").arg(version);
        QStringList r;
        for (const QString& n : QDir(f.absolutePath()).entryList(QDir::Files))
            if (n.startsWith(prefijo)) r << n.mid(f.fileName().size());
        r.sort();
        return r;
    }

    // What the company holds: rows of some tables and a value written by the test.
    static QString contenido(Conexion& c)
    {
        QStringList r;
        for (const char* t : {"MA_CUENTAS", "MV_ASIENTOS", "TA_CONFIGURACION"})
            r << QStringLiteral("%1: %2").arg(t).arg(c.Escalar(QStringLiteral("SELECT COUNT(*) FROM ") + t).toLongLong());
        r << c.Escalar(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = ?"), {QStringLiteral("DATO")}).toString();
        return r.join(QStringLiteral("; "));
    }
};

// Two stations open a company of an older version at the same moment: both
// read its version while a third holds the lock every station takes before
// it updates the company, and both wait for it. When the third lets it go
// having changed nothing, one station brings the company up to date and the
// other then finds it current and opens it as it is (a company of the first
// version has no version table yet). When the third was a newer program that
// brought the company past this one's version, both refuse it.
TEST_P(ActualizacionEnEstaciones, DosEstacionesAbrenALaVez)
{
    const int programa = EsquemaEmpresa::versionEsquemaPrograma();
    struct Caso {
        int version;       // of the company the stations open
        int versionTercera; // the version the third leaves (0: none written)
    };
    for (const Caso caso : {Caso{programa - 1, 0}, Caso{1, 0}, Caso{programa - 1, programa + 1}}) {
        SCOPED_TRACE(QStringLiteral("versión %1, la tercera deja %2").arg(caso.version).arg(caso.versionTercera).toStdString());
        const int version = caso.version;
        Conexion vieja;
        DatosConexion d;
        QString error;
        ASSERT_TRUE(empresaAnterior(vieja, version, true, &d, &error)) << error.toStdString();
        vieja.Insertar("TA_CONFIGURACION", {{"CLAVE", "DATO"}, {"VALOR", "previo"}});
        const QString antes = contenido(vieja);

        QTemporaryDir marcas;
        const QString marcaA = marcas.filePath("a"), marcaB = marcas.filePath("b");
        std::unique_ptr<QProcess> a, b;
        {
            Transaccion t(vieja);
            vieja.bloquearFamilia(QStringLiteral("TA_VERSION_ESQUEMA"));
            a = estacion(d, marcaA);
            b = estacion(d, marcaB);
            // Each station is waiting for the lock.
            const bool esperan = esperar(
                [&] {
                    if (motor() == Motor::SQLite) return QFile::exists(marcaA) && QFile::exists(marcaB);
                    return con().Escalar("SELECT COUNT(*) FROM pg_locks l JOIN pg_database b ON b.oid = l.database "
                                         "WHERE l.locktype = 'advisory' AND NOT l.granted AND b.datname = ?",
                                         {d.dbName})
                               .toInt() == 2;
                },
                {a.get(), b.get()});
            EXPECT_TRUE(esperan) << "A: " << a->readAllStandardError().toStdString()
                                 << "\nB: " << b->readAllStandardError().toStdString();
            if (caso.versionTercera > 0) {
                vieja.EjecutarSQL("UPDATE TA_VERSION_ESQUEMA SET VERSION = ?", {caso.versionTercera});
                t.confirmar();
            }
        }
        for (QProcess* p : {a.get(), b.get()}) {
            ASSERT_TRUE(p->waitForFinished(120000));
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            const QString salida = QString::fromLocal8Bit(p->readAllStandardError());
            if (caso.versionTercera == 0) {
                EXPECT_EQ(p->exitCode(), 0) << salida.toStdString();
            } else {
                EXPECT_EQ(p->exitCode(), 1);
                EXPECT_TRUE(salida.contains(QStringLiteral("tiene la versión %1 de la base de datos").arg(caso.versionTercera)))
                    << salida.toStdString();
            }
        }

        vieja.Cerrar();
        ASSERT_TRUE(vieja.Abrir(d)) << vieja.ultimoError().toStdString();
        EXPECT_EQ(EsquemaEmpresa(vieja).versionEsquema(), caso.versionTercera > 0 ? caso.versionTercera : programa);
        EXPECT_EQ(contenido(vieja), antes);
        if (motor() == Motor::SQLite) {
            EXPECT_EQ(vieja.Escalar("PRAGMA integrity_check").toString(), "ok");
            // One copy, the company as it was; none when no station updated it.
            const QString bak = QStringLiteral(".v%1.bak").arg(version);
            EXPECT_EQ(copiasDe(d, version).join(u' '), caso.versionTercera > 0 ? QString() : bak);
            if (caso.versionTercera == 0) {
                Conexion copia;
                ASSERT_TRUE(copia.Abrir({QString(), d.dbName + bak, {}, {}})) << copia.ultimoError().toStdString();
                EXPECT_EQ(EsquemaEmpresa(copia).versionEsquema(), version);
                EXPECT_EQ(contenido(copia), antes);
                copia.Cerrar();
                QFile::remove(d.dbName + bak);
            }
        }
        vieja.Cerrar();
        eliminarEmpresa(d, &error);
    }
}

VEXA_AMBOS_MOTORES(ActualizacionEnEstaciones);

// A SQLite company whose opening is stopped while the copy beside it is being
// written (the station may write no more than part of it: the system ends it
// there, as a power cut would): no file is left under the copy's name and the
// company is as it was. The next opening writes the whole copy under that
// name and leaves nothing else beside it. With a copy of that version kept
// already, the new one takes the next name.
class CopiaDetenida : public ActualizacionEnEstaciones {};

TEST_P(CopiaDetenida, NoQuedaConElNombreDeLaCopia)
{
    const int version = EsquemaEmpresa::versionEsquemaPrograma() - 1;
    struct Caso {
        const char* nombre;
        QStringList previas; // copies beside the company before it is opened
        QString copia;       // the copy its opening writes
    };
    const QString bak = QStringLiteral(".v%1.bak").arg(version), bak2 = QStringLiteral(".v%1.2.bak").arg(version);
    const Caso casos[] = {
        {"sin copias", {}, bak},
        {"con una copia de esa versión", {bak}, bak2},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Conexion vieja;
        DatosConexion d;
        QString error;
        ASSERT_TRUE(empresaAnterior(vieja, version, true, &d, &error)) << error.toStdString();
        vieja.Insertar("TA_CONFIGURACION", {{"CLAVE", "DATO"}, {"VALOR", "previo"}});
        const QString antes = contenido(vieja);
        for (const QString& p : caso.previas) vieja.EjecutarSQL("VACUUM INTO ?", {d.dbName + p});
        vieja.Cerrar();
        const qint64 tamanio = QFileInfo(d.dbName).size();
        ASSERT_GT(tamanio, 256 * 1024);

        auto p = estacion(d, QString(), tamanio / 2);
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::CrashExit) << p->readAllStandardError().toStdString();
        // It stopped half-way through the copy: only a partial file of another name is left.
        const QStringList detenida = copiasDe(d, version);
        EXPECT_GT(detenida.size(), caso.previas.size()) << detenida.join(u' ').toStdString();
        EXPECT_FALSE(detenida.contains(caso.copia)) << detenida.join(u' ').toStdString();

        ASSERT_TRUE(vieja.Abrir(d)) << vieja.ultimoError().toStdString();
        EXPECT_EQ(EsquemaEmpresa(vieja).versionEsquema(), version);
        EXPECT_EQ(EsquemaEmpresa(vieja).verificarEsquema(), QString());
        EXPECT_EQ(EsquemaEmpresa(vieja).versionEsquema(), EsquemaEmpresa::versionEsquemaPrograma());
        EXPECT_EQ(contenido(vieja), antes);
        QStringList esperadas = caso.previas;
        esperadas << caso.copia;
        esperadas.sort();
        EXPECT_EQ(copiasDe(d, version).join(u' '), esperadas.join(u' '));
        Conexion copia;
        ASSERT_TRUE(copia.Abrir({QString(), d.dbName + caso.copia, {}, {}})) << copia.ultimoError().toStdString();
        EXPECT_EQ(copia.Escalar("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(EsquemaEmpresa(copia).versionEsquema(), version);
        EXPECT_EQ(contenido(copia), antes);
        copia.Cerrar();
        vieja.Cerrar();
        for (const QString& c : esperadas) QFile::remove(d.dbName + c);
        eliminarEmpresa(d, &error);
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, CopiaDetenida, ::testing::Values(Motor::SQLite), prueba::nombreMotor);

} // namespace
