/*
 * Shows data errors to the operator and turns the answers into control flow. ManejaError and
 * InformaError both write the log entry first, with the engine's detail joined by paraRegistro,
 * and then show a box; only ManejaError's box offers a choice and returns it. EjecutarPasos runs a
 * list of steps and, on each failure, weighs the connection's transaction state, the quePasan
 * numbers and ManejaError's answer to repeat the step, skip it or stop. Calendario wraps the date
 * dialog, converting through TextoAFecha and FechaATexto.
 */
#include "Utilidades.h"

#include "Conexion.h"
#include "Dialogos.h"

#include <algorithm>

// The central error handler's boxes, the date picker and the step runner: they
// ask the operator, so they live with the dialog seam, which only the window
// libraries link (Utilidades.h declares them).

namespace vexa {

namespace {
QString paraRegistro(const QString& descripcion, const QString& detalle)
{
    // The detail goes on its own line only when there is one; the box below shows the description
    // alone.
    return detalle.isEmpty() ? descripcion : descripcion + u'\n' + detalle;
}
} // namespace

int Utilidades::ManejaError(const std::exception& e, const QString& procedimiento)
{
    return ManejaError(numeroDeError(e), descripcionDeError(e), procedimiento, detalleDeError(e));
}

int Utilidades::ManejaError(int numero, const QString& descripcion, const QString& procedimiento, const QString& detalle)
{
    // The log is written before the box, so the entry exists whatever the operator answers.
    escribirLog(numero, paraRegistro(descripcion, detalle), procedimiento);
    const QString t = QStringLiteral("Error: %1 %2\n\nProcedimiento: %3").arg(numero).arg(descripcion, procedimiento);
    return plataforma::dialogos().MsgBox(t, plataforma::vbAbortRetryIgnore | plataforma::vbCritical,
                                         QStringLiteral("Error de datos!"));
}

int Utilidades::InformaError(const std::exception& e, const QString& procedimiento)
{
    return InformaError(numeroDeError(e), descripcionDeError(e), procedimiento, detalleDeError(e));
}

int Utilidades::InformaError(int numero, const QString& descripcion, const QString& procedimiento, const QString& detalle)
{
    escribirLog(numero, paraRegistro(descripcion, detalle), procedimiento);
    const QString t = QStringLiteral("Error: %1 %2\n\nProcedimiento: %3\n\nNo se grabó ningún cambio.")
                          .arg(numero).arg(descripcion, procedimiento);
    plataforma::dialogos().MsgBox(t, plataforma::vbOKOnly | plataforma::vbCritical, QStringLiteral("Error de datos!"));
    // The answer is vbAbort whatever button closed the box, so a caller treating it like
    // ManejaError's answer always leaves.
    return plataforma::vbAbort;
}

std::optional<QString> Utilidades::Calendario(const QString& desde)
{
    const QDate d = plataforma::dialogos().PedirFecha(QStringLiteral("Calendario"), TextoAFecha(desde));
    // A picker closed without a date yields an invalid QDate, which becomes nullopt.
    if (!d.isValid()) return std::nullopt;
    return FechaATexto(d);
}

// ---------------------------------------------------------------- step runner

bool EjecutarPasos(const QString& procedimiento, const std::vector<Paso>& pasos, std::initializer_list<int> quePasan,
                   Conexion* conexion)
{
    // i moves on only when a step finishes or is skipped; a retry runs pasos[i] again with the
    // same index.
    size_t i = 0;
    while (i < pasos.size()) {
        try {
            pasos[i]();
            ++i;
            continue;
        } catch (const std::exception& e) {
            const int num = numeroDeError(e);
            // This test comes before quePasan, so inside a transaction even an error number listed
            // there stops the run.
            if (conexion && conexion->enTransaccion()) {
                Utilidades::InformaError(e, procedimiento);
                return false;
            }
            if (std::find(quePasan.begin(), quePasan.end(), num) != quePasan.end()) {
                ++i;
                continue;
            }
            const int r = Utilidades::ManejaError(e, procedimiento);
            // Retry has no limit: the step runs again until it succeeds or the operator picks
            // another answer.
            if (r == plataforma::vbRetry) continue;
            if (r == plataforma::vbIgnore) { ++i; continue; }
            return false;
        }
    }
    // Reached when every step finished or was skipped, e.g. three steps with the second ignored,
    // or an empty list.
    return true;
}

} // namespace vexa
