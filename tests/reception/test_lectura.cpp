// The streaming reader of interface files and the store of a run's results: no database.
#include "ArchivoTexto.h"
#include "DefinicionInterfaz.h"
#include "LectorInterfaz.h"
#include "ModeloVistaPrevia.h"
#include "ResultadosRecepcion.h"
#include "Utilidades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vexa;
using namespace vexa::recepcion;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }
constexpr qsizetype kilo64() { return 64 * 1024; }

class Lectura : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString escribir(const QByteArray& bytes, const char* nombre = "archivo.txt")
    {
        const QString ruta = dir.filePath(QString::fromUtf8(nombre));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return ruta;
    }
    // Every line of the file; each one's text read again at its place must be the same.
    std::vector<LineaLeida> leer(const QString& ruta, qint64 tope = LectorInterfaz::kLargoMaximoDelimitado,
                                 Codificacion* cod = nullptr)
    {
        LectorInterfaz l(ruta, tope);
        EXPECT_TRUE(l.abrir()) << l.error().toStdString();
        std::vector<LineaLeida> r;
        LineaLeida x;
        while (l.siguiente(x)) {
            EXPECT_EQ(x.numero, qint64(r.size()) + 1);
            if (x.texto.size() > 0 || x.largo == 0) EXPECT_EQ(l.lineaEn(x.posicion, x.largo), x.texto) << "linea " << x.numero;
            r.push_back(x);
        }
        EXPECT_TRUE(l.error().isEmpty()) << l.error().toStdString();
        if (cod) *cod = l.codificacion();
        return r;
    }
    QStringList textos(const std::vector<LineaLeida>& v)
    {
        QStringList r;
        for (const auto& l : v) r << l.texto;
        return r;
    }
};

TEST_F(Lectura, FinesDeLinea)
{
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"vacio", "", {}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR solo", "a\rb\rc\r", {"a", "b", "c"}},
        {"mezcla", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"sin fin al final", "a\nb", {"a", "b"}},
        {"solo un fin de linea", "\n", {""}},
        {"solo CR LF", "\r\n", {""}},
        {"CR CR es una linea vacia", "a\r\rb", {"a", "", "b"}},
        {"LF CR son dos fines", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF deja lineas vacias", "a\r\r\nb\r\r\n", {"a", "", "b", ""}},
        {"lineas vacias con CR LF", "\r\n\r\n", {"", ""}},
        {"CR final sin LF", "a\r\nb\r", {"a", "b"}},
        {"blancos y tabuladores se conservan", " a\t \r", {" a\t "}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(textos(leer(escribir(c.bytes))), c.esperado) << c.nombre;
        EXPECT_EQ(ArchivoTexto::lineas(c.bytes), c.esperado) << c.nombre;
        QStringList l;
        EXPECT_TRUE(ArchivoTexto::leer(escribir(c.bytes), l)) << c.nombre;
        EXPECT_EQ(l, c.esperado) << c.nombre;
        // As a reception reads: the empty lines are passed by, the others keep their numbers.
        LectorInterfaz lector(escribir(c.bytes));
        lector.setOmitirVacias(true);
        ASSERT_TRUE(lector.abrir());
        QStringList vistos, esperados;
        for (LineaLeida x; lector.siguiente(x);) vistos << QStringLiteral("%1:%2").arg(x.numero).arg(x.texto);
        for (int i = 0; i < c.esperado.size(); ++i)
            if (!c.esperado[i].isEmpty()) esperados << QStringLiteral("%1:%2").arg(i + 1).arg(c.esperado[i]);
        EXPECT_EQ(vistos, esperados) << c.nombre;
    }
}

// Line ends and multi-byte characters across the reader's 64 KiB chunks: the
// lines, their places and their texts are those of the whole-file split.
TEST_F(Lectura, FinesDeLineaEntreBloques)
{
    std::mt19937 azar(7);
    const char* fines[] = {"\r\n", "\n", "\r"};
    const char* trozos[] = {"x", "ñ", "€", "abc;def"};
    QByteArray bytes;
    while (bytes.size() < 600 * 1024) {
        const int largo = int(azar() % 300);
        for (int i = 0; i < largo; ++i) bytes += trozos[azar() % 4];
        bytes += fines[azar() % 3];
    }
    const auto lineas = leer(escribir(bytes));
    const QStringList esperado = ArchivoTexto::separarLineas(QString::fromUtf8(bytes));
    EXPECT_EQ(textos(lineas), esperado);
    qint64 fin = 0;
    for (const auto& l : lineas) {
        EXPECT_GE(l.posicion, fin) << l.numero;
        EXPECT_TRUE(l.problema.isEmpty()) << l.numero;
        EXPECT_EQ(l.caracteres, l.texto.size());
        fin = l.posicion + l.largo;
    }

    // A CR LF split by the chunk boundary is one ending.
    QByteArray borde(kilo64() - 1, 'a');
    borde += "\r\nb\r\n";
    EXPECT_EQ(textos(leer(escribir(borde))), (QStringList{QString(kilo64() - 1, u'a'), "b"}));
}

TEST_F(Lectura, Codificaciones)
{
    const QByteArray ascii70k = [] {
        QByteArray b;
        while (b.size() < 70 * 1024) b += "01/03/2026;FC;0001-00000126-A\r\n";
        return b;
    }();
    const qsizetype nAscii = ascii70k.count('\n');
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        Codificacion codificacion;
        QStringList esperado;              // the texts of the lines after the ASCII block, if any
        std::vector<const char*> problemas; // one per line listed in esperado ("" for none)
        bool conBloque = false;
    };
    const Caso casos[] = {
        {"UTF-8", "Recepción\n", Codificacion::Utf8, {q("Recepción")}, {""}},
        {"UTF-8 con marca", "\xEF\xBB\xBF" "Peña\n", Codificacion::Utf8, {q("Peña")}, {""}},
        {"marca UTF-8 y un byte invalido", "\xEF\xBB\xBF" "Pe\xF1" "a\r\nPeña\r\n", Codificacion::Utf8, {q("Pe\xEF\xBF\xBD" "a"), q("Peña")},
         {"La línea contiene un byte no válido en UTF-8 (0xF1) en la posición 3", ""}},
        {"Windows-1252", "Pe\xF1" "a \x80 \x93x\x94\r\n", Codificacion::Windows1252, {q("Peña € “x”")}, {""}},
        {"solo ASCII", "abc\n", Codificacion::Indefinida, {"abc"}, {""}},
        {"solo la marca UTF-8", "\xEF\xBB\xBF", Codificacion::Utf8, {}, {}},
        {"solo la marca UTF-16", "\xFF\xFE", Codificacion::Utf16LE, {}, {}},
        {"UTF-16 LE con marca", QByteArray("\xFF\xFE" "a\0\r\0\n\0\xF1\0b\0\r\0c\0", 16), Codificacion::Utf16LE, {"a", q("ñb"), "c"}, {"", "", ""}},
        {"UTF-16 BE con marca", QByteArray("\xFE\xFF\0a\0\n\x20\xAC\0\r", 10), Codificacion::Utf16BE, {"a", q("€")}, {"", ""}},
        {"UTF-16 LE sin marca", QByteArray("a\0b\0\r\0\n\0c\0", 10), Codificacion::Utf16LE, {"ab", "c"}, {"", ""}},
        {"UTF-16 BE sin marca", QByteArray("\0a\0b\0\n\0c", 8), Codificacion::Utf16BE, {"ab", "c"}, {"", ""}},
        {"UTF-16 con medio caracter al final", QByteArray("\xFF\xFE" "a\0\n\0b", 7), Codificacion::Utf16LE, {"a", q("\xEF\xBF\xBD")},
         {"", "La línea contiene un carácter no válido en UTF-16 en la posición 1"}},
        {"carácter nulo", QByteArray("ab\0c\nok\n", 8), Codificacion::Indefinida, {QString("ab") + QChar(0) + "c", "ok"},
         {"La línea contiene un carácter nulo (NUL) en la posición 3", ""}},
        {"Windows-1252 tras 70 KiB de ASCII", ascii70k + "Pe\xF1" "a\r\n", Codificacion::Windows1252, {q("Peña")}, {""}, true},
        // The invalid byte lies beyond the window that decided UTF-8.
        {"UTF-8 tras 70 KiB de ASCII y luego un byte invalido", ascii70k + "Peña\r\n" + ascii70k + "x\xFF\r\n", Codificacion::Utf8,
         {"01/03/2026;FC;0001-00000126-A", q("x\xEF\xBF\xBD")}, {"", "La línea contiene un byte no válido en UTF-8 (0xFF) en la posición 2"}, true},
    };
    for (const auto& c : casos) {
        Codificacion cod;
        auto lineas = leer(escribir(c.bytes), LectorInterfaz::kLargoMaximoDelimitado, &cod);
        EXPECT_EQ(cod, c.codificacion) << c.nombre;
        if (c.conBloque) { // only the last lines matter; the ones before are the ASCII block's
            ASSERT_GE(qsizetype(lineas.size()), nAscii + c.esperado.size()) << c.nombre;
            lineas.erase(lineas.begin(), lineas.end() - c.esperado.size());
        }
        EXPECT_EQ(textos(lineas), c.esperado) << c.nombre;
        ASSERT_EQ(lineas.size(), c.problemas.size()) << c.nombre;
        for (size_t i = 0; i < lineas.size(); ++i) EXPECT_EQ(lineas[i].problema, q(c.problemas[i])) << c.nombre << " linea " << i + 1;
        // The whole-file reading agrees on these files.
        QStringList todas;
        ASSERT_TRUE(ArchivoTexto::leer(escribir(c.bytes), todas));
        EXPECT_EQ(todas.mid(todas.size() - c.esperado.size()), c.esperado) << c.nombre;
    }
}

// A fixed-width definition caps a line at its total width, but blanks past it
// are padding (older systems pad their lines); anything else makes it too long.
TEST_F(Lectura, AnchoFijoConRellenoDeBlancos)
{
    const std::vector<CampoInterfaz> campos{CampoInterfaz{QStringLiteral("A"), {}, {}, 3}, CampoInterfaz{QStringLiteral("B"), {}, {}, 4}};
    CabeceraInterfaz fija;
    fija.TipoArchivo = QStringLiteral("F");
    const DefinicionInterfaz def(fija, campos);
    ASSERT_EQ(largoMaximoLinea(def), 7);
    struct Caso {
        const char* nombre;
        QByteArray bytes; // the whole file; the line of interest is the first
        QString texto;    // expected text; empty: too long
        qint64 caracteres;
    };
    const QByteArray megaBlancos(3 * 1024 * 1024, ' ');
    const Caso casos[] = {
        {"justo en el ancho", "abc1234\nok\n", q("abc1234"), 7},
        {"relleno de blancos", "abc1234      \r\nok\n", q("abc1234"), 13},
        {"blancos dentro del ancho y despues", "ab  12     \nok\n", q("ab  12 "), 11},
        {"tres megas de blancos", "abc1234" + megaBlancos + "\nok\n", q("abc1234"), 7 + megaBlancos.size()},
        {"texto despues del ancho", "abc1234  x\nok\n", QString(), 10},
        {"texto tras megas de blancos", "abc1234" + megaBlancos + "x\nok\n", QString(), 8 + megaBlancos.size()},
        {"UTF-8 en el ancho con relleno", "\xEF\xBB\xBF\xC3\xB1\xC3\xB1\xC3\xB1" "1234   \nok\n", q("ñññ1234"), 10},
        {"UTF-8 despues del ancho", "\xEF\xBB\xBF" "abc1234 \xC3\xB1\nok\n", QString(), 9},
        {"UTF-16 con relleno", QByteArray("\xFF\xFE" "a\0b\0c\0" "1\0" "2\0" "3\0" "4\0" " \0" " \0" "\n\0" "o\0k\0", 26), q("abc1234"), 9},
    };
    for (const auto& c : casos) {
        LectorInterfaz l(escribir(c.bytes), def);
        ASSERT_TRUE(l.abrir()) << c.nombre;
        LineaLeida a, b;
        ASSERT_TRUE(l.siguiente(a)) << c.nombre;
        ASSERT_TRUE(l.siguiente(b)) << c.nombre;
        EXPECT_EQ(b.texto, "ok") << c.nombre;
        EXPECT_EQ(a.caracteres, c.caracteres) << c.nombre;
        if (c.texto.isEmpty()) {
            EXPECT_TRUE(a.texto.isEmpty()) << c.nombre;
            EXPECT_EQ(a.problema, QStringLiteral("La línea tiene %1 caracteres, más que el máximo de 7").arg(c.caracteres)) << c.nombre;
        } else {
            EXPECT_EQ(a.texto, c.texto) << c.nombre;
            EXPECT_TRUE(a.problema.isEmpty()) << c.nombre << ": " << a.problema.toStdString();
        }
    }
    // A delimited definition keeps its generous cap, blanks or not.
    CabeceraInterfaz delimitada;
    delimitada.TipoArchivo = QStringLiteral("D");
    delimitada.Separador = QStringLiteral(";");
    const DefinicionInterfaz defDelimitada(delimitada, campos);
    LectorInterfaz d(escribir("abc;1234" + QByteArray(LectorInterfaz::kLargoMaximoDelimitado, ' ') + "\n"), defDelimitada);
    ASSERT_TRUE(d.abrir());
    LineaLeida x;
    ASSERT_TRUE(d.siguiente(x));
    EXPECT_FALSE(x.problema.isEmpty());
}

TEST_F(Lectura, LineaDemasiadoLarga)
{
    struct Caso {
        const char* nombre;
        qint64 tope;
        QByteArray linea;
        qint64 caracteres; // 0: within the cap
    };
    const Caso casos[] = {
        {"justo en el tope", 73, QByteArray(73, 'x'), 0},
        {"un caracter de mas", 73, QByteArray(74, 'x'), 74},
        {"diez megas sin fin de linea intermedio", LectorInterfaz::kLargoMaximoDelimitado, QByteArray(10 * 1024 * 1024, 'x'), 10 * 1024 * 1024},
        {"UTF-8 cuenta caracteres, no bytes", 4, "ññññ", 0},
        {"UTF-8 de mas", 4, "ñññññ", 5},
        {"bytes sueltos de continuacion", 4, QByteArray(100, '\x80'), 100},
    };
    for (const auto& c : casos) {
        const auto lineas = leer(escribir("\xEF\xBB\xBF" + c.linea + "\r\nok\n"), c.tope);
        ASSERT_EQ(lineas.size(), 2u) << c.nombre;
        const LineaLeida& l = lineas[0];
        EXPECT_EQ(l.largo, c.linea.size()) << c.nombre;
        EXPECT_EQ(lineas[1].texto, "ok") << c.nombre;
        EXPECT_EQ(lineas[1].posicion, 3 + c.linea.size() + 2) << c.nombre;
        if (c.caracteres == 0) {
            EXPECT_EQ(l.texto, QString::fromUtf8(c.linea)) << c.nombre;
            EXPECT_TRUE(l.problema.isEmpty()) << c.nombre;
        } else {
            EXPECT_TRUE(l.texto.isEmpty()) << c.nombre;
            EXPECT_FALSE(l.problema.isEmpty()) << c.nombre;
            if (c.caracteres > 0)
                EXPECT_EQ(l.problema, QStringLiteral("La línea tiene %1 caracteres, más que el máximo de %2").arg(c.caracteres).arg(c.tope))
                    << c.nombre;
        }
    }
}

TEST_F(Lectura, ArchivoInexistenteOCarpeta)
{
    const QString falta = dir.filePath("no_esta.txt");
    LectorInterfaz l(falta);
    EXPECT_FALSE(l.abrir());
    const QStringList m = l.error().split(u'\n');
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], "No se encuentra el archivo " + falta);
    EXPECT_FALSE(m[1].isEmpty());
    LineaLeida x;
    EXPECT_FALSE(l.siguiente(x));

    LectorInterfaz c(dir.path());
    EXPECT_FALSE(c.abrir());
    EXPECT_TRUE(c.error().startsWith("No se puede leer el archivo " + dir.path() + ": es una carpeta\n")) << c.error().toStdString();

    QStringList lineas{"x"};
    QString error;
    EXPECT_FALSE(ArchivoTexto::leer(falta, lineas, &error));
    EXPECT_TRUE(lineas.isEmpty());
    EXPECT_TRUE(error.startsWith("No se encuentra el archivo " + falta)) << error.toStdString();
}

// A file that is not text is refused whole when it is opened, before any line
// is read: more than one character in ten of its first 64 KiB (and at least
// kMinimoControl) are NUL or control characters other than tab, CR, LF and
// form feed; UTF-16 is judged by its units. A text with a NUL in a line is
// read, that line with its problem. A preview reads any file.
TEST_F(Lectura, ArchivoQueNoEsTexto)
{
    // A program: this test's own file, its first 256 KiB.
    QFile exe(QStringLiteral("/proc/self/exe"));
    ASSERT_TRUE(exe.open(QIODevice::ReadOnly));
    const QByteArray programa = exe.read(256 * 1024);
    ASSERT_TRUE(programa.startsWith("\x7F" "ELF"));
    // 1000 bytes of ten-byte lines with n control characters in them (never on a line's end).
    auto mil = [](int n) {
        QByteArray b;
        for (int i = 0; i < 100; ++i) b += "P1;Prov;R\n";
        const char controles[] = {'\0', '\x01', '\x1B', '\x7F', '\x08', '\x0B', '\x1A'};
        for (int k = 0; k < n; ++k) b[(k % 100) * 10 + k / 100] = controles[k % 7];
        return b;
    };
    auto utf16 = [](const QString& s, bool le) {
        QByteArray b;
        for (QChar c : s) {
            const char alto = char(c.unicode() >> 8), bajo = char(c.unicode() & 0xFF);
            b += le ? QByteArray(1, bajo) + alto : QByteArray(1, alto) + bajo;
        }
        return b;
    };
    QString textoLargo;
    for (int i = 0; i < 200; ++i) textoLargo += QStringLiteral("01/03/2026;FC;0001-%1-A;Peña\t100\r\n").arg(i);
    QByteArray unNul;
    for (int i = 1; i <= 60; ++i) unNul += (i == 30 ? QByteArray("ab\0cd;", 6) : QByteArray("abcd;")) + QByteArray::number(i) + "\r\n";
    QByteArray tabuladores("\f");
    for (int i = 0; i < 500; ++i) tabuladores += i % 20 == 19 ? "\f\r\n" : "a\tb\tc\r\n";
    QByteArray controles16("\xFF\xFE");
    for (int i = 0; i < 300; ++i) controles16 += QByteArray("\x01\0A\0\x02\0\n\0", 8);

    struct Caso {
        const char* nombre;
        QByteArray bytes;
        bool texto;
        int lineas = -1;        // lines read, when it is text
        int conProblema = 0;    // of them, lines with a problem
    };
    const Caso casos[] = {
        {"un programa", programa, false},
        {"un programa tras la marca UTF-16", "\xFF\xFE" + programa, false},
        {"1000 bytes, 100 de control: uno en diez no es mas de uno en diez", mil(100), true, 100, 15}, // 15 NUL
        {"1000 bytes, 101 de control", mil(101), false},
        {"corto con 15 NUL en una linea", QByteArray("ab") + QByteArray(15, '\0') + "\nok\n", true, 2, 1},
        {"corto con 16 NUL en una linea", QByteArray("ab") + QByteArray(16, '\0') + "\nok\n", false},
        {"una linea con un NUL entre 60", unNul, true, 60, 1},
        {"UTF-16 LE con marca", "\xFF\xFE" + utf16(textoLargo, true), true, 200},
        {"UTF-16 BE sin marca", utf16(textoLargo, false), true, 200},
        {"UTF-16 de caracteres de control", controles16, false},
        {"tabuladores, saltos de pagina y CR LF", tabuladores, true, 500},
        {"vacio", "", true, 0},
        {"controles pasados los primeros 64 KiB", QByteArray(kilo64() - 1, 'x') + "\n" + QByteArray(kilo64(), '\x01'), true, 2, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = escribir(c.bytes);
        LectorInterfaz l(ruta);
        EXPECT_EQ(l.abrir(), c.texto) << l.error().toStdString();
        EXPECT_EQ(l.noEsTexto(), !c.texto);
        if (!c.texto) {
            EXPECT_EQ(l.error(), "El archivo " + ruta + " no es un archivo de texto: no se recibió ninguna línea; elija el "
                                                        "archivo a recibir.");
            LineaLeida x;
            EXPECT_FALSE(l.siguiente(x));
            // The preview shows it all the same.
            LectorInterfaz vista(ruta);
            vista.setSoloTexto(false);
            EXPECT_TRUE(vista.abrir()) << vista.error().toStdString();
            EXPECT_TRUE(vista.siguiente(x));
            continue;
        }
        EXPECT_TRUE(l.error().isEmpty());
        int lineas = 0, conProblema = 0;
        for (LineaLeida x; l.siguiente(x);) {
            ++lineas;
            conProblema += !x.problema.isEmpty();
        }
        EXPECT_TRUE(l.error().isEmpty()) << l.error().toStdString();
        EXPECT_EQ(lineas, c.lineas);
        EXPECT_EQ(conProblema, c.conProblema);
    }
    // The whole-file reading refuses it too.
    QStringList todas;
    QString error;
    EXPECT_FALSE(ArchivoTexto::leer(escribir(programa), todas, &error));
    EXPECT_TRUE(error.contains("no es un archivo de texto")) << error.toStdString();
}

// Names that lead to no ordinary file: the reader every reception uses, and
// the whole-file reader, refuse them at once with the message that says what
// they are. None of them may wait: opening a FIFO for reading waits for a
// writer for good and /dev/zero never ends, so each case runs in a child
// process that an alarm ends, and a wait fails the test instead of holding
// the suite.
TEST_F(Lectura, LoQueNoEsUnArchivoComunSeRechazaSinEsperar)
{
    const QString fifo = dir.filePath("tuberia.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    const QString aFifo = dir.filePath("enlace-a-tuberia.txt");
    ASSERT_TRUE(QFile::link(fifo, aFifo));
    const QString socket = dir.filePath("socket.txt");
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0) << std::strerror(errno);
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    const QByteArray ruta = QFile::encodeName(socket);
    ASSERT_LT(size_t(ruta.size()), sizeof direccion.sun_path);
    std::memcpy(direccion.sun_path, ruta.constData(), size_t(ruta.size()));
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&direccion), sizeof direccion), 0) << std::strerror(errno);
    ASSERT_EQ(::listen(s, 1), 0);

    const struct {
        QString ruta;
        const char* queEs;
    } casos[] = {
        {fifo, "una tubería con nombre (FIFO)"},
        {aFifo, "una tubería con nombre (FIFO)"},
        {socket, "un socket"},
        {QStringLiteral("/dev/null"), "un dispositivo de caracteres"},
        {QStringLiteral("/dev/zero"), "un dispositivo de caracteres"},
    };
    for (const auto& c : casos) {
        const QString esperado = "El archivo " + c.ruta + " es " + QString::fromUtf8(c.queEs) +
                                 ", no un archivo de interfaz: elija el archivo a recibir.";
        auto probar = [&] {
            ::alarm(60); // only a wait takes this long
            LectorInterfaz l(c.ruta);
            const bool abierto = l.abrir();
            std::fprintf(stderr, "%s\n", qPrintable(l.error()));
            if (abierto || l.error() != esperado) std::_Exit(1);
            LineaLeida x;
            if (l.siguiente(x)) std::_Exit(2);
            QStringList lineas{"x"};
            QString error;
            if (ArchivoTexto::leer(c.ruta, lineas, &error) || !lineas.isEmpty() || error != esperado) std::_Exit(3);
            std::_Exit(0);
        };
        EXPECT_EXIT(probar(), ::testing::ExitedWithCode(0), "") << c.ruta.toStdString();
    }
    ::close(s);
}

// A name another program keeps switching between an interface file and a
// FIFO while the reception opens it: each opening reads the file or refuses
// the FIFO, and none waits for a writer (in a child process an alarm ends).
TEST_F(Lectura, UnNombreQueCambiaAUnaTuberiaNoHaceEsperar)
{
    const QString texto = escribir("15/03/2026;FC;0001-00000001-A\r\n", "ventas.txt");
    const QString fifo = dir.filePath("tuberia");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    const QByteArray nombre = QFile::encodeName(dir.filePath("interfaz.txt"));
    const QByteArray nuevo = QFile::encodeName(dir.filePath("nuevo"));
    const QByteArray destinos[] = {QFile::encodeName(texto), QFile::encodeName(fifo)};
    ASSERT_EQ(::symlink(destinos[0].constData(), nombre.constData()), 0);
    auto probar = [&] {
        ::alarm(120); // only a wait takes this long
        std::atomic<bool> seguir{true};
        std::thread cambios([&] {
            for (int i = 0; seguir.load(); ++i) {
                ::unlink(nuevo.constData());
                if (::symlink(destinos[i % 2].constData(), nuevo.constData()) == 0)
                    ::rename(nuevo.constData(), nombre.constData());
            }
        });
        int leidos = 0, rechazados = 0, otros = 0;
        for (int i = 0; i < 3000; ++i) {
            LectorInterfaz l(QFile::decodeName(nombre));
            LineaLeida x;
            if (l.abrir() && l.siguiente(x) && x.texto.startsWith("15/03/2026")) ++leidos;
            else if (l.error().contains("es una tubería con nombre (FIFO), no un archivo de interfaz")) ++rechazados;
            else ++otros;
        }
        seguir = false;
        cambios.join();
        std::fprintf(stderr, "leidos %d, rechazados %d, otros %d\n", leidos, rechazados, otros);
        std::_Exit(leidos > 0 && otros == 0 ? 0 : 1);
    };
    EXPECT_EXIT(probar(), ::testing::ExitedWithCode(0), "");
}

// Run by an unprivileged user (root reads every file): a child process gives up root first.
TEST_F(Lectura, ArchivoSinPermisoDeLectura)
{
    const QString ruta = escribir("a\n");
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString esperado = "No se puede leer el archivo " + ruta + ": permiso denegado";
    auto probar = [&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        LectorInterfaz l(ruta);
        if (l.abrir()) std::_Exit(1);
        const QStringList m = l.error().split(u'\n');
        std::fprintf(stderr, "%s\n", qPrintable(l.error()));
        std::_Exit(m.size() == 2 && m[0] == esperado && !m[1].isEmpty() ? 0 : 2);
    };
    EXPECT_EXIT(probar(), ::testing::ExitedWithCode(0), "permiso denegado");
}

// The preview's rows: the number as listed and the line as the reader decodes
// it, a line over the cap by its problem; every line shown, empty ones too,
// whatever the encoding and the line ends, also past the reader's buffer and
// for a file that is not text. Each row also reads as a straight pass of the
// reader gives the line (the rows are read again from the file when shown).
TEST_F(Lectura, VistaPreviaMuestraCadaLineaComoLaLeeElLector)
{
    const auto utf16 = [](const QString& s, bool le) {
        QByteArray b;
        for (QChar c : s) {
            const char alto = char(c.unicode() >> 8), bajo = char(c.unicode() & 0xFF);
            b += le ? bajo : alto;
            b += le ? alto : bajo;
        }
        return b;
    };
    const QString larga(65537, u'x');
    const QString problemaLarga = q("La línea tiene 65537 caracteres, más que el máximo de 65536");
    QStringList muchas; // past several of the reader's 64 KiB buffers
    for (int i = 1; i <= 3000; ++i) muchas << q("renglón %1 ñandú €").arg(i);
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        QStringList contenido; // empty: only the straight pass decides
    };
    const Caso casos[] = {
        {"vacío", "", {}},
        {"UTF-8 con marca, fines mezclados y una línea vacía", "\xEF\xBB\xBFuno\r\ndos\rtr\xC3\xA9s\n\r\ncuatro",
         {"uno", "dos", q("trés"), "", "cuatro"}},
        {"UTF-16 LE con marca, sólo CR", utf16(q("\xEF\xBB\xBF" "año\rdos\r\r€ fin\r"), true), {q("año"), "dos", "", q("€ fin")}},
        {"UTF-16 BE sin marca, CR LF", utf16(QStringLiteral("uno\r\ndos"), false), {"uno", "dos"}},
        {"Windows-1252", "uno\nA\xD1O\r\x80 fin", {"uno", q("AÑO"), q("€ fin")}},
        {"un byte no válido tras la marca UTF-8", "\xEF\xBB\xBF" "bien\nm\xFF" "al\n", {"bien", q("m\xEF\xBF\xBD" "al")}},
        {"un carácter nulo", QByteArray("a\0b\nc", 5), {QString("a") + QChar(0) + "b", "c"}},
        {"demasiado larga", "antes\n" + larga.toLatin1() + "\r\ndespu\xC3\xA9s", {"antes", problemaLarga, q("después")}},
        {"demasiado larga en UTF-16, sólo CR", utf16(q("\xEF\xBB\xBF" "antes\r") + larga + q("\rúltima"), true),
         {"antes", problemaLarga, q("última")}},
        {"no es texto", QByteArray(40, '\x01') + "\nz", {QString(40, QChar(1)), "z"}},
        {"muchas líneas en UTF-16 BE, sólo CR", utf16(q("\xEF\xBB\xBF") + muchas.join(u'\r'), false), muchas},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = escribir(c.bytes);
        QStringList recta;
        {
            LectorInterfaz l(ruta);
            l.setSoloTexto(false);
            ASSERT_TRUE(l.abrir());
            LineaLeida x;
            while (l.siguiente(x)) recta << (x.texto.isEmpty() && !x.problema.isEmpty() ? x.problema : x.texto);
        }
        EXPECT_EQ(recta, c.contenido);
        ModeloVistaPrevia m;
        ASSERT_TRUE(m.cargar(ruta));
        ASSERT_EQ(m.rowCount(), c.contenido.size());
        ASSERT_EQ(m.columnCount(), 2);
        EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Linea");
        EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Contenido");
        // From the last row up, as a view scrolled to the end asks for them.
        for (int i = m.rowCount() - 1; i >= 0; --i) {
            EXPECT_EQ(m.index(i, 0).data().toString(), texto::str(qint64(i) + 1)) << "fila " << i;
            EXPECT_EQ(m.index(i, 1).data().toString(), c.contenido[i]) << "fila " << i;
        }
    }
}

// The preview keeps the file open while it shows it, and only then: emptied,
// or showing another file, the file is closed; a file it cannot show leaves
// no rows of the previous one.
TEST_F(Lectura, VistaPreviaCierraElArchivoQueDejaDeMostrar)
{
    const auto abiertos = [](const QString& ruta) {
        int n = 0;
        const QString real = QFileInfo(ruta).canonicalFilePath();
        for (const QFileInfo& f : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
            n += f.symLinkTarget() == real;
        return n;
    };
    const QString a = escribir("uno\ndos\n", "a.txt");
    const QString b = escribir("tres\n", "b.txt");
    ModeloVistaPrevia m;
    ASSERT_TRUE(m.cargar(a));
    EXPECT_EQ(abiertos(a), 1);
    ASSERT_TRUE(m.cargar(b));
    EXPECT_EQ(abiertos(a), 0);
    EXPECT_EQ(abiertos(b), 1);
    EXPECT_EQ(m.index(0, 1).data().toString(), "tres");
    m.limpiar();
    EXPECT_EQ(abiertos(b), 0);
    EXPECT_EQ(m.rowCount(), 0);
    ASSERT_TRUE(m.cargar(a));
    EXPECT_FALSE(m.cargar(dir.filePath("no_esta.txt")));
    EXPECT_FALSE(m.cargar(dir.path()));
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(abiertos(a), 0);
}

TEST(ResultadosRecepcion, TextosComoSeListanYSenales)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("v.txt");
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("uno\rdos;Pe\xF1" "a\r\ntres\n");
    }
    LectorInterfaz lector(ruta);
    ASSERT_TRUE(lector.abrir());
    std::vector<ResultadosRecepcion::Fila> lote;
    LineaLeida l;
    while (lector.siguiente(l))
        lote.push_back({l.numero, l.posicion, l.largo, l.numero == 2 ? QStringLiteral("El importe debe ser mayor a cero") : QString()});
    ASSERT_EQ(lote.size(), 3u);

    ResultadosRecepcion r;
    r.fijarTextoLinea([&](qint64 p, qint64 n) { return lector.lineaEn(p, n); });
    std::vector<std::pair<int, int>> insertadasG, insertadasR;
    QObject::connect(r.modeloGrabados(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int a, int b) { insertadasG.emplace_back(a, b); });
    QObject::connect(r.modeloRechazados(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int a, int b) { insertadasR.emplace_back(a, b); });
    r.agregar(lote);
    r.agregar({{10, 0, 3, QStringLiteral("El importe debe ser mayor a cero")}});
    EXPECT_EQ(insertadasG, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(insertadasR, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
    EXPECT_EQ(r.textos(ResultadosRecepcion::Lista::Grabados), (QStringList{"Linea:  1  uno", "Linea:  3  tres"}));
    EXPECT_EQ(r.textos(ResultadosRecepcion::Lista::Rechazados),
              (QStringList{"Linea:  2  El importe debe ser mayor a cero", "Linea:  10  El importe debe ser mayor a cero"}));
    EXPECT_EQ(r.mensajesDistintos(), 1);
    const auto* m = r.modeloGrabados();
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->data(m->index(1)).toString(), "Linea:  3  tres");
    EXPECT_FALSE(m->data(m->index(2)).isValid());
    // The rejected line is still at hand by its place.
    const auto f = r.fila(ResultadosRecepcion::Lista::Rechazados, 0);
    EXPECT_EQ(lector.lineaEn(f.posicion, f.largo), q("dos;Peña"));

    int reinicios = 0;
    QObject::connect(r.modeloRechazados(), &QAbstractItemModel::modelReset, [&] { ++reinicios; });
    r.limpiar();
    EXPECT_EQ(reinicios, 1);
    EXPECT_EQ(r.modeloGrabados()->rowCount(), 0);
    EXPECT_EQ(r.cantidad(ResultadosRecepcion::Lista::Rechazados), 0);
}

TEST(ResultadosRecepcion, UnMillonDeLineasOcupanPoco)
{
    const QString mensajes[] = {
        QStringLiteral("El campo fecha no contiene datos validos"),
        QStringLiteral("El tipo de comprobante (FX) no existe, o las equivalencias no son correctas "),
        QStringLiteral("El importe debe ser mayor a cero"),
    };
    ResultadosRecepcion r;
    r.fijarTextoLinea([](qint64 p, qint64 n) { return QStringLiteral("%1/%2").arg(p).arg(n); });
    qint64 filasAvisadas = 0;
    for (auto* m : {r.modeloGrabados(), r.modeloRechazados()})
        QObject::connect(m, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int a, int b) { filasAvisadas += b - a + 1; });
    constexpr qint64 kLineas = 1000000;
    std::vector<ResultadosRecepcion::Fila> lote;
    for (qint64 n = 1; n <= kLineas; ++n) {
        // Each message a fresh copy, as the posting makes them.
        lote.push_back({n, (n - 1) * 90, 88, n % 3 == 0 ? QString(mensajes[n % 9 / 3]).append(u' ').chopped(1) : QString()});
        if (lote.size() == 1000) {
            r.agregar(lote);
            lote.clear();
        }
    }
    r.agregar(lote);
    using L = ResultadosRecepcion::Lista;
    EXPECT_EQ(r.cantidad(L::Grabados) + r.cantidad(L::Rechazados), kLineas);
    EXPECT_EQ(filasAvisadas, kLineas);
    EXPECT_EQ(r.mensajesDistintos(), 3);
    // 16 bytes a recorded line, 20 a rejected one, and the arrays' spare room.
    const double porLinea = double(r.bytesOcupados()) / double(kLineas);
    EXPECT_LE(porLinea, 40.0) << porLinea;
    EXPECT_EQ(r.texto(L::Rechazados, 0), "Linea:  3  " + mensajes[3 % 9 / 3]);
    EXPECT_EQ(r.texto(L::Grabados, 0), "Linea:  1  0/88");
    EXPECT_EQ(r.modeloRechazados()->data(r.modeloRechazados()->index(333332)).toString(),
              "Linea:  999999  " + mensajes[999999 % 9 / 3]);
}

} // namespace
