#include "VisorConsulta.h"

#include "DialogosQt.h"
#include "ModeloConsulta.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"
#include "VentanaCorrida.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>

#ifdef VEXA_CON_XCB
#include "MarcaX11.h"
#endif

namespace vexa {

namespace {

// The standard drawing of a cell, with its measure kept per text: the columns
// are sized by measuring a thousand rows, whose values repeat (dates, codes,
// kinds of voucher), and each measure lays the text out anew. A cell's
// measure depends only on its text, the font and the view's wrapping (the
// viewer's cells have no icon, check box or font of their own).
class DelegadoVisor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override
    {
        if (opcion.font != fuente_ || opcion.features != rasgos_) {
            medidas_.clear();
            fuente_ = opcion.font;
            rasgos_ = opcion.features;
        }
        const QString texto = indice.data(Qt::DisplayRole).toString();
        const auto it = medidas_.constFind(texto);
        if (it != medidas_.cend()) return *it;
        const QSize medida = QStyledItemDelegate::sizeHint(opcion, indice);
        if (medidas_.size() < 65536) medidas_.insert(texto, medida);
        return medida;
    }

private:
    mutable QFont fuente_;
    mutable QStyleOptionViewItem::ViewItemFeatures rasgos_;
    mutable QHash<QString, QSize> medidas_;
};

// Input that reached the program while the rows were read: nothing took it
// then, so it waits queued (the window system's queue, the program's) and,
// delivered afterwards, would act on windows as they are by then (a click
// landing on the sheet's headings sorts it, Escape closes it, a key pressed
// again opens another sheet), none of which the operator saw. It is taken
// out of the queues and dropped; input given from then on acts as usual.
// Deferring it (QEventLoop::ExcludeUserInputEvents) would not do: it would
// come all the same, later.
class EntradaDescartada : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod: return true;
        default: return false;
        }
    }
};

// Runs the program's events until the display has handed over all it held for
// the program (true), on X11 with a window to send the mark to.
bool recibirLoQueTieneLaPantalla(QWidget* ventana)
{
#ifdef VEXA_CON_XCB
    if (!ventana || !ventana->windowHandle()) return false;
    xcb_connection_t* c = plataforma::x11::conexionPropia();
    return c && plataforma::x11::enviarYEsperar(c, xcb_window_t(ventana->winId()));
#else
    Q_UNUSED(ventana);
    return false;
#endif
}

// 'ventana': a window of the program on the screen, if any.
void descartarEntradaPendiente(QWidget* ventana)
{
    EntradaDescartada filtro;
    qApp->installEventFilter(&filtro);
    // On X11 the display hands over all it held for the program before a mark
    // the program sends itself now; elsewhere (or without a window) sync() and
    // one pass over the queues, and one more takes what that one queued.
    if (!recibirLoQueTieneLaPantalla(ventana)) QGuiApplication::sync();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&filtro);
}

} // namespace

QWidget* VisorConsulta::Mostrar(Conexion& con, const QString& sql, const Params& p, const QString& titulo)
{
    // The rows are read before the window is made: a query or a value that
    // can't be read stops it. The whole read runs under the wait cursor and
    // lets no event through (nothing else may run on the connection while
    // the rows come); the input given meanwhile is dropped once it ends.
    std::unique_ptr<ModeloConsulta> modelo;
    std::optional<ventanas::ConCursorEspera> cursor(std::in_place);
    try {
        modelo = std::make_unique<ModeloConsulta>(con, sql, p);
    } catch (const std::exception& e) {
        descartarEntradaPendiente(plataforma::ventanaPrincipal()); // none of it answers the message
        cursor.reset();
        Utilidades::InformaError(e, QStringLiteral("VisorConsulta"));
        return nullptr;
    }
    // Over a modal window the viewer opens as its child, so that it takes input
    // while that window waits.
    QWidget* padre = QApplication::activeModalWidget();
    if (!padre) padre = plataforma::ventanaPrincipal();
    auto* d = new QDialog(padre);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(titulo);
    auto* tabla = new QTableView(d);
    modelo->setParent(tabla);
    tabla->setModel(modelo.release());
    tabla->setItemDelegate(new DelegadoVisor(tabla));
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The headings stay in the font they are measured in whatever cell is current.
    tabla->horizontalHeader()->setHighlightSections(false);
    // Shown in the query's order until the operator clicks a heading; the
    // first click sorts ascending, the next one reverses.
    tabla->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tabla->setSortingEnabled(true);
    tabla->horizontalHeader()->setSortIndicatorShown(true);
    auto* l = new QVBoxLayout(d);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(tabla);
    // Columns as wide as their headings and values, as far as the screen allows.
    const QMargins m = l->contentsMargins();
    const int margenes = m.left() + m.right();
    const int ancho = ventanas::ColumnasAlContenido(tabla, ventanas::AnchoDisponible() - margenes) + margenes;
    // Within the screen: columns never narrowed (codes) make the table scroll sideways instead.
    d->resize(std::min(std::max(480, ancho), ventanas::AnchoDisponible()), 500);
    d->show();
    // The sheet on the screen before any input reaches it.
    QPointer<QDialog> hoja(d);
    descartarEntradaPendiente(d);
    return hoja;
}

} // namespace vexa
