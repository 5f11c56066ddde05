#include "ModeloConsulta.h"

#include "Utilidades.h"
#include "UtilidadesVentanas.h"
#include "VentanaCorrida.h"

#include <QDate>
#include <QDateTime>
#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vexa {

namespace {

// How a column keeps its values. A column takes the kind of its first value;
// a value of another kind (SQLite lets a column hold any) turns it into
// Variante, where each value is kept as it came.
enum class Tipo { Vacia, Entero, Doble, Importe, Fecha, Texto, Variante };

Tipo tipoDe(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return Tipo::Entero;
    case QMetaType::Double: return Tipo::Doble;
    case QMetaType::QDate: return Tipo::Fecha;
    case QMetaType::QDateTime: return Tipo::Variante; // few columns, few rows: kept as they came
    default: return v.metaType() == QMetaType::fromType<Moneda>() ? Tipo::Importe : Tipo::Texto;
    }
}

bool esImporte(const QVariant& v) { return v.metaType() == QMetaType::fromType<Moneda>(); }

// The text of a cell. Never through the locale (whose decimal mark is a comma
// and which groups thousands, "2.026").
QString textoDe(const QVariant& v)
{
    if (v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return Utilidades::FechaATexto(v.toDate());
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default: return esImporte(v) ? v.value<Moneda>().texto(2) : v.toString();
    }
}

// Two values of a column of mixed kinds: numbers and amounts by value, dates
// by date, empty first; values that don't compare (a number and a text) by
// their texts.
bool menorVariante(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
    if (esImporte(a) && esImporte(b)) return a.value<Moneda>() < b.value<Moneda>();
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Unordered) return textoDe(a) < textoDe(b);
    return o == QPartialOrdering::Less;
}

// The texts of a column, one after another in one buffer. While most of the
// column repeats itself (account codes, voucher types, branches) each distinct
// text is kept once; once most of them are seen to differ (descriptions) they
// are simply appended, and the table that found the repeated ones goes.
class Textos {
public:
    quint32 agregar(QStringView s)
    {
        ++agregados_;
        if (!compartir_) return nuevo(s);
        if (tabla_.empty()) tabla_.assign(1024, 0);
        size_t mascara = tabla_.size() - 1;
        size_t i = qHash(s) & mascara;
        while (const quint32 e = tabla_[i]) {
            if (texto(e - 1) == s) return e - 1;
            i = (i + 1) & mascara;
        }
        const quint32 id = nuevo(s);
        tabla_[i] = id + 1;
        const size_t distintos = cantidad();
        if (distintos * 2 > tabla_.size()) {
            if (agregados_ >= 65536 && distintos * 4 > size_t(agregados_) * 3) {
                compartir_ = false;
                std::vector<quint32>().swap(tabla_);
            } else {
                rehacerTabla(tabla_.size() * 2);
            }
        }
        return id;
    }
    QStringView texto(quint32 id) const
    {
        return QStringView(buffer_.data() + inicio_[id], inicio_[id + 1] - inicio_[id]);
    }
    quint32 cantidad() const { return quint32(inicio_.size() - 1); }
    qint64 bytes() const
    {
        return qint64(buffer_.capacity() * sizeof(char16_t) + inicio_.capacity() * sizeof(qsizetype) +
                      tabla_.capacity() * sizeof(quint32));
    }

private:
    quint32 nuevo(QStringView s)
    {
        buffer_.insert(buffer_.end(), s.utf16(), s.utf16() + s.size());
        inicio_.push_back(qsizetype(buffer_.size()));
        return cantidad() - 1;
    }
    void rehacerTabla(size_t tamano)
    {
        tabla_.assign(tamano, 0);
        const size_t mascara = tamano - 1;
        for (quint32 id = 0; id < cantidad(); ++id) {
            size_t i = qHash(texto(id)) & mascara;
            while (tabla_[i]) i = (i + 1) & mascara;
            tabla_[i] = id + 1;
        }
    }

    std::vector<char16_t> buffer_;
    std::vector<qsizetype> inicio_{0}; // text i is buffer_[inicio_[i], inicio_[i + 1])
    std::vector<quint32> tabla_;       // open addressing: a text's id + 1, 0 for a free slot
    bool compartir_ = true;
    qint64 agregados_ = 0;
};

// The rows in 'actual' ordered by a key, stably, rows without a value first
// (ascending) or last (descending).
template <class K, class Clave, class Menor>
std::vector<quint32> ordenarPorClave(const std::vector<quint32>& actual, const std::vector<bool>& nulos, bool ascendente,
                                     Clave clave, Menor menor)
{
    std::vector<quint32> vacias;
    std::vector<std::pair<K, quint32>> conValor;
    conValor.reserve(actual.size());
    for (quint32 f : actual) {
        if (nulos[f]) vacias.push_back(f);
        else conValor.emplace_back(clave(f), f);
    }
    if (ascendente)
        std::stable_sort(conValor.begin(), conValor.end(), [&](const auto& a, const auto& b) { return menor(a.first, b.first); });
    else
        std::stable_sort(conValor.begin(), conValor.end(), [&](const auto& a, const auto& b) { return menor(b.first, a.first); });
    std::vector<quint32> r;
    r.reserve(actual.size());
    if (ascendente) r.insert(r.end(), vacias.begin(), vacias.end());
    for (const auto& p : conValor) r.push_back(p.second);
    if (!ascendente) r.insert(r.end(), vacias.begin(), vacias.end());
    return r;
}

} // namespace

struct ModeloConsulta::Columna {
    Tipo tipo = Tipo::Vacia;
    std::vector<bool> nulos;       // one a row
    std::vector<qint64> numeros;   // Entero; Importe in ten-thousandths; Fecha as its Julian day
    std::vector<double> dobles;    // Doble
    std::vector<quint32> ids;      // Texto: the row's text in 'textos'
    Textos textos;
    std::vector<QVariant> valores; // Variante
    std::vector<quint32> rangos;   // Texto: each text's place in order (made by the first sort)

    qsizetype filas() const { return qsizetype(nulos.size()); }

    void agregar(const QVariant& v, const Fila& f, int c)
    {
        const bool nulo = v.isNull();
        if (!nulo) {
            const Tipo t = tipoDe(v);
            if (tipo == Tipo::Vacia) iniciar(t);
            else if (t != tipo && tipo != Tipo::Variante) aVariante();
        }
        switch (tipo) {
        case Tipo::Vacia: break;
        case Tipo::Entero: numeros.push_back(nulo ? 0 : v.toLongLong()); break;
        case Tipo::Importe: numeros.push_back(nulo ? 0 : v.value<Moneda>().unidades()); break;
        case Tipo::Fecha: numeros.push_back(nulo ? 0 : v.toDate().toJulianDay()); break;
        case Tipo::Doble: dobles.push_back(nulo ? 0 : v.toDouble()); break;
        case Tipo::Texto:
            ids.push_back(nulo ? 0
                               : textos.agregar(v.typeId() == QMetaType::QString ? QStringView(*static_cast<const QString*>(v.constData()))
                                                                                 : QStringView(f.texto(c))));
            break;
        case Tipo::Variante: valores.push_back(nulo ? QVariant() : tipoDe(v) == Tipo::Texto ? QVariant(f.texto(c)) : v); break;
        }
        nulos.push_back(nulo);
    }

    // The rows read before the first value, all empty.
    void iniciar(Tipo t)
    {
        tipo = t;
        const size_t n = nulos.size();
        switch (t) {
        case Tipo::Entero:
        case Tipo::Importe:
        case Tipo::Fecha: numeros.assign(n, 0); break;
        case Tipo::Doble: dobles.assign(n, 0); break;
        case Tipo::Texto: ids.assign(n, 0); break;
        case Tipo::Variante: valores.assign(n, QVariant()); break;
        case Tipo::Vacia: break;
        }
    }

    void aVariante()
    {
        std::vector<QVariant> v;
        v.reserve(nulos.size());
        for (quint32 f = 0; f < quint32(nulos.size()); ++f) v.push_back(valor(f));
        valores.swap(v);
        numeros = {};
        dobles = {};
        ids = {};
        textos = Textos();
        tipo = Tipo::Variante;
    }

    QVariant valor(quint32 f) const
    {
        if (nulos[f]) return QVariant();
        switch (tipo) {
        case Tipo::Entero: return QVariant(qlonglong(numeros[f]));
        case Tipo::Importe: return QVariant::fromValue(Moneda::desdeUnidades(numeros[f]));
        case Tipo::Fecha: return QVariant(QDate::fromJulianDay(numeros[f]));
        case Tipo::Doble: return QVariant(dobles[f]);
        case Tipo::Texto: return QVariant(textos.texto(ids[f]).toString());
        case Tipo::Variante: return valores[f];
        case Tipo::Vacia: break;
        }
        return QVariant();
    }

    QString texto(quint32 f) const
    {
        if (nulos[f]) return QString();
        switch (tipo) {
        case Tipo::Entero: return QString::number(numeros[f]);
        case Tipo::Importe: return Moneda::desdeUnidades(numeros[f]).texto(2);
        case Tipo::Fecha: return Utilidades::FechaATexto(QDate::fromJulianDay(numeros[f]));
        case Tipo::Texto: return textos.texto(ids[f]).toString();
        default: return textoDe(valor(f));
        }
    }

    bool aLaDerecha(quint32 f) const
    {
        return tipo == Tipo::Importe || (tipo == Tipo::Variante && !nulos[f] && esImporte(valores[f]));
    }

    void prepararRangos()
    {
        if (!rangos.empty() || textos.cantidad() == 0) return;
        std::vector<quint32> porTexto(textos.cantidad());
        std::iota(porTexto.begin(), porTexto.end(), 0u);
        std::sort(porTexto.begin(), porTexto.end(), [&](quint32 a, quint32 b) { return textos.texto(a) < textos.texto(b); });
        rangos.assign(porTexto.size(), 0);
        quint32 r = 0;
        for (size_t i = 0; i < porTexto.size(); ++i) {
            if (i > 0 && textos.texto(porTexto[i]) != textos.texto(porTexto[i - 1])) ++r;
            rangos[porTexto[i]] = r;
        }
    }

    std::vector<quint32> ordenar(const std::vector<quint32>& actual, bool ascendente)
    {
        switch (tipo) {
        case Tipo::Entero:
        case Tipo::Importe:
        case Tipo::Fecha:
            return ordenarPorClave<qint64>(actual, nulos, ascendente, [&](quint32 f) { return numeros[f]; }, std::less<qint64>());
        case Tipo::Doble:
            // NaN after every number, so that the order is one.
            return ordenarPorClave<double>(actual, nulos, ascendente, [&](quint32 f) { return dobles[f]; },
                                           [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; });
        case Tipo::Texto:
            prepararRangos();
            return ordenarPorClave<quint32>(actual, nulos, ascendente, [&](quint32 f) { return rangos[ids[f]]; }, std::less<quint32>());
        case Tipo::Variante: {
            std::vector<quint32> r = actual;
            if (ascendente)
                std::stable_sort(r.begin(), r.end(), [&](quint32 a, quint32 b) { return menorVariante(valores[a], valores[b]); });
            else
                std::stable_sort(r.begin(), r.end(), [&](quint32 a, quint32 b) { return menorVariante(valores[b], valores[a]); });
            return r;
        }
        case Tipo::Vacia: break;
        }
        return actual;
    }

    qint64 bytes() const
    {
        qint64 n = qint64(nulos.capacity() / 8 + numeros.capacity() * sizeof(qint64) + dobles.capacity() * sizeof(double) +
                          ids.capacity() * sizeof(quint32) + valores.capacity() * sizeof(QVariant) +
                          rangos.capacity() * sizeof(quint32)) +
                    textos.bytes();
        return n;
    }
};

ModeloConsulta::ModeloConsulta(Conexion& con, const QString& sql, const Params& p, QObject* padre) : QAbstractTableModel(padre)
{
    Recordset rs = con.ObtenerRecordsetEnFlujo(sql, p);
    // The headings come from the result itself: a query without rows still has them.
    for (const QString& n : rs.nombresColumnas()) {
        titulos_ << ventanas::TituloColumna(n);
        columnas_.push_back(std::make_unique<Columna>());
    }
    const int columnas = int(columnas_.size());
    for (; !rs.eof(); rs.siguiente()) {
        const Fila& f = rs.fila();
        for (int c = 0; c < columnas; ++c) columnas_[size_t(c)]->agregar(f.valorTipado(c), f, c);
    }
    orden_.resize(columnas > 0 ? size_t(columnas_[0]->filas()) : 0);
    std::iota(orden_.begin(), orden_.end(), 0u);
}

ModeloConsulta::~ModeloConsulta() = default;

int ModeloConsulta::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(orden_.size()); }

int ModeloConsulta::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(columnas_.size()); }

QVariant ModeloConsulta::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || i.row() >= int(orden_.size()) || i.column() >= int(columnas_.size())) return QVariant();
    const Columna& c = *columnas_[size_t(i.column())];
    const quint32 f = orden_[size_t(i.row())];
    switch (rol) {
    case Qt::DisplayRole: return c.texto(f);
    case Qt::UserRole: return c.valor(f);
    // Amounts line up by their decimals, as in the other windows.
    case Qt::TextAlignmentRole: return c.aLaDerecha(f) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default: return QVariant();
    }
}

QVariant ModeloConsulta::headerData(int s, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && s >= 0 && s < titulos_.size()) return titulos_[s];
    return QAbstractTableModel::headerData(s, o, rol);
}

void ModeloConsulta::sort(int columna, Qt::SortOrder orden)
{
    if (columna < 0 || columna >= int(columnas_.size())) return;
    ventanas::ConCursorEspera cursor; // a million rows take a moment
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<quint32> nuevo = columnas_[size_t(columna)]->ordenar(orden_, orden == Qt::AscendingOrder);
    // The view's current cell and selection stay on their rows.
    const QModelIndexList antes = persistentIndexList();
    if (!antes.isEmpty()) {
        std::vector<quint32> lugar(nuevo.size());
        for (size_t i = 0; i < nuevo.size(); ++i) lugar[nuevo[i]] = quint32(i);
        QModelIndexList despues;
        despues.reserve(antes.size());
        for (const QModelIndex& i : antes) despues << index(int(lugar[orden_[size_t(i.row())]]), i.column());
        changePersistentIndexList(antes, despues);
    }
    orden_.swap(nuevo);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

qint64 ModeloConsulta::bytesOcupados() const
{
    qint64 n = qint64(orden_.capacity() * sizeof(quint32));
    for (const auto& c : columnas_) n += c->bytes();
    return n;
}

} // namespace vexa
