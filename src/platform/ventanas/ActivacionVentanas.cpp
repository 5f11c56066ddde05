#include "ActivacionVentanas.h"

#include "DialogosQt.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace vexa::plataforma {

namespace {

bool esVentanaPropia(const QWidget* w)
{
    if (!w || !w->isWindow()) return false;
    const Qt::WindowType t = w->windowType();
    // Menus, lists and tips come and go over a window that stays active.
    return t != Qt::Popup && t != Qt::ToolTip && t != Qt::Desktop;
}

bool sirve(const QWidget* w, const QWidget* cerrada)
{
    return w && w != cerrada && w->isVisible() && esVentanaPropia(w);
}

class Activacion : public QObject {
public:
    Activacion() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type tipo = e->type();
        if (tipo != QEvent::WindowActivate && tipo != QEvent::Hide && tipo != QEvent::Show) return false;
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!esVentanaPropia(w)) return false;
        if (tipo == QEvent::Show) {
            // A window the program opens takes the keyboard (a listing, a
            // viewer), unless it is made to open in the background.
            if (!e->spontaneous() && !w->testAttribute(Qt::WA_ShowWithoutActivating) &&
                w->windowType() != Qt::SplashScreen && QApplication::activeWindow() != w)
                w->activateWindow();
            return false;
        }
        if (tipo == QEvent::WindowActivate) {
            // The window it took over from, while that one is still shown.
            if (ultima_ && ultima_ != w && ultima_->isVisible() && !anterior_.contains(w)) {
                anterior_.insert(w, ultima_);
                connect(w, &QObject::destroyed, this, &Activacion::olvidar, Qt::UniqueConnection);
            }
            ultima_ = w;
            return false;
        }
        // Hidden by the desktop (minimised): the desktop decides what follows.
        if (e->spontaneous()) return false;
        QWidget* activa = QApplication::activeWindow();
        if (activa && activa != w) return false; // another window already has it
        QWidget* s = siguiente(w);
        anterior_.remove(w); // shown again later, it takes over from whoever is active then
        if (s) {
            s->activateWindow();
            // At once: keys that come before the desktop's answer find it active.
            if (QApplication::activeWindow() != s) QApplication::setActiveWindow(s);
        }
        return false;
    }

private:
    // The window that takes over from 'cerrada', just hidden: null when none is shown.
    QWidget* siguiente(QWidget* cerrada) const
    {
        if (QWidget* m = QApplication::activeModalWidget(); sirve(m, cerrada)) return m;
        if (const auto i = anterior_.constFind(cerrada); i != anterior_.cend() && sirve(i->data(), cerrada)) return i->data();
        if (QWidget* p = cerrada->parentWidget() ? cerrada->parentWidget()->window() : nullptr; sirve(p, cerrada)) return p;
        if (QWidget* p = ventanaPrincipal(); sirve(p, cerrada)) return p;
        return nullptr;
    }

    void olvidar(QObject* w) { anterior_.remove(w); }

    QPointer<QWidget> ultima_;
    QHash<QObject*, QPointer<QWidget>> anterior_;
};

} // namespace

void devolverActivacionAlCerrar()
{
    static Activacion* activacion = new Activacion; // lives as long as the program
    Q_UNUSED(activacion);
}

} // namespace vexa::plataforma
