/*
 * Registers both reference windows by name; each factory builds its window for the given company
 * context and ignores the options.
 */
#include "VentanasReferencia.h"

#include "FrmDefVistas.h"
#include "RegistroVentanas.h"
#include "frmTablas.h"

namespace vexa {

void registrarVentanasReferencia()
{
    registrarVentana(QStringLiteral("frmTablas"), [](ContextoEmpresa& ctx, const OpcionesVentana&) -> QWidget* {
        return new frmTablas(ctx);
    });
    registrarVentana(QStringLiteral("FrmDefVistas"), [](ContextoEmpresa& ctx, const OpcionesVentana&) -> QWidget* {
        return new FrmDefVistas(ctx);
    });
}

} // namespace vexa
