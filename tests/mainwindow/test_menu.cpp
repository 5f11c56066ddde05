// The menu tree, its commands and the checks before them.
#include "ContextoEmpresa.h"
#include "FrmInterface.h"
#include "FrmRenumTitCopiadores.h"
#include "Frm_LibrosIva.h"
#include "LBF_DBPWD.h"
#include "VentanasAsientos.h"
#include "VentanasReferencia.h"
#include "VentanasCotizacion.h"
#include "frmperscampos.h"
#include "ArbolMenu.h"
#include "BaseDePrueba.h"
#include "Dialogos.h"
#include "DespachoMenu.h"
#include "EstadoGlobal.h"
#include "Entorno.h"
#include "Esquema.h"
#include "GrillaConsulta.h"
#include "MenuPrincipal.h"
#include "frmMDI.h"
#include "RegistroVentanas.h"
#include "CorridaRecepcion.h"
#include "Progreso.h"
#include "VentanasEjercicios.h"
#include "UtilidadesVentanas.h"
#include "VisorConsulta.h"
#include "lbm_Seguridad.h"

#include <QAction>
#include <QHeaderView>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <map>

using namespace vexa;
using namespace vexa::plataforma;

namespace {

// Records what each command would start instead of starting it.
class ServiciosGrabados : public ServiciosMenu {
public:
    // Log of each intercepted call, in order, as short "kind:argument" strings. The ejecutar()
    // helper clears it before every command and joins it with "; ", so a test compares the whole
    // sequence in one string.
    QStringList hechos;
    // When true, the period check, the previous-year check and the closing pre-checks call the
    // ServiciosMenu base and read the test database. When false they log a line and answer from
    // the canned fields below.
    bool reglasReales = false;
    // Canned answers for the period checks. cierre and noCreado reach the dispatcher only through
    // the out-pointers it passes, so a value here has no effect on a call that asks for neither.
    bool periodoAbierto = true, cierre = false, noCreado = false, anteriorCerrado = true;
    // mensajePeriodo is copied into the caller's message only when periodoAbierto is false.
    // hallazgos is what validacionesCierre returns; MatrizDelCierre treats blank text as no
    // findings.
    QString mensajePeriodo = QStringLiteral("Periodo cerrado"), hallazgos;
    // When true, reports, forms and programs go to the base class launchers.
    // LanzaLosProgramasCompanerosConLaConexion uses this to capture the real command lines through
    // an installed launcher.
    bool lanzadorReal = false;

    // The company the commands see: the test's database.
    ContextoEmpresa empresaDePrueba{Conexion::instancia()};

    // Constructed ready to use: main-window commands are redirected into the log, and the commands
    // see the fixture's database company.
    ServiciosGrabados()
    {
        // Window arrangement, view toggles and Salir reach the main window through this callback.
        // They are logged as "principal:" plus the name the dispatcher passes, for example
        // "principal:Cascada".
        comandoVentanaPrincipal = [this](const QString& h) { hechos << "principal:" + h; };
        // Points into this object's own member, so the pointer is only good while this
        // ServiciosGrabados lives.
        contexto = &empresaDePrueba;
    }

    // Logs the window name and every option flag. QString::arg turns the bools into 0 or 1,
    // matching the v() helper in CadaItemHaceLoSuyo. Returns true as if the window had opened.
    bool mostrarVentana(const QString& n, bool modal, const OpcionesVentana& o, const QString& caption) override
    {
        hechos << QStringLiteral("ventana:%1 modal=%2 carga=%3 menu=%4 compras=%5")
                      .arg(n).arg(modal).arg(o.EsCargaInicial).arg(o.Menu).arg(o.Escompras);
        return true;
    }
    void ejecutarReporte(const QString& r) override
    {
        // With the real launcher, the base class builds and starts the companion program instead
        // of logging.
        if (lanzadorReal) return ServiciosMenu::ejecutarReporte(r);
        hechos << "reporte:" + r;
    }
    void ejecutarFormulario(const QString& f) override
    {
        if (lanzadorReal) return ServiciosMenu::ejecutarFormulario(f);
        hechos << "formulario:" + f;
    }
    void ejecutarPrograma(const QString& p, const QString& e) override
    {
        if (lanzadorReal) return ServiciosMenu::ejecutarPrograma(p, e);
        hechos << "programa:" + p + "|" + e;
    }
    // The flag is logged as 0 or 1. MNU_Configuracion is expected to set a loading text with 1,
    // start its program, then set "..." with 0.
    void mensajeEstado(const QString& t, bool a) override { hechos << QStringLiteral("estado:%1|%2").arg(t).arg(a); }
    // Logs the date it receives and always answers 15/03/2026. The last assertion of
    // CadaItemHaceLoSuyo shows that the dispatcher passes that answer back on the next call.
    std::optional<QString> calendario(const QString& f) override
    {
        hechos << "calendario:" + f;
        return QStringLiteral("15/03/2026");
    }
    void calculadora() override { hechos << "calculadora"; }
    void jerarquiaCuentas() override { hechos << "jerarquia"; }
    void depurarDatos() override { hechos << "depurar"; }
    void acercaDe() override { hechos << "acercaDe"; }
    // Value abrirDocumento returns. A test can change it to see how the dispatcher reacts to
    // another result.
    int respuestaDocumento = 42;
    int abrirDocumento(const QString& a) override { hechos << "documento:" + a; return respuestaDocumento; }
    // sql and params hold the last query handed to mostrarConsulta. PlanillaDeRegistraciones runs
    // that same query itself to check which rows the sheet selects.
    QString sql;
    Params params;
    void mostrarConsulta(const QString& s, const Params& p, const QString& t) override
    {
        sql = s;
        params = p;
        hechos << "consulta:" + t;
    }
    // The log line records whether the caller asked for each out-value (as 1 or 0). Dispatch tests
    // use this to tell the plain period check from the closing-command variant.
    bool validaEstadoPeriodoActual(QString& m, bool* lCierre, bool* lNoCreado) override
    {
        if (reglasReales) return ServiciosMenu::validaEstadoPeriodoActual(m, lCierre, lNoCreado);
        hechos << QStringLiteral("periodo(cierre=%1,noCreado=%2)").arg(lCierre != nullptr).arg(lNoCreado != nullptr);
        if (lCierre) *lCierre = cierre;
        if (lNoCreado) *lNoCreado = noCreado;
        // m is left untouched when the period is open, so the dispatcher gets no message in that
        // case.
        if (!periodoAbierto) m = mensajePeriodo;
        return periodoAbierto;
    }
    // Logged as "anterior". In the closing sequence it follows the period check and comes before
    // the pre-checks.
    bool ejercicioAnteriorCerrado() override
    {
        if (reglasReales) return ServiciosMenu::ejercicioAnteriorCerrado();
        hechos << "anterior";
        return anteriorCerrado;
    }
    QString validacionesCierre(const QString& p) override
    {
        if (reglasReales) return ServiciosMenu::validacionesCierre(p);
        hechos << "validaciones";
        return hallazgos;
    }
};

// Runs one item and returns everything it caused as one string. All service calls come first, then
// each dialog as "msg:text|style|title". So the string shows the order within each group, but not
// how calls and dialogs were interleaved.
QString ejecutar(DespachoMenu& d, ServiciosGrabados& s, GuionDialogos& dlg, const QString& item)
{
    s.hechos.clear();
    dlg.mostrados.clear();
    d.ejecutar(item);
    QStringList r = s.hechos;
    for (const auto& m : dlg.mostrados) r << QStringLiteral("msg:%1|%2|%3").arg(m.texto).arg(m.estilo).arg(m.titulo);
    return r.join(QStringLiteral("; "));
}

// The warning expected when the FECHAOPERDESDE configuration row is blank or missing, checked in
// ChequeosPeriodoYFechasOperativas.
const QString kSinFechas = QStringLiteral("msg:FALTA COMPLETAR LA CONFIGURACION FECHAS OPERATIVAS|48|Atención");

} // namespace

// ---------------------------------------------------------------- the tree

TEST(ArbolMenu, EstructuraYCodigos)
{
    // arbolMenu() is a flat list in display order; the level of each entry gives the nesting.
    const auto arbol = arbolMenu();
    QSet<QString> nombres;
    QStringList raices;
    // codigoDeNivel[n] holds the task code last seen at level n, or an empty string when that item
    // had none.
    std::vector<QString> codigoDeNivel(8);
    int previo = 0;
    for (const ItemMenu& it : arbol) {
        // A level may rise by at most one from the previous entry. This is why the parent of any
        // entry is the nearest earlier entry of lower level, which later tests rely on.
        EXPECT_LE(it.nivel, previo + 1) << it.nombre;
        previo = it.nivel;
        if (it.esSeparador()) {
            // Separators never sit on the menu bar itself.
            EXPECT_GT(it.nivel, 0);
            continue;
        }
        // Names must be unique because actions are looked up by name through item().
        EXPECT_FALSE(nombres.contains(it.nombre)) << "repeated " << it.nombre;
        nombres.insert(it.nombre);
        if (it.nivel == 0) raices << it.nombre;
        QString caption, codigo;
        // Truncating drops codes left over from a deeper, earlier branch. The slot for this level
        // starts empty before it is filled at the end of the loop.
        codigoDeNivel.resize(it.nivel + 1);
        // SeparaTarea splits a caption into its display text and a trailing task code, and reports
        // whether a code was present.
        if (SeparaTarea(QString::fromUtf8(it.caption), caption, codigo)) {
            // Two digits per level below the nearest coded ancestor.
            QString padre;
            // Climbs from the parent's level and takes the first non-empty code, skipping uncoded
            // ancestors. For example, with nearest coded ancestor "0102", a child "010206" passes,
            // while "0103" or "01020" fails.
            for (int n = it.nivel - 1; n >= 0 && padre.isEmpty(); --n) padre = codigoDeNivel[n];
            EXPECT_EQ(codigo.size() % 2, 0) << it.nombre;
            EXPECT_EQ(codigo.left(padre.size()), padre) << it.nombre;
            EXPECT_EQ(codigo.size(), padre.size() + 2) << it.nombre;
        }
        // Stored even when empty, so an uncoded menu does not hide its coded ancestor from its own
        // children.
        codigoDeNivel[it.nivel] = codigo;
    }
    // Twelve roots, in this order. They match the twelve menu bar actions checked in the next two
    // tests.
    EXPECT_EQ(raices, (QStringList{"MnuArchivos", "MnuAsientos", "MNU_INT", "MnuCash", "MnuInformes", "Mnu_Ajustes", "MnuBienes",
                                   "MNU_Utilitarios", "mnuView", "mnuWindow", "mnuHelp", "MNU_Seguridad"}));
    // 105 named entries plus the 25 separators below make 130 entries, the count itemsMenu returns
    // for the main window in ElMenuYLosBotonesEstanEnLaVentana.
    EXPECT_EQ(nombres.size(), 105);
    EXPECT_EQ(int(arbol.size()) - nombres.size(), 25); // separators
}

TEST(ArbolMenu, MenuConstruidoConTagsYEstadoDeDiseno)
{
    QMainWindow w;
    // The controller is given the main window whose menu bar it fills, and a recording service set
    // so no command can start anything.
    auto* c = new ControladorMenu(w, std::make_unique<ServiciosGrabados>());
    c->construirMenu();
    // Applies the design-time state: task codes move from captions into tags, and visibility,
    // enabled and checked flags are set.
    InicializaTareasMenu(itemsMenu(w));

    // Expected state of one action: caption without its code, tag (empty for uncoded items), and
    // the three flags as read after InicializaTareasMenu.
    struct Caso { const char* nombre; const char* caption; const char* tag; bool visible, habilitado, marcado; };
    const Caso casos[] = {
        {"MnuArchivosSalir", "&Salir", "0112", true, true, false},
        // A hidden action also reads as not enabled.
        {"MNU_Sesion", "Cerrar Sesión ...", "0111", false, false, false},
        {"MNU_CambioDeEmpresa", "Cambiar Empresa", "0110", true, false, false},
        {"MNU_Seguridad", "Seguridad", "99", false, false, false},
        {"Mnu_Ajustes", "&Ajustes por Inflación", "07", true, true, false},
        {"MNU_CopiaCD", "&Archivo Legal de Información", "0803", true, true, false},
        {"MnuBienesDeUsoAnexoA", "Anexo \"A\" Bienes de Uso", "0605", true, true, false},
        {"MNU_DatosAdicionales", "&Datos Adicionales", "", true, true, false},
        {"mnuView", "&Ver ", "", true, true, false},
        {"mnuViewToolbar", "&Barra de Herramientas ", "", true, true, true},
        {"mnuViewLicencia", "Barra de Licencia ", "", true, true, true},
        {"mnuHelp", "? ", "", true, true, false},
        {"MnuArchivosLibrosCompras", "&Compras", "01020602", true, true, false},
    };
    for (const Caso& k : casos) {
        QAction* a = c->item(k.nombre);
        ASSERT_TRUE(a) << k.nombre;
        EXPECT_EQ(a->text(), QString::fromUtf8(k.caption)) << k.nombre;
        // tagDe reads the task code stored on the action. Captions keep their trailing spaces, as
        // the table shows.
        EXPECT_EQ(tagDe(a), QString::fromUtf8(k.tag)) << k.nombre;
        EXPECT_EQ(a->isVisible(), k.visible) << k.nombre;
        EXPECT_EQ(a->isEnabled(), k.habilitado) << k.nombre;
        EXPECT_EQ(a->isChecked(), k.marcado) << k.nombre;
    }
    // Menu bar and nesting: Archivos > Tablas > Libros de I.V.A. > Compras.
    EXPECT_EQ(w.menuBar()->actions().size(), 12);
    QMenu* tablas = c->item("MNU_Tablas")->menu();
    ASSERT_TRUE(tablas);
    // A submenu is reached through the menu() of its parent action, so this checks the actual
    // nesting and not just the existence of the names.
    EXPECT_TRUE(c->item("MnuArchivos")->menu()->actions().contains(c->item("MNU_Tablas")));
    EXPECT_TRUE(c->item("MnuArchivosLibros")->menu()->actions().contains(c->item("MnuArchivosLibrosCompras")));
    QStringList enTablas;
    // Separators are recorded as "-" so their positions take part in the comparison.
    for (QAction* a : tablas->actions()) enTablas << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(enTablas, (QStringList{"MnuArchivosTablas", "MNU_TA_COTIZACIONES", "-", "MNU_TipoComprobante", "MNU_Subdiarioss",
                                     "MNU_Control_Registro_Comprobantes", "-", "MnuArchivosTITULOS", "MNU_RenumeracionCopiadores",
                                     "MnuArchivosLibros", "MNU_IndiceDeAjustes"}));
}

// A database-backed fixture. VEXA_AMBOS_MOTORES below runs its parameterized tests.
class PermisosDelMenu : public prueba::BaseDePrueba {};

// The full tree under the grant rows of the database, applied by AplicaPermisos.
TEST_P(PermisosDelMenu, SinPermisosQuedanLosMenusPrincipalesYSalir)
{
    QMainWindow w;
    auto* c = new ControladorMenu(w, std::make_unique<ServiciosGrabados>());
    c->construirMenu();
    InicializaTareasMenu(itemsMenu(w));

    // A user without rows: only what the rules leave alone stays enabled.
    AplicaPermisos(QStringLiteral("NADIE"), w, con());
    // Salir must survive a user with no grant rows, or such a user could not leave the program.
    EXPECT_TRUE(c->item("MnuArchivosSalir")->isEnabled());
    EXPECT_TRUE(c->item("MnuArchivos")->isEnabled());   // a main menu (two-character task)
    // A coded command with no matching grant row ends up disabled.
    EXPECT_FALSE(c->item("MNU_Usuarios")->isEnabled());
    EXPECT_FALSE(c->item("MNU_CopiaCD")->isEnabled());

    // One granted task (another system's row with the same task does not count).
    const QString usuarios = tagDe(c->item("MNU_Usuarios"));
    // Makes sure the grant tested is a full task code, not a two-character main-menu code that
    // stays enabled anyway.
    ASSERT_GT(usuarios.size(), 2);
    // ANA is granted MNU_Usuarios for this system. The MNU_CopiaCD row is filed under system
    // "OTRO" and must be ignored.
    con().Insertar("TA_TAREAS", {{"USUARIO", "ANA"}, {"TAREA", usuarios}, {"SISTEMA", NombreSistema()}});
    con().Insertar("TA_TAREAS", {{"USUARIO", "ANA"}, {"TAREA", tagDe(c->item("MNU_CopiaCD"))}, {"SISTEMA", "OTRO"}});
    // The name is passed padded and in lower case, yet ANA's rows are expected to apply.
    AplicaPermisos(QStringLiteral(" ana "), w, con());
    EXPECT_TRUE(c->item("MNU_Usuarios")->isEnabled());
    EXPECT_FALSE(c->item("MNU_CopiaCD")->isEnabled());
    EXPECT_TRUE(c->item("MnuArchivosSalir")->isEnabled());
}

// Every command without a task code in the tree, read from the tree's levels:
// under a coded menu it is usable only with the grant of the nearest coded
// menu above it (a grant of every other command of that menu does not give
// it); under menus without a code it is left as designed whatever the grants.
TEST_P(PermisosDelMenu, ComandosSinCodigoSiguenAlMenuCodificado)
{
    QMainWindow w;
    auto* c = new ControladorMenu(w, std::make_unique<ServiciosGrabados>());
    c->construirMenu();
    InicializaTareasMenu(itemsMenu(w));

    // The tree's levels are read directly here, independently of how the controller nests its
    // QMenus.
    const auto arbol = arbolMenu();
    std::map<QString, QString> bajoMenu; // command -> task of the nearest coded menu above it
    QStringList libres;                  // commands under menus without a code
    for (int n = 0; n < int(arbol.size()); ++n) {
        const ItemMenu& it = arbol[n];
        // An entry is a menu when the entry after it is deeper. This relies on the one-step level
        // rule checked in EstructuraYCodigos.
        const bool esMenu = n + 1 < int(arbol.size()) && arbol[n + 1].nivel > it.nivel;
        // Leaves only uncoded commands below the menu bar. Separators, submenus, roots and coded
        // commands are skipped.
        if (it.esSeparador() || esMenu || it.nivel == 0 || !tagDe(c->item(it.nombre)).isEmpty()) continue;
        QString delMenu;
        // Walks back through earlier entries. Each entry of lower level than the current climb
        // level is the next ancestor up. The walk stops at the first ancestor with a tag, or after
        // reaching level 0.
        for (int m = n - 1, nivel = it.nivel; m >= 0 && nivel > 0 && delMenu.isEmpty(); --m)
            if (arbol[m].nivel < nivel) {
                nivel = arbol[m].nivel;
                delMenu = tagDe(c->item(arbol[m].nombre));
            }
        if (delMenu.isEmpty()) libres << it.nombre;
        else bajoMenu[it.nombre] = delMenu;
    }
    // Exactly one uncoded command sits under a coded menu: MNU_RenumeracionCopiadores, under the
    // menu tagged 0102.
    ASSERT_EQ(bajoMenu, (std::map<QString, QString>{{"MNU_RenumeracionCopiadores", "0102"}}));
    // Enough uncoded commands under uncoded menus that the check inside the loop below proves
    // something.
    ASSERT_GE(libres.size(), 10);

    // The other coded commands below the menu.
    const auto hermanos = [&](const QString& menu) {
        QStringList r;
        for (QAction* a : itemsMenu(w))
            if (tagDe(a).startsWith(menu) && tagDe(a) != menu) r << tagDe(a);
        return r;
    };
    // Which grants a user receives: the menu's own code, its coded descendants, or both.
    // habilitado is the expected enabled state of the uncoded command.
    struct Caso { const char* usuario; bool delMenu, hermanos, habilitado; };
    // HERMANOS shows that grants of every other command under the menu are not enough. MENU shows
    // that the menu's own grant alone is enough.
    const Caso casos[] = {
        {"NADIE", false, false, false},
        {"HERMANOS", false, true, false},
        {"MENU", true, false, true},
        {"TODO", true, true, true},
    };
    for (const auto& [comando, menu] : bajoMenu) {
        for (const Caso& k : casos) {
            SCOPED_TRACE(comando.toStdString() + " " + k.usuario);
            // Each case has its own user name, so grant rows written for an earlier case belong to
            // a different user.
            const QString usuario = QString::fromLatin1(k.usuario);
            QStringList tareas;
            if (k.delMenu) tareas << menu;
            if (k.hermanos) tareas << hermanos(menu);
            // Writes the listed task codes as this user's grant rows before the permissions are
            // applied.
            GrabaTareas(con(), usuario, tareas);
            AplicaPermisos(usuario, w, con());
            EXPECT_EQ(c->item(comando)->isEnabled(), k.habilitado);
            // Commands under uncoded menus keep their design state whatever the user holds.
            for (const QString& l : libres) EXPECT_TRUE(c->item(l)->isEnabled()) << l.toStdString();
            EXPECT_TRUE(c->item("MnuArchivosSalir")->isEnabled());
        }
    }
}

// Runs this fixture's parameterized tests. motor() inside them tells which engine is in use.
VEXA_AMBOS_MOTORES(PermisosDelMenu);

// ---------------------------------------------------------------- dispatch

class Despacho : public prueba::BaseDePrueba {
protected:
    // The dispatch tests run on the demo company. For example, the operating-dates check reads its
    // configuration row from it.
    bool conDemo() const override { return true; }
};

TEST_P(Despacho, CadaItemHaceLoSuyo)
{
    // Same format mostrarVentana logs. Bools are written as 0 or 1.
    const QString ventana = QStringLiteral("ventana:%1 modal=%2 carga=%3 menu=%4 compras=%5");
    // Builds the expected log line for a window. Flags left out default to false, giving "modal=0
    // carga=0 menu=0 compras=0".
    auto v = [&](const char* n, bool modal = false, bool carga = false, bool menu = false, bool compras = false) {
        return ventana.arg(n).arg(modal).arg(carga).arg(menu).arg(compras);
    };
    // Prefix of the plain period check, which asks for neither out-value.
    const QString periodo = QStringLiteral("periodo(cierre=0,noCreado=0); ");
    // Prefix of the check that asks only for the closing flag, used by MnuAsientosInterfaz.
    const QString periodoCierre = QStringLiteral("periodo(cierre=1,noCreado=0); ");
    // The full closing sequence: period check with both out-values, previous-year check,
    // pre-checks, then the command itself.
    const QString cierre = QStringLiteral("periodo(cierre=1,noCreado=1); anterior; validaciones; ");
    // Items not listed get the empty string from QMap::value. So every tree item missing here,
    // menus included, must produce no call and no dialog.
    const QMap<QString, QString> esperado = {
        // windows of this program
        {"Mnu_ArchivosRpAcceso", v("RP_Acceso")},
        {"MNU_Usuarios", v("frmTA_Usuarios")},
        {"MNU_Tareas", v("FrmTareas")},
        {"MNU_RenumeracionCopiadores", v("FrmRenumTitCopiadores")},
        {"MnuArchivosLibrosCompras", v("Frm_LibrosIva", true, false, false, true)},
        {"MnuArchivosLibrosVentas", v("Frm_LibrosIva", true, false, false, false)},
        {"MnuAsientosInterfaz", periodoCierre + v("FrmInterface")},
        {"MNU_Impota", v("FrmImportacion")},
        {"mnu_RecpVexa", v("frmDatosVexa")},
        {"MNU_FrmAnulRecep", v("FrmAnulRecep")},
        {"Mnu_Ajuste_Generar", v("FrmAjusteInflacion")},
        {"MNU_IndiceDeAjustes", v("frmMA_INDAJUSTE")},
        {"MNU_CargaDatos", v("FrmMA_BienesUso", false, true)},
        {"MNU_ConsultaModificacionKardex", v("FrmMa_BienesUsoModif")},
        {"MnuArchivosTablas", v("frmTablas")},
        {"MNU_TA_COTIZACIONES", v("FrmTaCotizacion")},
        {"MnuArchivosCentrosCostos", v("Frmta_asigccosto", false, false, true)},
        {"MNU_VistasDatosAdicionales", v("FrmDefVistas")},
        {"MNU_CamposPersonalizados", v("frmperscampos")},
        // reports
        {"MnuInformesCuentas", "reporte:Rp_PlanCtas"},
        {"MnuInformesDiario", "reporte:RP_ASIENTOS"},
        {"MNU_BalancesSS", "reporte:Rp_BalanceSS"},
        {"MnuInformesBalance", "reporte:Rp_Balances"},
        {"MNU_Mayores", "reporte:Rp_Mayor"},
        {"MNU_RPSubdiarios", "reporte:RP_SUBDIARIOS"},
        {"MnuReportesLibrosCompras", "reporte:Rp_LibrosIvaC"},
        {"MnuReportesLibrosVentas", "reporte:Rp_LibrosIvaV"},
        {"Mnu_Ajustes_Saldos", "reporte:Rp_SaldosMensuales"},
        {"Mnu_Ajustes_SaldosAjustados", "reporte:Rp_SaldosMensualesA"},
        {"MNU_Consulta_Kardex", "reporte:Rp_BienesKardex"},
        {"MnuBienesDeUsoAnexoA", "reporte:Rp_AnexoA"},
        {"MnuArchivosTablasBienesDeUsoReportes", "reporte:RP_Bienes"},
        {"MnuArchivosTablasBienesDeUsoStock", "reporte:Rp_BienesStock"},
        {"MnuCashReportePrevio", "reporte:Rp_CASHFLOW"},
        {"mnuHelpAbout2", "reporte:FrmInfo"},
        {"MNU_CopiaCD", cierre + "reporte:FrmArchivoLegalInf"},
        // forms
        {"MNU_DatosAdic", "formulario:frmTA_RANGOS_DATOS_ADIC"},
        {"MnuArchivosTITULOS", "formulario:frmTA_TITCOPIADORES"},
        {"MnuArchivosPublicaciones", "formulario:frmPublicaciones"},
        {"MNU_Interfaces", periodo + "formulario:FrmTA_Interface"},
        {"MNU_Importacion", "formulario:FrmTA_Importacion"},
        {"MNU_Transmisiones", "formulario:FrmTransmisiones"},
        {"MnuCashArmadoPrevio", "formulario:frm_cashflow"},
        {"MnuCashProyectado", "formulario:frm_cashflowp"},
        {"MNU_InformeEspecial", "formulario:Informe"},
        {"MNU_CopiaEstructura", "formulario:Copia"},
        {"MnuArchivosTablasBienesDeUso", "formulario:FrmTa_Bienes"},
        {"MnuBienesDeUsoCalculo", periodo + "formulario:FrmCalculo_Bienes"},
        {"MNU_AnulPlanilla", periodo + "formulario:frmAnulPlanilla"},
        {"MNU_Bibliografia", "formulario:FrmBiblioGrafia"},
        // maintenance programs
        {"MNUArchivosDatosPrincipales", "programa:shell:MA_ESTCUENTAS|"},
        {"MnuArchivosPlanDeCuentas", "programa:shell:ma_cuentas|"},
        {"MNU_ActualizacionDatosAdicionales", "programa:shell:MA_CUENTAS|MA_CUENTASADIC"},
        {"MNU_ManualCtas", "programa:shell:MA_CUENTAS|Ma_ManualCuentas"},
        {"MNU_TipoComprobante", "programa:shell:TA_COMPROBANTES|"},
        {"MNU_Subdiarioss", "programa:shell:MA_subdiarios|"},
        {"MnuArchivosLibrosParametros", "programa:shell:ta_cuentas_iva|"},
        {"MNU_Configuracion", "estado:Cargando tabla de configuración |1; programa:Shell:RZ_CONFIG|; estado:...|0"},
        {"MnuAsientosDiario", periodo + "programa:Shell:MV_ASientos|"},
        {"MNU_Sub", periodo + "programa:Shell:MV_ASientos|subdiario"},
        {"MNUAsientosResumen", periodo + "programa:shell:Mv_AstResumen|"},
        {"MNU_AMRD", "programa:shell:MA_astmodelo|"},
        {"MNU_AMSD", "programa:shell:MA_astmodelosd|"},
        {"MnuCierre", cierre + "programa:SHELL:MV_Cancelacion|"},
        // tools and other commands
        {"MNU_TEmP", "calendario:"},
        {"MNU_Calculadora", "calculadora"},
        {"MNU_Jerarquia", "jerarquia"},
        {"MnuArchivosDepuraciones", "depurar"},
        {"mnuHelpAbout", "acercaDe"},
        {"mnuHelpAyuda", "documento:Manual.chm"},
        {"mnu_planillaReg", "consulta:Registraciones; msg:Recuerde hacer clic sobre la columna por la cual desea ordenar la consulta, "
                            "luego seleccione el tipo de ordenamiento.|64|Aviso al operador"},
        {"MNU_Control_Registro_Comprobantes", "msg:Opcion deshabilitada!|0|" + tituloAplicacion()},
        {"mnuWindowCascade", "principal:Cascada"},
        {"mnuWindowTileHorizontal", "principal:MosaicoHorizontal"},
        {"mnuWindowTileVertical", "principal:MosaicoVertical"},
        {"mnuWindowArrangeIcons", "principal:OrganizarIconos"},
        {"mnuViewToolbar", "principal:VerBarraHerramientas"},
        {"mnuViewStatusBar", "principal:VerBarraStatus"},
        {"mnuViewLicencia", "principal:VerBarraLicencia"},
        {"MnuArchivosSalir", "principal:Salir"},
    };
    // Canned answers start open with no findings, so every guarded command reaches its action.
    ServiciosGrabados s;
    DespachoMenu d(s);
    GuionDialogos dlg;
    QSet<QString> vistos;
    // Runs every named tree entry, so an item that gains a handler but is not added to the map
    // fails.
    for (const ItemMenu& it : arbolMenu()) {
        if (it.esSeparador()) continue;
        const QString n = QString::fromLatin1(it.nombre);
        vistos.insert(n);
        // Menus, the empty handlers and the items without one do nothing.
        EXPECT_EQ(ejecutar(d, s, dlg, n), esperado.value(n)) << it.nombre;
    }
    // The reverse check: each key in the map must be a real tree entry, which catches misspelled
    // keys.
    for (const QString& n : esperado.keys()) EXPECT_TRUE(vistos.contains(n)) << n.toStdString();
    // The picked date stays: the calendar opens on it again.
    EXPECT_EQ(ejecutar(d, s, dlg, QStringLiteral("MNU_TEmP")), QStringLiteral("calendario:15/03/2026"));
}

TEST_P(Despacho, ChequeosPeriodoYFechasOperativas)
{
    ServiciosGrabados s;
    DespachoMenu d(s);
    GuionDialogos dlg;
    // With the period refused, each guarded item shows the period message and starts nothing.
    s.periodoAbierto = false;
    s.mensajePeriodo = QStringLiteral("El Periodo tiene realizado el Cierre de libros contables ");
    // Expected dialog: the message text, then its style, then the application title.
    const QString rechazo = QStringLiteral("msg:El Periodo tiene realizado el Cierre de libros contables |16|") + tituloAplicacion();
    for (const char* item : {"MnuAsientosDiario", "MNU_Sub", "MNUAsientosResumen", "MNU_Interfaces", "MnuBienesDeUsoCalculo", "MNU_AnulPlanilla"})
        EXPECT_EQ(ejecutar(d, s, dlg, item), "periodo(cierre=0,noCreado=0); " + rechazo) << item;
    // Refused the same way, but its log shows that it also asked for the closing flag.
    EXPECT_EQ(ejecutar(d, s, dlg, "MnuAsientosInterfaz"), "periodo(cierre=1,noCreado=0); " + rechazo);

    // "FECHAOPERDESDE" blank or missing: nothing starts.
    s.periodoAbierto = true;
    // Two states of the FECHAOPERDESDE row: blank text, and no row at all (the invalid QVariant
    // skips the insert).
    for (const QVariant& valor : {QVariant(QStringLiteral("   ")), QVariant()}) {
        // The row is deleted first so each case starts from the same configuration.
        con().EjecutarSQL("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ?", {"FECHAOPERDESDE"});
        if (valor.isValid()) con().Insertar("TA_CONFIGURACION", {{"CLAVE", "FECHAOPERDESDE"}, {"VALOR", valor}});
        // The dates check runs after the period check passes, and stops the command with the
        // warning.
        EXPECT_EQ(ejecutar(d, s, dlg, "MnuAsientosDiario"), "periodo(cierre=0,noCreado=0); " + kSinFechas);
        EXPECT_EQ(ejecutar(d, s, dlg, "MnuBienesDeUsoCalculo"), "periodo(cierre=0,noCreado=0); " + kSinFechas);
        // Only those two look at the operating dates.
        EXPECT_EQ(ejecutar(d, s, dlg, "MNU_Sub"), "periodo(cierre=0,noCreado=0); programa:Shell:MV_ASientos|subdiario");
    }
}

TEST(DespachoCierre, MatrizDelCierre)
{
    // One row of canned check answers. corre tells whether the command must start; mensaje is the
    // single critical dialog expected, or null when none may appear.
    struct Caso {
        bool abierto, cierre, noCreado, anterior;
        const char* hallazgos;
        bool corre;
        const char* mensaje;
    };
    // The dialog text uses \r as its line break.
    const char* kAnterior = "No ha realizado el cierre del ejercicio anterior\rRealice esta operación y vuelva a intentarlo";
    const Caso casos[] = {
        {true, false, false, true, "", true, nullptr},
        {false, true, false, true, "", false, "rechazo"},      // year closed
        {false, false, true, true, "", false, "rechazo"},      // no year
        {false, false, false, true, "", true, nullptr},        // cancelled year, open previous...: goes on here
        {true, false, false, false, "", false, kAnterior},     // previous year open
        {true, false, false, true, "hay bienes sin calcular", false, nullptr}, // pre-checks found something
        {true, false, false, true, "   ", true, nullptr},      // blank findings count as none
    };
    ServiciosGrabados s;
    DespachoMenu d(s);
    GuionDialogos dlg;
    // Every period refusal in the matrix shows this text, so the expected message is simply
    // "rechazo".
    s.mensajePeriodo = "rechazo";
    for (const char* item : {"MNU_CopiaCD", "MnuCierre"})
        for (const Caso& c : casos) {
            s.periodoAbierto = c.abierto;
            s.cierre = c.cierre;
            s.noCreado = c.noCreado;
            s.anteriorCerrado = c.anterior;
            s.hallazgos = c.hallazgos;
            // ejecutar() is not used because the test needs the last raw log entry, not the joined
            // string.
            s.hechos.clear();
            dlg.mostrados.clear();
            d.ejecutar(item);
            // hechos is never empty here, because both items log the period check first. The
            // command ran only if its report or program start is the last entry.
            const bool corrio = s.hechos.last().startsWith("reporte:") || s.hechos.last().startsWith("programa:");
            EXPECT_EQ(corrio, c.corre) << item << " " << c.abierto << c.cierre << c.noCreado << c.anterior << c.hallazgos;
            if (c.mensaje) {
                // The fourth row shows the period check refusing with neither flag set: the
                // command still runs and nothing is shown. The findings row shows no dialog,
                // because the recording service displays nothing.
                ASSERT_EQ(dlg.mostrados.size(), 1);
                EXPECT_EQ(dlg.ultimo(), QString::fromUtf8(c.mensaje));
                EXPECT_EQ(dlg.mostrados.last().estilo, vbCritical);
            } else {
                EXPECT_TRUE(dlg.mostrados.isEmpty());
            }
        }
}

class ChequeosReales : public prueba::BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
};

TEST_P(ChequeosReales, ConLasReglasDelEjercicio)
{
    ServiciosGrabados s;
    // The checks read the demo company's fiscal years instead of the canned fields. They add
    // nothing to the log, so expected strings lack the "periodo(...)" prefixes.
    s.reglasReales = true;
    DespachoMenu d(s);
    GuionDialogos dlg;
    // Demo: year 2 open, year 1 closed. Everything goes through.
    EXPECT_EQ(ejecutar(d, s, dlg, "MnuAsientosInterfaz"), "ventana:FrmInterface modal=0 carga=0 menu=0 compras=0");
    EXPECT_EQ(ejecutar(d, s, dlg, "MnuCierre"), "programa:SHELL:MV_Cancelacion|");

    // The previous year still open: the period check refuses the entry work, the closing its own message.
    con().EjecutarSQL("UPDATE MV_EJERCICIOS SET CERRADO = 0, CIERRE = 0 WHERE PERIODO = 1");
    // The period check refuses the entry work with a message about the previous period.
    EXPECT_TRUE(ejecutar(d, s, dlg, "MnuAsientosDiario").startsWith("msg:El Periodo anterior"));
    EXPECT_EQ(ejecutar(d, s, dlg, "MnuCierre"),
              "msg:No ha realizado el cierre del ejercicio anterior\rRealice esta operación y vuelva a intentarlo|16|" + tituloAplicacion());

    // The active year closed: the closing stops at the period check.
    con().EjecutarSQL("UPDATE MV_EJERCICIOS SET CERRADO = 1 WHERE PERIODO = 2");
    // Both closing items are expected to stop at the period check with the closing-done message.
    EXPECT_EQ(ejecutar(d, s, dlg, "MNU_CopiaCD"), "msg:El Periodo tiene realizado el Cierre de libros contables |16|" + tituloAplicacion());

    // No fiscal year at all.
    con().EjecutarSQL("DELETE FROM MV_EJERCICIOS");
    // With no fiscal year rows, the window must not open and the message comes first.
    const QString r = ejecutar(d, s, dlg, "MnuAsientosInterfaz");
    EXPECT_TRUE(r.startsWith("msg:No se han creado Ejercicios!!!")) << r.toStdString();
    EXPECT_FALSE(r.contains("ventana:"));
    EXPECT_TRUE(ejecutar(d, s, dlg, "MnuCierre").startsWith("msg:No se han creado Ejercicios!!!"));
}

// The year-end pre-checks before the closing commands, on the demo company.
TEST_P(ChequeosReales, ValidacionesDeCierre)
{
    ServiciosGrabados s;
    s.reglasReales = true;
    CargarValoresContables(s.empresaDePrueba); // the active year, 2
    DespachoMenu d(s);
    GuionDialogos dlg;
    // Expected warning for a sub-journal with lines not yet in a summary entry. The line is
    // inserted with register kind " VTAS ", yet the text shows "VTAS" after a run of 37 spaces.
    const QString pendiente = QStringLiteral("Atencion:Se ha detectado que los siguientes Subdiarios tienen movimientos sin "
                                             "incluir en un Asiento Resumen: \r") +
                              QString(37, u' ') + "VTAS\r\r\r Realice el Asiento Resumen de los mismos y Vuelva a Intentarlo.-";
    auto lineaVentas = [&](const QVariant& contabilizado) {
        con().Insertar("MV_ASIENTOS", {{"PERIODO", 2}, {"MES_OPERATIVO", 3}, {"[NUMERO ASIENTO]", 900}, {"SECUENCIA", 1},
                                       {"TIPO_REG", " VTAS "}, {"CONTABILIZADO", contabilizado}});
    };
    // One pre-check scenario: a name for failure output, a database change, and the expected
    // result of MnuCierre.
    struct Caso { const char* nombre; std::function<void()> preparar; QString resultado; };
    // Cases run in order on one database. Only entry 900 is removed after each, so the deleted
    // depreciation rows carry over. Case five turns off "USA BIENES DE USO" after that deletion;
    // reordering the cases changes the outcomes.
    const Caso casos[] = {
        {"todo en orden", [] {}, "programa:SHELL:MV_Cancelacion|"},
        {"subdiario pendiente", [&] { lineaVentas(0); }, "msg:" + pendiente + "|48|Aviso al operador!!!"},
        {"ya resumido", [&] { lineaVentas(1); }, "programa:SHELL:MV_Cancelacion|"},
        {"bien sin cálculo", [&] { con().EjecutarSQL("DELETE FROM MV_CALCULO_BIENES WHERE CODIGO = '2'"); },
         "msg:No se han realizado los Cálculos de Depreciaciones de este Ejercicio|48|Aviso al operador!!!"},
        {"sin registro de bienes", [&] {
             con().EjecutarSQL("DELETE FROM MV_CALCULO_BIENES");
             con().EjecutarSQL("UPDATE TA_CONFIGURACION SET VALOR = 'NO' WHERE CLAVE = 'USA BIENES DE USO'");
         }, "programa:SHELL:MV_Cancelacion|"},
    };
    for (const auto& c : casos) {
        // The setup runs before the command; cleanup afterwards removes only entry 900.
        c.preparar();
        EXPECT_EQ(ejecutar(d, s, dlg, "MnuCierre"), c.resultado) << c.nombre;
        con().EjecutarSQL("DELETE FROM MV_ASIENTOS WHERE [NUMERO ASIENTO] = 900");
    }
    // The legal-archive report stops the same way.
    lineaVentas(0);
    EXPECT_EQ(ejecutar(d, s, dlg, "MNU_CopiaCD"), "msg:" + pendiente + "|48|Aviso al operador!!!");

    // A database error: the central handler shows it (Cancelar) and the command starts nothing.
    con().EjecutarSQL("DROP TABLE MA_SUBDIARIOS");
    // Scripted answer for the error dialog. Abort is the Cancelar choice named in the comment
    // above.
    dlg.respuestas.enqueue(vbAbort);
    const QString r = ejecutar(d, s, dlg, "MnuCierre");
    EXPECT_FALSE(r.contains("programa:")) << r.toStdString();
    EXPECT_EQ(dlg.mostrados.size(), 1);
    // Masking with 7 keeps only the button-set bits of the style, leaving the icon out.
    EXPECT_EQ(dlg.mostrados.value(0).estilo & 7, vbAbortRetryIgnore);
    // Ignoring it does not let the closing go on either.
    dlg.respuestas.enqueue(vbIgnore);
    EXPECT_FALSE(ejecutar(d, s, dlg, "MnuCierre").contains("programa:"));
    // Called directly, the pre-checks return non-empty text while the table is missing, which is
    // what keeps the closing stopped.
    EXPECT_FALSE(s.validacionesCierre("2").isEmpty());
}

// As an operator would: the example sales file received, then the closing command.
TEST_P(ChequeosReales, TrasLaRecepcionDeEjemploElCierreSeDetiene)
{
    ServiciosGrabados s;
    s.reglasReales = true;
    // Loads the active year's accounting values into the company context before receiving, as in
    // ValidacionesDeCierre.
    CargarValoresContables(s.empresaDePrueba);
    ProgresoNulo p;
    // Receives the example sales file through the VENTAS interface, reporting progress to a sink
    // that shows nothing.
    const auto r = recepcion::RecibirInterface(s.empresaDePrueba, "VENTAS",
                                               QStringLiteral(VEXA_CARPETA_EJEMPLOS "/recepcion/ventas.txt"), p);
    // The reception must finish completely, or the closing check below would prove nothing.
    ASSERT_EQ(r.fin, recepcion::ResultadoCorrida::Fin::Completa);
    DespachoMenu d(s);
    GuionDialogos dlg;
    // Received sales lines are not yet in a summary entry, so the closing is expected to stop at
    // the pre-check.
    const QString hecho = ejecutar(d, s, dlg, "MnuCierre");
    EXPECT_TRUE(hecho.startsWith("msg:Atencion:Se ha detectado")) << hecho.toStdString();
    EXPECT_TRUE(hecho.contains(QString(37, u' ') + "VTAS\r")) << hecho.toStdString();
    EXPECT_FALSE(hecho.contains("programa:")) << hecho.toStdString();
}

// A connection the server dropped is opened again before the next command, which
// then runs, and the operator is told; when it cannot be opened again the command
// does not run and the message names the server.
TEST_P(ChequeosReales, ConexionPerdidaSeReabreAntesDeLaOrden)
{
    ServiciosGrabados s;
    s.reglasReales = true;
    DespachoMenu d(s);
    GuionDialogos dlg;
    // Information-style notice shown after a successful reconnect.
    const QString aviso = QStringLiteral("msg:Se perdió la conexión con la base de datos; se volvió a conectar.|64|Aviso al operador");
    const QString ventana = QStringLiteral("ventana:FrmInterface modal=0 carga=0 menu=0 compras=0");
    // Ends this connection's server session from a second connection. It then confirms that the
    // next query throws ErrorBD and that the connection marks itself lost.
    auto cortar = [&] {
        const QVariant pid = con().Escalar(QStringLiteral("SELECT pg_backend_pid()"));
        // Ends the session and waits until the server process is gone.
        ASSERT_TRUE(otraConexion()->Escalar(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER), 10000)"), {pid}).toBool());
        EXPECT_THROW(con().Escalar(QStringLiteral("SELECT 1")), ErrorBD);
        EXPECT_TRUE(con().conexionPerdida());
    };
    // SQLite has no server session to end, so only a normal run is checked on that engine.
    if (motor() == Motor::SQLite) {
        EXPECT_EQ(ejecutar(d, s, dlg, "MnuAsientosInterfaz"), ventana);
        return;
    }
    cortar();
    // The command runs and the notice is shown. ejecutar() lists dialogs after calls, so the order
    // between them is not checked.
    EXPECT_EQ(ejecutar(d, s, dlg, "MnuAsientosInterfaz"), ventana + "; " + aviso);
    // The lost flag is cleared once the reconnect succeeds.
    EXPECT_FALSE(con().conexionPerdida());

    cortar();
    const QString base = con().datos().dbName;
    DatosConexion otraBase = con().datos();
    // The process id makes the database name one that cannot exist, so the reopen fails.
    otraBase.dbName = QStringLiteral("vexa_no_existe_%1").arg(QCoreApplication::applicationPid());
    con().setDatos(otraBase);
    const QString r = ejecutar(d, s, dlg, "MnuAsientosInterfaz");
    EXPECT_FALSE(r.contains("ventana:")) << r.toStdString();
    // Refused command: the message names the server the connection was set for.
    EXPECT_TRUE(r.startsWith("msg:Se perdió la conexión con la base de datos y no se pudo volver a conectar con el servidor " + con().datos().server))
        << r.toStdString();
    // Restoring the real database name lets the next command reconnect and run.
    otraBase.dbName = base;
    con().setDatos(otraBase);
    EXPECT_EQ(ejecutar(d, s, dlg, "MnuAsientosInterfaz"), ventana + "; " + aviso);
}

TEST_P(ChequeosReales, PlanillaDeRegistracionesSoloDiarioYResumen)
{
    // Inserts one line with the given year, entry number and register kind. The account and debit
    // side are fixed because the sheet only filters on year and kind.
    auto linea = [&](int periodo, int numero, const QVariant& tipoReg) {
        con().Insertar("MV_ASIENTOS", {{"PERIODO", periodo}, {"MES_OPERATIVO", 3}, {"[NUMERO ASIENTO]", numero}, {"SECUENCIA", 1},
                                       {"TIPO_REG", tipoReg}, {"CUENTA", "1110001"}, {"[DEBE-HABER]", "D"}});
    };
    // Starts with an empty journal so only the lines below are counted.
    con().EjecutarSQL("DELETE FROM MV_ASIENTOS");
    // The summary mark: the character QChar(0xFF) followed by "RS".
    const QString resumen = QString(QChar(0xFF)) + "RS";
    linea(2, 101, QString());                          // ordinary
    linea(2, 102, resumen);                            // summary
    linea(2, 103, "RS");                               // not the summary marker
    linea(2, 104, "VTA");                              // a sub-journal
    // Entries 106 to 110 hold kind values whose matching differs between engines. 109 and 110 are
    // set by raw SQL below so the stored text is exactly what is written.
    linea(1, 105, QString());                          // another year
    // Register kinds as other programs may have written them.
    linea(2, 106, "");
    linea(2, 107, QString(QChar(0xFF)) + "rs");
    linea(2, 108, " VTA");
    linea(2, 109, "VTA");
    linea(2, 110, "VTA");
    con().EjecutarSQL(QStringLiteral("UPDATE MV_ASIENTOS SET TIPO_REG = ' ' WHERE [NUMERO ASIENTO] = 109"));
    con().EjecutarSQL(QStringLiteral("UPDATE MV_ASIENTOS SET TIPO_REG = 'ÿRS ' WHERE [NUMERO ASIENTO] = 110"));
    // The active period is stored with blanks around it, yet periodoActivo() is expected to give
    // "2".
    con().EjecutarSQL("UPDATE TA_CONFIGURACION SET VALOR = ? WHERE CLAVE = ?", {" 2 ", "PERIODO"});

    ServiciosGrabados s;
    DespachoMenu d(s);
    GuionDialogos dlg;
    // Dispatched directly. The recording service keeps the sheet's query and parameters instead of
    // showing a grid.
    d.ejecutar("mnu_planillaReg");
    EXPECT_EQ(s.empresaDePrueba.periodoActivo(), "2");
    // Runs a query and returns its entry numbers sorted, so two selections compare as lists.
    const auto numerosDe = [&](const QString& sql, const Params& p) {
        QList<int> r;
        for (Recordset rs = con().ObtenerRecordset(sql, p); !rs.eof(); rs.siguiente()) r << int(rs.entero("NUMERO ASIENTO"));
        std::sort(r.begin(), r.end());
        return r;
    };
    const QList<int> numeros = numerosDe(s.sql, s.params);
    // Every selected row belongs to year 2 and carries the LINEA and CONCEPTO columns the grid
    // shows.
    for (Recordset rs = con().ObtenerRecordset(s.sql, s.params); !rs.eof(); rs.siguiente()) {
        EXPECT_EQ(rs.entero("EJERCICIO"), 2);
        EXPECT_TRUE(rs.fila().tiene("LINEA") && rs.fila().tiene("CONCEPTO"));
    }
    // Ordinary (null kind), summary mark and empty string are selected on both engines.
    EXPECT_TRUE(numeros.contains(101) && numeros.contains(102) && numeros.contains(106)) << numeros.size();
    // Excluded on both engines: "RS" without the mark, a sub-journal, another year, and " VTA"
    // with a leading blank. Entries 107, 109 and 110 are judged only by the engine-specific query
    // compared next.
    for (int fuera : {103, 104, 105, 108}) EXPECT_FALSE(numeros.contains(fuera)) << fuera;
    // Exactly the lines whose register kind is empty or the summary mark as
    // each engine compares TIPO_REG (blanks at the end and letter case aside
    // on PostgreSQL, letter case aside on SQLite).
    EXPECT_EQ(numeros, numerosDe("SELECT [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE PERIODO = ? AND (COALESCE(TIPO_REG, '') = '' OR TIPO_REG = ?)",
                                 {2, resumen}));

    // The grid viewer over the same query; a failing query is reported, no window.
    std::unique_ptr<QWidget> visor(VisorConsulta::Mostrar(con(), s.sql, s.params, "Registraciones"));
    // VisorConsulta::Mostrar returns the viewer widget, owned here by the unique_ptr.
    ASSERT_TRUE(visor);
    EXPECT_EQ(visor->windowTitle(), "Registraciones");
    // Within the screen however wide its columns: the table scrolls sideways.
    EXPECT_LE(visor->width(), ventanas::AnchoDisponible());
    // grillaDe finds the table view inside the viewer.
    QTableView* grilla = prueba::grillaDe(visor.get());
    ASSERT_TRUE(grilla);
    EXPECT_EQ(prueba::filasGrilla(grilla), numeros.size());
    // The headings as the schema writes them, whatever the engine folds them to.
    const QStringList titulos = prueba::cabecerasGrilla(grilla);
    // Headings are compared as the schema spells them, whatever case the engine folds names to.
    EXPECT_EQ(titulos.join('|'), "FECHA|MES_OPERATIVO|NUMERO ASIENTO|CUENTA|TC|SUCURSAL|NUMERO|LETRA|DEBE-HABER|IMPORTE|LINEA|EJERCICIO|CONCEPTO")
        << titulos.join('|').toStdString();
    // Each column must be at least as wide as Qt's size hint for its section, which includes the
    // sort indicator.
    const int columnas = int(titulos.size());
    // Each heading whole, the sort arrow beside it (as Qt measures a section).
    for (int c = 0; c < columnas; ++c)
        EXPECT_GE(grilla->columnWidth(c), grilla->horizontalHeader()->sectionSizeHint(c)) << titulos[c].toStdString();

    // The same query without rows: the headings are still there.
    con().EjecutarSQL("DELETE FROM MV_ASIENTOS");
    // A query with no rows still yields a viewer whose headings match the previous ones.
    std::unique_ptr<QWidget> visorVacio(VisorConsulta::Mostrar(con(), s.sql, s.params, "Registraciones"));
    ASSERT_TRUE(visorVacio);
    QTableView* grillaVacia = prueba::grillaDe(visorVacio.get());
    ASSERT_TRUE(grillaVacia);
    EXPECT_EQ(prueba::filasGrilla(grillaVacia), 0);
    EXPECT_EQ(prueba::cabecerasGrilla(grillaVacia), titulos);
    dlg.mostrados.clear();
    // A failing query returns nullptr and shows exactly one dialog.
    EXPECT_EQ(VisorConsulta::Mostrar(con(), "SELECT NADA FROM TABLA_QUE_NO_EXISTE", {}, "x"), nullptr);
    EXPECT_EQ(dlg.mostrados.size(), 1);
}

// The sheet finds the year's ordinary and summary lines through the journal's
// index of those lines alone, on both engines, however many received lines
// the year has; a company of the version before that index gains it.
TEST_P(ChequeosReales, PlanillaDeRegistracionesBuscaPorElIndiceDelDiario)
{
    // Counts an index by name in the engine's catalog. PostgreSQL keeps unquoted names in lower
    // case, hence LOWER.
    const QString indice = motor() == Motor::SQLite
                               ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?")
                               : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = LOWER(?)");
    {
        // The scope closes and removes the older company before the main check uses the fixture's
        // database.
        Conexion vieja;
        DatosConexion d;
        QString error;
        ASSERT_TRUE(empresaAnterior(vieja, 15, false, &d, &error)) << error.toStdString();
        // The older company starts without the journal index.
        EXPECT_EQ(vieja.Escalar(indice, {"IX_MV_ASIENTOS_DIARIO"}).toInt(), 0);
        // Upgrading the schema must add the index. The returned path, when not empty, is deleted
        // after the check.
        const QString copia = EsquemaEmpresa(vieja).actualizarEsquema();
        EXPECT_EQ(EsquemaEmpresa(vieja).comprobarEsquema(), EstadoEsquema::Actual);
        EXPECT_EQ(vieja.Escalar(indice, {"IX_MV_ASIENTOS_DIARIO"}).toInt(), 1);
        vieja.Cerrar();
        if (!copia.isEmpty()) QFile::remove(copia);
        eliminarEmpresa(d, &error);
    }
    // A year of 3,000 received lines and a few of the journal's own.
    con().EjecutarSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 3000) "
                                     "INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, TIPO_REG, CUENTA) "
                                     "SELECT 2, 1 + i % 12, 50000 + i, 1, 'VTAS', '1101010010001' FROM n"));
    // Refreshes PostgreSQL's statistics so the planner knows about the 3,000 inserted rows before
    // the plan is read.
    if (motor() == Motor::PostgreSQL) con().EjecutarSQL("ANALYZE MV_ASIENTOS");
    const QString sql = DespachoMenu::sqlPlanillaRegistraciones();
    QStringList plan;
    // PostgreSQL can't prepare an EXPLAIN: the year goes in the text.
    const QString explicado = (motor() == Motor::SQLite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) +
                              QString(sql).replace(u'?', QStringLiteral("2"));
    for (Recordset rs = con().ObtenerRecordset(explicado); !rs.eof(); rs.siguiente())
        plan << rs.fila().texto(rs.fila().cantidad() - 1);
    EXPECT_TRUE(plan.join('\n').contains("IX_MV_ASIENTOS_DIARIO", Qt::CaseInsensitive)) << plan.join('\n').toStdString();
    // Neither engine's full-table scan wording may appear in the plan.
    EXPECT_FALSE(plan.join('\n').contains(QRegularExpression("SCAN MV_ASIENTOS\\b|Seq Scan", QRegularExpression::CaseInsensitiveOption)))
        << plan.join('\n').toStdString();
    // Counts through the sheet's own query and parameters. The 3,000 'VTAS' lines must be left
    // out, matching the count of empty-kind lines.
    const auto f = con().PrimeraFila(QStringLiteral("SELECT COUNT(*) AS N FROM (") + sql + ") t", DespachoMenu::parametrosPlanillaRegistraciones("2"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->entero("N"), con().Escalar("SELECT COUNT(*) FROM MV_ASIENTOS WHERE PERIODO = 2 AND COALESCE(TIPO_REG, '') = ''").toInt());
}

TEST_P(ChequeosReales, LanzaLosProgramasCompanerosConLaConexion)
{
    // Creates files named like the companion programs, so the launcher finds them in the program
    // folder.
    prueba::CarpetaProgramas carpeta({"RZ731R.EXE", "RZ731CF.EXE", "MA_CUENTAS"});
    ASSERT_TRUE(carpeta.creada());
    // The scripted launcher records each start instead of running a process.
    LanzadorGuion lanzador;
    instalarLanzador(&lanzador);
    ServiciosGrabados s;
    s.lanzadorReal = true;
    DespachoMenu d(s);
    GuionDialogos dlg;
    d.ejecutar("MNU_Mayores");
    d.ejecutar("MNU_Transmisiones");
    d.ejecutar("MNU_ManualCtas");
    // Uninstalled before the assertions, so a failing ASSERT cannot leave the launcher installed
    // for later tests.
    instalarLanzador(nullptr);
    // On failure, the message lists the dialogs shown, which usually explain a missing start.
    ASSERT_EQ(lanzador.iniciados.size(), 3) << dlg.textosMostrados().join(" / ").toStdString();
    EXPECT_TRUE(lanzador.iniciados[0].programa.endsWith("RZ731R.EXE"));
    // The report name goes in @Menu, followed by the connection's server.
    EXPECT_TRUE(lanzador.iniciados[0].argumentos.join(" ").startsWith("@Menu=Rp_Mayor;@Server="));
    EXPECT_TRUE(lanzador.iniciados[1].programa.endsWith("RZ731CF.EXE"));
    EXPECT_TRUE(lanzador.iniciados[1].argumentos.join(" ").startsWith("@Menu=FrmTransmisiones;"));
    EXPECT_TRUE(lanzador.iniciados[2].programa.endsWith("MA_CUENTAS"));
    // The dispatcher's extra argument, Ma_ManualCuentas, is passed as @ParametroAdicional.
    EXPECT_TRUE(lanzador.iniciados[2].argumentos.join(" ").contains("; @ParametroAdicional=Ma_ManualCuentas; qorn@ ;"));
}

VEXA_AMBOS_MOTORES(Despacho);
VEXA_AMBOS_MOTORES(ChequeosReales);

// ---------------------------------------------------------------- windows

namespace {
// Test window that counts its constructions and remembers the EsCargaInicial option it was built
// with.
class VentanaDePrueba : public QWidget {
public:
    // Reset by each test that counts creations.
    static inline int creadas = 0;
    explicit VentanaDePrueba(const OpcionesVentana& o) : cargaAlCrear(o.EsCargaInicial) { ++creadas; }
    bool cargaAlCrear;
};
// Registers the test window while this file's statics are initialised, before any test runs.
// registrada lets a test assert that this happened.
const bool registrada = [] {
    registrarVentana("VentanaDePruebaMenu", [](ContextoEmpresa&, const OpcionesVentana& o) { return new VentanaDePrueba(o); });
    return true;
}();
} // namespace

TEST(VentanasDelMenu, UnaInstanciaCompartidaYAvisoSiNoExiste)
{
    ASSERT_TRUE(registrada);
    QMdiArea mdi;
    // An unopened connection is enough, because the test window never touches the database.
    Conexion sinAbrir;
    ContextoEmpresa ctx(sinAbrir);
    ServiciosMenu s;
    s.contexto = &ctx;
    s.areaMdi = &mdi;
    GuionDialogos dlg;
    OpcionesVentana o;
    o.EsCargaInicial = true;
    VentanaDePrueba::creadas = 0;
    ASSERT_TRUE(s.mostrarVentana("VentanaDePruebaMenu", false, o, "Prueba"));
    // ventanaAbierta finds the open instance by its registered name, which mostrarVentana also
    // sets as the object name.
    QWidget* w = s.ventanaAbierta("VentanaDePruebaMenu");
    ASSERT_TRUE(w);
    EXPECT_TRUE(static_cast<VentanaDePrueba*>(w)->cargaAlCrear);
    EXPECT_EQ(w->objectName(), "VentanaDePruebaMenu");
    EXPECT_EQ(mdi.subWindowList().size(), 1);
    // Again: the same instance, the member set true again.
    w->setProperty("EsCargaInicial", false);
    ASSERT_TRUE(s.mostrarVentana("VentanaDePruebaMenu", false, o, "Prueba"));
    EXPECT_EQ(s.ventanaAbierta("VentanaDePruebaMenu"), w);
    // The second call reuses the open instance instead of constructing another.
    EXPECT_EQ(VentanaDePrueba::creadas, 1);
    EXPECT_TRUE(w->property("EsCargaInicial").toBool());
    EXPECT_EQ(mdi.subWindowList().size(), 1);
    EXPECT_TRUE(dlg.mostrados.isEmpty());
    // Closed: the next command creates it anew.
    delete mdi.subWindowList().first();
    EXPECT_EQ(s.ventanaAbierta("VentanaDePruebaMenu"), nullptr);

    // An unregistered name returns false and shows one notice that includes the caption passed in.
    EXPECT_FALSE(s.mostrarVentana("FrmQueNoExiste", false, {}, "Recepción de Cuentas"));
    ASSERT_EQ(dlg.mostrados.size(), 1);
    EXPECT_EQ(dlg.ultimo(), DespachoMenu::textoVentanaNoDisponible("Recepción de Cuentas"));
    EXPECT_TRUE(dlg.ultimo().contains("Recepción de Cuentas"));
    EXPECT_EQ(dlg.mostrados.last().titulo, "Aviso al operador");
}

TEST(VentanasDelMenu, ErrorEnUnComandoSeMuestraYSigue)
{
    class Falla : public ServiciosGrabados {
    public:
        // Every report command throws, to exercise the controller's error handling.
        void ejecutarReporte(const QString&) override { throw ErrorVexa(91, "Variable de objeto no establecida"); }
    };
    QMainWindow w;
    auto* c = new ControladorMenu(w, std::make_unique<Falla>());
    c->construirMenu();
    GuionDialogos dlg;
    // Triggering the action must catch the error and show one dialog: "Ha ocurrido un error : "
    // followed by its description.
    c->item("MNU_Mayores")->trigger();
    ASSERT_EQ(dlg.mostrados.size(), 1);
    EXPECT_EQ(dlg.ultimo(), "Ha ocurrido un error : Variable de objeto no establecida");
    // A disabled item runs nothing, even when asked directly.
    c->item("MNU_Mayores")->setEnabled(false);
    // ejecutarItem checks that the action is enabled, so no second dialog appears.
    c->ejecutarItem("MNU_Mayores");
    EXPECT_EQ(dlg.mostrados.size(), 1);
}

TEST(VentanasDelMenu, LaVentanaQueSeCierraSolaNoDejaMarcoVacio)
{
    QMdiArea mdi;
    Conexion sinAbrir;
    ContextoEmpresa ctx(sinAbrir);
    ServiciosMenu s;
    s.contexto = &ctx;
    s.areaMdi = &mdi;
    ASSERT_TRUE(s.mostrarVentana("VentanaDePruebaMenu", false, {}, "Prueba"));
    QWidget* w = s.ventanaAbierta("VentanaDePruebaMenu");
    ASSERT_TRUE(w);
    // QPointer goes null if the frame is deleted, so it can be tested after the events run.
    QPointer<QMdiSubWindow> marco = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(marco);
    w->close(); // the window's own "Cerrar"
    // Deferred deletes are flushed, events processed, then flushed again. This catches deletions
    // posted while the first ones were handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(s.ventanaAbierta("VentanaDePruebaMenu"), nullptr);
    // The frame is either deleted or at least hidden; either leaves no empty frame on screen.
    EXPECT_TRUE(marco.isNull() || !marco->isVisible());
    EXPECT_TRUE(mdi.subWindowList().isEmpty());
}

TEST(VentanaPrincipal, ElMenuYLosBotonesEstanEnLaVentana)
{
    frmMDI w;
    // The main window builds its own controller; ControladorMenu::de retrieves it.
    ControladorMenu* c = ControladorMenu::de(w);
    ASSERT_TRUE(c);
    // 130 matches the 105 named entries plus 25 separators counted in EstructuraYCodigos.
    EXPECT_EQ(itemsMenu(w).size(), 130);
    EXPECT_EQ(w.menuBar()->actions().size(), 12);
    ASSERT_TRUE(c->pctMain());
    QWidget* area = w.findChild<QWidget*>("PctMain");
    ASSERT_TRUE(area);
    // The controller's picture must sit inside the window's PctMain area.
    EXPECT_TRUE(area->isAncestorOf(c->pctMain()));
    EXPECT_EQ(c->servicios().areaMdi, w.mdiArea());

    InicializaTareasMenu(w);
    EXPECT_EQ(c->item("MnuArchivosSalir")->text(), "&Salir");
    c->item("MNU_Sesion")->setVisible(true);
    // Hides an action by name. An unknown name, as on the next line, is expected to pass without
    // error.
    ocultarItemMenu(w, "MNU_Sesion");
    EXPECT_FALSE(c->item("MNU_Sesion")->isVisible());
    ocultarItemMenu(w, "NoExiste");

    // Highlights an image index so the reset that follows has something to clear.
    c->imagenes().MouseMove(4);
    InicializaBordes(w);
    // InicializaBordes returns the highlight to -1, meaning none.
    EXPECT_EQ(c->imagenes().IndiceResaltado, -1);

    // Window arrangement reaches the MDI area.
    GuionDialogos dlg;
    auto* a = w.mdiArea()->addSubWindow(new QWidget);
    auto* b = w.mdiArea()->addSubWindow(new QWidget);
    // The window is given a size and shown so the MDI area has real geometry to tile into.
    w.resize(1000, 700);
    w.show();
    a->show();
    b->show();
    // Vertical tiling places both windows side by side along the top edge.
    c->ejecutarItem("mnuWindowTileVertical");
    EXPECT_EQ(a->geometry().top(), 0);
    EXPECT_EQ(b->geometry().top(), 0);
    EXPECT_LT(a->geometry().left(), b->geometry().left());
    // Horizontal tiling stacks them along the left edge.
    c->ejecutarItem("mnuWindowTileHorizontal");
    EXPECT_EQ(a->geometry().left(), 0);
    EXPECT_LT(a->geometry().top(), b->geometry().top());
    EXPECT_TRUE(dlg.mostrados.isEmpty());
}

// Each subsystem's registration function makes its windows known by name.
TEST(VentanasDelMenu, LasVentanasDeLosSubsistemasEstanRegistradas)
{
    // The registration functions run first so the name lookups below can find the windows.
    recepcion::registrarVentanasRecepcion();
    registrarVentanasVentanaPrincipal();
    registrarVentanasEjercicios();
    registrarVentanasAsientos();
    registrarVentanasNucleo();
    registrarVentanasReferencia();
    EXPECT_TRUE(existeVentana("frmTablas"));
    EXPECT_TRUE(existeVentana("FrmDefVistas"));
    registrarVentanasCotizacion();
    EXPECT_TRUE(existeVentana("FrmInterface"));
    EXPECT_TRUE(existeVentana("frmperscampos"));
    EXPECT_TRUE(existeVentana("WizEjercicio"));
    EXPECT_TRUE(existeVentana("FrmOrdenCompra"));
    EXPECT_TRUE(existeVentana("Frm_LibrosIva"));
    EXPECT_TRUE(existeVentana("FrmRenumTitCopiadores"));
    EXPECT_TRUE(existeVentana("LBF_DBPWD"));
    EXPECT_TRUE(existeVentana("FrmTaCotizacion"));
}

// The journal windows open from their menu items on the company's data.
class VentanasAsientosDelMenu : public prueba::BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
};

TEST_P(VentanasAsientosDelMenu, LibrosDeIvaYRenumeracion)
{
    // Registers the journal windows used by the two menu items.
    registrarVentanasAsientos();
    QMdiArea mdi;
    ContextoEmpresa ctx(con());
    ServiciosMenu s;
    s.contexto = &ctx;
    s.areaMdi = &mdi;
    DespachoMenu d(s);
    GuionDialogos dlg;
    for (const char* item : {"MnuArchivosLibrosCompras", "MnuArchivosLibrosVentas"}) {
        SCOPED_TRACE(item);
        const bool compras = QString(item).endsWith("Compras");
        QString titulo;
        int cuentas = 0;
        // Modal: looked at while it waits, then closed with CERRAR.
        QTimer espera;
        // d.ejecutar blocks while a modal dialog is open. This timer polls every 10 ms to inspect
        // the dialog and then close it.
        QObject::connect(&espera, &QTimer::timeout, [&] {
            for (QWidget* t : QApplication::topLevelWidgets()) {
                auto* w = qobject_cast<Frm_LibrosIva*>(t);
                // Skips other top-level widgets until the books window is both visible and modal.
                if (!w || !w->isVisible() || !w->isModal()) continue;
                // Stopped first so it cannot fire again while the dialog closes.
                espera.stop();
                titulo = w->windowTitle();
                cuentas = int(w->codigosSeleccionados().size());
                // The CERRAR button closes the dialog, which lets d.ejecutar return.
                w->UtilTeb1_ButtonClick("CERRAR");
            }
        });
        espera.start(10);
        EXPECT_TRUE(d.ejecutar(QString::fromLatin1(item)));
        // A stopped timer proves the dialog was actually found.
        EXPECT_FALSE(espera.isActive());
        EXPECT_EQ(titulo, compras ? "Asignación de Cuentas al Libro de I.V.A. Compras" : "Asignación de Cuentas al Libro de I.V.A. Ventas");
        // The dialog must preselect exactly the non-title accounts flagged for that book.
        EXPECT_EQ(cuentas, con().Escalar(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE TITULO = 0 AND %1 <> 0")
                                             .arg(compras ? "LIBRO_IVA_COMPRAS" : "LIBRO_IVA_VENTAS"))
                               .toInt());
        EXPECT_GT(cuentas, 0);
    }
    EXPECT_TRUE(d.ejecutar("MNU_RenumeracionCopiadores"));
    // The renumbering window opens modeless inside the MDI area and is found by name.
    auto* r = qobject_cast<FrmRenumTitCopiadores*>(s.ventanaAbierta("FrmRenumTitCopiadores"));
    ASSERT_TRUE(r);
    EXPECT_EQ(mdi.subWindowList().size(), 1);
    // Loads titles 1 to 9 from the demo company into the list.
    r->campo("TitDesde")->setText("1");
    r->campo("TitHasta")->setText("9");
    r->CmdCargar_Click();
    EXPECT_EQ(r->ListView1->topLevelItemCount(), 5); // the demo titles, 0004 free
    EXPECT_TRUE(dlg.mostrados.isEmpty());
    delete mdi.subWindowList().first(); // closed before the area goes
}

VEXA_AMBOS_MOTORES(VentanasAsientosDelMenu);

// The reference windows open from their menu items, modeless, on the demo company.
TEST_P(VentanasAsientosDelMenu, TablasDeReferenciaYVistas)
{
    // Registers the reference windows used by the two menu items below.
    registrarVentanasReferencia();
    QMdiArea mdi;
    ContextoEmpresa ctx(con());
    ServiciosMenu s;
    s.contexto = &ctx;
    s.areaMdi = &mdi;
    DespachoMenu d(s);
    GuionDialogos dlg;
    EXPECT_TRUE(d.ejecutar("MnuArchivosTablas"));
    EXPECT_TRUE(d.ejecutar("MNU_VistasDatosAdicionales"));
    ASSERT_TRUE(s.ventanaAbierta("frmTablas"));
    ASSERT_TRUE(s.ventanaAbierta("FrmDefVistas"));
    EXPECT_EQ(s.ventanaAbierta("frmTablas")->windowTitle(), "Tablas de Referencias");
    // Both windows open modeless, one MDI frame each.
    EXPECT_EQ(mdi.subWindowList().size(), 2);
    EXPECT_TRUE(dlg.mostrados.isEmpty()) << dlg.ultimo().toStdString();
    while (!mdi.subWindowList().isEmpty()) delete mdi.subWindowList().first();
}
