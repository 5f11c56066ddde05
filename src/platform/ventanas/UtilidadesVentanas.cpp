/*
 * Window helpers shared by the forms: a counted wait cursor, a check that reconnects a lost
 * database connection and tells the operator, a modeless calculator with its own expression
 * evaluator, and the sizing of a table's columns within a maximum width. The cursor and the
 * calculator do nothing without a QApplication. ColumnasAlContenido first measures every column,
 * then narrows the widest ones in turn until the table fits or none can shrink.
 */
#include "UtilidadesVentanas.h"

#include "Conexion.h"
#include "Dialogos.h"
#include "DialogosQt.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace vexa::ventanas {

namespace {
int g_cursores = 0;
} // namespace

void CursorEspera(bool activo)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (activo) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++g_cursores;
    } else {
        // Off restores every pushed level, so two calls with true followed by one with false leave
        // the normal cursor.
        while (g_cursores > 0) {
            QApplication::restoreOverrideCursor();
            --g_cursores;
        }
    }
}

void PreparaFormulario(QWidget*, int) {}

bool RevisarConexion(Conexion& con)
{
    if (!con.conexionPerdida()) return true;
    const QString titulo = QStringLiteral("Aviso al operador");
    if (con.reabrir()) {
        plataforma::dialogos().MsgBox(QStringLiteral("Se perdió la conexión con la base de datos; se volvió a conectar."),
                                      plataforma::vbInformation, titulo);
        return true;
    }
    const DatosConexion& d = con.datos();
    // The message names the file for SQLite, or the server and base otherwise, and adds the
    // connection's last error on a new line when there is one.
    QString m = d.esSQLite() ? QStringLiteral("Se perdió la conexión con la base de datos y no se pudo volver a abrir el archivo ") + d.dbName
                             : QStringLiteral("Se perdió la conexión con la base de datos y no se pudo volver a conectar con el servidor ") +
                                   d.server + QStringLiteral(" (base ") + d.dbName + u')';
    m += u'.';
    if (!con.ultimoError().isEmpty()) m += u'\n' + con.ultimoError();
    plataforma::dialogos().MsgBox(m, plataforma::vbCritical, titulo);
    return false;
}

namespace {
// + - * / and parentheses over decimal numbers, for the calculator.
struct Evaluador {
    // Recursive descent: suma handles + and -, producto handles * and /, and primario handles
    // numbers, unary minus and parentheses, so "2+3*4" gives 14. Once ok turns false it stays
    // false, and i is the read position in s.
    QString s;
    int i = 0;
    bool ok = true;
    void blancos() { while (i < s.size() && s[i] == u' ') ++i; }
    double primario()
    {
        blancos();
        if (i < s.size() && s[i] == u'(') {
            ++i;
            double v = suma();
            blancos();
            if (i < s.size() && s[i] == u')') ++i; else ok = false;
            return v;
        }
        if (i < s.size() && s[i] == u'-') { ++i; return -primario(); }
        int j = i;
        while (i < s.size() && (s[i].isDigit() || s[i] == u'.' || s[i] == u',')) ++i;
        if (j == i) { ok = false; return 0; }
        QString t = s.mid(j, i - j);
        t.replace(u',', u'.');
        bool b = false;
        double v = t.toDouble(&b);
        if (!b) ok = false;
        return v;
    }
    double producto()
    {
        double v = primario();
        for (;;) {
            blancos();
            // Dividing by zero sets ok false and leaves the value unchanged, so the calculator
            // shows Error.
            if (i < s.size() && s[i] == u'*') { ++i; v *= primario(); }
            else if (i < s.size() && s[i] == u'/') { ++i; double d = primario(); if (d == 0) ok = false; else v /= d; }
            else return v;
        }
    }
    double suma()
    {
        double v = producto();
        for (;;) {
            blancos();
            if (i < s.size() && s[i] == u'+') { ++i; v += producto(); }
            else if (i < s.size() && s[i] == u'-') { ++i; v -= producto(); }
            else return v;
        }
    }
};
double evaluarExpresion(const QString& e, bool* ok)
{
    Evaluador ev{e};
    double v = ev.suma();
    // Text left unread fails the whole expression: "2+3)" stops at the ')' and gives Error, and an
    // empty display already fails in primario.
    ev.blancos();
    *ok = ev.ok && ev.i == e.size();
    return v;
}
} // namespace

void Calculadora()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    auto* d = new QDialog(plataforma::ventanaPrincipal());
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Calculadora"));
    auto* g = new QGridLayout(d);
    auto* visor = new QLineEdit(d);
    visor->setAlignment(Qt::AlignRight);
    g->addWidget(visor, 0, 0, 1, 4);
    const char* teclas[] = {"7", "8", "9", "/", "4", "5", "6", "*", "1", "2", "3", "-", "0", ".", "=", "+"};
    for (int i = 0; i < 16; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(teclas[i]), d);
        // Enter in the display computes ("=" is the default); a key pressed
        // with the keyboard presses itself, not the first key.
        b->setAutoDefault(false);
        if (qstrcmp(teclas[i], "=") == 0) b->setDefault(true);
        // Keys fill rows 1 to 4 below the display, four to a row: index 7, "*", lands in row 2,
        // column 3.
        g->addWidget(b, 1 + i / 4, i % 4);
        QObject::connect(b, &QPushButton::clicked, d, [visor, t = QString::fromLatin1(teclas[i])] {
            if (t == u'=') {
                QString expr = visor->text();
                bool ok = false;
                double r = evaluarExpresion(expr, &ok);
                // Up to 15 significant digits; the word Error left in the display fails again on
                // the next =.
                visor->setText(ok ? QString::number(r, 'g', 15) : QStringLiteral("Error"));
            } else {
                visor->insert(t);
            }
        });
    }
    auto* c = new QPushButton(QStringLiteral("C"), d);
    c->setAutoDefault(false);
    g->addWidget(c, 5, 0, 1, 4);
    QObject::connect(c, &QPushButton::clicked, visor, &QLineEdit::clear);
    d->show();
}

namespace {

// A heading's width in the font it is drawn with (bold where the header marks
// the current row's or column's section).
int anchoCabecera(const QHeaderView* h, int c)
{
    QStyleOptionHeader opt;
    // The option starts from the header's own state, so the style measures the section with the
    // padding it draws it with.
    opt.initFrom(h);
    opt.orientation = Qt::Horizontal;
    opt.section = c;
    opt.text = h->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QFont f = h->font();
    if (h->highlightSections()) f.setBold(true);
    opt.fontMetrics = QFontMetrics(f);
    return h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width();
}

// Whether the column holds codes: no value (of the first thousand rows) has a blank.
bool sonCodigos(const QTableView* t, int c)
{
    const QAbstractItemModel* m = t->model();
    const int filas = std::min(m->rowCount(), 1000);
    for (int f = 0; f < filas; ++f)
        if (m->index(f, c).data(Qt::DisplayRole).toString().trimmed().contains(u' ')) return false;
    return true;
}

} // namespace

int ColumnasAlContenido(QTableView* tabla, int anchoMaximo, int conservar)
{
    // One line per cell, cut with an ellipsis at the right when a column is narrowed below its
    // text.
    tabla->setWordWrap(false);
    tabla->setTextElideMode(Qt::ElideRight);
    QHeaderView* cabecera = tabla->horizontalHeader();
    cabecera->setStretchLastSection(false);
    const int columnas = cabecera->count();
    std::vector<int> ancho(size_t(std::max(columnas, 0))), minimo(ancho.size());
    int suma = 0;
    for (int c = 0; c < columnas; ++c) {
        // Where the list sorts, the heading keeps room for the sort arrow beside it
        // (Qt's own measure of a section then, which counts the arrow).
        const int titulo = std::max(anchoCabecera(cabecera, c), cabecera->isSortIndicatorShown() ? cabecera->sectionSizeHint(c) : 0);
        const int valores = static_cast<const QAbstractItemView*>(tabla)->sizeHintForColumn(c); // protected in QTableView
        ancho[size_t(c)] = std::max({titulo, valores, cabecera->minimumSectionSize()});
        // A code is never cut; a text may be, down to a quarter, never below its heading.
        minimo[size_t(c)] = c == conservar || sonCodigos(tabla, c) ? ancho[size_t(c)] : std::max(titulo, ancho[size_t(c)] / 4);
        suma += ancho[size_t(c)];
    }
    // Width outside the columns: both sides of the frame, the row headings when shown, and room
    // for the vertical scroll bar whether or not it appears.
    const int resto = 2 * tabla->frameWidth() + (tabla->verticalHeader()->isHidden() ? 0 : tabla->verticalHeader()->sizeHint().width()) +
                      tabla->verticalScrollBar()->sizeHint().width();
    // Too wide: the widest columns give up the excess in turn.
    while (suma + resto > anchoMaximo) {
        int ancha = -1;
        for (int c = 0; c < columnas; ++c)
            if (ancho[size_t(c)] > minimo[size_t(c)] && (ancha < 0 || ancho[size_t(c)] > ancho[size_t(ancha)])) ancha = c;
        // No column can give more: the width returned then exceeds anchoMaximo.
        if (ancha < 0) break;
        const int antes = ancho[size_t(ancha)];
        // The chosen column gives up the whole excess at once, down to its minimum. With
        // anchoMaximo 600, resto 40, widths 300, 200 and 150, and minima 75, 50 and 38, the excess
        // is 90, so the 300 column becomes 210 and the loop ends at 600.
        ancho[size_t(ancha)] = std::max(minimo[size_t(ancha)], antes - (suma + resto - anchoMaximo));
        suma += ancho[size_t(ancha)] - antes;
    }
    for (int c = 0; c < columnas; ++c) tabla->setColumnWidth(c, ancho[size_t(c)]);
    return suma + resto;
}

int AnchoDisponible()
{
    QWidget* principal = plataforma::ventanaPrincipal();
    const QScreen* pantalla = principal ? principal->screen() : QGuiApplication::primaryScreen();
    // Eight pixels are kept off the available width; with no screen at all, 1024 is assumed.
    return pantalla ? pantalla->availableGeometry().width() - 8 : 1024;
}

QString TituloColumna(const QString& nombre)
{
    // Any upper-case letter keeps the name as it is; otherwise the whole name is upper-cased.
    for (QChar c : nombre)
        if (c.isUpper()) return nombre;
    return nombre.toUpper();
}

} // namespace vexa::ventanas
