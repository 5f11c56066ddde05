#pragma once
// Cancelling a reception run, without any window: deletes the entries the run
// posted that are not part of a summary entry and marks its log row cancelled,
// all in one transaction that is rolled back on any error.
//
//   ResultadoAnulacion r = AnularRecepcion(ctx, id);
//
// The run's log row is locked first, so a run still posting finds it cancelled
// at its next batch and rolls that batch back (TestigoRecepcion), or the cancel
// waits for the batch and deletes its rows too. Whole entries only: an entry
// with a line included in a summary entry keeps all its lines. The run is
// marked cancelled when at least one entry was deleted. Nothing changes when a
// line to delete belongs to a closed fiscal year or one whose results were
// cancelled. One run or cancel per station (ContextoEmpresa::Corrida).
//
// RevisarAnulacion tells beforehand, changing nothing, what the cancel would
// meet: its refusal, or the vouchers it would delete (to ask the operator).
#include <QString>

namespace vexa {
class ContextoEmpresa;
}

namespace vexa::recepcion {

struct ResultadoAnulacion {
    enum class Fin {
        Anulada,         // entries deleted, the run marked
        SinRegistros,    // nothing left to delete (all summarised, or none)
        YaAnulada,       // the run was cancelled before
        NoExiste,        // no log row of that number
        EjercicioCerrado,
        Rechazada,       // another run or cancel at this station
    };
    Fin fin = Fin::SinRegistros;
    int filasBorradas = 0;
    qint64 comprobantes = 0; // RevisarAnulacion: the entries (vouchers) the cancel would delete
    QString mensaje; // what to tell the operator; empty after a cancel
};

ResultadoAnulacion AnularRecepcion(ContextoEmpresa& ctx, qint32 idRecepcion);

// The checks of AnularRecepcion, run without changing anything: the refusal
// AnularRecepcion would give (the same fin and mensaje), or Fin::Anulada when
// nothing refuses the cancel, with the number of entries (vouchers) it would
// delete in 'comprobantes', counted as the delete selects them.
ResultadoAnulacion RevisarAnulacion(ContextoEmpresa& ctx, qint32 idRecepcion);
// The question asked before a run is cancelled.
QString PreguntaAnulacion(qint32 idRecepcion, qint64 comprobantes);

QString MensajeSinRegistrosAnulacion();
QString MensajeYaAnulada();
QString MensajeEjercicioCerradoAnulacion();

} // namespace vexa::recepcion
