#include "CamposSinNulos.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

namespace vexa::plataforma {

namespace {

class SinNulos : public QObject {
public:
    SinNulos() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A line edit is watched from the first time it is dressed for the
        // screen (every one a window shows) or takes the keyboard.
        if (e->type() != QEvent::Polish && e->type() != QEvent::FocusIn) return false;
        if (auto* caja = qobject_cast<QLineEdit*>(o)) {
            connect(caja, &QLineEdit::textChanged, this, &SinNulos::alCambiar, Qt::UniqueConnection);
            limpiar(caja); // what was set before
        }
        return false;
    }

private:
    void alCambiar()
    {
        if (auto* caja = qobject_cast<QLineEdit*>(sender())) limpiar(caja);
    }

    static void limpiar(QLineEdit* caja)
    {
        const QString texto = caja->text();
        if (!texto.contains(QChar(u'\0'))) return;
        const int cursor = caja->cursorPosition();
        const int antes = int(texto.left(cursor).count(QChar(u'\0')));
        const bool modificado = caja->isModified();
        QString limpio = texto;
        limpio.remove(QChar(u'\0'));
        caja->setText(limpio); // changed again, now without it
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
