#pragma once
// The program's main window over the test's open company, for the tests that
// open a window the way the operator does: by its menu command. The test
// program links vexa_mainwindow and registers the windows it opens.
//
//   VentanaPrincipalDePrueba principal;
//   auto* w = principal.abrir<frmTablas>("MnuArchivosTablas", "frmTablas");
//   escribir(w->TxtFields[0], "12"); tecla(w->TxtFields[0], Qt::Key_Return);
#include "Dialogos.h"
#include "Entorno.h"
#include "MenuPrincipal.h"
#include "frmMDI.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace vexa::prueba {

class VentanaPrincipalDePrueba {
public:
    VentanaPrincipalDePrueba()
    {
        // A company without a name would start its configuration program.
        plataforma::instalarLanzador(&lanzador);
        cargada = ventana.MDIForm_Load();
        ventana.show();
    }
    ~VentanaPrincipalDePrueba()
    {
        // The windows go before the main window (and its connection state).
        const auto hijas = ventana.mdiArea()->subWindowList();
        for (QMdiSubWindow* s : hijas) delete s;
        plataforma::instalarLanzador(nullptr);
    }
    VentanaPrincipalDePrueba(const VentanaPrincipalDePrueba&) = delete;
    VentanaPrincipalDePrueba& operator=(const VentanaPrincipalDePrueba&) = delete;

    // Runs the menu item as a click does and answers the window it opened
    // (nullptr when none of that class is open), shown and active.
    template <class T> T* abrir(const QString& item, const QString& nombre)
    {
        ControladorMenu* menu = ControladorMenu::de(ventana);
        if (!menu) return nullptr;
        menu->ejecutarItem(item);
        auto* w = qobject_cast<T*>(menu->servicios().ventanaAbierta(nombre));
        if (w) {
            QApplication::setActiveWindow(&ventana);
            if (auto* marco = qobject_cast<QMdiSubWindow*>(w->parentWidget())) ventana.mdiArea()->setActiveSubWindow(marco);
            QApplication::processEvents();
        }
        return w;
    }

    // Signed in as the built-in supervisor, who keeps every command whatever
    // the company's grants.
    static EstadoInicio comoSupervisor()
    {
        EstadoInicio i;
        i.lineaComandos = QStringLiteral("/NoMostrarSlash;SUPERVISOR TEBRINO KD");
        return i;
    }

    frmMDI ventana{comoSupervisor()};
    plataforma::LanzadorGuion lanzador;
    bool cargada = false;
};

// A key pressed on a widget (with the text it types, if any).
inline void tecla(QWidget* w, int k, const QString& texto = QString(), Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, k, m, texto);
    QApplication::sendEvent(w, &e);
    QKeyEvent r(QEvent::KeyRelease, k, m, texto);
    QApplication::sendEvent(w, &r);
}

// Text typed on a widget, one key per character.
inline void escribir(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        int k = Qt::Key_unknown;
        if (c >= u'0' && c <= u'9') k = Qt::Key_0 + (c.unicode() - u'0');
        else if (c.toUpper() >= u'A' && c.toUpper() <= u'Z') k = Qt::Key_A + (c.toUpper().unicode() - u'A');
        else if (c == u' ') k = Qt::Key_Space;
        else if (c == u'-') k = Qt::Key_Minus;
        else if (c == u',') k = Qt::Key_Comma;
        else if (c == u'.') k = Qt::Key_Period;
        tecla(w, k, QString(c));
    }
}

// The program's real message boxes while the object lives, answered as the
// operator does: each box, once it is the active window, gets Enter on
// whatever has its keyboard (its default button); then, as a window manager
// does (the offscreen platform has none), the window that was active before
// the box is active again. 'textos' keeps what each box said, and
// 'conTeclado' whether the box had the keyboard. Given Qt::Key_Escape, each
// box gets Escape instead.
class CajasRespondidasConEnter : public QObject {
public:
    explicit CajasRespondidasConEnter(int teclaRespuesta = Qt::Key_Return)
        : antes_(plataforma::dialogosInstalados()), tecla_(teclaRespuesta)
    {
        plataforma::instalarDialogos(nullptr);
        qApp->installEventFilter(this);
    }
    ~CajasRespondidasConEnter() override
    {
        qApp->removeEventFilter(this);
        plataforma::instalarDialogos(antes_);
    }
    CajasRespondidasConEnter(const CajasRespondidasConEnter&) = delete;
    CajasRespondidasConEnter& operator=(const CajasRespondidasConEnter&) = delete;

    QStringList textos;
    bool conTeclado = true;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* caja = qobject_cast<QMessageBox*>(o);
        if (!caja) return false;
        QPointer<QMessageBox> c(caja);
        if (e->type() == QEvent::Show) {
            previa_ = QApplication::activeWindow();
            // Only against a hang: a box never activated is closed unanswered
            // (and its text is missing from 'textos').
            QTimer::singleShot(30000, caja, [c] {
                if (c && c->isVisible()) c->done(QMessageBox::Ok);
            });
        } else if (e->type() == QEvent::WindowActivate) {
            QTimer::singleShot(0, caja, [this, c] {
                if (!c || !c->isVisible()) return;
                textos << c->text();
                QWidget* foco = QApplication::focusWidget();
                if (!foco || !c->isAncestorOf(foco)) conTeclado = false;
                if (foco) tecla(foco, tecla_, tecla_ == Qt::Key_Escape ? QString(QChar(0x1b)) : QStringLiteral("\r"));
                if (previa_ && previa_ != c && !QApplication::activeWindow()) QApplication::setActiveWindow(previa_);
            });
        }
        return false;
    }

private:
    plataforma::Dialogos* antes_;
    int tecla_;
    QPointer<QWidget> previa_;
};

} // namespace vexa::prueba
