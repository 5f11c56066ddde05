// Rows and forward-only recordsets of query results.
#include "Conexion.h"

#include "AnalisisSQL.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <cmath>

namespace vexa {

namespace {
// PostgreSQL's type of NUMERIC values (pg_type), as the driver reports it.
constexpr int kOidNumeric = 1700;
} // namespace

// ---------------------------------------------------------------- rows

int Columnas::indice(const QString& nombre) const
{
    // Names match without regard to case because the Recordset constructor keys porNombre by
    // upper-cased field names, so "importe" and "IMPORTE" find the same column; -1 when absent.
    auto it = porNombre.constFind(nombre.toUpper());
    return it == porNombre.constEnd() ? -1 : *it;
}

QVariant Fila::valor(int i) const
{
    // An index outside the row throws ErrorBD 3265, the same error valor(nombre) raises for an
    // unknown name.
    if (i < 0 || i >= (int)vals_.size()) throw ErrorBD(3265, QStringLiteral("No se encontró el elemento en la colección"));
    const QVariant& v = vals_[i];
    // A SQLite amount column holds whole 1/10000 units, so it is turned into a Moneda and given
    // out as text with four decimals: a stored 123400 becomes the amount 12.34 written with four
    // places. Nulls pass through as null.
    if (motor_ == Motor::SQLite && cols_->esMoneda[i] && !v.isNull()) return QVariant(monedaDe(v, true).texto(4));
    return v;
}

// Like valor(i), but with native types: amounts come as a Moneda, and on SQLite the columns marked
// 'D' or 'T' in cols_->fecha come as QDate or QDateTime instead of text.
QVariant Fila::valorTipado(int i) const
{
    // An amount straight from its stored form (valor() would write it as text first).
    if (i >= 0 && i < (int)vals_.size() && i < (int)cols_->esMoneda.size() && cols_->esMoneda[i])
        return vals_[i].isNull() ? vals_[i] : QVariant::fromValue(moneda(i));
    // Going through valor(i) keeps the range check, so a bad index still throws 3265.
    const QVariant v = valor(i);
    if (v.isNull()) return v;
    // Only SQLite columns marked as dates are parsed here. A value whose text is not a date comes
    // back unchanged instead of failing.
    if (motor_ != Motor::SQLite || i >= (int)cols_->fecha.size() || !cols_->fecha[i]) return v;
    const QString t = v.toString().trimmed();
    if (cols_->fecha[i] == 'D') {
        // Only the first ten characters are read, so a DATE value carrying a time part after
        // yyyy-MM-dd still gives its day.
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : v;
    }
    QString s = t;
    s.replace(u'T', u' ');
    // A 'T' separator is turned into a blank so both ISO forms parse. Anything past 19 characters
    // (fractions, zones) is cut off, and a text holding only a day falls back to the start of that
    // day.
    QDateTime h = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!h.isValid()) h = QDate::fromString(s.left(10), Qt::ISODate).startOfDay();
    return h.isValid() ? QVariant(h) : v;
}

QVariant Fila::valor(const QString& nombre) const
{
    // A Fila without a column set treats every name as unknown and throws.
    int i = cols_ ? cols_->indice(nombre) : -1;
    if (i < 0)
        throw ErrorBD(3265, QStringLiteral("No se encontró el elemento en la colección: ") + nombre);
    return valor(i);
}

QString Fila::texto(int i) const
{
    QVariant v = valor(i);
    if (v.isNull()) return QString();
    switch (v.typeId()) {
    // Dates are written in ISO form and date-times as "yyyy-MM-dd HH:mm:ss", the form valorTipado
    // parses back; null gives an empty string.
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return v.toString();
    }
}
QString Fila::texto(const QString& nombre) const
{
    int i = cols_ ? cols_->indice(nombre) : -1;
    if (i < 0) return valor(nombre).toString(); // throws
    return texto(i);
}

qint64 Fila::entero(const QString& nombre) const
{
    QVariant v = valor(nombre);
    if (v.isNull()) return 0;
    bool ok = false;
    // A text such as "12.7" fails the integer conversion and is read as a double and truncated
    // toward zero: "12.7" gives 12 and "-3.9" gives -3.
    qint64 r = v.toLongLong(&ok);
    if (ok) return r;
    double d = v.toString().trimmed().toDouble(&ok);
    // The bounds are exactly the range qint64(d) can hold (-2^63 inclusive, 2^63 exclusive). A
    // non-number or a value outside them gives 0, as null does.
    return ok && d >= -9223372036854775808.0 && d < 9223372036854775808.0 ? qint64(d) : 0;
}

double Fila::doble(const QString& nombre) const
{
    QVariant v = valor(nombre);
    if (v.isNull()) return 0;
    bool ok = false;
    double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

Moneda Fila::monedaDe(const QVariant& v, bool columnaImporte) const
{
    // Null gives a default Moneda. columnaImporte tells whether the column was marked as an
    // amount.
    if (v.isNull()) return Moneda();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // SQLite keeps amounts (and their sums) as whole 1/10000 units.
        return motor_ == Motor::SQLite ? Moneda::desdeUnidades(v.toLongLong()) : Moneda::entero(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (motor_ == Motor::SQLite) {
            // Whole ten-thousandths (TOTAL gives them as a real): a fraction of a
            // unit is a real number some other program stored as an amount.
            if (!(std::fabs(d) < 9.2e18) || d != std::trunc(d)) break;
            return Moneda::desdeUnidades(qint64(d));
        }
        // Off SQLite a double is printed with four decimals and then parsed, so 0.1 becomes
        // exactly 0.1000 without its binary error. A value parsear refuses falls through to the
        // throw.
        if (auto m = Moneda::parsear(QString::number(d, 'f', 4))) return *m;
        break;
    }
    default: {
        // A QVariant that already holds a Moneda is returned as it is.
        if (v.metaType() == QMetaType::fromType<Moneda>()) return v.value<Moneda>();
        // A SQLite amount column holds integers: a text there is no amount.
        if (motor_ == Motor::SQLite && columnaImporte) break;
        const QString t = v.toString();
        if (auto m = Moneda::parsear(t)) return *m;
        // A blank text is an empty amount. Any other text that does not parse throws below.
        if (t.trimmed().isEmpty()) return Moneda();
        break;
    }
    }
    // Never a silent 0: a value that is no amount or lies beyond the 64-bit range.
    throw ErrorBD(6, QStringLiteral("El importe %1 no se puede leer: no es un número o excede el rango admitido")
                         .arg(v.toString()));
}

Moneda Fila::moneda(int i) const
{
    if (i < 0 || i >= (int)vals_.size()) throw ErrorBD(3265, QStringLiteral("No se encontró el elemento en la colección"));
    // The column's amount flag is passed on, so text found in a SQLite amount column throws
    // instead of being parsed.
    return monedaDe(vals_[i], cols_->esMoneda[i]);
}
Moneda Fila::moneda(const QString& nombre) const
{
    int i = cols_ ? cols_->indice(nombre) : -1;
    if (i < 0) valor(nombre); // throws
    return moneda(i);
}

QDate Fila::fecha(const QString& nombre) const
{
    QVariant v = valor(nombre);
    if (v.isNull()) return QDate();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    // Other values are read by their first ten characters as ISO; anything else gives an invalid
    // QDate rather than an error.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QDateTime Fila::fechaHora(const QString& nombre) const
{
    QVariant v = valor(nombre);
    if (v.isNull()) return QDateTime();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    QString s = v.toString().trimmed();
    s.replace(u'T', u' ');
    // Same reading as valorTipado's 'T' case: the 'T' becomes a blank, at most 19 characters are
    // read, and a bare day falls back to the start of that day.
    QDateTime t = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) t = QDate::fromString(s.left(10), Qt::ISODate).startOfDay();
    return t;
}

// ---------------------------------------------------------------- recordset

Recordset::Recordset(Conexion* c, std::unique_ptr<QSqlQuery> q, QString sql)
    : con_(c), q_(std::move(q)), sql_(std::move(sql))
{
    // The column data is built once and shared by pointer with every Fila the recordset makes.
    auto cols = std::make_shared<Columnas>();
    const QSqlRecord rec = q_->record();
    cols->nombres.reserve(rec.count());
    cols->esMoneda.assign(rec.count(), false);
    cols->fecha.assign(rec.count(), 0);
    sqlite3_stmt* st = nullptr;
    if (con_->motor() == Motor::SQLite) {
        QVariant h = q_->result()->handle();
        // The raw statement is taken from the Qt driver's handle only when its type name matches.
        // Otherwise st stays null and no SQLite column gets marked.
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0) st = *static_cast<sqlite3_stmt* const*>(h.constData());
    }
    std::vector<bool> calculados; // amounts among computed results (SUM(IMPORTE), ...)
    bool analizado = false;
    // The SQL is analysed at most once, and only when a result has no declared type or is an
    // unscaled NUMERIC. calculados[i] is true when result i is computed from an amount.
    const auto calculadoEsImporte = [&](int i) {
        if (!analizado) {
            calculados = sql::resultadosImporte(sql_, con_->columnasImporte());
            analizado = true;
        }
        return i < (int)calculados.size() && calculados[i];
    };
    for (int i = 0; i < rec.count(); ++i) {
        cols->nombres.push_back(rec.fieldName(i));
        cols->porNombre.insert(rec.fieldName(i).toUpper(), i);
        if (st) {
            // sqlite3_column_decltype gives a table column's declared type and null for an
            // expression. Matching ignores case: MONEDA marks an amount, DATE gives 'D' and
            // DATETIME gives 'T'.
            const char* dt = sqlite3_column_decltype(st, i);
            if (dt) {
                cols->esMoneda[i] = qstricmp(dt, "MONEDA") == 0;
                if (qstricmp(dt, "DATE") == 0) cols->fecha[i] = 'D';
                else if (qstricmp(dt, "DATETIME") == 0) cols->fecha[i] = 'T';
            } else {
                cols->esMoneda[i] = calculadoEsImporte(i);
            }
        } else if (con_->motor() == Motor::PostgreSQL && rec.field(i).typeID() == kOidNumeric) {
            // An amount column is NUMERIC(19,4); a NUMERIC computed from one
            // (SUM(IMPORTE)) carries no scale of its own.
            cols->esMoneda[i] = rec.field(i).precision() == 4 || calculadoEsImporte(i);
        }
    }
    cols_ = cols;
    // The first row is read at once, so eof_ and vacio_ are right as soon as the object exists.
    // With no rows, a failed step is thrown before the query is handed back.
    if (q_->next()) {
        vacio_ = eof_ = false;
        leerFila();
    } else {
        fallaAlLeer();
        cerrar();
    }
}

void Recordset::fallaAlLeer()
{
    // A step that fails (an integer overflow in SUM, a lock) is an error, not the end of the rows.
    if (!q_ || !q_->lastError().isValid() || q_->lastError().type() == QSqlError::NoError) return;
    // The query leaves q_ before lanzar gets it, so a later cerrar finds no query to hand back a
    // second time.
    auto q = std::move(q_);
    eof_ = true;
    con_->lanzar(*q, sql_);
}

Recordset::Recordset(Recordset&& o) noexcept
    : con_(o.con_), q_(std::move(o.q_)), sql_(std::move(o.sql_)), cols_(std::move(o.cols_)), fila_(std::move(o.fila_)),
      eof_(o.eof_), vacio_(o.vacio_)
{
    // The moved-from object reads as ended, and with q_ empty its cerrar hands nothing back.
    o.eof_ = true;
}

Recordset& Recordset::operator=(Recordset&& o) noexcept
{
    if (this != &o) {
        // The target's own query goes back to the connection before it takes over the other's.
        cerrar();
        con_ = o.con_; q_ = std::move(o.q_); sql_ = std::move(o.sql_); cols_ = std::move(o.cols_);
        fila_ = std::move(o.fila_); eof_ = o.eof_; vacio_ = o.vacio_;
        o.eof_ = true;
    }
    return *this;
}

Recordset::~Recordset() { cerrar(); }

void Recordset::leerFila()
{
    const int n = (int)cols_->nombres.size();
    std::vector<QVariant> v;
    v.reserve(n);
    // The values are copied out for each column, so the Fila keeps them after the query steps on.
    for (int i = 0; i < n; ++i) v.push_back(q_->value(i));
    fila_ = Fila(cols_, std::move(v), con_->motor());
}

void Recordset::siguiente()
{
    if (eof_ || !q_) return;
    // eof_ is set before fallaAlLeer, so a failing step throws with the recordset already ended. A
    // clean end hands the query back at once instead of waiting for destruction.
    if (q_->next()) leerFila();
    else {
        eof_ = true;
        fallaAlLeer();
        cerrar();
    }
}

std::vector<Fila> Recordset::todas()
{
    std::vector<Fila> r;
    // Collection starts at the current row: rows already passed with siguiente are left out, and
    // an ended recordset gives an empty vector.
    while (!eof_) {
        r.push_back(fila_);
        siguiente();
    }
    return r;
}

void Recordset::cerrar()
{
    eof_ = true;
    // devolver takes the query back with its SQL; the reset covers the case where there is no
    // connection.
    if (q_ && con_) con_->devolver(std::move(q_), sql_);
    q_.reset();
}

} // namespace vexa
