#include "BotonesConEnter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace vexa::plataforma {

namespace {

class EnterEnBotones : public QObject {
public:
    EnterEnBotones() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            // A button the keyboard (or the window, on Enter in a field) moved to
            // shows its focus frame: Qt draws it only after a Tab typed in that window.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (auto* b = qobject_cast<QPushButton*>(o);
                b && r != Qt::MouseFocusReason && r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason &&
                !b->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
                b->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                b->update();
            }
            return false;
        }
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* b = qobject_cast<QPushButton*>(o);
        // A button's menu opens as Qt's own does.
        if (!b || b->menu() || !b->hasFocus() || !b->isEnabled() || !b->isVisible()) return false;
        if (!k->isAutoRepeat()) b->click();
        return true;
    }
};

} // namespace

void enterPulsaBotones()
{
    static EnterEnBotones* filtro = new EnterEnBotones;
    Q_UNUSED(filtro);
}

} // namespace vexa::plataforma
