/*
 * Times the database engine's own bulk write of generated rows, as the floor a run's writes are
 * measured against. The raw engine handle is taken from the Qt driver. SQLite binds one prepared
 * INSERT per row; PostgreSQL streams a COPY in text format, sent in chunks of about 1 MiB. Either
 * way the rows go in one transaction, and the time runs from BEGIN to the end of COMMIT.
 * limiteMotor wraps one such write in a fresh company, and limiteMotorConcurrente runs several
 * from threads released together. The row helpers fill values in the order columnasDiario lists.
 */
#include "LimiteMotor.h"

#include "BaseBench.h"
#include "Conexion.h"

#include <QElapsedTimer>
#include <QSqlDriver>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <latch>
#include <memory>
#include <thread>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif
#include <ctime>

namespace vexa::bench {

namespace {

// The driver's handle is a QVariant holding a T*, so constData points at that pointer and is
// dereferenced once. When its type name matches neither 'tipo' nor 'otroTipo' (the connection is
// on another engine), the result is null and the callers return 0.
template <typename T>
T* manejador(Conexion& c, const char* tipo, const char* otroTipo = nullptr)
{
    const QVariant h = c.bd().driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), tipo) != 0 && (!otroTipo || qstrcmp(h.typeName(), otroTipo) != 0))) return nullptr;
    return *static_cast<T* const*>(h.constData());
}

bool sqliteBien(sqlite3* bd, int rc, const char* que)
{
    // OK, DONE and ROW all count as success, so one check serves prepare, exec and step alike.
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    std::fprintf(stderr, "límite del motor (%s): %s\n", que, sqlite3_errmsg(bd));
    return false;
}

double sqlite(Conexion& c, const QString& tabla, const QStringList& columnas, qint64 filas,
              const std::function<void(qint64, FilaMotor&)>& fila)
{
    sqlite3* bd = manejador<sqlite3>(c, "sqlite3*");
    if (!bd) return 0;
    // Builds INSERT INTO t ("A", "B") VALUES (?, ?). The quotes keep names such as "NUMERO
    // ASIENTO" and "DEBE-HABER" whole.
    QString sql = QStringLiteral("INSERT INTO %1 (").arg(tabla);
    for (int i = 0; i < columnas.size(); ++i) sql += (i ? QStringLiteral(", \"") : QStringLiteral("\"")) + columnas[i] + u'"';
    sql += QStringLiteral(") VALUES (");
    for (int i = 0; i < columnas.size(); ++i) sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
    sql += u')';
    sqlite3_stmt* st = nullptr;
    // Prepared before the timer starts, so compiling the statement is not counted.
    if (!sqliteBien(bd, sqlite3_prepare_v2(bd, sql.toUtf8().constData(), -1, &st, nullptr), "prepare")) return 0;
    // One row buffer is reused for every row; 'fila' overwrites each value in place.
    FilaMotor valores(size_t(columnas.size()));
    QElapsedTimer t;
    t.start();
    // IMMEDIATE takes the write lock at the start, not at the first insert.
    bool bien = sqliteBien(bd, sqlite3_exec(bd, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "begin");
    for (qint64 i = 0; bien && i < filas; ++i) {
        fila(i, valores);
        for (int k = 0; k < int(valores.size()); ++k) {
            const ValorMotor& v = valores[size_t(k)];
            switch (v.tipo) {
            case ValorMotor::Tipo::Nulo: sqlite3_bind_null(st, k + 1); break;
            case ValorMotor::Tipo::Entero:
            // An amount is bound as its integer count of ten-thousandths, unlike the decimal text
            // the COPY path writes.
            case ValorMotor::Tipo::Importe: sqlite3_bind_int64(st, k + 1, v.entero); break;
            // SQLITE_STATIC keeps no copy. The text stays valid because 'valores' is only refilled
            // after step and reset.
            case ValorMotor::Tipo::Texto: sqlite3_bind_text(st, k + 1, v.texto.constData(), int(v.texto.size()), SQLITE_STATIC); break;
            }
        }
        bien = sqliteBien(bd, sqlite3_step(st), "insert");
        // Reset makes the statement ready to step again; the bindings are replaced on the next
        // row.
        sqlite3_reset(st);
    }
    if (bien) bien = sqliteBien(bd, sqlite3_exec(bd, "COMMIT", nullptr, nullptr, nullptr), "commit");
    // Taken after COMMIT and before any ROLLBACK. A failed run returns 0 whatever the time.
    const double s = t.nsecsElapsed() / 1e9;
    if (!bien) sqlite3_exec(bd, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
    return bien ? s : 0;
}

// COPY ... FROM STDIN answers PGRES_COPY_IN, not COMMAND_OK, hence the expected status as a
// parameter.
bool pgOrden(PGconn* pg, const char* sql, ExecStatusType esperado)
{
    PGresult* r = PQexec(pg, sql);
    const bool bien = PQresultStatus(r) == esperado;
    if (!bien) std::fprintf(stderr, "límite del motor (%s): %s\n", sql, PQerrorMessage(pg));
    PQclear(r);
    return bien;
}

// One value in COPY's text format.
void copiar(QByteArray& buf, const ValorMotor& v)
{
    char n[32];
    switch (v.tipo) {
    case ValorMotor::Tipo::Nulo: buf += "\\N"; break;
    case ValorMotor::Tipo::Entero: buf += QByteArray::number(v.entero); break;
    case ValorMotor::Tipo::Importe: {
        // The magnitude is taken as -(x+1)+1 in unsigned arithmetic, so the most negative qint64
        // does not overflow. For example, entero = -12345 gives a = 12345 and "-1.2345"; 15000
        // gives "1.5000".
        const quint64 a = v.entero < 0 ? quint64(-(v.entero + 1)) + 1 : quint64(v.entero);
        std::snprintf(n, sizeof n, "%s%llu.%04llu", v.entero < 0 ? "-" : "", (unsigned long long)(a / 10000),
                      (unsigned long long)(a % 10000));
        buf += n;
        break;
    }
    case ValorMotor::Tipo::Texto:
        // Backslash, tab, newline and carriage return are the text format's escape and separators,
        // so they are escaped; other bytes pass as they are.
        for (char ch : v.texto) {
            switch (ch) {
            case '\\': buf += "\\\\"; break;
            case '\t': buf += "\\t"; break;
            case '\n': buf += "\\n"; break;
            case '\r': buf += "\\r"; break;
            default: buf += ch;
            }
        }
        break;
    }
}

double postgresql(Conexion& c, const QString& tabla, const QStringList& columnas, qint64 filas,
                  const std::function<void(qint64, FilaMotor&)>& fila)
{
    PGconn* pg = manejador<PGconn>(c, "PGconn*", "pg_conn*");
    if (!pg) return 0;
    // Unquoted names are folded to lower case by the server; these are quoted.
    QString sql = QStringLiteral("COPY %1 (").arg(tabla.toLower());
    for (int i = 0; i < columnas.size(); ++i) sql += (i ? QStringLiteral(", \"") : QStringLiteral("\"")) + columnas[i].toLower() + u'"';
    sql += QStringLiteral(") FROM STDIN");
    FilaMotor valores(size_t(columnas.size()));
    QByteArray buf;
    buf.reserve(1 << 20);
    QElapsedTimer t;
    t.start();
    // The connection's statement time-out is for an operator's statements; a
    // copy of millions of rows may take longer.
    bool bien = pgOrden(pg, "BEGIN", PGRES_COMMAND_OK) && pgOrden(pg, "SET LOCAL statement_timeout = 0", PGRES_COMMAND_OK)
                && pgOrden(pg, sql.toUtf8().constData(), PGRES_COPY_IN);
    for (qint64 i = 0; bien && i < filas; ++i) {
        fila(i, valores);
        for (size_t k = 0; k < valores.size(); ++k) {
            if (k) buf += '\t';
            copiar(buf, valores[k]);
        }
        buf += '\n';
        // The buffer is sent at 1 MiB or at the last row, so at most about one chunk is held. With
        // zero rows nothing is sent before the end.
        if (buf.size() >= (1 << 20) || i + 1 == filas) {
            bien = PQputCopyData(pg, buf.constData(), int(buf.size())) == 1;
            buf.clear();
        }
    }
    // A non-null message makes the server abort the COPY; null ends it normally.
    if (PQputCopyEnd(pg, bien ? nullptr : "cancelado") != 1) bien = false;
    // Every result must be drained until null before the connection takes another command. Only
    // the first error is printed.
    while (PGresult* r = PQgetResult(pg)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            if (bien) std::fprintf(stderr, "límite del motor (COPY): %s\n", PQerrorMessage(pg));
            bien = false;
        }
        PQclear(r);
    }
    if (bien) bien = pgOrden(pg, "COMMIT", PGRES_COMMAND_OK);
    const double s = t.nsecsElapsed() / 1e9;
    if (!bien) pgOrden(pg, "ROLLBACK", PGRES_COMMAND_OK);
    return bien ? s : 0;
}

} // namespace

// The order matches the slots llenarRenglon fills, f[0] to f[20]: 21 columns.
const QStringList& columnasDiario()
{
    static const QStringList c{"CUENTA", "SECUENCIA", "MES_OPERATIVO", "NUMERO ASIENTO", "PERIODO", "TIPO_REG", "FECHA",
                               "DETALLE", "TC", "SUCURSAL", "NUMERO", "LETRA", "DEBE-HABER", "IMPORTE", "CABIMPORTE",
                               "CABCUENTA", "CABNOMBRE", "CABCUIT", "CABCONDIVA", "VENCIMIENTO", "NRO_TRANSMISION"};
    return c;
}

const char* fechaDelMes(int mes)
{
    static const char* fechas[] = {"2026-01-10", "2026-02-10", "2026-03-10", "2026-04-10", "2026-05-10", "2026-06-10",
                                   "2026-07-10", "2026-08-10", "2026-09-10", "2026-10-10", "2026-11-10", "2026-12-10"};
    return fechas[mes - 1];
}

// 'f' must hold at least 21 values. Whole units are scaled to ten-thousandths, so an importe of
// 121 becomes 1210000.
void llenarRenglon(FilaMotor& f, const RenglonDiario& r)
{
    f[0].fijarTexto(r.cuenta);
    f[1].numero(r.secuencia);
    f[2].numero(r.mes);
    f[3].numero(r.asiento);
    f[4].numero(2);
    f[5].fijarTexto("MOTOR");
    f[6].fijarTexto(fechaDelMes(r.mes));
    f[7].fijarTexto(r.detalle);
    f[8].fijarTexto("00FA");
    f[9].fijarTexto("0001");
    f[10].fijarTexto(r.numero);
    f[11].fijarTexto("A");
    f[12].fijarTexto(r.debe ? "D" : "H");
    f[13].importe(r.importe * 10000);
    f[14].importe(r.total * 10000);
    f[15].fijarTexto(r.cabCuenta);
    f[16].fijarTexto(r.cabNombre);
    f[17].fijarTexto("30-71234567-9");
    f[18].fijarTexto("0001");
    f[19].fijarTexto("2026-12-28");
    f[20].numero(1);
}

// Twelve consecutive slots from 'desde'. On the first row, slot 'desde' gets the book type and the
// other eleven the same amount; on any other row all twelve are null.
void llenarLibroIva(FilaMotor& f, size_t desde, bool primera, const char* tipo, qint64 importe)
{
    for (size_t k = 0; k < 12; ++k) {
        if (!primera) f[desde + k].nulo();
        else if (k == 0) f[desde].fijarTexto(tipo);
        else f[desde + k].importe(importe * 10000);
    }
}

double limiteMotor(Motor motor, const QString& tabla, const QStringList& columnas, qint64 filas,
                   const std::function<void(qint64, FilaMotor&)>& fila, const std::function<void(Conexion&)>& antes, double* cpu)
{
    BaseBench empresa;
    if (!empresa.crear(motor, QStringLiteral("vexa_bench_motor"), true)) return 0;
    double s = 0;
    {
        Conexion c;
        if (!c.Abrir(empresa.datos())) {
            std::fprintf(stderr, "no se pudo abrir: %s\n", qPrintable(c.ultimoError()));
            return 0;
        }
        try {
            // An ErrorBD thrown by 'antes' is reported and the run yields 0, before anything is
            // timed.
            if (antes) antes(c);
        } catch (const ErrorBD& e) {
            std::fprintf(stderr, "límite del motor: %s\n", qPrintable(e.descripcion()));
            return 0;
        }
        timespec a{}, b{};
        // CLOCK_PROCESS_CPUTIME_ID counts every thread of the process, so SQLite's work in this
        // thread is included.
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
        // Under valgrind --tool=callgrind --collect-atstart=no, only this part is counted.
        CALLGRIND_TOGGLE_COLLECT;
        s = motor == Motor::SQLite ? sqlite(c, tabla, columnas, filas, fila) : postgresql(c, tabla, columnas, filas, fila);
        CALLGRIND_TOGGLE_COLLECT;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
        // On the failure returns above, *cpu is left untouched.
        if (cpu) *cpu = double(b.tv_sec - a.tv_sec) + double(b.tv_nsec - a.tv_nsec) / 1e9;
        c.Cerrar();
    }
    return s;
}

double limiteMotorConcurrente(const QString& tabla, const QStringList& columnas, const std::vector<qint64>& filas,
                              const std::function<void(int, qint64, FilaMotor&)>& fila, bool apartes)
{
    const int n = int(filas.size());
    std::vector<std::unique_ptr<BaseBench>> empresas;
    // One company is created, or n when 'apartes'. If one creation fails, those already made are
    // dropped by the unique_ptr destructors.
    for (int k = 0; k < (apartes ? n : 1); ++k) {
        empresas.push_back(std::make_unique<BaseBench>());
        if (!empresas.back()->crear(Motor::PostgreSQL, QStringLiteral("vexa_bench_motor_conc"), true)) return 0;
    }
    // The connections are made here and opened, used and closed each in its own thread.
    std::vector<std::unique_ptr<Conexion>> conexiones;
    for (int k = 0; k < n; ++k) conexiones.push_back(std::make_unique<Conexion>());
    // char rather than bool, so each thread writes a separate byte instead of a shared packed bit.
    std::vector<char> bien(size_t(n), 0);
    // 'abiertas' waits for all n threads plus the main one; 'listas' is released once by the main
    // thread. Opening connections therefore stays outside the timed span.
    std::latch abiertas(n + 1), listas(1);
    QElapsedTimer t;
    std::vector<std::thread> hilos;
    for (int k = 0; k < n; ++k) {
        hilos.emplace_back([&, k] {
            Conexion& c = *conexiones[size_t(k)];
            const bool abierta = c.Abrir(empresas[apartes ? size_t(k) : 0]->datos());
            if (!abierta) std::fprintf(stderr, "no se pudo abrir: %s\n", qPrintable(c.ultimoError()));
            abiertas.count_down();
            listas.wait();
            // A thread whose connection failed still passes both latches, so the others are not
            // blocked. Its 'bien' stays 0.
            if (abierta)
                bien[size_t(k)] = postgresql(c, tabla, columnas, filas[size_t(k)],
                                             [&](qint64 i, FilaMotor& f) { fila(k, i, f); }) > 0;
            c.Cerrar();
        });
    }
    abiertas.arrive_and_wait();
    t.start();
    listas.count_down();
    for (std::thread& h : hilos) h.join();
    const double s = t.nsecsElapsed() / 1e9;
    conexiones.clear();
    // A single failed session makes the whole result 0.
    return std::all_of(bien.begin(), bien.end(), [](char b) { return b != 0; }) ? s : 0;
}

} // namespace vexa::bench
