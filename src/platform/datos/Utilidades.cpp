/*
 * Provides text helpers in texto (trimming that cuts only spaces, number formatting, digit checks,
 * key upper-casing) and the Utilidades conversions. These cover error-log lines appended to a
 * file, path splitting, reversible hex encoding of text, month names and a Spanish-Argentine
 * locale. Date and money parsing delegate to lectura, whose result falls back through o() to an
 * empty value.
 */
#include "Utilidades.h"

#include "Conexion.h"
#include "Entorno.h"
#include "Lectores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <charconv>

namespace vexa {

// ---------------------------------------------------------------- texto

namespace texto {

QString recortarIzquierda(const QString& s)
{
    // Only the space character is cut; tabs and line breaks stay, unlike QString::trimmed.
    int i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.mid(i);
}
QString recortarDerecha(const QString& s)
{
    int n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}
QString recortar(const QString& s)
{
    // One cut for both ends (a text blank on both sides is copied once).
    qsizetype i = 0, n = s.size();
    while (i < n && s[i] == u' ') ++i;
    while (n > i && s[n - 1] == u' ') --n;
    // "  ab " gives i=2, n=4, so mid(2, 2) is "ab"; an all-blank text gives an empty string.
    return s.mid(i, n - i);
}

// The upper bound is exclusive: 2^63 does not fit in qint64, while -2^63 does.
bool enRangoEntero64(double d) { return d >= -9223372036854775808.0 && d < 9223372036854775808.0; }

// Non-negative numbers get a leading blank where a minus sign would go: 5 gives " 5", -5 gives
// "-5".
QString str(qint64 n) { return n < 0 ? QString::number(n) : u' ' + QString::number(n); }

void agregarEntero(QString& s, qint64 n)
{
    char b[24];
    // A qint64 needs at most 20 characters with its sign, so 24 bytes always suffice.
    const auto r = std::to_chars(b, b + sizeof b, n);
    s.append(QLatin1StringView(b, r.ptr - b));
}
QString str(double n)
{
    // 15 significant digits, so 0.1 prints as "0.1" rather than its binary expansion.
    QString t = QString::number(n, 'g', 15);
    return n < 0 ? t : u' ' + t;
}

bool soloDigitos(QStringView s)
{
    // An empty text does not count as digits.
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

int valorCifras(QStringView cifras)
{
    int n = 0;
    // Expects ASCII digits only: "042" gives 42.
    for (QChar c : cifras) n = n * 10 + (c.unicode() - u'0');
    return n;
}

int mayusculaTecla(int codigo, bool soloMayusculas)
{
    static const QString permitidos =
        QStringLiteral("0123456789.ABCDEFGHIJKLMNÑOPQRSTUVWXYZ.abcdefghijklmnñopqrstuvwxyz");
    // Codes pass unchanged when upper-casing is off or the code is outside 1..255.
    if (!soloMayusculas || codigo <= 0 || codigo > 255) return codigo;
    // Key codes are Latin-1 character codes.
    const QChar c = QChar::fromLatin1(char(quint8(codigo)));
    // Only letters (ñ included), digits and the dot qualify; 'ñ' (241) becomes 'Ñ' (209), while
    // digits and the dot come back unchanged.
    if (!permitidos.contains(c, Qt::CaseInsensitive)) return codigo;
    return int(c.toUpper().unicode());
}

} // namespace texto

// ---------------------------------------------------------------- Utilidades

QString Utilidades::ArchivoLog;

QString Utilidades::archivoLog()
{
    // Without ArchivoLog the log goes to TbErr.Log in the user's folder.
    return ArchivoLog.isEmpty() ? plataforma::carpetaUsuario() + QStringLiteral("TbErr.Log") : ArchivoLog;
}

void Utilidades::escribirLog(int numero, const QString& descripcion, const QString& procedimiento)
{
    QFile f(archivoLog());
    // A log that cannot be opened is skipped without reporting anything.
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream ts(&f);
    QString d = descripcion;
    // Line breaks become blanks, so each entry stays one " | "-separated line.
    d.replace(u'\n', u' ');
    ts << plataforma::ahora().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << " | " << procedimiento << " | " << numero
       << " | " << d << "\n";
}

void Utilidades::escribirLog(const std::exception& e, const QString& procedimiento)
{
    escribirLog(numeroDeError(e), textoParaRegistro(e), procedimiento);
}

void Utilidades::registrarDetalle(const std::exception& e, const QString& procedimiento)
{
    if (!detalleDeError(e).isEmpty()) escribirLog(e, procedimiento);
}

QString Utilidades::LineaDeLista(const std::exception& e, const QString& procedimiento)
{
    const QString d = descripcionDeError(e);
    // The first non-blank line of the description is what a list shows. When the description had
    // more than that, or the error carries detail, the whole error is logged too.
    const QStringList lineas = d.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    QString primera;
    for (const QString& l : lineas) {
        primera = l.trimmed();
        if (!primera.isEmpty()) break;
    }
    // An empty description shows as "Error" plus the number.
    if (primera.isEmpty()) primera = QStringLiteral("Error ") + QString::number(numeroDeError(e));
    if (primera != d.trimmed() || !detalleDeError(e).isEmpty()) escribirLog(e, procedimiento);
    return primera;
}

QString Utilidades::NuloATexto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QString Utilidades::QuitaCaracteres(const QString& s, const QString& c1, const QString& c2, const QString& c3)
{
    QString r = s;
    for (const QString* c : {&c1, &c2, &c3})
        if (!c->isEmpty()) r.remove(*c);
    return r;
}

QString Utilidades::CompletaCeros(const QString& s, int ancho) { return s.rightJustified(ancho, u'0'); }

// Only '/' is recognised as a separator.
QString Utilidades::AgregaBarra(const QString& ruta) { return ruta.endsWith(u'/') ? ruta : ruta + u'/'; }

void Utilidades::SeparaRuta(const QString& ruta, QString& carpeta, QString& archivo, QString& nombre, QString& extension)
{
    QFileInfo fi(ruta);
    // "a/b/c.tar.gz" gives carpeta "a/b/", archivo "c.tar.gz", nombre "c.tar" and extension "gz".
    int p = ruta.lastIndexOf(u'/');
    carpeta = p >= 0 ? ruta.left(p + 1) : QString();
    archivo = p >= 0 ? ruta.mid(p + 1) : ruta;
    nombre = fi.completeBaseName();
    extension = fi.suffix();
}

namespace {
const QByteArray kClave = QByteArrayLiteral("Vx731pCfg");
}

QString Utilidades::Cifrar(const QString& s)
{
    QByteArray b = s.toUtf8();
    // Each UTF-8 byte is XORed with the key byte at its position modulo the key length, then
    // written as upper-case hex, two characters per byte. Descifrar repeats the XOR, which undoes
    // it.
    for (int i = 0; i < b.size(); ++i) b[i] = char(b[i] ^ kClave[i % kClave.size()]);
    return QString::fromLatin1(b.toHex().toUpper());
}

QString Utilidades::Descifrar(const QString& s)
{
    QByteArray b = QByteArray::fromHex(s.toLatin1());
    for (int i = 0; i < b.size(); ++i) b[i] = char(b[i] ^ kClave[i % kClave.size()]);
    return QString::fromUtf8(b);
}

Moneda Utilidades::TextoAMoneda(const QString& s) { return lectura::importe(s).o(Moneda()); }

// An empty text counts as blank.
bool Utilidades::EsVacio(const QString& s) { return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c == u' '; }); }

// A quoted yyyy-MM-dd text for SQL; an invalid date gives two quotes with nothing between them.
QString Utilidades::FechaSQL(const QDate& d) { return u'\'' + d.toString(Qt::ISODate) + u'\''; }

// Truncates or pads with blanks to exactly largo: "abc" with 5 gives "abc  ".
QString Utilidades::AjustaLargo(const QString& s, int largo) { return s.left(largo).leftJustified(largo, u' '); }

namespace {
const char* kMeses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                        "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
}

// Months outside 1..12 give an empty string.
QString Utilidades::NombreMes(int mes) { return mes >= 1 && mes <= 12 ? QString::fromLatin1(kMeses[mes - 1]) : QString(); }

int Utilidades::NumeroMes(const QString& nombre)
{
    // The name is trimmed and compared through texto::igual; 0 when no month matches.
    for (int i = 0; i < 12; ++i)
        if (texto::igual(texto::recortar(nombre), QString::fromLatin1(kMeses[i]))) return i + 1;
    return 0;
}

// Text that does not parse gives an invalid QDate.
QDate Utilidades::TextoAFecha(const QString& s) { return lectura::fecha(s).o(QDate()); }

QString Utilidades::FechaATexto(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QLocale Utilidades::Idioma() { return QLocale(QLocale::Spanish, QLocale::Argentina); }

} // namespace vexa
