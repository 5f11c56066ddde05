// The signed-in user's task grants, applied by the main window's start-up:
// the program is started on the demo company with a command line naming the
// user, as the launcher starts it, and the menu and the picture buttons are
// looked at as the user meets them.
#include "BaseDePrueba.h"

#include "ArbolMenu.h"
#include "ArchivoIni.h"
#include "Dialogos.h"
#include "DialogosQt.h"
#include "Entorno.h"
#include "Esquema.h"
#include "EstadoGlobal.h"
#include "MenuImagenes.h"
#include "MenuPrincipal.h"
#include "Seguridad.h"
#include "VentanaPrincipalDePrueba.h"
#include "VentanasDelPrograma.h"
#include "VentanasSeguridad.h"
#include "FrmTareas.h"
#include "frmMDI.h"
#include "frmTA_Usuarios.h"
#include "lbm_Seguridad.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>
#include <set>

using namespace vexa;
using plataforma::GuionDialogos;

namespace {

const QString kNoAutorizado = QStringLiteral("No esta Autorizado a Realizar esta Tarea!!");

class PermisosAlIngresar : public prueba::BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QFile::remove(ArchivoIni::ruta(ArchivoIniPrograma));
        plataforma::instalarLanzador(&lanzador);
        registrarVentanasSeguridad();
    }
    void TearDown() override
    {
        principal.reset();
        plataforma::setVentanaPrincipal(nullptr);
        plataforma::instalarLanzador(nullptr);
        QFile::remove(ArchivoIni::ruta(ArchivoIniPrograma));
        BaseDePrueba::TearDown();
    }

    // The program started as the launcher starts it: the company and the user
    // on the command line (the program opens the database itself).
    frmMDI& ingresar(const QString& usuario, const DatosConexion* empresa = nullptr)
    {
        principal.reset();
        con().Cerrar();
        const DatosConexion& d = empresa ? *empresa : datos();
        EstadoInicio inicio;
        inicio.lineaComandos = lineaDeComandos(d, usuario);
        principal = std::make_unique<frmMDI>(inicio);
        plataforma::setVentanaPrincipal(principal.get());
        cargada = principal->MDIForm_Load();
        principal->show();
        QApplication::processEvents();
        return *principal;
    }

    // Task code -> enabled, for the shown coded items the grants decide (code
    // longer than two digits; a hidden item is never enabled).
    std::map<QString, bool> habilitados() const
    {
        std::map<QString, bool> r;
        for (QAction* a : itemsMenu(*principal))
            if (tagDe(a).size() > 2 && a->isVisible()) r[tagDe(a)] = a->isEnabled();
        return r;
    }
    // Every command the grants can enable is enabled: all but the one
    // disabled by design (0110, which does nothing), which no grant enables.
    void todasHabilitadas() const
    {
        for (const auto& [codigo, habilitado] : habilitados()) EXPECT_EQ(habilitado, codigo != QStringLiteral("0110")) << codigo.toStdString();
    }
    // The enabled ones among them.
    std::set<QString> codigosHabilitados() const
    {
        std::set<QString> r;
        for (const auto& [codigo, habilitado] : habilitados())
            if (habilitado) r.insert(codigo);
        return r;
    }
    // Every task code of the menu, hidden items included.
    std::set<QString> todasLasTareas() const
    {
        std::set<QString> r;
        for (QAction* a : itemsMenu(*principal))
            if (!tagDe(a).isEmpty()) r.insert(tagDe(a));
        return r;
    }
    std::set<QString> tareasGuardadas(Conexion& c, const QString& usuario) const
    {
        std::set<QString> r;
        for (Recordset rs = c.ObtenerRecordset("SELECT TAREA FROM TA_TAREAS WHERE UPPER(TRIM(USUARIO)) = UPPER(?) AND SISTEMA = ?",
                                               {usuario, "Rz731p"});
             !rs.eof(); rs.siguiente())
            r.insert(rs.texto("TAREA").trimmed());
        return r;
    }
    QAction* item(const char* nombre) const { return ControladorMenu::de(*principal)->item(QString::fromLatin1(nombre)); }
    QWidget* ventanaAbierta(const char* nombre) const
    {
        return ControladorMenu::de(*principal)->servicios().ventanaAbierta(QString::fromLatin1(nombre));
    }

    // "&Archivos" opened with Alt+A, then the letters of the menus below it:
    // the menu open at the end (none when one did not open).
    QMenu* abrirConTeclas(const QList<Qt::Key>& letras)
    {
        QApplication::setActiveWindow(principal.get());
        // "&Archivos" shares its letter with "&Ajustes por Inflación": Alt+A
        // goes from one to the other until "Archivos" is open.
        QMenu* archivos = item("MnuArchivos")->menu();
        for (int vez = 0; vez < 3 && QApplication::activePopupWidget() != archivos; ++vez) {
            QWidget* donde = QApplication::activePopupWidget();
            QTest::keyClick(donde ? donde : principal.get(), Qt::Key_A, Qt::AltModifier);
        }
        if (QApplication::activePopupWidget() != archivos) return nullptr;
        for (const Qt::Key letra : letras) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return nullptr;
            QTest::keyClick(menu, letra);
        }
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    static void cerrarMenus()
    {
        while (QWidget* p = QApplication::activePopupWidget()) p->close();
    }

    // A click on a picture button, as the mouse gives it.
    void clicBoton(int indice)
    {
        QLabel* img = ControladorMenu::de(*principal)->pctMain()->ImgMenu(indice);
        const QPointF p = img->rect().center();
        QMouseEvent presion(QEvent::MouseButtonPress, p, img->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(img, &presion);
        QMouseEvent suelta(QEvent::MouseButtonRelease, p, img->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(img, &suelta);
        QApplication::processEvents();
    }

    plataforma::LanzadorGuion lanzador;
    GuionDialogos dialogos;
    std::unique_ptr<frmMDI> principal;
    bool cargada = false;
};

// The main menus, the menus without a task code and the commands without one
// under menus without one are never changed by the grants. A command without
// a code under a coded menu (kRenumeracion) goes with that menu's grant.
const char* const kSinCodigo[] = {"MNU_DatosAdicionales", "mnuViewToolbar", "mnuWindowCascade", "mnuHelpAbout",
                                   "mnuHelpAyuda", "MNU_Bibliografia", "MnuArchivos", "MnuAsientos", "MnuInformes", "Mnu_Ajustes"};
const char* const kRenumeracion = "MNU_RenumeracionCopiadores";

} // namespace

// Each demo user signs in with the commands of his grants; the supervisor with
// every command as designed; a user without a grant row of this program with
// none of the coded ones (Salir stays).
TEST_P(PermisosAlIngresar, CadaUsuarioIngresaConSusTareas)
{
    const std::set<QString> siempre = {"0112"};
    const std::set<QString> contador = {"0101", "010101", "010103", "010107", "0102", "010201", "010208", "0104", "0105", "0201",
                                        "0202",  "0203", "0206", "0301", "0303", "0501", "0502", "0503", "0505", "0801", "0802",
                                        "0112"};
    struct Caso {
        const char* usuario;
        enum { Diseno, Todas, Estas } que;
        std::set<QString> habilitadas; // for Estas
        bool renumeracion;             // by the grant of its menu, 0102
    };
    const Caso casos[] = {
        {"SUPERVISOR TEBRINO KD", Caso::Diseno, {}, true},
        {" supervisor tebrino kd ", Caso::Diseno, {}, true},
        {"ADMIN", Caso::Todas, {}, true},
        {"CONTADOR", Caso::Estas, contador, true},
        {"contador ", Caso::Estas, contador, true},
        {"OPERADOR", Caso::Estas, {"0501", "0505", "0112"}, false}, // its rows of another program grant nothing here
        {"NADIE", Caso::Estas, siempre, false},
        {"", Caso::Estas, siempre, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        ingresar(QString::fromLatin1(c.usuario));
        ASSERT_TRUE(cargada) << dialogos.ultimo().toStdString();
        const auto h = habilitados();
        ASSERT_GT(h.size(), 50u);
        switch (c.que) {
        case Caso::Diseno:
            for (QAction* a : itemsMenu(*principal)) {
                const ItemMenu* i = itemMenu(a->objectName());
                if (i && a->isVisible()) EXPECT_EQ(a->isEnabled(), !(i->estado & Deshabilitado)) << i->nombre;
            }
            break;
        case Caso::Todas:
            todasHabilitadas();
            break;
        case Caso::Estas:
            EXPECT_EQ(codigosHabilitados(), c.habilitadas);
            break;
        }
        for (const char* n : kSinCodigo) EXPECT_TRUE(item(n)->isEnabled()) << n;
        EXPECT_EQ(item(kRenumeracion)->isEnabled(), c.renumeracion);
    }
    EXPECT_TRUE(dialogos.mostrados.isEmpty()) << dialogos.ultimo().toStdString();
}

// Grants that cannot be read leave no coded command enabled, whether the
// operator goes on with the start-up or leaves it.
TEST_P(PermisosAlIngresar, SinPoderLeerLasTareasNingunComandoCodificado)
{
    con().EjecutarSQL("DROP TABLE TA_TAREAS");
    for (const int respuesta : {plataforma::vbIgnore, plataforma::vbAbort}) {
        SCOPED_TRACE(respuesta);
        dialogos.mostrados.clear();
        dialogos.respuestas.enqueue(respuesta);
        ingresar("ADMIN");
        ASSERT_TRUE(cargada);
        ASSERT_EQ(dialogos.mostrados.size(), 1); // the error, through the central handler
        EXPECT_EQ(codigosHabilitados(), std::set<QString>{"0112"});
        for (const char* n : kSinCodigo) EXPECT_TRUE(item(n)->isEnabled()) << n;
        EXPECT_FALSE(item(kRenumeracion)->isEnabled());
    }
}

// The demo's ADMIN holds every task of the menu, hidden ones included, as a
// user created in the user window does.
TEST_P(PermisosAlIngresar, AdminDeLaDemoTieneTodasLasTareas)
{
    ingresar("ADMIN");
    ASSERT_TRUE(cargada);
    EXPECT_EQ(tareasGuardadas(con(), "ADMIN"), todasLasTareas());
}

// A restricted user cannot reach the task window to grant himself more: the
// command is disabled and choosing it opens nothing.
TEST_P(PermisosAlIngresar, UsuarioRestringidoNoAbreLasTareas)
{
    ingresar("CONTADOR");
    ASSERT_TRUE(cargada);
    for (const char* n : {"MNU_Tareas", "MNU_Usuarios"}) {
        SCOPED_TRACE(n);
        QAction* a = item(n);
        ASSERT_TRUE(a);
        EXPECT_FALSE(a->isEnabled());
        a->trigger();
        ControladorMenu::de(*principal)->ejecutarItem(QString::fromLatin1(n));
        QApplication::processEvents();
    }
    EXPECT_FALSE(ControladorMenu::de(*principal)->servicios().ventanaAbierta("FrmTareas"));
    EXPECT_FALSE(ControladorMenu::de(*principal)->servicios().ventanaAbierta("frmTA_Usuarios"));
}

// The picture buttons answer by the same grants from the first moment:
// "Plan General de Cuentas" (010103) runs for CONTADOR and is refused to
// OPERADOR; "Reportes" and "Salir" never look at a grant.
TEST_P(PermisosAlIngresar, BotonesConImagenSegunLasTareas)
{
    const int kPlanDeCuentas = 0, kTablas = 8;
    prueba::CarpetaProgramas programas({"ma_cuentas"});
    ASSERT_TRUE(programas.creada());
    ingresar("OPERADOR");
    ASSERT_TRUE(cargada);
    for (const int boton : {kPlanDeCuentas, kTablas}) {
        SCOPED_TRACE(boton);
        dialogos.mostrados.clear();
        clicBoton(boton);
        ASSERT_EQ(dialogos.mostrados.size(), 1);
        EXPECT_EQ(dialogos.mostrados[0].texto, kNoAutorizado);
        EXPECT_EQ(dialogos.mostrados[0].estilo, plataforma::vbInformation);
        EXPECT_EQ(dialogos.mostrados[0].titulo, "Aviso al operador");
    }
    EXPECT_TRUE(lanzador.iniciados.isEmpty());

    ingresar("CONTADOR");
    ASSERT_TRUE(cargada);
    dialogos.mostrados.clear();
    clicBoton(kPlanDeCuentas);
    for (const auto& m : dialogos.mostrados) EXPECT_NE(m.texto, kNoAutorizado);
    EXPECT_EQ(lanzador.iniciados.size(), 1); // the accounts program was started
}

// A user granted, in "Autorización de Tareas", one command deep in the menu
// and not the menus above it reaches it at sign-in: with the keys (Alt+A, the
// letters of the menus down to it, the arrows to it and Enter) and with its
// picture button where it has one. Nothing else of those menus is enabled, and
// the picture button of another of their commands is refused.
TEST_P(PermisosAlIngresar, ElComandoConcedidoSeAbreDesdeElMenu)
{
    const int kPlanDeCuentas = 0, kTablas = 8, kNinguno = -1;
    struct Caso {
        const char* tarea;
        std::set<QString> habilitadas; // the coded items enabled at sign-in
        QList<Qt::Key> menus;          // the letters after Alt+A down to its menu
        const char* item;
        const char* ventana;
        int boton;                     // its picture button
        int botonAjeno;                // another command's button of the same menus
    };
    const Caso casos[] = {
        {"010208", {"0102", "010208", "0112"}, {Qt::Key_T}, "MNU_TA_COTIZACIONES", "FrmTaCotizacion", kNinguno, kTablas},
        {"010201", {"0102", "010201", "0112"}, {Qt::Key_T}, "MnuArchivosTablas", "frmTablas", kTablas, kPlanDeCuentas},
        {"010109", {"0101", "010109", "0112"}, {Qt::Key_P, Qt::Key_D}, "MNU_VistasDatosAdicionales", "FrmDefVistas", kNinguno,
         kPlanDeCuentas},
    };
    registrarVentanasDelPrograma();
    con().Insertar("TA_USUARIOS", {{"NOMBRE", "CAJERO"}, {"PASSWORD", CodificaClave("caja1")}, {"SISTEMA", "Rz731p"}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tarea);
        // The administrator grants the one task and saves.
        ingresar("ADMIN");
        ASSERT_TRUE(cargada);
        ControladorMenu::de(*principal)->ejecutarItem("MNU_Tareas");
        auto* t = qobject_cast<FrmTareas*>(ControladorMenu::de(*principal)->servicios().ventanaAbierta("FrmTareas"));
        ASSERT_TRUE(t) << dialogos.ultimo().toStdString();
        prueba::escribir(t->TxtFields, "CAJERO");
        prueba::tecla(t->TxtFields, Qt::Key_Return, QStringLiteral("\r"));
        ASSERT_EQ(t->usuarioCargado(), "CAJERO") << dialogos.ultimo().toStdString();
        t->CmdDesmarcarTodo->click();
        const int fila = int(t->CodigosTareas.indexOf(QString::fromLatin1(c.tarea)));
        ASSERT_GE(fila, 0);
        t->LstTareas->setFocus();
        t->LstTareas->setCurrentRow(fila);
        prueba::tecla(t->LstTareas, Qt::Key_Space, QStringLiteral(" "));
        ASSERT_EQ(t->tareasMarcadas().count(QString::fromLatin1(c.tarea)), 1);
        t->UtilTeb1_ButtonClick("GRABAR");
        ASSERT_TRUE(tareasGuardadas(con(), "CAJERO").count(QString::fromLatin1(c.tarea)));

        // The menu, from the keyboard.
        ingresar("CAJERO");
        ASSERT_TRUE(cargada);
        EXPECT_EQ(codigosHabilitados(), c.habilitadas);
        QMenu* menu = abrirConTeclas(c.menus);
        ASSERT_TRUE(menu);
        QAction* destino = item(c.item);
        ASSERT_TRUE(menu->actions().contains(destino)) << menu->title().toStdString();
        for (int i = 0; i < menu->actions().size() && menu->activeAction() != destino; ++i) QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), destino);
        QTest::keyClick(menu, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(ventanaAbierta(c.ventana)) << dialogos.ultimo().toStdString();
        cerrarMenus();

        // The picture buttons.
        ingresar("CAJERO");
        ASSERT_TRUE(cargada);
        dialogos.mostrados.clear();
        if (c.boton != kNinguno) {
            clicBoton(c.boton);
            EXPECT_TRUE(dialogos.mostrados.isEmpty()) << dialogos.ultimo().toStdString();
            EXPECT_TRUE(ControladorMenu::de(*principal)->servicios().ventanaAbierta(QString::fromLatin1(c.ventana)));
        }
        clicBoton(c.botonAjeno);
        EXPECT_EQ(dialogos.ultimo(), kNoAutorizado);
    }
}

// A command without a task code under a coded menu goes with that menu's own
// grant: "Renumeración de Títulos Copiadores" under "Tablas Operativas del
// Sistema" (0102). A user granted a command of Tablas, every one of them, or
// the main menu above, but not Tablas itself, reaches his commands through
// Tablas and nothing else: Renumeración is disabled at sign-in and refused by
// its name, by its letter (Alt+A, T, then R as often as it takes, and Enter),
// by the arrows and Enter, and by the mouse. Granted Tablas, it opens by each
// of them. A granted command of Tablas opens by the arrows and by the mouse
// either way.
TEST_P(PermisosAlIngresar, ComandoSinCodigoSigueLaTareaDeSuMenu)
{
    enum Camino { PorNombre, Letra, Flechas, Raton };
    const QStringList deTablas = {"010201", "010208", "010202", "010203",   "010204",  "010205",
                                  "010206", "01020601", "01020602", "01020603", "010207"};
    struct Caso {
        QStringList tareas;
        bool renumeracion;
        // Its letter reaches it: "&Renumeración" shares R with "&Referencias"
        // and "Control &Registro", and the menu goes round the items that
        // share a letter only while the one it stands on is enabled.
        bool porLetra;
        const char* concedido; // a granted command of Tablas, and its window
        const char* ventana;
    };
    const Caso casos[] = {
        {{"010208"}, false, false, "MNU_TA_COTIZACIONES", "FrmTaCotizacion"},
        {{"010205"}, false, false, nullptr, nullptr},   // the copy-book titles beside it
        {{"01020602"}, false, false, nullptr, nullptr}, // deeper, through "Libros de I.V.A."
        {QStringList{"01"} + deTablas, false, false, "MnuArchivosTablas", "frmTablas"},
        {{"0102"}, true, true, nullptr, nullptr},       // Tablas opens on it, its one enabled item
        {{"0102", "010201", "010204"}, true, true, "MnuArchivosTablas", "frmTablas"},
        {{"0102", "010208"}, true, false, "MNU_TA_COTIZACIONES", "FrmTaCotizacion"},
    };
    registrarVentanasDelPrograma();
    con().Insertar("TA_USUARIOS", {{"NOMBRE", "CAJERO"}, {"PASSWORD", CodificaClave("caja1")}, {"SISTEMA", "Rz731p"}});
    // Chooses the command by the way given and tells whether its window
    // opened; CAJERO signs in again after a window has opened.
    bool abierta = true;
    const auto abre = [&](Camino camino, const char* nombre, const char* ventana) {
        if (abierta) {
            ingresar("CAJERO");
            EXPECT_TRUE(cargada);
        }
        QAction* destino = item(nombre);
        if (camino == PorNombre) {
            destino->trigger();
            ControladorMenu::de(*principal)->ejecutarItem(QString::fromLatin1(nombre));
        } else {
            QMenu* tablas = abrirConTeclas({Qt::Key_T});
            EXPECT_EQ(tablas, item("MNU_Tablas")->menu());
            if (!tablas) return false;
            if (camino == Raton) {
                QTest::mouseClick(tablas, Qt::LeftButton, Qt::NoModifier, tablas->actionGeometry(destino).center());
            } else {
                for (int i = 0; i < tablas->actions().size() && tablas->activeAction() != destino; ++i)
                    QTest::keyClick(tablas, camino == Letra ? Qt::Key_R : Qt::Key_Down);
                if (tablas->activeAction() == destino) QTest::keyClick(tablas, Qt::Key_Return);
            }
        }
        QApplication::processEvents();
        cerrarMenus();
        abierta = ventanaAbierta(ventana) != nullptr;
        return abierta;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tareas.join(' ').toStdString());
        GrabaTareas(con(), "CAJERO", c.tareas);
        ingresar("CAJERO");
        ASSERT_TRUE(cargada);
        abierta = false;
        EXPECT_EQ(item(kRenumeracion)->isEnabled(), c.renumeracion);
        EXPECT_TRUE(item("MNU_Tablas")->isEnabled());
        EXPECT_TRUE(item("MnuArchivosSalir")->isEnabled());
        for (const char* n : kSinCodigo) EXPECT_TRUE(item(n)->isEnabled()) << n;
        for (const Camino camino : {PorNombre, Letra, Flechas, Raton}) {
            SCOPED_TRACE(camino);
            const bool llega = c.renumeracion && (camino != Letra || c.porLetra);
            EXPECT_EQ(abre(camino, kRenumeracion, "FrmRenumTitCopiadores"), llega) << dialogos.ultimo().toStdString();
            if (c.concedido && camino != Letra) EXPECT_TRUE(abre(camino, c.concedido, c.ventana)) << dialogos.ultimo().toStdString();
        }
    }
}

// The same when the signed-in user's own grants are saved in "Autorización de
// Tareas" and applied at once ("Desea aplicar los cambios Realizados?" Yes):
// Tablas granted enables Renumeración, taken away disables it again while the
// rate table keeps Tablas open for itself.
TEST_P(PermisosAlIngresar, ComandoSinCodigoAlAplicarLasTareasGrabadas)
{
    registrarVentanasDelPrograma();
    con().Insertar("TA_USUARIOS", {{"NOMBRE", "CAJERO"}, {"PASSWORD", CodificaClave("caja1")}, {"SISTEMA", "Rz731p"}});
    GrabaTareas(con(), "CAJERO", {"0108", "010208"});
    ingresar("CAJERO");
    ASSERT_TRUE(cargada);
    ASSERT_FALSE(item(kRenumeracion)->isEnabled());
    ControladorMenu::de(*principal)->ejecutarItem("MNU_Tareas");
    auto* t = qobject_cast<FrmTareas*>(ventanaAbierta("FrmTareas"));
    ASSERT_TRUE(t) << dialogos.ultimo().toStdString();
    const int fila = int(t->CodigosTareas.indexOf("0102"));
    ASSERT_GE(fila, 0);
    for (const bool tablas : {true, false, true}) {
        SCOPED_TRACE(tablas);
        // The user's saved grants, loaded again after each save.
        prueba::escribir(t->TxtFields, "CAJERO");
        prueba::tecla(t->TxtFields, Qt::Key_Return, QStringLiteral("\r"));
        ASSERT_EQ(t->usuarioCargado(), "CAJERO") << dialogos.ultimo().toStdString();
        ASSERT_EQ(t->tareasMarcadas().contains("0102"), !tablas);
        t->LstTareas->setFocus();
        t->LstTareas->setCurrentRow(fila);
        prueba::tecla(t->LstTareas, Qt::Key_Space, QStringLiteral(" "));
        ASSERT_EQ(t->tareasMarcadas().contains("0102"), tablas);
        dialogos.mostrados.clear();
        dialogos.respuestas.enqueue(plataforma::vbYes);
        t->UtilTeb1_ButtonClick("GRABAR");
        EXPECT_EQ(dialogos.ultimo(), "Desea aplicar los cambios Realizados?");
        EXPECT_EQ(item(kRenumeracion)->isEnabled(), tablas);
        EXPECT_TRUE(item("MNU_Tablas")->isEnabled());
        EXPECT_TRUE(item("MNU_TA_COTIZACIONES")->isEnabled());
        EXPECT_FALSE(item("MnuArchivosTablas")->isEnabled());
        EXPECT_TRUE(item("MnuArchivosSalir")->isEnabled());
        for (const char* n : kSinCodigo) EXPECT_TRUE(item(n)->isEnabled()) << n;
        ControladorMenu::de(*principal)->ejecutarItem(QString::fromLatin1(kRenumeracion));
        QApplication::processEvents();
        QWidget* renumeracion = ventanaAbierta("FrmRenumTitCopiadores");
        EXPECT_EQ(renumeracion != nullptr, tablas);
        if (renumeracion) {
            renumeracion->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            ASSERT_FALSE(ventanaAbierta("FrmRenumTitCopiadores"));
        }
    }
}

// A user created through "Usuarios" (0107) gets every task: at his first
// sign-in every coded command is enabled.
TEST_P(PermisosAlIngresar, UsuarioCreadoEnUsuariosIngresaConTodo)
{
    ingresar("ADMIN");
    ASSERT_TRUE(cargada);
    ControladorMenu::de(*principal)->ejecutarItem("MNU_Usuarios");
    auto* w = qobject_cast<frmTA_Usuarios*>(ControladorMenu::de(*principal)->servicios().ventanaAbierta("frmTA_Usuarios"));
    ASSERT_TRUE(w) << dialogos.ultimo().toStdString();
    ASSERT_EQ(w->paso(), 2); // the demo's users are listed
    w->CmdCrearNuevo->click();
    ASSERT_EQ(w->paso(), 0);
    prueba::escribir(w->campo("Usuario"), "CAJERO");
    w->CmdSiguiente->click();
    ASSERT_EQ(w->paso(), 1) << dialogos.ultimo().toStdString();
    prueba::escribir(w->campo("PASSWORD"), "caja1");
    prueba::escribir(w->campo("confirmacion"), "caja1");
    w->CmdSiguiente->click();
    ASSERT_EQ(w->paso(), 2) << dialogos.ultimo().toStdString();
    EXPECT_EQ(tareasGuardadas(con(), "CAJERO"), todasLasTareas());

    ingresar("CAJERO");
    ASSERT_TRUE(cargada);
    todasHabilitadas();
}

// The built-in supervisor keeps every command within a session too: his own
// grants saved in the task window (he has no row, so none is checked) and
// applied at once take none away.
TEST_P(PermisosAlIngresar, SupervisorConservaTodoAlGrabarSusTareas)
{
    frmMDI& w = ingresar("SUPERVISOR TEBRINO KD");
    ASSERT_TRUE(cargada);
    todasHabilitadas();
    FrmTareas t(*w.contexto(), &w);
    t.TxtFields->setText("SUPERVISOR TEBRINO KD");
    t.Campo_Valida();
    ASSERT_EQ(t.usuarioCargado(), "SUPERVISOR TEBRINO KD");
    dialogos.respuestas.enqueue(plataforma::vbYes);
    t.UtilTeb1_ButtonClick("GRABAR");
    EXPECT_EQ(dialogos.ultimo(), "Desea aplicar los cambios Realizados?");
    todasHabilitadas();
    EXPECT_TRUE(item("MNU_Tareas")->isEnabled());
    EXPECT_TRUE(item(kRenumeracion)->isEnabled());
}

// The users window worked with the keyboard alone: Tab goes round its controls
// and never stops on the window's frame; after a user is deleted (the buttons
// locked meanwhile) the keyboard is back on a control of the window.
TEST_P(PermisosAlIngresar, UsuariosConElTecladoNoQuedaEnElMarco)
{
    frmMDI& w = ingresar("ADMIN");
    ASSERT_TRUE(cargada);
    ControladorMenu::de(w)->ejecutarItem("MNU_Usuarios");
    QApplication::processEvents();
    auto* u = qobject_cast<frmTA_Usuarios*>(ControladorMenu::de(w)->servicios().ventanaAbierta("frmTA_Usuarios"));
    ASSERT_TRUE(u);
    QApplication::setActiveWindow(&w);
    const auto enLaVentana = [u] {
        QWidget* f = QApplication::focusWidget();
        return f && u->isAncestorOf(f) && f->isVisible() && f->isEnabled();
    };
    u->CmdCancelar->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(enLaVentana());
    for (int i = 0; i < 12; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        QApplication::processEvents();
        ASSERT_TRUE(enLaVentana()) << i << " " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nada");
    }
    ASSERT_GE(u->LstUsuarios->count(), 1);
    u->LstUsuarios->setCurrentRow(u->LstUsuarios->count() - 1);
    u->CmdEliminar->setFocus(Qt::TabFocusReason);
    dialogos.respuestas.enqueue(plataforma::vbYes);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(u->CmdEliminar, &enter);
    QApplication::processEvents();
    EXPECT_EQ(dialogos.ultimo(), "Realmente Desea eliminar a este usuario");
    EXPECT_TRUE(enLaVentana()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nada");
}

// A company of the previous version is brought up to date when the program
// opens it: each user of this program with no grant row at all is granted
// every task, so that nobody who could work before is locked out; users with
// grants keep exactly theirs; the supervisor and other programs' users get none.
TEST_P(PermisosAlIngresar, ActualizacionDaTodasLasTareasAQuienNoTeniaNinguna)
{
    const int anterior = 13; // the version before the step that grants them (014)
    DatosConexion d;
    QString error;
    {
        Conexion vieja;
        ASSERT_TRUE(empresaAnterior(vieja, anterior, true, &d, &error)) << error.toStdString();
        ASSERT_EQ(EsquemaEmpresa(vieja).versionEsquema(), anterior);
        ASSERT_TRUE(tareasGuardadas(vieja, "ADMIN").empty()); // as the demo had it
        // Written by other programs: blanks around the name, another program's user.
        vieja.Insertar("TA_USUARIOS", {{"NOMBRE", " Cajero "}, {"PASSWORD", CodificaClave("x")}, {"SISTEMA", "Rz731p"}});
        vieja.Insertar("TA_USUARIOS", {{"NOMBRE", "AJENO"}, {"PASSWORD", CodificaClave("x")}, {"SISTEMA", "Rz731r"}});
        vieja.Cerrar();
    }

    ingresar("ADMIN", &d);
    ASSERT_TRUE(cargada) << dialogos.ultimo().toStdString();
    EXPECT_EQ(EsquemaEmpresa(con()).versionEsquema(), EsquemaEmpresa::versionEsquemaPrograma());
    todasHabilitadas();
    EXPECT_EQ(tareasGuardadas(con(), "ADMIN"), todasLasTareas());
    EXPECT_EQ(tareasGuardadas(con(), "Cajero"), todasLasTareas());
    EXPECT_EQ(tareasGuardadas(con(), "CONTADOR").size(), 21u);
    EXPECT_EQ(tareasGuardadas(con(), "OPERADOR"), (std::set<QString>{"0501", "0505"}));
    EXPECT_TRUE(tareasGuardadas(con(), "AJENO").empty());
    EXPECT_TRUE(tareasGuardadas(con(), "SUPERVISOR TEBRINO KD").empty());
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM TA_TAREAS WHERE TRIM(USUARIO) <> USUARIO").toInt(), 0); // names stored trimmed

    ingresar("cajero", &d);
    ASSERT_TRUE(cargada);
    todasHabilitadas();

    principal.reset();
    con().Cerrar();
    if (motor() == Motor::SQLite) QFile::remove(d.dbName + QStringLiteral(".v%1.bak").arg(anterior));
    eliminarEmpresa(d, &error);
}

VEXA_AMBOS_MOTORES(PermisosAlIngresar);
