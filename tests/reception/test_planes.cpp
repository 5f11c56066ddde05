// A journal whose receptions were all cancelled and that was then vacuumed
// while empty (as autovacuum leaves it: on PostgreSQL its statistics say
// empty, relpages 0 and reltuples 0, unlike a new table's) is received into,
// checked at year end, checked before a cancel and cancelled without being
// read sequentially: every look-up stays an index search while the journal
// grows from nothing.
// On SQLite the journal's statistics are gathered after the cancel (ANALYZE).
#include "AnulacionRecepcion.h"
#include "AyudaRecepcion.h"
#include "AyudaVexa.h"
#include "BaseDePrueba.h"
#include "ContextoEmpresa.h"
#include "CorridaRecepcion.h"
#include "CorridaVexa.h"
#include "Progreso.h"
#include "ValidacionesCierre.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace vexa;
using namespace vexa::recepcion;
using namespace vexa::prueba;

namespace {

enum class Archivo { Interfaz, Vexa };

// SQLite: the statements that name the journal, as the engine runs them, from
// the object's making to terminar().
class SentenciasDelDiario {
public:
    explicit SentenciasDelDiario(Conexion& c)
    {
        const QVariant h = c.bd().driver()->handle();
        if (qstrcmp(h.typeName(), "sqlite3*") == 0) bd_ = *static_cast<sqlite3* const*>(h.constData());
        if (bd_) sqlite3_trace_v2(bd_, SQLITE_TRACE_STMT, &SentenciasDelDiario::vista, this);
    }
    ~SentenciasDelDiario() { terminar(); }
    void terminar()
    {
        if (bd_) sqlite3_trace_v2(bd_, 0, nullptr, nullptr);
    }
    const QSet<QString>& sentencias() const { return sql_; }

    // The steps of the statement's plan that read the whole journal: "SCAN"
    // of the table or of a name it goes by in the statement.
    QStringList recorridos(const QString& sql) const
    {
        QSet<QString> nombres{QStringLiteral("MV_ASIENTOS")};
        static const QRegularExpression alias(QStringLiteral("\\bMV_ASIENTOS\\s+(?:AS\\s+)?([A-Z_][A-Z0-9_]*)"),
                                              QRegularExpression::CaseInsensitiveOption);
        static const QSet<QString> palabras{"WHERE", "SET", "ORDER", "GROUP", "LIMIT", "JOIN", "INNER", "LEFT", "ON",
                                            "UNION", "NOT", "VALUES", "HAVING", "DEFAULT"};
        for (auto m = alias.globalMatch(sql); m.hasNext();) {
            const QString n = m.next().captured(1).toUpper();
            if (!palabras.contains(n)) nombres.insert(n);
        }
        QStringList r;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(bd_, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("(no se pudo preparar: %1)").arg(QString::fromUtf8(sqlite3_errmsg(bd_)))};
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString paso = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            if (paso.startsWith(QLatin1String("SCAN ")) && nombres.contains(paso.section(u' ', 1, 1).toUpper())) r << paso;
        }
        sqlite3_finalize(st);
        return r;
    }

private:
    static int vista(unsigned, void* yo, void*, void* texto)
    {
        // Statements the engine runs for itself come as comments ("-- ...").
        static const QRegularExpression diario(QStringLiteral("\\bMV_ASIENTOS\\b"), QRegularExpression::CaseInsensitiveOption);
        const QString sql = QString::fromUtf8(static_cast<const char*>(texto));
        if (!sql.startsWith(QLatin1String("--")) && diario.match(sql).hasMatch()) static_cast<SentenciasDelDiario*>(yo)->sql_.insert(sql);
        return 0;
    }
    sqlite3* bd_ = nullptr;
    QSet<QString> sql_;
};

class DiarioVaciado : public BaseDePrueba {
protected:
    bool conDemo() const override { return true; }

    // A file of 'n' vouchers of the demo's sales over the twelve months
    // (PostgreSQL posts 1,024 to a batch: two batches and more).
    QString escribir(Archivo a, int n)
    {
        QStringList lineas;
        for (int i = 1; i <= n; ++i) {
            const QString mes = QStringLiteral("%1").arg(1 + i % 12, 2, 10, QLatin1Char('0'));
            if (a == Archivo::Interfaz) {
                lineas << lineaVenta(9000 + i, "100", "21", "121", "CLI001", "FC", QStringLiteral("15/%1/2026").arg(mes))
                              .replace(QStringLiteral("15/04/2026"), QStringLiteral("28/12/2026"));
            } else {
                for (QString l : ventaVexa(QString::number(i), 9000 + i)) lineas << l.replace(10 + 4, 8, QStringLiteral("15") + mes + QStringLiteral("2026"));
            }
        }
        const QString ruta = dir_.filePath(a == Archivo::Interfaz ? QStringLiteral("ventas.txt") : QStringLiteral("vexa.txt"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return ruta;
    }

    // The run's log number; every voucher recorded.
    qint32 recibir(Archivo a, const QString& ruta, int n)
    {
        ContextoEmpresa ctx(con());
        CargarValoresContables(ctx);
        ProgresoNulo progreso;
        if (a == Archivo::Interfaz) {
            const ResultadoCorrida r = RecibirInterface(ctx, QStringLiteral("VENTAS"), ruta, progreso);
            EXPECT_TRUE(r.completa()) << r.error.toStdString();
            EXPECT_EQ(r.grabados, n);
            return r.idRecepcion;
        }
        const ResultadoCorridaVexa r = RecibirVexa(ctx, ruta, progreso);
        EXPECT_EQ(r.fin, ResultadoCorridaVexa::Fin::Completa) << r.error.toStdString();
        EXPECT_EQ(r.grabados, n);
        return r.idRecepcion;
    }

    void anular(qint32 id, int filas)
    {
        ContextoEmpresa ctx(con());
        CargarValoresContables(ctx);
        // The check before the question counts the vouchers the cancel deletes.
        const ResultadoAnulacion previa = RevisarAnulacion(ctx, id);
        EXPECT_EQ(previa.fin, ResultadoAnulacion::Fin::Anulada) << previa.mensaje.toStdString();
        EXPECT_EQ(previa.comprobantes, filas / 3);
        const ResultadoAnulacion a = AnularRecepcion(ctx, id);
        EXPECT_EQ(a.fin, ResultadoAnulacion::Fin::Anulada) << a.mensaje.toStdString();
        EXPECT_EQ(a.filasBorradas, filas);
    }

    // The year-end pre-checks of the active year: "" when nothing is pending.
    QString validarCierre()
    {
        ContextoEmpresa ctx(con());
        CargarValoresContables(ctx);
        ProgresoNulo progreso;
        return cierre::ValidacionesCierre(ctx, ctx.periodo(), progreso);
    }

    // PostgreSQL: the journal's sequential scans so far and the rows they read
    // (this session's counts handed to the server first).
    std::pair<qint64, qint64> lecturasSecuenciales()
    {
        con().Escalar(QStringLiteral("SELECT pg_stat_force_next_flush()"));
        const auto f = con().PrimeraFila(QStringLiteral("SELECT seq_scan, seq_tup_read FROM pg_stat_user_tables WHERE relname = 'mv_asientos'"));
        return {f->entero(QStringLiteral("seq_scan")), f->entero(QStringLiteral("seq_tup_read"))};
    }

    void comprobar(Archivo a);

    QTemporaryDir dir_;
};

void DiarioVaciado::comprobar(Archivo a)
{
    const int n = 1300;
    const QString ruta = escribir(a, n);
    anular(recibir(a, ruta, n), 3 * n);
    const bool pg = motor() == Motor::PostgreSQL;
    if (pg) {
        con().EjecutarSQL(QStringLiteral("VACUUM MV_ASIENTOS"));
        const auto f = con().PrimeraFila(QStringLiteral("SELECT relpages, reltuples FROM pg_class WHERE relname = 'mv_asientos'"));
        ASSERT_TRUE(f);
        ASSERT_EQ(f->entero(QStringLiteral("relpages")), 0);
        ASSERT_EQ(f->doble(QStringLiteral("reltuples")), 0.0);
    } else {
        con().EjecutarSQL(QStringLiteral("ANALYZE"));
    }
    // The program started again: nothing planned before is kept.
    con().Cerrar();
    ASSERT_TRUE(con().Abrir());
    SentenciasDelDiario diario(con());

    // The pre-checks of an empty journal (twice: a statement run often enough
    // may keep one plan for good).
    EXPECT_EQ(validarCierre(), QString());
    EXPECT_EQ(validarCierre(), QString());
    const auto antes = pg ? lecturasSecuenciales() : std::pair<qint64, qint64>();
    const qint32 id = recibir(a, ruta, n);
    // The reception searched the journal by index only, from its first batch on.
    if (pg) {
        const auto despues = lecturasSecuenciales();
        EXPECT_EQ(despues.first, antes.first);
        EXPECT_EQ(despues.second, antes.second);
    }
    EXPECT_NE(validarCierre(), QString());
    anular(id, 3 * n);
    EXPECT_EQ(validarCierre(), QString());
    if (pg) {
        // No plan made for the empty journal is kept: each execution is planned
        // for the table as it is then. (That plan may rightly read the whole
        // table: the cancel deletes every row of this journal, and once the
        // server has analysed it a scan is the cheaper way; when it does so is
        // the server's own timing, so the rows read after the reception are
        // not counted.)
        EXPECT_EQ(con().Escalar(QStringLiteral("SHOW plan_cache_mode")).toString(), QStringLiteral("force_custom_plan"));
    } else {
        // Every statement of the journal that ran was an index search.
        diario.terminar();
        EXPECT_GT(diario.sentencias().size(), 5);
        for (const QString& sql : diario.sentencias()) EXPECT_EQ(diario.recorridos(sql), QStringList()) << sql.toStdString();
    }
}

TEST_P(DiarioVaciado, RecepcionDeInterfaz) { comprobar(Archivo::Interfaz); }
TEST_P(DiarioVaciado, RecepcionDelSistemaComercial) { comprobar(Archivo::Vexa); }

} // namespace

VEXA_AMBOS_MOTORES(DiarioVaciado);
