#pragma once
// The lines of a file as the reception windows' preview shows them, two
// columns: "Linea" (the number as listed, " 1") and "Contenido" (the line as
// the reader decodes it; a line the reader cannot show, one over its cap, by
// its problem). Every line is shown, empty ones included; any file is shown,
// text or not (the run is the one that refuses it).
//
// cargar() reads the file once with LectorInterfaz and keeps, per line, only
// its place and length in the file (12 bytes a line), plus the problem of a
// line shown by it. A row's text is read again from the file when the view
// asks for it (LectorInterfaz::lineaEn, in the encoding the reader decided),
// so only the lines on screen are ever decoded after the first pass. The file
// stays open, through the reader that read it, until limpiar(), the next
// cargar() or the model's end.
//
//   ModeloVistaPrevia m;
//   view->setModel(&m);
//   m.cargar(ruta);   // false: missing or unreadable, no rows
//   m.limpiar();      // no rows, the file closed
#include <QAbstractTableModel>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace vexa::recepcion {

class LectorInterfaz;

class ModeloVistaPrevia : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloVistaPrevia(QObject* parent = nullptr);
    ~ModeloVistaPrevia() override;

    // Shows the file's lines (the previous file's rows go). False when it is
    // missing, not an ordinary file or cannot be read: no rows then. A read
    // error after the first lines keeps the lines read before it.
    bool cargar(const QString& archivo);
    // No rows; the file is closed.
    void limpiar();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Bytes the index of the lines holds (its arrays' capacities and the problems kept).
    qint64 bytesOcupados() const;

private:
    void vaciar(); // no rows, no file, inside a reset
    std::unique_ptr<LectorInterfaz> lector_;
    std::vector<qint64> posicion_; // byte offset of each line's first byte
    std::vector<quint32> largo_;   // bytes of each line, without its end
    QHash<int, QString> problemas_; // rows shown by their problem
    qint64 bytesProblemas_ = 0;
};

} // namespace vexa::recepcion
