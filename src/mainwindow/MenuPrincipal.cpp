/*
 * Builds the main window's menu and picture buttons and runs their commands. ControladorMenu is a
 * child object of the window, found again by its object name. It turns the flat, level-numbered
 * list from arbolMenu into menu-bar actions and submenus, and sends every command name through
 * despacho_ over the services the window fills in. The picture buttons get callbacks that follow
 * the menu actions' state. Mouse moves over the window's empty areas reset their borders. The free
 * functions are the hooks the main window calls once it has built its widgets.
 */
#include "MenuPrincipal.h"

#include "Dialogos.h"
#include "Entorno.h"
#include "EstadoGlobal.h"
#include "Errores.h"
#include "lbm_Seguridad.h"
#include "Sonido.h"
#include "Utilidades.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QHBoxLayout>
#include <QToolBar>

#include <vector>

namespace vexa {

using namespace plataforma;

// A null services pointer is replaced by a default one. despacho_ keeps a reference to the
// services object owned by servicios_.
ControladorMenu::ControladorMenu(QWidget& ventana, std::unique_ptr<ServiciosMenu> servicios)
    : QObject(&ventana), ventana_(ventana), servicios_(servicios ? std::move(servicios) : std::make_unique<ServiciosMenu>()),
      despacho_(*servicios_)
{
    setObjectName(QStringLiteral("ControladorMenu"));
    // The picture buttons ask the menu: a button counts as enabled only when an action of that
    // name exists and is enabled.
    imagenes_.itemHabilitado = [this](const QString& n) {
        QAction* a = item(n);
        return a && a->isEnabled();
    };
    imagenes_.ejecutarItem = [this](const QString& n) { ejecutarItem(n); };
    imagenes_.desplegarMenu = [this](const QString& n) {
        if (QAction* a = item(n); a && a->menu()) a->menu()->popup(QCursor::pos());
    };
    imagenes_.reproducir = [](const QString& archivo) { sonido().Reproducir(archivo); };
    imagenes_.carpetaSonidos = carpetaPrograma();
}

ControladorMenu::~ControladorMenu() = default;

// Returns null when the window has no controller. It relies on the object name set in the
// constructor.
ControladorMenu* ControladorMenu::de(const QWidget& v) { return v.findChild<ControladorMenu*>(QStringLiteral("ControladorMenu")); }

QAction* ControladorMenu::item(const QString& nombre) const
{
    // Only actions that carry the order property, which construirMenu sets, count as menu items.
    // Any other QAction of the same name under the window is skipped.
    for (QAction* a : ventana_.findChildren<QAction*>(nombre))
        if (a->property(PROPIEDAD_ORDEN_MENU).isValid()) return a;
    return nullptr;
}

void ControladorMenu::ejecutarItem(const QString& nombre)
{
    QAction* a = item(nombre);
    // A disabled item does nothing. A name with no action at all is still dispatched.
    if (a && !a->isEnabled()) return;
    try {
        // Errors from the command end here as a message to the operator. Only std::exception
        // errors are also logged.
        despacho_.ejecutar(nombre);
    } catch (const std::exception& e) {
        Utilidades::registrarDetalle(e, nombre);
        dialogos().MsgBox(QStringLiteral("Ha ocurrido un error : ") + descripcionDeError(e), vbCritical, QStringLiteral("Aviso al operador"));
    } catch (...) {
        dialogos().MsgBox(QStringLiteral("Ha ocurrido un error : error desconocido"), vbCritical, QStringLiteral("Aviso al operador"));
    }
}

void ControladorMenu::construirMenu()
{
    auto* principal = qobject_cast<QMainWindow*>(&ventana_);
    const auto arbol = arbolMenu();
    // menus[k] is the submenu of the open item at level k. For an item at level L, resize keeps
    // levels 0..L-1, so the item is added to the submenu of its nearest shallower item. A jump of
    // more than one level pads with nulls, and the item is then added to no menu.
    std::vector<QMenu*> menus; // the open menu of each level
    for (int n = 0; n < (int)arbol.size(); ++n) {
        const ItemMenu& it = arbol[n];
        auto* a = new QAction(&ventana_);
        // The index in the tree marks the action as a menu item; item() looks for it.
        a->setProperty(PROPIEDAD_ORDEN_MENU, n);
        if (it.esSeparador()) {
            // A separator's caption is "-"; Qt draws separators from the flag alone.
            a->setSeparator(true);
        } else {
            a->setObjectName(QString::fromLatin1(it.nombre));
            // Leaving the program and closing the session stay available whatever the grants.
            if (qstrcmp(it.nombre, "MnuArchivosSalir") == 0 || qstrcmp(it.nombre, "MNU_Sesion") == 0)
                a->setProperty(PROPIEDAD_SIEMPRE_HABILITADO, true);
            a->setText(QString::fromUtf8(it.caption));
            fijarTag(a, QString());
            a->setVisible(!(it.estado & Oculto));
            a->setEnabled(!(it.estado & Deshabilitado));
            // A command disabled by design does nothing: a grant does not enable it.
            if (it.estado & Deshabilitado) a->setProperty(PROPIEDAD_SIEMPRE_DESHABILITADO, true);
            if (it.estado & Marcado) {
                a->setCheckable(true);
                a->setChecked(true);
            }
        }
        menus.resize(it.nivel);
        if (it.nivel == 0) {
            if (principal) principal->menuBar()->addAction(a);
        } else if (!menus.empty() && menus.back()) {
            menus.back()->addAction(a);
        }
        // An item has children exactly when the next entry in the flat list is deeper than it.
        const bool tieneHijos = n + 1 < (int)arbol.size() && arbol[n + 1].nivel > it.nivel;
        if (tieneHijos) {
            auto* m = new QMenu(&ventana_);
            a->setMenu(m);
            menus.push_back(m);
            // The window list is rebuilt every time the Window menu is about to open.
            if (QLatin1String(it.nombre) == QLatin1String("mnuWindow"))
                connect(m, &QMenu::aboutToShow, this, [this, m] { refrescarListaVentanas(m); });
        } else if (!it.esSeparador()) {
            const QString nombre = a->objectName();
            // Leaves go through ejecutarItem, so the disabled check and the error handling apply
            // to menu clicks as well. Submenu owners and separators get no command.
            connect(a, &QAction::triggered, this, [this, nombre] { ejecutarItem(nombre); });
        }
    }
}

void ControladorMenu::refrescarListaVentanas(QMenu* menu)
{
    // The previous list, including its separator, is taken out before the current subwindows are
    // listed again.
    for (QAction* a : listaVentanas_) {
        menu->removeAction(a);
        a->deleteLater();
    }
    listaVentanas_.clear();
    QMdiArea* mdi = servicios_->areaMdi;
    // With no document area, or no subwindows, the menu ends without a separator or a list.
    if (!mdi || mdi->subWindowList().isEmpty()) return;
    listaVentanas_ << menu->addSeparator();
    int n = 0;
    for (QMdiSubWindow* sub : mdi->subWindowList()) {
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == mdi->activeSubWindow());
        // The connection uses the area as its context, so it goes away with the area.
        connect(a, &QAction::triggered, mdi, [mdi, sub] { mdi->setActiveSubWindow(sub); });
        listaVentanas_ << a;
    }
}

void ControladorMenu::construirBotones()
{
    // The buttons use the imagenes_ callbacks set in the constructor. The layout, toolbar or
    // setParent below gives them their parent.
    pct_ = new PctMain(imagenes_);
    pct_->setObjectName(QStringLiteral("PctMainBotones"));
    // The main window's button area, when it has one; else a fixed bar at the top.
    if (auto* area = ventana_.findChild<QWidget*>(QStringLiteral("PctMain"))) {
        auto* l = new QHBoxLayout(area);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(pct_);
        l->addStretch(1);
        area->setMouseTracking(true);
        // Mouse tracking makes moves without a pressed button reach the filter.
        area->installEventFilter(this);
    } else if (auto* principal = qobject_cast<QMainWindow*>(&ventana_)) {
        auto* barra = new QToolBar(principal);
        barra->setObjectName(QStringLiteral("PctMain"));
        barra->setMovable(false);
        barra->setFloatable(false);
        barra->addWidget(pct_);
        principal->addToolBar(Qt::TopToolBarArea, barra);
    } else {
        pct_->setParent(&ventana_);
    }
}

bool ControladorMenu::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove) {
        // The main window's background or the button area outside the pictures.
        imagenes_.InicializaBordes();
        if (pct_) pct_->refrescarBordes();
    }
    // The filter only observes: every event goes on to its receiver.
    return QObject::eventFilter(o, e);
}

namespace {

// The main window's own commands: window arrangement here, the rest through
// the main window's interface.
void comandoDeVentana(VentanaPrincipal& v, const QString& h)
{
    namespace H = herramienta;
    // Any name not matched here goes to organizarVentanas when there is a document area, and that
    // function ignores names it does not know.
    if (h == QLatin1String(H::Salir)) v.salir();
    else if (h == QLatin1String(H::VerBarraHerramientas)) v.alternarBarraHerramientas();
    else if (h == QLatin1String(H::VerBarraStatus)) v.alternarBarraStatus();
    else if (h == QLatin1String(H::VerBarraLicencia)) v.alternarBarraLicencia();
    else if (QMdiArea* mdi = v.areaDocumentos()) organizarVentanas(*mdi, h);
}

} // namespace

void organizarVentanas(QMdiArea& mdi, const QString& h)
{
    namespace H = herramienta;
    // Tiling uses only visible, non-minimised windows. Arranging icons goes through all the
    // minimised ones instead.
    QList<QMdiSubWindow*> abiertas;
    for (QMdiSubWindow* s : mdi.subWindowList())
        if (s->isVisible() && !s->isMinimized()) abiertas << s;
    // Viewport coordinates, with the origin at the area's top-left corner.
    const QRect area = mdi.viewport()->rect();
    if (h == QLatin1String(H::Cascada)) {
        mdi.cascadeSubWindows();
    } else if (h == QLatin1String(H::MosaicoHorizontal) || h == QLatin1String(H::MosaicoVertical)) {
        // Horizontal: one above the other, full width; vertical: side by side, full height.
        const bool horizontal = h == QLatin1String(H::MosaicoHorizontal);
        const int n = int(abiertas.size());
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow* s = abiertas[i];
            if (s->isMaximized()) s->showNormal();
            // The edges are computed separately and each size is the difference between two edges,
            // so the tiles meet and the last one ends at the area's edge. With height 500 and
            // three windows, the tops are 0, 166 and 333 and the heights 166, 167 and 167. With no
            // windows the loop does not run and nothing is divided.
            if (horizontal)
                s->setGeometry(0, area.height() * i / n, area.width(), area.height() * (i + 1) / n - area.height() * i / n);
            else
                s->setGeometry(area.width() * i / n, 0, area.width() * (i + 1) / n - area.width() * i / n, area.height());
        }
    } else if (h == QLatin1String(H::OrganizarIconos)) {
        // Minimised windows in a row along the bottom edge.
        int x = 0;
        for (QMdiSubWindow* s : mdi.subWindowList()) {
            if (!s->isMinimized()) continue;
            // Icons go left to right on one row with no wrapping, so many of them run past the
            // right edge.
            s->move(x, area.height() - s->height());
            x += s->width();
        }
    }
}

// ---------------------------------------------------------------- hooks

void construirMenuPrincipal(QMainWindow& w, VentanaPrincipal& v)
{
    auto* c = ControladorMenu::de(w);
    // An existing controller is reused rather than a second one created.
    if (!c) c = new ControladorMenu(w);
    c->servicios().areaMdi = v.areaDocumentos();
    // The window interface is captured by reference, so it must outlive the controller's services.
    c->servicios().comandoVentanaPrincipal = [&v](const QString& h) { comandoDeVentana(v, h); };
    c->construirMenu();
    c->construirBotones();
    if (QMdiArea* mdi = v.areaDocumentos()) {
        // Moves over the empty document area also reach the controller's filter and reset the
        // button borders.
        mdi->viewport()->setMouseTracking(true);
        mdi->viewport()->installEventFilter(c);
    }
}

void InicializaBordes(QWidget& w)
{
    // Does nothing on a window that has no menu controller.
    if (auto* c = ControladorMenu::de(w)) {
        c->imagenes().InicializaBordes();
        if (c->pctMain()) c->pctMain()->refrescarBordes();
    }
}

void InicializaTareasMenu(QWidget& w) { InicializaTareasMenu(itemsMenu(w)); }

void ocultarItemMenu(QWidget& w, const char* objectName)
{
    // Only hides an action built by construirMenu; an unknown name is ignored.
    if (auto* c = ControladorMenu::de(w))
        if (QAction* a = c->item(QString::fromLatin1(objectName))) a->setVisible(false);
}

} // namespace vexa
