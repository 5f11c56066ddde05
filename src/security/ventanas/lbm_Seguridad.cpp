#include "lbm_Seguridad.h"

#include "ContextoEmpresa.h"
#include "Usuarios.h"
#include "Utilidades.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace vexa {

namespace {
bool esSeparador(const QAction* a) { return a->isSeparator() || a->text().trimmed() == QLatin1String("-"); }

bool fijoPorDiseno(const QAction* a)
{
    return a->property(PROPIEDAD_SIEMPRE_HABILITADO).toBool() || a->property(PROPIEDAD_SIEMPRE_DESHABILITADO).toBool();
}

// The item whose submenu holds each item (items at the top have none).
QHash<const QAction*, QAction*> padresDe(const QList<QAction*>& items)
{
    QHash<const QMenu*, QAction*> deSubmenu;
    for (QAction* a : items)
        if (QMenu* m = a->menu()) deSubmenu.insert(m, a);
    QHash<const QAction*, QAction*> r;
    for (QAction* a : items)
        for (QObject* o : a->associatedObjects())
            if (QAction* p = deSubmenu.value(qobject_cast<QMenu*>(o))) {
                r.insert(a, p);
                break;
            }
    return r;
}

// What the grants decide for an item: a coded item below the main menus by its
// own code; a command without a code by the code of the nearest coded menu
// above it, so that a menu enabled only to reach a granted command lets
// through nothing else. Nothing for the main menus, the menus without a code
// and the commands with no coded menu above them.
std::optional<bool> decididaPor(const QSet<QString>& concedidas, QAction* a, const QHash<const QAction*, QAction*>& padres)
{
    const QString tarea = tagDe(a).trimmed();
    if (!tarea.isEmpty()) return TareaHabilitada(concedidas, tarea);
    if (a->menu() || esSeparador(a)) return std::nullopt;
    for (QAction* p = padres.value(a); p; p = padres.value(p))
        if (const QString delMenu = tagDe(p).trimmed(); !delMenu.isEmpty()) return concedidas.contains(delMenu.toUpper());
    return std::nullopt;
}

void aplicarConcedidas(const QSet<QString>& concedidas, const QList<QAction*>& items)
{
    const auto padres = padresDe(items);
    for (QAction* a : items) {
        if (fijoPorDiseno(a)) continue;
        if (const auto habilitada = decididaPor(concedidas, a, padres)) a->setEnabled(*habilitada);
    }
    // A granted command can always be reached: every coded menu above it is
    // enabled, whatever that menu's own grant (the main menus and the menus
    // without a code stay as they are, as above). The menus' other commands
    // keep their own state.
    for (QAction* a : items) {
        if (a->menu() || esSeparador(a) || !a->isVisible() || !a->isEnabled()) continue;
        if (!TareaHabilitada(concedidas, tagDe(a)).value_or(false)) continue;
        for (QAction* p = padres.value(a); p; p = padres.value(p))
            if (!fijoPorDiseno(p) && TareaHabilitada(concedidas, tagDe(p))) p->setEnabled(true);
    }
}
} // namespace

QString tagDe(const QObject* item) { return item ? item->property(PROPIEDAD_TAG).toString() : QString(); }
void fijarTag(QObject* item, const QString& tag) { item->setProperty(PROPIEDAD_TAG, tag); }

QList<QAction*> itemsMenu(const QWidget& formulario)
{
    QList<QAction*> r;
    for (QAction* a : formulario.findChildren<QAction*>())
        if (a->property(PROPIEDAD_ORDEN_MENU).isValid()) r.append(a);
    std::stable_sort(r.begin(), r.end(), [](QAction* x, QAction* y) {
        return x->property(PROPIEDAD_ORDEN_MENU).toInt() < y->property(PROPIEDAD_ORDEN_MENU).toInt();
    });
    return r;
}

void InicializaTareasMenu(const QList<QAction*>& items)
{
    for (QAction* a : items) {
        if (esSeparador(a)) continue;
        QString caption, tarea;
        if (!SeparaTarea(a->text(), caption, tarea)) continue;
        fijarTag(a, tarea);
        a->setText(caption);
    }
}

void InicializaTareasMenu(const QWidget& f) { InicializaTareasMenu(itemsMenu(f)); }

bool AsignaTodasLasTareas(const QString& usuario, const QList<QAction*>& items, Conexion& con)
{
    QStringList tareas;
    for (QAction* a : items) tareas << tagDe(a);
    try {
        GrabaTareas(con, usuario, tareas);
        return true;
    } catch (const std::exception& e) {
        Utilidades::InformaError(e, QStringLiteral("AsignaTodasLasTareas"));
        return false;
    }
}

bool AsignaTodasLasTareas(const QString& u, const QWidget& f, Conexion& con) { return AsignaTodasLasTareas(u, itemsMenu(f), con); }

void AplicaPermisos(const QString& usuario, const QList<QAction*>& items, Conexion& con)
{
    // The built-in supervisor keeps every command, at sign-in and afterwards.
    if (EsUsuarioSupervisor(usuario)) return;
    aplicarConcedidas(TareasConcedidas(con, usuario), items);
}

void AplicaPermisos(const QString& u, const QWidget& f, Conexion& con) { AplicaPermisos(u, itemsMenu(f), con); }

void AplicaPermisosAlIngresar(const QString& usuario, const QList<QAction*>& items, Conexion& con)
{
    if (EsUsuarioSupervisor(usuario)) return;
    // Nothing is granted until the grants have been read: a failure reading
    // them leaves the coded commands disabled.
    NiegaTareas(usuario, items);
    AplicaPermisos(usuario, items, con);
}

void AplicaPermisosAlIngresar(const QString& u, const QWidget& f, Conexion& con) { AplicaPermisosAlIngresar(u, itemsMenu(f), con); }

void NiegaTareas(const QString& usuario, const QList<QAction*>& items)
{
    if (!EsUsuarioSupervisor(usuario)) aplicarConcedidas({}, items);
}

void NiegaTareas(const QString& u, const QWidget& f) { NiegaTareas(u, itemsMenu(f)); }

void RegistraEgreso(ContextoEmpresa& ctx, const QWidget& ventana)
{
    RegistraEgreso(ctx.con(), ctx.usuario, ventana.objectName(), ventana.windowTitle());
}

} // namespace vexa
