/*
 * Maintains the monthly values of each index series for one year and shows every month's
 * coefficient against the fiscal year's closing month. The operator types a year and presses
 * Enter: Campo_Valida loads that year's stored rows or opens a blank grid, and then enables the
 * grid and the commands. Every confirmed cell updates its stored number and recomputes all
 * coefficients. GRABAR validates the year again (Grabando stops a reload from overwriting the
 * edits), recomputes the coefficients and stores all twelve rows; BORRAR removes the year. Both
 * window kinds are registered by name at the end.
 */
#include "frmMA_INDAJUSTE.h"

#include "FrmAjusteInflacion.h"

#include "AjustesPrograma.h"
#include "CNStuffContable.h"
#include "CfgVentanas.h"
#include "ContextoEmpresa.h"
#include "ControlesFormulario.h"
#include "Dialogos.h"
#include "EjecutarProgramas.h"
#include "Entorno.h"
#include "GrillaEditable.h"
#include "LBM_Common.h"
#include "ProgresoVentana.h"
#include "RegistroVentanas.h"
#include "UtilTeb.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"
#include "lbm_Seguridad.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vexa {

using namespace plataforma;
using ventanas::px;

namespace {

const QString kAviso = QStringLiteral("Aviso al operador...");
const QString kAtencion = QStringLiteral("Atención!");
const QString kAbandonar = QStringLiteral("Esta seguro de abandonar la carga de datos?");
const QColor kCian(0, 255, 255);

} // namespace

// Builds the year box and the index grid, reads the closing month, clears the screen to the
// current year and loads that year's values.
frmMA_INDAJUSTE::frmMA_INDAJUSTE(ContextoEmpresa& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("frmMA_INDAJUSTE"));
    setWindowTitle(QStringLiteral("Indices de Ajustes"));

    UtilTeb1 = new UtilTeb(this);
    connect(UtilTeb1, &UtilTeb::ButtonClick, this, &frmMA_INDAJUSTE::UtilTeb1_ButtonClick);

    lblAnio = new QLabel(QStringLiteral("AÑO:"), this);
    lblAnio->setObjectName(QStringLiteral("lblAnio"));
    auto* anio = new QLineEdit(this);
    anio->setObjectName(QStringLiteral("TxtFields_0"));
    anio->setProperty(ControlesFormulario::propiedadCampo(), QStringLiteral("anio"));
    anio->setProperty("Tag", QString());
    anio->setMaxLength(4);
    // Four characters fit in this fixed width, matching the maximum length set just above.
    anio->setFixedWidth(px(900));
    anio->installEventFilter(this);
    TxtFields[0] = anio;
    lblAnio->setBuddy(anio);

    FgAsiento = new GrillaEditable(this);
    FgAsiento->setObjectName(QStringLiteral("FgAsiento"));
    // BrwTxt is the grid's own cell editor.
    BrwTxt = FgAsiento->editor();
    // The index grid hands Enter only to its movement routine; Enter on the
    // grid moves on.
    FgAsiento->teclasMovimiento = GrillaEditable::TeclaEnter;
    // Each typed character goes through ajuste::CaracterDeValor before it reaches the editor.
    FgAsiento->FiltroTecla = [](int, QChar& c, const QString&) { return ajuste::CaracterDeValor(c); };
    // A value is checked before its edit leaves the cell in any way (Enter, a
    // click on another cell, a scroll, a command): a text that is no number
    // stays in its editor for correction, and the coefficients are not
    // recomputed from it.
    FgAsiento->validarAlSalir = true;
    FgAsiento->ValidarEdicion = [this](int, int, const QString& texto) { return ValorAceptado(texto); };
    // Only characters below 256 pass through the upper-case rule; any other character is kept
    // unchanged.
    FgAsiento->ReglaMayusculas = [this](QChar c) {
        return c.unicode() < 256 ? QChar(char16_t(MayusculaKeyAscii(qint16(c.unicode()), ctx_.soloMayusculas))) : c;
    };
    connect(FgAsiento, &GrillaEditable::celdaConfirmada, this, &frmMA_INDAJUSTE::FgAsiento_celdaConfirmada);
    // Moving to any cell sets CampoActual to -2, the same value that a focus-in on the grid sets
    // in eventFilter.
    connect(FgAsiento, &QTableWidget::currentCellChanged, this, [this] { CampoActual = -2; });
    FgAsiento->installEventFilter(this);
    // Each row is the font height plus 8 pixels, so all 12 months fit the height computed below.
    FgAsiento->verticalHeader()->setDefaultSectionSize(FgAsiento->fontMetrics().height() + 8);

    auto* fila = new QHBoxLayout;
    fila->addWidget(lblAnio);
    fila->addWidget(anio);
    fila->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(UtilTeb1);
    v->addLayout(fila);
    v->addWidget(FgAsiento, 1);

    // Form_Load
    ventanas::PreparaFormulario(this);
    AplicarEstiloFormulario(this);
    // The closing month is read once per opening (the operator is told once
    // when the fiscal year does not exist; the coefficients then stay blank).
    try {
        bool sinEjercicio = false;
        // If the read throws, cierre_ keeps its earlier value, and without a closing month the
        // coefficients are computed against a zero series.
        cierre_ = ajuste::LeerMesCierre(ctx_, &sinEjercicio);
        if (sinEjercicio)
            plataforma::dialogos().MsgBox(kMensajeSinEjercicios, plataforma::vbOKOnly, QCoreApplication::applicationName());
    } catch (const std::exception& e) {
        Utilidades::InformaError(e, QStringLiteral("Form_Load"));
    }
    // LimpiarPantalla puts the current year in the box, so CargaFlexGrid shows that year as soon
    // as the window opens.
    LimpiarPantalla();
    CargaFlexGrid();
    // The width is the sum of the column widths plus 40; the height is the toolbar, the year box,
    // the grid header, twelve rows and a margin of 50.
    int ancho = 0;
    for (int col = 0; col < FgAsiento->columnCount(); ++col) ancho += FgAsiento->columnWidth(col);
    resize(ancho + 40, UtilTeb1->sizeHint().height() + anio->sizeHint().height() +
                           FgAsiento->horizontalHeader()->sizeHint().height() + 12 * FgAsiento->verticalHeader()->defaultSectionSize() + 50);
}

frmMA_INDAJUSTE::~frmMA_INDAJUSTE()
{
    // The grid reports its last cell changes while Qt takes it down, after this
    // window's part of the object is gone.
    FgAsiento->disconnect(this);
    // These callbacks capture this, so they are cleared before the grid outlives the window part
    // during destruction.
    FgAsiento->FiltroTecla = nullptr;
    FgAsiento->ReglaMayusculas = nullptr;
    FgAsiento->ValidarEdicion = nullptr;
}

void frmMA_INDAJUSTE::enfocarAnio()
{
    QLineEdit* a = TxtFields[0];
    // The cursor goes to the end of the trimmed text, so typing continues after the year.
    a->setCursorPosition(int(a->text().trimmed().size()));
    a->setFocus(Qt::OtherFocusReason);
    CampoActual = 0;
}

// Resets the window to its idle state: no mode flags set, the current year in the box, a blank
// grid, the year box enabled and the grid disabled.
void frmMA_INDAJUSTE::LimpiarPantalla()
{
    Nuevo = Borrar = Modifica = false;
    TxtFields[0]->clear();
    // The limit is set again before the text, so the year box always takes four characters.
    TxtFields[0]->setMaxLength(4);
    TxtFields[0]->setText(QString::number(plataforma::hoy().year()));
    LimpiarControles();
    MsFlex_Inicializa();
    HabilitaCampos(false);
    DatosModificados = false;
}

void frmMA_INDAJUSTE::LimpiarControles()
{
    // The window's only field besides the year is the grid.
    anioGrilla_ = 0;
}

// The year box and the grid are mutually exclusive: with true the grid, GRABAR, BORRAR and
// CANCELAR are on and the year box and NUEVO are off; with false it is the reverse.
void frmMA_INDAJUSTE::HabilitaCampos(bool habilitar)
{
    TxtFields[0]->setEnabled(!habilitar);
    for (const char* k : {"GRABAR", "BORRAR", "CANCELAR"}) UtilTeb1->setHabilitado(QString::fromLatin1(k), habilitar);
    UtilTeb1->setHabilitado(QStringLiteral("NUEVO"), !habilitar);
    UtilTeb1->setHabilitado(QStringLiteral("REPORTE"), true);
    UtilTeb1->setHabilitado(QStringLiteral("CERRAR"), true);
    UtilTeb1->setHabilitado(QStringLiteral("PLANILLA"), false);
    UtilTeb1->setHabilitado(QStringLiteral("CONSULTAR"), false);
    FgAsiento->setEnabled(habilitar);
}

// Rebuilds the grid with its month column, then a value column (field IMPORTE<k>, titled from the
// NOMBRE_INDICE<k> setting) and a coefficient column (field Indice<k>) for each series, and zeroes
// all twelve rows.
void frmMA_INDAJUSTE::MsFlex_Inicializa()
{
    EditorActual = 0;
    FgAsiento->cancelarEdicion();
    std::vector<ColumnaGrilla> c;
    c.push_back({QStringLiteral("Mes"), QString(), QStringLiteral("Mes"), 12, false, false});
    for (int k = 1; k <= ajuste::kSeries; ++k) {
        const QString digito = QString::number(k).trimmed();
        c.push_back({Cfg(ctx_, QStringLiteral("NOMBRE_INDICE") + digito), QString(), QStringLiteral("IMPORTE") + digito, 0, true, false});
        c.push_back({QStringLiteral("Coef."), QString(), QStringLiteral("Indice") + digito, 0, false, false});
    }
    FgAsiento->clearContents();
    FgAsiento->setColumnas(std::move(c));
    FgAsiento->setRowCount(12);
    FgAsiento->horizontalHeaderItem(0)->setText(QString()); // the month column's heading stays empty
    // The layout's widths, widened to the font in use: a coefficient, a heading.
    const QFontMetrics fm(FgAsiento->font());
    // The month column is as wide as px(1400) or as "Septiembre" plus 12 pixels, whichever is
    // larger.
    FgAsiento->setColumnWidth(0, qMax(px(1400), fm.horizontalAdvance(QStringLiteral("Septiembre")) + 12));
    for (int col = 1; col < FgAsiento->columnCount(); ++col) {
        // Coefficient columns are recognised by the "Ind" prefix of their field, which matches the
        // Indice<k> fields built above.
        const bool coef = FgAsiento->columna(col).Campo.startsWith(QLatin1String("Ind"), Qt::CaseInsensitive);
        const int minimo = coef ? fm.horizontalAdvance(QStringLiteral(" 00.000")) : fm.horizontalAdvance(FgAsiento->columna(col).Titulo);
        FgAsiento->setColumnWidth(col, qMax(px(coef ? 640 : 960), minimo + 14));
        FgAsiento->setAlineacion(col, Qt::AlignRight | Qt::AlignBottom);
    }
    for (int f = 0; f < 12; ++f) {
        // The month column holds the month number as its value and the month name as its text.
        FgAsiento->setCelda(f, 0, f + 1, Utilidades::NombreMes(f + 1));
        for (int k = 1; k <= ajuste::kSeries; ++k) {
            FgAsiento->setCelda(f, columnaValor(k), 0.0, QString());
            FgAsiento->setCelda(f, columnaCoeficiente(k), 0.0, QString());
            // The coefficient cells are computed, never typed, and the cyan background sets them
            // apart.
            FgAsiento->setFondo(f, columnaCoeficiente(k), kCian);
        }
    }
    FgAsiento->setCurrentCell(0, 0);
}

// Returns false only when the stored rows cannot be read; a year text that does not validate
// leaves a blank grid and still returns true, and the coefficients are recomputed in every case.
bool frmMA_INDAJUSTE::CargaFlexGrid()
{
    Modifica = true;
    MsFlex_Inicializa();
    const ajuste::AnioValidado a = ajuste::ValidarAnio(TxtFields[0]->text());
    bool ok = true;
    if (a.mensaje.isEmpty()) {
        try {
            const ajuste::AnioIndices datos = ajuste::CargarAnio(ctx_.con(), a.anio);
            // Each row in its month's place.
            for (int f = 0; f < 12; ++f)
                for (int k = 1; k <= ajuste::kSeries; ++k) {
                    // The stored rows are indexed by month, 0 to 11, and by series, k-1.
                    const double v = datos[size_t(f)].importe[size_t(k - 1)];
                    FgAsiento->setCelda(f, columnaValor(k), v, ajuste::TextoValor(v));
                }
            // anioGrilla_ changes only on a successful load; ObtieneCoeficientes compares it with
            // the closing year.
            anioGrilla_ = a.anio;
        } catch (const std::exception& e) {
            // A year that could not be read is not offered for editing: saving
            // the empty grid would replace its rows.
            MsFlex_Inicializa();
            Utilidades::InformaError(e, QStringLiteral("CargaFlexGrid"));
            ok = false;
        }
    }
    ObtieneCoeficientes();
    FgAsiento->setCurrentCell(0, 1);
    return ok;
}

// A cell without a valid number, whether blank or holding text that is not a number, counts as 0.
double frmMA_INDAJUSTE::valorCelda(int fila, int col) const
{
    const QVariant v = FgAsiento->valor(fila, col);
    return v.isValid() ? v.toDouble() : 0.0;
}

// The closing series comes from the grid when the closing year is on screen, so unsaved edits
// count; otherwise it is read from the database, and it stays all zeros when there is no closing
// month, no stored row or a failed read. Example: with the closing month set to 6, the closing
// values are taken from row 5, which is June.
void frmMA_INDAJUSTE::ObtieneCoeficientes()
{
    ajuste::Serie cierre{};
    if (cierre_) {
        if (anioGrilla_ == cierre_->anio) {
            // The closing year is on screen: its closing month as typed, unsaved or not.
            for (int k = 1; k <= ajuste::kSeries; ++k) cierre[size_t(k - 1)] = valorCelda(cierre_->mes - 1, columnaValor(k));
        } else {
            try {
                if (auto s = ajuste::ValoresMes(ctx_.con(), cierre_->anio, cierre_->mes)) cierre = *s;
            } catch (const std::exception& e) {
                Utilidades::InformaError(e, QStringLiteral("ObtieneCoeficientes"));
            }
        }
    }
    for (int f = 0; f < 12; ++f)
        for (int k = 1; k <= ajuste::kSeries; ++k) {
            // Every month's coefficient relates the closing month's value to that month's value
            // for the same series.
            const double c = ajuste::Coeficiente(cierre[size_t(k - 1)], valorCelda(f, columnaValor(k)));
            FgAsiento->setCelda(f, columnaCoeficiente(k), c, ajuste::TextoCoeficiente(c));
        }
}

bool frmMA_INDAJUSTE::ValorAceptado(const QString& texto)
{
    // A blank cell is accepted: it stands for 0.
    if (ajuste::LeerValor(texto)) return true;
    // A refused text shows the message and returns false, so the grid keeps it in the editor.
    dialogos().MsgBox(ajuste::kMensajeValorNoNumerico, vbInformation, kAviso);
    return false;
}

void frmMA_INDAJUSTE::FgAsiento_celdaConfirmada(int fila, int col)
{
    // The cell keeps the typed text and its number; a text that is no number
    // (a cell filled past the editor's check) keeps no value and stops
    // the save.
    const QString t = FgAsiento->texto(fila, col);
    const std::optional<double> v = ajuste::LeerValor(t);
    // An invalid QVariant marks a cell whose text is not a number; datosGrilla refuses such a cell
    // when it is not blank.
    FgAsiento->setCelda(fila, col, v ? QVariant(*v) : QVariant(), t);
    ObtieneCoeficientes();
}

// Validates the year and then, unless a save is running, either loads the stored year or starts a
// blank new one; during GRABAR only the flags and the enabled state change, so the operator's
// edits survive.
void frmMA_INDAJUSTE::Campo_Valida(int indice)
{
    ErrorCampo = false;
    QLineEdit* campo = TxtFields[size_t(indice)];
    const ajuste::AnioValidado a = ajuste::ValidarAnio(campo->text());
    if (!a.mensaje.isEmpty()) {
        ErrorCampo = true;
        dialogos().MsgBox(a.mensaje, vbInformation, kAviso);
        campo->setEnabled(true);
        campo->setFocus(Qt::OtherFocusReason);
        return;
    }
    bool existe = false;
    // A database error asks the operator what to do: Retry runs the check again, and any other
    // answer marks the field as failed.
    for (;;) {
        try {
            existe = ajuste::ExisteAnio(ctx_.con(), a.anio);
            break;
        } catch (const std::exception& e) {
            if (Utilidades::ManejaError(e, QStringLiteral("Campo_Valida")) == vbRetry) continue;
            ErrorCampo = true;
            return;
        }
    }
    // The box gets the year in its normalised form.
    campo->setText(QString::number(a.anio));
    if (existe) {
        Nuevo = false;
        Modifica = true;
        if (!Grabando && !CargaFlexGrid()) {
            ErrorCampo = true;
            return;
        }
    } else {
        if (!Grabando) {
            LimpiarControles();
            MsFlex_Inicializa();
            anioGrilla_ = a.anio;
            ObtieneCoeficientes();
            Nuevo = true;
        }
        // For a new year the cursor goes to the first value cell.
        FgAsiento->setCurrentCell(0, 1);
    }
    HabilitaCampos(true);
    // Any valid year marks the data as modified, even an existing year that was only loaded, so
    // CERRAR and CANCELAR then ask for confirmation.
    DatosModificados = true;
}

bool frmMA_INDAJUSTE::DatosValidos()
{
    ErrorCampo = false;
    // The check stops at the first field that fails.
    for (int i = 0; i < int(TxtFields.size()) && !ErrorCampo; ++i) Campo_Valida(i);
    return !ErrorCampo;
}

// Collects the twelve rows of values and coefficients; a blank cell counts as 0, and a cell with
// text that is not a number stops the collection and leaves that cell open for correction.
std::optional<ajuste::AnioIndices> frmMA_INDAJUSTE::datosGrilla()
{
    ajuste::AnioIndices d{};
    for (int f = 0; f < 12; ++f)
        for (int k = 1; k <= ajuste::kSeries; ++k) {
            const int col = columnaValor(k);
            const QVariant v = FgAsiento->valor(f, col);
            if (!v.isValid() && !Utilidades::EsVacio(FgAsiento->texto(f, col))) {
                dialogos().MsgBox(QStringLiteral("Verifique las siguientes opciones: \r\n\r\n"
                                                 "1) Ha ingresado letras donde debe ingresar numeros\r\n\r\n"
                                                 "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\n"
                                                 "En el campo: ") +
                                      Utilidades::NombreMes(f + 1) + QLatin1Char('/') + FgAsiento->columna(col).Campo,
                                  vbCritical, QStringLiteral("Error en conversion de datos"));
                // The operator corrects it in its cell: its text selected, the keyboard there.
                FgAsiento->corregirCelda(f, col);
                return std::nullopt;
            }
            d[size_t(f)].importe[size_t(k - 1)] = v.isValid() ? v.toDouble() : 0.0;
            d[size_t(f)].indice[size_t(k - 1)] = valorCelda(f, columnaCoeficiente(k));
        }
    return d;
}

// Checks the year again, then deletes the year when Borrar is set, or otherwise stores the whole
// grid; only success clears the screen, and the wait cursor is switched off on both paths.
bool frmMA_INDAJUSTE::ActualizarDatos()
{
    const ajuste::AnioValidado a = ajuste::ValidarAnio(TxtFields[0]->text());
    if (!a.mensaje.isEmpty()) {
        ErrorCampo = true;
        return false;
    }
    std::optional<ajuste::AnioIndices> datos;
    // A deletion needs no grid data, so the grid is read only for a save.
    if (!Borrar) {
        datos = datosGrilla();
        if (!datos) {
            ErrorCampo = true;
            return false;
        }
    }
    try {
        ventanas::CursorEspera(true);
        if (Borrar) {
            ajuste::BorrarAnio(ctx_.con(), a.anio);
        } else {
            ProgresoVentana progreso(this);
            ajuste::GrabarAnio(ctx_.con(), a.anio, *datos, progreso);
        }
        ventanas::CursorEspera(false);
    } catch (const std::exception& e) {
        // Rolled back: the stored year and the grid stay as they were.
        ventanas::CursorEspera(false);
        ErrorCampo = true;
        Utilidades::InformaError(e, QStringLiteral("ActualizarDatos"));
        return false;
    }
    LimpiarPantalla();
    HabilitaCampos(false);
    return true;
}

void frmMA_INDAJUSTE::UtilTeb1_ButtonClick(const QString& clave)
{
    // An open edit goes into its cell before any command; a refused value
    // stops the command, its edit kept on its cell for correction.
    if (!FgAsiento->confirmarEdicion() && FgAsiento->editando()) return;
    const QString k = clave.toUpper();
    if (k == QLatin1String("NUEVO")) {
        LimpiarPantalla();
        Nuevo = true;
        Borrar = Modifica = false;
        enfocarAnio();
    } else if (k == QLatin1String("BORRAR")) {
        // vbDefaultButton2 makes No the default answer, so an Enter does not delete.
        if (dialogos().MsgBox(QStringLiteral("Confirma la baja de este registro?"), vbYesNo + vbExclamation + vbDefaultButton2, kAtencion) != vbYes)
            return;
        Nuevo = false;
        Borrar = true;
        Modifica = false;
        const bool hecho = ActualizarDatos();
        // Borrar is reset whatever the outcome; after a successful deletion LimpiarPantalla has
        // already put the current year in the box, so CargaFlexGrid shows that year.
        Borrar = false;
        if (hecho) CargaFlexGrid();
    } else if (k == QLatin1String("GRABAR")) {
        // Grabando is set across the whole save so that Campo_Valida does not reload or blank the
        // grid under the operator's edits.
        Grabando = true;
        if (DatosValidos()) {
            // The coefficients are recomputed just before storing, so the stored coefficients
            // match the stored values.
            ObtieneCoeficientes();
            if (ActualizarDatos()) {
                DatosModificados = false;
                enfocarAnio();
            }
        }
        Grabando = false;
    } else if (k == QLatin1String("REPORTE")) {
        // The report receives its name and the trimmed year, joined by "|".
        plataforma::mostrarAviso(EjecutarReporte(ctx_.con(), QStringLiteral("IndicesDeAjuste|") + TxtFields[0]->text().trimmed()));
    } else if (k == QLatin1String("CERRAR")) {
        // Confirmation is asked only when there is unsaved data.
        if (DatosModificados) {
            if (dialogos().MsgBox(kAbandonar, vbYesNo + vbExclamation + vbDefaultButton2, kAtencion) != vbYes) return;
            DatosModificados = false;
        }
        close();
    } else if (k == QLatin1String("CANCELAR")) {
        if (DatosModificados) {
            if (dialogos().MsgBox(kAbandonar, vbYesNo + vbExclamation + vbDefaultButton2, kAtencion) != vbYes) return;
            DatosModificados = false;
        }
        LimpiarPantalla();
        enfocarAnio();
    }
    // PLANILLA and CONSULTAR do nothing here.
}

void frmMA_INDAJUSTE::keyPressEvent(QKeyEvent* e)
{
    // Form_KeyDown: the keys go to the toolbar.
    if (UtilTeb1->Tecla(e->key(), e->modifiers())) return;
    QWidget::keyPressEvent(e);
}

bool frmMA_INDAJUSTE::eventFilter(QObject* o, QEvent* e)
{
    // In the year box, Enter validates the year and moves to the grid only when it passes; Latin-1
    // characters typed without Ctrl or Alt go through the upper-case rule, and a changed character
    // is inserted in place of the original key.
    if (o == TxtFields[0]) {
        if (e->type() == QEvent::FocusIn) CampoActual = 0;
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (ControlesFormulario::EsTeclaEnter(k->key())) {
                Campo_Valida(0);
                if (!ErrorCampo) FgAsiento->setFocus(Qt::TabFocusReason);
                return true;
            }
            const QString t = k->text();
            if (t.size() == 1 && t[0].unicode() < 256 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                const qint16 c = MayusculaKeyAscii(qint16(t[0].unicode()), ctx_.soloMayusculas);
                if (c != t[0].unicode()) {
                    TxtFields[0]->insert(QString(QChar(char16_t(c))));
                    return true;
                }
            }
        }
    } else if (o == FgAsiento && e->type() == QEvent::FocusIn) {
        // A focus-in on the grid resets CampoActual to -2 and EditorActual to 0, the same state a
        // cell change sets.
        CampoActual = -2;
        EditorActual = 0;
    }
    return QWidget::eventFilter(o, e);
}

// Records the visit's exit; a failure is logged and shown, but the window still closes.
void frmMA_INDAJUSTE::closeEvent(QCloseEvent* e)
{
    try {
        RegistraEgreso(ctx_, *this);
    } catch (const std::exception& ex) {
        Utilidades::registrarDetalle(ex, QStringLiteral("RegistraEgreso"));
        dialogos().MsgBox(descripcionDeError(ex), vbOKOnly, windowTitle());
    }
    e->accept();
}

void registrarVentanasAjuste()
{
    // Both windows are registered by name; their factories ignore the options and create windows
    // without a parent.
    registrarVentana(QStringLiteral("frmMA_INDAJUSTE"),
                     [](ContextoEmpresa& ctx, const OpcionesVentana&) -> QWidget* { return new frmMA_INDAJUSTE(ctx); });
    registrarVentana(QStringLiteral("FrmAjusteInflacion"),
                     [](ContextoEmpresa& ctx, const OpcionesVentana&) -> QWidget* { return new FrmAjusteInflacion(ctx); });
}

} // namespace vexa
