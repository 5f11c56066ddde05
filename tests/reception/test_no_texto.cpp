// A file that is not text received by each of the three receptions (the
// subsidiary journal's interface, the commercial system's file, new accounts):
// refused whole, with the message naming it, before anything is written; the
// same lines in a text file are received. On both backends with the demo company.
#include "AyudaRecepcion.h"
#include "AyudaVexa.h"
#include "BaseRecepcion.h"
#include "CorridaRecepcion.h"
#include "CorridaVexa.h"
#include "ImportacionCuentas.h"
#include "Progreso.h"

#include <QFile>
#include <QTemporaryDir>

using namespace vexa;
using namespace vexa::recepcion;
using namespace vexa::prueba;

namespace {

enum class Recepcion { Interfaz, Vexa, Cuentas };

class ArchivoNoTexto : public BaseRecepcion {
protected:
    QString escribir(const QString& nombre, const QByteArray& bytes)
    {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return ruta;
    }
    // Lines each reception receives (interface "VENTAS", accounts "CLIENTES").
    static QStringList lineas(Recepcion r)
    {
        switch (r) {
        case Recepcion::Interfaz: return {lineaVenta(801), lineaVenta(802)};
        case Recepcion::Vexa: return ventaVexa(QStringLiteral("1"), 901) + ventaVexa(QStringLiteral("2"), 902);
        case Recepcion::Cuentas: return {QStringLiteral("N1;Nueva Uno;30-1;RI"), QStringLiteral("N2;Nueva Dos;30-2;RI")};
        }
        return {};
    }
    struct Recibido {
        bool rechazada = false;
        QString error;
        int listados = 0; // lines or vouchers the run listed
    };
    Recibido recibir(Recepcion r, const QString& ruta)
    {
        ProgresoNulo p;
        Recibido x;
        switch (r) {
        case Recepcion::Interfaz: {
            const ResultadoCorrida c = RecibirInterface(*ctx, QStringLiteral("VENTAS"), ruta, p,
                                                        [&](const auto& lote) { x.listados += int(lote.size()); });
            x.rechazada = c.fin == ResultadoCorrida::Fin::Rechazada;
            x.error = c.error;
            break;
        }
        case Recepcion::Vexa: {
            const ResultadoCorridaVexa c =
                RecibirVexa(*ctx, ruta, p, [&](const QStringList& e) { x.listados += int(e.size()); });
            x.rechazada = c.fin == ResultadoCorridaVexa::Fin::Rechazada;
            x.error = c.error;
            x.listados += c.leidos;
            break;
        }
        case Recepcion::Cuentas: {
            OpcionesCuentas op;
            op.alConfirmar = [&](const auto& lote) { x.listados += int(lote.size()); };
            const ResultadoCorrida c = RecibirCuentas(*ctx, QStringLiteral("CLIENTES"), ruta, p, op);
            x.rechazada = c.fin == ResultadoCorrida::Fin::Rechazada;
            x.error = c.error;
            break;
        }
        }
        return x;
    }
    // The rows of every table a reception writes, and the log rows left open.
    QList<int> filas()
    {
        QList<int> n;
        for (const char* t : {"MV_ASIENTOS", "TESTIGO_RECEPCION", "MA_CUENTAS", "MA_CUENTASADIC", "TESTIGO_EXPORTACION"})
            n << contar(con(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t));
        n << contar(con(), QStringLiteral("SELECT COUNT(*) FROM TESTIGO_RECEPCION WHERE TOTAL_LINEAS IS NULL"));
        return n;
    }

    QTemporaryDir dir;
};

TEST_P(ArchivoNoTexto, CadaRecepcionLoRechazaEnteroSinEscribirNada)
{
    // A program: this test's own file, its first 256 KiB.
    QFile exe(QStringLiteral("/proc/self/exe"));
    ASSERT_TRUE(exe.open(QIODevice::ReadOnly));
    const QByteArray programa = exe.read(256 * 1024);
    ASSERT_TRUE(programa.startsWith("\x7F" "ELF"));
    QByteArray controles;
    for (int i = 0; i < 40; ++i) controles += char(i % 9); // NUL to backspace
    const char* nombres[] = {"interfaz", "vexa", "cuentas"};
    for (Recepcion r : {Recepcion::Interfaz, Recepcion::Vexa, Recepcion::Cuentas}) {
        SCOPED_TRACE(nombres[int(r)]);
        // The reception's own lines, each followed by a line of control characters.
        QByteArray mezcla, texto;
        for (const QString& l : lineas(r)) {
            mezcla += l.toUtf8() + "\r\n" + controles + "\r\n";
            texto += l.toUtf8() + "\r\n";
        }
        for (const auto& [nombre, bytes] : {std::pair{"programa", programa}, std::pair{"lineas entre controles", mezcla}}) {
            SCOPED_TRACE(nombre);
            const QString ruta = escribir(QString::fromLatin1(nombres[int(r)]) + QStringLiteral(".bin"), bytes);
            const QList<int> antes = filas();
            const Recibido x = recibir(r, ruta);
            EXPECT_TRUE(x.rechazada) << x.error.toStdString();
            EXPECT_EQ(x.error, "El archivo " + ruta +
                                   " no es un archivo de texto: no se recibió ninguna línea; elija el archivo a recibir.");
            EXPECT_EQ(x.listados, 0);
            EXPECT_EQ(filas(), antes);
        }
        // The same lines in a text file are received: the station was left free.
        const QList<int> antes = filas();
        const Recibido x = recibir(r, escribir(QString::fromLatin1(nombres[int(r)]) + QStringLiteral(".txt"), texto));
        EXPECT_FALSE(x.rechazada) << x.error.toStdString();
        EXPECT_TRUE(x.error.isEmpty()) << x.error.toStdString();
        EXPECT_GT(x.listados, 0);
        EXPECT_NE(filas(), antes);
        EXPECT_EQ(filas().last(), 0);
    }
    EXPECT_EQ(asientosRotos(con()), 0);
}

VEXA_AMBOS_MOTORES(ArchivoNoTexto);

} // namespace
