#pragma once
// Access keys (the underlined letters, Alt+letter) while a child window is
// active. The menu bar and the child's buttons live in one main window, so Qt
// holds both Alt+letter shortcuts in the same window and takes a shared letter
// as ambiguous: each press goes to the other owner (the menu on one, only the
// focus to the button on the next). Here the active child comes first: the
// letter of one of its visible, enabled buttons, tab pages, group boxes or
// labels with a buddy acts on it, as an unshared letter would; a letter the
// child does not use goes on to the main menu, as does Alt pressed alone. F10
// that the child does not take itself opens the main menu's first menu. An
// Alt+letter that nothing takes types nothing into a field. Tab and Shift+Tab
// go round a child's controls, never stopping on its frame.
#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QMdiArea;
class QMenuBar;
class QWidget;

namespace vexa {

// One owner of an underlined letter inside a window: a button, a label with a
// buddy, a group box, or a tab page (its tab bar and the page's index).
struct DestinoTecla {
    QWidget* control = nullptr;
    int pestana = -1;
};

// The visible, enabled owners under 'raiz' (itself included) whose underlined
// letter is the key (Alt+letter), in the order of the widget tree.
QList<DestinoTecla> destinosDeTecla(QWidget* raiz, QKeyCombination tecla);

// What the letter does: with one owner, a button is pressed (shown pressed,
// then clicked, as a click does), a label's buddy takes the focus (a buddy
// button is also pressed), a tab page opens, a group box takes the focus (a
// checkable one is toggled). Several owners share the letter: each press moves
// the focus to the next of them and presses nothing.
void activarDestinos(const QList<DestinoTecla>& destinos);

// The main window's keyboard watch (one per main window; it watches the
// application's key events while it lives).
class TeclasAcceso : public QObject {
public:
    TeclasAcceso(QWidget& principal, QMdiArea& area, QMenuBar& barra);
    ~TeclasAcceso() override;

    // Opens the menu bar's first visible, enabled menu (F10).
    void abrirMenu();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The owners in the active child for an Alt+letter key that came to a
    // widget inside that child (or to the main window itself, nothing having
    // the focus); empty otherwise.
    QList<DestinoTecla> destinos(QObject* receptor, const QKeyEvent& k) const;
    // The focus Tab brought to a child window's frame goes round to its controls.
    bool tabEnElMarco(QObject* o, QEvent* e);

    QWidget& principal_;
    QPointer<QMdiArea> area_;
    QPointer<QMenuBar> barra_;
};

} // namespace vexa
