#include "TeclasAcceso.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabBar>

namespace vexa {

namespace {

// The Alt+letter of a caption's underlined letter (none without one; "&&" is a plain "&").
bool esLetraDe(const QString& caption, QKeyCombination tecla)
{
    const QKeySequence s = QKeySequence::mnemonic(caption);
    return s.count() == 1 && s[0] == tecla;
}

bool disponible(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

// The widget a press of the owner gives the focus to (for a group box, the box).
QWidget* focoDe(const DestinoTecla& d)
{
    if (auto* l = qobject_cast<QLabel*>(d.control)) return l->buddy();
    return d.control;
}

bool tieneElFoco(const DestinoTecla& d, const QWidget* actual)
{
    if (!actual) return false;
    if (qobject_cast<QGroupBox*>(d.control)) return d.control == actual || d.control->isAncestorOf(actual);
    return focoDe(d) == actual;
}

void enfocar(QWidget* w)
{
    if (!w || w->focusPolicy() == Qt::NoFocus) return;
    w->setFocus(Qt::ShortcutFocusReason);
    w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

// A group box's letter: the first of its fields in the focus chain takes the focus.
void enfocarDentro(QGroupBox* g)
{
    for (QWidget* w = g->nextInFocusChain(); w && w != g; w = w->nextInFocusChain()) {
        if (g->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && disponible(w)) {
            w->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

void activarUno(const DestinoTecla& d)
{
    QWidget* w = d.control;
    if (auto* t = qobject_cast<QTabBar*>(w); t && d.pestana >= 0) {
        t->setCurrentIndex(d.pestana);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->animateClick();
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        QWidget* compa = l->buddy();
        enfocar(compa);
        if (auto* b = qobject_cast<QAbstractButton*>(compa)) b->animateClick();
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->isCheckable()) {
            g->setChecked(!g->isChecked());
            enfocar(g);
        } else {
            enfocarDentro(g);
        }
    }
}

} // namespace

QList<DestinoTecla> destinosDeTecla(QWidget* raiz, QKeyCombination tecla)
{
    QList<DestinoTecla> r;
    if (!raiz) return r;
    QList<QWidget*> controles{raiz};
    controles += raiz->findChildren<QWidget*>();
    for (QWidget* w : controles) {
        // A window of its own inside (a dialog) keeps its own letters.
        if (w->window() != raiz->window() || !disponible(w)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            const QKeySequence s = b->shortcut();
            if (s.count() == 1 && s[0] == tecla) r.append({w});
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->buddy() && esLetraDe(l->text(), tecla)) r.append({w});
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && t->isTabVisible(i) && esLetraDe(t->tabText(i), tecla)) r.append({w, i});
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (esLetraDe(g->title(), tecla)) r.append({w});
        }
    }
    return r;
}

void activarDestinos(const QList<DestinoTecla>& destinos)
{
    if (destinos.isEmpty()) return;
    if (destinos.size() == 1) {
        activarUno(destinos.front());
        return;
    }
    // Shared: from the one that has the focus to the next.
    const QWidget* actual = QApplication::focusWidget();
    qsizetype i = 0;
    while (i < destinos.size() && !tieneElFoco(destinos[i], actual)) ++i;
    const DestinoTecla& siguiente = destinos[i < destinos.size() ? (i + 1) % destinos.size() : 0];
    if (auto* t = qobject_cast<QTabBar*>(siguiente.control); t && siguiente.pestana >= 0) t->setCurrentIndex(siguiente.pestana);
    if (auto* g = qobject_cast<QGroupBox*>(siguiente.control); g && !g->isCheckable()) enfocarDentro(g);
    else enfocar(focoDe(siguiente));
}

TeclasAcceso::TeclasAcceso(QWidget& principal, QMdiArea& area, QMenuBar& barra)
    : principal_(principal), area_(&area), barra_(&barra)
{
    setObjectName(QStringLiteral("TeclasAcceso"));
    // The keys go to the widget that has the focus: only the application sees them all.
    qApp->installEventFilter(this);
}

TeclasAcceso::~TeclasAcceso() { qApp->removeEventFilter(this); }

void TeclasAcceso::abrirMenu()
{
    if (!barra_ || !barra_->isVisible()) return;
    for (QAction* a : barra_->actions()) {
        if (a->isVisible() && a->isEnabled() && a->menu()) {
            barra_->setActiveAction(a);
            return;
        }
    }
}

QList<DestinoTecla> TeclasAcceso::destinos(QObject* receptor, const QKeyEvent& k) const
{
    if ((k.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return {};
    const int tecla = k.key();
    // A letter, digit or sign: the special keys (Alt itself included) start at Escape.
    if (tecla <= 0 || tecla >= Qt::Key_Escape) return {};
    auto* w = qobject_cast<QWidget*>(receptor);
    if (!w || !area_ || w->window() != &principal_) return {};
    QMdiSubWindow* sub = area_->activeSubWindow();
    if (!sub || !sub->widget()) return {};
    // The key came to the active child, or to the main window or its document
    // area when nothing has the focus (a child that opened with the focus on
    // no field); not to the menu bar or the picture buttons.
    const bool sinFoco = w == &principal_ || w == area_ || w == area_->viewport();
    if (!sinFoco && w != sub && !sub->isAncestorOf(w)) return {};
    return destinosDeTecla(sub->widget(), QKeyCombination(Qt::AltModifier, Qt::Key(tecla)));
}

// Tab or Shift+Tab past a child window's last (first) control came to the
// child's frame, which takes the focus but shows none: Tab goes round the
// child's own controls instead, to its first (last) one.
bool TeclasAcceso::tabEnElMarco(QObject* o, QEvent* e)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(o);
    if (!sub || !area_ || sub->mdiArea() != area_ || !sub->widget()) return false;
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    if (r != Qt::TabFocusReason && r != Qt::BacktabFocusReason) return false;
    QWidget* hija = sub->widget();
    QWidget* elegido = nullptr;
    for (QWidget* w = hija->nextInFocusChain(); w && w != hija; w = w->nextInFocusChain()) {
        if (!hija->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (w->focusProxy()) continue; // reached through its owner
        elegido = w;
        if (r == Qt::TabFocusReason) break; // the first; Shift+Tab keeps looking for the last
    }
    if (!elegido) return false;
    elegido->setFocus(r);
    return true;
}

bool TeclasAcceso::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type tipo = e->type();
    if (tipo == QEvent::FocusIn) return tabEnElMarco(o, e);
    if (tipo != QEvent::ShortcutOverride && tipo != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // F10 that nothing in the child took has come up to the main window.
    if (tipo == QEvent::KeyPress && o == &principal_ && k->key() == Qt::Key_F10 &&
        (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        abrirMenu();
        return true;
    }
    const QList<DestinoTecla> d = destinos(o, *k);
    if (d.isEmpty()) {
        // An Alt+letter that no control and no menu took comes as a plain key
        // press, and a text field would type its letter: it does nothing.
        auto* w = qobject_cast<QWidget*>(o);
        const bool soloAlt = (k->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
        return tipo == QEvent::KeyPress && soloAlt && w && (w == &principal_ || principal_.isAncestorOf(w)) &&
               !k->text().isEmpty() && k->text().front().isLetterOrNumber();
    }
    // Taking the override keeps the shortcut map out: the key then comes as a
    // key press, and that acts.
    k->accept();
    if (tipo == QEvent::KeyPress) activarDestinos(d);
    return true;
}

} // namespace vexa
