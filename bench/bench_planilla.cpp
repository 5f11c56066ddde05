// Registrations → Planilla de Datos over a large journal, on SQLite and (with
// VEXA_PG=host:port) PostgreSQL. A company's year 2 gets journal lines of its
// own (three to an entry, a sale), first 100,000 and then 1,000,000 (sizes as
// arguments change them). For each size, in the same run, the median of
// VEXA_BENCH_REPETICIONES (default 3) of:
//   - the sheet's opening: VisorConsulta::Mostrar with the sheet's query, as
//     the menu command opens it (the rows read into the model, the offscreen
//     window made, its columns sized, its first paint);
//   - the plain read of the same rows through the database layer: every value
//     of every row taken typed (Fila::valorTipado), by the ordinary read and
//     by the streamed one; the faster of the two is the baseline.
//   sheet <backend> <lines> open_s=<T> model_s=<M> read_s=<R> stream_read_s=<S> ratio=<T/min(R,S)> model_bytes_per_line=<B>
// (model_s: the model's load alone, no window; model_bytes_per_line: what the
// model holds over the lines)
// At the largest size, the time of a sort of the loaded sheet by IMPORTE,
// FECHA, CUENTA and CONCEPTO in turn (no bar: a record),
//   sheet <backend> <lines> sort_s IMPORTE=<T> FECHA=<T> CUENTA=<T> CONCEPTO=<T>
// and the sheet is opened once more in a process of its own
// (the benchmark started again with --memoria), whose peak resident memory
// (VmHWM, everything the program holds with the sheet open) is
//   sheet <backend> <lines> rss_mb=<P> rss_mb_before=<A>
// Then, in another company, a year of 1,000,000 received lines (TIPO_REG
// 'VTAS', as a reception leaves them) and 17 of the journal's own:
//   sheet <backend> 17/<lines> open_s=<T> full_read_s=<R> ratio=<T/R>
// with R the plain read of every line of that year (the journal read through).
// Bars, printed last ("bar ... ok|BROKEN", exit status 2 when one is broken):
// ratio <= 1.5 at every size; rss_mb <= 500 at 1,000,000 lines; the 17
// lines' ratio <= 0.05 among 1,000,000 (among fewer it is printed, no bar).
#include "BaseBench.h"
#include "Barras.h"
#include "DespachoMenu.h"
#include "Dialogos.h"
#include "InsercionMasiva.h"
#include "ModeloConsulta.h"
#include "VisorConsulta.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vexa;

namespace {

bench::Barras g_barras;

const char* nombreMotor(Motor m) { return m == Motor::SQLite ? "sqlite" : "postgresql"; }

// Lines 'desde' .. 'desde + lineas - 1' of year 2, three to an entry: the
// customer's debit, the sale and the tax, as 'tipoReg' (empty: the journal's
// own; "VTAS": a reception's).
void llenar(Conexion& c, qint64 desde, qint64 lineas, const QString& tipoReg)
{
    std::vector<QString> cuentas;
    for (int k = 0; k < 300; ++k) cuentas.push_back(QString::number(1101010010000ll + k * 37));
    Transaccion t(c);
    InsercionMasiva ins(c, QStringLiteral("MV_ASIENTOS"),
                        {"PERIODO", "MES_OPERATIVO", "[NUMERO ASIENTO]", "SECUENCIA", "TIPO_REG", "FECHA", "CUENTA", "[DEBE-HABER]",
                         "IMPORTE", "DETALLE", "TC", "SUCURSAL", "NUMERO", "LETRA"});
    for (qint64 i = desde; i < desde + lineas; ++i) {
        const qint64 asiento = i / 3;
        const int linea = int(i % 3);
        const int mes = 1 + int(asiento % 12);
        ins.entero(2).entero(mes).entero(1 + asiento).entero(1 + linea).texto(tipoReg);
        ins.fecha(QDate(2026, mes, 1 + int(asiento % 28)));
        ins.texto(linea == 0 ? QStringView(cuentas[size_t(asiento % 300)]) : linea == 1 ? u"4101010010001" : u"2103010010001");
        ins.texto(linea == 0 ? u"D" : u"H");
        ins.moneda(Moneda::desdeUnidades(linea == 0 ? 1210000 + asiento * 7 : linea == 1 ? 1000000 + asiento * 7 : 210000));
        ins.texto(QStringLiteral("Venta según factura %1").arg(asiento));
        ins.texto(u"FC").texto(u"0001").texto(QStringLiteral("%1").arg(asiento % 100000000, 8, 10, QLatin1Char('0'))).texto(u"A");
        ins.finFila();
    }
    ins.escribir();
    t.confirmar();
    // PostgreSQL plans by the statistics autovacuum gathers; SQLite gathers none.
    if (c.motor() == Motor::PostgreSQL) c.EjecutarSQL(QStringLiteral("VACUUM ANALYZE MV_ASIENTOS"));
}

volatile qint64 g_sumidero = 0;

// The plain read: every value of every row, typed. Seconds; 'filas' the rows read.
double leer(Conexion& c, const QString& sql, const Params& p, bool enFlujo, qint64* filas)
{
    QElapsedTimer t;
    t.start();
    qint64 n = 0, nulos = 0;
    for (Recordset rs = enFlujo ? c.ObtenerRecordsetEnFlujo(sql, p) : c.ObtenerRecordset(sql, p); !rs.eof(); rs.siguiente()) {
        const Fila& f = rs.fila();
        for (int i = 0; i < f.cantidad(); ++i) nulos += f.valorTipado(i).isNull();
        ++n;
    }
    g_sumidero = g_sumidero + nulos;
    *filas = n;
    return double(t.nsecsElapsed()) / 1e9;
}

// The sheet opened as the menu command opens it, until its first paint.
// Seconds; 'filas' the rows it shows, 'bytes' what its model holds.
double abrir(Conexion& c, const QString& sql, const Params& p, qint64* filas, qint64* bytes)
{
    QElapsedTimer t;
    t.start();
    QWidget* w = VisorConsulta::Mostrar(c, sql, p, QStringLiteral("Registraciones"));
    QCoreApplication::processEvents();
    const double s = double(t.nsecsElapsed()) / 1e9;
    *filas = -1;
    if (!w) return s;
    if (auto* tabla = w->findChild<QTableView*>()) {
        *filas = tabla->model()->rowCount();
        if (auto* m = dynamic_cast<const ModeloConsulta*>(tabla->model())) *bytes = m->bytesOcupados();
    }
    delete w;
    return s;
}

// The model alone, without the window. Seconds.
double cargarModelo(Conexion& c, const QString& sql, const Params& p)
{
    QElapsedTimer t;
    t.start();
    const ModeloConsulta m(c, sql, p);
    return double(t.nsecsElapsed()) / 1e9;
}

// A sort of the loaded sheet by each of some columns in turn (as a click on
// its heading asks): seconds each, printed.
void ordenar(Conexion& c, const QString& sql, const Params& p, const char* motor, qint64 lineas)
{
    ModeloConsulta m(c, sql, p);
    QString r;
    for (const char* columna : {"IMPORTE", "FECHA", "CUENTA", "CONCEPTO"}) {
        int k = 0;
        while (k < m.columnCount() && m.headerData(k, Qt::Horizontal).toString() != QLatin1String(columna)) ++k;
        QElapsedTimer t;
        t.start();
        m.sort(k, Qt::AscendingOrder);
        r += QStringLiteral(" %1=%2").arg(QLatin1String(columna)).arg(double(t.nsecsElapsed()) / 1e9, 0, 'f', 3);
    }
    std::printf("sheet %s %lld sort_s%s\n", motor, lineas, qPrintable(r));
    std::fflush(stdout);
}

// Started again with --memoria: the sheet open in a process of its own.
//   bench_planilla --memoria <server> <database>
// prints "<peak MB before opening> <peak MB with the sheet open> <rows>".
int memoriaHija(char** argv)
{
    DatosConexion d;
    d.server = QString::fromLocal8Bit(argv[2]);
    d.dbName = QString::fromLocal8Bit(argv[3]);
    d.usuario = qEnvironmentVariable("VEXA_PG_USUARIO", QStringLiteral("vexa"));
    d.password = qEnvironmentVariable("VEXA_PG_PASSWORD", QStringLiteral("vexa"));
    Conexion& c = Conexion::instancia();
    if (!c.Abrir(d)) {
        std::fprintf(stderr, "no se pudo abrir: %s\n", qPrintable(c.ultimoError()));
        return 3;
    }
    plataforma::DialogosGuion dlg;
    plataforma::instalarDialogos(&dlg);
    const double antes = bench::picoRssMb();
    QWidget* w = VisorConsulta::Mostrar(c, DespachoMenu::sqlPlanillaRegistraciones(), DespachoMenu::parametrosPlanillaRegistraciones("2"),
                                        QStringLiteral("Registraciones"));
    QCoreApplication::processEvents();
    const double pico = bench::picoRssMb();
    const int filas = w ? w->findChild<QTableView*>()->model()->rowCount() : -1;
    if (!dlg.mostrados.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(dlg.ultimo()));
    std::printf("%.0f %.0f %d\n", antes, pico, filas);
    delete w;
    plataforma::instalarDialogos(nullptr);
    c.Cerrar();
    return w ? 0 : 1;
}

bool medirMemoria(const DatosConexion& d, Motor m, qint64 lineas)
{
    double antes = 0, pico = 0;
    if (!bench::picoEnOtroProceso({QStringLiteral("--memoria"), d.server, d.dbName}, lineas, &antes, &pico)) return false;
    std::printf("sheet %s %lld rss_mb=%.0f rss_mb_before=%.0f\n", nombreMotor(m), lineas, pico, antes);
    std::fflush(stdout);
    if (lineas >= 1000000) g_barras.agregar(QStringLiteral("sheet %1 %2 rss_mb").arg(QLatin1String(nombreMotor(m))).arg(lineas), pico, 500);
    return true;
}

bool correr(Motor m, const std::vector<qint64>& tamanos, int repeticiones)
{
    const char* nm = nombreMotor(m);
    const QString sql = DespachoMenu::sqlPlanillaRegistraciones();
    const Params p = DespachoMenu::parametrosPlanillaRegistraciones(QStringLiteral("2"));
    double lecturaMayor = 0;
    qint64 mayor = 0;
    {
        bench::BaseBench empresa;
        if (!empresa.crear(m, QStringLiteral("vexa_bench_planilla"), false)) return false;
        Conexion c;
        if (!c.Abrir(empresa.datos())) {
            std::fprintf(stderr, "no se pudo abrir la base: %s\n", qPrintable(c.ultimoError()));
            return false;
        }
        qint64 cargadas = 0;
        for (qint64 n : tamanos) {
            llenar(c, cargadas, n - cargadas, QString());
            cargadas = n;
            qint64 filas = 0, bytes = 0;
            leer(c, sql, p, false, &filas); // the caches warmed
            if (filas != n) {
                std::fprintf(stderr, "se leyeron %lld líneas de %lld\n", filas, n);
                return false;
            }
            std::vector<double> apertura, modelo, lectura, enFlujo;
            for (int r = 0; r < repeticiones; ++r) {
                lectura.push_back(leer(c, sql, p, false, &filas));
                enFlujo.push_back(leer(c, sql, p, true, &filas));
                apertura.push_back(abrir(c, sql, p, &filas, &bytes));
                modelo.push_back(cargarModelo(c, sql, p));
                if (filas != n) {
                    std::fprintf(stderr, "la planilla mostró %lld líneas de %lld\n", filas, n);
                    return false;
                }
            }
            const double a = bench::mediana(apertura), l = bench::mediana(lectura), f = bench::mediana(enFlujo);
            const double ratio = a / std::min(l, f);
            std::printf("sheet %s %lld open_s=%.3f model_s=%.3f read_s=%.3f stream_read_s=%.3f ratio=%.2f model_bytes_per_line=%.1f\n", nm,
                        n, a, bench::mediana(modelo), l, f, ratio, double(bytes) / double(n));
            std::fflush(stdout);
            g_barras.agregar(QStringLiteral("sheet %1 %2 ratio").arg(QLatin1String(nm)).arg(n), ratio, 1.5);
            if (n == tamanos.back()) {
                ordenar(c, sql, p, nm, n);
                if (!medirMemoria(empresa.datos(), m, n)) return false;
            }
        }
        mayor = tamanos.back();
        c.Cerrar();
    }
    // A year of received lines and 17 of the journal's own.
    bench::BaseBench empresa;
    if (!empresa.crear(m, QStringLiteral("vexa_bench_planilla17"), false)) return false;
    Conexion c;
    if (!c.Abrir(empresa.datos())) return false;
    llenar(c, 0, mayor, QStringLiteral("VTAS"));
    llenar(c, mayor * 2, 17, QString());
    const QString todo = QString(sql).replace(QLatin1String(" AND FAMILIA = ''"), QString());
    qint64 filas = 0, bytes = 0;
    leer(c, todo, p, false, &filas);
    if (filas != mayor + 17) {
        std::fprintf(stderr, "el año tiene %lld líneas, no %lld\n", filas, mayor + 17);
        return false;
    }
    std::vector<double> apertura, lectura;
    for (int r = 0; r < repeticiones; ++r) {
        lectura.push_back(leer(c, todo, p, false, &filas));
        for (int k = 0; k < 3; ++k) apertura.push_back(abrir(c, sql, p, &filas, &bytes));
        if (filas != 17) {
            std::fprintf(stderr, "la planilla mostró %lld líneas de 17\n", filas);
            return false;
        }
    }
    lecturaMayor = bench::mediana(lectura);
    const double a = bench::mediana(apertura);
    std::printf("sheet %s 17/%lld open_s=%.4f full_read_s=%.3f ratio=%.4f\n", nm, mayor, a, lecturaMayor, a / lecturaMayor);
    std::fflush(stdout);
    // The bar is set for a million received lines; a smaller year is read in
    // so little time that the opening's own fixed cost decides the ratio.
    if (mayor >= 1000000)
        g_barras.agregar(QStringLiteral("sheet %1 17/%2 ratio").arg(QLatin1String(nm)).arg(mayor), a / lecturaMayor, 0.05);
    c.Cerrar();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], "--memoria") == 0) return memoriaHija(argv);
    const std::vector<qint64> tamanos = bench::tamanosPedidos(argc, argv, {100000, 1000000});
    const int repeticiones = bench::repeticionesPedidas();
    // A message would stop the run: counted instead.
    plataforma::DialogosGuion dlg;
    plataforma::instalarDialogos(&dlg);
    const QString solo = qEnvironmentVariable("VEXA_BENCH_MOTOR").toLower();
    bool bien = true;
    if (solo.isEmpty() || solo == QLatin1String("sqlite")) bien = correr(Motor::SQLite, tamanos, repeticiones) && bien;
    if ((solo.isEmpty() || solo == QLatin1String("postgresql")) && !qEnvironmentVariable("VEXA_PG").isEmpty())
        bien = correr(Motor::PostgreSQL, tamanos, repeticiones) && bien;
    plataforma::instalarDialogos(nullptr);
    if (!dlg.mostrados.isEmpty()) {
        std::fprintf(stderr, "mensajes: %s\n", qPrintable(dlg.ultimo()));
        bien = false;
    }
    const bool rotas = g_barras.imprimir(3);
    if (!bien) return 1;
    return rotas ? 2 : 0;
}
