// The adjustment window's controls and their layout.
#include "FrmAjusteInflacion.h"

#include "CamposFormulario.h"
#include "ContextoEmpresa.h"
#include "ControlesFormulario.h"
#include "DefinirConsulta.h"
#include "Utilidades.h"
#include "GrillaEditable.h"
#include "UtilTeb.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vexa {

using texto::recortar;

namespace {
// Creates a label owned by padre whose buddy is the given box, so the label's shortcut, when its
// text has one, moves the focus to that box.
QLabel* etiqueta(const QString& texto, QWidget* padre, QLineEdit* compa)
{
    auto* l = new QLabel(texto, padre);
    l->setBuddy(compa);
    return l;
}
} // namespace

// The header's boxes (TxtFields) with their data fields, lookups' tags, widths and handlers.
void FrmAjusteInflacion::construirCampos()
{
    // The header frame must exist before the boxes, because the boxes that go in the header take
    // it as their parent.
    FrmCabecera = new QGroupBox(this);
    FrmCabecera->setObjectName(QStringLiteral("FrmCabecera"));
    TxtFields = new ArregloCajas(QStringLiteral("TxtFields"), this);
    // One box per entry: campo is its data field, tag picks the lookup that opens from it, largo
    // is the length handed to the box array, derecha right-aligns it, and enCabecera chooses the
    // header frame or the window as its parent.
    struct Def {
        const char* campo;
        const char* tag;
        int largo;
        bool derecha;
        bool enCabecera;
    };
    // The order here is the order of the k* indices and of the index list in the header, so
    // inserting or moving an entry shifts every f[k...] use below; DETALLE and CABIMPORTE have
    // enCabecera false because construirLineas places them in the concept row, outside the header
    // frame.
    const Def defs[] = {
        {"[NUMERO ASIENTO]", "MV_CONTROL_AS_RES", 0, false, true},
        {"PERIODO_DESDE", "", 7, false, true},
        {"PERIODO_HASTA", "", 7, false, true},
        {"CTA_REI", "ma_cuentas", 15, false, true},
        {"TC", "TA_COMPROBANTES", 4, false, true},
        {"SUCURSAL", "", 4, false, true},
        {"NUMERO", "", 8, false, true},
        {"LETRA", "", 1, false, true},
        {"DETALLE", "", 50, false, false},
        {"FECHA", "fecha", 10, false, true},
        {"CABIMPORTE", "", 0, true, false},
    };
    for (const Def& d : defs) {
        // The cast gives both branches of the conditional one type, since the frame and the window
        // have different classes.
        QLineEdit* t = TxtFields->agregar(d.enCabecera ? static_cast<QWidget*>(FrmCabecera) : this,
                                          {QString::fromLatin1(d.campo), QString::fromLatin1(d.tag), d.largo, d.derecha});
        t->installEventFilter(this); // key releases and every mouse button
    }
    // The field helper checks on Enter, selects on focus and opens the lookups
    // by tag; the window keeps its own keys (the toolbar's, the two fields
    // always in upper case) and its lock during a generation.
    campos_ = new CamposFormulario(this, ctx_.soloMayusculas);
    // Enter runs validaAlEntrar, a lookup request shows MostrarConsulta, and a focus-in runs
    // TxtFields_GotFocus; the key-down and key-press handlers follow the same index convention.
    campos_->atender(*TxtFields, {.valida = [this](int i) { return validaAlEntrar(i); },
                                  .consultar = [this](int) { MostrarConsulta(); },
                                  .alEntrar = [this](int i) { TxtFields_GotFocus(i); }});
    TxtFields->TeclaAbajo = [this](int i, int& k, Qt::KeyboardModifiers m) { TxtFields_KeyDown(i, k, m); };
    TxtFields->TeclaPresionada = [this](int i, int& c) { TxtFields_KeyPress(i, c); };
    // The voucher-type lookup returns no value when the code it yields is empty once trimmed.
    const auto comprobante = [this](QLineEdit*) -> std::optional<QString> {
        ColumnasConsulta columnas;
        const QString codigo = recortar(DefinirConsulta(ctx_.con(), QStringLiteral("TA_COMPROBANTES"), columnas, true));
        return codigo.isEmpty() ? std::nullopt : std::optional<QString>(codigo);
    };
    // The account chooser returns no value when the operator picks nothing, and otherwise returns
    // the chosen code trimmed.
    const auto cuenta = [this](QLineEdit*) -> std::optional<QString> {
        const auto elegida = ctx_.configuracion().SeleccionaCuenta();
        if (!elegida) return std::nullopt;
        return recortar(*elegida);
    };
    // Both voucher-type tags open the same lookup.
    campos_->consulta(QStringLiteral("TA_COMPROBANTES"), comprobante);
    campos_->consulta(QStringLiteral("TA_COMPROBANTES_1"), comprobante);
    campos_->consulta(QStringLiteral("ma_cuentas"), cuenta);
    campos_->consulta(QStringLiteral("MV_CONTROL_AS_RES"), cuenta);
    // The date field opens the calendar, starting from the text it holds.
    campos_->consulta(QStringLiteral("fecha"), [](QLineEdit* caja) { return Utilidades::Calendario(caja->text()); });

    // f points into the box array's storage, so it is only valid while no box is added after this
    // point.
    QLineEdit* const* f = TxtFields->cajas().data();
    const QFontMetrics fm(font());
    // Each width is the advance of a sample text in the window's font plus 12 pixels of margin, so
    // the widths follow the font; the date's sample has one digit more than dd/mm/yyyy.
    const int anchoFecha = fm.horizontalAdvance(QStringLiteral("00/00/00000")) + 12;
    f[kNroAsiento]->setFixedWidth(fm.horizontalAdvance(QStringLiteral("00-00000000")) + 12);
    f[kPeriodoDesde]->setFixedWidth(fm.horizontalAdvance(QStringLiteral("00/00000")) + 12);
    f[kPeriodoHasta]->setFixedWidth(fm.horizontalAdvance(QStringLiteral("00/00000")) + 12);
    f[kCtaRei]->setFixedWidth(fm.horizontalAdvance(QStringLiteral("0000000000000000")) + 12);
    f[kTC]->setFixedWidth(fm.horizontalAdvance(QStringLiteral("WWWWW")) + 12);
    f[kSucursal]->setFixedWidth(fm.horizontalAdvance(QStringLiteral("00000")) + 12);
    f[kNumero]->setFixedWidth(fm.horizontalAdvance(QStringLiteral("000000000")) + 12);
    f[kLetra]->setFixedWidth(fm.horizontalAdvance(QStringLiteral("WW")) + 12);
    f[kFecha]->setFixedWidth(anchoFecha);
    f[kCabImporte]->setFixedWidth(fm.horizontalAdvance(QStringLiteral("0000000000000.00")) + 12);
    // The entry number and the amount are filled by the window, not typed: the amount receives the
    // debit total once a generation balances.
    f[kNroAsiento]->setEnabled(false);
    f[kCabImporte]->setEnabled(false);
    // The concept row has no label, so the placeholder names the field.
    f[kDetalle]->setPlaceholderText(QStringLiteral("Concepto"));

}

// The header's frame: the entry number, the periods, the result account, the date and the voucher.
void FrmAjusteInflacion::construirCabecera()
{
    QLineEdit* const* f = TxtFields->cajas().data();
    LblDescCuenta = new QLabel(QStringLiteral("..."), FrmCabecera);
    LblDescCuenta->setObjectName(QStringLiteral("LblDescCuenta"));
    lbldesctc = new QLabel(QStringLiteral("..."), FrmCabecera);
    lbldesctc->setObjectName(QStringLiteral("lbldesctc"));
    // Column 0 holds the labels, column 1 the boxes and column 2 the descriptions of the account
    // and the voucher type.
    auto* g = new QGridLayout(FrmCabecera);
    g->addWidget(etiqueta(QStringLiteral("Nº de Asiento:"), FrmCabecera, f[kNroAsiento]), 0, 0);
    g->addWidget(f[kNroAsiento], 0, 1);
    auto* periodos = new QHBoxLayout;
    periodos->addWidget(etiqueta(QStringLiteral("Periodo Inicial "), FrmCabecera, f[kPeriodoDesde]));
    periodos->addWidget(f[kPeriodoDesde]);
    periodos->addSpacing(16);
    periodos->addWidget(etiqueta(QStringLiteral("Periodo Final "), FrmCabecera, f[kPeriodoHasta]));
    periodos->addWidget(f[kPeriodoHasta]);
    periodos->addStretch(1);
    g->addLayout(periodos, 0, 2);
    g->addWidget(etiqueta(QStringLiteral("Cuenta R.E.I."), FrmCabecera, f[kCtaRei]), 1, 0);
    g->addWidget(f[kCtaRei], 1, 1);
    g->addWidget(LblDescCuenta, 1, 2);
    g->addWidget(etiqueta(QStringLiteral("Fecha"), FrmCabecera, f[kFecha]), 2, 0);
    g->addWidget(f[kFecha], 2, 1);
    g->addWidget(etiqueta(QStringLiteral("T. Comprobante"), FrmCabecera, f[kTC]), 3, 0);
    g->addWidget(f[kTC], 3, 1, Qt::AlignLeft);
    g->addWidget(lbldesctc, 3, 2);
    g->addWidget(etiqueta(QStringLiteral("Nº "), FrmCabecera, f[kSucursal]), 4, 0);
    auto* comprobante = new QHBoxLayout;
    comprobante->addWidget(f[kSucursal]);
    comprobante->addWidget(f[kNumero]);
    comprobante->addWidget(f[kLetra]);
    comprobante->addStretch(1);
    // The branch, number and letter share one row, which spans columns 1 and 2 so it is not held
    // to the width of column 1.
    g->addLayout(comprobante, 4, 1, 1, 2);
    // Only the description column stretches, so extra width goes to the descriptions and not to
    // the fixed-width boxes.
    g->setColumnStretch(2, 1);

}

// The concept and amount row with "&Generar", the lines and their totals; the window's layout and tab order.
void FrmAjusteInflacion::construirLineas()
{
    QLineEdit* const* f = TxtFields->cajas().data();
    CmdGenerar = new QPushButton(QStringLiteral("&Generar"), this);
    CmdGenerar->setObjectName(QStringLiteral("CmdGenerar"));
    // The button's clicks go through CmdGenerar_Click, which does nothing while a generation is
    // already running.
    connect(CmdGenerar, &QPushButton::clicked, this, [this] { CmdGenerar_Click(); });

    FgResumen = new GrillaEditable(this);
    FgResumen->setObjectName(QStringLiteral("FgResumen"));
    FgResumen->verticalHeader()->setVisible(false);
    // The lines grid is for reading only here, so no cell can be selected.
    FgResumen->setSelectionMode(QAbstractItemView::NoSelection);

    // Box 0 holds the debit total and box 1 the credit total; when the two are equal,
    // CmdGenerar_Click copies box 0 into the amount field.
    for (int i = 0; i < 2; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtTotal_%1").arg(i));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setEnabled(false);
        txtTotal[size_t(i)] = t;
    }

    auto* filaDetalle = new QHBoxLayout;
    filaDetalle->addWidget(f[kDetalle], 1);
    filaDetalle->addSpacing(16);
    filaDetalle->addWidget(etiqueta(QStringLiteral("Importe"), this, f[kCabImporte]));
    filaDetalle->addWidget(f[kCabImporte]);
    filaDetalle->addSpacing(16);
    filaDetalle->addWidget(CmdGenerar);
    auto* filaTotales = new QHBoxLayout;
    filaTotales->addStretch(1);
    filaTotales->addWidget(txtTotal[0]);
    filaTotales->addWidget(txtTotal[1]);
    filaTotales->addSpacing(FgResumen->verticalScrollBar()->sizeHint().width() + 2); // under the columns, not the scroll bar
    auto* v = new QVBoxLayout(this);
    // UtilTeb1 must already exist when this runs, because it is placed at the top of the window's
    // layout.
    v->addWidget(UtilTeb1);
    v->addWidget(FrmCabecera);
    v->addLayout(filaDetalle);
    v->addWidget(FgResumen, 1);
    v->addLayout(filaTotales);

    // The order Enter and Tab move in.
    const int orden[] = {kPeriodoDesde, kPeriodoHasta, kNroAsiento, kCtaRei, kFecha, kTC,
                         kSucursal,     kNumero,       kLetra,      kDetalle, kCabImporte};
    // Each box is chained to the next one in orden, so Tab follows the periods first, then the
    // remaining header fields, and ends on the amount.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(f[orden[i - 1]], f[orden[i]]);
    // After the amount, Tab reaches "&Generar".
    setTabOrder(f[kCabImporte], CmdGenerar);

}

} // namespace vexa
