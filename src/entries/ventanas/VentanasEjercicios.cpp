/*
 * Adds WizEjercicio and FrmOrdenCompra to the window registry under their own names. Both
 * factories ignore the options, and FrmOrdenCompra is built without the company context.
 */
#include "VentanasEjercicios.h"

#include "FrmOrdenCompra.h"
#include "RegistroVentanas.h"
#include "WizEjercicio.h"

namespace vexa {

void registrarVentanasEjercicios()
{
    registrarVentana(QStringLiteral("WizEjercicio"),
                     [](ContextoEmpresa& ctx, const OpcionesVentana&) -> QWidget* { return new WizEjercicio(ctx); });
    registrarVentana(QStringLiteral("FrmOrdenCompra"),
                     [](ContextoEmpresa&, const OpcionesVentana&) -> QWidget* { return new FrmOrdenCompra; });
}

} // namespace vexa
