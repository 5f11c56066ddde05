/*
 * Checks and performs the cancel of a reception run. RevisarAnulacion runs the refusals without
 * writing and counts the vouchers the delete would remove. AnularRecepcion locks the log row,
 * repeats the same checks inside one transaction, deletes through BajaAsientos and marks the row.
 * Both share admiteAnulacion and sinRegistros, so a refusal carries the same fin and mensaje
 * either way.
 */
#include "AnulacionRecepcion.h"

#include "BajaAsientos.h"
#include "Conexion.h"
#include "ContextoEmpresa.h"
#include "CorridaVexa.h"

#include <optional>

namespace vexa::recepcion {

QString MensajeSinRegistrosAnulacion()
{
    return QStringLiteral("No se ha podido actualizar ningún registro asociado a esta Recepción De Información, Posiblemente "
                          "los Registros ya fueron incluidos en un asiento resumen.");
}
QString MensajeYaAnulada() { return QStringLiteral("El control de la planilla seleccionado ya fue anulado "); }
QString MensajeEjercicioCerradoAnulacion()
{
    return QStringLiteral("No se puede anular: la recepción tiene registros de un ejercicio cerrado");
}

QString PreguntaAnulacion(qint32 id, qint64 comprobantes)
{
    // The singular form is used only for exactly one: 1 gives "1 comprobante", 3 gives "3
    // comprobantes".
    const QString cuantos = comprobantes == 1 ? QStringLiteral("1 comprobante") : QStringLiteral("%1 comprobantes").arg(comprobantes);
    return QStringLiteral("Se anulará la recepción %1 (%2). ¿Desea continuar?").arg(id).arg(cuantos);
}

namespace {
// The refusals of a run whose log row exists: false with 'r' set when the cancel is refused.
bool admiteAnulacion(Conexion& con, BajaAsientos& baja, qint32 id, ResultadoAnulacion& r)
{
    // Any nonzero ANULADA counts as cancelled, not only the 1 written by AnularRecepcion.
    if (con.Escalar(QStringLiteral("SELECT COUNT(*) FROM TESTIGO_RECEPCION WHERE ID = ? AND ANULADA <> 0"), {id}).toLongLong()
        > 0) {
        r.fin = ResultadoAnulacion::Fin::YaAnulada;
        r.mensaje = MensajeYaAnulada();
        return false;
    }
    if (baja.contarDeRecepcionEnEjercicioCerrado(id) > 0) {
        r.fin = ResultadoAnulacion::Fin::EjercicioCerrado;
        r.mensaje = MensajeEjercicioCerradoAnulacion();
        return false;
    }
    return true;
}

void sinRegistros(ResultadoAnulacion& r)
{
    r.fin = ResultadoAnulacion::Fin::SinRegistros;
    r.mensaje = MensajeSinRegistrosAnulacion();
}
} // namespace

ResultadoAnulacion RevisarAnulacion(ContextoEmpresa& ctx, qint32 id)
{
    ResultadoAnulacion r;
    // A run or cancel already underway at this station refuses the check, just as AnularRecepcion
    // refuses when its Corrida cannot be taken.
    if (ctx.corridaEnCurso()) {
        r.fin = ResultadoAnulacion::Fin::Rechazada;
        r.mensaje = MensajeOtraRecepcion();
        return r;
    }
    Conexion& con = ctx.con();
    if (con.Escalar(QStringLiteral("SELECT COUNT(*) FROM TESTIGO_RECEPCION WHERE ID = ?"), {id}).toLongLong() == 0) {
        r.fin = ResultadoAnulacion::Fin::NoExiste;
        return r;
    }
    BajaAsientos baja(con);
    if (!admiteAnulacion(con, baja, id, r)) return r;
    // A count of zero gives the same SinRegistros that a delete removing no rows gives.
    r.comprobantes = baja.contarComprobantesDeRecepcion(id);
    if (r.comprobantes == 0) {
        sinRegistros(r);
        return r;
    }
    r.fin = ResultadoAnulacion::Fin::Anulada;
    return r;
}

ResultadoAnulacion AnularRecepcion(ContextoEmpresa& ctx, qint32 id)
{
    ResultadoAnulacion r;
    std::optional<ContextoEmpresa::Corrida> corrida;
    try {
        // Taking the station's Corrida throws when it is already held, and that becomes Rechazada;
        // the optional keeps the Corrida alive until the function returns.
        corrida.emplace(ctx);
    } catch (const std::exception&) {
        r.fin = ResultadoAnulacion::Fin::Rechazada;
        r.mensaje = MensajeOtraRecepcion();
        return r;
    }
    Conexion& con = ctx.con();
    Transaccion t(con);
    // The row first: a run posting under this number waits for this transaction.
    if (con.EjecutarSQL(QStringLiteral("UPDATE TESTIGO_RECEPCION SET ANULADA = ANULADA WHERE ID = ?"), {id}) == 0) {
        r.fin = ResultadoAnulacion::Fin::NoExiste;
        return r;
    }
    BajaAsientos baja(con);
    // The checks are repeated after the lock, so a cancel that finished in the meantime is refused
    // here.
    if (!admiteAnulacion(con, baja, id, r)) return r;
    r.filasBorradas = baja.borrarDeRecepcion(id);
    if (r.filasBorradas == 0) {
        sinRegistros(r);
        return r;
    }
    // The mark is written only after rows were deleted, and confirmar commits the delete and the
    // mark together; every earlier return skips confirmar.
    con.EjecutarSQL(QStringLiteral("UPDATE TESTIGO_RECEPCION SET ANULADA = 1 WHERE ID = ?"), {id});
    t.confirmar();
    r.fin = ResultadoAnulacion::Fin::Anulada;
    return r;
}

} // namespace vexa::recepcion
