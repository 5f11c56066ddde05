/*
 * Reads an interface file line by line through a POSIX descriptor and a 64 KiB buffer, returning
 * each line's number, byte position, length, character count and decoded text, or a problem
 * instead of the text. abrir resets all state, refuses the company's database files and anything
 * the opener describes as another kind of file, fixes the encoding from a byte-order mark or the
 * zero-byte pattern of UTF-16, and with soloTexto_ refuses content that looks binary. A file
 * without a mark stays undecided until its first byte above 0x7F: the buffered bytes from there on
 * then choose UTF-8 when they are valid, else Windows-1252. siguiente reads forward; lineaEn reads
 * a line again by position without moving the sequential read.
 */
#include "LectorInterfaz.h"

#include "ArchivoSQLite.h"
#include "DefinicionInterfaz.h"
#include "Errores.h"
#include "Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa::recepcion {

namespace {

// Size of the read buffer; a longer line is still read whole, one segment per refill, since
// leerLinea appends each segment.
constexpr qsizetype kBuffer = 64 * 1024;
// Bytes looked at to recognise UTF-16 without a mark.
constexpr qsizetype kMuestraUtf16 = 4096;

// The system's text for an errno value, decoded in the local 8-bit encoding.
QString textoSistema(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

QString nombre(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

QString mensajeApertura(const QString& ruta, int e)
{
    QString m;
    // The message depends on errno: missing file or folder, denied permission, a folder, or
    // anything else; each is followed by the system text.
    if (e == ENOENT || e == ENOTDIR) m = QStringLiteral("No se encuentra el archivo ") + nombre(ruta);
    else if (e == EACCES || e == EPERM) m = QStringLiteral("No se puede leer el archivo ") + nombre(ruta) + QStringLiteral(": permiso denegado");
    else if (e == EISDIR) m = QStringLiteral("No se puede leer el archivo ") + nombre(ruta) + QStringLiteral(": es una carpeta");
    else m = QStringLiteral("No se puede leer el archivo ") + nombre(ruta);
    return m + u'\n' + textoSistema(e);
}

// A byte as two upper-case hex digits, zero-filled: 0x9 gives "0x09".
QString hex2(unsigned char b) { return QStringLiteral("0x") + QString::number(b, 16).toUpper().rightJustified(2, u'0'); }

// A UTF-8 continuation byte has the form 10xxxxxx.
bool esContinuacion(unsigned char b) { return (b & 0xC0) == 0x80; }

// A NUL or a control character that text does not hold (tab, LF, CR and form feed do).
bool esControl(char16_t u)
{
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f') || u == 0x7F;
}

} // namespace

// Returns the index of the byte that starts the first invalid UTF-8 sequence, or -1 when all n
// bytes are valid. With cortadaValida, a sequence cut by the end of the data counts as valid,
// since more bytes may still come: "A" followed by 0xC3 gives -1 with it and 1 without it. Leading
// bytes 0x80 to 0xC1 and 0xF5 to 0xFF are invalid by themselves.
qsizetype LectorInterfaz::primerByteInvalidoUtf8(const char* datos, qsizetype n, bool cortadaValida)
{
    const auto* p = reinterpret_cast<const unsigned char*>(datos);
    qsizetype i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time (most lines are all ASCII).
        std::uint64_t ocho;
        while (i + 8 <= n && (std::memcpy(&ocho, p + i, 8), (ocho & 0x8080808080808080ULL) == 0)) i += 8;
        if (i >= n) break;
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int largo;
        // The second byte's range is narrowed for E0, ED, F0 and F4, so E0 80 80 (an overlong
        // form) and ED A0 80 (a surrogate) are refused at their first byte.
        unsigned char min2 = 0x80, max2 = 0xBF; // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) largo = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            largo = 3;
            if (b == 0xE0) min2 = 0xA0;      // no overlong forms
            else if (b == 0xED) max2 = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            largo = 4;
            if (b == 0xF0) min2 = 0x90;
            else if (b == 0xF4) max2 = 0x8F; // nothing past U+10FFFF
        } else {
            return i;
        }
        for (int k = 1; k < largo; ++k) {
            // The data ends inside the sequence.
            if (i + k >= n) return cortadaValida ? -1 : i;
            const unsigned char c = p[i + k];
            if (k == 1 ? (c < min2 || c > max2) : !esContinuacion(c)) return i;
        }
        i += largo;
    }
    return -1;
}

// A maximum of zero or less becomes 1, so every later comparison against the cap has a positive
// cap.
LectorInterfaz::LectorInterfaz(const QString& ruta, qint64 largoMaximo)
    : ruta_(ruta), largoMaximo_(largoMaximo > 0 ? largoMaximo : 1)
{
}

LectorInterfaz::LectorInterfaz(const QString& ruta, const DefinicionInterfaz& def)
    : LectorInterfaz(ruta, largoMaximoLinea(def))
{
    // In fixed-width files, blanks beyond the cap are allowed (agregarTramo).
    sobranteBlanco_ = def.divisor().esAnchoFijo();
}

LectorInterfaz::~LectorInterfaz()
{
    if (fd_ >= 0) ::close(fd_);
}

bool LectorInterfaz::abrir()
{
    // Every field is reset here, so the same reader can be opened again and read from the start.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    error_.clear();
    noEsTexto_ = false;
    codificacion_ = Codificacion::Indefinida;
    unidad_ = 1;
    ini_ = fin_ = 0;
    posBuf_ = 0;
    finArchivo_ = false;
    saltarLf_ = false;
    numero_ = 0;
    if (ruta_.isEmpty()) {
        error_ = QStringLiteral("No se ha indicado el archivo a leer");
        return false;
    }
    // Reading one of the company's files would drop the database engine's locks
    // on it (ArchivoSQLite.h), and a FIFO or a device could keep the run waiting
    // for good: the file is told by what it is, as it is opened.
    bool esDeLaBase = false;
    QString queEs;
    const int fd = archivo_sqlite::abrirParaLeer(ruta_, &esDeLaBase, &queEs);
    if (fd < 0) {
        if (esDeLaBase)
            error_ = QStringLiteral("El archivo ") + nombre(ruta_) +
                     QStringLiteral(" es la base de datos de la empresa abierta (o uno de sus archivos de trabajo), no un "
                                    "archivo de interfaz: elija el archivo a recibir.");
        else if (!queEs.isEmpty())
            error_ = QStringLiteral("El archivo ") + nombre(ruta_) + QStringLiteral(" es ") + queEs +
                     QStringLiteral(", no un archivo de interfaz: elija el archivo a recibir.");
        else
            error_ = mensajeApertura(ruta_, errno);
        return false;
    }
    fd_ = fd;
    buf_.resize(kBuffer);
    detectarMarca();
    // pareceTexto reads through rellenar, which may itself set error_; the error check comes first
    // for the same reason.
    if (error_.isEmpty() && soloTexto_) {
        const bool texto = pareceTexto();
        if (!texto && error_.isEmpty()) { // a read error is told as such
            noEsTexto_ = true;
            error_ = MensajeNoEsTexto(ruta_);
        }
    }
    // Any error, a read error while looking for the mark included, closes the descriptor so that
    // leerLinea and lineaEn see a closed reader.
    if (!error_.isEmpty()) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

// Moves the unread bytes to the front of the buffer, adding the consumed count to posBuf_ (the
// file offset of buf_[0]), and then reads more. Returns false at end of file, on a read error
// (error_ set), or when the buffer is already full of unread bytes. Interrupted reads are retried.
bool LectorInterfaz::rellenar()
{
    if (finArchivo_ || fd_ < 0) return false;
    if (ini_ > 0) {
        std::memmove(buf_.data(), buf_.constData() + ini_, size_t(fin_ - ini_));
        posBuf_ += ini_;
        fin_ -= ini_;
        ini_ = 0;
    }
    if (fin_ == buf_.size()) return false;
    ssize_t n;
    do n = ::read(fd_, buf_.data() + fin_, size_t(buf_.size() - fin_));
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        error_ = QStringLiteral("Error al leer el archivo ") + nombre(ruta_) + u'\n' + textoSistema(errno);
        finArchivo_ = true;
        return false;
    }
    if (n == 0) {
        finArchivo_ = true;
        return false;
    }
    fin_ += n;
    return true;
}

void LectorInterfaz::asegurar(qsizetype n)
{
    // Reads until at least n unread bytes are buffered or nothing more comes; it may return with
    // fewer.
    while (fin_ - ini_ < n && rellenar()) {
    }
}

// A mark is skipped by moving ini_ past it. Without a mark, a sample of up to 4096 bytes is
// counted in pairs: little-endian needs no zero at even offsets and zeros at no less than three
// quarters of the odd offsets. "AB" as 41 00 42 00 qualifies; fewer than four bytes never do.
void LectorInterfaz::detectarMarca()
{
    asegurar(kMuestraUtf16);
    const auto* b = reinterpret_cast<const unsigned char*>(buf_.constData());
    const qsizetype n = fin_ - ini_;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        codificacion_ = Codificacion::Utf8;
        ini_ = 3;
    } else if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        codificacion_ = Codificacion::Utf16LE;
        ini_ = 2;
    } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        codificacion_ = Codificacion::Utf16BE;
        ini_ = 2;
    } else {
        // ASCII-range text in UTF-16 pairs every character with a zero byte.
        const qsizetype pares = n / 2;
        qsizetype cerosPar = 0, cerosImpar = 0;
        for (qsizetype i = 0; i < pares * 2; i += 2) {
            cerosPar += b[i] == 0;
            cerosImpar += b[i + 1] == 0;
        }
        if (pares >= 2 && cerosPar == 0 && cerosImpar * 4 >= pares * 3) codificacion_ = Codificacion::Utf16LE;
        else if (pares >= 2 && cerosImpar == 0 && cerosPar * 4 >= pares * 3) codificacion_ = Codificacion::Utf16BE;
    }
    // unidad_ is the width of a code unit in bytes, which every scan in this file steps by.
    if (codificacion_ == Codificacion::Utf16LE || codificacion_ == Codificacion::Utf16BE) unidad_ = 2;
}

// Counts control characters in a full buffer from ini_; bytes above 0x7F never count. The content
// is not text only when there are at least kMinimoControl of them and they exceed a tenth of the
// units. With 1000 units, 101 controls refuse the file provided kMinimoControl is no more than
// 101.
bool LectorInterfaz::pareceTexto()
{
    asegurar(buf_.size());
    const auto* b = reinterpret_cast<const unsigned char*>(buf_.constData() + ini_);
    const qsizetype unidades = (fin_ - ini_) / unidad_;
    qint64 control = 0;
    if (unidad_ == 1) {
        for (qsizetype i = 0; i < unidades; ++i) control += esControl(b[i]);
    } else {
        const bool le = codificacion_ == Codificacion::Utf16LE;
        for (qsizetype k = 0; k < unidades; ++k) {
            const unsigned char x = b[2 * k], y = b[2 * k + 1];
            control += esControl(char16_t(le ? (y << 8 | x) : (x << 8 | y)));
        }
    }
    return !(control >= kMinimoControl && control * 10 > unidades);
}

// Called only at the first byte above 0x7F; the choice holds for the rest of the file, and a later
// invalid byte in a file taken as UTF-8 becomes that line's problem (revisar). A sequence cut at
// the buffer's end counts as valid unless the file has ended.
void LectorInterfaz::decidirOchoBits()
{
    asegurar(buf_.size());
    const qsizetype malo = primerByteInvalidoUtf8(buf_.constData() + ini_, fin_ - ini_, !finArchivo_);
    codificacion_ = malo < 0 ? Codificacion::Utf8 : Codificacion::Windows1252;
}

// Returns the offset of the first CR or LF unit before limite, or limite when there is none;
// finLinea tells which of the two, and cr whether it was CR.
qsizetype LectorInterfaz::buscarFinLinea(qsizetype desde, qsizetype limite, bool& finLinea, bool& cr) const
{
    qsizetype i = desde;
    finLinea = false;
    if (unidad_ == 1) {
        // One byte a unit: the bytes compared in place.
        const char* b = buf_.constData();
        while (i < limite && b[i] != '\n' && b[i] != '\r') ++i;
        finLinea = i < limite;
        cr = finLinea && b[i] == '\r';
        return i;
    }
    while (i < limite && !(finLinea = esFinLinea(i, &cr))) i += unidad_;
    return i;
}

// In UTF-16 only a unit whose other byte is zero can end a line: 0A 00 is LF in little-endian.
bool LectorInterfaz::esFinLinea(qsizetype i, bool* cr) const
{
    const char* b = buf_.constData();
    char c;
    if (unidad_ == 1) c = b[i];
    else if (codificacion_ == Codificacion::Utf16LE) {
        if (b[i + 1] != 0) return false;
        c = b[i];
    } else {
        if (b[i] != 0) return false;
        c = b[i + 1];
    }
    *cr = c == '\r';
    return c == '\r' || c == '\n';
}

bool LectorInterfaz::esBlanco(qsizetype i) const
{
    const char* b = buf_.constData();
    if (unidad_ == 1) return b[i] == ' ';
    if (codificacion_ == Codificacion::Utf16LE) return b[i] == ' ' && b[i + 1] == 0;
    return b[i] == 0 && b[i + 1] == ' ';
}

// Returns the offset just past the first permitidos characters from desde. faltan carries the
// continuation bytes still owed by a sequence begun in an earlier segment, so they are not counted
// again. UTF-8 C3 B1 61 62 ("ñab") with permitidos 2 returns desde + 3, keeping "ña".
qsizetype LectorInterfaz::primerFueraDelTope(qsizetype desde, qsizetype hasta, qint64 permitidos, int faltan) const
{
    if (permitidos <= 0) return desde;
    // Single-byte and UTF-16 text: characters are whole units, so the offset is computed directly.
    if (codificacion_ != Codificacion::Utf8) return std::min<qint64>(hasta, desde + permitidos * unidad_);
    qint64 c = 0;
    for (qsizetype i = desde; i < hasta; ++i) {
        const auto b = static_cast<unsigned char>(buf_[i]);
        if (esContinuacion(b) && faltan > 0) {
            --faltan;
            continue;
        }
        if (c == permitidos) return i;
        ++c;
        faltan = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    }
    return hasta;
}

bool LectorInterfaz::siguiente(LineaLeida& l)
{
    for (;;) {
        if (!leerLinea(l)) return false;
        // A line without a single character (doubled line ends, "\r\r\n" or
        // "\n\r") holds nothing to receive: it keeps its number and is passed by.
        if (!omitirVacias_ || l.largo > 0 || !l.problema.isEmpty()) return true;
    }
}

bool LectorInterfaz::leerLinea(LineaLeida& l)
{
    if (fd_ < 0 || !error_.isEmpty()) return false;
    bool cr = false;
    // The previous line ended in CR: an LF right after it belongs to the same line end, while a
    // second CR begins an empty line ("\r\r\n" yields one).
    if (saltarLf_) {
        asegurar(unidad_);
        if (fin_ - ini_ >= unidad_ && esFinLinea(ini_, &cr) && !cr) ini_ += unidad_;
        saltarLf_ = false;
    }
    asegurar(1);
    if (fin_ == ini_) return false;

    l = LineaLeida();
    l.numero = numero_ + 1;
    // The file offset in bytes of the line's first unit, which lineaEn takes back.
    l.posicion = posBuf_ + ini_;
    linea_.resize(0);
    TramoLinea t;
    // The byte cap is four bytes a character, saturating instead of overflowing.
    t.maxBytes = largoMaximo_ > std::numeric_limits<qint64>::max() / 4 ? std::numeric_limits<qint64>::max() : largoMaximo_ * 4;
    for (;;) {
        if (fin_ - ini_ < unidad_) {
            if (rellenar()) continue;
            if (!error_.isEmpty()) return false;
            if (fin_ > ini_) { // half a UTF-16 unit at the end of the file: kept, and found invalid
                t.bytes += fin_ - ini_;
                t.caracteres += 1;
                if (!t.demasiado) linea_.append(buf_.constData() + ini_, fin_ - ini_);
                ini_ = fin_;
            }
            break;
        }
        // The segment runs to the line's end or to the last whole unit of the buffer.
        const qsizetype limite = ini_ + (fin_ - ini_) / unidad_ * unidad_;
        bool finLinea = false;
        qsizetype corte = buscarFinLinea(ini_, limite, finLinea, cr);
        bool decidir = false;
        // Undecided encoding: the segment is cut at its first byte above 0x7F, the ASCII part is
        // added, the encoding is decided, and the same line goes on in that encoding.
        if (codificacion_ == Codificacion::Indefinida) {
            for (qsizetype i = ini_; i < corte; ++i)
                if (static_cast<unsigned char>(buf_[i]) >= 0x80) {
                    corte = i;
                    decidir = true;
                    finLinea = false;
                    break;
                }
        }
        // The owed continuation count is kept from before counting, because primerFueraDelTope has
        // to count the segment again from its start.
        const int faltanAntes = t.faltan;
        const qint64 c = caracteresTramo(corte, t.faltan);
        agregarTramo(t, corte, c, faltanAntes);
        ini_ = corte;
        if (decidir) {
            decidirOchoBits();
            continue;
        }
        // The terminator unit is consumed; after a CR, saltarLf_ makes the next call consume an LF
        // that follows.
        if (finLinea) {
            ini_ += unidad_;
            saltarLf_ = cr;
            break;
        }
    }
    const qint64 bytes = t.bytes, caracteres = t.caracteres;
    const bool demasiado = t.demasiado;

    ++numero_;
    l.largo = bytes;
    l.caracteres = caracteres;
    // An over-long line reports its full character count and gets neither text nor revisar.
    if (demasiado) {
        l.problema = QStringLiteral("La línea tiene ") + QString::number(caracteres) + QStringLiteral(" caracteres, más que el máximo de ")
                     + QString::number(largoMaximo_);
        return true;
    }
    l.texto = decodificar(linea_);
    revisar(l);
    return true;
}

// Counts characters from ini_ to corte as decoding would: in UTF-8 a sequence counts once and a
// stray continuation byte counts as one more. faltan carries over between segments, so C3 at one
// segment's end and B1 at the next one's start count one character.
qint64 LectorInterfaz::caracteresTramo(qsizetype corte, int& faltan) const
{
    if (codificacion_ != Codificacion::Utf8) return (corte - ini_) / unidad_;
    // Characters as decoding gives them: a sequence is one, a stray byte one more.
    qint64 c = 0;
    for (qsizetype i = ini_; i < corte; ++i) {
        const auto b = static_cast<unsigned char>(buf_[i]);
        if (esContinuacion(b) && faltan > 0) {
            --faltan;
            continue;
        }
        ++c;
        faltan = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    }
    return c;
}

// Fixed width: once the count passes the cap, the bytes up to the cap are kept and everything past
// it must be blanks, which are dropped. With a cap of 10, "ABCDEFGHIJ" plus three blanks keeps
// "ABCDEFGHIJ" and counts 13 characters; "ABCDEFGHIJK" is over-long with 11. This path does not
// check the byte cap.
void LectorInterfaz::agregarTramo(TramoLinea& t, qsizetype corte, qint64 c, int faltanAntes)
{
    const qsizetype n = corte - ini_;
    t.bytes += n;
    if (sobranteBlanco_ && !t.demasiado && (t.enSobrante || t.caracteres + c > largoMaximo_)) {
        // Up to the cap the text is kept; past it only blanks may follow.
        const qsizetype k = t.enSobrante ? ini_ : primerFueraDelTope(ini_, corte, largoMaximo_ - t.caracteres, faltanAntes);
        linea_.append(buf_.constData() + ini_, k - ini_);
        t.enSobrante = true;
        for (qsizetype i = k; i < corte; i += unidad_)
            if (!esBlanco(i)) {
                t.demasiado = true;
                linea_ = QByteArray();
                break;
            }
        t.caracteres += c;
        return;
    }
    t.caracteres += c;
    // Delimited lines: passing either the character cap or the byte cap makes the line over-long.
    if (!t.demasiado && (t.caracteres > largoMaximo_ || t.bytes > t.maxBytes)) {
        t.demasiado = true;
        linea_ = QByteArray(); // the text of an over-long line is not kept
    }
    if (!t.demasiado) linea_.append(buf_.constData() + ini_, n);
}

QString LectorInterfaz::decodificar(const QByteArray& bytes) const
{
    switch (codificacion_) {
    case Codificacion::Windows1252: return windows1252::decodificar(bytes);
    case Codificacion::Utf16LE:
    case Codificacion::Utf16BE: {
        QString s = QStringDecoder(codificacion_ == Codificacion::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                                   QStringDecoder::Flag::Stateless)
                        .decode(bytes);
        // An odd trailing byte is not decoded by the decoder, so a replacement character marks it.
        if (bytes.size() % 2) s += QChar(QChar::ReplacementCharacter); // half a unit at the end of the file
        return s;
    }
    case Codificacion::Utf8: return QString::fromUtf8(bytes);
    case Codificacion::Indefinida: break;
    }
    // Only reached before any byte above 0x7F was read, or by lineaEn on a file not read yet.
    if (primerByteInvalidoUtf8(bytes.constData(), bytes.size()) < 0) return QString::fromUtf8(bytes);
    return windows1252::decodificar(bytes);
}

// Sets only the first problem found. UTF-8 is checked for invalid bytes and UTF-16 for lone
// surrogates or a trailing half unit; after that, any encoding is checked for a NUL in the decoded
// text. Windows-1252 only gets the NUL check.
void LectorInterfaz::revisar(LineaLeida& l) const
{
    const QByteArray& b = linea_;
    if (codificacion_ == Codificacion::Utf8) {
        const qsizetype malo = primerByteInvalidoUtf8(b.constData(), b.size());
        if (malo >= 0) {
            // The position counts characters from 1: bytes "ñx" then 0xFF decode their valid
            // prefix to 2 characters, so the position is 3.
            const qsizetype pos = QString::fromUtf8(b.constData(), malo).size() + 1;
            l.problema = QStringLiteral("La línea contiene un byte no válido en UTF-8 (") + hex2(static_cast<unsigned char>(b[malo]))
                         + QStringLiteral(") en la posición ") + QString::number(pos);
            return;
        }
    } else if (unidad_ == 2) {
        // A lone surrogate, or half a unit at the end of the file.
        const bool le = codificacion_ == Codificacion::Utf16LE;
        const qsizetype unidades = b.size() / 2;
        auto unidad = [&](qsizetype k) {
            const auto a = static_cast<unsigned char>(b[2 * k]), z = static_cast<unsigned char>(b[2 * k + 1]);
            return char16_t(le ? (z << 8 | a) : (a << 8 | z));
        };
        qsizetype malo = -1;
        for (qsizetype k = 0; k < unidades && malo < 0; ++k) {
            const char16_t u = unidad(k);
            if (QChar::isHighSurrogate(u)) {
                if (k + 1 < unidades && QChar::isLowSurrogate(unidad(k + 1))) ++k;
                else malo = k;
            } else if (QChar::isLowSurrogate(u)) {
                malo = k;
            }
        }
        // A trailing half unit is placed just after the last whole unit.
        if (malo < 0 && b.size() % 2) malo = unidades;
        if (malo >= 0) {
            l.problema = QStringLiteral("La línea contiene un carácter no válido en UTF-16 en la posición ") + QString::number(malo + 1);
            return;
        }
    }
    const qsizetype nulo = l.texto.indexOf(QChar(0));
    if (nulo >= 0) l.problema = QStringLiteral("La línea contiene un carácter nulo (NUL) en la posición ") + QString::number(nulo + 1);
}

// Reads the bytes again with pread, which leaves the descriptor's offset and the buffer untouched.
// It reads at most largo bytes, capped at four a character, keeps what a short read at end of file
// gives, and decodes with the current encoding. An unopened reader, a negative position or a
// length of zero or less gives an empty string.
QString LectorInterfaz::lineaEn(qint64 posicion, qint64 largo) const
{
    if (fd_ < 0 || posicion < 0 || largo <= 0) return QString();
    const qint64 tope = largoMaximo_ > std::numeric_limits<qint64>::max() / 4 ? largo : largoMaximo_ * 4;
    QByteArray b(qsizetype(std::min(largo, tope)), Qt::Uninitialized);
    qsizetype leidos = 0;
    while (leidos < b.size()) {
        const ssize_t n = ::pread(fd_, b.data() + leidos, size_t(b.size() - leidos), off_t(posicion + leidos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        leidos += n;
    }
    b.truncate(leidos);
    return decodificar(b);
}

QString MensajeNoEsTexto(const QString& ruta)
{
    return QStringLiteral("El archivo ") + nombre(ruta) +
           QStringLiteral(" no es un archivo de texto: no se recibió ninguna línea; elija el archivo a recibir.");
}

// Empty for a path that does not exist or is a regular file. Otherwise it opens the path with the
// text check off, so any refusal comes from the opener, and returns that message.
QString MensajeNoEsArchivoComun(const QString& ruta)
{
    const QFileInfo f(ruta);
    if (!f.exists() || f.isFile()) return QString();
    LectorInterfaz lector(ruta);
    lector.setSoloTexto(false);
    return lector.abrir() ? QString() : lector.error();
}

// True when the reader opened. Content that is not text returns false with the message in rechazo;
// any other failure throws ErrorVexa 53 with the reader's message.
bool AbrirParaRecibir(LectorInterfaz& lector, QString& rechazo)
{
    if (lector.abrir()) return true;
    if (!lector.noEsTexto()) throw ErrorVexa(53, lector.error());
    rechazo = lector.error();
    return false;
}

// Delimited definitions get kLargoMaximoDelimitado. Fixed width gets the sum of the positive field
// lengths, so 10, 5 and -1 give 15, and the delimited cap when no field has a positive length.
qint64 largoMaximoLinea(const DefinicionInterfaz& def)
{
    if (!def.divisor().esAnchoFijo()) return LectorInterfaz::kLargoMaximoDelimitado;
    qint64 total = 0;
    for (const CampoInterfaz& c : def.campos) total += std::max(c.Longitud, 0);
    return total > 0 ? total : LectorInterfaz::kLargoMaximoDelimitado;
}

} // namespace vexa::recepcion
