/*
 * Builds a two-column table model over the lines of one file, kept as an index rather than as
 * text. cargar makes a single pass with LectorInterfaz, storing each line's byte offset and
 * length, and keeps the reader so that data can reread a row's text on request. A row the reader
 * left without text but with a problem is shown by its problem, kept in a hash keyed by the
 * zero-based row. Every reset of the rows goes through vaciar inside
 * beginResetModel/endResetModel, and bytesOcupados estimates what the index holds.
 */
#include "ModeloVistaPrevia.h"

#include "LectorInterfaz.h"
#include "Utilidades.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace vexa::recepcion {

namespace {
// Uses capacity, not size, so the bytes reserved but unused by the vector count too.
template <class T> qint64 capacidad(const std::vector<T>& v) { return qint64(v.capacity() * sizeof(T)); }
} // namespace

ModeloVistaPrevia::ModeloVistaPrevia(QObject* parent) : QAbstractTableModel(parent) {}

ModeloVistaPrevia::~ModeloVistaPrevia() = default;

void ModeloVistaPrevia::vaciar()
{
    // Dropping the reader closes the file, so data must find lector_ empty before any row could
    // need it.
    lector_.reset();
    posicion_ = {};
    largo_ = {};
    problemas_ = {};
    bytesProblemas_ = 0;
}

bool ModeloVistaPrevia::cargar(const QString& archivo)
{
    beginResetModel();
    vaciar();
    bool ok = false;
    if (!archivo.isEmpty() && QFileInfo(archivo).isFile()) {
        auto lector = std::make_unique<LectorInterfaz>(archivo);
        // Non-text files are read too: the preview shows any file, and refusing one is left to the
        // run.
        lector->setSoloTexto(false);
        if (lector->abrir()) {
            ok = true;
            LineaLeida l;
            // The view counts its rows in an int: a file of more lines shows the first ones.
            while (posicion_.size() < size_t(std::numeric_limits<int>::max()) && lector->siguiente(l)) {
                if (l.texto.isEmpty() && !l.problema.isEmpty()) {
                    // The key is taken before push_back, so it is the zero-based row this line is
                    // about to occupy.
                    problemas_.insert(int(posicion_.size()), l.problema);
                    // The estimate is the problem's UTF-16 bytes plus a fixed allowance of 48 per
                    // entry, summed for bytesOcupados.
                    bytesProblemas_ += qint64(l.problema.size()) * qint64(sizeof(QChar)) + 48;
                }
                posicion_.push_back(l.posicion);
                // A length is clamped into 0..quint32 max, so each row costs 4 bytes here plus 8
                // for its offset.
                largo_.push_back(quint32(std::clamp<qint64>(l.largo, 0, std::numeric_limits<quint32>::max())));
            }
            // The reader is kept only when it opened; otherwise it is destroyed here and the model
            // has no rows.
            lector_ = std::move(lector);
        }
    }
    endResetModel();
    return ok;
}

void ModeloVistaPrevia::limpiar()
{
    beginResetModel();
    vaciar();
    endResetModel();
}

int ModeloVistaPrevia::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(posicion_.size());
}

int ModeloVistaPrevia::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant ModeloVistaPrevia::data(const QModelIndex& index, int role) const
{
    // Rows past the index are refused as well as other roles, so a stale index from the view reads
    // as empty.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() || index.row() >= rowCount()) return QVariant();
    const int fila = index.row();
    // Column 0 is the one-based line number: row 0 shows 1.
    if (index.column() == 0) return texto::str(qint64(fila) + 1);
    const auto p = problemas_.constFind(fila);
    if (p != problemas_.constEnd()) return p.value();
    if (!lector_) return QString();
    return lector_->lineaEn(posicion_[size_t(fila)], largo_[size_t(fila)]);
}

QVariant ModeloVistaPrevia::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0) return QStringLiteral("Linea");
    if (section == 1) return QStringLiteral("Contenido");
    return QVariant();
}

Qt::ItemFlags ModeloVistaPrevia::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

qint64 ModeloVistaPrevia::bytesOcupados() const
{
    // Each hash slot is estimated as an int key, a QString handle and 8 more bytes.
    return capacidad(posicion_) + capacidad(largo_) + bytesProblemas_ +
           qint64(problemas_.capacity()) * qint64(sizeof(int) + sizeof(QString) + 8);
}

} // namespace vexa::recepcion
