/*
 * Registers the daily rate table under the name "FrmTaCotizacion"; its factory ignores the window
 * options.
 */
#include "VentanasCotizacion.h"

#include "FrmTaCotizacion.h"
#include "RegistroVentanas.h"

namespace vexa {

void registrarVentanasCotizacion()
{
    registrarVentana(QStringLiteral("FrmTaCotizacion"), [](ContextoEmpresa& ctx, const OpcionesVentana&) -> QWidget* {
        return new FrmTaCotizacion(ctx);
    });
}

} // namespace vexa
