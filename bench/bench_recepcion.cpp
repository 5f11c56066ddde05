// Reception throughput through the reception window's own run (offscreen), on
// SQLite and (with VEXA_PG=host:port) PostgreSQL, for interface files of the
// demo definition "VENTAS". In the same database it then times a baseline: the
// same entry rows inserted with one prepared statement in one transaction; and
// then, in a company of their own, the same rows by the engine's own bulk path
// (LimiteMotor.h: SQLite's prepared insert on its own handle, PostgreSQL's COPY).
// One line per backend and size:
//   reception <backend> <lines> lines/s=<N> ratio=<R> ratio_motor=<E> motor_lines/s=<M> rss_mb=<P>
// ratio = reception time / baseline time; ratio_motor = reception time / the
// engine's time; rss_mb = the process's peak during the reception (counted afresh from its start).
// Then the same file into a company whose journal that file filled, emptied by
// the cancel of its reception and vacuumed (PostgreSQL; on SQLite analysed),
// the program started again (VEXA_BENCH_VACIADA=0 leaves it out):
//   reception <backend> <lines> emptied lines/s=<N> x_new=<X> seq_scans=<S> seq_rows=<R>
// x_new = its time / the new company's (medians); seq_scans and seq_rows = the
// journal's sequential scans during it and the rows they read (PostgreSQL only).
// Then one run alone and several runs at once, each in a process of its own
// with its own connection (distinct vouchers, every file over the 12 months in
// another order), timed from the start of the first to the end of the last:
//   concurrent <backend> 1x<lines> lines/s=<N> rejected=<R>
//   concurrent <backend> <runs>x<lines> lines/s=<N> rejected=<R> x_one=<X>
// lines/s = all lines / that time; rejected = lines no run recorded; x_one =
// the aggregate / the one run's. On PostgreSQL, the same files' rows by COPY,
// one session and then as many sessions at once (LimiteMotor.h):
//   concurrent postgresql copy 1x<lines> lines/s=<N>
//   concurrent postgresql copy <runs>x<lines> lines/s=<N> x_one=<X> ratio_motor=<E>
//   concurrent postgresql copy apart <runs>x<lines> lines/s=<N> x_one=<X>
// ratio_motor = the runs' time at once / the sessions' time at once; "apart":
// each session into a company of its own (the server's limit for writers that
// share nothing else).
// The run's results are kept as the window keeps them (ResultadosRecepcion).
// Then the commercial system's transfer file (bench_recepcion_vexa.cpp):
//   commercial <backend> <vouchers> vouchers/s=<N> ratio=<R> ratio_motor=<E> rss_mb=<M>
//   cancel <backend> <rows> rows/s=<N>
// Last, every bar of the run against its limit ("bar <what>=<value> <= <limit>
// ok|BROKEN"; SQLite's ratio_motor and PostgreSQL's emptied x_new have one from
// 100,000 lines or vouchers on; the stations' x_one on PostgreSQL is held to
// 0.8 times the COPY sessions' into one company);
// the exit status is 2 when one is broken, 1 when the run failed.
// Every company is created under a name of the run's own and removed after it.
// Usage: bench_recepcion [sizes...]   (default 10000 100000; VEXA_BENCH_MILLON=1 adds
// 1000000, the memory measurement); VEXA_BENCH_MOTOR=sqlite|postgresql
// measures one backend only; VEXA_BENCH_REPETICIONES=N runs each size N times and
// reports the run of median time, its ratio_motor over the engine's median time; VEXA_BENCH_CONCURRENTE=<runs>x<lines> (default
// 4x25000, 0 = none) sizes the concurrent measurement, repeated at least 3 times; VEXA_BENCH_CAPA=0 leaves the
// database layer's baseline out (ratio=0.00).
#include "BaseBench.h"
#include "Barras.h"
#include "BenchVexa.h"
#include "LimiteMotor.h"
#include "AnulacionRecepcion.h"
#include "Conexion.h"
#include "ContextoEmpresa.h"
#include "CorridaRecepcion.h"
#include "Empresa.h"
#include "Progreso.h"
#include "ResultadosRecepcion.h"

#include <QCoreApplication>
#include <QProcess>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <cstdio>

using namespace vexa;

namespace {

struct Linea {
    int mes, numero, cliente;
    qint64 neto, iva;
};

// 'estacion' > 0: the file of one of several concurrent runs (vouchers of its
// own, the months visited in another order; VEXA_BENCH_CONCURRENTE_ORDEN=fecha:
// in date order instead, each run's file beginning three months after the
// previous run's).
std::vector<Linea> generar(int n, int estacion = 0)
{
    static const bool porFecha = qEnvironmentVariable("VEXA_BENCH_CONCURRENTE_ORDEN") == QLatin1String("fecha");
    std::vector<Linea> v;
    v.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const qint64 neto = 100 + (i * 37) % 9000;
        const int mes = estacion == 0 ? 1 + i % 12
                        : porFecha  ? 1 + (int(qint64(i) * 12 / n) + estacion * 3) % 12
                                    : 1 + (i * 5 + estacion * 7) % 12;
        v.push_back({mes, 1000 + estacion * 1000000 + i, i % 3, neto,
                     neto * 21 / 100});
    }
    return v;
}

void escribirArchivo(const QString& ruta, const std::vector<Linea>& v)
{
    static const char* clientes[] = {"CLI001", "CLI002", "CF"};
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    QByteArray buf;
    for (const Linea& l : v) {
        buf += QStringLiteral("%1/%2/2026;FC;0001-%3-A;%4;%5;%6;%7;28/12/2026;Venta %3\r\n")
                   .arg(10 + l.numero % 18)
                   .arg(l.mes, 2, 10, QLatin1Char('0'))
                   .arg(l.numero, 8, 10, QLatin1Char('0'))
                   .arg(QString::fromLatin1(clientes[l.cliente]))
                   .arg(l.neto)
                   .arg(l.iva)
                   .arg(l.neto + l.iva)
                   .toUtf8();
        if (buf.size() > (1 << 20)) {
            f.write(buf);
            buf.clear();
        }
    }
    f.write(buf);
}

// The same rows the posting writes (three per line, every column it sets),
// numbered in a family of their own so that they do not meet the received ones.
double lineaBase(Conexion& c, const std::vector<Linea>& v)
{
    static const char* cuentas[] = {"1102010010001", "1102010010002", "1102010010003"};
    QElapsedTimer t;
    t.start();
    Transaccion tr(c);
    // One insert statement, prepared once and kept by the database layer (the same
    // access path the posting uses), executed once per row.
    const QString sql(QStringLiteral(
        "INSERT INTO MV_ASIENTOS (CUENTA, SECUENCIA, MES_OPERATIVO, [NUMERO ASIENTO], PERIODO, TIPO_REG, FECHA, DETALLE, TC, "
        "SUCURSAL, NUMERO, LETRA, [DEBE-HABER], IMPORTE, CABIMPORTE, CABCUENTA, CABNOMBRE, CABCUIT, CABCONDIVA, VENCIMIENTO, "
        "NRO_TRANSMISION, LIVA_TIPO, LIVA_IMPIVAREC, LIVA_IMPIVA, LIVA_EXENTO, LIVA_IMPNETOGRAV, LIVA_IMPNETONGRAV, "
        "LIVA_RET_GANANCIAS, LIVA_RET_IBTOS, LIVA_RET_PERC, LIVA_TOTAL, LIVA_ALICIVA, LIVA_ALICIVAREC) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    auto m = [&c](qint64 unidades) { return c.valorParaMotor(QVariant::fromValue(Moneda::entero(unidades))); };
    const QVariant nulo = c.valorParaMotor(QVariant());
    int nro = 0;
    for (const Linea& l : v) {
        ++nro;
        const QString cuenta[] = {QStringLiteral("4101010010001"), QStringLiteral("2102010010001"), QString::fromLatin1(cuentas[l.cliente])};
        const qint64 importe[] = {l.neto, l.iva, l.neto + l.iva};
        for (int s = 0; s < 3; ++s) {
            QVariantList p{cuenta[s], s + 1, l.mes, nro, 2, QStringLiteral("BASE"),
                                 QDate(2026, l.mes, 10).toString(Qt::ISODate), QStringLiteral("Subdiario desde Interface Recepción Nº 1"),
                                 QStringLiteral("00FA"), QStringLiteral("0001"),
                                 QStringLiteral("%1").arg(l.numero, 8, 10, QLatin1Char('0')), QStringLiteral("A"),
                                 s == 2 ? QStringLiteral("D") : QStringLiteral("H"), m(importe[s]), m(l.neto + l.iva),
                                 QString::fromLatin1(cuentas[l.cliente]), QStringLiteral("Cliente"), QStringLiteral("30-71234567-9"),
                                 QStringLiteral("0001"), QStringLiteral("2026-12-28"), 1};
            for (int k = 0; k < 12; ++k) p << (s == 0 ? (k == 0 ? QVariant(QStringLiteral("VENTAS")) : m(importe[0])) : nulo);
            try {
                c.EjecutarSQL(sql, p);
            } catch (const ErrorBD& e) {
                std::fprintf(stderr, "línea base: %s\n", qPrintable(e.descripcion()));
                return 0;
            }
        }
    }
    tr.confirmar();
    return t.nsecsElapsed() / 1e9;
}

// The journal's columns the posting sets, as the engine's bulk path names them.
const QStringList& columnasMotor()
{
    static const QStringList columnas = bench::columnasDiario()
        + QStringList{"LIVA_TIPO", "LIVA_IMPIVAREC", "LIVA_IMPIVA", "LIVA_EXENTO", "LIVA_IMPNETOGRAV", "LIVA_IMPNETONGRAV",
                      "LIVA_RET_GANANCIAS", "LIVA_RET_IBTOS", "LIVA_RET_PERC", "LIVA_TOTAL", "LIVA_ALICIVA", "LIVA_ALICIVAREC"};
    return columnas;
}

// Row i of the rows of 'v' (three per line) for the engine's bulk path, its
// entry numbered 'asiento'.
void filaMotor(const std::vector<Linea>& v, qint64 i, qint64 asiento, bench::FilaMotor& f)
{
    static const char* cuentas[] = {"1102010010001", "1102010010002", "1102010010003"};
    static const QByteArray detalle = QStringLiteral("Subdiario desde Interface Recepción Nº 1").toUtf8();
    const Linea& l = v[size_t(i / 3)];
    const int s = int(i % 3);
    const qint64 importe[] = {l.neto, l.iva, l.neto + l.iva};
    char numero[16];
    std::snprintf(numero, sizeof numero, "%08d", l.numero);
    bench::llenarRenglon(f, {s == 0 ? "4101010010001" : s == 1 ? "2102010010001" : cuentas[l.cliente], s + 1, l.mes, asiento,
                             detalle.constData(), numero, s == 2, importe[s], l.neto + l.iva, cuentas[l.cliente], "Cliente"});
    bench::llenarLibroIva(f, 21, s == 0, "VENTAS", importe[0]);
}

// The same rows again, by the engine's own bulk path (LimiteMotor.h) into a
// company of their own whose journal is empty, as the reception's was.
double limite(Motor motor, const std::vector<Linea>& v, const std::function<void(Conexion&)>& antes = {}, double* cpu = nullptr)
{
    return bench::limiteMotor(motor, QStringLiteral("MV_ASIENTOS"), columnasMotor(), qint64(v.size()) * 3,
                              [&](qint64 i, bench::FilaMotor& f) { filaMotor(v, i, i / 3 + 1, f); }, antes, cpu);
}

// The files' rows by PostgreSQL's COPY, 'archivos' sessions at once into one
// company (each session's entries numbered apart from the others'), or with
// 'apartes' each into a company of its own.
double limiteConcurrente(const std::vector<std::vector<Linea>>& archivos, bool apartes = false)
{
    std::vector<qint64> filas;
    for (const auto& v : archivos) filas.push_back(qint64(v.size()) * 3);
    return bench::limiteMotorConcurrente(QStringLiteral("MV_ASIENTOS"), columnasMotor(), filas,
                                         [&](int k, qint64 i, bench::FilaMotor& f) {
        const auto& v = archivos[size_t(k)];
        filaMotor(v, i, qint64(k) * qint64(v.size()) + i / 3 + 1, f);
    }, apartes);
}

// VEXA_BENCH_INDICES=1: what each index of the journal costs the engine's bulk
// path for the rows of 'lineas' lines: the time with every index, then with
// each one dropped (alone), then with only the numbering key left, then (when
// VEXA_BENCH_INDICES_CAMBIO holds statements separated by ';') with those
// statements run first; the median of 'veces' runs of each.
//   index <backend> <lines> <name> motor_s=<T> cpu_s=<C> cost=<P>%
// cost = the share of the time with every index that the index takes (of the
// processor time on SQLite, which does all its work in this process; of the
// elapsed time on PostgreSQL).
bool costoIndices(Motor motor, int lineas, int veces)
{
    const std::vector<Linea> v = generar(lineas);
    const char* nm = motor == Motor::SQLite ? "sqlite" : "postgresql";
    QStringList indices;
    auto medir = [&](const QString& que, const std::function<void(Conexion&)>& antes) {
        std::vector<double> t, cpu;
        for (int i = 0; i < veces; ++i) {
            double c = 0;
            t.push_back(limite(motor, v, antes, &c));
            cpu.push_back(c);
        }
        return std::pair{bench::mediana(t), bench::mediana(cpu)};
    };
    const QString catalogo = motor == Motor::SQLite
                                 ? QStringLiteral("SELECT name AS N FROM sqlite_master WHERE type = 'index' AND tbl_name = 'MV_ASIENTOS' "
                                                  "AND sql IS NOT NULL ORDER BY name")
                                 : QStringLiteral("SELECT UPPER(indexname) AS N FROM pg_indexes WHERE tablename = 'mv_asientos' "
                                                  "ORDER BY indexname");
    // VEXA_BENCH_INDICES_SOLO=<what> measures only that case ("all", an index's
    // name, "only", "changed"): one case per process, e.g. under callgrind.
    const QString solo = qEnvironmentVariable("VEXA_BENCH_INDICES_SOLO");
    const auto [todos, todosCpu] = !solo.isEmpty() && solo != QLatin1String("all") ? std::pair{1.0, 1.0} : medir(QString(), [&](Conexion& c) {
        if (!indices.isEmpty()) return;
        for (Recordset rs = c.ObtenerRecordset(catalogo); !rs.eof(); rs.siguiente()) indices << rs.texto(QStringLiteral("N"));
    });
    if (todos <= 0) return false;
    if (indices.isEmpty())
        indices = QStringList{"IX_MV_ASIENTOS_AJUSTE", "IX_MV_ASIENTOS_APERTURA", "IX_MV_ASIENTOS_COMPROBANTE", "IX_MV_ASIENTOS_FECHA",
                              "IX_MV_ASIENTOS_PENDIENTES", "IX_MV_ASIENTOS_SUMAS", "IX_MV_ASIENTOS_TRANSMISION", "UX_MV_ASIENTOS_NUMERO"};
    if (motor == Motor::PostgreSQL) indices.removeAll(QStringLiteral("IX_MV_ASIENTOS_SUMAS"));
    if (solo.isEmpty() || solo == QLatin1String("all"))
        std::printf("index %s %d (all: %s) motor_s=%.3f cpu_s=%.3f\n", nm, lineas, qPrintable(indices.join(u' ')), todos, todosCpu);
    std::fflush(stdout);
    auto informar = [&](const QString& que, const std::function<void(Conexion&)>& antes) {
        if (!solo.isEmpty() && !que.contains(solo)) return;
        const auto [t, cpu] = medir(que, antes);
        const double costo = motor == Motor::SQLite ? (todosCpu - cpu) / todosCpu : (todos - t) / todos;
        std::printf("index %s %d %s motor_s=%.3f cpu_s=%.3f cost=%.1f%%\n", nm, lineas, qPrintable(que), t, cpu, 100 * costo);
        std::fflush(stdout);
    };
    // Names read from the catalogue above.
    for (const QString& ix : indices) informar(ix, [&](Conexion& c) { c.EjecutarSQL(QStringLiteral("DROP INDEX ") + ix); });
    informar(QStringLiteral("(only UX_MV_ASIENTOS_NUMERO)"), [&](Conexion& c) {
        for (const QString& ix : indices)
            if (ix != QLatin1String("UX_MV_ASIENTOS_NUMERO")) c.EjecutarSQL(QStringLiteral("DROP INDEX ") + ix);
    });
    const QString cambio = qEnvironmentVariable("VEXA_BENCH_INDICES_CAMBIO");
    if (!cambio.isEmpty())
        informar(QStringLiteral("(changed)"), [&](Conexion& c) {
            for (const QString& sql : cambio.split(u';', Qt::SkipEmptyParts)) c.EjecutarSQL(sql);
        });
    return true;
}

// The reception's own peak of memory, measured from its start to its end
// (the baselines after it open companies and page caches of their own).
double rssRecepcion = 0;

// One reception of the file 'ruta' on the open connection 'c', through the
// window's own run, its lines kept as the window keeps them.
struct Recibida {
    double segundos = 0;
    int grabadas = 0, errores = 0;
    qint32 id = 0;
    bool completa = false;
};

Recibida recibir(Conexion& c, const QString& ruta)
{
    Recibida x;
    ContextoEmpresa ctx(c);
    CargarValoresContables(ctx);
    ctx.seccionEquipo = QStringLiteral("BENCH|BENCH");
    ProgresoNulo progreso;
    QString primerError;
    QElapsedTimer t;
    t.start();
    recepcion::ResultadosRecepcion lista;
    std::vector<recepcion::ResultadosRecepcion::Fila> filas;
    const recepcion::ResultadoCorrida r = recepcion::RecibirInterface(
        ctx, QStringLiteral("VENTAS"), ruta, progreso,
        [&](const auto& lote) {
            filas.clear();
            for (const auto& l : lote) {
                if (primerError.isEmpty() && !l.mensaje.isEmpty()) primerError = l.mensaje;
                filas.push_back({l.numero, l.posicion, l.largo, l.mensaje});
            }
            lista.agregar(filas);
        },
        [&](std::shared_ptr<const recepcion::LectorInterfaz> lector) {
            lista.fijarTextoLinea([lector](qint64 p, qint64 n) { return lector->lineaEn(p, n); });
        });
    x.segundos = t.nsecsElapsed() / 1e9;
    x.grabadas = r.grabados;
    x.errores = r.rechazados;
    x.id = r.idRecepcion;
    x.completa = r.completa();
    if (!r.completa()) std::fprintf(stderr, "%s\n", qPrintable(r.error));
    if (x.errores > 0) std::fprintf(stderr, "%s\n", qPrintable(primerError));
    return x;
}

// The journal's sequential scans and the rows they read, as the server counts
// them (PostgreSQL; this session's counts are handed to the server first).
std::pair<qint64, qint64> recorridosDiario(Conexion& c)
{
    c.Escalar(QStringLiteral("SELECT pg_stat_force_next_flush()"));
    const auto f = c.PrimeraFila(QStringLiteral("SELECT seq_scan, seq_tup_read FROM pg_stat_user_tables WHERE relname = 'mv_asientos'"));
    return f ? std::pair{f->entero(QStringLiteral("seq_scan")), f->entero(QStringLiteral("seq_tup_read"))} : std::pair{qint64(-1), qint64(-1)};
}

// The same reception into a company whose journal was filled by it, emptied by
// its cancel and then (PostgreSQL) vacuumed, as autovacuum leaves a journal
// whose only receptions were cancelled: its statistics say empty (relpages 0,
// reltuples 0), unlike a new table's (never vacuumed). On SQLite the journal's
// statistics are gathered after the cancel instead (ANALYZE; not with
// VEXA_BENCH_VACIADA=sin_analyze). The program is started again before the
// timed reception (a new connection). '*recorridos' and '*filasLeidas': the
// journal's sequential scans during it and the rows they read (PostgreSQL; -1
// on SQLite).
bool correrVaciada(Motor motor, const QString& ruta, double* segundos, qint64* recorridos, qint64* filasLeidas)
{
    bench::BaseBench empresa;
    if (!empresa.crear(motor, QStringLiteral("vexa_bench_recepcion_vaciada"), true)) return false;
    Conexion& c = Conexion::instancia();
    c.setDatos(empresa.datos());
    if (!c.Abrir()) {
        std::fprintf(stderr, "no se pudo abrir: %s\n", qPrintable(c.ultimoError()));
        return false;
    }
    const Recibida llena = recibir(c, ruta);
    {
        ContextoEmpresa ctx(c);
        CargarValoresContables(ctx);
        ctx.seccionEquipo = QStringLiteral("BENCH|BENCH");
        const recepcion::ResultadoAnulacion a = recepcion::AnularRecepcion(ctx, llena.id);
        if (a.fin != recepcion::ResultadoAnulacion::Fin::Anulada || a.filasBorradas != llena.grabadas * 3) {
            std::fprintf(stderr, "anulación: %d filas de %d\n", a.filasBorradas, llena.grabadas * 3);
            return false;
        }
    }
    const bool pg = motor == Motor::PostgreSQL;
    if (!pg && qEnvironmentVariable("VEXA_BENCH_VACIADA") != QLatin1String("sin_analyze")) c.EjecutarSQL(QStringLiteral("ANALYZE"));
    if (pg) {
        // VACUUM cuts the emptied pages off only when it gets the table's lock
        // at once (autovacuum may be at the table after a million rows went):
        // it is run again, a few times, until the statistics say empty.
        bool vacia = false;
        for (int vez = 0; vez < 10 && !vacia; ++vez) {
            if (vez > 0) QThread::msleep(1000);
            c.EjecutarSQL(QStringLiteral("VACUUM MV_ASIENTOS"));
            const auto f = c.PrimeraFila(QStringLiteral("SELECT relpages, reltuples FROM pg_class WHERE relname = 'mv_asientos'"));
            vacia = f && f->entero(QStringLiteral("relpages")) == 0 && f->doble(QStringLiteral("reltuples")) == 0;
        }
        if (!vacia) {
            std::fprintf(stderr, "el diario vaciado no quedó con relpages 0 y reltuples 0\n");
            return false;
        }
    }
    c.Cerrar();
    if (!c.Abrir()) return false;
    const auto antes = pg ? recorridosDiario(c) : std::pair{qint64(-1), qint64(-1)};
    const Recibida r = recibir(c, ruta);
    const auto despues = pg ? recorridosDiario(c) : std::pair{qint64(-1), qint64(-1)};
    c.Cerrar();
    *segundos = r.segundos;
    *recorridos = pg ? despues.first - antes.first : -1;
    *filasLeidas = pg ? despues.second - antes.second : -1;
    if (r.errores > 0 || !r.completa) std::printf("  (emptied: %d recorded, %d rejected)\n", r.grabadas, r.errores);
    return r.completa && r.errores == 0;
}

// One size's run: the reception into a new company, the database layer's
// baseline, the engine's bulk path and (VEXA_BENCH_VACIADA=0 leaves it out)
// the reception into an emptied company (correrVaciada).
struct Medida {
    double s = 0, b = 0, motor = 0, rss = 0;
    double vaciada = 0;
    qint64 recorridos = -1, filasLeidas = -1;
    bool operator<(const Medida& o) const { return s < o.s; }
};

bool correr(Motor motor, int lineas, Medida& x)
{
    bench::BaseBench empresa;
    QTemporaryDir dir;
    if (!empresa.crear(motor, QStringLiteral("vexa_bench_recepcion"), true)) return false;
    const DatosConexion& d = empresa.datos();
    const std::vector<Linea> v = generar(lineas);
    const QString ruta = dir.filePath(QStringLiteral("ventas.txt"));
    escribirArchivo(ruta, v);

    Conexion& c = Conexion::instancia();
    c.setDatos({d.server, d.dbName, d.usuario, d.password});
    if (!c.Abrir()) {
        std::fprintf(stderr, "no se pudo abrir: %s\n", qPrintable(c.ultimoError()));
        return false;
    }
    bench::reiniciarPicoRss();
    const Recibida r = recibir(c, ruta);
    rssRecepcion = bench::picoRssMb();
    // VEXA_BENCH_CAPA=0 leaves the database layer's baseline out (ratio=0.00):
    // on PostgreSQL it takes ten times the reception, minutes at a million lines.
    x.b = qEnvironmentVariable("VEXA_BENCH_CAPA") == QLatin1String("0") ? std::nan("") : lineaBase(c, v);
    c.Cerrar();
    empresa.eliminar();
    // The engine's own bulk path for the same rows, once the run's company is gone
    // (its page cache freed, so the peak memory stays the run's).
    x.motor = limite(motor, v);
    if (r.errores > 0) std::printf("  (%d recorded, %d rejected)\n", r.grabadas, r.errores);
    x.s = r.segundos;
    x.rss = rssRecepcion;
    if (qEnvironmentVariable("VEXA_BENCH_VACIADA") != QLatin1String("0")
        && !correrVaciada(motor, ruta, &x.vaciada, &x.recorridos, &x.filasLeidas))
        return false;
    return true;
}

// A run of the concurrent measurement, in this process:
//   bench_recepcion --corrida <server> <database> <user> <password> <file>
// prints "<recorded> <rejected>".
int corridaHija(char** argv)
{
    Conexion& c = Conexion::instancia();
    c.setDatos({QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5])});
    if (!c.Abrir()) {
        std::fprintf(stderr, "no se pudo abrir: %s\n", qPrintable(c.ultimoError()));
        return 3;
    }
    ContextoEmpresa ctx(c);
    CargarValoresContables(ctx);
    ctx.seccionEquipo = QStringLiteral("BENCH|%1").arg(QCoreApplication::applicationPid());
    ProgresoNulo progreso;
    QString primerError;
    const recepcion::ResultadoCorrida r =
        recepcion::RecibirInterface(ctx, QStringLiteral("VENTAS"), QString::fromLocal8Bit(argv[6]), progreso, [&](const auto& lote) {
            for (const auto& l : lote)
                if (primerError.isEmpty() && !l.mensaje.isEmpty()) primerError = l.mensaje;
        });
    if (!primerError.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(primerError));
    if (!r.completa()) std::fprintf(stderr, "%s\n", qPrintable(r.error));
    std::printf("%d %d\n", r.grabados, r.rechazados);
    c.Cerrar();
    return r.completa() ? 0 : 1;
}

struct Corridas {
    double segundos = 0;
    int grabadas = 0, rechazadas = 0;
    bool bien = true;
};

// Starts one run per file at once into the company 'd' and waits for them all;
// the time runs from the start of the first to the end of the last.
Corridas lanzar(const DatosConexion& d, const QStringList& rutas)
{
    Corridas r;
    std::vector<std::unique_ptr<QProcess>> hijos;
    QElapsedTimer t;
    t.start();
    for (const QString& ruta : rutas) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--corrida"), d.server, d.dbName, d.usuario, d.password, ruta});
        hijos.push_back(std::move(p));
    }
    for (auto& p : hijos) {
        if (!p->waitForFinished(-1) || p->exitCode() != 0) r.bien = false;
        const QList<QByteArray> n = p->readAllStandardOutput().trimmed().split(' ');
        if (n.size() == 2) {
            r.grabadas += n[0].toInt();
            r.rechazadas += n[1].toInt();
        }
    }
    r.segundos = t.nsecsElapsed() / 1e9;
    return r;
}

// 'corridas' runs at once into one new company, and before them the first
// run's file alone, the same way, into a company of its own: the aggregate's
// ratio to that one run is the bar, which holds on a loaded machine.
// With repetitions, the one run and the runs at once alternate, and the
// figures are the median times of each (one run of 25,000 lines moves by a
// fifth from one repetition to the next); rejected is the most of any.
// On PostgreSQL '*vecesCopia' receives how far the COPY sessions into one
// company overlapped (their x_one, same run).
bool concurrente(Motor motor, int corridas, int lineas, int repeticiones, double* veces, int* rechazadas, double* vecesCopia)
{
    QTemporaryDir dir;
    QStringList rutas;
    std::vector<std::vector<Linea>> archivos;
    for (int k = 1; k <= corridas; ++k) {
        rutas << dir.filePath(QStringLiteral("ventas_%1.txt").arg(k));
        archivos.push_back(generar(lineas, k));
        escribirArchivo(rutas.last(), archivos.back());
    }
    // On PostgreSQL, the same rows by COPY, one session and then all at once,
    // interleaved with the runs: what the server lets such writers overlap.
    const bool copiar = motor == Motor::PostgreSQL;
    std::vector<double> tUna, tTodas, tCopiaUna, tCopiaTodas, tCopiaApartes;
    int rechazadasUna = 0;
    *rechazadas = 0;
    bool bien = true;
    for (int r = 0; r < repeticiones; ++r) {
        Corridas una, todas;
        {
            bench::BaseBench empresa;
            if (!empresa.crear(motor, QStringLiteral("vexa_bench_recepcion_una"), true)) return false;
            una = lanzar(empresa.datos(), {rutas.first()});
        }
        {
            bench::BaseBench empresa;
            if (!empresa.crear(motor, QStringLiteral("vexa_bench_recepcion_conc"), true)) return false;
            todas = lanzar(empresa.datos(), rutas);
        }
        tUna.push_back(una.segundos);
        tTodas.push_back(todas.segundos);
        if (copiar) {
            tCopiaUna.push_back(limiteConcurrente({archivos.front()}));
            tCopiaTodas.push_back(limiteConcurrente(archivos));
            tCopiaApartes.push_back(limiteConcurrente(archivos, true));
            bien = bien && tCopiaUna.back() > 0 && tCopiaTodas.back() > 0 && tCopiaApartes.back() > 0;
        }
        // Lines that no run accounted for count as rejected.
        rechazadasUna = std::max(rechazadasUna, lineas - una.grabadas);
        *rechazadas = std::max(*rechazadas, corridas * lineas - todas.grabadas);
        bien = bien && una.bien && todas.bien;
    }
    const double una = bench::mediana(tUna), todas = bench::mediana(tTodas);
    *veces = (corridas * lineas / todas) / (lineas / una);
    const char* nm = motor == Motor::SQLite ? "sqlite" : "postgresql";
    std::printf("concurrent %s 1x%d lines/s=%.0f rejected=%d\n", nm, lineas, lineas / una, rechazadasUna);
    std::printf("concurrent %s %dx%d lines/s=%.0f rejected=%d x_one=%.2f\n", nm, corridas, lineas, corridas * lineas / todas,
                *rechazadas, *veces);
    if (copiar && bien) {
        // ratio_motor: the runs' time at once to the sessions' COPY at once.
        const double unaC = bench::mediana(tCopiaUna), todasC = bench::mediana(tCopiaTodas);
        *vecesCopia = unaC * corridas / todasC;
        std::printf("concurrent %s copy 1x%d lines/s=%.0f\n", nm, lineas, lineas / unaC);
        std::printf("concurrent %s copy %dx%d lines/s=%.0f x_one=%.2f ratio_motor=%.2f\n", nm, corridas, lineas,
                    corridas * lineas / todasC, *vecesCopia, todas / todasC);
        // The same sessions, each into a company of its own: what the server
        // gives writers that share nothing but it.
        const double apartesC = bench::mediana(tCopiaApartes);
        std::printf("concurrent %s copy apart %dx%d lines/s=%.0f x_one=%.2f\n", nm, corridas, lineas,
                    corridas * lineas / apartesC, unaC * corridas / apartesC);
    }
    std::fflush(stdout);
    return bien;
}

// The bars of the run: ratios and growths measured in it against their limits.
bench::Barras& barras()
{
    static bench::Barras b;
    return b;
}

void barra(const QString& que, double valor, double limite, bool maximo) { barras().agregar(que, valor, limite, maximo); }

// The ratio to the engine's own bulk path: at most 2 on PostgreSQL; at most 1.3
// on SQLite from 100,000 lines (or vouchers) on. A smaller SQLite run lasts a
// few tenths of a second, a busy moment of the machine moves its ratio by a
// tenth or two, and it is printed as a record only (a failed baseline still
// breaks it).
void barraRatio(Motor m, const QString& que, int n, double valor)
{
    if (m == Motor::PostgreSQL) barra(que, valor, 2.0, true);
    else if (n >= 100000 || std::isinf(valor)) barra(que, valor, 1.3, true);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 7 && qstrcmp(argv[1], "--corrida") == 0) {
        QCoreApplication app(argc, argv);
        return corridaHija(argv);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    std::vector<int> tamanos;
    for (int i = 1; i < argc; ++i) tamanos.push_back(std::atoi(argv[i]));
    if (tamanos.empty()) tamanos = {10000, 100000};
    // The memory bar is measured at a million lines: long, so only when asked.
    if (qEnvironmentVariableIntValue("VEXA_BENCH_MILLON") > 0 && std::find(tamanos.begin(), tamanos.end(), 1000000) == tamanos.end())
        tamanos.push_back(1000000);
    // VEXA_BENCH_MOTOR=sqlite or postgresql measures one backend only.
    const QString solo = qEnvironmentVariable("VEXA_BENCH_MOTOR");
    std::vector<Motor> motores;
    if (solo.isEmpty() || solo == QLatin1String("sqlite")) motores.push_back(Motor::SQLite);
    if (!qEnvironmentVariable("VEXA_PG").isEmpty() && (solo.isEmpty() || solo == QLatin1String("postgresql")))
        motores.push_back(Motor::PostgreSQL);
    const int repeticiones = std::max(1, qEnvironmentVariableIntValue("VEXA_BENCH_REPETICIONES"));
    if (qEnvironmentVariableIntValue("VEXA_BENCH_INDICES") > 0) {
        for (Motor m : motores)
            for (int n : tamanos)
                if (!costoIndices(m, n, repeticiones)) return 1;
        return 0;
    }
    for (Motor m : motores) {
        const char* nm = m == Motor::SQLite ? "sqlite" : "postgresql";
        std::vector<double> tiempos, tiemposMotor;
        for (int n : tamanos) {
            // The run of median time out of the repetitions (a shared machine is noisy).
            std::vector<Medida> corridas;
            for (int r = 0; r < repeticiones; ++r) {
                Medida x{};
                if (!correr(m, n, x)) return 1;
                corridas.push_back(x);
            }
            // The engine's run of median time, apart: the two medians of the same
            // interleaved runs move less than one pair's ratio.
            std::vector<double> motores, nuevas, vaciadas;
            qint64 recorridos = 0, filasLeidas = 0;
            for (const Medida& c : corridas) {
                motores.push_back(c.motor);
                nuevas.push_back(c.s);
                vaciadas.push_back(c.vaciada);
                recorridos = std::max(recorridos, c.recorridos);
                filasLeidas = std::max(filasLeidas, c.filasLeidas);
            }
            std::sort(corridas.begin(), corridas.end());
            Medida x = corridas[corridas.size() / 2];
            // One failed baseline (no time) fails them all.
            x.motor = *std::min_element(motores.begin(), motores.end()) > 0 ? bench::mediana(motores) : 0.0;
            const double rss = x.rss;
            const double ratioMotor = x.motor > 0 ? x.s / x.motor : 0.0;
            std::printf("reception %s %d lines/s=%.0f ratio=%.2f ratio_motor=%.2f motor_lines/s=%.0f rss_mb=%.0f\n", nm, n, n / x.s,
                        x.b > 0 ? x.s / x.b : 0.0, ratioMotor, x.motor > 0 ? n / x.motor : 0.0, rss);
            std::fflush(stdout);
            // A baseline that failed breaks its bar rather than passing it.
            barraRatio(m, QStringLiteral("reception %1 %2 ratio_motor").arg(QLatin1String(nm)).arg(n), n,
                       x.motor > 0 ? ratioMotor : std::numeric_limits<double>::infinity());
            if (n >= 1000000) barra(QStringLiteral("reception %1 %2 rss_mb").arg(QLatin1String(nm)).arg(n), rss, 300, true);
            tiempos.push_back(x.s);
            tiemposMotor.push_back(x.motor);
            // The emptied company's reception against the new company's, medians
            // of the same runs; its journal's sequential scans (the most of any run).
            if (const double vaciada = bench::mediana(vaciadas); vaciada > 0) {
                const double xNueva = vaciada / bench::mediana(nuevas);
                if (m == Motor::PostgreSQL)
                    std::printf("reception %s %d emptied lines/s=%.0f x_new=%.2f seq_scans=%lld seq_rows=%lld\n", nm, n, n / vaciada,
                                xNueva, recorridos, filasLeidas);
                else
                    std::printf("reception %s %d emptied lines/s=%.0f x_new=%.2f\n", nm, n, n / vaciada, xNueva);
                std::fflush(stdout);
                // PostgreSQL: a journal vacuumed while empty is received as fast as
                // a new one (from 100,000 lines on; a shorter run is a record), and
                // by index searches only.
                if (m == Motor::PostgreSQL) {
                    if (n >= 100000) barra(QStringLiteral("reception %1 %2 emptied x_new").arg(QLatin1String(nm)).arg(n), xNueva, 1.2, true);
                    barra(QStringLiteral("reception %1 %2 emptied seq_scans").arg(QLatin1String(nm)).arg(n), double(recorridos), 0, true);
                }
            }
        }
        // The growth from each size to the next, the engine's own beside it; from
        // 100,000 lines on, ten times the lines in at most 11 times the time (below,
        // the smaller journal's indexes fit the cache and the engine itself grows more).
        for (size_t i = 1; i < tiempos.size(); ++i) {
            const double g = tiempos[i] / tiempos[i - 1];
            const double gMotor = tiemposMotor[i - 1] > 0 ? tiemposMotor[i] / tiemposMotor[i - 1] : 0.0;
            std::printf("reception %s growth %d->%d lines: time x%.2f motor x%.2f\n", nm, tamanos[i - 1], tamanos[i], g, gMotor);
            if (tamanos[i] == 10 * tamanos[i - 1] && tamanos[i - 1] >= 100000)
                barra(QStringLiteral("reception %1 growth %2->%3").arg(QLatin1String(nm)).arg(tamanos[i - 1]).arg(tamanos[i]), g, 11, true);
        }
        std::fflush(stdout);
        // The commercial system's file (VEXA_BENCH_COMERCIAL=0: not measured;
        // =n,m: those numbers of vouchers).
        std::vector<int> comerciales{10000, 100000};
        if (const QString t = qEnvironmentVariable("VEXA_BENCH_COMERCIAL"); !t.isEmpty()) {
            comerciales.clear();
            for (const QString& n : t.split(u','))
                if (n.toInt() > 0) comerciales.push_back(n.toInt());
        }
        if (!comerciales.empty() && !bench::benchComercial(m, comerciales, repeticiones, [&](int n, double r) {
                barraRatio(m, QStringLiteral("commercial %1 %2 ratio_motor").arg(QLatin1String(nm)).arg(n), n, r);
            }))
            return 1;
        const QString conc = qEnvironmentVariable("VEXA_BENCH_CONCURRENTE", QStringLiteral("4x25000"));
        const QStringList partes = conc.split(u'x');
        if (partes.size() == 2 && partes[0].toInt() > 0 && partes[1].toInt() > 0) {
            double veces = 0, vecesCopia = 0;
            int rechazadas = 0;
            // At least three times: its bar sets one overlap against another, each
            // of runs of about a second, and one slow single run moves either by a
            // third.
            if (!concurrente(m, partes[0].toInt(), partes[1].toInt(), std::max(repeticiones, 3), &veces, &rechazadas, &vecesCopia))
                return 1;
            // PostgreSQL's runs overlap their work at least 0.8 times as much as the
            // server lets that many COPY sessions into one company overlap, same run
            // (the server's writers of one journal slow each other down, and on a
            // loaded machine the two overlaps move apart by up to a fifth from one
            // run to the next: see bench/README.md); SQLite's take turns (one writer)
            // and must not lose time to each other.
            barra(QStringLiteral("concurrent %1 %2 x_one").arg(QLatin1String(nm), conc), veces,
                  m == Motor::SQLite ? 0.8 : 0.8 * vecesCopia, false);
            barra(QStringLiteral("concurrent %1 %2 rejected").arg(QLatin1String(nm), conc), rechazadas, 0, true);
        }
    }
    // The bars, together at the end; the exit status is 2 when one is broken.
    if (barras().imprimir(2)) return 2;
    return 0;
}
