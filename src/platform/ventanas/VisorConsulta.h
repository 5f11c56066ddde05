#pragma once
// Grid viewer: shows the rows of a query in a window of its own (a QTableView
// over a ModeloConsulta), sortable by clicking a column header. Modeless; the
// rows are read once when it opens, under the wait cursor, and sorted in
// memory: a sort never asks the database again. Clicks and keys given while
// the rows are read are dropped, not delivered once the window shows.
#include "Conexion.h"

#include <QString>

class QWidget;

namespace vexa {

class VisorConsulta {
public:
    // Opens the viewer over the rows of the query (parent: the main window).
    // Returns the window, or nullptr when the query failed (the error has been shown).
    static QWidget* Mostrar(Conexion& con, const QString& sql, const Params& p, const QString& titulo);
};

} // namespace vexa
