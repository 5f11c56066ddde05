// The inflation-adjustment entry without its window: the restatement of the
// adjustable accounts to the closing month (December 2026, the demo company's
// active fiscal year), the netting of each account's line, the stops that keep
// no line, the save of the entry (its columns, number and voucher numbering,
// the refusals and the rollback) and the listing of saved adjustments.
#include "Esquema.h"
#include "AsientoAjuste.h"
#include "BaseDePrueba.h"
#include "ContextoEmpresa.h"
#include "Entorno.h"
#include "Progreso.h"

#include <QFile>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <thread>

using namespace vexa;
using namespace vexa::ajuste;
using namespace vexa::prueba;

namespace {

// Parses a literal into Moneda and dereferences the result, so every literal passed must parse; V
// wraps the same value in a QVariant for row inserts.
Moneda M(const char* s) { return *Moneda::parsear(QString::fromLatin1(s)); }
QVariant V(const char* s) { return QVariant::fromValue(M(s)); }

// The account SetUp makes adjustable on series 1, the one most cases restate.
const QString kCuenta = QStringLiteral("1101010010001");
// A second account, put on series 2 or 1 by the cases that use it.
const QString kOtra = QStringLiteral("1102010010001");
// The result account every request passes as the one that balances the entry; its line comes last.
const QString kRei = QStringLiteral("5101010010002");

// Progress that records what it hears and answers a cancel on chosen calls.
class ProgresoGuion : public Progreso {
public:
    // Records each progress title; the total is ignored.
    void Iniciar(const QString& titulo, qint64) override { inicios << titulo; }
    // Records each update text and returns false, meaning cancel, on the call numbers listed in
    // cancelarEn, counted from 1 by the texts heard so far.
    bool Actualizar(qint64, const QString& texto) override
    {
        textos << texto;
        return !cancelarEn.contains(int(textos.size()));
    }
    // Counts closes, so tests can check the progress is closed once whatever the outcome.
    void Cerrar() override { ++cierres; }
    QStringList inicios, textos;
    QList<int> cancelarEn; // 1-based calls that answer "cancel"
    int cierres = 0;
};

// Fixture on the demo company: SetUp empties the indexes and the journal, makes every account
// plain and then kCuenta adjustable; the helpers add index values and rows, run the calculation
// with kRei as result account, and build a save header.
class AsientoAjuste : public BaseDePrueba {
public:
    using BaseDePrueba::con;

protected:
    // The demo company supplies the chart of accounts, the fiscal years and the voucher types the
    // cases rely on.
    bool conDemo() const override { return true; }
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // Pins the clock to 15/06/2026 10:00, which GrabaCadaColumna reads back as the save time.
        plataforma::fijarAhora(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        con().EjecutarSQL(QStringLiteral("DELETE FROM MA_INDAJUSTE"));
        con().EjecutarSQL(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        // Clears every account's adjustment flags, so only what a case marks takes part.
        con().EjecutarSQL(QStringLiteral("UPDATE MA_CUENTAS SET AJUSTE = 0, BIENES = 0, INDICE = 0, CODIGO_DEPREC_ACUMULADA = NULL"));
        ctx = std::make_unique<ContextoEmpresa>(con());
        // Loaded after the context exists, since it loads into ctx.
        CargarValoresContables(*ctx);
        ajustable(kCuenta);
    }
    void TearDown() override
    {
        ctx.reset();
        // A null QDateTime releases the pinned clock.
        plataforma::fijarAhora(QDateTime());
        BaseDePrueba::TearDown();
    }
public:
    void ajustable(const QString& cuenta, int serie = 1)
    {
        // INDICE holds the series, whose values sit in the columns Importe1 to Importe4.
        con().EjecutarSQL(QStringLiteral("UPDATE MA_CUENTAS SET AJUSTE = 1, INDICE = ? WHERE CODIGO = ?"), {serie, cuenta});
    }
    // The series' value (series 1 unless told) in a month; a new month's other series get 1.
    void indice(int anio, int mes, double valor, int serie = 1)
    {
        // E.g. series 2 selects the column Importe2.
        const QString columna = QStringLiteral("Importe%1").arg(serie);
        // A new month row starts with all four series at 1, so a case sets only the series it
        // uses; an existing row keeps its other series.
        if (contar(QStringLiteral("SELECT COUNT(*) FROM MA_INDAJUSTE WHERE Anio = ? AND MES = ?"), {anio, mes}) == 0)
            con().EjecutarSQL(QStringLiteral("INSERT INTO MA_INDAJUSTE (Anio, MES, Importe1, Importe2, Importe3, Importe4) "
                                             "VALUES (?, ?, 1, 1, 1, 1)"),
                              {anio, mes});
        con().EjecutarSQL(QStringLiteral("UPDATE MA_INDAJUSTE SET %1 = ? WHERE Anio = ? AND MES = ?").arg(columna), {valor, anio, mes});
    }
    // Every month of 2026 at 'valor' and December 2025 at 'origen'.
    void indicesPlanos(double origen, double valor, int serie = 1)
    {
        indice(2025, 12, origen, serie);
        for (int m = 1; m <= 12; ++m) indice(2026, m, valor, serie);
    }
    // The flags mark an opening row, a summary row and an adjustment row; periodo 2 is the fiscal
    // year 2026.
    void fila(const QString& cuenta, QDate fecha, const char* lado, const char* importe, int apertura = 0, int resumen = 0,
              int esAjuste = 0, int periodo = 2)
    {
        // A static counter gives every row a distinct entry number, 901, 902 and on, across all
        // tests of the run; SECUENCIA is always 1 and MES_OPERATIVO is the date's month.
        static int n = 0;
        con().Insertar("MV_ASIENTOS", {{"PERIODO", periodo}, {"MES_OPERATIVO", fecha.month()}, {"[NUMERO ASIENTO]", 900 + ++n},
                                       {"SECUENCIA", 1}, {"TIPO_REG", ""}, {"FECHA", fecha}, {"CUENTA", cuenta},
                                       {"[DEBE-HABER]", QString::fromLatin1(lado)}, {"IMPORTE", V(importe)},
                                       {"ES_SALDO_APERTURA", apertura}, {"ESRESUMEN", resumen}, {"ESAJUSTE", esAjuste}});
    }
    void apertura(const QString& cuenta, const char* lado, const char* importe)
    {
        // Openings are dated on the first day of the year with ES_SALDO_APERTURA set.
        fila(cuenta, QDate(2026, 1, 1), lado, importe, 1);
    }
    ResultadoAjuste generar(MesAnio desde = {1, 2026}, MesAnio hasta = {12, 2026}, const ConfirmaCancelar& confirma = {})
    {
        // confirma defaults to empty; cases that cancel pass one to answer the confirmation.
        return GenerarAjuste(*ctx, PedidoAjuste{desde, hasta, kRei}, progreso, confirma);
    }
    // account -> (debit, credit) of the lines.
    static std::map<QString, std::pair<Moneda, Moneda>> porCuenta(const std::vector<LineaAjuste>& lineas)
    {
        // Keyed by account; each account appears on one line, so none is overwritten.
        std::map<QString, std::pair<Moneda, Moneda>> r;
        for (const LineaAjuste& l : lineas) r[l.cuenta] = {l.debe, l.haber};
        return r;
    }
    qint64 contar(const QString& sql, const Params& p = {}) { return con().Escalar(sql, p).toLongLong(); }
    qint64 ultimoNro(const QString& tc, const char* letra = "A")
    {
        // The letter picks the counter column, e.g. "R" reads R_ULTIMO_NRO.
        return con().Escalar(QStringLiteral("SELECT %1_ULTIMO_NRO FROM TA_COMPROBANTES WHERE CODIGO = ?").arg(QLatin1String(letra)), {tc}).toLongLong();
    }
    CabeceraAjuste cabecera(const QString& tc = QStringLiteral("00RC"), const QString& numero = QStringLiteral("00000311"),
                            const QString& letra = QStringLiteral("R"))
    {
        // Defaults: voucher type 00RC, branch 0001, number 00000311, letter R, dated 31/12/2026
        // and adjusting up to 12/2026; the detail's trailing space is expected gone once saved.
        CabeceraAjuste c;
        c.fecha = QStringLiteral("31/12/2026");
        c.tc = tc;
        c.sucursal = QStringLiteral("0001");
        c.numero = numero;
        c.letra = letra;
        c.detalle = QStringLiteral("Ajuste por inflación 2026 ");
        c.periodoHasta = QStringLiteral("12/2026");
        return c;
    }
    std::unique_ptr<ContextoEmpresa> ctx;
    ProgresoGuion progreso;
};

// ---------------------------------------------------------------- the calculation

TEST_P(AsientoAjuste, CasoResueltoConAperturaYDosMeses)
{
    indice(2025, 12, 100);
    indice(2026, 1, 105);
    indice(2026, 2, 110);
    // Every month of the range needs a value even without rows, as IndiceQueFaltaNoDejaLineas
    // shows; these months add nothing to the amounts.
    for (int m = 3; m <= 11; ++m) indice(2026, m, 111 + m);
    indice(2026, 12, 120);
    apertura(kCuenta, "D", "1000");
    fila(kCuenta, QDate(2026, 1, 10), "D", "500");
    fila(kCuenta, QDate(2026, 1, 20), "H", "200");
    fila(kCuenta, QDate(2026, 2, 5), "H", "100");

    const ResultadoAjuste r = generar();
    // The message is printed only on failure, to explain a refused run.
    ASSERT_EQ(r.fin, ResultadoAjuste::Fin::Completa) << r.mensaje.toStdString();
    // 1000 x 1.2 - 1000 = 200; 300 x 120/105 - 300 = 42.8571; -100 x 120/110 + 100 = -9.0909.
    ASSERT_EQ(r.lineas.size(), 2u);
    EXPECT_EQ(r.lineas[0].cuenta, kCuenta);
    // The line carries the account's description from the chart.
    EXPECT_EQ(r.lineas[0].descripcion, "Caja Moneda Nacional");
    EXPECT_EQ(r.lineas[0].debe, M("233.7662"));
    EXPECT_EQ(r.lineas[0].haber, Moneda());
    // The result account balances with the same amount on the other side.
    EXPECT_EQ(r.lineas[1].cuenta, kRei);
    EXPECT_EQ(r.lineas[1].debe, Moneda());
    EXPECT_EQ(r.lineas[1].haber, M("233.7662"));
    EXPECT_EQ(r.totales.debe, M("233.7662"));
    EXPECT_TRUE(r.totales.iguales());
    // One progress start, one update per adjusted account and one close.
    EXPECT_EQ(progreso.inicios, QStringList{kTituloProgreso});
    EXPECT_EQ(progreso.textos, QStringList{"Procesando " + kCuenta});
    EXPECT_EQ(progreso.cierres, 1);

    const qint32 nro = GrabarAjuste(*ctx, cabecera(), r.lineas);
    // The first entry of December in an emptied journal is number 1.
    EXPECT_EQ(nro, 1);
    auto f = con().PrimeraFila("SELECT CABIMPORTE FROM MV_ASIENTOS WHERE ESAJUSTE = 1 AND SECUENCIA = 1");
    ASSERT_TRUE(f);
    // CABIMPORTE holds the total at four decimals; its two-decimal text rounds to 233.77.
    EXPECT_EQ(f->moneda("CABIMPORTE"), M("233.7662"));
    EXPECT_EQ(f->moneda("CABIMPORTE").texto(2), "233.77");
}

TEST_P(AsientoAjuste, UnaCuentaPorCaso)
{
    // One account (kCuenta, series 1) per case: what it holds, the values of
    // December 2025 / each month of 2026 / December 2026, and its line.
    struct Caso {
        const char* nombre;
        std::function<void(AsientoAjuste&)> preparar;
        double origen, mes, cierre;
        const char* debe; // expected line of kCuenta (nullptr: no line)
        const char* haber;
    };
    // With 100 of movement, a ratio of 120/100 gives 100 x 1.2 - 100 = 20 on the balance's side;
    // month 150 and closing 120 give 100 x 0.8 - 100 = -20, on the other side. Openings use
    // December 2025 as base, so origen 150 gives the same -20. Two openings net to 600, restated
    // to 120; lower-case sides count, 300 - 100 = 200 giving 40.
    const Caso casos[] = {
        {"saldo deudor, razon mayor a 1", [](AsientoAjuste& t) { t.fila(kCuenta, QDate(2026, 3, 1), "D", "100"); }, 100, 100, 120, "20", "0"},
        {"saldo acreedor, razon mayor a 1", [](AsientoAjuste& t) { t.fila(kCuenta, QDate(2026, 3, 1), "H", "100"); }, 100, 100, 120, "0", "20"},
        {"saldo deudor, razon menor a 1", [](AsientoAjuste& t) { t.fila(kCuenta, QDate(2026, 3, 1), "D", "100"); }, 100, 150, 120, "0", "20"},
        {"saldo acreedor, razon menor a 1", [](AsientoAjuste& t) { t.fila(kCuenta, QDate(2026, 3, 1), "H", "100"); }, 100, 150, 120, "20", "0"},
        {"apertura deudora, razon mayor a 1", [](AsientoAjuste& t) { t.apertura(kCuenta, "D", "100"); }, 100, 120, 120, "20", "0"},
        {"apertura acreedora, razon mayor a 1", [](AsientoAjuste& t) { t.apertura(kCuenta, "H", "100"); }, 100, 120, 120, "0", "20"},
        // The restated opening minus the opening, like a month: a ratio below 1 credits a debit balance.
        {"apertura deudora, razon menor a 1", [](AsientoAjuste& t) { t.apertura(kCuenta, "D", "100"); }, 150, 120, 120, "0", "20"},
        {"apertura acreedora, razon menor a 1", [](AsientoAjuste& t) { t.apertura(kCuenta, "H", "100"); }, 150, 120, 120, "20", "0"},
        {"dos aperturas netas", [](AsientoAjuste& t) { t.apertura(kCuenta, "D", "1000"); t.apertura(kCuenta, "H", "400"); }, 100, 120, 120, "120", "0"},
        {"lados en minuscula", [](AsientoAjuste& t) { t.fila(kCuenta, QDate(2026, 3, 1), "d", "300"); t.fila(kCuenta, QDate(2026, 3, 2), "h", "100"); }, 100, 100, 120, "40", "0"},
        {"resumen, ajuste y apertura fuera de las sumas",
         [](AsientoAjuste& t) {
             // A summary row, an adjustment row and an opening of period 1 are left out of the
             // sums; the account still has a line, of zero on both sides.
             t.fila(kCuenta, QDate(2026, 3, 1), "D", "100", 0, 1);
             t.fila(kCuenta, QDate(2026, 3, 1), "D", "100", 0, 0, 1);
             t.fila(kCuenta, QDate(2026, 3, 1), "D", "100", 1, 0, 0, 1); // an opening of another year
         },
         100, 100, 120, "0", "0"},
        {"sin ajuste", [](AsientoAjuste& t) { t.fila(kCuenta, QDate(2026, 3, 1), "D", "100"); t.con().EjecutarSQL("UPDATE MA_CUENTAS SET AJUSTE = 0 WHERE CODIGO = ?", {kCuenta}); }, 100, 100, 120, nullptr, nullptr},
        {"cuenta de bienes", [](AsientoAjuste& t) { t.fila(kCuenta, QDate(2026, 3, 1), "D", "100"); t.con().EjecutarSQL("UPDATE MA_CUENTAS SET BIENES = 1 WHERE CODIGO = ?", {kCuenta}); }, 100, 100, 120, nullptr, nullptr},
        {"amortizacion acumulada",
         [](AsientoAjuste& t) {
             t.fila(kCuenta, QDate(2026, 3, 1), "D", "100");
             // Being another account's accumulated depreciation removes kCuenta from the
             // adjustment.
             t.con().EjecutarSQL("UPDATE MA_CUENTAS SET CODIGO_DEPREC_ACUMULADA = ? WHERE CODIGO = '1201010010001'", {kCuenta});
         },
         100, 100, 120, nullptr, nullptr},
        {"sin filas", [](AsientoAjuste&) {}, 100, 100, 120, nullptr, nullptr},
        {"filas fuera de los meses", [](AsientoAjuste& t) { t.fila(kCuenta, QDate(2027, 1, 1), "D", "100"); }, 100, 100, 120, nullptr, nullptr},
    };
    // A second account always moves, so that the entry is never empty.
    const QString otra = kOtra;
    // kOtra on series 2 with every value 1, and December 2026 at 2 set per case: its June debit of
    // 10 restates to 20, a line of 10.
    ajustable(otra, 2);
    indicesPlanos(1, 1, 2);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        con().EjecutarSQL("DELETE FROM MV_ASIENTOS");
        // Cases change flags; each starts again from plain accounts except kOtra.
        con().EjecutarSQL("UPDATE MA_CUENTAS SET AJUSTE = 0, BIENES = 0, CODIGO_DEPREC_ACUMULADA = NULL WHERE CODIGO <> ?", {otra});
        ajustable(kCuenta);
        // Only series 1 changes; the rows keep kOtra's series 2 values.
        indice(2025, 12, c.origen);
        for (int m = 1; m <= 11; ++m) indice(2026, m, c.mes);
        indice(2026, 12, c.cierre);
        indice(2026, 12, 2, 2); // the other account: x2
        fila(otra, QDate(2026, 6, 1), "D", "10");
        c.preparar(*this);
        const ResultadoAjuste r = generar();
        ASSERT_EQ(r.fin, ResultadoAjuste::Fin::Completa) << r.mensaje.toStdString();
        const auto lineas = porCuenta(r.lineas);
        if (!c.debe) {
            EXPECT_EQ(lineas.count(kCuenta), 0u);
        } else {
            ASSERT_EQ(lineas.count(kCuenta), 1u);
            EXPECT_EQ(lineas.at(kCuenta).first, M(c.debe));
            EXPECT_EQ(lineas.at(kCuenta).second, M(c.haber));
        }
        // kOtra's line is the same in every case.
        EXPECT_EQ(lineas.at(otra), std::make_pair(M("10"), Moneda()));
        EXPECT_TRUE(r.totales.iguales());
        // The result account's line comes last.
        EXPECT_EQ(r.lineas.back().cuenta, kRei);
    }
}

TEST_P(AsientoAjuste, CuatroMesesCruzandoElAnio)
{
    // 11/2026 to 02/2027: each month restated with its own value (x1.2, x1, x0.8, x0.5).
    indice(2026, 11, 100);
    indice(2026, 12, 120);
    indice(2027, 1, 150);
    indice(2027, 2, 240);
    for (QDate d : {QDate(2026, 11, 30), QDate(2026, 12, 1), QDate(2027, 1, 31), QDate(2027, 2, 28)}) fila(kCuenta, d, "D", "100");
    fila(kCuenta, QDate(2027, 3, 1), "D", "100"); // past the last month
    fila(kCuenta, QDate(2026, 10, 31), "D", "100"); // before the first
    // The coefficients' numerator is December 2026's 120, the active year's closing month, not
    // February 2027's 240: 120/100, 120/120, 120/150 and 120/240 give the listed factors.
    const ResultadoAjuste r = generar({11, 2026}, {2, 2027});
    ASSERT_EQ(r.fin, ResultadoAjuste::Fin::Completa) << r.mensaje.toStdString();
    // +20, 0, -20, -50
    EXPECT_EQ(porCuenta(r.lineas).at(kCuenta), std::make_pair(Moneda(), M("50")));
    // The result account takes the opposite side, a debit of 50.
    EXPECT_EQ(porCuenta(r.lineas).at(kRei), std::make_pair(M("50"), Moneda()));
}

TEST_P(AsientoAjuste, OrigenDeLaApertura)
{
    // The opening is restated from the closing month of the previous year in
    // PERIODO order, not of the number minus one; in a first year, from the
    // month before the year's first day.
    indice(2024, 12, 60);
    indice(2025, 12, 100);
    for (int m = 1; m <= 12; ++m) indice(2026, m, 120);
    struct Caso {
        const char* nombre;
        std::vector<int> anteriores; // periods before 3 (each a year ending 31/12 of 2023 + number)
        const char* debe;
    };
    const Caso casos[] = {
        {"anios 1 y 3", {1}, "100"},     // from 12/2024: 100 x 120/60 - 100
        {"anios 1, 2 y 3", {1, 2}, "20"}, // from 12/2025
        {"primer anio", {}, "20"},        // from 12/2025, the month before 01/01/2026
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case defines its own years; period 3 is always 2026 and open.
        con().EjecutarSQL("DELETE FROM MV_EJERCICIOS");
        con().EjecutarSQL("DELETE FROM MV_ASIENTOS");
        // Earlier years are stored closed, since an open previous year refuses the run (see
        // ElEjercicioRechazaLaCorrida).
        for (int p : c.anteriores)
            con().Insertar("MV_EJERCICIOS", {{"PERIODO", p}, {"[FECHA DESDE]", QDate(2023 + p, 1, 1)}, {"[FECHA HASTA]", QDate(2023 + p, 12, 31)}, {"CERRADO", 1}});
        con().Insertar("MV_EJERCICIOS", {{"PERIODO", 3}, {"[FECHA DESDE]", QDate(2026, 1, 1)}, {"[FECHA HASTA]", QDate(2026, 12, 31)}, {"CERRADO", 0}});
        // Makes period 3 the active year the calculation works in.
        ctx->setPeriodoActivo("3");
        // An opening row of period 3 on 01/01/2026.
        fila(kCuenta, QDate(2026, 1, 1), "D", "100", 1, 0, 0, 3);
        const ResultadoAjuste r = generar();
        ASSERT_EQ(r.fin, ResultadoAjuste::Fin::Completa) << r.mensaje.toStdString();
        EXPECT_EQ(porCuenta(r.lineas).at(kCuenta), std::make_pair(M(c.debe), Moneda()));
    }
}

// The coefficients restate to the closing month, so the year may be adjusted
// in parts: the first adjustment restates the openings and its months, each
// later one the months after the last saved adjustment only. Account by
// account the saved parts add up to the one adjustment of the whole year
// (each month is restated and rounded on its own either way).
TEST_P(AsientoAjuste, AjustesParcialesSumanElDelAnio)
{
    // An account holding only an opening: only the year's first adjustment moves it.
    const QString soloApertura = QStringLiteral("1103010010001");
    ajustable(kOtra, 2);
    ajustable(soloApertura);
    // Uneven values on both series, so each month's rounding differs.
    indice(2025, 12, 97.3);
    indice(2025, 12, 88.1, 2);
    for (int m = 1; m <= 12; ++m) {
        indice(2026, m, 100 + 3.7 * m + m % 3);
        indice(2026, m, 90 + 5.3 * m, 2);
    }
    apertura(kCuenta, "D", "1000");
    apertura(kOtra, "H", "777.77");
    apertura(soloApertura, "D", "250.5");
    for (int m = 1; m <= 12; ++m) {
        // Odd months debit 123.45 and even months credit 67.891; kOtra credits 41.0003 except
        // every third month.
        fila(kCuenta, QDate(2026, m, 5), m % 2 ? "D" : "H", m % 2 ? "123.45" : "67.891");
        fila(kOtra, QDate(2026, m, 28), m % 3 ? "H" : "D", "41.0003");
    }
    // Another year's adjustment does not make this year's first one a later one.
    fila(kCuenta, QDate(2025, 12, 31), "D", "5", 0, 0, 1, 1);
    // At this point only the period 1 row is an adjustment.
    con().EjecutarSQL("UPDATE MV_ASIENTOS SET AJUSTE_HASTA = '06/2025' WHERE ESAJUSTE = 1");

    // account -> debit minus credit, zero left out.
    using Netos = std::map<QString, Moneda>;
    auto sinCeros = [](Netos n) {
        std::erase_if(n, [](const auto& e) { return e.second.esCero(); });
        return n;
    };
    // The whole year in one run gives the reference nets.
    const ResultadoAjuste anio = generar();
    ASSERT_EQ(anio.fin, ResultadoAjuste::Fin::Completa) << anio.mensaje.toStdString();
    Netos esperado;
    for (const LineaAjuste& l : anio.lineas) esperado[l.cuenta] += l.debe - l.haber;
    esperado = sinCeros(esperado);
    ASSERT_EQ(esperado.size(), 4u); // the three accounts and the result account

    struct Caso {
        const char* nombre;
        std::vector<std::pair<MesAnio, MesAnio>> partes;
    };
    const Caso casos[] = {
        {"marzo y el resto", {{{1, 2026}, {3, 2026}}, {{4, 2026}, {12, 2026}}}},
        {"tres partes", {{{1, 2026}, {1, 2026}}, {{2, 2026}, {6, 2026}}, {{7, 2026}, {12, 2026}}}},
        {"diez meses y el resto", {{{1, 2026}, {10, 2026}}, {{11, 2026}, {12, 2026}}}},
        // A later request from the year's first month restates from April only.
        {"la segunda pide desde enero", {{{1, 2026}, {3, 2026}}, {{1, 2026}, {12, 2026}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removes only this year's adjustments between cases, keeping period 1's row.
        con().EjecutarSQL("DELETE FROM MV_ASIENTOS WHERE ESAJUSTE = 1 AND PERIODO = 2");
        // Each part is saved under its own voucher number from 00000311, padded to eight digits.
        int numero = 311;
        for (const auto& [desde, hasta] : c.partes) {
            SCOPED_TRACE(desde.texto().toStdString());
            const ResultadoAjuste r = generar(desde, hasta);
            ASSERT_EQ(r.fin, ResultadoAjuste::Fin::Completa) << r.mensaje.toStdString();
            CabeceraAjuste cab = cabecera(QStringLiteral("00RC"), QStringLiteral("%1").arg(numero++, 8, 10, QLatin1Char('0')));
            // The saved last month tells the next request where the previous adjustment stopped.
            cab.periodoHasta = hasta.texto();
            GrabarAjuste(*ctx, cab, r.lineas);
        }
        Netos grabado;
        Recordset rs = con().ObtenerRecordset("SELECT CUENTA, [DEBE-HABER] AS LADO, SUM(IMPORTE) AS IMPORTE FROM MV_ASIENTOS "
                                              "WHERE ESAJUSTE = 1 AND PERIODO = 2 GROUP BY CUENTA, [DEBE-HABER]");
        for (; !rs.eof(); rs.siguiente()) {
            const Moneda importe = rs.moneda("IMPORTE");
            // Debits add and credits subtract.
            grabado[rs.texto("CUENTA")] += rs.texto("LADO") == "D" ? importe : Moneda() - importe;
        }
        EXPECT_EQ(sinCeros(grabado), esperado);
        // Adjusted to the closing month: nothing is restated again.
        const ResultadoAjuste otra = generar();
        EXPECT_EQ(otra.fin, ResultadoAjuste::Fin::Rechazada);
        EXPECT_EQ(otra.mensaje, kMensajeDesdeMayor);
    }
}

// Which accounts have a line does not depend on whether the openings are
// restated: a later adjustment of the year lists every account with opening
// rows in the year or any row in its months, as the year's first one does,
// with zero where nothing is left to restate.
TEST_P(AsientoAjuste, AjusteSiguienteListaLasMismasCuentas)
{
    // Flat values, with August at 132 and a closing of 110.
    indicesPlanos(100, 110);
    indice(2026, 8, 132);
    struct Caso {
        const char* cuenta;
        std::function<void(AsientoAjuste&, const QString&)> filas;
        const char* linea; // the later adjustment's debit minus credit; nullptr: no line
    };
    // On the later adjustment only the August 100 is left to restate: 100 x 110/132 - 100 =
    // -16.6667. The openings, the February row before April, the May rows that net to zero and the
    // June summary row still get a line of zero; an account with no rows, or with rows of another
    // year only, gets none.
    const Caso casos[] = {
        {"1101010010001", [](AsientoAjuste& t, const QString& c) { t.apertura(c, "D", "1000"); }, "0"},
        {"1102010010001", [](AsientoAjuste& t, const QString& c) { t.apertura(c, "H", "500"); t.fila(c, QDate(2026, 2, 3), "D", "100"); }, "0"},
        {"1102010010002", [](AsientoAjuste& t, const QString& c) { t.fila(c, QDate(2026, 5, 3), "D", "50"); t.fila(c, QDate(2026, 5, 9), "H", "50"); }, "0"},
        {"1102010010003", [](AsientoAjuste& t, const QString& c) { t.fila(c, QDate(2026, 6, 30), "D", "70", 0, 1); }, "0"},
        {"1103010010001", [](AsientoAjuste& t, const QString& c) { t.fila(c, QDate(2026, 8, 4), "D", "100"); }, "-16.6667"},
        {"1103010010002", [](AsientoAjuste&, const QString&) {}, nullptr},
        {"2101010010001", [](AsientoAjuste& t, const QString& c) { t.fila(c, QDate(2025, 1, 1), "D", "80", 1, 0, 0, 1); }, nullptr},
    };
    QStringList esperadas;
    for (const Caso& c : casos) {
        const QString cuenta = QString::fromLatin1(c.cuenta);
        ajustable(cuenta);
        c.filas(*this, cuenta);
        // Expected in case order, which is also account-code order, with kRei last.
        if (c.linea) esperadas << cuenta;
    }
    esperadas << kRei;
    const auto cuentas = [](const ResultadoAjuste& r) {
        QStringList l;
        for (const LineaAjuste& x : r.lineas) l << x.cuenta;
        return l;
    };

    // No adjustment saved yet: April to December, the openings restated too.
    const ResultadoAjuste primera = generar({4, 2026}, {12, 2026});
    ASSERT_EQ(primera.fin, ResultadoAjuste::Fin::Completa) << primera.mensaje.toStdString();
    EXPECT_EQ(cuentas(primera), esperadas);
    EXPECT_EQ(primera.lineas[0].debe, M("100")); // 1000 x 110/100 - 1000

    // An adjustment saved up to March (on the result account only): the same
    // request restates the months alone, and lists the same accounts.
    fila(kRei, QDate(2026, 3, 31), "D", "1", 0, 0, 1);
    // Marks that row as adjusting up to March, which makes the next request a later one.
    con().EjecutarSQL("UPDATE MV_ASIENTOS SET AJUSTE_HASTA = '03/2026' WHERE ESAJUSTE = 1");
    const ResultadoAjuste siguiente = generar({4, 2026}, {12, 2026});
    ASSERT_EQ(siguiente.fin, ResultadoAjuste::Fin::Completa) << siguiente.mensaje.toStdString();
    EXPECT_EQ(cuentas(siguiente), esperadas);
    const auto lineas = porCuenta(siguiente.lineas);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuenta);
        const auto it = lineas.find(QString::fromLatin1(c.cuenta));
        if (!c.linea) {
            // No line at all, not a line of zero.
            EXPECT_EQ(it, lineas.end());
            continue;
        }
        ASSERT_NE(it, lineas.end());
        EXPECT_EQ(it->second.first - it->second.second, M(c.linea));
    }
    // The one credit of 16.6667 is balanced by kRei's debit.
    EXPECT_EQ(siguiente.totales.debe, M("16.6667"));
    EXPECT_TRUE(siguiente.totales.iguales());
}

TEST_P(AsientoAjuste, IndiceQueFaltaNoDejaLineas)
{
    struct Caso {
        const char* nombre;
        std::function<void(AsientoAjuste&)> preparar;
        // The expected report, naming the account and the month/year of the missing value.
        const char* mensaje;
    };
    // A missing row and a value of 0 are both reported as missing; series 5 has no column and is
    // reported at 12/2026, the closing month.
    const Caso casos[] = {
        {"sin fila en el tercer mes", [](AsientoAjuste& t) { t.con().EjecutarSQL("DELETE FROM MA_INDAJUSTE WHERE Anio = 2026 AND MES = 3"); },
         "No Existe el Indice para la Cuenta 1101010010001 Periodo: 3/2026"},
        {"valor cero en el tercer mes", [](AsientoAjuste& t) { t.indice(2026, 3, 0); },
         "No Existe el Indice para la Cuenta 1101010010001 Periodo: 3/2026"},
        {"sin cierre", [](AsientoAjuste& t) { t.con().EjecutarSQL("DELETE FROM MA_INDAJUSTE WHERE Anio = 2026 AND MES = 12"); },
         "No Existe el Indice para la Cuenta 1101010010001 Periodo: 12/2026"},
        {"sin origen de la apertura", [](AsientoAjuste& t) { t.apertura(kCuenta, "D", "5"); t.con().EjecutarSQL("DELETE FROM MA_INDAJUSTE WHERE Anio = 2025"); },
         "No Existe el Indice para la Cuenta 1101010010001 Periodo: 12/2025"},
        {"serie fuera de 1 a 4", [](AsientoAjuste& t) { t.ajustable(kCuenta, 5); },
         "No Existe el Indice para la Cuenta 1101010010001 Periodo: 12/2026"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        con().EjecutarSQL("DELETE FROM MV_ASIENTOS");
        ajustable(kCuenta);
        // Each case starts from complete values and one January row, then takes one value away.
        indicesPlanos(100, 110);
        fila(kCuenta, QDate(2026, 1, 5), "D", "100");
        c.preparar(*this);
        // A fresh progress per case, so the single close is this run's.
        progreso = ProgresoGuion();
        const ResultadoAjuste r = generar();
        EXPECT_EQ(r.fin, ResultadoAjuste::Fin::FaltaIndice);
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
        // No partial entry is returned.
        EXPECT_TRUE(r.lineas.empty());
        EXPECT_EQ(progreso.cierres, 1);
    }
}

TEST_P(AsientoAjuste, CancelarConfirmadoNoDejaNada)
{
    // Every month at 120, then January at 100: each account's January debit of 100 restates to 20.
    indicesPlanos(100, 120);
    indice(2026, 1, 100);
    ajustable(kOtra);
    fila(kCuenta, QDate(2026, 1, 5), "D", "100");
    fila(kOtra, QDate(2026, 1, 5), "D", "100");
    int preguntas = 0;
    // The second update, for kOtra, answers cancel.
    progreso.cancelarEn = {2};
    // The confirmation returns true, so the run ends Cancelada with no lines.
    ResultadoAjuste r = generar({1, 2026}, {12, 2026}, [&] { ++preguntas; return true; });
    EXPECT_EQ(r.fin, ResultadoAjuste::Fin::Cancelada);
    EXPECT_TRUE(r.lineas.empty());
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(progreso.cierres, 1);

    // Not confirmed: the progress starts again and the run goes on.
    progreso = ProgresoGuion();
    // Cancel at the first update, and the confirmation returns false.
    progreso.cancelarEn = {1};
    r = generar({1, 2026}, {12, 2026}, [&] { ++preguntas; return false; });
    ASSERT_EQ(r.fin, ResultadoAjuste::Fin::Completa);
    EXPECT_EQ(preguntas, 2);
    EXPECT_EQ(progreso.inicios.size(), 2);
    // kCuenta's update is heard before the cancel and again after the restart, then kOtra's.
    EXPECT_EQ(progreso.textos, (QStringList{"Procesando " + kCuenta, "Procesando" + kCuenta, "Procesando " + kOtra}));
    // The two debits of 20 give the result account a credit of 40.
    EXPECT_EQ(porCuenta(r.lineas).at(kRei), std::make_pair(Moneda(), M("40")));
}

TEST_P(AsientoAjuste, ElLadoDelResultadoYSusNetos)
{
    // Netting on one account's line.
    std::vector<LineaAjuste> l;
    // Codes match after trimming and regardless of case, so " a " joins "A"; the first description
    // given stays.
    AgregarLinea(l, "A", M("100"), true, "Cuenta A");
    AgregarLinea(l, " a ", M("30"), false);
    AgregarLinea(l, "B", M("50"), true);
    AgregarLinea(l, "B", M("50"), false);
    AgregarLinea(l, "C", M("0"), true);
    // A, B and C: calls on the same account merge into one line.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].descripcion, "Cuenta A");
    // 100 debit and 30 credit net to a debit of 70.
    EXPECT_EQ(std::make_pair(l[0].debe, l[0].haber), std::make_pair(M("70"), Moneda()));
    // Equal sides stay as they are rather than net to zero.
    EXPECT_EQ(std::make_pair(l[1].debe, l[1].haber), std::make_pair(M("50"), M("50")));
    // A zero amount still adds a line.
    EXPECT_EQ(std::make_pair(l[2].debe, l[2].haber), std::make_pair(Moneda(), Moneda()));
    // Both sides of B count in the totals.
    EXPECT_EQ(SumarTotales(l).debe, M("120"));
    EXPECT_EQ(SumarTotales(l).haber, M("50"));

    // An adjustable result account nets its restatement with the balance.
    indicesPlanos(100, 100);
    indice(2026, 12, 120);
    ajustable(kRei);
    fila(kCuenta, QDate(2026, 1, 5), "D", "100"); // +20
    fila(kRei, QDate(2026, 1, 5), "D", "50");     // +10
    const ResultadoAjuste r = generar();
    ASSERT_EQ(r.fin, ResultadoAjuste::Fin::Completa);
    // The result account gets one line for its own restatement and the balancing side together.
    ASSERT_EQ(r.lineas.size(), 2u);
    // Debit 30 balanced by a credit of 30 on the result account, netted with its own 10.
    EXPECT_EQ(porCuenta(r.lineas).at(kRei), std::make_pair(Moneda(), M("20")));
}

TEST_P(AsientoAjuste, RedondeoAlDiezmilesimoPar)
{
    struct Caso { const char* importe; double razon; const char* esperado; };
    const Caso casos[] = {
        {"300", 120.0 / 105.0, "342.8571"},
        {"-100", 120.0 / 110.0, "-109.0909"},
        {"0.0001", 0.5, "0"},      // half: to even
        {"0.0003", 0.5, "0.0002"}, // half: to even
        {"0.0005", 0.5, "0.0002"},
        {"1", 1.0, "1"},
    };
    // 300 x 120/105 = 342.857142... rounds to 342.8571; the half cases show ties going to the even
    // last digit at four decimals.
    for (const Caso& c : casos) EXPECT_EQ(Reexpresar(M(c.importe), c.razon), M(c.esperado)) << c.importe;
}

TEST_P(AsientoAjuste, ElEjercicioRechazaLaCorrida)
{
    indicesPlanos(100, 120);
    fila(kCuenta, QDate(2026, 1, 5), "D", "100");
    struct Caso {
        const char* nombre;
        const char* sql;
        MesAnio desde, hasta;
        QString mensaje;
    };
    const Caso casos[] = {
        {"desde mayor que hasta", nullptr, {1, 2027}, {12, 2026}, kMensajeDesdeMayor},
        {"ejercicio cerrado", "UPDATE MV_EJERCICIOS SET CERRADO = 1 WHERE PERIODO = 2", {1, 2026}, {12, 2026},
         "El Periodo tiene realizado el Cierre de libros contables "},
        {"anterior abierto", "UPDATE MV_EJERCICIOS SET CERRADO = 0 WHERE PERIODO = 1", {1, 2026}, {12, 2026},
         "El Periodo anterior (1) no tiene realizado el cierre"},
        {"sin fila del ejercicio activo", "DELETE FROM MV_EJERCICIOS WHERE PERIODO = 2", {1, 2026}, {12, 2026}, kMensajeSinEjercicio},
        {"sin ejercicios", "DELETE FROM MV_EJERCICIOS", {1, 2026}, {12, 2026}, kMensajeSinEjercicio},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case's change of the years is undone by deshacer, so cases do not see each other's.
        Transaccion t(con());
        if (c.sql) con().EjecutarSQL(QString::fromLatin1(c.sql));
        progreso = ProgresoGuion();
        // The refusals come before any progress starts.
        const ResultadoAjuste r = generar(c.desde, c.hasta);
        EXPECT_EQ(r.fin, ResultadoAjuste::Fin::Rechazada);
        EXPECT_EQ(r.mensaje, c.mensaje);
        EXPECT_TRUE(r.lineas.empty());
        EXPECT_TRUE(progreso.inicios.isEmpty());
        // The save refuses as well.
        std::vector<LineaAjuste> l{{kCuenta, "", M("1"), Moneda(), {}}, {kRei, "", Moneda(), M("1"), {}}};
        // The save gets no requested range, so only the cases that change the years try it.
        if (c.sql) {
            try {
                GrabarAjuste(*ctx, cabecera(), l);
                // Reaching here means the save went through.
                ADD_FAILURE() << "saved";
            } catch (const ErrorVexa& e) {
                EXPECT_EQ(e.descripcion(), c.mensaje);
            }
        }
        t.deshacer();
    }
}

TEST_P(AsientoAjuste, SinCuentasAjustablesNoHayMovimientos)
{
    con().EjecutarSQL("UPDATE MA_CUENTAS SET AJUSTE = 0");
    const ResultadoAjuste r = generar();
    // With no adjustable account the run stops before starting any progress.
    EXPECT_EQ(r.fin, ResultadoAjuste::Fin::SinMovimientos);
    EXPECT_EQ(r.mensaje, kMensajeSinMovimientos);
    EXPECT_TRUE(progreso.inicios.isEmpty()); // no progress at all

    // Movements that restate to nothing: no line either.
    ajustable(kCuenta);
    // Ratio 1: 100 restates to 100, an adjustment of 0, so no line either.
    indicesPlanos(100, 100);
    fila(kCuenta, QDate(2026, 1, 5), "D", "100");
    EXPECT_EQ(generar().fin, ResultadoAjuste::Fin::SinMovimientos);
}

// ---------------------------------------------------------------- the save

TEST_P(AsientoAjuste, GrabaCadaColumna)
{
    // The header's number 00000311 follows the counter's 310.
    con().EjecutarSQL("UPDATE TA_COMPROBANTES SET R_ULTIMO_NRO = 310 WHERE CODIGO = '00RC'");
    // An entry of December already numbered 4: the adjustment takes 5 (FECHA's month, not today's).
    fila(kOtra, QDate(2026, 12, 3), "D", "1");
    // That row becomes entry 4 of December; the June row added next becomes 9.
    con().EjecutarSQL("UPDATE MV_ASIENTOS SET [NUMERO ASIENTO] = 4, MES_OPERATIVO = 12");
    fila(kOtra, QDate(2026, 6, 3), "D", "1");
    con().EjecutarSQL("UPDATE MV_ASIENTOS SET [NUMERO ASIENTO] = 9 WHERE MES_OPERATIVO = 6");
    // kOtra has both sides, so it becomes two rows; the zero line becomes one credit of 0; the
    // blank account is skipped, leaving five rows.
    const std::vector<LineaAjuste> lineas{
        {kCuenta, "Caja", M("150.1234"), Moneda(), {}},
        {kOtra, "", M("50"), M("50"), QDate(2027, 1, 10)}, // both sides: two rows
        {"1103010010001", "", Moneda(), Moneda(), {}},      // neither: one credit of 0
        {"  ", "", Moneda(), Moneda(), {}},                  // no account: no row
        {kRei, "", Moneda(), M("150.1234"), {}},
    };
    const qint32 nro = GrabarAjuste(*ctx, cabecera(), lineas);
    // 5 is one more than December's highest, 4; June's 9 and the pinned June clock do not count.
    EXPECT_EQ(nro, 5);
    const auto filas = con().ObtenerRecordset("SELECT * FROM MV_ASIENTOS WHERE ESAJUSTE = 1 ORDER BY SECUENCIA").todas();
    ASSERT_EQ(filas.size(), 5u);
    struct Esperada { QString cuenta; const char* lado; const char* importe; };
    const Esperada esperadas[] = {{kCuenta, "D", "150.1234"}, {kOtra, "D", "50"}, {kOtra, "H", "50"}, {"1103010010001", "H", "0"}, {kRei, "H", "150.1234"}};
    for (size_t i = 0; i < filas.size(); ++i) {
        SCOPED_TRACE(i);
        const Fila& f = filas[i];
        EXPECT_EQ(f.entero("SECUENCIA"), qint64(i + 1));
        EXPECT_EQ(f.texto("CUENTA"), esperadas[i].cuenta);
        EXPECT_EQ(f.texto("DEBE-HABER"), QString::fromLatin1(esperadas[i].lado));
        EXPECT_EQ(f.moneda("IMPORTE"), M(esperadas[i].importe));
        EXPECT_EQ(f.fecha("FECHA"), QDate(2026, 12, 31));
        EXPECT_EQ(f.texto("TC"), "00RC");
        EXPECT_EQ(f.texto("SUCURSAL"), "0001");
        EXPECT_EQ(f.texto("NUMERO"), "00000311");
        EXPECT_EQ(f.texto("LETRA"), "R");
        // Every row carries the entry's total debit, 150.1234 + 50.
        EXPECT_EQ(f.moneda("CABIMPORTE"), M("200.1234"));
        EXPECT_EQ(f.texto("AJUSTE_HASTA"), "12/2026");
        EXPECT_EQ(f.entero("NUMERO ASIENTO"), 5);
        EXPECT_EQ(f.entero("MES_OPERATIVO"), 12);
        EXPECT_EQ(f.entero("PERIODO"), 2);
        // The currency code is saved padded to four characters.
        EXPECT_EQ(f.texto("MONEDA"), "   1");
        // Only the line with a date gives its rows a due date.
        EXPECT_EQ(f.fecha("VENCIMIENTO"), i == 1 || i == 2 ? QDate(2027, 1, 10) : QDate());
        EXPECT_EQ(f.texto("TIPO_REG"), "");
        // TIPO_REG is stored empty, not null.
        EXPECT_FALSE(f.esNulo("TIPO_REG"));
        // The header's trailing space is trimmed.
        EXPECT_EQ(f.texto("DETALLE"), "Ajuste por inflación 2026");
        EXPECT_EQ(f.entero("ESRESUMEN"), 0);
        EXPECT_EQ(f.entero("ESAJUSTE"), 1);
        EXPECT_EQ(f.fechaHora("FECHAHORA_GRABACION"), QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    }
    // The own-numbered type keeps the number used.
    EXPECT_EQ(ultimoNro("00RC", "R"), 311);
    // The save commits and leaves no transaction open.
    EXPECT_FALSE(con().enTransaccion());
}

TEST_P(AsientoAjuste, NumeracionDelComprobante)
{
    const std::vector<LineaAjuste> lineas{{kCuenta, "", M("1"), Moneda(), {}}, {kRei, "", Moneda(), M("1"), {}}};
    // columna is the letter whose counter is read; antes and despues are the counter before and
    // after the save.
    struct Caso { const char* nombre; QString tc, numero, letra; const char* columna; qint64 antes, despues; };
    // For an own-numbered type the counter takes the saved number only when higher: 126 over 125
    // advances, 100 leaves 125; a received type's counter stays 0.
    const Caso casos[] = {
        {"propio avanza", "00FA", "00000126", "A", "A", 125, 126},
        {"propio nunca retrocede", "00FA", "00000100", "A", "A", 125, 125},
        {"recibido intacto", "00FP", "00004567", "A", "A", 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Reset each case, since the first case moves it to 126.
        con().EjecutarSQL("UPDATE TA_COMPROBANTES SET A_ULTIMO_NRO = 125 WHERE CODIGO = '00FA'");
        EXPECT_EQ(ultimoNro(c.tc, c.columna), c.antes);
        GrabarAjuste(*ctx, cabecera(c.tc, c.numero, c.letra), lineas);
        EXPECT_EQ(ultimoNro(c.tc, c.columna), c.despues);
    }
}

TEST_P(AsientoAjuste, RechazosNoEscribenNada)
{
    // A balanced pair of lines, for the cases where the header is at fault.
    const std::vector<LineaAjuste> buenas{{kCuenta, "", M("1"), Moneda(), {}}, {kRei, "", Moneda(), M("1"), {}}};
    struct Caso { const char* nombre; std::vector<LineaAjuste> lineas; CabeceraAjuste cab; QString mensaje; int numero; };
    CabeceraAjuste sinFecha = cabecera();
    sinFecha.fecha = "31/13/2026";
    CabeceraAjuste sinHasta = cabecera();
    sinHasta.periodoHasta = "2026";
    // Lines with only blank accounts count as none; totals of 1 against 0.9999 differ; 31/13/2026
    // and "2026" fail to convert, with error number 3421 naming the field.
    const Caso casos[] = {
        {"sin lineas", {}, cabecera(), kMensajeSinMovimientos, 0},
        {"lineas sin cuenta", {{" ", "", M("1"), M("1"), {}}}, cabecera(), kMensajeSinMovimientos, 0},
        {"totales distintos", {{kCuenta, "", M("1"), Moneda(), {}}, {kRei, "", Moneda(), M("0.9999"), {}}}, cabecera(), kMensajeTotales, 0},
        {"fecha", buenas, sinFecha, "Error en conversion de datos: FECHA", 3421},
        {"periodo hasta", buenas, sinHasta, "Error en conversion de datos: PERIODO_HASTA", 3421},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            GrabarAjuste(*ctx, c.cab, c.lineas);
            ADD_FAILURE() << "saved";
        } catch (const ErrorVexa& e) {
            EXPECT_EQ(e.descripcion(), c.mensaje);
            EXPECT_EQ(e.numero(), c.numero);
        }
        // A refused save writes no row and leaves the counter at the 310 it held before.
        EXPECT_EQ(contar("SELECT COUNT(*) FROM MV_ASIENTOS"), 0);
        EXPECT_EQ(ultimoNro("00RC", "R"), 310);
        EXPECT_FALSE(con().enTransaccion());
    }
}

TEST_P(AsientoAjuste, UnaFilaRechazadaDeshaceTodo)
{
    // A trigger that refuses the second row, so the first row has been written when the save
    // fails.
    if (motor() == Motor::SQLite) {
        con().EjecutarSQL("CREATE TRIGGER NO_DOS BEFORE INSERT ON MV_ASIENTOS WHEN NEW.SECUENCIA = 2 "
                          "BEGIN SELECT RAISE(ABORT, 'fila 2 vetada'); END");
    } else {
        con().EjecutarSQL("CREATE FUNCTION no_dos() RETURNS trigger AS $$ BEGIN IF NEW.secuencia = 2 THEN "
                          "RAISE EXCEPTION 'fila 2 vetada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        con().EjecutarSQL("CREATE TRIGGER no_dos BEFORE INSERT ON mv_asientos FOR EACH ROW EXECUTE FUNCTION no_dos()");
    }
    const std::vector<LineaAjuste> lineas{{kCuenta, "", M("1"), Moneda(), {}}, {kRei, "", Moneda(), M("1"), {}}};
    try {
        GrabarAjuste(*ctx, cabecera(), lineas);
        ADD_FAILURE() << "saved";
    } catch (const ErrorBD& e) {
        // The trigger's text is the engine's: kept for the error log, not shown.
        EXPECT_FALSE(e.descripcion().contains("fila 2 vetada")) << e.descripcion().toStdString();
        EXPECT_TRUE(e.detalle().contains("fila 2 vetada")) << e.detalle().toStdString();
    }
    // The first row is gone too and the counter is untouched: the save is one transaction.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM MV_ASIENTOS"), 0);
    EXPECT_EQ(ultimoNro("00RC", "R"), 310);
    EXPECT_FALSE(con().enTransaccion());
}

TEST_P(AsientoAjuste, DosEstacionesGrabanALaVez)
{
    if (motor() != Motor::PostgreSQL) GTEST_SKIP() << "one writer at a time on SQLite";
    const std::vector<LineaAjuste> lineas{{kCuenta, "", M("1"), Moneda(), {}}, {kRei, "", Moneda(), M("1"), {}}};
    std::atomic<bool> salida{false};
    std::array<qint32, 2> nros{};
    std::array<QString, 2> errores;
    // Each station opens its own connection and context, waits for salida, then saves the same
    // header and lines; each writes only its own slot of nros and errores.
    auto estacion = [&](int k) {
        try {
            auto c = otraConexion();
            ContextoEmpresa otro(*c);
            CargarValoresContables(otro);
            while (!salida.load()) std::this_thread::yield();
            nros[size_t(k)] = GrabarAjuste(otro, cabecera(), lineas);
        } catch (const std::exception& e) {
            errores[size_t(k)] = descripcionDeError(e);
        }
    };
    std::thread a(estacion, 0), b(estacion, 1);
    // Set after both threads exist, so their saves start together.
    salida = true;
    a.join();
    b.join();
    EXPECT_TRUE(errores[0].isEmpty()) << errores[0].toStdString();
    EXPECT_TRUE(errores[1].isEmpty()) << errores[1].toStdString();
    // Both saves succeed and take entry numbers 1 and 2, one each.
    EXPECT_EQ(std::set<qint32>(nros.begin(), nros.end()), (std::set<qint32>{1, 2}));
    EXPECT_EQ(contar("SELECT COUNT(DISTINCT [NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE ESAJUSTE = 1"), 2);
}

// ---------------------------------------------------------------- the schema steps

// Each step that adds an index for the adjustment, on a company of the
// version before it: the index is there once the company is brought up to
// date. Step 011 finds the openings; step 015 the accounts that are another's
// accumulated depreciation, which the account query leaves out (it read the
// whole chart once per adjustable account on SQLite: seconds for 20,000).
TEST_P(AsientoAjuste, EmpresaAnteriorGanaLosIndicesDelAjuste)
{
    struct Caso {
        int version;
        const char* indice;
    };
    // Version 10 lacks the index of step 011 and version 14 the one of step 015.
    for (const Caso c : {Caso{10, "IX_MV_ASIENTOS_APERTURA"}, Caso{14, "IX_MA_CUENTAS_DEPREC_ACUMULADA"}}) {
        SCOPED_TRACE(c.indice);
        Conexion vieja;
        DatosConexion d;
        QString error;
        // Builds a company at the given schema version and fills d so it can be deleted
        // afterwards.
        ASSERT_TRUE(empresaAnterior(vieja, c.version, false, &d, &error)) << error.toStdString();
        ASSERT_EQ(EsquemaEmpresa(vieja).versionEsquema(), c.version);
        // PostgreSQL stores unquoted index names in lower case, hence LOWER(?).
        const QString indice = motor() == Motor::SQLite
                                   ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?")
                                   : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = LOWER(?)");
        EXPECT_EQ(vieja.Escalar(indice, {c.indice}).toInt(), 0);
        // The upgrade returns a backup file path, or an empty string when none was made; the file
        // is removed below.
        const QString copia = EsquemaEmpresa(vieja).actualizarEsquema();
        EXPECT_EQ(EsquemaEmpresa(vieja).comprobarEsquema(), EstadoEsquema::Actual);
        EXPECT_EQ(vieja.Escalar(indice, {c.indice}).toInt(), 1);
        // Closed before the company is deleted.
        vieja.Cerrar();
        if (!copia.isEmpty()) QFile::remove(copia);
        eliminarEmpresa(d, &error);
    }
    if (motor() == Motor::SQLite) {
        // The account query's exclusion searches the index.
        QStringList plan;
        for (Recordset rs = con().ObtenerRecordset(
                 "EXPLAIN QUERY PLAN SELECT c.CODIGO FROM MA_CUENTAS c WHERE c.AJUSTE = 1 AND c.BIENES = 0 "
                 "AND NOT EXISTS (SELECT 1 FROM MA_CUENTAS d WHERE d.CODIGO_DEPREC_ACUMULADA = c.CODIGO)");
             !rs.eof(); rs.siguiente())
            plan << rs.texto("detail");
        EXPECT_TRUE(plan.join('\n').contains("USING COVERING INDEX IX_MA_CUENTAS_DEPREC_ACUMULADA")) << plan.join('\n').toStdString();
    }
}

// The journal's indexes, by name, with their definitions.
static std::map<QString, QString> indicesDelDiario(Conexion& c)
{
    // SQLite's automatic indexes have a null sql and are left out; PostgreSQL's names are
    // upper-cased to match SQLite's.
    const QString sql = c.motor() == Motor::SQLite
                            ? QStringLiteral("SELECT name AS N, sql AS D FROM sqlite_master WHERE type = 'index' "
                                             "AND tbl_name = 'MV_ASIENTOS' AND sql IS NOT NULL")
                            : QStringLiteral("SELECT UPPER(indexname) AS N, indexdef AS D FROM pg_indexes WHERE tablename = 'mv_asientos'");
    std::map<QString, QString> r;
    for (Recordset rs = c.ObtenerRecordset(sql); !rs.eof(); rs.siguiente()) r[rs.texto(QStringLiteral("N"))] = rs.texto(QStringLiteral("D"));
    return r;
}

TEST_P(AsientoAjuste, EmpresaVersion12QuedaConLosIndicesDeUnaNueva)
{
    // The indexes of a company created at the current version.
    const std::map<QString, QString> nueva = indicesDelDiario(con());
    Conexion vieja;
    DatosConexion d;
    QString error;
    ASSERT_TRUE(empresaAnterior(vieja, 12, false, &d, &error)) << error.toStdString();
    ASSERT_EQ(EsquemaEmpresa(vieja).versionEsquema(), 12);
    const std::map<QString, QString> antes = indicesDelDiario(vieja);
    const QString copia = EsquemaEmpresa(vieja).actualizarEsquema();
    EXPECT_EQ(EsquemaEmpresa(vieja).comprobarEsquema(), EstadoEsquema::Actual);
    EXPECT_EQ(indicesDelDiario(vieja), nueva);
    EXPECT_EQ(nueva.count("IX_MV_ASIENTOS_FECHA"), 1u);
    // A later step adds the index of the journal's ordinary and summary lines (its own test).
    std::map<QString, QString> sinDiario = nueva;
    // DIARIO must be present once in a new company.
    ASSERT_EQ(sinDiario.erase("IX_MV_ASIENTOS_DIARIO"), 1u);
    if (motor() == Motor::SQLite) {
        // One index fewer for every posted row; the date index stays as it was.
        EXPECT_EQ(antes.count("IX_MV_ASIENTOS_SUMAS"), 1u);
        EXPECT_EQ(nueva.count("IX_MV_ASIENTOS_SUMAS"), 0u);
        EXPECT_EQ(sinDiario.size() + 1, antes.size());
        EXPECT_EQ(nueva.at("IX_MV_ASIENTOS_FECHA"), antes.at("IX_MV_ASIENTOS_FECHA"));
    } else {
        // PostgreSQL keeps its indexes as they were.
        EXPECT_EQ(antes, sinDiario);
    }
    vieja.Cerrar();
    if (!copia.isEmpty()) QFile::remove(copia);
    eliminarEmpresa(d, &error);
}

// ---------------------------------------------------------------- the listing

TEST_P(AsientoAjuste, PlanillaDeAjustes)
{
    // A saved two-row adjustment to list.
    const std::vector<LineaAjuste> lineas{{kCuenta, "", M("12.5"), Moneda(), {}}, {kRei, "", Moneda(), M("12.5"), {}}};
    GrabarAjuste(*ctx, cabecera(), lineas);
    fila(kCuenta, QDate(2026, 3, 1), "D", "1"); // not an adjustment
    // Another program's adjustment rows may hold the register kind blank-padded:
    // listed as well; a summary's ("R") is not.
    con().EjecutarSQL("UPDATE MV_ASIENTOS SET TIPO_REG = ' ' WHERE ESAJUSTE = 1 AND SECUENCIA = 2");
    // A summary row flagged as adjustment, which the listing leaves out.
    con().Insertar("MV_ASIENTOS", {{"PERIODO", 2}, {"MES_OPERATIVO", 12}, {"[NUMERO ASIENTO]", 9}, {"SECUENCIA", 1}, {"TIPO_REG", "R"},
                                   {"ESAJUSTE", 1}, {"FECHA", QDate(2026, 12, 31)}, {"CUENTA", kCuenta}, {"[DEBE-HABER]", "D"},
                                   {"IMPORTE", V("1")}});
    const ConsultaPlanilla q = PlanillaAjustes();
    Recordset rs = con().ObtenerRecordset(q.sql, q.params);
    std::vector<QString> nombres;
    // Column names compare upper-cased, so only their spelling counts.
    for (const QString& n : rs.nombresColumnas()) nombres.push_back(n.toUpper());
    EXPECT_EQ(nombres, (std::vector<QString>{"CUENTA", "Nº ASIENTO", "FECHA", "TC", "Nº DE COMPROBANTE", "DEBE-HABER",
                                                          "IMPORTE", "LINEA", "EJERCICIO", "CONCEPTO"}));
    const auto filas = rs.todas();
    // The two saved rows: the plain row and the summary row are not listed.
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].texto("CUENTA"), kCuenta);
    // The entry shows as its month and eight-digit number, 12-00000001; the voucher as branch,
    // number and letter.
    EXPECT_EQ(filas[0].texto("Nº Asiento"), "12-00000001");
    EXPECT_EQ(filas[0].texto("Nº de Comprobante"), "0001-00000311-R");
    EXPECT_EQ(filas[0].moneda("IMPORTE"), M("12.5"));
    // The second row is the blank-padded one, listed with its line number.
    EXPECT_EQ(filas[1].entero("LINEA"), 2);
    EXPECT_EQ(filas[1].entero("EJERCICIO"), 2);
    EXPECT_EQ(filas[1].texto("CONCEPTO"), "Ajuste por inflación 2026");
}

// ---------------------------------------------------------------- the demo company

class AjusteDemo : public BaseDePrueba {
protected:
    // Unlike AsientoAjuste, no SetUp clears the demo data, so the demo's own adjustable accounts,
    // series and index values are used.
    bool conDemo() const override { return true; }
};

TEST_P(AjusteDemo, CuentasAjustablesYComprobante)
{
    ContextoEmpresa ctx(con());
    CargarValoresContables(ctx);
    // A line on every adjustable account in March: the asset account and its
    // accumulated depreciation are skipped, the others restated with their series.
    Recordset rs = con().ObtenerRecordset("SELECT CODIGO FROM MA_CUENTAS WHERE AJUSTE = 1 ORDER BY CODIGO");
    QStringList ajustables;
    for (; !rs.eof(); rs.siguiente()) ajustables << rs.texto("CODIGO");
    // The demo marks these six accounts adjustable.
    EXPECT_EQ(ajustables, (QStringList{"1101010010001", "1101020010001", "1201010010001", "1201010010002", "3101010010001", "5101010010001"}));
    int n = 0;
    // One debit of 1000 per adjustable account in March, each its own SECUENCIA of entry 1.
    for (const QString& c : ajustables)
        con().Insertar("MV_ASIENTOS", {{"PERIODO", 2}, {"MES_OPERATIVO", 3}, {"[NUMERO ASIENTO]", 1}, {"SECUENCIA", ++n}, {"TIPO_REG", ""},
                                       {"FECHA", QDate(2026, 3, 10)}, {"CUENTA", c}, {"[DEBE-HABER]", "D"}, {"IMPORTE", V("1000")}});
    ProgresoNulo p;
    // The demo's result account, whose line ends the entry.
    const ResultadoAjuste r = GenerarAjuste(ctx, PedidoAjuste{{1, 2026}, {12, 2026}, "5301010010001"}, p);
    ASSERT_EQ(r.fin, ResultadoAjuste::Fin::Completa) << r.mensaje.toStdString();
    QStringList cuentas;
    for (const LineaAjuste& l : r.lineas) cuentas << l.cuenta;
    EXPECT_EQ(cuentas, (QStringList{"1101010010001", "1101020010001", "3101010010001", "5101010010001", "5301010010001"}));
    // Series 2 (Consumidor) from March 2026 (128.4) to December (150.7).
    EXPECT_EQ(r.lineas[0].debe, Reexpresar(M("1000"), 150.7 / 128.4) - M("1000"));
    EXPECT_EQ(r.lineas.back().descripcion, "R.E.I.");
    EXPECT_TRUE(r.totales.iguales());
    // The adjustment's voucher type numbers its own vouchers.
    const qint32 nro = GrabarAjuste(ctx, {"31/12/2026", "00AJ", "0001", "00000001", "X", "Ajuste 2026", "12/2026"}, r.lineas);
    EXPECT_EQ(nro, 1);
    // The counter of letter X for type 00AJ takes the saved number.
    EXPECT_EQ(con().Escalar("SELECT X_ULTIMO_NRO FROM TA_COMPROBANTES WHERE CODIGO = '00AJ'").toInt(), 1);
}

TEST_P(AjusteDemo, ElDiarioDeLaDemoSeAjustaYGraba)
{
    // The journal vexa-empresa --demo adds: every entry balances, and the
    // year's adjustment restates its balances and saves.
    EsquemaEmpresa(con()).cargarAsientosDemo();
    Recordset rs = con().ObtenerRecordset(
        "SELECT MES_OPERATIVO, [NUMERO ASIENTO], SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE 0 END) AS D, "
        "SUM(CASE WHEN [DEBE-HABER] = 'H' THEN IMPORTE ELSE 0 END) AS H FROM MV_ASIENTOS WHERE PERIODO = 2 "
        "GROUP BY MES_OPERATIVO, [NUMERO ASIENTO]");
    int asientos = 0;
    // Every entry, grouped by month and number, must have equal debits and credits.
    for (; !rs.eof(); rs.siguiente(), ++asientos)
        EXPECT_EQ(rs.moneda("D"), rs.moneda("H")) << rs.entero("MES_OPERATIVO") << "-" << rs.entero("NUMERO ASIENTO");
    EXPECT_GE(asientos, 5);

    ContextoEmpresa ctx(con());
    CargarValoresContables(ctx);
    ProgresoNulo p;
    const ResultadoAjuste r = GenerarAjuste(ctx, PedidoAjuste{{1, 2026}, {12, 2026}, "5301010010001"}, p);
    ASSERT_EQ(r.fin, ResultadoAjuste::Fin::Completa) << r.mensaje.toStdString();
    QStringList cuentas;
    for (const LineaAjuste& l : r.lineas) cuentas << l.cuenta;
    // The asset account and its accumulated depreciation are skipped.
    EXPECT_EQ(cuentas, (QStringList{"1101010010001", "1101020010001", "3101010010001", "5101010010001", "5301010010001"}));
    EXPECT_TRUE(r.totales.iguales());
    // A year of demo movements leaves something to restate.
    EXPECT_GT(r.totales.debe, M("0"));
    const qint32 nro = GrabarAjuste(ctx, {"31/12/2026", "00AJ", "0001", "00000001", "X", "Ajuste 2026", "12/2026"}, r.lineas);
    EXPECT_EQ(nro, 1);
}

} // namespace

// Instantiates the TEST_P tests of both fixtures, which GoogleTest would not run otherwise.
VEXA_AMBOS_MOTORES(AsientoAjuste);
VEXA_AMBOS_MOTORES(AjusteDemo);
