/*
 * A report window that takes a range of users, from two editable combo boxes, and a range of entry
 * dates, then sends the access-log report to the screen or the printer. Toolbar clicks arrive at
 * TBarRep1_Event9, which calls EmitirReporte, close or ConsultaCampo. campoConFoco records in
 * actual_ which date box had the focus last, and ConsultaCampo and the toolbar's first state
 * depend on that value. While a report runs, ocupado_ blocks further toolbar clicks and closing.
 */
#include "RP_Acceso.h"

#include "AjustesPrograma.h"
#include "CamposFormulario.h"
#include "CfgVentanas.h"
#include "ContextoEmpresa.h"
#include "ControlesFormulario.h"
#include "Dialogos.h"
#include "MotorReportes.h"
#include "ReporteAcceso.h"
#include "TBarRep.h"
#include "Usuarios.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vexa {

using namespace plataforma;

RP_Acceso::RP_Acceso(ContextoEmpresa& ctx, QWidget* parent)
    : QWidget(parent), UsuarioSupervisor(vexa::UsuarioSupervisor()), ctx_(ctx),
      campos_(new CamposFormulario(this, ctx.soloMayusculas))
{
    setObjectName(QStringLiteral("RP_Acceso"));
    setWindowTitle(QStringLiteral("Reporte Control de Acceso Usuarios"));
    TBarRep1 = new TBarRep(this);
    connect(TBarRep1, &TBarRep::ButtonClick, this, &RP_Acceso::TBarRep1_Event9);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Usuario desde:"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Usuario hasta:"), this), 1, 0);
    // Each box is editable with NoInsert, so a typed name is read through currentText but never
    // added to the list; the event filter handles its Enter and toolbar keys.
    for (int i = 0; i < 2; ++i) {
        Cmb_U[i] = new QComboBox(this);
        Cmb_U[i]->setObjectName(QStringLiteral("Cmb_U_%1").arg(i));
        Cmb_U[i]->setEditable(true);
        Cmb_U[i]->setInsertPolicy(QComboBox::NoInsert);
        Cmb_U[i]->installEventFilter(this);
        g->addWidget(Cmb_U[i], i, 1);
    }
    const char* campos[] = {"FECHA_DESDE", "FECHA_HASTA"};
    const char* etiquetas[] = {"Fecha de ingreso desde:", "Fecha de ingreso hasta:"};
    cajas_ = new ArregloCajas(QStringLiteral("TxtFields"), this);
    for (int i = 0; i < 2; ++i) {
        QLineEdit* e = cajas_->agregar(this, {QString::fromLatin1(campos[i]), QStringLiteral("FECHA"), 10});
        e->setProperty(ControlesFormulario::propiedadFiltro(), QStringLiteral("FECHA"));
        e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        TxtFields.push_back(e);
        g->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), this), 2 + i, 0);
        g->addWidget(e, 2 + i, 1);
    }
    // Enter checks the date, the focus selects it; the lookup is F6 (the
    // toolbar's) and the right button, on the box pressed.
    campos_->atender(*cajas_, [this](int i) { return CampoValida(TxtFields[size_t(i)]); }, nullptr,
                     [this](int i) { campoConFoco(i); });
    // The handler already installed is captured by value before it is replaced, so it runs first.
    // If it leaves the key nonzero and the toolbar accepts it, the key is zeroed so nothing else
    // handles it.
    cajas_->TeclaAbajo = [this, campo = cajas_->TeclaAbajo](int i, int& tecla, Qt::KeyboardModifiers mod) {
        campo(i, tecla, mod);
        if (tecla && TBarRep1->Tecla(tecla, mod)) tecla = 0;
    };
    // The index is set before the lookup because ConsultaCampo acts on actual_, which must be the
    // box that was clicked.
    cajas_->BotonDerecho = [this](int i) {
        campoConFoco(i);
        ConsultaCampo();
    };
    g->setColumnStretch(1, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(TBarRep1);
    v->addLayout(g);
    v->addStretch(1);
    resize(460, 220);

    // Form_Load
    ventanas::PreparaFormulario(this);
    AplicarEstiloFormulario(this);
    // The connection as the load needs it (opened again if the server dropped
    // it) and the accounting values read again: a year or upper-case rule
    // changed since start-up holds here.
    ventanas::RevisarConexion(ctx_.con());
    IniContable(ctx_);
    // The state starts off; campoConFoco turns it on only for a date box whose "Tag" property is
    // not blank.
    TBarRep1->setEstado1(false);
    LlenarUsuarios(Cmb_U[0]);
    LlenarUsuarios(Cmb_U[1]);
}

// The list is fetched before clear(), so if the fetch fails, the box keeps its old items and the
// error is reported. On success the box is left blank, with no current item.
void RP_Acceso::LlenarUsuarios(QComboBox* c)
{
    if (!c) return;
    try {
        const QStringList usuarios = UsuariosDeTodosLosSistemas(ctx_.con());
        c->clear();
        c->addItems(usuarios);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    } catch (const std::exception& e) {
        Utilidades::InformaError(e, QStringLiteral("LlenarUsuarios"));
    }
}

// Ignored while a report runs; the key is compared in upper case, and unknown keys do nothing.
void RP_Acceso::TBarRep1_Event9(const QString& clave)
{
    if (ocupado_) return;
    const QString k = clave.toUpper();
    if (k == QLatin1String("PANTALLA")) EmitirReporte(MotorReportes::DestinoPantalla);
    else if (k == QLatin1String("IMPRESORA")) EmitirReporte(MotorReportes::DestinoImpresora);
    else if (k == QLatin1String("CERRAR")) close();
    else if (k == QLatin1String("CONSULTAR")) ConsultaCampo();
}

// If the builder returns error text, the engine never runs. resultado is written only on success
// and only when it is not null.
QString EmitirReporteAcceso(ContextoEmpresa& ctx, MotorReportes& motor, const PedidoAcceso& p,
                            plataforma::ResultadoReporte* resultado)
{
    plataforma::Reporte reporte;
    const QString error = ArmarReporteAcceso(ctx, motor, p, reporte);
    if (!error.isEmpty()) return error;
    const plataforma::ResultadoReporte r = motor.EmiteReporte(reporte);
    if (resultado) *resultado = r;
    return QString();
}

// ocupado_ and the disabled toolbar are both restored after the catch, so an exception does not
// leave the window locked. An error made only of blanks counts as success.
bool RP_Acceso::EmitirReporte(int destino)
{
    // The dates are checked again: one left invalid without Enter refuses the run.
    for (QLineEdit* f : TxtFields)
        if (!CampoValida(f)) return false;
    MotorReportes motor;
    motor.Destino = destino;
    // The date texts go into the request as typed, untrimmed.
    PedidoAcceso p{Cmb_U[0]->currentText(), Cmb_U[1]->currentText(), TxtFields[0]->text(), TxtFields[1]->text()};
    ocupado_ = true;
    TBarRep1->setEnabled(false);
    QString error;
    try {
        error = EmitirReporteAcceso(ctx_, motor, p);
    } catch (const std::exception& e) {
        Utilidades::registrarDetalle(e, QStringLiteral("EmitirReporteAcceso"));
        error = descripcionDeError(e);
    }
    TBarRep1->setEnabled(true);
    ocupado_ = false;
    if (!texto::recortar(error).isEmpty()) {
        dialogos().MsgBox(error, vbCritical, QStringLiteral("Aviso al operador"));
        return false;
    }
    return true;
}

void RP_Acceso::campoConFoco(int indice)
{
    actual_ = indice;
    // The index >= 0 test runs first, so -1 (a combo box) never reaches TxtFields.
    TBarRep1->setEstado1(indice >= 0 && !texto::recortar(TxtFields[indice]->property("Tag").toString()).isEmpty());
}

void RP_Acceso::ConsultaCampo()
{
    if (actual_ < 0) return;
    QLineEdit* f = TxtFields[actual_];
    // Runs only when a date box is current and its field name contains "FECHA". The text is
    // replaced only when the calendar returns a value.
    if (!texto::contiene(f->property(ControlesFormulario::propiedadCampo()).toString(), QStringLiteral("FECHA"))) return;
    if (const auto fecha = Utilidades::Calendario(f->text())) f->setText(*fecha);
}

// An empty box passes. For FECHA_HASTA the date is also compared with FECHA_DESDE when FECHA_DESDE
// is valid; the test is strict, so equal dates pass. Example: 10/05 to 01/05 gives the "desde es
// mayor" message. On failure HayError is set and the focus returns to the box.
bool RP_Acceso::CampoValida(QLineEdit* campo)
{
    HayError = false;
    const QString t = texto::recortar(campo->text());
    if (t.isEmpty()) return true;
    const QString nombre = campo->property(ControlesFormulario::propiedadCampo()).toString();
    QString mensaje;
    const QDate d = Utilidades::TextoAFecha(t);
    if (!d.isValid()) {
        mensaje = QStringLiteral("La fecha ingresada no es correcta!!");
    } else if (texto::igual(nombre, QStringLiteral("FECHA_HASTA"))) {
        const QDate desde = Utilidades::TextoAFecha(texto::recortar(TxtFields[0]->text()));
        if (desde.isValid() && desde > d) mensaje = QStringLiteral("La fecha desde es mayor que la fecha Hasta");
    }
    if (mensaje.isEmpty()) return true;
    HayError = true;
    dialogos().MsgBox(mensaje, vbInformation, QStringLiteral("Aviso al operador..."));
    campo->setFocus();
    return false;
}

bool RP_Acceso::eventFilter(QObject* o, QEvent* e)
{
    for (QComboBox* c : Cmb_U) {
        if (o != c) continue;
        // A combo box taking the focus sets actual_ to -1, so a later lookup does nothing. Focus
        // events are not consumed.
        if (e->type() == QEvent::FocusIn) campoConFoco(-1);
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Enter moves on to the next control and is consumed; any other key is offered to the
            // toolbar first.
            if (ControlesFormulario::EsTeclaEnter(k->key())) {
                ControlesFormulario::SiguienteControl(c, k->key());
                return true;
            }
            if (TBarRep1->Tecla(k->key(), k->modifiers())) return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void RP_Acceso::closeEvent(QCloseEvent* e)
{
    // Closing the report ends only this window.
    if (ocupado_) e->ignore();
    else QWidget::closeEvent(e);
}

} // namespace vexa
