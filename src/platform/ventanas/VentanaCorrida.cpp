/*
 * Implements the run guard and the window built on it. correr saves the title, locks what
 * deshabilitar registered, marks the run and runs the order under the wait cursor. Local objects'
 * destructors restore everything, so an exception still unlocks the window. The connection variant
 * also hooks the connection's wait callback for the length of the run. An event filter on the
 * window refuses Close while a run lasts, and VentanaCorrida owns one guard as a child and
 * forwards its signal.
 */
#include "VentanaCorrida.h"

#include "Conexion.h"
#include "Dialogos.h"
#include "Errores.h"
#include "ProgresoVentana.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>

namespace vexa {

// ---------------------------------------------------------------- the run guard

CorridaVentana::CorridaVentana(QWidget& ventana) : QObject(&ventana), ventana_(ventana)
{
    // As a child of the window, the guard is deleted with it; the filter sees every Close sent to
    // the window before the window's closeEvent does.
    ventana_.installEventFilter(this);
}

CorridaVentana::~CorridaVentana() = default;

void CorridaVentana::deshabilitar(QList<QWidget*> comandos, QList<QLineEdit*> campos, QTabWidget* pestanas,
                                  ParteBloqueable* parte)
{
    comandos_.clear();
    // Stored as QPointer, so habilitar skips a control that was deleted after registration.
    for (QWidget* w : comandos) comandos_ << w;
    campos_.clear();
    for (QLineEdit* t : campos) campos_ << t;
    pestanas_ = pestanas;
    parte_ = parte;
}

bool CorridaVentana::eventFilter(QObject* o, QEvent* e)
{
    if (corriendo_ && e->type() == QEvent::Close) {
        e->ignore();
        return true;
    }
    return QObject::eventFilter(o, e);
}

void CorridaVentana::habilitar(bool si)
{
    for (const auto& w : comandos_)
        if (w) w->setEnabled(si);
    for (const auto& t : campos_)
        if (t) t->setReadOnly(!si);
    if (pestanas_) pestanas_->tabBar()->setEnabled(si);
    if (parte_) parte_->bloquear(!si);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(ventana_.parentWidget())) {
        const bool visible = sub->isVisible();
        Qt::WindowFlags f = sub->windowFlags();
        f.setFlag(Qt::WindowCloseButtonHint, si);
        sub->setWindowFlags(f);
        // New flags may hide a window: it stays as it was.
        if (visible) sub->show();
    }
}

void CorridaVentana::finEspera()
{
    if (!esperando_) return;
    esperando_ = false;
    ventana_.setWindowTitle(titulo_);
}

void CorridaVentana::correr(Conexion& con, const std::function<void()>& orden)
{
    // Called by the connection while it waits for a lock; only the first call of a wait changes
    // the title, and later calls just report the time and let the window repaint.
    con.setAlEsperar([this](int ms) {
        if (!esperando_) {
            esperando_ = true;
            ventana_.setWindowTitle(titulo_ + QStringLiteral(" - Esperando a otra estación…"));
        }
        emit esperandoBloqueo(ms);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Its destructor removes the hook and restores the title however the run ends, exceptions
    // included.
    struct Fin {
        CorridaVentana& c;
        Conexion& con;
        ~Fin()
        {
            con.setAlEsperar({});
            c.finEspera();
        }
    } fin{*this, con};
    correr(orden);
}

void CorridaVentana::correr(const std::function<void()>& orden)
{
    // While a wait already shows in the title, the saved original is kept instead of the altered
    // title.
    if (!esperando_) titulo_ = ventana_.windowTitle();
    corriendo_ = true;
    habilitar(false);
    struct Fin {
        CorridaVentana& c;
        ~Fin()
        {
            c.corriendo_ = false;
            c.habilitar(true);
        }
    } fin{*this};
    // Built after fin, the cursor is destroyed first, so the wait cursor goes off before the
    // controls come back.
    ventanas::ConCursorEspera cursor;
    orden();
}

// ---------------------------------------------------------------- the window

VentanaCorrida::VentanaCorrida(QWidget* parent) : QWidget(parent), corrida_(new CorridaVentana(*this))
{
    // The window's signal repeats the guard's, so code using the window need not reach the guard.
    connect(corrida_, &CorridaVentana::esperandoBloqueo, this, &VentanaCorrida::esperandoBloqueo);
}

VentanaCorrida::~VentanaCorrida() = default;

void VentanaCorrida::bloquearEnCorrida(QList<QWidget*> comandos, QList<QLineEdit*> campos, QTabWidget* pestanas,
                                       ParteBloqueable* parte)
{
    corrida_->deshabilitar(std::move(comandos), std::move(campos), pestanas, parte);
}

void VentanaCorrida::correr(const std::function<void()>& orden, Conexion* con)
{
    if (con) corrida_->correr(*con, orden);
    else corrida_->correr(orden);
}

void VentanaCorrida::closeEvent(QCloseEvent* e)
{
    if (corriendo()) {
        e->ignore();
        return;
    }
    try {
        // cerrando and accept run whether or not the stamp threw.
        if (registrarEgreso_) registrarEgreso_();
    } catch (const std::exception& ex) {
        Utilidades::registrarDetalle(ex, QStringLiteral("RegistraEgreso"));
        plataforma::dialogos().MsgBox(descripcionDeError(ex), plataforma::vbOKOnly, windowTitle());
    }
    cerrando();
    e->accept();
}

// ---------------------------------------------------------------- the wait cursor and the cancel

namespace ventanas {

ConCursorEspera::ConCursorEspera() { CursorEspera(true); }
ConCursorEspera::~ConCursorEspera() { CursorEspera(false); }

SinCursorEspera::SinCursorEspera() { CursorEspera(false); }
// Pushes one level back, however many were on before the question.
SinCursorEspera::~SinCursorEspera() { CursorEspera(true); }

bool ConfirmarCancelar(ProgresoVentana& progreso, const QString& pregunta, int botones, const QString& titulo,
                       bool apartarCuadro)
{
    SinCursorEspera cursor;
    if (apartarCuadro) progreso.MostrarVentana(false);
    // Any answer other than vbYes resumes the progress box and shows it again if it was put aside.
    const bool si = plataforma::dialogos().MsgBox(pregunta, botones, titulo) == plataforma::vbYes;
    if (!si) {
        progreso.Reanudar();
        if (apartarCuadro) progreso.MostrarVentana(true);
    }
    return si;
}

} // namespace ventanas

} // namespace vexa
