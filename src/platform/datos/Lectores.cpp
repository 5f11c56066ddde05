/*
 * Reads typed-in text into amounts, numbers, dates and month/year pairs, each reader returning a
 * Leido with an Estado and the value; blank input gives a default Leido. desarmar splits a number
 * into sign, integer digits and fraction digits, taking '.' or ',' as the decimal mark and the
 * other as the thousands mark. decimal and entero build on desarmar, while importe and
 * enteroRedondeado go through Moneda's own parser. numeroInicial and enteroInicial read only the
 * number at the start of a text and ignore what follows it.
 */
#include "Lectores.h"

#include "Utilidades.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace vexa {

QString MesAnio::texto() const
{
    // Month and year are zero-padded: mes 3 and anio 45 give "03/0045".
    return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(anio, 4, 10, QLatin1Char('0'));
}

namespace lectura {

namespace {

// "1.234.567": a first group of 1 to 3 digits, then groups of exactly three.
bool agrupaMiles(const QString& entero, QChar miles)
{
    const QStringList grupos = entero.split(miles);
    // A text without the mark passes. "1.234.567" passes, while "12.34" fails because its second
    // group has two digits.
    if (grupos.size() < 2) return true;
    for (int i = 0; i < grupos.size(); ++i) {
        const qsizetype n = grupos[i].size();
        if (i == 0 ? (n < 1 || n > 3) : n != 3) return false;
    }
    return true;
}

// The marks of a number without its sign, left with '.' as the only (decimal)
// mark; false when they break the grammar.
bool normalizaMarcas(QString& s)
{
    const qsizetype puntos = s.count(u'.');
    const qsizetype comas = s.count(u',');
    if (puntos && comas) {
        // With both marks present, the last one is the decimal mark: "1.234,56" becomes "1234.56",
        // and a second decimal mark fails.
        const QChar decimal = s.lastIndexOf(u'.') > s.lastIndexOf(u',') ? u'.' : u',';
        const QChar miles = decimal == u'.' ? u',' : u'.';
        if (s.count(decimal) != 1) return false;
        if (!agrupaMiles(s.left(s.indexOf(decimal)), miles)) return false;
        s.remove(miles);
        s.replace(decimal, u'.');
    } else if (comas) {
        // A single comma is decimal, so "1,234" reads as 1.234. Several commas must group
        // thousands: "1,234,567" becomes 1234567.
        if (comas == 1) s.replace(u',', u'.');
        else if (!agrupaMiles(s, u',')) return false;
        else s.remove(u',');
    } else if (puntos > 1) {
        // Several dots must group thousands; a single dot stays decimal.
        if (!agrupaMiles(s, u'.')) return false;
        s.remove(u'.');
    }
    return true;
}

bool soloCifras(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

template <class T>
Leido<T> leido(Estado e, T v = T{})
{
    return Leido<T>{e, v};
}

} // namespace

std::optional<NumeroEscrito> desarmar(const QString& texto)
{
    QString s = texto.trimmed();
    if (s.isEmpty()) return std::nullopt;
    NumeroEscrito n;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        n.negativo = s.startsWith(u'-');
        s = s.mid(1).trimmed();
    } else if (s.endsWith(u'-')) {
        n.negativo = true;
        s.chop(1);
        s = s.trimmed();
    }
    if (!normalizaMarcas(s)) return std::nullopt;
    const qsizetype punto = s.indexOf(u'.');
    n.entero = punto < 0 ? s : s.left(punto);
    n.fraccion = punto < 0 ? QString() : s.mid(punto + 1);
    // "." alone is refused, while ".5" and "5." are accepted.
    if (n.entero.isEmpty() && n.fraccion.isEmpty()) return std::nullopt;
    // Any other character, such as a letter or an inner blank, fails here.
    if (!soloCifras(n.entero) || !soloCifras(n.fraccion)) return std::nullopt;
    return n;
}

Leido<Moneda> importe(const QString& texto)
{
    if (texto.trimmed().isEmpty()) return {};
    Moneda m;
    switch (Moneda::leer(texto, &m)) {
    case Moneda::Lectura::Valido: return leido(Estado::Valido, m);
    case Moneda::Lectura::ExcedeMaximo: return leido<Moneda>(Estado::FueraDeRango);
    case Moneda::Lectura::NoNumerico: break;
    }
    return leido<Moneda>(Estado::NoValido);
}

Leido<double> decimal(const QString& texto)
{
    if (texto.trimmed().isEmpty()) return {};
    const auto n = desarmar(texto);
    if (!n) return leido<double>(Estado::NoValido);
    // ".5" becomes "0.5", and the C locale reads this plain form whatever the system locale is.
    const QString plano = (n->entero.isEmpty() ? QStringLiteral("0") : n->entero) +
                          (n->fraccion.isEmpty() ? QString() : u'.' + n->fraccion);
    bool ok = false;
    const double d = QLocale::c().toDouble(plano, &ok);
    // A value too large for a double, such as one of 400 digits, is out of range rather than not
    // valid.
    if (!ok || !std::isfinite(d)) return leido<double>(Estado::FueraDeRango);
    return leido(Estado::Valido, n->negativo ? -d : d);
}

Leido<qint64> entero(const QString& texto)
{
    if (texto.trimmed().isEmpty()) return {};
    const auto n = desarmar(texto);
    if (!n) return leido<qint64>(Estado::NoValido);
    // Fractions of zeros pass ("12,00" is 12), while "12,5" is not valid.
    for (QChar c : n->fraccion)
        if (c != u'0') return leido<qint64>(Estado::NoValido);
    // Digits are checked one by one against the limit: nothing wraps.
    const quint64 limite = n->negativo ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    quint64 v = 0;
    for (QChar c : n->entero) {
        const quint64 d = quint64(c.unicode() - u'0');
        // This is v*10 + d > limite without overflowing. At v = 922337203685477580 a digit 7 still
        // fits the positive limit and an 8 is out of range.
        if (v > (limite - d) / 10) return leido<qint64>(Estado::FueraDeRango);
        v = v * 10 + d;
    }
    // v equals limite only for -2^63, which -qint64(v) could not form.
    if (n->negativo) return leido(Estado::Valido, v == limite ? std::numeric_limits<qint64>::min() : -qint64(v));
    return leido(Estado::Valido, qint64(v));
}

Leido<qint64> enteroRedondeado(const QString& texto)
{
    if (texto.trimmed().isEmpty()) return {};
    bool desborda = false;
    const auto m = Moneda::parsear(texto, &desborda);
    // Moneda::parsear reports an overflow through desborda, so it is told apart from a text that
    // is no number.
    if (!m) return leido<qint64>(desborda ? Estado::FueraDeRango : Estado::NoValido);
    return leido(Estado::Valido, redondeaAEntero(*m));
}

qint64 redondeaAEntero(Moneda m)
{
    const __int128 u = m.unidades(); // wide: rounding the largest amounts must not overflow
    // Halves round away from zero: 25000 units give 3, -25000 give -3, and 24999 give 2.
    return qint64((u >= 0 ? u + Moneda::kEscala / 2 : u - Moneda::kEscala / 2) / Moneda::kEscala);
}

Leido<QDate> fecha(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    const QDate iso = QDate::fromString(t.left(10), Qt::ISODate);
    // ISO is taken only when the fifth character is '-'; anything after the first ten characters,
    // such as a time, is ignored.
    if (iso.isValid() && t.size() >= 10 && t[4] == u'-') return leido(Estado::Valido, iso);
    static const QRegularExpression separador(QStringLiteral("[/\\-.]"));
    const QStringList p = t.split(separador);
    if (p.size() != 3) return leido<QDate>(Estado::NoValido);
    bool a = false, b = false, c = false;
    const int dia = p[0].trimmed().toInt(&a), mes = p[1].trimmed().toInt(&b);
    int anio = p[2].trimmed().toInt(&c);
    if (!a || !b || !c) return leido<QDate>(Estado::NoValido);
    // Otherwise the order is day, month, year, split by '/', '-' or '.'. A year of up to two
    // digits is windowed: 29 gives 2029 and 30 gives 1930.
    if (p[2].trimmed().size() <= 2) anio += anio < 30 ? 2000 : 1900;
    const QDate d(anio, mes, dia);
    return d.isValid() ? leido(Estado::Valido, d) : leido<QDate>(Estado::NoValido);
}

Leido<MesAnio> mesAnio(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    const qsizetype barra = t.indexOf(u'/');
    // The slash must come after one or two characters and be followed by exactly four, as in
    // M/yyyy or MM/yyyy.
    if (barra <= 0 || barra > 2 || t.size() - barra - 1 != 4) return leido<MesAnio>(Estado::NoValido);
    const QString mes = t.left(barra), anio = t.mid(barra + 1);
    if (!soloCifras(mes) || !soloCifras(anio)) return leido<MesAnio>(Estado::NoValido);
    const MesAnio m{mes.toInt(), anio.toInt()};
    return m.valido() ? leido(Estado::Valido, m) : leido<MesAnio>(Estado::NoValido);
}

Leido<double> numeroInicial(const QString& texto)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && (texto[i] == u' ' || texto[i] == u'\t')) ++i;
    // Most texts read here are short whole numbers (keys, codes, branch and
    // voucher numbers): those are read directly. Up to 15 digits a double
    // holds them exactly, as the general reading below gives them.
    {
        qsizetype j = i;
        const bool negativo = j < n && texto[j] == u'-';
        if (j < n && (texto[j] == u'-' || texto[j] == u'+')) ++j;
        const qsizetype desde = j;
        qint64 v = 0;
        while (j < n && j - desde < 15 && texto[j] >= u'0' && texto[j] <= u'9') v = v * 10 + (texto[j++].unicode() - u'0');
        const bool sigue = j < n && ((texto[j] >= u'0' && texto[j] <= u'9') || texto[j] == u'.' || texto[j] == u' ');
        if (j > desde && !sigue) return leido(Estado::Valido, negativo ? -double(v) : double(v));
    }
    QString numero;
    if (i < n && (texto[i] == u'-' || texto[i] == u'+')) numero += texto[i++];
    bool punto = false, cifras = false;
    // The general reading keeps digits and the first '.', skips blanks and stops at anything else:
    // "1 234.5x" gives 1234.5.
    for (; i < n; ++i) {
        const QChar c = texto[i];
        if (c >= u'0' && c <= u'9') {
            numero += c;
            cifras = true;
        } else if (c == u'.' && !punto) {
            numero += c;
            punto = true;
        } else if (c != u' ') { // blanks inside the number are skipped
            break;
        }
    }
    // Text without digits gives a default Leido, not NoValido.
    if (!cifras) return {};
    return leido(Estado::Valido, numero.toDouble());
}

Leido<qint64> enteroInicial(const QString& texto)
{
    const auto n = numeroInicial(texto);
    if (!n.valido()) return {};
    // The value is truncated toward zero: "-3.7" gives -3.
    const double d = std::trunc(n.valor);
    // Beyond the 64-bit range there is no whole number to give.
    if (!texto::enRangoEntero64(d)) return leido<qint64>(Estado::FueraDeRango);
    return leido(Estado::Valido, qint64(d));
}

} // namespace lectura
} // namespace vexa
