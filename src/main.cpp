// Rz731p: the main program of the accounting suite.
#include "ArchivoIni.h"
#include "DialogosQt.h"
#include "Presentacion.h"
#include "UtilidadesVentanas.h"
#include "Dialogos.h"
#include "Entorno.h"
#include "EstadoGlobal.h"
#include "LineaComandos.h"
#include "Utilidades.h"
#include "VentanasDelPrograma.h"
#include "frmMDI.h"

#include <QApplication>

using namespace vexa;

// Returns 1 when the main window fails to load; otherwise it returns the exit code of the Qt event
// loop.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    IdentificarAplicacion();

    // Windows are registered by name before the main window exists, so menu commands can create
    // them.
    registrarVentanasDelPrograma();

    EstadoInicio inicio;
    inicio.carpetaPrograma = Utilidades::AgregaBarra(plataforma::carpetaPrograma());
    inicio.lineaComandos = textoLineaComandos(app.arguments());
    // One flag on the command line turns off the splash, and it also decides later whether the
    // splash is closed.
    const bool presentacion = !sinPresentacion(inicio.lineaComandos);

    plataforma::usarPlataformaQt();
    if (presentacion) {
        MostrarPresentacion(VersionPrograma());
        RefrescarPresentacion();
    }
    inicio.archivoAyuda = ArchivoIni::LeerIni(ArchivoIniPrograma, QStringLiteral("Inicio"), QStringLiteral("HelpFile"),
                                              inicio.carpetaPrograma + QStringLiteral("Manual.chm"));

    frmMDI w(std::move(inicio));
    // The window is registered as the main one before its load runs.
    plataforma::setVentanaPrincipal(&w);
    ventanas::CursorEspera(true);
    // The wait cursor stays on through the load and is only reset here, on failure.
    if (!w.MDIForm_Load()) {
        // Without the company database the program does not go on.
        ventanas::CursorEspera(false);
        CerrarPresentacion();
        return 1;
    }
    w.MostrarAlIniciar();
    if (presentacion) CerrarPresentacion();
    return app.exec();
}
