/*
 * A three-tab wizard collects a new year's number, name and dates, then saves them through
 * ejercicios::CrearEjercicio. The tab bar ignores mouse and focus, so only CmdSiguiente and
 * CmdAnterior move between steps, and each move calls SSTab1_Click to reset the buttons, tab order
 * and focus. Form_Load runs on the first show rather than in the constructor, so members the
 * caller sets after construction still apply. Fields are found by their data-field property
 * through campo. While Actualizar_Datos saves, guardando_ blocks every button and reject.
 */
#include "WizEjercicio.h"

#include "AjustesPrograma.h"
#include "ContextoEmpresa.h"
#include "ControlesFormulario.h"
#include "Dialogos.h"
#include "Ejercicios.h"
#include "Lbc_Asiento.h"
#include "ProgresoVentana.h"
#include "Utilidades.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vexa {

using plataforma::dialogos;

namespace {
const QString kTitulo = QStringLiteral("Aviso al operador");
// These names are given to TxtFields in this order as data-field properties, and campo looks
// fields up by them.
const char* const kCampos[] = {"NRO_PERIODO", "NOMBRE", "FECHA_DESDE", "FECHA_HASTA"};

// A missing field reads as empty text, so a check treats it like a blank entry.
QString textoCampo(const QLineEdit* t) { return t ? t->text() : QString(); }

void centrar(QWidget* w)
{
    // A widget without a screen yet falls back to the primary screen. When there is no screen at
    // all, the window is not moved.
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect r = s->geometry();
    w->move(r.x() + r.width() / 2 - w->width() / 2, r.y() + r.height() / 2 - w->height() / 2);
}
} // namespace

WizEjercicio::WizEjercicio(ContextoEmpresa& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("WizEjercicio"));
    setWindowTitle(QStringLiteral("Asistente para crear nuevo Ejercicio"));
    setModal(true);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The steps change only through the buttons (each step is checked first).
    SSTab1->tabBar()->setAttribute(Qt::WA_TransparentForMouseEvents);
    SSTab1->tabBar()->setFocusPolicy(Qt::NoFocus);
    std::array<QWidget*, 3> tabs{};
    std::array<QGridLayout*, 3> grids{};
    for (int i = 0; i < 3; ++i) {
        tabs[size_t(i)] = new QWidget;
        grids[size_t(i)] = new QGridLayout(tabs[size_t(i)]);
        // The tab texts "0", "1" and "2" are what CmdSiguiente_Click and CmdAnterior_Click compare
        // to find the first and last step, so changing them changes the navigation.
        SSTab1->addTab(tabs[size_t(i)], QString::number(i));
    }
    for (int i = 0; i < 4; ++i) {
        auto* t = new QLineEdit;
        t->setObjectName(QStringLiteral("TxtFields_%1").arg(i));
        t->setProperty(ControlesFormulario::propiedadCampo(), QString::fromLatin1(kCampos[i]));
        // Every field passes its key presses through eventFilter, which turns Enter into a move to
        // the next control.
        t->installEventFilter(this);
        TxtFields[size_t(i)] = t;
    }
    TxtFields[0]->setProperty(ControlesFormulario::propiedadFiltro(), QStringLiteral("NUMERO"));
    TxtFields[1]->setMaxLength(50); // DESCRIPCION holds 50 characters
    TxtFields[2]->setProperty(ControlesFormulario::propiedadFiltro(), QStringLiteral("FECHA"));
    TxtFields[3]->setProperty(ControlesFormulario::propiedadFiltro(), QStringLiteral("FECHA"));

    auto etiqueta = [](const char* texto) {
        auto* l = new QLabel(QString::fromUtf8(texto));
        l->setWordWrap(true);
        return l;
    };
    grids[0]->addWidget(etiqueta("Ingrese el número inicial de Ejercicios"), 0, 0);
    grids[0]->addWidget(TxtFields[0], 1, 0);
    grids[0]->addWidget(etiqueta("Este número de Ejercicio se solicitará por única vez, las próximas veces este número será correlativo"), 2, 0);
    grids[1]->addWidget(etiqueta("Ingrese un Nombre para el nuevo Ejercicio."), 0, 0);
    grids[1]->addWidget(TxtFields[1], 1, 0);
    grids[2]->addWidget(etiqueta("Ingrese las Fechas Desde - Desde del Nuevo Ejercicio Contable"), 0, 0, 1, 2);
    grids[2]->addWidget(etiqueta("Fecha Desde:"), 1, 0);
    grids[2]->addWidget(TxtFields[2], 1, 1);
    grids[2]->addWidget(etiqueta("Fecha Hasta :"), 2, 0);
    grids[2]->addWidget(TxtFields[3], 2, 1);

    CmdAnterior = new QPushButton(QStringLiteral("<< &Atras"));
    CmdAnterior->setObjectName(QStringLiteral("CmdAnterior"));
    CmdSiguiente = new QPushButton(QStringLiteral("&Siguiente >>"));
    CmdSiguiente->setObjectName(QStringLiteral("CmdSiguiente"));
    CmdCancelar = new QPushButton(QStringLiteral("&Cerrar"));
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    // No button is ever the default, so Enter inside a field is left to eventFilter instead of
    // pressing "&Siguiente".
    for (QPushButton* b : {CmdAnterior, CmdSiguiente, CmdCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(CmdAnterior, &QPushButton::clicked, this, [this] { CmdAnterior_Click(); });
    connect(CmdSiguiente, &QPushButton::clicked, this, [this] { CmdSiguiente_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdAnterior);
    botones->addWidget(CmdSiguiente);
    botones->addWidget(CmdCancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSTab1);
    v->addLayout(botones);
    resize(480, 260);
}

WizEjercicio::~WizEjercicio() = default;

QLineEdit* WizEjercicio::campo(const QString& dataField) const
{
    // A name not found gives -1 and so nullptr. Form_Load and SSTab1_Click use the result without
    // checking, so each name they pass must be one of kCampos.
    const int i = ControlesFormulario::IndiceCampo({TxtFields.begin(), TxtFields.end()}, dataField);
    return i >= 0 ? TxtFields[size_t(i)] : nullptr;
}

void WizEjercicio::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Later shows after a hide keep what was typed, because Form_Load runs only once.
    if (!cargado_) {
        cargado_ = true;
        Form_Load();
    }
}

void WizEjercicio::Form_Load()
{
    AplicarEstiloFormulario(this);
    centrar(this);
    // A given date replaces the field only when it is not blank, and it is trimmed first.
    if (!texto::recortar(pFecha_Desde).isEmpty()) campo(QStringLiteral("FECHA_DESDE"))->setText(texto::recortar(pFecha_Desde));
    if (!texto::recortar(pFecha_Hasta).isEmpty()) campo(QStringLiteral("FECHA_HASTA"))->setText(texto::recortar(pFecha_Hasta));
    campo(QStringLiteral("FECHA_DESDE"))->setEnabled(!pNoHabilitarFdesde);
    CmdCancelar->setEnabled(!pNoHabilitarCancelar);
    CmdAnterior->setEnabled(false);
    // Without the number step the wizard opens on tab 1, and tab 0 cannot be reached because Atras
    // is then disabled on tab 1.
    SSTab1->setCurrentIndex(pPedirNroEjercicioInicial ? 0 : 1);
    SSTab1_Click();
}

void WizEjercicio::SSTab1_Click()
{
    // Entering a step clears the error flag, and "&Siguiente" is enabled again in case a save had
    // left it otherwise.
    HayError = false;
    const int tab = SSTab1->currentIndex();
    QLineEdit* nro = campo(QStringLiteral("NRO_PERIODO"));
    QLineEdit* nombre = campo(QStringLiteral("NOMBRE"));
    QLineEdit* desde = campo(QStringLiteral("FECHA_DESDE"));
    QLineEdit* hasta = campo(QStringLiteral("FECHA_HASTA"));
    CmdSiguiente->setEnabled(true);
    switch (tab) {
    case 0:
        CmdSiguiente->setText(QStringLiteral("&Siguiente >>"));
        CmdAnterior->setEnabled(false);
        // Tab from the step's field goes straight to "&Siguiente".
        setTabOrder(nro, CmdSiguiente);
        nro->setFocus();
        break;
    case 1:
        CmdSiguiente->setText(QStringLiteral("&Siguiente >>"));
        CmdAnterior->setEnabled(pPedirNroEjercicioInicial);
        setTabOrder(nombre, CmdSiguiente);
        nombre->setFocus();
        break;
    case 2:
        CmdAnterior->setEnabled(true);
        CmdSiguiente->setText(QStringLiteral("&Terminar"));
        // The order is start date, end date, button. The start date gets the focus only when the
        // number step was asked and it is enabled; in every other case the end date does.
        setTabOrder(desde, hasta);
        setTabOrder(hasta, CmdSiguiente);
        // A disabled start date cannot take the focus: the end date does.
        (pPedirNroEjercicioInicial && desde->isEnabled() ? desde : hasta)->setFocus();
        break;
    default:
        break;
    }
}

void WizEjercicio::CmdSiguiente_Click()
{
    // A click that arrives while the year is being saved is ignored.
    if (guardando_) return;
    const int tab = SSTab1->currentIndex();
    // Every step except the one titled "2" is checked on its own and then advances one tab.
    if (SSTab1->tabText(tab) != QLatin1String("2")) {
        if (ValidaTab(tab)) {
            SSTab1->setCurrentIndex(tab + 1);
            SSTab1_Click();
        }
        return;
    }
    // Both checks always run, so an empty name and bad dates each show their own message before
    // the save is refused.
    const bool nombre = ValidaTab(1);
    const bool fechas = ValidaTab(2);
    // Hiding ends the modal run. The caller learns of success from the out-members, which only a
    // successful Actualizar_Datos fills.
    if (nombre && fechas && Actualizar_Datos()) hide();
}

void WizEjercicio::CmdAnterior_Click()
{
    if (guardando_) return;
    const int tab = SSTab1->currentIndex();
    // The first step has no previous one. On tab 1 without the number step the button is disabled
    // anyway.
    if (SSTab1->tabText(tab) == QLatin1String("0")) return;
    SSTab1->setCurrentIndex(tab - 1);
    SSTab1_Click();
}

void WizEjercicio::CmdCancelar_Click()
{
    if (guardando_) return;
    // Closing this way leaves every out-member as it was.
    hide();
}

void WizEjercicio::reject()
{
    // Escape and the close box: only while "&Cerrar" may be pressed.
    if (guardando_ || !CmdCancelar->isEnabled()) return;
    QDialog::reject();
}

void WizEjercicio::aviso(const QString& mensaje)
{
    // The flag is set before the message, so ValidaTab returns false even if the dialog is
    // dismissed.
    HayError = true;
    dialogos().MsgBox(mensaje, plataforma::vbCritical, kTitulo);
}

bool WizEjercicio::ValidaTab(int QueTab)
{
    HayError = false;
    try {
        switch (QueTab) {
        case 0: {
            // The number is checked against the stored years. A non-empty answer is the reason it
            // was refused.
            const QString m = ejercicios::ValidarNumeroEjercicio(ctx_.con(), textoCampo(campo(QStringLiteral("NRO_PERIODO"))));
            if (!m.isEmpty()) aviso(m);
            break;
        }
        case 1:
            if (texto::recortar(textoCampo(campo(QStringLiteral("NOMBRE")))).isEmpty()) aviso(ejercicios::mensajes::sinNombre());
            break;
        case 2: {
            const QString desde = textoCampo(campo(QStringLiteral("FECHA_DESDE")));
            const QString hasta = textoCampo(campo(QStringLiteral("FECHA_HASTA")));
            const QString m = ejercicios::ValidarFechasEjercicio(desde, hasta);
            if (!m.isEmpty()) aviso(m);
            else if (!Lbc_Asiento(ctx_).ValidaRangoFechaEjercicio(desde, hasta)) aviso(ejercicios::mensajes::interfiere());
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        // An exception counts as an invalid step, and the answer ManejaError returns is not used.
        HayError = true;
        Utilidades::ManejaError(e, QStringLiteral("ValidaTab"));
    }
    return !HayError;
}

bool WizEjercicio::Actualizar_Datos()
{
    ejercicios::NuevoEjercicio datos;
    datos.pedirNumero = pPedirNroEjercicioInicial;
    datos.numero = textoCampo(campo(QStringLiteral("NRO_PERIODO")));
    datos.nombre = textoCampo(campo(QStringLiteral("NOMBRE")));
    datos.desde = textoCampo(campo(QStringLiteral("FECHA_DESDE")));
    datos.hasta = textoCampo(campo(QStringLiteral("FECHA_HASTA")));

    // Nothing can be pressed, and the window can't be closed, while the year is saved.
    guardando_ = true;
    // The enabled state of Atras and Cerrar is saved and restored afterwards. For example, with
    // pNoHabilitarCancelar set, Cerrar stays disabled after a failed save, while "&Siguiente" is
    // always enabled again.
    const bool anterior = CmdAnterior->isEnabled(), cancelar = CmdCancelar->isEnabled();
    for (QPushButton* b : {CmdAnterior, CmdSiguiente, CmdCancelar}) b->setEnabled(false);
    qint16 numero = 0;
    QString rechazo;
    bool guardado = false;
    {
        // The block ends the progress window's lifetime before the buttons are restored and any
        // message appears.
        ProgresoVentana progreso(this, true, false);
        try {
            numero = ejercicios::CrearEjercicio(ctx_, datos, progreso);
            guardado = true;
        } catch (const ejercicios::ErrorEjercicio& e) {
            rechazo = e.descripcion();
        } catch (const std::exception& e) {
            // Rolled back already: reported without offering to go on.
            progreso.Cerrar();
            Utilidades::InformaError(e, QStringLiteral("Actualizar_Datos"));
        }
    }
    guardando_ = false;
    CmdAnterior->setEnabled(anterior);
    CmdSiguiente->setEnabled(true);
    CmdCancelar->setEnabled(cancelar);
    if (!rechazo.isEmpty()) aviso(rechazo);
    // On a refusal or a failure the out-members keep their earlier values.
    if (!guardado) return false;

    // The out-members get the texts as they were typed, untrimmed, which are the same texts passed
    // to the save.
    pNuevo_Ejercicio = numero;
    pFecha_Desde = datos.desde;
    pFecha_Hasta = datos.hasta;
    pDescripcion = datos.nombre;
    dialogos().MsgBox(ejercicios::mensajes::creado(), plataforma::vbInformation, kTitulo);
    return true;
}

bool WizEjercicio::eventFilter(QObject* o, QEvent* e)
{
    // Only key presses in the line edits are handled here; every other event goes to QDialog.
    auto* t = qobject_cast<QLineEdit*>(o);
    if (t && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter moves the focus on and is consumed, so it never reaches the dialog.
        if (ControlesFormulario::EsTeclaEnter(k->key())) {
            ControlesFormulario::SiguienteControl(t, k->key());
            return true;
        }
        // A key that FiltraTecla rejects for the field's filter is swallowed.
        if (ControlesFormulario::FiltraTecla(t, *k)) return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vexa
