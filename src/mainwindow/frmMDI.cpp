/*
 * The program's main window. The constructor lays out the picture-button area, the company-name
 * bar, the document area and a six-pane status bar, then builds the menu and the keyboard watch.
 * MDIForm_Load runs start-up as step lists: the steps before connecting to the database, then the
 * connection and the company context, then the steps that need the context. IniContable, one of
 * those later steps, applies the company's and the computer's settings. The view toggles save
 * their state to the program's INI file. Closing is refused while a run is in progress or a child
 * window stays open, and after that other desktop windows matching certain titles are asked to
 * close.
 */
#include "frmMDI.h"

#include "AjustesPrograma.h"
#include "ArchivoSQLite.h"
#include "ArchivoIni.h"
#include "CNStuffContable.h"
#include "Conexion.h"
#include "Configuracion.h"
#include "ContextoEmpresa.h"
#include "Dialogos.h"
#include "EjecutarProgramas.h"
#include "EstadoGlobal.h"
#include "LBM_Common.h"
#include "LineaComandos.h"
#include "MenuPrincipal.h"
#include "TeclasAcceso.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"
#include "VentanasEscritorio.h"
#include "lbm_Seguridad.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPalette>
#include <QFont>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTextStream>

#include <unistd.h>

namespace vexa {

namespace {
// The object names of the view actions, also used as keys in marcados_.
const QString kStatus = QStringLiteral("mnuViewStatusBar");
const QString kLicencia = QStringLiteral("mnuViewLicencia");
const QString kToolbar = QStringLiteral("mnuViewToolbar");
// Number of status-bar panels; panel() takes 1 to kPaneles.
constexpr int kPaneles = 6;

// The largest background picture read: far more than any picture needs, so a
// larger file is taken for a wrong name in the configuration and not read.
constexpr qint64 kImagenFondoMaxima = 32 * 1024 * 1024;

// The background picture's bytes; empty when the file cannot be read (it is
// then missing, as the configuration allows). A file that is refused for what
// it is (a company file, a FIFO or a device, a file too large to be the
// picture) also gives the notice that says so.
QByteArray leerImagenFondo(const QString& ruta, QString* aviso)
{
    const QString nombre = QStringLiteral("La imagen de fondo ") + QDir::toNativeSeparators(ruta);
    const QString sigue = QStringLiteral(": el programa sigue sin imagen de fondo.");
    // Reading one of the company's files would drop the engine's locks on it.
    bool esDeLaBase = false;
    QString queEs;
    // Returns a descriptor and reports through the out-parameters. A company database file is
    // checked first, then another kind of file (queEs), and only then a failed open, which gives
    // no notice.
    const int fd = archivo_sqlite::abrirParaLeer(ruta, &esDeLaBase, &queEs);
    if (esDeLaBase) {
        *aviso = nombre + QStringLiteral(" es la base de datos de la empresa abierta (o uno de sus archivos de trabajo)") + sigue;
        return {};
    }
    if (!queEs.isEmpty()) {
        *aviso = nombre + QStringLiteral(" es ") + queEs + QStringLiteral(", no un archivo de imagen") + sigue;
        return {};
    }
    // A missing or unreadable file gives empty bytes and no notice; the caller then raises error
    // 76.
    if (fd < 0) return {};
    QFile archivo;
    // Once opened with AutoCloseHandle, QFile owns the descriptor and closes it. Only when the
    // open fails is it closed here.
    if (!archivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    // One byte past the limit tells a file that grew meanwhile.
    QByteArray bytes = archivo.size() > kImagenFondoMaxima ? QByteArray() : archivo.read(kImagenFondoMaxima + 1);
    if (archivo.size() > kImagenFondoMaxima || bytes.size() > kImagenFondoMaxima) {
        *aviso = nombre + QStringLiteral(" ocupa más de %1 MB, más de lo que ocupa una imagen").arg(kImagenFondoMaxima >> 20) + sigue;
        return {};
    }
    return bytes;
}
} // namespace

frmMDI::frmMDI(EstadoInicio inicio, QWidget* parent)
    : QMainWindow(parent), inicio_(std::move(inicio)), mdi_(new QMdiArea), sbStatusBar_(new QStatusBar), pctlicencia_(new QWidget), pctMain_(new QWidget)
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Sistema Vexa Contable"));
    // The exit code goes to the event loop. Salir calls this with 0 once closing has gone through.
    terminarProceso = [](int codigo) { QCoreApplication::exit(codigo); };

    mdi_->setObjectName(QStringLiteral("MDIArea"));
    // A window taller or wider than the area (on a small screen) is scrolled
    // to, not cut off.
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pctlicencia_->setObjectName(QStringLiteral("pctlicencia"));
    pctlicencia_->setFixedWidth(40);
    {
        // The company-name bar writes in its own font (Arial 8.25 bold italic), light over the dark end of the band.
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(8.25);
        f.setBold(true);
        f.setItalic(true);
        pctlicencia_->setFont(f);
        QPalette pal = pctlicencia_->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        pctlicencia_->setPalette(pal);
    }
    pctMain_->setObjectName(QStringLiteral("PctMain"));

    // The picture-button area across the top; below it the company-name bar and the documents.
    auto* centro = new QWidget;
    auto* columna = new QVBoxLayout(centro);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(pctMain_);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(0);
    fila->addWidget(pctlicencia_);
    fila->addWidget(mdi_, 1);
    columna->addLayout(fila, 1);
    setCentralWidget(centro);

    sbStatusBar_->setObjectName(QStringLiteral("sbStatusBar"));
    for (int i = 1; i <= kPaneles; ++i) {
        auto* p = new QLabel;
        p->setObjectName(QStringLiteral("Panel%1").arg(i));
        // Panel 1 takes the spare width, and the other panels are only as wide as their text.
        sbStatusBar_->addPermanentWidget(p, i == 1 ? 1 : 0);
        paneles_.push_back(p);
    }
    setStatusBar(sbStatusBar_);
    // Status text shows both as the bar's message and in Panel1. repaint paints at once, so the
    // text shows even while a long step keeps the event loop busy.
    fijarTextoEstado([this](const QString& t) {
        sbStatusBar_->showMessage(t);
        paneles_[0]->setText(t);
        sbStatusBar_->repaint();
    });
    // All three bars start marked until IniContable reads their saved state.
    for (const QString& item : {kStatus, kLicencia, kToolbar}) marcados_[item] = true;

    resize(1024, 720);
    // Must come after the widgets are named, because construirBotones looks for the child named
    // "PctMain" to place its buttons.
    construirMenuPrincipal(*this, *this);
    // The keyboard watch needs the document area and the menu bar built by the line above.
    teclas_ = std::make_unique<TeclasAcceso>(*this, *mdi_, *menuBar());
}

frmMDI::~frmMDI()
{
    // The application-wide filter is removed first, and the status-text callback, which captures
    // this window, is cleared so it is not called after the window is destroyed.
    teclas_.reset();
    fijarTextoEstado({});
}

void frmMDI::MostrarAlIniciar()
{
    // Takes the screen's available area before maximising.
    if (const QScreen* pantalla = screen()) setGeometry(pantalla->availableGeometry());
    showMaximized();
}

QLabel* frmMDI::panel(int numero) const
{
    // Numbers are 1-based; any number outside 1..6 gives null.
    return numero >= 1 && numero <= kPaneles ? paneles_[size_t(numero - 1)] : nullptr;
}

// Returns the first action of that name anywhere under the window, whether or not it was built by
// the menu controller.
QAction* frmMDI::accion(const QString& nombre) const { return findChild<QAction*>(nombre); }

bool frmMDI::marcado(const QString& item) const
{
    auto it = marcados_.find(item);
    return it != marcados_.end() && it->second;
}

void frmMDI::marcar(const QString& item, bool valor)
{
    // The mark is kept even when no action of that name exists yet.
    marcados_[item] = valor;
    if (QAction* a = accion(item)) {
        a->setCheckable(true);
        a->setChecked(valor);
    }
}

bool frmMDI::MDIForm_Load()
{
    const QString proc = QStringLiteral("MdiFormLoad");
    // antes is false when these steps stopped early.
    const bool antes = EjecutarPasos(proc, {
        [this] { AplicarEstiloFormulario(this); },
        [this] { logo_.setDrawingObject(pctlicencia_); },
        [this] { inicio_.seccionEquipo = seccionDeEquipo(); },
        [this] {
            const QString linea = Utilidades::QuitaCaracteres(inicio_.lineaComandos, QStringLiteral("\""));
            // A user name is taken only from a command line that has a ';' once quotes are
            // removed.
            if (linea.contains(u';')) inicio_.usuarioActual = usuarioDeLinea(linea);
        },
        [this] { LeerIniInicio(inicio_); },
        [this] { Utilidades::ArchivoLog = inicio_.archivoErrores; },
    }, {3265});
    // Stopped early with no connection: start-up fails.
    if (!antes && !Conexion::instancia().Conectado()) {
        QTextStream(stderr) << "El inicio se interrumpió antes de conectar con la base de datos." << Qt::endl;
        return false;
    }
    if (!antes) {
        // Left before connecting, but a connection is already open.
        NiegaTareasSinAplicar();
        return true;
    }

    plataforma::AvisoOperador sinConexion;
    // A failed connection shows the operator notice and ends start-up.
    if (!ConectarBaseDatos(inicio_, sinConexion)) {
        plataforma::mostrarAviso(sinConexion);
        return false;
    }
    fijarBarrasPlanas(this, inicio_.barrasPlanas);
    // The context is owned by the window, and the menu services hold only a pointer to it.
    ctx_ = std::make_unique<ContextoEmpresa>(Conexion::instancia());
    ctx_->usuario = inicio_.usuarioActual;
    ctx_->seccionEquipo = inicio_.seccionEquipo;
    if (auto* menu = ControladorMenu::de(*this)) menu->servicios().contexto = ctx_.get();

    EjecutarPasos(proc, {
        [this] { InicializaBordes(*this); },
        [this] {
            const Conexion& con = ctx_->con();
            const QString s = inicio_.seccionEquipo + QStringLiteral("BaseDeDatos");
            // The connection is saved under the computer's section with "BaseDeDatos" appended.
            // The user and password are stored after passing through Cifrar.
            ArchivoIni::GrabarIni(ArchivoIniPrograma, s, QStringLiteral("Driver"), con.Driver());
            ArchivoIni::GrabarIni(ArchivoIniPrograma, s, QStringLiteral("Servidor"), con.datos().server);
            ArchivoIni::GrabarIni(ArchivoIniPrograma, s, QStringLiteral("DbName"), con.datos().dbName);
            ArchivoIni::GrabarIni(ArchivoIniPrograma, s, QStringLiteral("Usuario"), Utilidades::Cifrar(con.datos().usuario));
            ArchivoIni::GrabarIni(ArchivoIniPrograma, s, QStringLiteral("UserPassWord"), Utilidades::Cifrar(con.datos().password));
        },
        [this] { ctx_->configuracion().copiarConexion(ctx_->con()); },
        [this] { IniContable(); },
        [this] { InicializaTareasMenu(*this); },
        [this] {
            AplicaPermisosAlIngresar(ctx_->usuario, *this, ctx_->con());
            // Set only once the grants were applied without error, so NiegaTareasSinAplicar below
            // still denies the commands when this step fails.
            permisosAplicados_ = true;
        },
        [this] { ocultarItemMenu(*this, "MNU_Sesion"); },
        [] { ventanas::CursorEspera(false); },
        [this] {
            Configuracion& cfg = ctx_->configuracion();
            // The company-name bar shows the configured name, or a request to fill in the
            // company's data when the name is blank.
            if (!texto::recortar(cfg.ObtieneValor(QStringLiteral("NOMBRE"))).isEmpty())
                logo_.setCaption(cfg.ObtieneValor(QStringLiteral("NOMBRE")));
            else
                logo_.setCaption(QStringLiteral("Debe informar los datos de la empresa en la configuracion"));
            logo_.Draw();
        },
    }, {3265});
    // Runs whatever the second list returned; it does nothing once the grants were applied.
    NiegaTareasSinAplicar();
    return true;
}

void frmMDI::NiegaTareasSinAplicar()
{
    // Once the grants were applied, nothing is denied.
    if (permisosAplicados_) return;
    // A start-up left before the user's grants were read leaves no coded
    // command enabled (but for the supervisor).
    InicializaTareasMenu(*this);
    NiegaTareas(inicio_.usuarioActual, *this);
}

void frmMDI::IniContable()
{
    Configuracion& cfg = ctx_->configuracion();
    auto verBarra = [this](const QString& clave) {
        // Bar visibility is read from the computer's section and defaults to true.
        return aBooleano(ArchivoIni::LeerIni(ArchivoIniPrograma, inicio_.seccionEquipo, clave, textoBooleano(true)));
    };
    auto librosIva = [&] {
        // The IVA books setting is read from the section named after the company and defaults to
        // true.
        return aBooleano(ArchivoIni::LeerIni(ArchivoIniPrograma, cfg.ObtieneValor(QStringLiteral("Nombre")),
                                     QStringLiteral("Parametros de I.V.A."), textoBooleano(true)));
    };
    auto habilitar = [this](const char* item, bool valor) {
        if (QAction* a = accion(QLatin1String(item))) a->setEnabled(valor);
    };
    EjecutarPasos(QStringLiteral("IniContable"), {
        // The company's values (upper-case rule, active year, code structure) into the context.
        [this] { CargarValoresContables(*ctx_); },
        [&] {
            // A company with no name runs the configuration program, and its result is shown as a
            // notice.
            if (texto::recortar(cfg.ObtieneValor(QStringLiteral("NOMBRE"))).isEmpty()) {
                qint64 tareaId = 0;
                plataforma::mostrarAviso(EjecutarPrograma(ctx_->con(), QStringLiteral("Shell:RZ_Config"), QString(), tareaId));
            }
        },
        [this] { setWindowTitle(NombreProducto); },
        [&] { imagenFondo_ = cfg.ObtieneValor(QStringLiteral("IMAGEN DE FONDO")); },
        [this] { MostrarPeriodoActivo(); },
        [&] { marcar(kStatus, verBarra(QStringLiteral("VER BARRA DE STATUS"))); },
        [&] { marcar(kLicencia, verBarra(QStringLiteral("VER BARRA DE LICENCIA"))); },
        [&] { marcar(kToolbar, verBarra(QStringLiteral("VER BARRA DE HERRAMIENTAS"))); },
        [&] { habilitar("MnuArchivosLibrosCompras", librosIva()); },
        [&] { habilitar("MnuArchivosLibrosVentas", librosIva()); },
        [this] {
            // Applied only after all three marks have been read from the INI file.
            sbStatusBar_->setVisible(marcado(kStatus));
            pctlicencia_->setVisible(marcado(kLicencia));
            pctMain_->setVisible(marcado(kToolbar));
        },
        [this] {
            const QString ruta = texto::recortar(imagenFondo_);
            if (ruta.isEmpty()) return;
            // A picture refused is said once and the program starts without it;
            // one that cannot be found or read is let pass (error 76).
            QString aviso;
            const QByteArray bytes = leerImagenFondo(ruta, &aviso);
            if (!aviso.isEmpty()) {
                plataforma::dialogos().MsgBox(aviso, plataforma::vbExclamation, QStringLiteral("Aviso al operador"));
                return;
            }
            QPixmap imagen;
            // A missing file or bytes Qt cannot decode raise error 76, the number this step list
            // is given.
            if (bytes.isEmpty() || !imagen.loadFromData(bytes))
                throw ErrorVexa(76, QStringLiteral("No se encontró la ruta de acceso: ") + ruta);
            mdi_->setBackground(QBrush(imagen));
        },
    }, {76});
}

void frmMDI::MostrarBienesUso()
{
    if (auto* menu = ControladorMenu::de(*this))
        menu->servicios().mostrarVentana(QStringLiteral("FrmMA_BienesUso"), false, OpcionesVentana{},
                                         QStringLiteral("Actualización de Bienes de Uso"));
}

void frmMDI::MostrarPeriodoActivo()
{
    Configuracion& cfg = ctx_->configuracion();
    QLabel* p = panel(6);
    // The text ends in padding spaces; the tooltip shows the period's dates.
    p->setText(QStringLiteral("Periodo Activo : ") + ctx_->periodoActivo() + QStringLiteral("    "));
    p->setToolTip(cfg.ObtieneValor(QStringLiteral("[FECHA DESDE]")) + QStringLiteral(" - ") +
                  cfg.ObtieneValor(QStringLiteral("[FECHA HASTA]")));
    p->adjustSize();
    sbStatusBar_->update();
}

void frmMDI::alternarVista(const QString& item, QWidget* barra, const QString& clave)
{
    // The toggle follows the stored mark, not the widget's current visibility.
    const bool ver = !marcado(item);
    barra->setVisible(ver);
    marcar(item, ver);
    // Saved under the computer's section, where IniContable reads it at the next start.
    ArchivoIni::GrabarIni(ArchivoIniPrograma, inicio_.seccionEquipo, clave, textoBooleano(ver));
}

void frmMDI::mnuViewStatusBar_Click() { alternarVista(kStatus, sbStatusBar_, QStringLiteral("VER BARRA DE STATUS")); }
void frmMDI::mnuViewLicencia_Click() { alternarVista(kLicencia, pctlicencia_, QStringLiteral("VER BARRA DE LICENCIA")); }
void frmMDI::mnuViewToolbar_Click() { alternarVista(kToolbar, pctMain_, QStringLiteral("VER BARRA DE HERRAMIENTAS")); }

bool frmMDI::esVentanaACerrar(const QString& titulo)
{
    // A title containing "Diseño" is never closed. "Reportes Mensuales" is closed, but "Reportes -
    // Diseño" is not.
    if (titulo.isEmpty() || texto::contiene(titulo, QStringLiteral("Diseño"))) return false;
    return texto::contiene(titulo, QStringLiteral("Cash-Flow")) || texto::contiene(titulo, QStringLiteral("Reportes"));
}

std::vector<quint64> frmMDI::ventanasACerrar(const std::vector<VentanaEscritorio>& ventanas, const std::set<quint64>& propias,
                                             qint64 pidPropio)
{
    std::vector<quint64> r;
    for (const VentanaEscritorio& v : ventanas) {
        // Skips the program's own windows and windows they own. A pid of 0 turns off the process
        // check.
        if (propias.count(v.id) || (v.duenio && propias.count(v.duenio))) continue;
        if (pidPropio && v.pid == pidPropio) continue;
        if (esVentanaACerrar(v.titulo)) r.push_back(v.id);
    }
    return r;
}

void frmMDI::CerrarExes()
{
    const auto ventanas = ventanasEscritorio();
    // With no window list, nothing is closed.
    if (!ventanas) return;
    std::set<quint64> propias;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId()) propias.insert(quint64(w->internalWinId()));
    for (quint64 id : ventanasACerrar(*ventanas, propias, QCoreApplication::applicationPid())) pedirCierreVentana(id);
}

void frmMDI::MnuArchivosSalir_Click()
{
    try {
        const int r = plataforma::dialogos().MsgBox(QStringLiteral("¿Realmente desea salir del sistema ") + NombreProducto + u'?',
                                                    plataforma::vbYesNo + plataforma::vbQuestion, NombreProducto);
        if (r != plataforma::vbYes) return;
        // A child window that refuses to close (a reception still running)
        // keeps the program, and its connection, open.
        if (!close()) return;
        if (ctx_) ctx_->con().Cerrar();
        GrabarIniSalida(inicio_);
        if (terminarProceso) terminarProceso(0);
    } catch (const std::exception& e) {
        Utilidades::registrarDetalle(e, QStringLiteral("Salir"));
        plataforma::dialogos().MsgBox(QStringLiteral("Ha ocurrido un error : ") + descripcionDeError(e), plataforma::vbCritical,
                                      QStringLiteral("Aviso al operador"));
    }
}

bool frmMDI::MDIForm_Unload()
{
    // A run in progress refuses the close before any child window is touched.
    if (ctx_ && ctx_->corridaEnCurso()) return false;
    mdi_->closeAllSubWindows();
    // closeAllSubWindows leaves a window that refuses visible, and that refusal stops the close.
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (sub->isVisible()) return false; // it refused to close
    CerrarExes();
    return true;
}

bool frmMDI::event(QEvent* e)
{
    // The company-name bar is redrawn whenever the window is activated or resized.
    if (e->type() == QEvent::WindowActivate) logo_.Draw();
    return QMainWindow::event(e);
}

void frmMDI::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    logo_.Draw();
}

void frmMDI::closeEvent(QCloseEvent* e)
{
    if (!MDIForm_Unload()) {
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace vexa
