#include "ModeloConsulta.h"

#include "Utilidades.h"
#include "UtilidadesVentanas.h"
#include "VentanaCorrida.h"

#include <QDate>
#include <QDateTime>
#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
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

// Memory is laid out in blocks that are filled and never moved: a growing
// array would copy itself at each doubling and touch twice the memory it
// keeps, and each page the system hands out first costs far more than
// writing to it.
constexpr int kBitsBloque = 16;
constexpr size_t kBloque = size_t(1) << kBitsBloque; // values to a block

// Whole numbers, each block as narrow as its values allow (1, 2, 4 or 8
// bytes): months, line numbers and years take a byte, dates and entry
// numbers four, amounts four or eight.
class Enteros {
public:
    void agregar(qint64 v)
    {
        const size_t j = n_ & (kBloque - 1);
        if (j == 0) bloques_.push_back({1, std::unique_ptr<char[]>(new char[kBloque])});
        Bloque& b = bloques_.back();
        const int ancho = anchoDe(v);
        if (ancho > b.ancho) ensanchar(b, ancho, j);
        switch (b.ancho) {
        case 1: reinterpret_cast<qint8*>(b.datos.get())[j] = qint8(v); break;
        case 2: reinterpret_cast<qint16*>(b.datos.get())[j] = qint16(v); break;
        case 4: reinterpret_cast<qint32*>(b.datos.get())[j] = qint32(v); break;
        default: reinterpret_cast<qint64*>(b.datos.get())[j] = v; break;
        }
        ++n_;
    }
    qint64 operator[](size_t i) const
    {
        const Bloque& b = bloques_[i >> kBitsBloque];
        return leer(b, i & (kBloque - 1));
    }
    qint64 bytes() const
    {
        qint64 n = qint64(bloques_.capacity() * sizeof(Bloque));
        for (const Bloque& b : bloques_) n += qint64(kBloque) * b.ancho;
        return n;
    }

private:
    struct Bloque {
        int ancho;
        std::unique_ptr<char[]> datos;
    };
    static int anchoDe(qint64 v)
    {
        if (v >= -128 && v <= 127) return 1;
        if (v >= -32768 && v <= 32767) return 2;
        if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) return 4;
        return 8;
    }
    static qint64 leer(const Bloque& b, size_t j)
    {
        switch (b.ancho) {
        case 1: return reinterpret_cast<const qint8*>(b.datos.get())[j];
        case 2: return reinterpret_cast<const qint16*>(b.datos.get())[j];
        case 4: return reinterpret_cast<const qint32*>(b.datos.get())[j];
        default: return reinterpret_cast<const qint64*>(b.datos.get())[j];
        }
    }
    // The block's values so far, rewritten wider.
    static void ensanchar(Bloque& b, int ancho, size_t usados)
    {
        Bloque nuevo{ancho, std::unique_ptr<char[]>(new char[kBloque * size_t(ancho)])};
        for (size_t j = 0; j < usados; ++j) {
            const qint64 v = leer(b, j);
            switch (ancho) {
            case 2: reinterpret_cast<qint16*>(nuevo.datos.get())[j] = qint16(v); break;
            case 4: reinterpret_cast<qint32*>(nuevo.datos.get())[j] = qint32(v); break;
            default: reinterpret_cast<qint64*>(nuevo.datos.get())[j] = v; break;
            }
        }
        b = std::move(nuevo);
    }

    std::vector<Bloque> bloques_;
    size_t n_ = 0;
};

// The texts of a column, one after another in blocks of characters. A text
// equal to the row's above (the lines of one entry share their description
// and voucher) or to one of the first distinct texts met (account codes,
// voucher types, branches) is kept once; past that many distinct texts a new
// one is simply appended, so that the table that finds repeated texts stays
// small enough to be read from the processor's cache.
class Textos {
public:
    quint32 agregar(QStringView s)
    {
        if (ultimo_ != kNinguno && texto(ultimo_) == s) return ultimo_;
        if (tabla_.empty()) return ultimo_ = nuevo(s);
        const quint32 h = quint32(qHash(s));
        const size_t mascara = tabla_.size() - 1;
        size_t i = h & mascara;
        const bool llena = cantidad() >= kCompartidos;
        for (; tabla_[i].id; i = (i + 1) & mascara) {
            if (tabla_[i].hash == h && texto(tabla_[i].id - 1) == s) {
                aciertos_ += llena;
                return ultimo_ = tabla_[i].id - 1;
            }
        }
        ultimo_ = nuevo(s);
        if (!llena) {
            tabla_[i] = {h, ultimo_ + 1};
            if (cantidad() * 2 > tabla_.size()) rehacerTabla(tabla_.size() * 2);
        } else if (++fallos_ >= 65536) {
            // Once full, the table stays while it still finds texts; a column
            // whose new texts it no longer finds (descriptions) stops asking.
            if (aciertos_ * 8 < fallos_) std::vector<Entrada>().swap(tabla_);
            aciertos_ = fallos_ = 0;
        }
        return ultimo_;
    }
    QStringView texto(quint32 id) const
    {
        const qint64 lugar = inicio_[id];
        return QStringView(bloques_[size_t(lugar >> kBitsCaracteres)].get() + (lugar & (kCaracteres - 1)), largo_[id]);
    }
    quint32 cantidad() const { return n_; }
    qint64 bytes() const
    {
        return qint64(bloques_.capacity() * sizeof(void*)) + qint64(tamanos_) * qint64(sizeof(char16_t)) + inicio_.bytes() +
               largo_.bytes() + qint64(tabla_.capacity() * sizeof(Entrada));
    }

private:
    static constexpr quint32 kNinguno = ~0u;
    static constexpr quint32 kCompartidos = 16384;
    static constexpr int kBitsCaracteres = 19;
    static constexpr qsizetype kCaracteres = qsizetype(1) << kBitsCaracteres; // to a block of characters
    struct Entrada {
        quint32 hash = 0;
        quint32 id = 0; // the text's id + 1; 0 for a free slot
    };

    quint32 nuevo(QStringView s)
    {
        // A text never spans two blocks; one longer than a block gets one of its own
        // (filled by it: a text's place in its block is always below kCaracteres).
        if (bloques_.empty() || usado_ + s.size() > capacidad_) {
            capacidad_ = std::max(kCaracteres, s.size());
            bloques_.push_back(std::unique_ptr<char16_t[]>(new char16_t[size_t(capacidad_)]));
            tamanos_ += capacidad_;
            usado_ = 0;
        }
        std::copy(s.utf16(), s.utf16() + s.size(), bloques_.back().get() + usado_);
        inicio_.agregar((qint64(bloques_.size() - 1) << kBitsCaracteres) | usado_);
        largo_.agregar(s.size());
        usado_ += s.size();
        return n_++;
    }
    void rehacerTabla(size_t tamano)
    {
        std::vector<Entrada> t(tamano);
        const size_t mascara = tamano - 1;
        for (const Entrada& e : tabla_) {
            if (!e.id) continue;
            size_t i = e.hash & mascara;
            while (t[i].id) i = (i + 1) & mascara;
            t[i] = e;
        }
        tabla_.swap(t);
    }

    std::vector<std::unique_ptr<char16_t[]>> bloques_;
    qsizetype capacidad_ = 0, usado_ = 0; // of the last block
    qint64 tamanos_ = 0;                   // characters of all blocks
    Enteros inicio_;                       // each text's block (above the low bits) and place in it
    Enteros largo_;
    quint32 n_ = 0;
    std::vector<Entrada> tabla_ = std::vector<Entrada>(1024); // open addressing
    qint64 aciertos_ = 0, fallos_ = 0;                       // of the full table
    quint32 ultimo_ = kNinguno;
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
    Enteros numeros;               // Entero; Importe in ten-thousandths; Fecha as its Julian day
    std::vector<double> dobles;    // Doble
    Enteros ids;                   // Texto: the row's text in 'textos'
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
        // The values are taken from the variant as they are (its type is the
        // column's, checked above): no conversion per value.
        switch (tipo) {
        case Tipo::Vacia: break;
        case Tipo::Entero:
            numeros.agregar(nulo ? 0 : v.typeId() == QMetaType::Int ? *static_cast<const int*>(v.constData())
                                                                    : *static_cast<const qlonglong*>(v.constData()));
            break;
        case Tipo::Importe: numeros.agregar(nulo ? 0 : static_cast<const Moneda*>(v.constData())->unidades()); break;
        case Tipo::Fecha: numeros.agregar(nulo ? 0 : static_cast<const QDate*>(v.constData())->toJulianDay()); break;
        case Tipo::Doble: dobles.push_back(nulo ? 0 : *static_cast<const double*>(v.constData())); break;
        case Tipo::Texto:
            ids.agregar(nulo ? 0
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
        case Tipo::Fecha:
            for (size_t f = 0; f < n; ++f) numeros.agregar(0);
            break;
        case Tipo::Doble: dobles.assign(n, 0); break;
        case Tipo::Texto:
            for (size_t f = 0; f < n; ++f) ids.agregar(0);
            break;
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
        numeros = Enteros();
        dobles = {};
        ids = Enteros();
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
        case Tipo::Texto: return QVariant(textos.texto(quint32(ids[f])).toString());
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
        case Tipo::Texto: return textos.texto(quint32(ids[f])).toString();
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
            return ordenarPorClave<quint32>(actual, nulos, ascendente, [&](quint32 f) { return rangos[size_t(ids[f])]; }, std::less<quint32>());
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
        return qint64(nulos.capacity() / 8 + dobles.capacity() * sizeof(double) + valores.capacity() * sizeof(QVariant) +
                      rangos.capacity() * sizeof(quint32)) +
               numeros.bytes() + ids.bytes() + textos.bytes();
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
