#include "ReportesQt.h"

#include "ArchivoSQLite.h"
#include "Dialogos.h"
#include "DialogosQt.h"
#include "Entorno.h"
#include "Utilidades.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QGuiApplication>
#include <QAction>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>
#include <exception>

namespace vexa::plataforma {

namespace {

QFont fuenteFija(int puntos, bool negrita = false, bool subrayado = false)
{
    QFont f(QStringLiteral("Monospace"), puntos);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    // Report text needs no shaping: it is laid out in character cells.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setKerning(false);
    f.setBold(negrita);
    f.setUnderline(subrayado);
    return f;
}

// A text as lines of at most 'primero' characters, then 'siguientes' for the
// lines after the first: broken at the last blank that leaves a piece within
// the width, so nothing is cut off. A word longer than the next lines' width
// is split, and fills the line it starts on first. An empty text is one
// empty line.
QStringList partirTexto(QString t, int primero, int siguientes)
{
    t.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    QStringList r;
    int ancho = std::max(primero, 1);
    while (t.size() > ancho) {
        qsizetype corte = t.lastIndexOf(u' ', ancho);
        if (corte > 0) {
            qsizetype finPalabra = t.indexOf(u' ', corte + 1);
            if (finPalabra < 0) finPalabra = t.size();
            if (finPalabra - corte - 1 > std::max(siguientes, 1)) corte = ancho; // split here anyway
        }
        if (corte <= 0) corte = ancho;
        QString pieza = t.left(corte);
        while (pieza.endsWith(u' ')) pieza.chop(1);
        r << pieza;
        t = t.mid(corte);
        qsizetype blancos = 0;
        while (blancos < t.size() && t[blancos] == u' ') ++blancos;
        t.remove(0, blancos);
        ancho = std::max(siguientes, 1);
    }
    r << t;
    return r;
}

// A cell's text as the lines of its column.
QStringList partirCelda(const QString& t, int ancho) { return partirTexto(t, ancho, ancho); }

// A row laid out in character cells, one blank between columns: a cell longer
// than its column goes on over the next lines, within its column.
QStringList lineasDeCeldas(const QList<ColumnaReporte>& columnas, const QStringList& celdas)
{
    bool caben = true;
    for (int i = 0; i < columnas.size() && i < celdas.size() && caben; ++i) caben = celdas[i].size() <= columnas[i].ancho;
    if (caben) {
        // The common case, one line.
        QString s;
        for (int i = 0; i < columnas.size(); ++i) {
            const ColumnaReporte& c = columnas[i];
            QString t = i < celdas.size() ? celdas[i] : QString();
            t.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
            if (i > 0) s += u' ';
            s += c.derecha ? t.rightJustified(c.ancho) : (i + 1 < columnas.size() ? t.leftJustified(c.ancho) : t);
        }
        return {s};
    }
    std::vector<QStringList> partes;
    qsizetype alto = 1;
    for (int i = 0; i < columnas.size(); ++i) {
        partes.push_back(partirCelda(i < celdas.size() ? celdas[i] : QString(), columnas[i].ancho));
        alto = std::max(alto, partes.back().size());
    }
    QStringList lineas;
    for (qsizetype l = 0; l < alto; ++l) {
        QString s;
        for (int i = 0; i < columnas.size(); ++i) {
            const ColumnaReporte& c = columnas[i];
            const QString t = partes[size_t(i)].value(l);
            if (i > 0) s += u' ';
            s += c.derecha ? t.rightJustified(c.ancho) : (i + 1 < columnas.size() ? t.leftJustified(c.ancho) : t);
        }
        while (s.endsWith(u' ')) s.chop(1);
        lineas << s;
    }
    return lineas;
}

// How far a line that does not fit goes on over the next lines: its
// continuation starts this many characters further in.
constexpr int kSangriaContinuacion = 4;

class Dibujo {
public:
    Dibujo(const Reporte& r, QPrinter& pr, QPainter& p) : r_(r), pr_(pr), p_(p)
    {
        area_ = pr.pageLayout().paintRectPixels(pr.resolution());
        // Fonts are built once per report: a QFont built per page or per line
        // costs a font-database lookup each time.
        cuerpo_ = fuenteFija(r.puntosCuerpo);
        cabezas_ = fuenteFija(r.puntosCuerpo, true);
        pie_ = fuenteFija(8);
        titulo_ = QFont(QStringLiteral("Sans Serif"), 12);
        titulo_.setBold(true);
        encabezado_ = QFont(QStringLiteral("Sans Serif"), 9);
        p_.setFont(cuerpo_);
        const QFontMetrics m = p_.fontMetrics();
        altoCuerpo_ = m.lineSpacing();
        descensoCuerpo_ = m.descent();
        anchoCelda_ = anchoDeCelda();
        // The columns as they fit across the page: a column that would run past
        // the right margin is narrowed to what is left, and its cells go on over
        // the next lines instead of being cut.
        const int caben = caracteres(0, anchoCelda_);
        int inicio = 0;
        for (ColumnaReporte c : r_.columnas) {
            c.ancho = std::clamp(c.ancho, 1, std::max(1, caben - inicio));
            inicio += c.ancho + 1;
            columnas_ << c;
        }
        if (r_.cabeceraEnPaginas) {
            p_.setFont(pie_);
            altoPie_ = p_.fontMetrics().lineSpacing() * 2;
        }
    }

    void empezar() { nuevaPagina(false); }

    // The formatted lines. A run of lines that start at the same column past
    // the margin (a date and time block at the right) moves left as one, so
    // that each of its lines that fits the page's width fits whole, still
    // aligned; a line longer than the page goes on over the next lines from
    // its column.
    void lineasFormateadas(const QList<LineaImpresa>& lineas)
    {
        for (qsizetype i = 0; i < lineas.size();) {
            qsizetype fin = i + 1;
            if (lineas[i].columna > 1)
                while (fin < lineas.size() && lineas[fin].columna == lineas[i].columna) ++fin;
            qreal desplazar = 0, tope = area_.width();
            for (qsizetype k = i; k < fin; ++k) {
                p_.setFont(fuenteDe(lineas[k]));
                const qreal celda = anchoDeCelda();
                const qreal x = celda * (std::max(lineas[k].columna, 1) - 1);
                const qreal largo = celda * lineas[k].texto.size();
                if (largo <= area_.width()) desplazar = std::max(desplazar, x + largo - area_.width());
                tope = std::min(tope, x);
            }
            desplazar = std::clamp<qreal>(desplazar, 0, tope);
            for (qsizetype k = i; k < fin; ++k) lineaFormateada(lineas[k], desplazar);
            i = fin;
        }
    }

    void fila(const QStringList& celdas)
    {
        if (p_.font() != cuerpo_) p_.setFont(cuerpo_);
        if (columnas_.isEmpty()) {
            texto(celdas.value(0), 0, anchoCelda_, altoCuerpo_, descensoCuerpo_);
            ++filas_;
            return;
        }
        // Each cell drawn at its column (no run of blanks to draw); a cell
        // longer than its column goes on over the next lines, and a row's
        // lines stay together on one page.
        const int n = int(columnas_.size());
        if (partes_.size() != size_t(n)) partes_.resize(size_t(n));
        qsizetype alto = 1;
        for (int i = 0; i < n; ++i) {
            const QString t = i < celdas.size() ? celdas[i] : QString();
            QStringList& p = partes_[size_t(i)];
            p.clear();
            if (t.size() <= columnas_[i].ancho && !t.contains(u'\n') && !t.contains(u'\r') && !t.contains(u'\t')) p << t;
            else p = partirCelda(t, columnas_[i].ancho);
            alto = std::max(alto, p.size());
        }
        reservar(altoCuerpo_ * int(alto));
        for (qsizetype l = 0; l < alto; ++l) {
            y_ += altoCuerpo_;
            int columna = 0;
            for (int i = 0; i < n; ++i) {
                const ColumnaReporte& c = columnas_[i];
                const QString& t = partes_[size_t(i)].size() > l ? partes_[size_t(i)][l] : vacio_;
                if (!t.isEmpty()) {
                    const int desde = columna + (c.derecha ? int(c.ancho - std::min<qsizetype>(t.size(), c.ancho)) : 0);
                    p_.drawText(QPointF(desde * anchoCelda_, y_ - descensoCuerpo_), t);
                }
                columna += c.ancho + 1;
            }
        }
        ++filas_;
    }

    void terminar() { pie(); }
    int paginas() const { return paginas_; }
    qint64 filas() const { return filas_; }

private:
    static QFont fuenteDe(const LineaImpresa& l) { return fuenteFija(l.puntos, l.negrita, l.subrayado); }

    // The advance of one character of the painter's (fixed-pitch) font, as
    // the text is laid out on the device.
    qreal anchoDeCelda() const
    {
        const QFontMetricsF m(p_.font(), p_.device());
        return m.horizontalAdvance(QString(100, u'M')) / 100.0;
    }

    // How many characters of that advance fit from x to the right margin.
    int caracteres(qreal x, qreal celda) const
    {
        return celda > 0 ? int(std::floor((area_.width() - x) / celda + 1e-6)) : 0;
    }

    void lineaFormateada(const LineaImpresa& l, qreal desplazar)
    {
        p_.setFont(fuenteDe(l));
        const QFontMetrics m = p_.fontMetrics();
        const qreal celda = anchoDeCelda();
        texto(l.texto, std::max<qreal>(0, celda * (std::max(l.columna, 1) - 1) - desplazar), celda, m.lineSpacing(), m.descent());
    }

    // A plain line at x in the painter's font; what does not fit before the
    // right margin goes on over the next lines, indented.
    void texto(const QString& t, qreal x, qreal celda, int alto, int descenso)
    {
        const int primero = std::max(1, caracteres(x, celda));
        if (t.size() <= primero && !t.contains(u'\n') && !t.contains(u'\r') && !t.contains(u'\t')) {
            reservar(alto);
            y_ += alto;
            if (!t.isEmpty()) p_.drawText(QPointF(x, y_ - descenso), t);
            return;
        }
        const int sangria = std::min(kSangriaContinuacion, primero - 1);
        const QStringList piezas = partirTexto(t, primero, primero - std::max(sangria, 0));
        for (qsizetype i = 0; i < piezas.size(); ++i) {
            reservar(alto);
            y_ += alto;
            if (!piezas[i].isEmpty()) p_.drawText(QPointF(x + (i > 0 ? celda * std::max(sangria, 0) : 0), y_ - descenso), piezas[i]);
        }
    }

    // Text in a proportional font across the page, broken between words (or
    // anywhere in a word wider than the page); the height it took.
    int parrafo(const QString& t, Qt::Alignment alineacion)
    {
        const QFontMetrics m = p_.fontMetrics();
        if (t.isEmpty()) return m.lineSpacing();
        QTextOption opcion(alineacion);
        opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QRectF caja = p_.boundingRect(QRectF(0, y_, area_.width(), 1e6), t, opcion);
        const int alto = std::max(m.lineSpacing(), int(std::ceil(caja.height())));
        p_.drawText(QRectF(0, y_, area_.width(), alto), t, opcion);
        return alto;
    }

    void reservar(int alto)
    {
        if (y_ > inicioCuerpo_ && y_ + alto > area_.height() - altoPie_) nuevaPagina(true);
    }

    void nuevaPagina(bool salto)
    {
        if (salto) {
            pie();
            pr_.newPage();
        }
        ++paginas_;
        y_ = 0;
        if (r_.cabeceraEnPaginas) cabecera();
        inicioCuerpo_ = y_;
    }

    void cabecera()
    {
        p_.setFont(titulo_);
        y_ += parrafo(r_.titulo, Qt::AlignHCenter);
        p_.setFont(encabezado_);
        QFontMetrics m = p_.fontMetrics();
        for (const QString& l : r_.encabezado) y_ += parrafo(l, Qt::AlignLeft);
        y_ += m.lineSpacing() / 2;
        if (!columnas_.isEmpty()) {
            QStringList heads;
            for (const ColumnaReporte& c : columnas_) heads << c.titulo;
            p_.setFont(cabezas_);
            m = p_.fontMetrics();
            y_ += m.lineSpacing();
            for (const QString& t : lineasDeCeldas(columnas_, heads)) {
                p_.drawText(0, y_ - m.descent(), t);
                y_ += m.lineSpacing();
            }
            y_ -= m.lineSpacing();
            y_ += m.descent() + 2;
            p_.drawLine(0, y_, area_.width(), y_);
            y_ += m.descent();
        }
        p_.setFont(cuerpo_);
    }

    void pie()
    {
        if (!r_.cabeceraEnPaginas) return;
        p_.setFont(pie_);
        const QFontMetrics m = p_.fontMetrics();
        p_.drawText(QRect(0, area_.height() - m.lineSpacing(), area_.width(), m.lineSpacing()), Qt::AlignRight | Qt::AlignBottom,
                    QStringLiteral("Página %1").arg(paginas_));
        p_.setFont(cuerpo_);
    }

    const Reporte& r_;
    QPrinter& pr_;
    QPainter& p_;
    QRect area_;
    QList<ColumnaReporte> columnas_; // the report's, as they fit across the page
    QFont cuerpo_, cabezas_, pie_, titulo_, encabezado_;
    int altoCuerpo_ = 0, descensoCuerpo_ = 0, altoPie_ = 0;
    qreal anchoCelda_ = 0;
    int y_ = 0, inicioCuerpo_ = 0, paginas_ = 0;
    qint64 filas_ = 0;
    std::vector<QStringList> partes_; // the current row's cells, as lines
    const QString vacio_;
};

void prepararA4(QPrinter& printer, const Reporte& r)
{
    printer.setDocName(r.titulo);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(r.apaisado ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(15, 12, 12, 12), QPageLayout::Millimeter);
}

QString pdfEnDocumentos(const QString& titulo)
{
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (carpeta.isEmpty()) carpeta = QDir::homePath();
    QDir().mkpath(carpeta);
    QString base = titulo.isEmpty() ? QStringLiteral("Listado") : titulo;
    base.replace(QRegularExpression(QStringLiteral("[^\\w\\-]+")), QStringLiteral("_"));
    return QDir(carpeta).filePath(base + ahora().toString(QStringLiteral("_yyyyMMdd_HHmmss")) + ".pdf");
}

// The preview's size: up to 900 x 1000, within the room the screen leaves
// (the panels and the window's own frame taken off), centred there.
void ajustarALaPantalla(QWidget& vista)
{
    const QWidget* principal = ventanaPrincipal();
    const QScreen* pantalla = principal ? principal->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) {
        vista.resize(900, 1000);
        return;
    }
    const QRect disponible = pantalla->availableGeometry();
    // The frame the desktop draws around a window (the main window's tells how
    // much; before any is shown, room for a title bar).
    QSize marco(0, 0);
    if (principal && principal->isVisible()) marco = principal->frameGeometry().size() - principal->geometry().size();
    if (marco.isEmpty() || marco.width() < 0 || marco.height() < 0) marco = QSize(8, 40);
    const QSize tamano = QSize(900, 1000).boundedTo(disponible.size() - marco).expandedTo(QSize(200, 200));
    vista.resize(tamano);
    const QSize total = tamano + marco;
    vista.move(disponible.topLeft() + QPoint(std::max(0, (disponible.width() - total.width()) / 2),
                                             std::max(0, (disponible.height() - total.height()) / 2)));
}

// Refused as the listing's file: the company's database or a work file of it.
QString errorSiEsDeLaBase(const QString& archivo)
{
    if (!archivo_sqlite::esArchivoDeBaseAbierta(archivo)) return QString();
    // Writing the listing there would overwrite the company's data (or create a
    // work file of the engine's) and drop its locks.
    return QStringLiteral("El archivo ") + archivo +
           QStringLiteral(" es la base de datos de la empresa abierta (o uno de sus archivos de trabajo): "
                          "elija otro archivo para el listado.");
}

class ReportesReales : public Reportes {
public:
    ResultadoReporte emitir(const Reporte& r, DestinoReporte destino, const QString& archivo) override
    {
        if (destino == DestinoReporte::Pantalla) return vistaPrevia(r);
        return imprimir(r, destino, archivo, nullptr);
    }

private:
    // The listing on the default printer, or in a PDF: the file asked for, or
    // one in the documents folder when no printer is installed. 'disposicion'
    // (the preview's page layout) replaces the A4 set-up when given.
    static ResultadoReporte imprimir(const Reporte& r, DestinoReporte destino, const QString& archivo,
                                     const QPageLayout* disposicion)
    {
        ResultadoReporte res;
        QPrinter printer(QPrinter::HighResolution);
        if (destino == DestinoReporte::Archivo) {
            res.destino = archivo;
            res.esPdf = true;
        } else {
            const QPrinterInfo def = QPrinterInfo::defaultPrinter();
            if (!def.isNull()) {
                printer.setPrinterName(def.printerName());
                res.destino = def.printerName();
            } else {
                res.destino = pdfEnDocumentos(r.titulo);
                res.esPdf = true;
            }
        }
        if (res.esPdf) {
            res.error = errorSiEsDeLaBase(res.destino);
            if (!res.error.isEmpty()) return res;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(res.destino);
        }
        prepararA4(printer, r);
        if (disposicion) printer.setPageLayout(*disposicion);
        const ResultadoReporte dibujado = dibujarReporte(r, printer);
        res.ok = dibujado.ok;
        res.error = dibujado.error;
        res.paginas = dibujado.paginas;
        res.filas = dibujado.filas;
        if (res.ok && res.esPdf && destino == DestinoReporte::Impresora)
            dialogos().MsgBox(QStringLiteral("No hay una impresora instalada. El listado se guardó en el archivo ") + res.destino,
                              vbInformation, QStringLiteral("Aviso al operador"));
        return res;
    }

    // The preview's print button: a printer chosen among those installed (Qt's
    // dialog, without its output to a file, whose free name and chooser could
    // reach the company's own files), or the PDF in the documents folder when
    // there is none. The preview closes once the listing is out.
    static void imprimirDesdeLaVista(QPrintPreviewDialog& vista, QPrintPreviewWidget* hoja, const Reporte& r)
    {
        QPrinter* printer = vista.printer();
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            const QPageLayout disposicion = printer->pageLayout();
            const ResultadoReporte res = imprimir(r, DestinoReporte::Impresora, QString(), &disposicion);
            if (!res.ok) {
                dialogos().MsgBox(res.error, vbExclamation, QStringLiteral("Aviso al operador"));
                return;
            }
            vista.accept();
            return;
        }
        printer->setOutputFormat(QPrinter::NativeFormat);
        printer->setOutputFileName(QString());
        QPrintDialog elegir(printer, &vista);
        elegir.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (elegir.exec() != QDialog::Accepted) return;
        if (hoja) hoja->print();
        vista.accept();
    }

    static ResultadoReporte vistaPrevia(const Reporte& r)
    {
        ResultadoReporte res;
        QPrinter printer(QPrinter::HighResolution);
        prepararA4(printer, r);
        QPrintPreviewDialog vista(&printer, ventanaPrincipal());
        vista.setWindowTitle(r.titulo);
        ajustarALaPantalla(vista);
        // The whole page in sight, whatever the size the window got.
        auto* hoja = vista.findChild<QPrintPreviewWidget*>();
        if (hoja) hoja->fitInView();
        // Its print button prints the program's way (imprimirDesdeLaVista).
        const QString imprimirTexto = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* a : vista.findChildren<QAction*>()) {
            if (a->text() != imprimirTexto) continue;
            QObject::disconnect(a, nullptr, &vista, nullptr);
            QObject::connect(a, &QAction::triggered, &vista, [&vista, hoja, &r] { imprimirDesdeLaVista(vista, hoja, r); });
        }
        QString error;
        QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista, [&](QPrinter* p) {
            // The preview draws again on each change of its view: keep the last run's figures.
            try {
                const ResultadoReporte d = dibujarReporte(r, *p);
                res.paginas = d.paginas;
                res.filas = d.filas;
                if (!d.ok) error = d.error;
            } catch (const std::exception& e) {
                Utilidades::registrarDetalle(e, QStringLiteral("VistaPrevia"));
                error = descripcionDeError(e);
            }
        });
        vista.exec();
        res.ok = error.isEmpty();
        res.error = error;
        res.destino = QStringLiteral("pantalla");
        return res;
    }
};

} // namespace

ResultadoReporte dibujarReporte(const Reporte& r, QPrinter& impresora)
{
    ResultadoReporte res;
    QPainter p;
    if (!p.begin(&impresora)) {
        res.error = QStringLiteral("No se pudo abrir la impresora ") +
                    (impresora.outputFileName().isEmpty() ? impresora.printerName() : impresora.outputFileName());
        return res;
    }
    Dibujo d(r, impresora, p);
    try {
        d.empezar();
        d.lineasFormateadas(r.lineas);
        if (r.filas)
            r.filas([&](const QStringList& celdas) {
                d.fila(celdas);
                return true;
            });
        d.terminar();
    } catch (...) {
        p.end();
        throw;
    }
    p.end();
    res.ok = true;
    res.paginas = d.paginas();
    res.filas = d.filas();
    return res;
}

void usarReportesQt()
{
    static ReportesReales reales;
    fijarReportesPorDefecto(&reales);
}

} // namespace vexa::plataforma
