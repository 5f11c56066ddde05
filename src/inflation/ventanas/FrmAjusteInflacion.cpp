/*
 * Runs the inflation-adjustment entry window. It has a header of fields checked one at a time, a
 * grid of adjustment lines with debit and credit totals, and a toolbar. Each field check collects
 * every field's trimmed text and passes it, with a ConsultasAjusteEmpresa, to
 * ajuste::ValidarCampo. The window then applies the returned texts, descriptions, dates and locks,
 * and once the header is complete it locks the header and moves the focus to CmdGenerar.
 * Inicializa resets the entry and proposes the periods, entry number, date and voucher type;
 * ValidaTotales checks the fields again and requires equal totals.
 */
#include "FrmAjusteInflacion.h"

#include "AjustesPrograma.h"
#include "CamposFormulario.h"
#include "ConsultasAjuste.h"
#include "Conexion.h"
#include "ContextoEmpresa.h"
#include "ControlesFormulario.h"
#include "Dialogos.h"
#include "EjecutarProgramas.h"
#include "Entorno.h"
#include "GrillaEditable.h"
#include "Lbc_Asiento.h"
#include "UtilTeb.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"
#include "VisorConsulta.h"
#include "lbm_Seguridad.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace vexa {

using namespace plataforma;
using ventanas::px;
using texto::recortar;

namespace {

// Two captions that differ only in case: field messages use the first, and the totals' refusal
// uses the second.
const QString kAvisoCampo = QStringLiteral("Aviso al Operador");
const QString kAviso = QStringLiteral("Aviso al operador");

// "#########.00": no digit before the decimal mark of a value below one.
QString formatoTotal(const Moneda& m)
{
    QString t = m.texto(2);
    // Removes only the leading zero: "0.50" becomes ".50" and "-0.50" becomes "-.50"; values of
    // one or more keep all their digits.
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0."))) t.remove(1, 1);
    return t;
}

// "########0.00", blank for zero.
QString formatoLinea(const Moneda& m) { return m.esCero() ? QString() : m.texto(2); }

// "dd/mm/yyyy" from its fourth character: "MM/yyyy".
QString desdeCuarto(const QString& fecha) { return fecha.mid(3); }

} // namespace

FrmAjusteInflacion::FrmAjusteInflacion(ContextoEmpresa& ctx, QWidget* parent) : VentanaCorrida(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FrmAjusteInflacion"));
    setWindowTitle(QStringLiteral("Asiento de Ajuste por Inflación"));

    UtilTeb1 = new UtilTeb(this);
    UtilTeb1->setObjectName(QStringLiteral("UtilTeb1"));
    // Every toolbar button arrives as one click carrying its key, and UtilTeb1_Click dispatches
    // it.
    connect(UtilTeb1, &UtilTeb::ButtonClick, this, &FrmAjusteInflacion::UtilTeb1_Click);

    // These run before the run lock and Inicializa, which use TxtFields, CmdGenerar and the grid
    // that these calls create.
    construirCampos();
    construirCabecera();
    construirLineas();

    // A generation locks the commands, the concept and the header.
    bloquearEnCorrida({CmdGenerar, UtilTeb1}, {(*TxtFields)[kDetalle]}, nullptr, this);
    alCerrar([this] { RegistraEgreso(ctx_, *this); });

    // Form_Load
    ventanas::PreparaFormulario(this);
    AplicarEstiloFormulario(this);
    try {
        // A failure reading the account digits is reported, but the window still opens.
        LeerDigitosCuentas(ctx_);
    } catch (const std::exception& e) {
        Utilidades::ManejaError(e, QStringLiteral("Form_Load"));
    }
    Inicializa();

    // The totals sit under the amount columns.
    txtTotal[0]->setFixedWidth(FgResumen->columnWidth(3));
    txtTotal[1]->setFixedWidth(FgResumen->columnWidth(4));
    int ancho = 0;
    for (int c = 0; c < FgResumen->columnCount(); ++c) ancho += FgResumen->columnWidth(c);
    // The width is the sum of the columns plus a margin, never below the widget's own size hint;
    // the height is fixed at 600.
    tamano_ = QSize(qMax(ancho + 60, QWidget::sizeHint().width()), 600);
    resize(tamano_);
    // The window opens on the first field the operator types (the fields
    // before it in the tab order are proposed and locked).
    campo(QStringLiteral("CTA_REI"))->setFocus(Qt::OtherFocusReason);
}

FrmAjusteInflacion::~FrmAjusteInflacion()
{
    // Clears the field array's callbacks so none of them runs against this window while it is
    // destroyed.
    TxtFields->AlEntrar = nullptr;
    TxtFields->TeclaAbajo = nullptr;
    TxtFields->TeclaPresionada = nullptr;
    TxtFields->BotonDerecho = nullptr;
}

QLineEdit* FrmAjusteInflacion::campo(const QString& dataField) const { return TxtFields->campo(dataField); }

int FrmAjusteInflacion::indiceCampo(const QString& dataField) const { return TxtFields->IndiceCampo(dataField); }

// ---- defaults and header state ----

void FrmAjusteInflacion::Inicializa()
{
    TxtFields->LimpiaCampos();
    txtTotal[0]->setText(QStringLiteral("0"));
    txtTotal[1]->setText(QStringLiteral("0"));
    // Unlocks the header and sets the toolbar for a fresh entry.
    HabilitaCabecera(false);
    LblDescCuenta->clear();
    lbldesctc->setText(QStringLiteral("..."));
    Lineas.clear();
    InicializaGrilla();
    txtTotal[0]->setEnabled(false);
    txtTotal[1]->setEnabled(false);
    CmdGenerar->setEnabled(false);

    Lbc_Asiento asiento(ctx_);
    // FechaDesde and FechaHasta supply the proposed periods through desdeCuarto, which keeps their
    // "MM/yyyy" part.
    asiento.EjercicioRango(FechaDesde, FechaHasta);
    QLineEdit* desde = campo(QStringLiteral("PERIODO_DESDE"));
    QLineEdit* hasta = campo(QStringLiteral("PERIODO_HASTA"));
    try {
        QString fechaAjuste, hastaAjuste;
        QVariant nro;
        asiento.UltimoAjuste(fechaAjuste, hastaAjuste, nro);
        // The month after the last adjustment's closing month.
        const ajuste::MesAnio ultimo = lectura::mesAnio(hastaAjuste).o(MesAnio{});
        // With no previous adjustment the period starts at the fiscal year's first month. With
        // one, it starts at the month after that adjustment's closing month, and an unreadable
        // closing month leaves the period blank.
        PeriodoDesde = recortar(hastaAjuste).isEmpty() ? desdeCuarto(FechaDesde)
                                                       : ultimo.valido() ? ultimo.siguiente().texto() : QString();
        PeriodoHasta = desdeCuarto(FechaHasta);
        desde->setText(PeriodoDesde);
        hasta->setText(PeriodoHasta);

        const QDate hoy = plataforma::hoy();
        // The entry number is proposed for today's month, not for the month of the proposed date
        // below.
        NroAsiento = QString::number(asiento.UltimoNumeroAsiento(hoy.month()));
        campo(QStringLiteral("[NUMERO ASIENTO]"))->setText(asiento.FormatDisplayNroAsiento(NroAsiento, hoy));
        const QDate cierre = ConsultasAjusteEmpresa(ctx_).ejercicioHasta();
        campo(QStringLiteral("FECHA"))->setText(cierre.isValid() ? Utilidades::FechaATexto(cierre) : QString());
    } catch (const std::exception& e) {
        Utilidades::ManejaError(e, QStringLiteral("Inicializa"));
    }
    // The periods are only proposed; the operator never types them.
    desde->setEnabled(false);
    hasta->setEnabled(false);
    // The voucher type's check locks branch and number; a new entry opens them.
    campo(QStringLiteral("SUCURSAL"))->setEnabled(true);
    campo(QStringLiteral("NUMERO"))->setEnabled(true);
    campo(QStringLiteral("FECHA"))->setEnabled(false);
    // Proposes the last voucher type saved on this station.
    campo(QStringLiteral("TC"))->setText(ConsultasAjusteEmpresa(ctx_).comprobanteRecordado());
    CmdGenerar->setEnabled(false);
}

void FrmAjusteInflacion::HabilitaCabecera(bool CabeceraCompleta)
{
    if (CabeceraCompleta) {
        // With a complete header the frame is locked and generation becomes available, while NUEVO
        // and BORRAR are switched off.
        FrmCabecera->setEnabled(false);
        CmdGenerar->setEnabled(true);
        UtilTeb1->setHabilitado(QStringLiteral("NUEVO"), false);
        UtilTeb1->setHabilitado(QStringLiteral("BORRAR"), false);
        return;
    }
    FrmCabecera->setEnabled(true);
    for (const char* k : {"NUEVO", "PLANILLA", "REPORTE", "CERRAR", "CANCELAR"}) UtilTeb1->setHabilitado(QString::fromLatin1(k), true);
    // With the header open, GRABAR, BORRAR and CONSULTAR stay off; CONSULTAR is switched on again
    // for each field as it gets the focus.
    for (const char* k : {"GRABAR", "BORRAR", "CONSULTAR"}) UtilTeb1->setHabilitado(QString::fromLatin1(k), false);
}

// ---- field checks ----

void FrmAjusteInflacion::ValidaCampo(QLineEdit* Campo, int Indice, bool MostrarMensaje)
{
    Q_UNUSED(Indice);
    HayError = false;
    ajuste::ResultadoCampo r;
    try {
        ajuste::EstadoCabecera estado;
        // Every field's trimmed text goes into the state so one field's check can look at the
        // others; the checked field's own text is passed untrimmed.
        for (QLineEdit* caja : TxtFields->cajas()) estado.insert(ArregloCajas::dataField(caja), recortar(caja->text()));
        ConsultasAjusteEmpresa consultas(ctx_);
        r = ajuste::ValidarCampo(ArregloCajas::dataField(Campo), Campo->text(), estado, consultas);
    } catch (const std::exception& e) {
        // A check that throws leaves the fields unchanged and counts as a refusal.
        HayError = true;
        Utilidades::ManejaError(e, QStringLiteral("ValidaCampo"));
        return;
    }
    aplicarCampo(r);
    HayError = r.error();
    // The totals are refreshed after every check that passes.
    if (!HayError) DatosValidosAsiento();
    if (recortar(r.mensaje).isEmpty()) return;
    // A message for immediate display is always shown; any other message is shown only when the
    // caller asked for messages.
    if (r.caja == ajuste::ResultadoCampo::Caja::Inmediata) dialogos().MsgBox(r.mensaje, vbOKOnly, QString());
    else if (MostrarMensaje) dialogos().MsgBox(r.mensaje, vbExclamation, kAvisoCampo);
}

void FrmAjusteInflacion::aplicarCampo(const ajuste::ResultadoCampo& r)
{
    // The texts the check rewrote, keyed by data field.
    for (auto it = r.textos.cbegin(); it != r.textos.cend(); ++it) campo(it.key())->setText(it.value());
    if (r.descripcionCuenta) LblDescCuenta->setText(*r.descripcionCuenta);
    if (r.descripcionComprobante) lbldesctc->setText(*r.descripcionComprobante);
    // A typed account marks the entry as changed, so closing or cancelling asks for confirmation
    // first.
    if (r.cuentaIngresada) DatosModificados = true;
    if (r.comprobanteBloqueado) {
        campo(QStringLiteral("SUCURSAL"))->setEnabled(false);
        campo(QStringLiteral("NUMERO"))->setEnabled(false);
    }
    if (r.fechaDesde) FechaDesde = *r.fechaDesde;
    if (r.fechaHasta) FechaHasta = *r.fechaHasta;
    if (r.nroAsiento) NroAsiento = *r.nroAsiento;
    if (!r.aviso.isEmpty()) dialogos().MsgBox(r.aviso, vbInformation, QString());
    // The header completed now (not checked again once locked, before a save).
    if (r.cabeceraCompleta && !FrmCabecera->testAttribute(Qt::WA_ForceDisabled)) {
        HabilitaCabecera(true);
        if (CmdGenerar->isEnabled()) {
            CmdGenerar->setFocus(Qt::OtherFocusReason);
            // Tells validaAlEntrar that the focus went to generation, so Enter must not move it
            // again.
            focoEnGenerar_ = true;
        }
    }
}

void FrmAjusteInflacion::DatosValidosAsiento() { ActualizaTotales(); }

// ---- lookups ----

void FrmAjusteInflacion::MostrarConsulta()
{
    // A lookup needs a current field that is in range and enabled; otherwise nothing happens.
    if (CampoActual < 0 || CampoActual >= TxtFields->cantidad()) return;
    QLineEdit* caja = (*TxtFields)[CampoActual];
    if (!caja || !caja->isEnabled()) return;
    try {
        campos_->Consultar(*TxtFields, CampoActual);
    } catch (const std::exception& e) {
        Utilidades::ManejaError(e, QStringLiteral("MostrarConsulta"));
    }
}

// ---- field events ----

void FrmAjusteInflacion::consultarHabilitado(int Index)
{
    QLineEdit* caja = (*TxtFields)[Index];
    // The lookup is offered only for fields whose tag is not blank.
    UtilTeb1->setHabilitado(QStringLiteral("CONSULTAR"), caja && !recortar(ArregloCajas::tag(caja)).isEmpty());
}

void FrmAjusteInflacion::TxtFields_GotFocus(int Index)
{
    CampoActual = Index;
    consultarHabilitado(Index);
    // While a generation runs the button stays off, whichever field the
    // platform hands the focus to meanwhile.
    CmdGenerar->setEnabled(!corriendo() && !recortar(campo(QStringLiteral("CTA_REI"))->text()).isEmpty());
    ControlesFormulario::SeleccionaTexto((*TxtFields)[Index], true);
}

void FrmAjusteInflacion::TxtFields_KeyDown(int Index, int& KeyCode, Qt::KeyboardModifiers Shift)
{
    if (corriendo()) {
        // Keys are swallowed while a generation runs.
        KeyCode = 0;
        return;
    }
    // A guarded pointer, so the checks after Enter touch the field only if it still exists.
    QPointer<QLineEdit> caja((*TxtFields)[Index]);
    const int tecla = KeyCode;
    if (ControlesFormulario::EsTeclaEnter(tecla)) {
        campos_->Enter(*TxtFields, Index);
        KeyCode = 0;
    }
    // Enter may have moved the focus on: the field that has it now is the one
    // the lookup (F6, "Consultar") serves, as its arrival already said.
    const bool sigueAqui = caja && caja->window()->focusWidget() == caja;
    if (sigueAqui) consultarHabilitado(Index);
    // Toolbar shortcuts are tried after Enter, and a consumed key is cleared.
    if (UtilTeb1->Tecla(tecla, Shift)) KeyCode = 0;
    if (sigueAqui) CampoActual = Index;
}

// The result account and the voucher number are always typed in upper case.
void FrmAjusteInflacion::TxtFields_KeyPress(int Index, int& KeyAscii)
{
    QLineEdit* caja = (*TxtFields)[Index];
    // Fields other than the result account and the number follow the field set's own key rule.
    if (Index != kCtaRei && Index != kNumero) {
        KeyAscii = campos_->Tecla(caja, KeyAscii);
        return;
    }
    KeyAscii = ControlesFormulario::FiltraTecla(caja, KeyAscii);
    // A key the filter keeps is upper-cased; 0 means the filter dropped it.
    if (KeyAscii) KeyAscii = int(QChar(char16_t(KeyAscii)).toUpper().unicode());
}

// Enter on a field: its check; the focus moves on only when it passed and the
// check did not send it to "&Generar".
bool FrmAjusteInflacion::validaAlEntrar(int Index)
{
    if (corriendo()) return false;
    focoEnGenerar_ = false;
    ValidaCampo((*TxtFields)[Index], Index, true);
    return !HayError && !focoEnGenerar_;
}

void FrmAjusteInflacion::TxtFields_KeyUp(int Index, int KeyCode)
{
    QLineEdit* caja = (*TxtFields)[Index];
    // Only fields whose data field contains "Periodo" get the period mask.
    if (!caja || !texto::contiene(ArregloCajas::dataField(caja), QStringLiteral("Periodo"))) return;
    // Navigation and editing keys leave the text alone so the operator can move the cursor and
    // delete freely.
    switch (KeyCode) {
    case Qt::Key_Right:
    case Qt::Key_Left:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Home:
    case Qt::Key_Control:
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Shift:
        return;
    default:
        break;
    }
    caja->setText(FormateaPeriodo(caja->text()));
    // After reformatting, the cursor moves to the end of the trimmed text.
    caja->setCursorPosition(int(recortar(caja->text()).size()));
}

QString FrmAjusteInflacion::FormateaPeriodo(const QString& Texto)
{
    // With at least two characters left, the result is the first two characters, a slash and the
    // rest, each part trimmed; shorter text is returned exactly as given.
    const QString s = recortar(Utilidades::QuitaCaracteres(Texto, QStringLiteral("-"), QStringLiteral("/")));
    if (s.size() < 2) return Texto;
    return recortar(s.left(2)) + QLatin1Char('/') + recortar(s.mid(2));
}

bool FrmAjusteInflacion::eventFilter(QObject* o, QEvent* e)
{
    // For a field, a key release runs the period mask and a mouse press makes that field current
    // for lookups; the event is then passed on unchanged.
    const int i = TxtFields ? TxtFields->indiceDe(o) : -1;
    if (i >= 0) {
        if (e->type() == QEvent::KeyRelease) TxtFields_KeyUp(i, static_cast<QKeyEvent*>(e)->key());
        else if (e->type() == QEvent::MouseButtonPress) CampoActual = i;
    }
    return QWidget::eventFilter(o, e);
}

void FrmAjusteInflacion::keyPressEvent(QKeyEvent* e)
{
    // Toolbar shortcuts also work outside the fields, but not during a generation.
    if (!corriendo() && UtilTeb1->Tecla(e->key(), e->modifiers())) return;
    QWidget::keyPressEvent(e);
}

// ---- the lines ----

void FrmAjusteInflacion::InicializaGrilla()
{
    std::vector<ColumnaGrilla> c;
    c.push_back({QStringLiteral("Linea"), QString(), QString(), 5, false, false});
    c.push_back({QStringLiteral("Cuenta"), QStringLiteral("MA_CUENTAS"), QStringLiteral("CUENTA"), 15, false, false});
    c.push_back({QStringLiteral("Descripción"), QString(), QString(), 46, false, false});
    c.push_back({QStringLiteral("Debe             "), QString(), QStringLiteral("DEBE"), 13, false, false});
    c.push_back({QStringLiteral("Haber            "), QString(), QStringLiteral("HABER"), 13, false, false});
    FgResumen->clearContents();
    FgResumen->setColumnas(std::move(c));
    // Nineteen rows, numbered 1..19, are shown even when there are no lines.
    FgResumen->setRowCount(19);
    const QFontMetrics fm(FgResumen->font());
    const int ancho = fm.horizontalAdvance(QLatin1Char('0'));
    for (int col = 0; col < FgResumen->columnCount(); ++col) {
        const ColumnaGrilla& def = FgResumen->columna(col);
        const bool importe = def.Campo == QLatin1String("DEBE") || def.Campo == QLatin1String("HABER");
        // The width is the larger of a scaled fixed size and the real digit width. For example,
        // length 13 gives the width of 14 zeros plus 8 pixels, or px(1120) if that is larger.
        FgResumen->setColumnWidth(col, qMax(px((def.Largo + 1) * 80), (def.Largo + 1) * ancho + 8));
        // Amount columns align right and the others left.
        FgResumen->setAlineacion(col, importe ? (Qt::AlignRight | Qt::AlignBottom) : (Qt::AlignLeft | Qt::AlignVCenter));
    }
    for (int f = 0; f < FgResumen->rowCount(); ++f) FgResumen->setCelda(f, 0, f + 1, QString::number(f + 1));
}

void FrmAjusteInflacion::MostrarLineas()
{
    InicializaGrilla();
    const int n = int(Lineas.size());
    // More lines than rows grow the grid; fewer lines keep all nineteen rows.
    if (n > FgResumen->rowCount()) FgResumen->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        ajuste::LineaAjuste& l = Lineas[size_t(i)];
        // Trims the stored account in place, so Lineas itself changes; a line with a blank account
        // leaves its row showing only its number.
        l.cuenta = recortar(l.cuenta);
        if (l.cuenta.isEmpty()) continue;
        FgResumen->setCelda(i, 0, i + 1, QString::number(i + 1));
        FgResumen->setCelda(i, 1, l.cuenta, l.cuenta);
        // The description is cut to 50 characters, then trimmed.
        FgResumen->setCelda(i, 2, QVariant(), recortar(l.descripcion.left(50)));
        FgResumen->setCelda(i, 3, QVariant::fromValue(l.debe), formatoLinea(l.debe));
        FgResumen->setCelda(i, 4, QVariant::fromValue(l.haber), formatoLinea(l.haber));
    }
}

void FrmAjusteInflacion::Totales(Moneda& Debe, Moneda& Haber) const
{
    // The debit and credit totals are summed over Lineas by ajuste::SumarTotales.
    const ajuste::Totales t = ajuste::SumarTotales(Lineas);
    Debe = t.debe;
    Haber = t.haber;
}

void FrmAjusteInflacion::ActualizaTotales()
{
    Moneda d, h;
    Totales(d, h);
    txtTotal[0]->setText(formatoTotal(d));
    txtTotal[1]->setText(formatoTotal(h));
}

void FrmAjusteInflacion::ValidaTotales(bool& Correcto)
{
    HayError = false;
    Correcto = false;
    for (int i = 0; i < TxtFields->cantidad(); ++i) {
        QLineEdit* caja = (*TxtFields)[i];
        // Each field's own state: the locked header's fields still count.
        if (!caja || caja->testAttribute(Qt::WA_ForceDisabled)) continue;
        // Each field not force-disabled is checked again with messages on, and the first refusal
        // stops the loop.
        ValidaCampo(caja, i, true);
        if (HayError) {
            // The operator corrects the refused field (the concept, typically).
            if (caja->isEnabled()) caja->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    Moneda d, h;
    Totales(d, h);
    // Any difference between the Moneda totals refuses the save, even when every field passed.
    if (d != h) {
        dialogos().MsgBox(ajuste::kMensajeTotales, vbOKOnly, kAviso);
        HayError = true;
        return;
    }
    Correcto = true;
}

// ---- toolbar and closing ----

void FrmAjusteInflacion::UtilTeb1_Click(const QString& Clave)
{
    if (corriendo()) return;
    const QString k = Clave.toUpper();
    // Closing and cancelling ask first when the entry has data.
    const auto abandona = [this] {
        if (DatosModificados && dialogos().MsgBox(QStringLiteral("¿Está seguro de abandonar la carga de datos?"),
                                                  vbYesNo + vbExclamation + vbDefaultButton2,
                                                  QStringLiteral("ATENCIÓN!!!")) != vbYes)
            return false;
        DatosModificados = false;
        return true;
    };
    if (k == QLatin1String("NUEVO")) {
        Inicializa();
    } else if (k == QLatin1String("GRABAR")) {
        grabarDesdeLaBarra();
    } else if (k == QLatin1String("PLANILLA")) {
        const ajuste::ConsultaPlanilla q = ajuste::PlanillaAjustes();
        // The sheet's SQL and parameters come from ajuste::PlanillaAjustes and are shown in a
        // query viewer on the company's connection.
        VisorConsulta::Mostrar(ctx_.con(), q.sql, q.params, ajuste::kTituloPlanilla);
    } else if (k == QLatin1String("CONSULTAR")) {
        MostrarConsulta();
    } else if (k == QLatin1String("REPORTE")) {
        plataforma::mostrarAviso(EjecutarReporte(ctx_.con(), QStringLiteral("RP_ASIENTOS")));
    } else if (k == QLatin1String("CERRAR")) {
        if (abandona()) close();
    } else if (k == QLatin1String("CANCELAR")) {
        if (abandona()) Inicializa();
    }
    // BORRAR does nothing here.
}

} // namespace vexa
