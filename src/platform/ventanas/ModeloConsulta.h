#pragma once
// The rows of a query as a grid's model: read once, in one pass, and kept
// column by column in the value's own compact form (whole numbers, amounts in
// ten-thousandths and dates as Julian days, each in blocks as narrow as their
// values allow; texts in blocks of characters, a text repeated down the
// column kept once), so that a result of millions of rows takes a few dozen
// bytes a row. The texts a view shows are made only for the cells it paints.
//
// What each cell shows: numbers as the database gives them (no thousands
// mark, a point before the decimals), amounts with two decimals and on the
// right, dates dd/mm/aaaa, date and time dd/mm/aaaa hh:mm:ss, anything else as
// its text; an empty cell for NULL. Qt::UserRole gives the value itself
// (qlonglong, double, Moneda, QDate, QDateTime or QString; a null QVariant
// for NULL).
//
// sort() orders the whole result by the values of a column (amounts and
// numbers as numbers, dates as dates, texts by their characters), empty cells
// first when ascending and last when descending. It is stable: rows of equal
// value keep the order they were shown in, so sorting by one column and then
// by another orders by the second and, within it, by the first.
#include "Conexion.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>
#include <vector>

namespace vexa {

class ModeloConsulta : public QAbstractTableModel {
public:
    // Reads every row of the query (the rows streamed from the server, see
    // Conexion::ObtenerRecordsetEnFlujo). Throws ErrorBD when the query fails,
    // or when a value can't be read.
    ModeloConsulta(Conexion& con, const QString& sql, const Params& p, QObject* padre = nullptr);
    ~ModeloConsulta() override;

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    // The columns' headings: the result's names as a list shows them (ventanas::TituloColumna).
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    void sort(int columna, Qt::SortOrder orden = Qt::AscendingOrder) override;

    // The memory the rows take (bytes), for the benchmark.
    qint64 bytesOcupados() const;

    struct Columna;

private:
    std::vector<std::unique_ptr<Columna>> columnas_;
    QStringList titulos_;
    std::vector<quint32> orden_; // the row shown at each place
};

} // namespace vexa
