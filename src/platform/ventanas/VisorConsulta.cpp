#include "VisorConsulta.h"

#include "DialogosQt.h"
#include "ModeloConsulta.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"
#include "VentanaCorrida.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace vexa {

QWidget* VisorConsulta::Mostrar(Conexion& con, const QString& sql, const Params& p, const QString& titulo)
{
    // The rows are read before the window is made: a query or a value that
    // can't be read stops it. The whole read runs under the wait cursor and
    // lets no event through (nothing else may run on the connection while
    // the rows come).
    std::unique_ptr<ModeloConsulta> modelo;
    std::optional<ventanas::ConCursorEspera> cursor(std::in_place);
    try {
        modelo = std::make_unique<ModeloConsulta>(con, sql, p);
    } catch (const std::exception& e) {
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
    return d;
}

} // namespace vexa
