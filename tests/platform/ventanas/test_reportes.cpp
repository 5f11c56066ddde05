// The report mechanism: the recording double, real PDFs read back with
// pdftotext, and the engine's selections run on both backends.
#include "BaseDePrueba.h"
#include "Dialogos.h"
#include "MotorReportes.h"
#include "Reportes.h"
#include "ReportesQt.h"
#include "TBarRep.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::plataforma;

namespace {

// The text of a PDF as pdftotext lays it out; "" when the tool is missing.
QString textoPdf(const QString& archivo)
{
    // Runs pdftotext with -layout and "-" as the output, so the text comes back on standard
    // output. A run that does not finish within 60 seconds or exits non-zero gives an empty
    // string, and every caller asserts that the text is not empty, so a missing tool fails the
    // test instead of letting it pass on no text.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    // Decoded as UTF-8 so that accented words such as "Página" and "renglón" match the QString
    // literals the tests search for.
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Builds a three-column report whose rows are produced only when the backend calls filas with a
// sink. Row i gives a user code zero-padded to four digits, i * 10 and a detail line; for i = 3
// that is "USR0003", "30", "renglón 3", as checked further down.
Reporte reporteDeFilas(int n)
{
    Reporte r;
    r.titulo = QStringLiteral("Listado de Prueba");
    r.encabezado = {QStringLiteral("Empresa: ACME S.A."), QStringLiteral("Desde: 01/01/2026")};
    r.columnas = {{QStringLiteral("Usuario"), 12}, {QStringLiteral("Importe"), 10, true}, {QStringLiteral("Detalle"), 30}};
    // n is captured by value, so the producer still works after reporteDeFilas has returned. A
    // false from the sink stops the loop at once, so no rows are produced after the backend
    // refuses one.
    r.filas = [n](const SumideroFilas& s) {
        for (int i = 1; i <= n; ++i)
            if (!s({QStringLiteral("USR%1").arg(i, 4, 10, QLatin1Char('0')), QString::number(i * 10), QStringLiteral("renglón %1").arg(i)}))
                return;
    };
    return r;
}

TEST(Reportes, ElDobleRegistraTituloCabecerasYFilas)
{
    // The recording double is installed only around the emission and removed before the assertions
    // run. An ASSERT that returns early therefore never leaves the global report service pointing
    // at this local object.
    ReportesGuion guion;
    instalarReportes(&guion);
    const ResultadoReporte r = reportes().emitir(reporteDeFilas(3), DestinoReporte::Archivo, QStringLiteral("/tmp/x.pdf"));
    instalarReportes(nullptr);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.filas, 3);
    ASSERT_EQ(guion.emitidos.size(), 1);
    const auto& e = guion.emitidos[0];
    EXPECT_EQ(e.titulo, "Listado de Prueba");
    EXPECT_EQ(e.cabeceras, (QStringList{"Usuario", "Importe", "Detalle"}));
    ASSERT_EQ(e.filas.size(), 3);
    EXPECT_EQ(e.filas[2], (QStringList{"USR0003", "30", "renglón 3"}));
    EXPECT_EQ(e.destino, DestinoReporte::Archivo);
    EXPECT_EQ(e.archivo, "/tmp/x.pdf");

    // With error set, the double fails the next emission with that text. It has to be installed
    // again because it was removed after the first emission.
    guion.error = QStringLiteral("sin papel");
    instalarReportes(&guion);
    const ResultadoReporte f = reportes().emitir(reporteDeFilas(1), DestinoReporte::Impresora);
    instalarReportes(nullptr);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.error, "sin papel");
}

// A real PDF: every page carries the title, the header lines, the column heads
// and its number; the rows come out in order, a cell longer than its column
// going on over the next lines within it.
TEST(Reportes, PdfLeidoDeVuelta)
{
    // The temporary directory and the PDF inside it are deleted when the test ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("prueba.pdf"));
    // Switches to the Qt backend, so emitir writes a real PDF instead of recording the call.
    usarReportesQt();
    Reporte r = reporteDeFilas(150);
    // Wraps the original producer, captured by value as base. All 150 numbered rows come first,
    // then two more: one whose first cell is longer than its 12-character column, and one whose
    // detail is exactly 30 D's followed by a blank-free word.
    r.filas = [base = r.filas](const SumideroFilas& s) {
        base(s);
        s({QStringLiteral("UN NOMBRE MUY LARGO QUE NO CABE"), QStringLiteral("1"), QStringLiteral("x")});
        s({QStringLiteral("CORTO"), QStringLiteral("2"), QString(30, u'D') + QStringLiteral("FIN")}); // one word past 30
    };
    const ResultadoReporte res = reportes().emitir(r, DestinoReporte::Archivo, pdf);
    ASSERT_TRUE(res.ok) << res.error.toStdString();
    // 150 generated rows plus the two appended ones give 152.
    EXPECT_EQ(res.filas, 152);
    EXPECT_GE(res.paginas, 2);
    const QString texto = textoPdf(pdf);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
    // pdftotext ends each page with a form feed. SkipEmptyParts drops the empty piece after the
    // last feed, so the list holds one entry per printed page.
    const QStringList paginas = texto.split(QChar(u'\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), res.paginas);
    for (int i = 0; i < paginas.size(); ++i) {
        const QString& p = paginas[i];
        EXPECT_TRUE(p.contains("Listado de Prueba")) << i;
        EXPECT_TRUE(p.contains("Empresa: ACME S.A.")) << i;
        // \s+ accepts whatever spacing the layout puts between the column heads.
        EXPECT_TRUE(p.contains(QRegularExpression("Usuario\\s+Importe\\s+Detalle"))) << i;
        // The index is zero-based and the page numbers start at 1.
        EXPECT_TRUE(p.contains(QStringLiteral("Página %1").arg(i + 1))) << i;
    }
    // The \b after the number keeps "renglón 1" from matching inside "renglón 10" or "renglón
    // 150".
    EXPECT_TRUE(texto.contains(QRegularExpression("USR0001\\s+10\\s+renglón 1\\b")));
    EXPECT_TRUE(texto.contains(QRegularExpression("USR0150\\s+1500\\s+renglón 150\\b")));
    // Checks order by first occurrence. USR0001 also starts "USR0010", but that row comes later,
    // so the first hit is still row 1.
    EXPECT_LT(texto.indexOf("USR0001"), texto.indexOf("USR0002"));
    EXPECT_LT(texto.indexOf("USR0149"), texto.indexOf("USR0150"));
    // "UN NOMBRE MUY LARGO QUE NO CABE" in 12 characters: broken at blanks, nothing lost.
    EXPECT_TRUE(texto.contains(QRegularExpression("UN NOMBRE\\s+1\\s+x\\s*\\n\\s*MUY LARGO\\s*\\n\\s*QUE NO CABE\\s*\\n")))
        << texto.right(400).toStdString();
    // The 30 D's fill the Detalle column exactly, so "FIN" has to go on to the next line alone.
    EXPECT_TRUE(texto.contains(QRegularExpression("CORTO\\s+2\\s+D{30}\\s*\\n\\s*FIN\\s*\\n"))) << texto.right(400).toStdString();
}

// Without column heads and with the page header off, the lines follow one
// another: no title, no page number.
TEST(Reportes, LineasSinCabeceraDePagina)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lineas.pdf"));
    usarReportesQt();
    // A report made only of free lines, with the page header turned off. Its title must therefore
    // never be printed.
    Reporte r;
    r.titulo = QStringLiteral("NO APARECE");
    r.cabeceraEnPaginas = false;
    // Going by the date-block case below, the second field is the starting column. "dos" at column
    // 5 is indented, while the empty text gives a blank line.
    r.lineas = {{QStringLiteral("Encabezado"), 1, 10, true, true}, {QString(), 1, 8}, {QStringLiteral("uno"), 1, 8}, {QStringLiteral("dos"), 5, 8}};
    const ResultadoReporte res = reportes().emitir(r, DestinoReporte::Archivo, pdf);
    ASSERT_TRUE(res.ok);
    const QString texto = textoPdf(pdf);
    EXPECT_TRUE(texto.contains("Encabezado"));
    // \s+ before "dos" requires leading blanks on its line, which is the indent from column 5.
    EXPECT_TRUE(texto.contains(QRegularExpression("uno\\s*\\n\\s+dos")));
    EXPECT_FALSE(texto.contains("NO APARECE"));
    EXPECT_FALSE(texto.contains("Página"));
}

// A printed word: its text and where it lies on the page, in points.
struct PalabraImpresa {
    // Positions come from pdftotext's bounding boxes, in the same units as the page width read
    // with them.
    QString texto;
    double xMin = 0, xMax = 0, yMin = 0;
};

// The words of a PDF's pages as pdftotext -bbox finds them, and the pages' width.
QList<PalabraImpresa> palabrasPdf(const QString& archivo, double* anchoPagina)
{
    // -bbox prints an XHTML page: a page element carrying the width, and one word element per word
    // with its box.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), archivo, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Only the first page element is read. Without a match, *anchoPagina keeps the value the
    // caller gave it.
    const QRegularExpressionMatch pagina = QRegularExpression(QStringLiteral("<page width=\"([0-9.]+)\"")).match(html);
    if (pagina.hasMatch()) *anchoPagina = pagina.captured(1).toDouble();
    QList<PalabraImpresa> r;
    // Static, so the pattern is compiled once for every call. It captures xMin, yMin, xMax and the
    // word in that order; yMax is matched but not captured.
    static const QRegularExpression palabra(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (auto it = palabra.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString t = m.captured(4);
        // Undoes the XML escapes. &amp; is replaced last so that an escaped "&amp;lt;" becomes the
        // text "&lt;" and not "<".
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // The captures are passed in the field order texto, xMin, xMax, yMin, which is captures 4,
        // 1, 3 and 2.
        r << PalabraImpresa{t, m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble()};
    }
    return r;
}

// A text without its blanks and line breaks: a line that goes on over the next
// ones reads the same, whatever its continuation's indent.
QString sinBlancos(QString t)
{
    // Removes every run of whitespace, so a line wrapped at any point, with any indent, compares
    // equal to the unwrapped original.
    t.remove(QRegularExpression(QStringLiteral("\\s+")));
    return t;
}

// Appends the seed with %1 replaced by 0, 1, 2 and so on until the text reaches largo, then cuts
// it to exactly largo. "palabra%1 " gives "palabra0 palabra1 …" cut at 200 characters.
QString lineaLarga(const QString& semilla, int largo)
{
    QString t;
    for (int i = 0; t.size() < largo; ++i) t += semilla.arg(i);
    return t.left(largo);
}

// Whatever the line's length, its column or the page's orientation, nothing
// is printed past the right margin and nothing is lost: a line that does not
// fit goes on over the next ones; a date block at column 60 moves left as one
// and keeps each of its lines whole; a column wider than the page is narrowed
// to the page.
TEST(Reportes, NadaSePierdeEnElMargenDerecho)
{
    const QString fecha = QStringLiteral("Fecha: miércoles, 30 de septiembre de 2026"), hora = QStringLiteral("Hora: 06:12");
    // conBlancos has blanks to break at. sinCortes has none, so it can only be cut inside a word.
    const QString conBlancos = lineaLarga(QStringLiteral("palabra%1 "), 200);
    const QString sinCortes = lineaLarga(QStringLiteral("01/03/2026;FC;0001-%1;CLI001;1000.00;"), 200);
    // 300 characters for the 200-wide Detalle column, which is itself wider than the page.
    const QString celdaLarga = lineaLarga(QStringLiteral("detalle %1 de la fila "), 300);
    struct Caso {
        const char* nombre;
        Reporte reporte;
        QStringList textos;      // each must be read back whole (blanks aside)
        QStringList enUnaLinea;  // and these on one line, as given
    };
    // Makes a report of free lines only, with the page header off and landscape when asked.
    auto lineas = [](QList<LineaImpresa> l, bool apaisado = false) {
        Reporte r;
        r.titulo = QStringLiteral("Listado");
        r.cabeceraEnPaginas = false;
        r.apaisado = apaisado;
        r.lineas = std::move(l);
        return r;
    };
    // The title (160 characters), the header line (260) and the columns (20 + 200) are all wider
    // than a page.
    Reporte tabla;
    tabla.titulo = lineaLarga(QStringLiteral("Un título que no cabe en una línea %1 "), 160);
    tabla.encabezado = {lineaLarga(QStringLiteral("Rango de cuentas %1 hasta la siguiente "), 260)};
    tabla.columnas = {{QStringLiteral("Cuenta"), 20}, {QStringLiteral("Detalle"), 200}};
    tabla.filas = [celdaLarga](const SumideroFilas& s) { s({QStringLiteral("110201001"), celdaLarga}); };
    const Caso casos[] = {
        {"bloque de fecha en la columna 60",
         lineas({{QString(), 1, 10, true, true}, {fecha, 60, 10, true, true}, {hora, 60, 10, true, true},
                 {QStringLiteral("LISTADO TESTIGO"), 1, 10, true, true}}),
         {fecha, hora},
         {fecha, hora}},
        {"líneas largas en cuerpo 8",
         lineas({{conBlancos, 1, 8}, {sinCortes, 1, 8}, {conBlancos, 30, 8}, {sinCortes, 1, 14, true}}),
         {conBlancos, sinCortes},
         {}},
        {"apaisado", lineas({{conBlancos + conBlancos, 1, 8}, {fecha, 150, 10, true, true}}, true), {conBlancos + conBlancos, fecha}, {fecha}},
        {"tabla más ancha que la hoja", tabla, {tabla.titulo, tabla.encabezado[0], celdaLarga}, {}},
    };
    usarReportesQt();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh directory for each case, so the PDF that is read back is always the one just
        // written.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("margen.pdf"));
        const ResultadoReporte res = reportes().emitir(c.reporte, DestinoReporte::Archivo, pdf);
        ASSERT_TRUE(res.ok) << res.error.toStdString();
        const QString texto = textoPdf(pdf);
        ASSERT_FALSE(texto.isEmpty()) << "pdftotext";
        // Whole-text checks ignore blanks and breaks, so wrapping may happen anywhere. The
        // enUnaLinea check runs on the raw text and so requires the text unbroken on one line.
        for (const QString& t : c.textos) EXPECT_TRUE(sinBlancos(texto).contains(sinBlancos(t))) << t.toStdString();
        for (const QString& t : c.enUnaLinea) EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();

        // Every word between the margins (15 mm at the left, 12 mm at the right).
        double ancho = 0;
        const QList<PalabraImpresa> palabras = palabrasPdf(pdf, &ancho);
        ASSERT_FALSE(palabras.isEmpty());
        // 72 points per inch over 25.4 mm per inch makes 1 mm about 2.835 pt. That puts the left
        // limit near 42.5 pt and the right one about 34.0 pt inside the page width, with 0.5 pt
        // allowed for rounding.
        const double mm = 72.0 / 25.4;
        for (const PalabraImpresa& p : palabras) {
            EXPECT_GE(p.xMin, 15 * mm - 0.5) << p.texto.toStdString();
            EXPECT_LE(p.xMax, ancho - 12 * mm + 0.5) << p.texto.toStdString();
        }
        // The lines of a block start together.
        if (!c.enUnaLinea.isEmpty() && c.enUnaLinea.contains(hora)) {
            // The sentinels differ by more than the tolerance, so a word that is not found makes
            // EXPECT_NEAR fail instead of passing by chance.
            double xFecha = -1, xHora = -2;
            for (const PalabraImpresa& p : palabras) {
                if (p.texto == QStringLiteral("Fecha:")) xFecha = p.xMin;
                if (p.texto == QStringLiteral("Hora:")) xHora = p.xMin;
            }
            EXPECT_NEAR(xFecha, xHora, 0.5);
        }
    }
}

TEST(Reportes, ArchivoQueNoSePuedeEscribir)
{
    usarReportesQt();
    // The parent folder does not exist. Failure is expected as a result carrying a message, not as
    // a thrown exception.
    const ResultadoReporte res =
        reportes().emitir(reporteDeFilas(1), DestinoReporte::Archivo, QStringLiteral("/no/existe/carpeta/x.pdf"));
    EXPECT_FALSE(res.ok);
    EXPECT_FALSE(res.error.isEmpty());
}

// The preview's print button never asks for a file name (Qt's print dialog
// lets one be typed or chosen freely, and its chooser reads the files it lists,
// the company's own among them). Without a printer installed the listing goes
// to the PDF in the documents folder, as printing does, and the preview closes.
TEST(Reportes, ImprimirDesdeLaVistaPreviaSinImpresora)
{
    // The path checked here, a fallback to a PDF, is only taken when no printer is installed.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "hay impresoras instaladas";
    // HOME points to a temporary folder and XDG_CONFIG_HOME is unset, so the documents folder
    // resolves inside it. HOME is put back before the assertions, so a failed check does not leave
    // it changed.
    QTemporaryDir casa;
    const QByteArray antes = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(casa.path()));
    qunsetenv("XDG_CONFIG_HOME"); // the documents folder from HOME
    usarReportesQt();
    // Collects the messages the report shows; they are read after emitir returns.
    GuionDialogos dlg;
    bool pedida = false, elegirArchivo = false;
    // emitir blocks inside the preview's modal loop, so this 20 ms timer is what drives the
    // preview from inside that loop.
    QTimer t;
    t.setInterval(20);
    int vueltas = 0;
    QObject::connect(&t, &QTimer::timeout, [&] {
        // Against a hang: whatever window asks after five seconds is closed unanswered.
        if (++vueltas > 250) {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                elegirArchivo = elegirArchivo || !qobject_cast<QPrintPreviewDialog*>(d);
                d->reject();
            }
            return;
        }
        // A print or file dialog means a file name was asked for. The test records that, rejects
        // the dialog and closes the preview, so emitir can return.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QPrintDialog*>(w) || qobject_cast<QFileDialog*>(w)) {
                elegirArchivo = true;
                qobject_cast<QDialog*>(w)->reject();
                for (QWidget* x : QApplication::topLevelWidgets())
                    if (auto* vista = qobject_cast<QPrintPreviewDialog*>(x)) vista->reject();
                return;
            }
        }
        // pedida ensures that Print is triggered only once.
        if (pedida) return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* vista = qobject_cast<QPrintPreviewDialog*>(w);
            if (!vista || !vista->isVisible()) continue;
            for (QAction* a : vista->findChildren<QAction*>())
                if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print")) {
                    pedida = true;
                    a->trigger();
                    return;
                }
        }
    });
    t.start();
    // The Pantalla destination with no file name opens the preview. The call returns only after
    // the preview has closed.
    const ResultadoReporte res = reportes().emitir(reporteDeFilas(3), DestinoReporte::Pantalla, QString());
    t.stop();
    qputenv("HOME", antes);
    EXPECT_TRUE(pedida);
    EXPECT_FALSE(elegirArchivo);
    EXPECT_TRUE(res.ok) << res.error.toStdString();
    ASSERT_EQ(dlg.mostrados.size(), 1);
    EXPECT_TRUE(dlg.mostrados[0].texto.startsWith("No hay una impresora instalada. El listado se guardó en el archivo " + casa.path()))
        << dlg.mostrados[0].texto.toStdString();
    // Exactly one PDF must have been written to Documents under the temporary home.
    const QStringList pdfs = QDir(casa.path() + "/Documents").entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(textoPdf(casa.path() + "/Documents/" + pdfs[0]).contains("USR0003"));
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<QPrintPreviewDialog*>(w) && w->isVisible());
}

// ---- The engine's selection ----

TEST(MotorReportes, ArmaFormula)
{
    // The field is given in braces and in mixed case. The expected conditions use it in upper
    // case, without braces or parentheses.
    const QString usuario = QStringLiteral("{Control_Acceso.NombreUsuario}");
    const QString ingreso = QStringLiteral("({control_acceso.ingreso})");
    struct Caso {
        QList<CriterioReporte> criterios;
        QString condicion; // expected, "" for none
        Params parametros;
        QString error; // expected start of the error text
    };
    // d2 is the midnight after the upper date. The upper date becomes a strict < bound on it, so
    // the whole last day is included.
    const QDateTime d1(QDate(2026, 3, 1), QTime(0, 0)), d2(QDate(2026, 4, 1), QTime(0, 0));
    // Empty limits give no condition, and two limits join as "(first) AND second". Blanks are
    // trimmed, so "  B " binds "B". Reversed or invalid dates, a field that is not a braced name,
    // and criterion type 3 are refused, each leaving the formula empty.
    const Caso casos[] = {
        {{{"", "", usuario, CRITERIO_TEXTO}, {"", "", ingreso, CRITERIO_FECHA}}, "", {}, ""},
        {{{"A", "M", usuario, CRITERIO_TEXTO}},
         "(CONTROL_ACCESO.NOMBREUSUARIO >= ?) AND CONTROL_ACCESO.NOMBREUSUARIO <= ?", {"A", "M"}, ""},
        {{{"  B ", "", usuario, CRITERIO_TEXTO}}, "CONTROL_ACCESO.NOMBREUSUARIO >= ?", {"B"}, ""},
        {{{"", "31/03/2026", ingreso, CRITERIO_FECHA}}, "CONTROL_ACCESO.INGRESO < ?", {d2}, ""},
        {{{"01/03/2026", "31/03/2026", ingreso, CRITERIO_FECHA}},
         "(CONTROL_ACCESO.INGRESO >= ?) AND CONTROL_ACCESO.INGRESO < ?", {d1, d2}, ""},
        {{{"31/03/2026", "01/03/2026", ingreso, CRITERIO_FECHA}}, "", {}, "La fecha desde es mayor que la fecha Hasta"},
        {{{"32/03/2026", "", ingreso, CRITERIO_FECHA}}, "", {}, "La fecha ingresada no es correcta"},
        {{{"A", "", "{x.y'; DROP TABLE t}", CRITERIO_TEXTO}}, "", {}, "El campo del reporte no es válido"},
        {{{"A", "", "Control_Acceso.NombreUsuario", CRITERIO_TEXTO}}, "", {}, "El campo del reporte no es válido"},
        {{{"1", "", usuario, 3}}, "", {}, "Tipo de criterio no admitido"},
    };
    // One engine serves every case, while each case gets its own formula and error string.
    MotorReportes motor;
    for (const Caso& c : casos) {
        FormulaReporte f;
        QString error;
        const bool ok = motor.ArmaFormula(c.criterios, f, error);
        // The lower limit is streamed so that a failing case can be identified.
        EXPECT_EQ(ok, c.error.isEmpty()) << c.criterios[0].desde.toStdString();
        // Errors are compared only by how they start.
        EXPECT_TRUE(c.error.isEmpty() ? error.isEmpty() : error.startsWith(c.error)) << error.toStdString();
        EXPECT_EQ(f.condicion, c.condicion);
        EXPECT_EQ(f.parametros, c.parametros);
    }
}

TEST(TBarRep, TeclasYEstado)
{
    TBarRep t;
    EXPECT_EQ(t.objectName(), "TBarRep1");
    EXPECT_EQ(TBarRep::claves(), (QStringList{"PANTALLA", "IMPRESORA", "CERRAR", "CONSULTAR"}));
    QStringList clics;
    QObject::connect(&t, &TBarRep::ButtonClick, [&](const QString& k) { clics << k; });
    // With the state off, F6 is refused and emits nothing, while F7 and F8 still act. With it on,
    // F6 and F10 act too. Going by the clicks recorded, the keys map to PANTALLA, IMPRESORA,
    // CONSULTAR and CERRAR.
    t.setEstado1(false);
    EXPECT_FALSE(t.Tecla(Qt::Key_F6));
    EXPECT_TRUE(t.Tecla(Qt::Key_F7));
    EXPECT_TRUE(t.Tecla(Qt::Key_F8));
    t.setEstado1(true);
    EXPECT_TRUE(t.estado1());
    EXPECT_TRUE(t.Tecla(Qt::Key_F6));
    EXPECT_TRUE(t.Tecla(Qt::Key_F10));
    // The button is looked up by a lower-case key, yet its click reports the upper-case key.
    t.boton("impresora")->trigger();
    EXPECT_EQ(clics, (QStringList{"PANTALLA", "IMPRESORA", "CONSULTAR", "CERRAR", "IMPRESORA"}));
}

// A report defined in code, run on both backends with a selection of bound values.
class MotorReportesBD : public prueba::BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // The double is installed before the report runs, so GeneraReporte records into guion
        // instead of printing.
        instalarReportes(&guion);
        // Registered in lower case, but requested as "RP_PRUEBA" too. The first list holds the
        // fields a selection may name; any other field makes GeneraReporte throw.
        registrarReporte(QStringLiteral("rp_prueba"),
                         {{QStringLiteral("CONTROL_ACCESO.NOMBREUSUARIO"), QStringLiteral("CONTROL_ACCESO.INGRESO")},
                          [](const PedidoReporte& p) {
                              Reporte r;
                              r.titulo = QStringLiteral("Prueba");
                              r.encabezado = {p.formulas.value(QStringLiteral("EMPRESA"))};
                              r.columnas = {{QStringLiteral("Usuario"), 20}};
                              r.filas = [p](const SumideroFilas& s) {
                                  QString sql = QStringLiteral("SELECT NombreUsuario FROM CONTROL_ACCESO");
                                  // The condition is added only for a non-empty selection. Its
                                  // values travel as bound parameters, so a quote in a value
                                  // cannot break the statement.
                                  if (!p.seleccion.vacia()) sql += QStringLiteral(" WHERE ") + p.seleccion.condicion;
                                  // Ordering by ID returns the users in the order they were
                                  // inserted.
                                  Recordset rs = p.con->ObtenerRecordset(sql + QStringLiteral(" ORDER BY ID"), p.seleccion.parametros);
                                  for (; !rs.eof(); rs.siguiente())
                                      if (!s({rs.texto(QStringLiteral("NombreUsuario"))})) return;
                              };
                              return r;
                          }});
        // BETO sits at the last second of the upper day and CARLA at the first instant of the next
        // one, which tests the exclusive bound. O'HARA carries a quote.
        for (const auto& [nombre, ingreso] : std::vector<std::pair<QString, QDateTime>>{
                 {"ANA", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
                 {"BETO", QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59))},
                 {"CARLA", QDateTime(QDate(2026, 4, 1), QTime(0, 0))},
                 {"O'HARA", QDateTime(QDate(2026, 2, 28), QTime(12, 0))}})
            con().Insertar(QStringLiteral("CONTROL_ACCESO"), {{"NombreUsuario", nombre}, {"INGRESO", ingreso}});
    }
    void TearDown() override
    {
        // Removed before the base teardown, so no later test records into this object.
        instalarReportes(nullptr);
        BaseDePrueba::TearDown();
    }
    // Builds the formula and clears earlier emissions, so entry 0 is this run. It then returns the
    // first column of that run's rows, or nothing when no report was emitted.
    QStringList usuarios(const QList<CriterioReporte>& c)
    {
        MotorReportes motor;
        FormulaReporte f;
        QString error;
        EXPECT_TRUE(motor.ArmaFormula(c, f, error)) << error.toStdString();
        guion.emitidos.clear();
        // The formula key is passed in lower case while the report reads "EMPRESA". The header
        // check below depends on that lookup succeeding.
        motor.GeneraReporte(con(), QStringLiteral("RP_PRUEBA"), {}, f, {{"empresa", "La 'Empresa'"}});
        QStringList r;
        for (const QStringList& fila : guion.emitidos.value(0).filas) r << fila.value(0);
        return r;
    }
    ReportesGuion guion;
};

TEST_P(MotorReportesBD, SeleccionPorRangos)
{
    const QString u = QStringLiteral("{Control_Acceso.NombreUsuario}"), i = QStringLiteral("({control_acceso.ingreso})");
    struct Caso { QString ud, uh, fd, fh; QStringList esperado; };
    const Caso casos[] = {
        {"", "", "", "", {"ANA", "BETO", "CARLA", "O'HARA"}},
        {"", "", "01/03/2026", "31/03/2026", {"ANA", "BETO"}}, // whole days, both ends
        {"", "", "01/04/2026", "", {"CARLA"}},                  // open end
        {"", "", "", "28/02/2026", {"O'HARA"}},
        {"B", "CARLA", "", "", {"BETO", "CARLA"}},
        {"o'hara", "o'hara", "", "", {"O'HARA"}}, // a quote is a value, any case
    };
    for (const Caso& c : casos)
        EXPECT_EQ(usuarios({{c.ud, c.uh, u, CRITERIO_TEXTO}, {c.fd, c.fh, i, CRITERIO_FECHA}}), c.esperado)
            << c.ud.toStdString() << " " << c.fd.toStdString();
    // After the loop, guion holds the last run, and the quoted company name must appear unchanged
    // in its header.
    EXPECT_EQ(guion.emitidos.value(0).encabezado, QStringList{"La 'Empresa'"});
}

TEST_P(MotorReportesBD, CampoOReporteDesconocidoNoEjecutaNada)
{
    MotorReportes motor;
    FormulaReporte f;
    QString error;
    // The formula builds fine, but the field is not among those registered for the report, so
    // generation must throw.
    ASSERT_TRUE(motor.ArmaFormula({{"A", "", "{Control_Acceso.Maquina}", CRITERIO_TEXTO}}, f, error));
    EXPECT_THROW(motor.GeneraReporte(con(), QStringLiteral("rp_prueba"), {}, f), ErrorVexa);
    EXPECT_THROW(motor.GeneraReporte(con(), QStringLiteral("rp_no_existe"), {}, FormulaReporte()), ErrorVexa);
    // Neither failure may emit anything.
    EXPECT_TRUE(guion.emitidos.isEmpty());
}

// Instantiates the parameterized suite once for each database backend.
VEXA_AMBOS_MOTORES(MotorReportesBD);

} // namespace
