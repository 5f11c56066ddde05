// The register window's screen: its two tabs, the frames and boxes, the
// tab order and the handlers.
#include "FrmMA_BienesUso.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vexa {

namespace {

// The data frames in a scrolling area: it asks for their whole size, so the
// window opens as large as they need where the screen allows, and brings the
// box the keyboard goes to (Tab, Enter, a refused field) into view.
class AreaDatos : public QScrollArea {
public:
    // The area draws no frame and lets its content take the viewport's width. It never takes focus
    // itself, so Tab goes straight to the boxes.
    explicit AreaDatos(QWidget* padre) : QScrollArea(padre)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
        // Reacts to application-wide focus changes only when the new focus lies inside its
        // content. Using this as the context object drops the connection when the area is
        // destroyed.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
            if (ahora && widget() && widget()->isAncestorOf(ahora)) mostrarEntero(ahora);
        });
    }
    QSize sizeHint() const override
    {
        // The content's own size hint plus the frame on both sides. With NoFrame, frameWidth is 0,
        // so the hint is the content's alone.
        const int marco = 2 * frameWidth();
        return (widget() ? widget()->sizeHint() : QSize()) + QSize(marco, marco);
    }

private:
    // The whole box in view, with its caption where it fits (Qt's own
    // ensureWidgetVisible brings only a text box's caret into view).
    void mostrarEntero(QWidget* w)
    {
        // The box's rectangle in the content's coordinates, which are the ones ensureVisible uses.
        QRect r(w->mapTo(widget(), QPoint(0, 0)), w->size());
        // Only the first visible label whose buddy is the box counts. It is joined only if box and
        // label together fit the viewport's width. For example, a 450-pixel pair in a 400-pixel
        // viewport falls back to the box alone.
        for (QLabel* l : widget()->findChildren<QLabel*>())
            if (l->buddy() == w && l->isVisible()) {
                const QRect conEtiqueta = r.united(QRect(l->mapTo(widget(), QPoint(0, 0)), l->size()));
                if (conEtiqueta.width() <= viewport()->width()) r = conEtiqueta;
                break;
            }
        const QPoint c = r.center();
        // Centering on the rectangle with margins of half its size plus 4 brings all of it, and 4
        // more pixels, into view. A 120×24 box gives margins of 64 and 16.
        ensureVisible(c.x(), c.y(), r.width() / 2 + 4, r.height() / 2 + 4);
    }
};

// The boxes of txtbuso by index: data field, lookup, max, frame, caption, filter, right-aligned.
enum Marco { Cabecera, Compra, Adicional, Mejoras };
using Def = VentanaBien::DefCaja;
// The entries' order is the order of txtbuso's indices. The same field is spelled in other letter
// cases elsewhere in the window, e.g. "Valor_Residual" here and "VALOR_RESIDUAL" in
// Asignar_Registro.
const Def kBuso[] = {
    {"CODIGO", "ma_bienes", 0, Cabecera, "Nº Control Interno", "NUMERO", false},
    {"Cuenta_Ejercicio", "ma_cuentas", 15, Cabecera, "Nº Cta. Depreciación Ejercicio", nullptr, false},
    {"Cuenta_Contable", "ma_cuentas", 15, Cabecera, "Nº Cta. Bien de Uso", nullptr, false},
    {"Cuenta_Acumulada", "ma_cuentas", 15, Cabecera, "Nº Cta. Depreciación Acumulada", nullptr, false},
    {"Fecha_Compra", "fecha", 10, Compra, "Fecha de Compra/ Revaluación", "FECHA", false},
    {"Costo", "", 0, Compra, "Costo", "NUMERO", true},
    {"Valor_Residual", "", 0, Compra, "Valor Residual", "NUMERO", true},
    {"Fecha_revaluAcion", "fecha", 10, Compra, nullptr, "FECHA", false},
    {"importe", "", 0, Compra, nullptr, "NUMERO", true},
    {"vida_util", "", 0, Compra, "Vida Util (en Años)", "NUMERO", true},
    {"porcentaje", "", 0, Compra, "% Depreciación", "NUMERO", true},
    {"ubicacion", "", 250, Adicional, "Ubicación ", nullptr, false},
    {"afecta", "", 250, Adicional, "Afectado a", nullptr, false},
    {"descripcion", "", 250, Adicional, "Descripción ", nullptr, false},
    {"fecha_baja", "fecha", 10, Adicional, "Fecha de Baja", "FECHA", false},
    {"motivo", "", 250, Adicional, "Motivo", nullptr, false},
    {"Novedad_iD", "ma_bienes_novedades", 0, Mejoras, "Nº Id. Mejoras", "NUMERO", true},
    {"Novedad_Fecha", "fecha", 10, Mejoras, "Fecha", "FECHA", true},
    {"Novedad_Importe", "", 0, Mejoras, "Importe", "NUMERO", true},
    {"Novedad_Detalle", "", 250, Mejoras, "Descripción", nullptr, false},
    {"Novedad_Vida_Util", "", 0, Mejoras, "Vida Util (en Años)", "NUMERO", true},
    {"Periodo", "", 0, Compra, "Ejercicio de Compra/ Revaluación Nº", "NUMERO", true},
    {"Valor_Recupero", "", 0, Compra, "Valor de Recupero", "NUMERO", true},
    {"serie", "", 20, Cabecera, "Identificación", nullptr, false},
    {"Novedad_porcentaje", "", 0, Mejoras, "% Depreciación", "NUMERO", true},
    {"Periodo_revaluacion", "", 0, Compra, nullptr, "NUMERO", true},
};
} // namespace

// BienUso is bound once to the given record and cannot be re-bound. The widgets must exist,
// through construir, before Form_Load runs.
FrmMA_BienesUso::FrmMA_BienesUso(ContextoEmpresa& ctx, bool esCargaInicial, QWidget* parent, RegBienUso& registro)
    : VentanaBien(ctx, parent), BienUso(registro), EsCargaInicial(esCargaInicial)
{
    construir();
    Form_Load();
}

RegBienUso& FrmMA_BienesUso::BienUsoDelProceso()
{
    // A function-local static: built on the first call and kept until the process ends. Every
    // window built with the default argument shares this one object.
    static RegBienUso registro;
    return registro;
}

FrmMA_BienesUso::~FrmMA_BienesUso() = default;

void FrmMA_BienesUso::construir()
{
    setObjectName(QStringLiteral("FrmMA_BienesUso"));
    setWindowTitle(QStringLiteral("Actualización de Bienes de Uso"));
    auto* raiz = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    raiz->addWidget(SSTab1);
    // The list is tab 0 and the asset's data tab 1.
    SSTab1->addTab(construirLista(), QStringLiteral("Bienes de Uso"));
    SSTab1->addTab(construirDatos(), QStringLiteral("Datos del Bien de Uso"));
    // Enter and Tab go through the data as the screen shows it, then to the buttons.
    encadenarComoSeVe(FrmBienes->layout(), {CmdBusoAceptar, CmdBusoCancelar});
    // Runs last because it connects the buttons and the table built above.
    conectar();
}

// Tab 0: the list of an account's assets.
QWidget* FrmMA_BienesUso::construirLista()
{
    // Built without a parent; addTab gives it SSTab1 as parent.
    auto* tab0 = new QWidget;
    auto* l0 = new QGridLayout(tab0);
    LblAclaracion = new QLabel(QStringLiteral("Para modificar uno de los Bienes de Uso Existentes, debe seleccionarlo de la lista."), tab0);
    LblAclaracion->setObjectName(QStringLiteral("LblAclaracion"));
    CmdAlta = new QPushButton(QStringLiteral("Dar de &Alta un Nuevo Bien de Uso"), tab0);
    CmdAlta->setObjectName(QStringLiteral("CmdAlta"));
    FG_Bienes = new QTableWidget(tab0);
    FG_Bienes->setObjectName(QStringLiteral("FG_Bienes"));
    // Read-only rows, selected whole, one at a time. A double click reaches CmdModificar_Click
    // through conectar.
    FG_Bienes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG_Bienes->setSelectionBehavior(QAbstractItemView::SelectRows);
    FG_Bienes->setSelectionMode(QAbstractItemView::SingleSelection);
    FG_Bienes->verticalHeader()->hide();
    CmdModificar = new QPushButton(QStringLiteral("&Modificar  uno existente"), tab0);
    CmdModificar->setObjectName(QStringLiteral("CmdModificar"));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), tab0);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    l0->addWidget(LblAclaracion, 0, 0, 1, 3);
    l0->addWidget(CmdAlta, 1, 0);
    l0->addWidget(FG_Bienes, 2, 0, 1, 3);
    l0->addWidget(CmdModificar, 3, 1);
    l0->addWidget(CmdCancelar, 3, 2);
    return tab0;
}

// Tab 1: the asset's data.
QWidget* FrmMA_BienesUso::construirDatos()
{
    auto* tab1 = new QWidget;
    auto* l1 = new QVBoxLayout(tab1);
    FrmBienes = new QWidget(tab1);
    FrmBienes->setObjectName(QStringLiteral("FrmBienes"));
    auto* lb = new QGridLayout(FrmBienes);
    lb->setContentsMargins(0, 0, 0, 0);
    // One grid per frame: the four box frames first, then the sheet's as the fifth, as the indices
    // below use them.
    const auto lugares = construirMarcos(FrmBienes);
    lb->addWidget(frmBusoCabecera, 0, 0, 1, 2);
    lb->addWidget(FrmBusoDatosCompra, 1, 0);
    lb->addWidget(FrmBusoDatosAdic, 1, 1);
    lb->addWidget(frmBusoNovedades, 2, 0, 1, 2);
    lb->addWidget(FrmCalculo, 3, 0, 1, 2);

    // Two label-and-box pairs per row in the wider frames.
    QGroupBox* const marcos[] = {frmBusoCabecera, FrmBusoDatosCompra, FrmBusoDatosAdic, frmBusoNovedades};
    // Label-and-box pairs per row, in the same order as marcos.
    const int columnas[] = {2, 1, 1, 2};
    const auto etiquetas = ponerCajas(*txtbuso, kBuso, marcos, std::span(lugares).first(4), columnas);
    // The Valor Residual caption is picked from the labels ponerCajas returns, by the field's
    // txtbuso index.
    LBLvALORrESIDUAL = etiquetas[size_t(txtbuso->IndiceCampo(QStringLiteral("Valor_Residual")))];
    LBLvALORrESIDUAL->setObjectName(QStringLiteral("LBLvALORrESIDUAL"));
    // The description box is twice its hinted height.
    buso(QStringLiteral("Novedad_Detalle"))->setMinimumHeight(2 * buso(QStringLiteral("Novedad_Detalle"))->sizeHint().height());
    LblMensajeNovedad = new QLabel(
        QStringLiteral("Este cuadro sólo se habilitará cuando se esté cargando una modificación a un Bien de Uso."), frmBusoNovedades);
    LblMensajeNovedad->setObjectName(QStringLiteral("LblMensajeNovedad"));
    LblMensajeNovedad->setWordWrap(true);
    // Goes in a new row under the frame's last one, spanning the four columns of two pairs.
    lugares[3]->addWidget(LblMensajeNovedad, lugares[3]->rowCount(), 0, 1, 4);
    construirPlanilla(lugares[4]);

    CmdBusoAceptar = new QPushButton(QStringLiteral("&Aceptar"), tab1);
    CmdBusoAceptar->setObjectName(QStringLiteral("CmdBusoAceptar"));
    CmdBusoCancelar = new QPushButton(QStringLiteral("&Cancelar"), tab1);
    CmdBusoCancelar->setObjectName(QStringLiteral("CmdBusoCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdBusoAceptar);
    botones->addWidget(CmdBusoCancelar);
    // The frames keep their height at the top of the tab; they scroll, the
    // buttons staying in view, when the window is lower than they need.
    auto* contenido = new QWidget;
    auto* lc = new QVBoxLayout(contenido);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(FrmBienes);
    lc->addStretch();
    auto* area = new AreaDatos(tab1);
    area->setObjectName(QStringLiteral("AreaDatos"));
    area->setWidget(contenido);
    // The tab's own background shows through, as without the area.
    area->viewport()->setAutoFillBackground(false);
    contenido->setAutoFillBackground(false);
    // Stretch factor 1 gives the scrolling area all extra height; the buttons keep their natural
    // height below it.
    l1->addWidget(area, 1);
    l1->addLayout(botones);
    return tab1;
}

// The sheet: two label-and-box pairs per row, the months' name beside the months.
void FrmMA_BienesUso::construirPlanilla(QGridLayout* lCal)
{
    // Each box gets its label in one column, itself in the next, and a spare third column.
    const std::vector<Def> cajas = cajasPlanilla(false);
    for (size_t i = 0; i < cajas.size(); ++i) {
        const Def& d = cajas[i];
        QLineEdit* t = txtCalculo->agregar(FrmCalculo, {QString::fromLatin1(d.campo), QString::fromLatin1(d.tag), d.largo, d.derecha});
        anchoSegunLargo(t, d.largo);
        t->setProperty(ControlesFormulario::propiedadFiltro(), QString::fromLatin1(d.filtro));
        auto* e = new QLabel(QString::fromUtf8(d.caption), FrmCalculo);
        e->setBuddy(t);
        // Box i goes to row i/2, with the label at column 0 or 3. For example, i=3 gives row 1,
        // label at column 3, box at column 4. Column col+2 is used only by the first box, for
        // lblDescPeriodo.
        const int fila = int(i) / 2, col = (int(i) % 2) * 3;
        lCal->addWidget(e, fila, col);
        lCal->addWidget(t, fila, col + 1);
        if (i == 0) {
            lblDescPeriodo = new QLabel(QStringLiteral("..."), FrmCalculo);
            lblDescPeriodo->setObjectName(QStringLiteral("lblDescPeriodo"));
            lCal->addWidget(lblDescPeriodo, fila, col + 2);
        }
    }
    LblMensajeDepreciable = new QLabel(
        QStringLiteral("Este cuadro sólo se habilitará cuando el ejercicio de compra sea menor al ejercicio activo, y el Bien "
                       "de Uso sea un bien depreciable, es decir: la vida útil es mayor a cero (0)"),
        FrmCalculo);
    LblMensajeDepreciable->setObjectName(QStringLiteral("LblMensajeDepreciable"));
    LblMensajeDepreciable->setWordWrap(true);
    // A row of its own below the sheet, across all six columns.
    lCal->addWidget(LblMensajeDepreciable, lCal->rowCount(), 0, 1, 6);
}

// The improvement's description is edited where the operator clicks.
void FrmMA_BienesUso::conectar()
{
    atenderCajas(nullptr, {QStringLiteral("Novedad_Detalle")});
    // The account lookup lists only accounts with BIENES = 1; the asset lookup lists every asset
    // with its series as identification.
    registrarConsultas(QStringLiteral("SELECT CODIGO, DESCRIPCION, BIENES FROM MA_CUENTAS WHERE BIENES = 1"),
                       QStringLiteral("SELECT CODIGO, DESCRIPCION, SERIE AS IDENTIFICACION FROM MA_BIENES"));
    using F = FrmMA_BienesUso;
    const std::pair<QPushButton*, void (F::*)()> botones[] = {{CmdCancelar, &F::CmdCancelar_Click}, {CmdAlta, &F::CmdAlta_Click},
                                                              {CmdModificar, &F::CmdModificar_Click},
                                                              {CmdBusoAceptar, &F::CmdBusoAceptar_Click},
                                                              {CmdBusoCancelar, &F::CmdBusoCancelar_Click}};
    // Each button calls its handler through a member pointer. The window is the connection's
    // context, so the connection ends with it.
    for (const auto& [boton, accion] : botones) connect(boton, &QPushButton::clicked, this, [this, accion] { (this->*accion)(); });
    // The row and column clicked are ignored: a double click acts as Modificar on whatever row is
    // selected.
    connect(FG_Bienes, &QTableWidget::cellDoubleClicked, this, [this] { FG_Bienes_DblClick(); });
}

} // namespace vexa
