/*
 * Registers this window under the name "Frmta_asigccosto"; its factory passes the options' Menu
 * flag to the constructor.
 */
#include "VentanasCCosto.h"

#include "Frmta_asigccosto.h"
#include "RegistroVentanas.h"

namespace vexa {

void registrarVentanasCCosto()
{
    registrarVentana(QStringLiteral("Frmta_asigccosto"), [](ContextoEmpresa& ctx, const OpcionesVentana& o) -> QWidget* {
        return new Frmta_asigccosto(ctx, o.Menu);
    });
}

} // namespace vexa
