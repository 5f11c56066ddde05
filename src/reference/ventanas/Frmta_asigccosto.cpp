/*
 * Edits how one account's amounts are split over cost centres by percentage. Enter on the account
 * box runs CampoValidaCuenta, which loads the account's rows into Filas through ccosto::Generar
 * and opens the grid for editing. Each grid edit goes through CampoValidaCCosto, which writes the
 * typed text into the matching Filas entry and redraws the row. Filas is indexed from 1 with entry
 * 0 left empty, and grid row n-1 shows entry n. GRABAR sets Grabando so the same checks run in
 * save mode, then ccosto::RevisarFilas and Actualizar_Datos write the rows; success clears the
 * screen back to waiting for an account.
 */
#include "Frmta_asigccosto.h"

#include "AjustesPrograma.h"
#include "Configuracion.h"
#include "ContextoEmpresa.h"
#include "ControlesFormulario.h"
#include "DefinirConsulta.h"
#include "Dialogos.h"
#include "EjecutarProgramas.h"
#include "GrillaEditable.h"
#include "LBM_Common.h"
#include "UtilTeb.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"
#include "VisorConsulta.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vexa {

using namespace plataforma;

// A static shared by all instances: CampoValidaCuenta sets it, cargarInicial and Generar read it,
// and both the destructor and closeEvent clear it.
QString Frmta_asigccosto::CuentaActual;

namespace {
// Title of the exclamation box that aviso shows.
const QString kAviso = QStringLiteral("Aviso al Operador");
// Display width of each column, in characters: Linea, C. Costo, Descripción, Porcentaje.
constexpr int kAncho[4] = {5, 4, 52, 10};
} // namespace

// Builds the toolbar, the account box, the description label and the grid, lays them out, and
// calls cargarInicial last, because it fills widgets that must already exist.
Frmta_asigccosto::Frmta_asigccosto(ContextoEmpresa& ctx, bool menu, QWidget* parent)
    : QWidget(parent), Menu(menu), ctx_(ctx)
{
    setObjectName(QStringLiteral("Frmta_asigccosto"));
    UtilTeb1 = new UtilTeb(this);
    UtilTeb1->setObjectName(QStringLiteral("UtilTeb1"));
    connect(UtilTeb1, &UtilTeb::ButtonClick, this, &Frmta_asigccosto::UtilTeb1_ButtonClick);

    auto* etiqueta = new QLabel(QStringLiteral("Cuenta"), this);
    txtCuenta = std::make_unique<ArregloCajas>(QStringLiteral("txtCuenta"));
    // The 15 given here is also used below to size the box: fifteen widths of "0" plus 24 pixels
    // of margin.
    QLineEdit* cuenta = txtCuenta->agregar(this, {QStringLiteral("codigo"), QStringLiteral("ma_cuentas"), 15});
    cuenta->setStyleSheet(QStringLiteral("QLineEdit:focus { background-color: #00FFFF; }"));
    cuenta->setFixedWidth(cuenta->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 15 + 24);
    lblDescripcion = new QLabel(this);
    lblDescripcion->setObjectName(QStringLiteral("lblDescripcion"));
    lblDescripcion->setMinimumWidth(320);
    // The grid and its editor BrwTxt must exist before the layout adds FGCCosto and before
    // cargarInicial fills it.
    armarGrilla();
    conectarCuenta();

    auto* fila = new QHBoxLayout;
    fila->addWidget(etiqueta);
    fila->addWidget(cuenta);
    fila->addWidget(lblDescripcion, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(UtilTeb1);
    v->addLayout(fila);
    v->addWidget(FGCCosto, 1);
    resize(640, 460);
    cargarInicial();
}

// The distribution grid: its keys, checks and the lookup on the right button.
void Frmta_asigccosto::armarGrilla()
{
    FGCCosto = new GrillaEditable(this);
    FGCCosto->setObjectName(QStringLiteral("FGCCosto"));
    FGCCosto->verticalHeader()->hide();
    FGCCosto->setSelectionMode(QAbstractItemView::SingleSelection);
    FGCCosto->ultimaFila = GrillaEditable::UltimaFila::AgregarFila;
    FGCCosto->teclasMovimiento = GrillaEditable::TeclaEnter | GrillaEditable::TeclaEscape | GrillaEditable::TeclaArriba
                                 | GrillaEditable::TeclaAbajo;
    // Both filters feed eventFilter. Focus entering the editor makes the grid the lookup target,
    // and Down on the grid's last row is handled there.
    FGCCosto->installEventFilter(this);
    BrwTxt = FGCCosto->editor();
    BrwTxt->installEventFilter(this);
    BrwTxt->setContextMenuPolicy(Qt::CustomContextMenu);
    // The right button on the cell editor runs the same lookup as CONSULTAR.
    connect(BrwTxt, &QWidget::customContextMenuRequested, this, [this] { BuscarCuenta(); });
    // A typed key is kept only when ControlesFormulario::FiltraTecla returns non-zero for it.
    FGCCosto->FiltroTecla = [this](int, QChar& c, const QString&) {
        return ControlesFormulario::FiltraTecla(BrwTxt, int(c.unicode())) != 0;
    };
    // Letters are upper-cased or not according to the company's soloMayusculas setting.
    FGCCosto->ReglaMayusculas = [this](QChar c) {
        return QChar(char16_t(MayusculaKeyAscii(qint16(c.unicode()), ctx_.soloMayusculas)));
    };
    // Enter checks the edit with its message; refused, the edit stays for correction.
    FGCCosto->ValidarEdicion = [this](int fila, int col, const QString& t) {
        // Grid rows count from 0 and Filas entries from 1, hence fila + 1.
        CampoValidaCCosto(fila + 1, col, t, true);
        return !HayError;
    };
    // Leaving a cell: the edit is checked without a message and kept for correction.
    connect(FGCCosto, &GrillaEditable::celdaConfirmada, this,
            [this](int fila, int col) { CampoValidaCCosto(fila + 1, col, FGCCosto->texto(fila, col), false); });
    connect(FGCCosto, &QTableWidget::currentCellChanged, this, [this](int f, int c) { alEntrarCelda(f, c); });
    connect(FGCCosto, &QTableWidget::cellClicked, this, [this](int, int c) {
        // A click makes the grid, not the account box, the target of BuscarCuenta: IndiceEditor 0
        // selects the grid branch and IndiceCuenta -2 rules out the account branch.
        IndiceEditor = 0;
        IndiceCuenta = -2;
        // CONSULTAR is enabled only for an editable column that has a lookup query.
        UtilTeb1->setHabilitado(QStringLiteral("CONSULTAR"),
                                FGCCosto->columna(c).Editable && !FGCCosto->columna(c).Consulta.trimmed().isEmpty());
    });
}

// The account box: Enter checks it, the right button looks it up.
void Frmta_asigccosto::conectarCuenta()
{
    txtCuenta->AlEntrar = [this](int i) {
        // The reverse of a grid click: IndiceEditor -2 keeps BuscarCuenta out of the grid branch.
        IndiceEditor = -2;
        IndiceCuenta = i;
        UtilTeb1->setHabilitado(QStringLiteral("CONSULTAR"), !ArregloCajas::tag((*txtCuenta)[i]).trimmed().isEmpty());
    };
    txtCuenta->TeclaAbajo = [this](int, int& tecla, Qt::KeyboardModifiers) {
        // Enter is zeroed and then the account is checked with messages shown.
        if (ControlesFormulario::EsTeclaEnter(tecla)) {
            tecla = 0;
            CampoValidaCuenta(true);
        }
    };
    txtCuenta->BotonDerecho = [this](int) { BuscarCuenta(); };
}

// Form_Load: the account given by the chart window (none from the menu) and its rows.
void Frmta_asigccosto::cargarInicial()
{
    ventanas::PreparaFormulario(this);
    AplicarEstiloFormulario(this);
    Tabla = QStringLiteral("MA_CUENTASCCOSTO");
    setWindowTitle(QStringLiteral("Actualización de Centros de Costos"));
    LimpiarPantalla();
    (*txtCuenta)[0]->setText(Menu ? QString() : CuentaActual);
    // Generar loads the rows of CuentaActual whatever Menu is; from the menu CuentaActual has been
    // cleared by any earlier window.
    Generar();
    try {
        // The description is looked up by CODIGO in MA_CUENTAS, and NuloATexto turns a null result
        // into text before it is trimmed.
        lblDescripcion->setText(texto::recortar(Utilidades::NuloATexto(ctx_.con().BuscaValor(
            QStringLiteral("MA_CUENTAS"), CuentaActual, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO")))));
    } catch (const std::exception& e) {
        reportar(e, QStringLiteral("Form_Load"));
    }
    // Initial toolbar: only PLANILLA is switched on here. NUEVO, BORRAR and CANCELAR start off
    // until an account is accepted.
    UtilTeb1->setHabilitado(QStringLiteral("REPORTE"), false);
    UtilTeb1->setHabilitado(QStringLiteral("PLANILLA"), true);
    UtilTeb1->setHabilitado(QStringLiteral("NUEVO"), false);
    UtilTeb1->setHabilitado(QStringLiteral("BORRAR"), false);
    UtilTeb1->setHabilitado(QStringLiteral("CANCELAR"), false);
}

Frmta_asigccosto::~Frmta_asigccosto() { CuentaActual.clear(); }

void Frmta_asigccosto::closeEvent(QCloseEvent* e)
{
    CuentaActual.clear();
    QWidget::closeEvent(e);
}

// Sets HayError before showing the message, so every check that calls it reports failure to its
// caller.
void Frmta_asigccosto::aviso(const QString& mensaje)
{
    HayError = true;
    dialogos().MsgBox(mensaje, vbExclamation, kAviso);
}

// Restores the normal cursor and marks the failure before reporting the exception under the
// procedure's name.
void Frmta_asigccosto::reportar(const std::exception& e, const QString& procedimiento)
{
    ventanas::CursorEspera(false);
    HayError = true;
    Utilidades::InformaError(e, procedimiento);
}

// Does nothing while saving, so the rows being checked are not replaced. Filas is assigned only on
// success. For example, a result of size 1 (just the empty slot 0) means the account has no rows,
// so Nuevo is true and Modificar false. On an error, Retry from ManejaError runs the load again;
// any other answer gives up and leaves Filas as it was.
void Frmta_asigccosto::Generar()
{
    if (Grabando) return;
    for (;;) {
        try {
            Filas = ccosto::Generar(ctx_.con(), CuentaActual);
            Nuevo = Filas.size() <= 1;
            Modificar = !Nuevo;
            Borrar = false;
            // Entry 0 is the empty slot, so drawing starts at 1.
            for (int i = 1; i < int(Filas.size()); ++i) MostrarFila(i);
            return;
        } catch (const std::exception& e) {
            ventanas::CursorEspera(false);
            if (Utilidades::ManejaError(e, QStringLiteral("Generar")) != vbRetry) return;
        }
    }
}

// Returns the window to waiting for an account. The flags are cleared, Filas shrinks to the empty
// slot, the grid is rebuilt with 19 numbered rows, editing is switched off (which re-enables the
// account box), and the focus goes to the account.
void Frmta_asigccosto::LimpiarPantalla()
{
    Nuevo = Borrar = Modificar = Grabando = false;
    txtCuenta->LimpiaCampos();
    lblDescripcion->clear();
    Filas.assign(1, {});
    MsFlex_Inicializa();
    HabilitarEdicion(false);
    (*txtCuenta)[0]->clear();
    (*txtCuenta)[0]->setFocus(Qt::OtherFocusReason);
}

void Frmta_asigccosto::MsFlex_Inicializa()
{
    // Any open edit is dropped before the grid is rebuilt.
    FGCCosto->cancelarEdicion();
    BrwTxt->clear();
    IndiceEditor = 0;
    std::vector<ColumnaGrilla> columnas = {
        {QStringLiteral("Linea"), QString(), QString(), 5, false},
        {QStringLiteral("C. Costo"), QStringLiteral("TA_CCOSTO"), QStringLiteral("CCOSTO"), ccosto::AnchoCCosto, false},
        {QStringLiteral("Descripción"), QString(), QStringLiteral("DESCRIPCION"), 52, false},
        // The editor takes no more than the row keeps.
        {QStringLiteral("Porcentaje"), QString(), QStringLiteral("PORCENTAJE"), ccosto::AnchoPorcentaje, false},
    };
    // Blocks currentCellChanged while the grid is rebuilt, so setCurrentCell below does not reach
    // alEntrarCelda; that is why FilaActual is set by hand at the end.
    const QSignalBlocker b(FGCCosto);
    FGCCosto->clearContents();
    FGCCosto->setColumnas(std::move(columnas));
    FGCCosto->setRowCount(19);
    const int car = FGCCosto->fontMetrics().averageCharWidth();
    for (int c = 0; c < 4; ++c) {
        const int titulo = FGCCosto->horizontalHeader()->fontMetrics().horizontalAdvance(FGCCosto->columna(c).Titulo) + 20;
        // A column gets the larger of two widths: its kAncho characters plus one, plus 12 pixels,
        // or its title width plus 20. For example, with an average character width of 7,
        // Porcentaje gets (10+1)*7+12 = 89 pixels unless its title is wider.
        FGCCosto->setColumnWidth(c, qMax((kAncho[c] + 1) * car + 12, titulo));
        // Only the percentage column is right-aligned.
        FGCCosto->setAlineacion(c, FGCCosto->columna(c).Campo.compare(QLatin1String("porcentaje"), Qt::CaseInsensitive) == 0
                                       ? Qt::AlignRight | Qt::AlignBottom
                                       : Qt::AlignLeft | Qt::AlignVCenter);
    }
    FGCCosto->horizontalHeader()->setStretchLastSection(true);
    // Column 0 numbers the rows: grid row n-1 shows n.
    for (int n = 1; n <= 19; ++n) FGCCosto->setCelda(n - 1, 0, n, QString::number(n));
    FGCCosto->setCurrentCell(0, 0);
    FilaActual = 1;
}

// Redraws Filas entry fila in grid row fila-1, adding grid rows when needed. Editable is a
// per-column flag, not a per-row one, so it always reflects the last row drawn. C. Costo is always
// editable, Porcentaje only when the row has a cost centre, and Descripción never. For entry 0 or
// an entry past Filas, only the code column is left editable.
void Frmta_asigccosto::MostrarFila(int fila)
{
    FGCCosto->columna(1).Editable = true;
    if (fila <= 0 || fila >= int(Filas.size())) {
        FGCCosto->columna(3).Editable = false;
        return;
    }
    const int g = filaGrilla(fila);
    if (FGCCosto->rowCount() < g + 1) FGCCosto->setRowCount(g + 1);
    const ccosto::RegCentroCosto& r = Filas[size_t(fila)];
    const QString cc = texto::recortar(r.CCosto), de = texto::recortar(r.Descripcion), po = texto::recortar(r.Porcentaje);
    FGCCosto->setCelda(g, 0, fila, QString::number(fila));
    FGCCosto->setCelda(g, 1, cc, cc);
    FGCCosto->setCelda(g, 2, de, de);
    FGCCosto->setCelda(g, 3, po, po);
    FGCCosto->columna(3).Editable = !cc.isEmpty();
    FGCCosto->columna(2).Editable = false;
}

void Frmta_asigccosto::alEntrarCelda(int f, int c)
{
    if (f < 0 || c < 0) return;
    IndiceEditor = 0;
    IndiceCuenta = -2;
    UtilTeb1->setHabilitado(QStringLiteral("CONSULTAR"), !FGCCosto->columna(c).Consulta.trimmed().isEmpty());
    // The row being left is redrawn first and the new row last, so the per-column Editable flags
    // follow the row being entered.
    if (f + 1 != FilaActual) MostrarFila(FilaActual);
    FilaActual = f + 1;
    MostrarFila(FilaActual);
    FGCCosto->Brw_Propiedades(c);
}

// The account box and the grid edit take turns. On true the edit starts at row 1, column C. Costo,
// and BORRAR is offered only for an account that already had rows.
void Frmta_asigccosto::HabilitarEdicion(bool activa)
{
    (*txtCuenta)[0]->setEnabled(!activa);
    UtilTeb1->setHabilitado(QStringLiteral("NUEVO"), !activa);
    UtilTeb1->setHabilitado(QStringLiteral("CANCELAR"), activa);
    UtilTeb1->setHabilitado(QStringLiteral("GRABAR"), activa);
    UtilTeb1->setHabilitado(QStringLiteral("CERRAR"), !activa);
    UtilTeb1->setHabilitado(QStringLiteral("BORRAR"), activa && !Nuevo);
    if (!activa) return;
    FGCCosto->setCurrentCell(0, 1);
    MostrarFila(1);
    FGCCosto->abrirEditor(32);
}

// Filas grows to hold fila, so an edit below the loaded rows creates entries. In column 1 an empty
// code resets the whole entry, description and percentage too. A non-empty code must exist and
// must not repeat in another row; the entry then takes the stored code and description. In column
// 3 the percentage must read and the total must pass SumaPorcentajesValida. Other columns are not
// checked. The result is left in HayError; messages appear only when mostrar is true.
void Frmta_asigccosto::CampoValidaCCosto(int fila, int columna, const QString& textoDado, bool mostrar)
{
    HayError = false;
    // Entry 0 is the empty slot: nothing is checked and the call passes.
    if (fila < 1) return;
    const QString t = texto::recortar(textoDado);
    if (int(Filas.size()) <= fila) Filas.resize(size_t(fila) + 1);
    ccosto::RegCentroCosto& r = Filas[size_t(fila)];
    const auto falla = [&](const QString& m) {
        HayError = true;
        if (mostrar) aviso(m);
    };
    try {
        if (columna == 1) {
            // The typed code is stored before it is checked. A refusal returns early without
            // redrawing, so the typed text stays in the entry for correction.
            r.CCosto = t;
            const QString codigo = ccosto::CodigoCentro(t);
            std::optional<ccosto::Centro> centro;
            if (!codigo.isEmpty()) {
                centro = ccosto::BuscarCentro(ctx_.con(), codigo);
                if (!centro) return falla(ccosto::MensajeCodigoInexistente());
                if (ccosto::CentroRepetido(Filas, fila, codigo)) return falla(ccosto::MensajeCentroRepetido());
                r.Descripcion = centro->descripcion;
            }
            if (centro) {
                r.CCosto = centro->codigo;
            } else {
                // Only reached with an empty code, since an unknown code has already returned.
                r = {};
            }
        } else if (columna == 3) {
            // Stored even if it is refused, as with the code.
            r.Porcentaje = t;
            if (!t.isEmpty() && !ccosto::LeerPorcentaje(t)) return falla(ccosto::MensajePorcentajeFueraDeRango());
            QString mensaje;
            if (!ccosto::SumaPorcentajesValida(Filas, mensaje)) return falla(mensaje);
        } else {
            return;
        }
        // While saving, the total must also read and lie between 0 and ccosto::Cien.
        if (Grabando) {
            const auto s = ccosto::SumaPorcentajes(Filas);
            if (!s || *s < 0 || *s > ccosto::Cien) return falla(ccosto::MensajeSumaAlGrabar());
        }
        // When the checked row is not the current one, the current row is drawn last so the
        // Editable flags follow it.
        if (fila == FilaActual) MostrarFila(fila);
        else {
            MostrarFila(fila);
            MostrarFila(FilaActual);
        }
    } catch (const std::exception& e) {
        reportar(e, QStringLiteral("CampoValidaCCosto"));
    }
}

void Frmta_asigccosto::CampoValidaCuenta(bool mostrar)
{
    HayError = false;
    const QString t = texto::recortar((*txtCuenta)[0]->text());
    const auto falla = [&](const QString& m) {
        HayError = true;
        if (mostrar) aviso(m);
    };
    if (t.isEmpty()) return falla(ccosto::MensajeDebeIngresarCuenta());
    // CuentaActual takes the typed code before the lookup, so it changes even when the account is
    // refused.
    CuentaActual = t;
    try {
        const ccosto::Cuenta c = ccosto::BuscarCuenta(ctx_.con(), t);
        if (c.estado == ccosto::Cuenta::Estado::Inexistente) return falla(ccosto::MensajeCuentaInexistente());
        // A heading account takes no distribution.
        if (c.estado == ccosto::Cuenta::Estado::Titulo) return falla(ccosto::MensajeCuentaNoImputable());
        lblDescripcion->setText(c.descripcion);
    } catch (const std::exception& e) {
        reportar(e, QStringLiteral("CampoValidaCCosto"));
        return;
    }
    // While saving the rows on screen are the ones checked: nothing is reloaded.
    if (Grabando) return;
    // Filas is emptied first, so it stays at the empty slot if Generar fails.
    Filas.assign(1, {});
    Generar();
    HabilitarEdicion(true);
    EnEdicion = true;
}

// Runs the account check once per box and stops at the first failure; CampoValidaCuenta always
// reads box 0.
bool Frmta_asigccosto::DatosValidosCuenta()
{
    HayError = false;
    for (int i = 0; i < txtCuenta->cantidad() && !HayError; ++i) CampoValidaCuenta(true);
    return !HayError;
}

// Serves whichever target was entered last. In the grid branch the chosen code goes into the
// editor, which is opened if needed, and is checked with messages. A refused code stays in the
// editor for correction; an accepted one is confirmed as an Enter would confirm it. In the account
// branch the chosen account's description is shown, and only a found description leads on to the
// account check. An empty choice changes nothing.
void Frmta_asigccosto::BuscarCuenta()
{
    try {
        if (IndiceEditor >= 0 && !ArregloCajas::tag(BrwTxt).trimmed().isEmpty()) {
            ColumnasConsulta cols;
            const QString codigo = DefinirConsulta(ctx_.con(), ArregloCajas::tag(BrwTxt), cols, true);
            if (codigo.isEmpty()) return;
            if (!FGCCosto->editando()) FGCCosto->abrirEditor(32);
            // If the editor still did not open, the chosen code is dropped.
            if (!FGCCosto->editando()) return;
            BrwTxt->setText(texto::recortar(codigo));
            CampoValidaCCosto(FGCCosto->filaEditor() + 1, FGCCosto->columnaEditor(), BrwTxt->text(), true);
            if (HayError) FGCCosto->corregirCelda(FGCCosto->filaEditor(), FGCCosto->columnaEditor());
            else FGCCosto->MSFlex_EditKeyCode(Qt::Key_Return);
            return;
        }
        if (IndiceCuenta >= 0 && !ArregloCajas::tag((*txtCuenta)[0]).trimmed().isEmpty()) {
            const auto cuenta = ctx_.configuracion().SeleccionaCuenta();
            if (!cuenta) return;
            (*txtCuenta)[0]->setText(*cuenta);
            const QString d = texto::recortar(Utilidades::NuloATexto(ctx_.con().BuscaValor(
                QStringLiteral("MA_CUENTAS"), texto::recortar(*cuenta), QStringLiteral("DESCRIPCION"),
                QStringLiteral("CODIGO"))));
            lblDescripcion->setText(d);
            if (!d.isEmpty()) CampoValidaCuenta(true);
        }
    } catch (const std::exception& e) {
        reportar(e, QStringLiteral("BuscarCuenta"));
    }
}

// Grabando puts the checks in save mode and keeps CampoValidaCuenta and Generar from reloading.
// confirmarEdicion sends an open edit through the checks before anything is written, and every
// exit resets Grabando.
void Frmta_asigccosto::grabar()
{
    Grabando = true;
    FGCCosto->confirmarEdicion();
    if (!DatosValidosCuenta()) {
        Grabando = false;
        return;
    }
    try {
        if (const auto f = ccosto::RevisarFilas(ctx_.con(), Filas)) {
            aviso(f->mensaje);
            // RevisarFilas names the first failing row of Filas, which is converted to its grid
            // row for correction.
            FGCCosto->corregirCelda(filaGrilla(f->fila), f->columna);
            Grabando = false;
            return;
        }
        ventanas::CursorEspera(true);
        // The last argument false means save; borrar passes true.
        ccosto::Actualizar_Datos(ctx_.con(), CuentaActual, Filas, false);
        ventanas::CursorEspera(false);
    } catch (const ccosto::ErrorConversion&) {
        ventanas::CursorEspera(false);
        HayError = true;
        // The message names the field of the cell editor, by its tag and data field.
        dialogos().MsgBox(QStringLiteral("Verifique las siguientes opciones: \r\n\r\n"
                                         "1) Ha ingresado letras donde debe ingresar numeros\r\n\r\n"
                                         "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\n"
                                         "En el campo: ")
                              + ArregloCajas::tag(BrwTxt) + u'/' + ArregloCajas::dataField(BrwTxt),
                          vbCritical, QStringLiteral("Error en conversion de datos"));
        BrwTxt->setFocus();
        Grabando = false;
        return;
    } catch (const std::exception& e) {
        // Rolled back: the grid stays as it was, for correction.
        reportar(e, QStringLiteral("Actualizar_Datos"));
        Grabando = false;
        return;
    }
    EnEdicion = false;
    // Only a successful save clears the screen.
    LimpiarPantalla();
    Grabando = false;
}

// There is no confirmation here. The movement check uses the text of the codigo box, while the
// delete itself uses CuentaActual. An account with movements is refused and the screen is cleared.
void Frmta_asigccosto::borrar()
{
    const QString cuenta = (*txtCuenta)[txtCuenta->IndiceCampo(QStringLiteral("codigo"))]->text();
    bool conMovimientos = false;
    try {
        conMovimientos = ccosto::TieneMov(ctx_.con(), cuenta);
    } catch (const std::exception& e) {
        reportar(e, QStringLiteral("TieneMov")); // nothing is deleted
        return;
    }
    if (conMovimientos) {
        dialogos().MsgBox(ccosto::MensajeTieneMovimientos(cuenta));
        EnEdicion = false;
        LimpiarPantalla();
        return;
    }
    // Set before the write and reset if the write fails.
    Borrar = true;
    try {
        ccosto::Actualizar_Datos(ctx_.con(), CuentaActual, Filas, true);
    } catch (const std::exception& e) {
        Borrar = false;
        reportar(e, QStringLiteral("Actualizar_Datos"));
        return;
    }
    EnEdicion = false;
    LimpiarPantalla();
}

void Frmta_asigccosto::UtilTeb1_ButtonClick(const QString& clave)
{
    // Keys are compared in upper case, and an unknown key does nothing.
    const QString k = clave.toUpper();
    try {
        if (k == QLatin1String("NUEVO")) {
            LimpiarPantalla();
            Nuevo = true;
            Borrar = Modificar = false;
        } else if (k == QLatin1String("BORRAR")) {
            borrar();
        } else if (k == QLatin1String("GRABAR")) {
            grabar();
        } else if (k == QLatin1String("PLANILLA")) {
            VisorConsulta::Mostrar(ctx_.con(), ccosto::ConsultaPlanilla(), {}, ccosto::TituloPlanilla());
        } else if (k == QLatin1String("CONSULTAR")) {
            BuscarCuenta();
        } else if (k == QLatin1String("REPORTE")) {
            plataforma::mostrarAviso(EjecutarReporte(ctx_.con(), QStringLiteral("Rp_PlanCtas")));
        } else if (k == QLatin1String("CERRAR")) {
            close();
        } else if (k == QLatin1String("CANCELAR")) {
            // Only while rows are being edited. The question defaults to No.
            if (!EnEdicion) return;
            if (dialogos().MsgBox(QStringLiteral("¿Está seguro de abandonar la carga de datos?"),
                                  vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Atención!!!")) == vbYes) {
                EnEdicion = false;
                LimpiarPantalla();
            }
        }
    } catch (const std::exception& e) {
        // Any exception from a button is logged with its details and then shown to the operator.
        Utilidades::registrarDetalle(e, QStringLiteral("UtilTeb1_ButtonClick"));
        dialogos().MsgBox(descripcionDeError(e), vbCritical, QStringLiteral("Aviso al operador"));
    }
}

void Frmta_asigccosto::keyPressEvent(QKeyEvent* e)
{
    // The toolbar's shortcut keys are tried first; keys it does not take go to QWidget.
    if (UtilTeb1->Tecla(e->key(), e->modifiers())) return;
    QWidget::keyPressEvent(e);
}

bool Frmta_asigccosto::eventFilter(QObject* o, QEvent* e)
{
    if (o == BrwTxt && e->type() == QEvent::FocusIn) {
        IndiceEditor = 0;
        IndiceCuenta = -2;
    }
    // Down on the grid's last row adds a row, as Enter does.
    if (o == FGCCosto && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier
            && FGCCosto->currentRow() == FGCCosto->rowCount() - 1) {
            FGCCosto->moverAbajo();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace vexa
