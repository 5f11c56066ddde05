/*
 * Holds the pieces the reception windows share. These are a preview that reads only the rows on
 * screen, the file check and the picker, the two tabs with a preview that loads when its tab is
 * chosen, and the lists of recorded and rejected lines with their print buttons. ValidarArchivo
 * depends on ErrorArchivo and turns the preview tab on or off. ListasRecepcion owns a
 * ResultadosRecepcion whose models back its views, so the views are deleted first. Print buttons
 * are enabled only through habilitar, and only for lists that have rows.
 */
#include "PiezasRecepcion.h"

#include "Conexion.h"
#include "Dialogos.h"
#include "LBM_Common.h"
#include "LectorInterfaz.h"
#include "ListadoTestigo.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vexa::recepcion {

namespace {
// The monospace hint lets Qt pick another fixed-width font when Courier New is missing, so line
// columns stay aligned.
QFont courier()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    return f;
}
} // namespace

// ---------------------------------------------------------------------------

VistaPreviaArchivo::VistaPreviaArchivo(QWidget* parent) : QTreeView(parent), modelo_(new ModeloVistaPrevia(this))
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFont(courier());
    setModel(modelo_);
    // Starts empty, with the number column at its minimum width.
    preparar();
}

// Empties the model and sets the number column back to 60 pixels.
void VistaPreviaArchivo::preparar()
{
    modelo_->limpiar();
    setColumnWidth(0, 60);
}

bool VistaPreviaArchivo::cargar(const QString& archivo)
{
    // One pass over the file for where its lines lie; the rows on screen are
    // read again as they are shown. The preview shows any file, text or not:
    // the run is the one that refuses it.
    ventanas::ConCursorEspera cursor;
    const bool ok = modelo_->cargar(archivo);
    // The numbers grow down the list: the column takes the last one whole.
    int ancho = 60;
    // The delegate's size for the last row's number gives the width; for example, with 12000 rows
    // the width is the width of "12000". The column never goes below 60.
    if (const int n = modelo_->rowCount(); n > 0) {
        QStyleOptionViewItem opcion;
        initViewItemOption(&opcion);
        ancho = std::max(ancho, itemDelegate()->sizeHint(opcion, modelo_->index(n - 1, 0)).width());
    }
    setColumnWidth(0, ancho);
    // Returns whatever the model reported, even when it loaded no rows.
    return ok;
}

// ---------------------------------------------------------------------------

QString ErrorArchivo(const QString& valor)
{
    // An empty result means the path names an ordinary existing file.
    if (valor.isEmpty()) return QStringLiteral("Debe Informar un archivo");
    if (!QFileInfo(valor).isFile()) {
        // What is there but is no ordinary file is told by what it is, as the run would tell it.
        const QString queEs = MensajeNoEsArchivoComun(valor);
        return queEs.isEmpty() ? QStringLiteral("No se ha encontrado el archivo en la ubicación especificada") : queEs;
    }
    return QString();
}

QTabWidget* PonerPestanas(QWidget* ventana, QWidget*& seleccion, QWidget*& vista)
{
    auto* pestanas = new QTabWidget(ventana);
    pestanas->setObjectName(QStringLiteral("SSTab1"));
    // The pages are created without a parent; addTab gives them the tab widget as parent.
    seleccion = new QWidget;
    vista = new QWidget;
    pestanas->addTab(seleccion, QStringLiteral("&Selección de Interface"));
    pestanas->addTab(vista, QStringLiteral("&Vista Previa"));
    return pestanas;
}

VistaPreviaArchivo* PonerVistaPrevia(QTabWidget* pestanas, QWidget* pagina, int indice, std::function<void()> alElegir)
{
    auto* lista = new VistaPreviaArchivo(pagina);
    lista->setObjectName(QStringLiteral("LstV"));
    (new QVBoxLayout(pagina))->addWidget(lista);
    // The callback is moved into the connection. Any other tab empties the preview instead of
    // loading it.
    QObject::connect(pestanas, &QTabWidget::currentChanged, lista, [lista, indice, alElegir = std::move(alElegir)](int i) {
        if (i == indice) alElegir();
        else lista->preparar(); // the file is not kept open behind another tab
    });
    return lista;
}

bool ValidarArchivo(QLineEdit* campo, QTabWidget* pestanas, int vistaPrevia, QString& archivo)
{
    // The trimmed path is stored even when it fails the check, so the caller's path always matches
    // what was checked.
    archivo = texto::recortar(campo->text());
    const QString error = ErrorArchivo(archivo);
    // The preview tab follows the result: it is enabled only for a valid file.
    pestanas->setTabEnabled(vistaPrevia, error.isEmpty());
    if (error.isEmpty()) return true;
    plataforma::dialogos().MsgBox(error, plataforma::vbInformation, QStringLiteral("Aviso al operador..."));
    campo->setFocus();
    return false;
}

QString ElegirArchivo(QLineEdit* campo, const QString& titulo, QString& carpeta, const Conexion& con)
{
    const QString inicial =
        plataforma::carpetaInicialArchivo(campo->text(), carpeta, plataforma::carpetaDatosEmpresa(con.datos()));
    const QString nombre = plataforma::dialogos().ArchivoAbrir(titulo, inicial, QString());
    // The folder is remembered only when a file was chosen; the field is set either way, so a
    // cancel empties it.
    if (!nombre.isEmpty()) carpeta = QFileInfo(nombre).absolutePath();
    campo->setText(texto::recortar(nombre));
    return nombre;
}

// ---------------------------------------------------------------------------

ListasRecepcion::ListasRecepcion(const Textos& textos, QWidget* parent) : QGroupBox(parent), textos_(textos)
{
    setObjectName(QStringLiteral("Frame1"));
    auto* marco = new QGridLayout(this);
    auto lista = [this](const char* nombre, QAbstractItemModel* modelo) {
        auto* l = new QListView(this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setModel(modelo);
        l->setFont(courier());
        l->setUniformItemSizes(true);
        l->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return l;
    };
    auto boton = [this](const char* nombre, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setEnabled(false);
        return b;
    };
    // The error column is 0 without the recorded list and 1 with it.
    int col = 0;
    if (textos_.conGrabados) {
        LstGrabados = lista("LstGrabados", resultados_.modeloGrabados());
        CmdPrintGrabados = boton("CmdPrintGrabados", textos_.botonGrabados);
        connect(CmdPrintGrabados, &QPushButton::clicked, this, [this] { imprimir(ResultadosRecepcion::Lista::Grabados); });
        marco->addWidget(new QLabel(QStringLiteral("Registros Grabados"), this), 0, col);
        marco->addWidget(LstGrabados, 1, col);
        marco->addWidget(CmdPrintGrabados, 2, col);
        ++col;
    }
    LstErrores = lista("LstErrores", resultados_.modeloRechazados());
    CmdPrintErrores = boton("CmdPrintErrores", textos_.botonErrores);
    connect(CmdPrintErrores, &QPushButton::clicked, this, [this] { imprimir(ResultadosRecepcion::Lista::Rechazados); });
    EtiquetaErrores = new QLabel(QStringLiteral("Errores detectados"), this);
    marco->addWidget(EtiquetaErrores, 0, col);
    marco->addWidget(LstErrores, 1, col);
    marco->addWidget(CmdPrintErrores, 2, col);
}

ListasRecepcion::~ListasRecepcion()
{
    // The views go before the models they show.
    delete LstGrabados;
    // LstGrabados may be null; deleting a null pointer does nothing.
    delete LstErrores;
}

void ListasRecepcion::limpiar()
{
    resultados_.limpiar();
    // Emptying the lists also disables both print buttons.
    habilitar(false);
}

void ListasRecepcion::agregar(const std::vector<ResultadosRecepcion::Fila>& filas)
{
    // An empty batch returns early and leaves the scroll position unchanged.
    if (filas.empty()) return;
    resultados_.agregar(filas);
    if (LstGrabados) LstGrabados->scrollToBottom();
    LstErrores->scrollToBottom();
}

void ListasRecepcion::agregar(const QStringList& rechazos)
{
    std::vector<ResultadosRecepcion::Fila> filas;
    filas.reserve(size_t(rechazos.size()));
    for (const QString& m : rechazos)
        if (!m.isEmpty()) filas.push_back({0, 0, 0, m});
    agregar(filas);
}

void ListasRecepcion::habilitar(bool si)
{
    // A button is enabled only when si is true and its list has rows.
    if (CmdPrintGrabados) CmdPrintGrabados->setEnabled(si && cantidad(ResultadosRecepcion::Lista::Grabados) > 0);
    CmdPrintErrores->setEnabled(si && cantidad(ResultadosRecepcion::Lista::Rechazados) > 0);
}

void ListasRecepcion::imprimir(ResultadosRecepcion::Lista lista)
{
    try {
        // The title follows the list; a print error goes to the central handler and the window
        // stays usable.
        ImprimirLista(resultados_.textos(lista), lista == ResultadosRecepcion::Lista::Grabados ? textos_.tituloGrabados
                                                                                              : textos_.tituloErrores);
    } catch (const std::exception& e) {
        Utilidades::ManejaError(e, QStringLiteral("ImprimirLista"));
    }
}

} // namespace vexa::recepcion
