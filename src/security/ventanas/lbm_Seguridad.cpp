#include "lbm_Seguridad.h"

#include "ContextoEmpresa.h"
#include "Usuarios.h"
#include "Utilidades.h"

#include <QAction>
#include <QWidget>

#include <algorithm>

namespace vexa {

namespace {
bool esSeparador(const QAction* a) { return a->isSeparator() || a->text().trimmed() == QLatin1String("-"); }

void aplicarConcedidas(const QSet<QString>& concedidas, const QList<QAction*>& items)
{
    for (QAction* a : items) {
        if (a->property(PROPIEDAD_SIEMPRE_HABILITADO).toBool() || a->property(PROPIEDAD_SIEMPRE_DESHABILITADO).toBool()) continue;
        if (const auto habilitada = TareaHabilitada(concedidas, tagDe(a))) a->setEnabled(*habilitada);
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
