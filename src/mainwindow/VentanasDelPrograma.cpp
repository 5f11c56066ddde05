/*
 * Registers the windows of every subsystem by calling each subsystem's registration function in
 * turn, starting with the main window's own windows, then reception, years, entries, core,
 * security, assets, references, quotes, adjustment and cost centres.
 */
#include "VentanasDelPrograma.h"

#include "FrmInterface.h"
#include "LBF_DBPWD.h"
#include "VentanasAsientos.h"
#include "VentanasBienes.h"
#include "VentanasCCosto.h"
#include "VentanasCotizacion.h"
#include "VentanasEjercicios.h"
#include "VentanasReferencia.h"
#include "VentanasSeguridad.h"
#include "frmMA_INDAJUSTE.h"
#include "frmperscampos.h"

namespace vexa {

void registrarVentanasDelPrograma()
{
    registrarVentanasVentanaPrincipal();
    recepcion::registrarVentanasRecepcion();
    registrarVentanasEjercicios();
    registrarVentanasAsientos();
    registrarVentanasNucleo();
    registrarVentanasSeguridad();
    registrarVentanasBienes();
    registrarVentanasReferencia();
    registrarVentanasCotizacion();
    registrarVentanasAjuste();
    registrarVentanasCCosto();
}

} // namespace vexa
