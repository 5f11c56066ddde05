/*
 * Builds the window that loads one fixed asset, or one improvement of it, with its depreciation
 * sheet row, and writes the edited values back. Construction lays out five frames from the
 * definition tables, puts the improvement and sheet frames in stacks that can show a notice
 * instead, and chains focus by screen position. Validating a box runs its field rule; a rule that
 * asks for a load calls Asignar_Datos, which fills the boxes, decides what stays editable and sets
 * Cargado. Aceptar then runs DatosValidos over the open frames, ActualizarDatos to save, and
 * Inicializa to return to the empty state. The flags EsNovedad, SinCalculo, CodigoValido and
 * Cargado carry the state between these steps.
 */
#include "FrmMa_BienesUsoModif.h"

#include "AjustesPrograma.h"
#include "Configuracion.h"
#include "ContextoEmpresa.h"
#include "Dialogos.h"
#include "Entorno.h"
#include "GrabacionBienes.h"
#include "LBM_Common.h"
#include "Lectores.h"
#include "ListaConsulta.h"
#include "ReglasBienes.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"
#include "lbm_Seguridad.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vexa {

using namespace plataforma;

namespace {

const QString kTitulo = QStringLiteral("Consulta/Modificación de Bienes de Uso");
const QString kAviso = QStringLiteral("Aviso al Operador...");

// The boxes by index: data field, lookup, max, frame (txtbuso: 0 header, 1
// purchase, 2 additional), caption, filter, right-aligned (the numbers).
using Def = VentanaBien::DefCaja;
// Order matters: Asignar_Datos fills from index 2, so CODIGO and Novedad_iD must stay first. The
// three entries without caption are created hidden and are filled by a load, but ActualizarDatos
// does not write them.
const Def kBuso[] = {
    {"CODIGO", "ma_bienes", 0, 0, "Nº Control Interno", "NUMERO", true},
    {"Novedad_iD", "", 0, 0, "Nº Id. Mejoras", "NUMERO", true},
    {"serie", "", 20, 0, "Identificación", nullptr, false},
    {"Cuenta_Contable", "ma_cuentas", 0, 0, "Cta. Bien de Uso", nullptr, false},
    {"Cuenta_Acumulada", "ma_cuentas", 0, 0, "Cta. Depreciación Acumulada", nullptr, false},
    {"Cuenta_Ejercicio", "ma_cuentas", 0, 0, "Cta. Depreciación Ejercicio", nullptr, false},
    {"Fecha_Compra", "fecha", 10, 1, "Fecha de Compra/ Revaluación", "FECHA", false},
    {"Costo", "", 0, 1, "Costo", "NUMERO", true},
    {"Periodo", "", 0, 1, "Ejercicio de Compra/ Revaluación Nº", "NUMERO", true},
    {"Fecha_revaluAcion", "fecha", 10, 1, nullptr, "FECHA", false},
    {"importe", "", 0, 1, nullptr, "NUMERO", true},
    {"Periodo_revaluacion", "", 0, 1, nullptr, "NUMERO", true},
    {"Valor_Residual", "", 0, 1, "Valor Residual", "NUMERO", true},
    {"porcentaje", "", 0, 1, "% Depreciación", "NUMERO", true},
    {"Valor_Recupero", "", 0, 1, "Valor de Recupero", "NUMERO", true},
    {"vida_util", "", 0, 1, "Vida Util (en Años)", "NUMERO", true},
    {"ubicacion", "", 250, 2, "Ubicación ", nullptr, false},
    {"afecta", "", 250, 2, "Afectado a", nullptr, false},
    {"descripcion", "", 250, 2, "Descripción ", nullptr, false},
    {"fecha_baja", "fecha", 10, 2, "Fecha de Baja", "FECHA", false},
    {"motivo", "", 250, 2, "Motivo", nullptr, false},
};
// These boxes are filled from index 0, iD included, which Inicializa keeps disabled.
const Def kNov[] = {
    {"iD", "ma_bienes_novedades", 0, 0, "Nº Id. Mejoras", "NUMERO", true},
    {"Fecha", "fecha", 10, 0, "Fecha", "FECHA", false},
    {"costo", "", 0, 0, "Importe", "NUMERO", true},
    {"Descripcion", "", 250, 0, "Descripción", nullptr, false},
    {"Vida_Util", "", 0, 0, "Vida Util (en Años)", "NUMERO", true},
    {"porcentaje", "", 0, 0, "% Depreciación", "NUMERO", true},
};

QString recortar(const QString& s) { return texto::recortar(s); }
QString L(const char* s) { return QString::fromLatin1(s); }
QString importe2(Moneda m) { return m.texto(2); }
QVariant mon(Moneda m) { return QVariant::fromValue(m); }
// lectura falling back to 0 means unreadable text such as "abc" becomes 0.0, not an error; entero
// below does the same.
double decimal(const QString& t) { return lectura::decimal(t).o(0.0); }
qint64 entero(const QString& t) { return lectura::entero(t).o(0); }

} // namespace

// Inicializa runs last because it finds boxes by data field and sets their defaults, so the boxes
// must already exist.
FrmMa_BienesUsoModif::FrmMa_BienesUsoModif(ContextoEmpresa& ctx, QWidget* parent) : VentanaBien(ctx, parent)
{
    construir();
    setWindowTitle(kTitulo);
    AplicarEstiloFormulario(this);
    ventanas::PreparaFormulario(this);
    Inicializa();
}

FrmMa_BienesUsoModif::~FrmMa_BienesUsoModif() = default;

void FrmMa_BienesUsoModif::construir()
{
    setObjectName(QStringLiteral("FrmMa_BienesUsoModif"));
    txtNov = new ArregloCajas(QStringLiteral("txtNov"), this);
    auto* raiz = new QGridLayout(this);
    // Five grid layouts in frame order: header, purchase, additional, improvement, sheet. The
    // indexes 0 to 4 used below depend on that order.
    const auto lugares = construirMarcos(this);
    QGroupBox* const mBuso[] = {frmBusoCabecera, FrmBusoDatosCompra, FrmBusoDatosAdic};
    // Columns per frame: the three asset frames place one label and box pair per row, the
    // improvement and the sheet two.
    const int una[] = {1, 1, 1}, dos[] = {2};
    ponerCajas(*txtbuso, kBuso, mBuso, std::span(lugares).first(3), una);
    ponerCajas(*txtNov, kNov, std::span(&frmBusoNovedades, 1), std::span(lugares).subspan(3, 1), dos);
    ponerCajas(*txtCalculo, cajasPlanilla(true), std::span(&FrmCalculo, 1), std::span(lugares).subspan(4, 1), dos);
    // The months' description beside the months, wide enough for any of them.
    QGridLayout* lCal = lugares[4];
    lblDescPeriodo = new QLabel(FrmCalculo);
    lblDescPeriodo->setObjectName(QStringLiteral("lblDescPeriodo"));
    lblDescPeriodo->setMinimumWidth(lblDescPeriodo->fontMetrics().horizontalAdvance(QStringLiteral("Trimestral  ")));
    // The months box is the first sheet box, so with two columns ponerCajas put it at row 0,
    // column 1, its label at column 0. It is taken out and put back in that same cell inside a row
    // layout with the description label.
    QLineEdit* meses = calculo(QStringLiteral("PERIODO_DE_CALCULO"));
    lCal->removeWidget(meses);
    auto* lMeses = new QHBoxLayout;
    lMeses->addWidget(meses, 1);
    lMeses->addWidget(lblDescPeriodo);
    lCal->addLayout(lMeses, 0, 1);
    // Rows keep their height; a taller neighbour leaves the room below them.
    lugares[3]->setRowStretch(lugares[3]->rowCount(), 1);
    lCal->setRowStretch(lCal->rowCount(), 1);
    // The stacks must exist before the focus chain, which walks raiz and looks into each stack
    // through its layout.
    construirPilas(raiz);
    construirBotones(raiz);
    // Enter and Tab go frame by frame as the screen shows them: the header,
    // the additional data beside it, then the purchase data, the improvement,
    // the sheet and the buttons.
    encadenarComoSeVe(raiz);
    conectar();
}

// The notices stand in the improvement's and the sheet's place.
void FrmMa_BienesUsoModif::construirPilas(QGridLayout* raiz)
{
    // Each stack gets the frame as page 0 and the bold centred notice as page 1. Adding the frame
    // to the stack makes the stack its parent, so raiz places the frame only through the stack.
    auto pila = [&](QStackedWidget*& p, QGroupBox* frame, QLabel*& lbl, const char* nombre, const QString& aviso) {
        p = new QStackedWidget(this);
        lbl = new QLabel(aviso, p);
        lbl->setObjectName(L(nombre));
        lbl->setWordWrap(true);
        lbl->setAlignment(Qt::AlignCenter);
        QFont f = lbl->font();
        f.setBold(true);
        lbl->setFont(f);
        p->addWidget(frame);
        p->addWidget(lbl);
    };
    pila(pilaNov, frmBusoNovedades, lblNov, "lblNov",
         QStringLiteral("Estos campos se habilitarán cuando el N° Id. Mejoras sea mayor que 0"));
    pila(pilaCalculo, FrmCalculo, lblCalculo, "lblCalculo",
         QStringLiteral("No se ha hecho el calculo de depreciación de este Bien de Uso"));
    // Header and additional data share row 0, purchase data and the improvement stack row 1; the
    // sheet stack spans both columns on row 2 and the buttons take row 3.
    raiz->addWidget(frmBusoCabecera, 0, 0);
    raiz->addWidget(FrmBusoDatosAdic, 0, 1);
    raiz->addWidget(FrmBusoDatosCompra, 1, 0);
    raiz->addWidget(pilaNov, 1, 1);
    raiz->addWidget(pilaCalculo, 2, 0, 1, 2);
}

void FrmMa_BienesUsoModif::construirBotones(QGridLayout* raiz)
{
    auto boton = [&](QPushButton*& b, const char* nombre, const QString& caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(L(nombre));
    };
    boton(CmdConsulta, "CmdConsulta", QStringLiteral("C&onsultar"));
    boton(CmdAceptar, "CmdAceptar", QStringLiteral("&Aceptar"));
    boton(CmdCancelar, "CmdCancelar", QStringLiteral("&Cancelar"));
    boton(CmdTerminar, "CmdTerminar", QStringLiteral("&Terminar"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(CmdConsulta);
    botones->addStretch();
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    botones->addWidget(CmdTerminar);
    raiz->addLayout(botones, 3, 0, 1, 2);
    // Consultar is shown only while an asset box with a lookup tag has focus (see conectar).
    CmdConsulta->hide();
}

// The improvement's description keeps the caret where the click put it; its
// boxes leave the asset box the lookup serves as it was.
void FrmMa_BienesUsoModif::conectar()
{
    // Entering an asset box shows Consultar only when that box's tag, trimmed, is not empty.
    atenderCajas([this](int i) { CmdConsulta->setVisible(!recortar(ArregloCajas::tag((*txtbuso)[i])).isEmpty()); }, {});
    campos_.atender(*txtNov, valida(*txtNov), nullptr, nullptr, {QStringLiteral("Descripcion")});
    // The account lookup lists only accounts with BIENES = 1. The asset SELECT has no WHERE
    // because registrarConsultas appends one.
    registrarConsultas(QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_CUENTAS WHERE BIENES = 1 ORDER BY CODIGO"),
                       QStringLiteral("SELECT CODIGO,DESCRIPCION,SERIE AS IDENTIFICACION FROM MA_BIENES"));
    using F = FrmMa_BienesUsoModif;
    const std::pair<QPushButton*, void (F::*)()> botones[] = {{CmdConsulta, &F::ConsultarCampo}, {CmdAceptar, &F::CmdAceptar_Click},
                                                              {CmdCancelar, &F::CmdCancelar_Click}, {CmdTerminar, &F::CmdTerminar_Click}};
    // The lambda captures the member pointer by value, so the local array may go out of scope
    // after connecting.
    for (const auto& [boton, accion] : botones) connect(boton, &QPushButton::clicked, this, [this, accion] { (this->*accion)(); });
}

bool FrmMa_BienesUsoModif::calculoVisible() const { return pilaCalculo->currentWidget() == FrmCalculo; }
bool FrmMa_BienesUsoModif::novedadesVisible() const { return pilaNov->currentWidget() == frmBusoNovedades; }
// The cast gives both branches of the conditional one type; the operator does not convert
// QGroupBox* and QLabel* to their common base by itself.
void FrmMa_BienesUsoModif::mostrarCalculo(bool visible) { pilaCalculo->setCurrentWidget(visible ? static_cast<QWidget*>(FrmCalculo) : lblCalculo); }

// ---- states ----

void FrmMa_BienesUsoModif::Inicializa()
{
    // Flags and carga_ go back to "nothing loaded", so Aceptar does nothing and Cancelar clears
    // without asking.
    ModoModificacion = false;
    ValidandoTodo = false;
    CodigoValido = false;
    Cargado = false;
    carga_ = bienes::CargaModificacion();
    for (ArregloCajas* a : {txtbuso, txtNov, txtCalculo})
        for (QLineEdit* t : a->cajas()) {
            t->clear();
            t->setEnabled(true);
        }
    for (QGroupBox* g : {frmBusoCabecera, FrmBusoDatosCompra, FrmBusoDatosAdic, frmBusoNovedades, FrmCalculo}) g->setEnabled(true);
    // Both stacks show their frames rather than the notices until a load decides.
    pilaNov->setCurrentWidget(frmBusoNovedades);
    mostrarCalculo(true);
    lblDescPeriodo->clear();
    // These boxes start disabled: the improvement number, the two depreciation accounts, both
    // percentages and the purchase period.
    nov(L("iD"))->setEnabled(false);
    for (const char* c : {"Cuenta_Ejercicio", "Cuenta_Acumulada", "porcentaje", "Periodo"}) buso(L(c))->setEnabled(false);
    nov(L("porcentaje"))->setEnabled(false);
    for (const char* c : {"Costo", "Valor_Residual", "Valor_Recupero"}) buso(L(c))->setText(QStringLiteral("0.00"));
    nov(L("costo"))->setText(QStringLiteral("0.00"));
    for (const char* c : {"COSTO", "DEP_EJERCICIO", "dep_acumulada"}) calculo(L(c))->setText(QStringLiteral("0.00"));
    // Aceptar stays off until Asignar_Datos finishes a load that is open for change.
    CmdAceptar->setEnabled(false);
}

// Asignar_Datos calls this once with only esNovedad before loading, then again with the sheet
// decision: false shows the sheet, true shows its notice, and no value leaves the sheet as the
// first branch set it.
void FrmMa_BienesUsoModif::Habilita_Marcos(bool esNovedad, std::optional<bool> sinPlanilla)
{
    // Valor_Residual is never typed; residual() and the load write it.
    buso(L("Valor_Residual"))->setEnabled(false);
    if (esNovedad) {
        pilaNov->setCurrentWidget(frmBusoNovedades);
        mostrarCalculo(true);
    } else {
        // When only the asset is loaded, the retirement date and reason are closed to editing and
        // the improvement notice replaces its frame.
        buso(L("fecha_baja"))->setEnabled(false);
        buso(L("motivo"))->setEnabled(false);
        pilaNov->setCurrentWidget(lblNov);
    }
    if (sinPlanilla) mostrarCalculo(!*sinPlanilla);
    // The year's depreciation and the coefficient stay disabled in every branch.
    calculo(L("DEP_EJERCICIO"))->setEnabled(false);
    calculo(L("COEFICIENTE"))->setEnabled(false);
}

// ---- load ----

void FrmMa_BienesUsoModif::llenar(ArregloCajas& a, int desde, int hasta, const Fila& f, const QString& tabla)
{
    // The catalogue's column types decide how each value is formatted. A column missing from the
    // catalogue is treated as text.
    const TablaCatalogo cat = ctx_.con().Catalogo(tabla);
    for (int i = desde; i <= hasta; ++i) {
        QLineEdit* t = a[i];
        const QString campo = recortar(ArregloCajas::dataField(t));
        // Every box in the range must have its field in the row. A missing one throws 3265, which
        // stops the whole load in Asignar_Datos's catch.
        if (!f.tiene(campo)) throw ErrorVexa(3265, QStringLiteral("No se encontró el campo ") + campo + QStringLiteral(" en la tabla ") + tabla);
        // A NULL column leaves the box empty rather than writing a default such as 0.00.
        if (f.esNulo(campo)) {
            t->clear();
            continue;
        }
        const ColumnaCatalogo* c = cat.columna(campo);
        const auto tipo = c ? c->tipo : ColumnaCatalogo::Tipo::Otro;
        // Money shows two decimals. Doubles use up to 15 significant digits, so 0.25 shows as
        // 0.25.
        if (tipo == ColumnaCatalogo::Tipo::Moneda) t->setText(importe2(f.moneda(campo)));
        else if (tipo == ColumnaCatalogo::Tipo::Fecha || tipo == ColumnaCatalogo::Tipo::FechaHora) t->setText(Utilidades::FechaATexto(f.fecha(campo)));
        else if (tipo == ColumnaCatalogo::Tipo::Doble) t->setText(QString::number(f.doble(campo), 'g', 15));
        else if (tipo == ColumnaCatalogo::Tipo::Entero) t->setText(QString::number(f.entero(campo)));
        else t->setText(recortar(Utilidades::QuitaCaracteres(f.texto(campo), QString(QChar(0)), QString(QChar(255)))));
    }
}

void FrmMa_BienesUsoModif::residual()
{
    // Example: Costo 1000.00 and dep_acumulada 250.00 give Valor_Residual 750.00. This uses the
    // asset's cost, not the sheet's.
    const Moneda r = Utilidades::TextoAMoneda(buso(L("Costo"))->text()) - Utilidades::TextoAMoneda(calculo(L("dep_acumulada"))->text());
    buso(L("Valor_Residual"))->setText(importe2(r));
}

// The header frame stays enabled, but its code, number and identification boxes are shut. Cargado
// false keeps Aceptar and ActualizarDatos from saving.
void FrmMa_BienesUsoModif::bloquear()
{
    for (QGroupBox* g : {FrmBusoDatosCompra, FrmBusoDatosAdic, frmBusoNovedades, FrmCalculo}) g->setEnabled(false);
    for (const char* c : {"serie", "CODIGO", "Novedad_iD"}) buso(L(c))->setEnabled(false);
    Cargado = false;
    CmdAceptar->setEnabled(false);
}

void FrmMa_BienesUsoModif::Asignar_Datos()
{
    Conexion& con = ctx_.con();
    try {
        const auto codigo = bienes::CodigoBien(buso(L("CODIGO"))->text());
        const QString numero = recortar(buso(L("Novedad_iD"))->text());
        // An empty or unreadable number counts as 0, which loads the asset itself; "7" would load
        // improvement 7.
        const qint64 id = numero.isEmpty() ? 0 : bienes::CodigoBien(numero).value_or(0);
        // Without a readable code nothing is loaded and nothing is reset.
        if (!codigo) return;
        EsNovedad = id > 0;
        // The frames are set for the kind of load first; the sheet decision comes after the rows
        // are read.
        Habilita_Marcos(EsNovedad);
        carga_ = bienes::CargarModificacion(con, *codigo, id, ctx_.periodo());
        const bienes::CargaModificacion& c = carga_;
        if (!c.bien) throw ErrorVexa(3021, QStringLiteral("No se encontró el Bien de Uso ") + QString::number(*codigo));
        if (EsNovedad && !c.novedad) throw ErrorVexa(3021, QStringLiteral("El codigo informado no existe"));
        // Filling starts at index 2, so CODIGO and Novedad_iD keep what was typed.
        llenar(*txtbuso, 2, txtbuso->cantidad() - 1, *c.bien, QStringLiteral("MA_BIENES"));
        // An asset already posted to an entry gets its cost and purchase date locked further down.
        const bool posteado = c.bien->entero(QStringLiteral("NRO_ASIENTO")) > 0;
        if (const Fila* f = c.calculo()) {
            Habilita_Marcos(EsNovedad, false);
            llenar(*txtCalculo, 0, txtCalculo->cantidad() - 1, *f, QStringLiteral("MV_CALCULO_BIENES"));
            const Moneda sheetRes = Utilidades::TextoAMoneda(calculo(L("COSTO"))->text()) -
                                    Utilidades::TextoAMoneda(calculo(L("dep_acumulada"))->text());
            // Only a blocked load keeps this sheet-based value. Otherwise residual() further down
            // replaces it with the asset's Costo minus dep_acumulada.
            buso(L("Valor_Residual"))->setText(importe2(sheetRes));
            // The row's recovery value when it has one, else the asset's.
            if (!f->esNulo(QStringLiteral("VALOR_RECUPERO")))
                buso(L("Valor_Recupero"))->setText(importe2(f->moneda(QStringLiteral("VALOR_RECUPERO"))));
            // For an improvement whose sheet row is already posted, the sheet's cost, closing
            // date, coefficient and both depreciations are locked.
            if (EsNovedad && f->entero(QStringLiteral("AST_NRO_ASIENTO")) > 0)
                for (const char* k : {"COSTO", "FECHA_CIERRE", "COEFICIENTE", "DEP_EJERCICIO", "dep_acumulada"}) calculo(L(k))->setEnabled(false);
            // The months text is read as an integer (0 when unreadable) and turned into the
            // label's text by bienes::DescripcionPeriodo.
            lblDescPeriodo->setText(bienes::DescripcionPeriodo(lectura::entero(calculo(L("PERIODO_DE_CALCULO"))->text()).o(0)));
        } else {
            Habilita_Marcos(EsNovedad, true);
        }
        // A retired asset is always told so, whatever else keeps it read-only.
        auto avisoBaja = [&c] {
            if (c.retirado) dialogos().MsgBox(QStringLiteral("Codigo dado de Baja!"), vbInformation, QStringLiteral("Atención!"));
        };
        // A controlled asset, or one whose row belongs to the active year, is shown read-only. In
        // that case the improvement boxes are not filled and residual() is not run.
        if (c.controlada || c.delEjercicio) {
            bloquear();
            avisoBaja();
            return;
        }
        if (!EsNovedad) {
            if (posteado) for (const char* k : {"Costo", "Fecha_Compra"}) buso(L(k))->setEnabled(false);
        } else {
            // Both branches lock cost and purchase date of a posted asset; an improvement
            // additionally fills its own boxes.
            if (posteado) for (const char* k : {"Costo", "Fecha_Compra"}) buso(L(k))->setEnabled(false);
            llenar(*txtNov, 0, txtNov->cantidad() - 1, *c.novedad, QStringLiteral("MA_BIENES_NOVEDADES"));
            if (c.novedad->entero(QStringLiteral("NRO_ASIENTO")) > 0)
                for (const char* k : {"costo", "Fecha"}) nov(L(k))->setEnabled(false);
        }
        residual();
        // A zero or unreadable useful life shows the notice instead of the sheet, even when a
        // sheet row was loaded.
        if (lectura::decimal(buso(L("vida_util"))->text()).o(0.0) == 0) Habilita_Marcos(EsNovedad, true);
        // SinCalculo follows what is shown, so DatosValidos and ActualizarDatos skip a hidden
        // sheet.
        SinCalculo = !calculoVisible();
        // Retirement is checked after the boxes are filled, so a retired asset still shows its
        // data, read-only.
        if (c.retirado) {
            bloquear();
            avisoBaja();
            return;
        }
        // Code and number cannot change while this load stays open; Inicializa enables them again.
        buso(L("CODIGO"))->setEnabled(false);
        buso(L("Novedad_iD"))->setEnabled(false);
        Cargado = true;
        CmdAceptar->setEnabled(true);
    } catch (const std::exception& e) {
        // A load that could not finish shows why and leaves the window empty.
        Utilidades::registrarDetalle(e, objectName());
        const QString d = descripcionDeError(e);
        dialogos().MsgBox(d, vbCritical, QString());
        // Inicializa also clears the code that was typed.
        Inicializa();
    }
}

// ---- field rules ----

void FrmMa_BienesUsoModif::CampoValida(ArregloCajas& arreglo, int indice)
{
    QLineEdit* caja = arreglo[indice];
    const QString valor = recortar(caja->text());
    const QString campo = recortar(ArregloCajas::dataField(caja));
    // Both are reset for each box, so ErrorCampo reflects only this box; rechaza sets it again
    // through marcarError.
    ErrorCampo = false;
    mensaje_.clear();
    try {
        // Sheet boxes are checked only while the sheet is shown; while the notice is shown they
        // always pass.
        if (&arreglo != txtCalculo || calculoVisible()) aplicaRegla(arreglo, valor, campo);
    } catch (const std::exception& e) {
        // A rule that could not be checked refuses the box, with its reason.
        Utilidades::registrarDetalle(e, objectName());
        const QString d = descripcionDeError(e);
        ErrorCampo = true;
        dialogos().MsgBox(d, vbCritical, QStringLiteral("Aviso al operador!!!"));
        // On this path the focus is not moved back to the box.
        return;
    }
    if (ErrorCampo) {
        dialogos().MsgBox(mensaje_, vbCritical, kAviso);
        if (arreglo[indice]) arreglo[indice]->setFocus();
    }
}

bienes::EstadoFormulario FrmMa_BienesUsoModif::estado()
{
    bienes::EstadoFormulario e = estadoBase([this](bienes::Arreglo a) {
        return a == bienes::Arreglo::Bien ? txtbuso : a == bienes::Arreglo::Mejora ? txtNov : txtCalculo;
    });
    e.novedad = EsNovedad;
    e.validandoTodo = ValidandoTodo;
    // This window always reports cambio. ModoModificacion turns true once a rule reports an
    // existing record.
    e.cambio = true;
    e.modificacion = ModoModificacion;
    return e;
}

bool FrmMa_BienesUsoModif::aplicaRegla(ArregloCajas& arreglo, const QString& valor, const QString& campo)
{
    const auto a = &arreglo == txtbuso ? bienes::Arreglo::Bien : &arreglo == txtNov ? bienes::Arreglo::Mejora : bienes::Arreglo::Planilla;
    // reglaDe has already written the result's boxes and frame states and set mensaje_ before the
    // flags below are read.
    const auto r = reglaDe(bienes::TablaModificacion(), a, arreglo, valor, campo, estado());
    if (!r) return true;
    // rechaza returns false and leaves the message for CampoValida to show.
    if (!r->pasa()) return rechaza(r->mensaje);
    if (r->codigo) CodigoValido = true;
    if (r->modo == bienes::Modo::Existente) ModoModificacion = true;
    // A retirement result ends modification mode and shuts the sheet frame.
    if (r->modo == bienes::Modo::Baja) {
        ModoModificacion = false;
        FrmCalculo->setEnabled(false);
    }
    // The load may itself fail and reset the window through Inicializa.
    if (r->cargar) Asignar_Datos();
    if (r->descripcionPeriodo) lblDescPeriodo->setText(*r->descripcionPeriodo);
    if (r->residual) residual();
    return r->planilla ? reglaPlanilla() : true;
}

bool FrmMa_BienesUsoModif::reglaPlanilla()
{
    // An improvement shown and enabled is decided by its date and useful life; otherwise the
    // asset's useful life and purchase period decide.
    if (frmBusoNovedades->isEnabled() && novedadesVisible()) {
        QDate desde, hasta;
        ctx_.configuracion().FechasEjercicio(int(ctx_.periodo()), desde, hasta);
        const QDate f = Utilidades::TextoAFecha(recortar(nov(L("Fecha"))->text()));
        // If the improvement date or either year bound is invalid, the sheet is left as it was.
        // Before the year's first day the sheet is shown; inside the year it is hidden; after the
        // last day the box is refused.
        if (f.isValid() && desde.isValid() && hasta.isValid()) {
            if (f < desde) {
                mostrarCalculo(true);
            } else {
                mostrarCalculo(false);
                if (f > hasta) return rechaza(QStringLiteral("La fecha ingresada es mayor al ejercicio activo! "));
            }
        }
        const double vida = lectura::decimal(nov(L("Vida_Util"))->text()).o(0.0);
        // PorcentajeDeVida turns the useful life into the percentage text. No life gives 0.00 and
        // no sheet.
        if (vida > 0) {
            nov(L("porcentaje"))->setText(bienes::PorcentajeDeVida(vida));
        } else {
            nov(L("porcentaje"))->setText(QStringLiteral("0.00"));
            mostrarCalculo(false);
        }
    } else {
        SinCalculo = lectura::decimal(buso(L("vida_util"))->text()).o(0.0) == 0;
        // Example: active period 5 with Periodo 5 hides the sheet; Periodo 3 with vida_util 10
        // shows it; vida_util 0 hides it whatever the period.
        mostrarCalculo(ctx_.periodo() != lectura::entero(buso(L("Periodo"))->text()).o(0) && !SinCalculo);
        buso(L("Valor_Recupero"))->setEnabled(!SinCalculo);
        if (SinCalculo) buso(L("Valor_Recupero"))->setText(QStringLiteral("0.00"));
    }
    // Recomputed from the stack so both branches leave SinCalculo matching what is shown.
    SinCalculo = !calculoVisible();
    return true;
}

bool FrmMa_BienesUsoModif::DatosValidos()
{
    ErrorCampo = false;
    // ValidandoTodo reaches the rules through estado(), telling them a full pass is running.
    ValidandoTodo = true;
    auto recorrer = [this](ArregloCajas& a) {
        // The loop stops at the first refused box, whose message CampoValida has already shown.
        for (int i = 0; i < a.cantidad() && !ErrorCampo; ++i) {
            // Only disabled sheet boxes are skipped; a disabled asset or improvement box still
            // runs its rule.
            if (!a[i]->isEnabled() && &a == txtCalculo) continue;
            CampoValida(a, i);
        }
    };
    // The asset boxes are checked only while the purchase frame is enabled, which a blocked load
    // or a rule's marcosBien can switch off.
    if (FrmBusoDatosCompra->isEnabled()) recorrer(*txtbuso);
    if (!ErrorCampo && frmBusoNovedades->isEnabled() && novedadesVisible()) recorrer(*txtNov);
    // The open sheet boxes are checked too, so that nothing unreadable is stored.
    if (!ErrorCampo && FrmCalculo->isEnabled() && calculoVisible() && !SinCalculo) recorrer(*txtCalculo);
    ValidandoTodo = false;
    return !ErrorCampo;
}

// ---- save ----

bool FrmMa_BienesUsoModif::ActualizarDatos()
{
    // Nothing is written unless Asignar_Datos finished a load that is open for change.
    if (!Cargado) return false;
    auto b = [this](const char* c) { return buso(L(c))->text(); };
    auto n = [this](const char* c) { return nov(L(c))->text(); };
    auto k = [this](const char* c) { return calculo(L(c))->text(); };
    // An empty or unreadable date throws error 13 before anything is written; CmdAceptar_Click
    // reports it.
    auto fecha = [](const QString& t) -> QVariant {
        const QDate d = Utilidades::TextoAFecha(recortar(t));
        if (!d.isValid()) throw ErrorVexa(13, QStringLiteral("La fecha ingresada no es válida: ") + recortar(t));
        return d;
    };
    bienes::GrabacionModificacion g;
    // Retirement date and reason and the hidden revaluation boxes are not part of this write, and
    // PERIODO_TIEMPO is always 0.
    g.bien = {{L("SERIE"), recortar(b("serie"))},
              {L("CUENTA_CONTABLE"), recortar(b("Cuenta_Contable"))},
              {L("CUENTA_EJERCICIO"), recortar(b("Cuenta_Ejercicio"))},
              {L("CUENTA_ACUMULADA"), recortar(b("Cuenta_Acumulada"))},
              {L("FECHA_COMPRA"), fecha(b("Fecha_Compra"))},
              {L("COSTO"), mon(Utilidades::TextoAMoneda(b("Costo")))},
              {L("VIDA_UTIL"), decimal(b("vida_util"))},
              {L("PORCENTAJE"), bienes::PorcentajeTexto(decimal(b("porcentaje")))},
              {L("UBICACION"), recortar(b("ubicacion"))},
              {L("AFECTA"), recortar(b("afecta"))},
              {L("DESCRIPCION"), recortar(b("descripcion"))},
              {L("PERIODO"), entero(b("Periodo"))},
              {L("PERIODO_TIEMPO"), 0}};
    // An improvement's window shows its own row's recovery value: the asset's stays.
    if (!EsNovedad) g.bien.push_back({L("VALOR_RECUPERO"), mon(Utilidades::TextoAMoneda(b("Valor_Recupero")))});
    if (EsNovedad)
        g.novedad = {{L("FECHA"), fecha(n("Fecha"))},
                     {L("COSTO"), mon(Utilidades::TextoAMoneda(n("costo")))},
                     {L("DESCRIPCION"), recortar(n("Descripcion"))},
                     {L("VIDA_UTIL"), decimal(n("Vida_Util"))},
                     {L("PORCENTAJE"), decimal(n("porcentaje"))}};
    // Sheet values are written only when the sheet is shown and a sheet row was loaded.
    if (!SinCalculo && carga_.calculo()) {
        const Moneda costo = Utilidades::TextoAMoneda(k("COSTO"));
        const double meses = double(entero(k("PERIODO_DE_CALCULO")));
        // The annual percentage comes from the improvement when one is loaded, else from the
        // asset, read through TextoAMoneda.
        const double anual = Utilidades::TextoAMoneda(EsNovedad ? n("porcentaje") : b("porcentaje")).aDoble();
        // Examples: COSTO 1000.00 times COEFICIENTE 1.25 gives CA_VC 1250; a 20 annual percentage
        // over 6 months gives PORCENTAJE_DEP 20 / 12 × 6 = 10.
        g.calculo = {{L("CUENTA"), recortar(b("Cuenta_Contable"))},
                     {L("PERIODO_DE_CALCULO"), entero(k("PERIODO_DE_CALCULO"))},
                     {L("CA_VC"), costo.aDoble() * decimal(k("COEFICIENTE"))},
                     {L("COSTO"), mon(costo)},
                     {L("COEFICIENTE"), decimal(k("COEFICIENTE"))},
                     {L("PORCENTAJE_DEP"), anual / 12.0 * meses},
                     {L("DEP_EJERCICIO"), mon(Utilidades::TextoAMoneda(k("DEP_EJERCICIO")))},
                     {L("DEP_ACUMULADA"), mon(Utilidades::TextoAMoneda(k("dep_acumulada")))}};
        if (!EsNovedad) g.calculo.push_back({L("VALOR_RECUPERO"), mon(Utilidades::TextoAMoneda(b("Valor_Recupero")))});
        const QDate cierre = Utilidades::TextoAFecha(recortar(k("FECHA_CIERRE")));
        // A blank or invalid closing date leaves FECHA_CIERRE out of the write.
        if (cierre.isValid()) g.calculo.push_back({L("FECHA_CIERRE"), cierre});
    }
    // Errors from the write propagate to CmdAceptar_Click.
    bienes::GrabarModificacion(ctx_.con(), carga_, g);
    return true;
}

void FrmMa_BienesUsoModif::CmdAceptar_Click()
{
    if (!Cargado) return;
    if (!DatosValidos()) return;
    try {
        // A failed save keeps the window and its data, so the user can correct and try again.
        if (!ActualizarDatos()) return;
    } catch (const std::exception& e) {
        Utilidades::ManejaError(e, QStringLiteral("ActualizarDatos"));
        return;
    }
    // Only a successful save empties the window.
    Inicializa();
    buso(L("Cuenta_Contable"))->setFocus();
}

bool FrmMa_BienesUsoModif::preguntaAbandonar()
{
    // No is the default button; only an explicit Yes abandons.
    return dialogos().MsgBox(QStringLiteral("¿Está seguro de abandonar la carga de datos?"), vbYesNo | vbExclamation | vbDefaultButton2,
                             QStringLiteral("ATENCIÓN!!!")) == vbYes;
}

void FrmMa_BienesUsoModif::CmdCancelar_Click()
{
    // Without a valid code there is nothing to lose, so it clears without asking. Answering No
    // keeps the data but still moves the focus.
    if (!CodigoValido || preguntaAbandonar()) Inicializa();
    buso(L("Cuenta_Contable"))->setFocus();
}

void FrmMa_BienesUsoModif::CmdTerminar_Click()
{
    // Without a valid code it closes without asking.
    if (CodigoValido && !preguntaAbandonar()) return;
    int cancel = 0;
    Form_Unload(cancel);
}

void FrmMa_BienesUsoModif::Form_Unload(int& cancel)
{
    // cancel is always 0: closing is never refused.
    cancel = 0;
    // The guard records the exit once, even if Form_Unload runs more than once.
    if (!egresoRegistrado_) {
        egresoRegistrado_ = true;
        try {
            RegistraEgreso(ctx_, *this);
        } catch (const std::exception& e) {
            Utilidades::registrarDetalle(e, objectName());
            const QString d = descripcionDeError(e);
            // A failure to record the exit is reported, and the window still closes.
            dialogos().MsgBox(d, vbCritical, QStringLiteral("Aviso al operador"));
        }
    }
    hide();
    // deleteLater destroys the window once control returns to the event loop, so code after this
    // call still runs on a live object.
    deleteLater();
}

void FrmMa_BienesUsoModif::closeEvent(QCloseEvent* e)
{
    int cancel = 0;
    Form_Unload(cancel);
    // The close is always accepted.
    e->accept();
}

} // namespace vexa
