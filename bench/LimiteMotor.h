#pragma once
// The database engine's own bulk path for some rows: what a run that writes
// the same rows can at best approach. A company of its own is created (the same
// schema and demo data as the run's, its journal empty as the run's was at its
// start), the rows are written into the given table and all its indexes, and
// the time from the start of the transaction to the end of its commit is
// returned (0 when it failed, the reason on stderr).
//   SQLite: one INSERT prepared on the engine's own handle, the values bound
//           typed, one transaction.
//   PostgreSQL: COPY ... FROM STDIN (text format) through libpq, one transaction.
// The rows are made one at a time by 'fila' (none is held), so the path adds
// nothing to the process's peak memory.
#include "MotorBD.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <vector>

namespace vexa {
class Conexion;
}

namespace vexa::bench {

struct ValorMotor {
    enum class Tipo { Nulo, Entero, Importe, Texto };
    Tipo tipo = Tipo::Nulo;
    qint64 entero = 0; // Entero: the number; Importe: whole ten-thousandths
    QByteArray texto;  // Texto: UTF-8

    void nulo() { tipo = Tipo::Nulo; }
    void numero(qint64 n) { tipo = Tipo::Entero; entero = n; }
    void importe(qint64 diezMilesimos) { tipo = Tipo::Importe; entero = diezMilesimos; }
    void fijarTexto(const char* s) { tipo = Tipo::Texto; texto = QByteArray(s); }
    void fijarTexto(QByteArray s) { tipo = Tipo::Texto; texto = std::move(s); }
};
using FilaMotor = std::vector<ValorMotor>;

// The journal's columns a received voucher's row sets, first in both
// receptions' lists, from "CUENTA" to "NRO_TRANSMISION"; 'fechaDelMes' is the
// 10th of month 'mes' (1 to 12) of 2026.
const QStringList& columnasDiario();
const char* fechaDelMes(int mes);
struct RenglonDiario {
    const char* cuenta;
    int secuencia, mes;
    qint64 asiento;
    const char *detalle, *numero;
    bool debe;
    qint64 importe, total; // whole units
    const char *cabCuenta, *cabNombre;
};
void llenarRenglon(FilaMotor& f, const RenglonDiario& r);
// The VAT book's twelve columns from 'desde': null but on the voucher's first
// row ('primera'), whose book type is 'tipo' and amounts 'importe'.
void llenarLibroIva(FilaMotor& f, size_t desde, bool primera, const char* tipo, qint64 importe);

// 'columnas': the column names as the database knows them, without brackets
// ("NUMERO ASIENTO"); 'fila(i, valores)' fills row i (0 .. filas-1), one value
// per column; 'antes', when given, runs on the new company's connection before
// the timed part (to change its indexes, for one); 'cpu', when given, receives
// the processor time this process spent in the timed part (SQLite's whole work,
// far less disturbed by a loaded machine than the elapsed time).
double limiteMotor(Motor motor, const QString& tabla, const QStringList& columnas, qint64 filas,
                   const std::function<void(qint64, FilaMotor&)>& fila,
                   const std::function<void(Conexion&)>& antes = {}, double* cpu = nullptr);

// The same bulk path (PostgreSQL's COPY) by several sessions at once into one
// new company: session k writes 'filas[k]' rows made by 'fila(k, i, valores)',
// each in one transaction, all starting together. Returns the time from that
// start to the last commit (0 when one failed, the reason on stderr): how far
// the server itself lets writers of the same table overlap. 'apartes': each
// session into a new company of its own instead (nothing shared but the
// server): how far the server lets any writers overlap.
double limiteMotorConcurrente(const QString& tabla, const QStringList& columnas, const std::vector<qint64>& filas,
                              const std::function<void(int, qint64, FilaMotor&)>& fila, bool apartes = false);

} // namespace vexa::bench
