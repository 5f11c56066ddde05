#include "CamposSinNulos.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace vexa::plataforma {

namespace {

const QChar kNul(u'\0');

QString sinNulos(QString s)
{
    s.remove(kNul);
    return s;
}

class SinNulos : public QObject {
public:
    SinNulos() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Polish:
        case QEvent::FocusIn:
            // A line edit is watched from the first time it is dressed for the
            // screen (every one a window shows) or takes the keyboard.
            if (auto* caja = qobject_cast<QLineEdit*>(o)) {
                connect(caja, &QLineEdit::textChanged, this, &SinNulos::alCambiar, Qt::UniqueConnection);
                limpiar(caja); // what was set before
            }
            return false;
        case QEvent::KeyPress: return alTeclear(o, static_cast<QKeyEvent*>(e));
        case QEvent::InputMethod: return alComponer(o, static_cast<QInputMethodEvent*>(e));
        case QEvent::MouseButtonRelease: return alSoltarBoton(o, static_cast<QMouseEvent*>(e));
        case QEvent::Show: alMostrarMenu(o); return false;
        default: return false;
        }
    }

private:
    // The line edit that takes what 'o' receives: itself, or the text box of
    // an editable list box (which hands its keys on to it by hand); none when
    // the box judges what comes in itself (a validator or an input mask sees
    // the NUL and refuses the whole of it, as any other refused character).
    static QLineEdit* cajaDe(QObject* o)
    {
        auto* caja = qobject_cast<QLineEdit*>(o);
        if (!caja)
            if (auto* lista = qobject_cast<QComboBox*>(o)) caja = lista->lineEdit();
        if (!caja || caja->isReadOnly() || caja->validator() || !caja->inputMask().isEmpty()) return nullptr;
        return caja;
    }

    // What is typed or pasted is taken without its NULs before the line edit
    // takes it, so that its maximum length is applied to what is left: "0",
    // NUL, "002" pasted into a box of four is "0002", not "000".
    static bool pegar(QLineEdit* caja, QClipboard::Mode modo)
    {
        const QString texto = QGuiApplication::clipboard()->text(modo);
        if (!texto.contains(kNul)) return false; // the line edit's own paste
        caja->insert(sinNulos(texto)); // replaces the selection, as a paste
        return true;
    }

    bool alTeclear(QObject* o, QKeyEvent* k)
    {
        QLineEdit* caja = cajaDe(o);
        if (!caja) return false;
        if (k->matches(QKeySequence::Paste)) {
            const bool seleccion = k->key() == Qt::Key_Insert && k->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                                   QGuiApplication::clipboard()->supportsSelection();
            if (!pegar(caja, seleccion ? QClipboard::Selection : QClipboard::Clipboard)) return false;
            k->accept();
            return true;
        }
        if (!k->text().contains(kNul)) return false;
        // The same key with the rest of its text (none: it types nothing).
        QKeyEvent otra(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(), k->nativeModifiers(),
                       sinNulos(k->text()), k->isAutoRepeat(), quint16(k->count()), k->device());
        QCoreApplication::sendEvent(o, &otra);
        k->setAccepted(true);
        return true;
    }

    bool alComponer(QObject* o, QInputMethodEvent* m)
    {
        if (!m->commitString().contains(kNul) || !cajaDe(o)) return false;
        QInputMethodEvent otra(m->preeditString(), m->attributes());
        otra.setCommitString(sinNulos(m->commitString()), m->replacementStart(), m->replacementLength());
        QCoreApplication::sendEvent(o, &otra);
        m->setAccepted(otra.isAccepted());
        return true;
    }

    // The middle button pastes the selection where the system keeps one.
    bool alSoltarBoton(QObject* o, QMouseEvent* m)
    {
        if (m->button() != Qt::MiddleButton || !qobject_cast<QLineEdit*>(o)) return false;
        QLineEdit* caja = cajaDe(o);
        if (!caja || !QGuiApplication::clipboard()->supportsSelection()) return false;
        if (!QGuiApplication::clipboard()->text(QClipboard::Selection).contains(kNul)) return false;
        caja->deselect();
        return pegar(caja, QClipboard::Selection);
    }

    // The line edit's own menu: its "paste" goes through the same way.
    void alMostrarMenu(QObject* o)
    {
        auto* menu = qobject_cast<QMenu*>(o);
        if (!menu) return;
        QLineEdit* caja = cajaDe(menu->parentWidget());
        if (!caja || caja != menu->parentWidget()) return;
        // Its item is the one whose click pastes into the box (connected by
        // member or by name, as the Qt version has it).
        for (QAction* accion : menu->actions()) {
            if (!disconnect(accion, &QAction::triggered, caja, &QLineEdit::paste) &&
                !disconnect(accion, SIGNAL(triggered()), caja, SLOT(paste())))
                continue;
            connect(accion, &QAction::triggered, caja, [caja] {
                if (!pegar(caja, QClipboard::Clipboard)) caja->paste();
            });
        }
    }

    void alCambiar()
    {
        if (auto* caja = qobject_cast<QLineEdit*>(sender())) limpiar(caja);
    }

    // What was set by the program (or came by a way not watched above).
    static void limpiar(QLineEdit* caja)
    {
        const QString texto = caja->text();
        if (!texto.contains(kNul)) return;
        const int cursor = caja->cursorPosition();
        const int antes = int(texto.left(cursor).count(kNul));
        const bool modificado = caja->isModified();
        caja->setText(sinNulos(texto)); // changed again, now without it
        caja->setModified(modificado);
        caja->setCursorPosition(cursor - antes);
    }
};

} // namespace

void camposSinNulos()
{
    static SinNulos* filtro = new SinNulos; // lives as long as the program
    Q_UNUSED(filtro);
}

} // namespace vexa::plataforma
