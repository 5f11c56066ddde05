// The daily rate table window offscreen, today fixed, with scripted message
// boxes: the fill on opening, what the grid shows, editing a rate and writing
// its row, the toolbar and closing.
#include "BaseDePrueba.h"
#include "ContextoEmpresa.h"
#include "DespachoMenu.h"
#include "Dialogos.h"
#include "Entorno.h"
#include "FrmTaCotizacion.h"
#include "GrillaEditable.h"
#include "RegistroVentanas.h"
#include "UtilTeb.h"
#include "VentanaPrincipalDePrueba.h"
#include "VentanasCotizacion.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>

using namespace vexa;
using namespace vexa::prueba;
using plataforma::GuionDialogos;

namespace {

// Typing into a cell: the first key opens the editor, the rest go to it.
void escribirCelda(GrillaEditable* g, const QString& s)
{
    escribir(g, s.left(1));
    if (s.size() > 1) escribir(g->editor(), s.mid(1));
}

void dobleClic(GrillaEditable* g, int fila, int col)
{
    const QPoint p = g->visualRect(g->model()->index(fila, col)).center();
    QMouseEvent e(QEvent::MouseButtonDblClick, p, g->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &e);
}

void activar(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

QStringList mostrados(const GuionDialogos& d)
{
    QStringList r;
    for (const auto& m : d.mostrados) r << QStringLiteral("%1|%2|%3").arg(m.texto).arg(m.estilo).arg(m.titulo);
    return r;
}

void fijar(Conexion& c, const QString& clave, const QVariant& valor)
{
    c.EjecutarSQL("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ?", {clave});
    if (!valor.isNull()) c.Insertar("TA_CONFIGURACION", {{"CLAVE", clave}, {"VALOR", valor}});
}

void dia(Conexion& c, const QDateTime& fh, const QList<QVariant>& tasas)
{
    Valores v{{"FECHA_HORA", fh}};
    for (int i = 0; i < 5; ++i)
        v.push_back({QStringLiteral("Moneda%1").arg(i + 1),
                     i < tasas.size() && !tasas[i].isNull() ? QVariant::fromValue(*Moneda::parsear(tasas[i].toString())) : QVariant()});
    c.Insertar("TA_COTIZACION", v);
}

// A grid row as its cell texts joined by '|'.
QString fila(GrillaEditable* g, int f)
{
    QStringList t;
    for (int c = 1; c < g->columnCount(); ++c) t << g->texto(f, c);
    return t.join('|');
}

// Each row of the table by day: "dd/MM HH:mm=r1/r2/r3/r4/r5" ("-" empty).
QStringList tabla(Conexion& c)
{
    QStringList r;
    for (auto rs = c.ObtenerRecordset("SELECT * FROM TA_COTIZACION ORDER BY FECHA_HORA"); !rs.eof(); rs.siguiente()) {
        QStringList t;
        for (int i = 1; i <= 5; ++i) {
            const QString col = QStringLiteral("Moneda%1").arg(i);
            t << (rs.esNulo(col) ? QStringLiteral("-") : rs.moneda(col).texto(2));
        }
        r << rs.fila().fechaHora("FECHA_HORA").toString("dd/MM HH:mm") + "=" + t.join('/');
    }
    return r;
}

class TablaCotizaciones : public BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        plataforma::fijarAhora(QDateTime(QDate(2027, 3, 10), QTime(9, 0)));
        con().Insertar("MV_EJERCICIOS", {{"PERIODO", 3}, {"DESCRIPCION", "E3"}, {"[FECHA DESDE]", QDate(2027, 3, 1)},
                                         {"[FECHA HASTA]", QDate(2028, 2, 29)}});
        fijar(con(), "PERIODO", "3");
        fijar(con(), "[FECHA DESDE]", "01/03/2027");
        const char* nombres[] = {"Pesos", "Dólares", "Euros", "Reales", "Yenes"};
        for (int i = 0; i < 5; ++i)
            con().Insertar("TA_MONEDAS", {{"CODIGO", QString::number(i + 1)}, {"DESCRIPCION", QString::fromUtf8(nombres[i])}});
        ctx = std::make_unique<ContextoEmpresa>(con());
    }
    void TearDown() override
    {
        ctx.reset();
        plataforma::fijarAhora(QDateTime());
        BaseDePrueba::TearDown();
    }
    std::unique_ptr<ContextoEmpresa> ctx;
};

} // namespace

TEST_P(TablaCotizaciones, RangoEncabezadosYFilaVacia)
{
    dia(con(), QDateTime(QDate(2027, 2, 28), QTime(23, 0)), {"9", "9"}); // before "[FECHA DESDE]"
    dia(con(), QDateTime(QDate(2027, 3, 1), QTime(0, 0)), {"1", "1050.5", QVariant(), "2", "3"});
    dia(con(), QDateTime(QDate(2027, 3, 10), QTime(14, 30)), {"1", "1060"}); // today at 14:30: shown
    dia(con(), QDateTime(QDate(2027, 3, 11), QTime(0, 0)), {"1", "1070"}); // after today
    GuionDialogos dlg;
    for (const char* usa : {"NO", "si"}) {
        SCOPED_TRACE(usa);
        fijar(con(), "UsaMultilesMonedas", usa);
        FrmTaCotizacion w(*ctx);
        GrillaEditable* g = w.MSFlexGrid1;
        EXPECT_EQ(w.windowTitle(), "Tabla diaria de Cotización");
        QStringList titulos;
        for (int c = 0; c < g->columnCount(); ++c) titulos << g->horizontalHeaderItem(c)->text();
        EXPECT_EQ(titulos, QStringList({"Id", "Fecha-Hora", "PESOS", "DÓLARES", "EUROS", "REALES", "YENES"}));
        EXPECT_TRUE(g->isColumnHidden(2));
        if (QString(usa) == "NO") {
            // Only the days from "[FECHA DESDE]" to today (a row today at 14:30
            // included), newest first, then one empty row.
            ASSERT_EQ(g->rowCount(), 3);
            EXPECT_EQ(fila(g, 0), "10/03/2027 14:30|1|1060|||");
            EXPECT_EQ(fila(g, 1), "01/03/2027|1|1050.5||2|3");
            EXPECT_EQ(fila(g, 2), "|||||");
            EXPECT_EQ(g->texto(2, 0), "");
        } else {
            // The newest row is today: nothing to fill.
            EXPECT_EQ(g->rowCount(), 3);
        }
        for (const QString& k : UtilTeb::claves())
            EXPECT_EQ(w.UtilTeb1->habilitado(k), k == "GRABAR" || k == "CERRAR" || k == "CANCELAR") << k.toStdString();
    }
    EXPECT_TRUE(dlg.mostrados.isEmpty());
}

TEST_P(TablaCotizaciones, AlAbrirLlenaLosDiasHastaHoy)
{
    fijar(con(), "UsaMultilesMonedas", " SI ");
    dia(con(), QDateTime(QDate(2027, 3, 6), QTime(0, 0)), {"1", "1050", QVariant(), "2", "3"});
    dia(con(), QDateTime(QDate(2027, 3, 12), QTime(0, 0)), {"1", "9"}); // after today: untouched
    GuionDialogos dlg;
    FrmTaCotizacion w(*ctx);
    GrillaEditable* g = w.MSFlexGrid1;
    ASSERT_EQ(g->rowCount(), 6);
    EXPECT_EQ(fila(g, 0), "10/03/2027|1|1050|1|2|3"); // an empty rate carries the run's 1
    EXPECT_EQ(fila(g, 4), "06/03/2027|1|1050||2|3");
    EXPECT_EQ(tabla(con()).size(), 6);
    EXPECT_EQ(tabla(con()).last(), "12/03 00:00=1.00/9.00/-/-/-");
    // A table empty from the year's first day.
    con().EjecutarSQL("DELETE FROM TA_COTIZACION");
    FrmTaCotizacion v(*ctx);
    EXPECT_EQ(v.MSFlexGrid1->rowCount(), 11);
    EXPECT_EQ(fila(v.MSFlexGrid1, 9), "01/03/2027|1|1|1|1|1");
    EXPECT_TRUE(dlg.mostrados.isEmpty());
}

TEST_P(TablaCotizaciones, AbrirElEditor)
{
    fijar(con(), "UsaMultilesMonedas", "NO");
    dia(con(), QDateTime(QDate(2027, 3, 9), QTime(0, 0)), {"1", "2", "3", "4", "5"});
    dia(con(), QDateTime(QDate(2027, 3, 8), QTime(0, 0)), {"1", "2", "3", "4", "5"});
    GuionDialogos dlg;
    FrmTaCotizacion w(*ctx);
    activar(w);
    GrillaEditable* g = w.MSFlexGrid1;
    QLineEdit* ed = g->editor();
    // Id, day and the hidden first currency never open.
    for (int c : {0, 1, 2}) {
        g->setCurrentCell(0, c);
        escribir(g, "7");
        tecla(g, Qt::Key_Return);
        dobleClic(g, 0, c);
        w.MsflexGridEdt(32);
        EXPECT_FALSE(g->editando()) << c;
    }
    // A typed "7" opens holding "7", caret after it; every mark stays as typed.
    g->setCurrentCell(0, 3);
    escribir(g, "7");
    ASSERT_TRUE(g->editando());
    EXPECT_EQ(ed->text(), "7");
    EXPECT_EQ(ed->cursorPosition(), 1);
    escribir(ed, ",.5,");
    EXPECT_EQ(ed->text(), "7,.5,");
    w.EditKeyCode(Qt::Key_Escape);
    EXPECT_FALSE(g->editando());
    EXPECT_EQ(g->texto(0, 3), "2"); // Escape drops the edit: the stored rate stays
    // A double click or Enter opens holding the cell's text, caret at the end.
    dobleClic(g, 0, 4);
    ASSERT_TRUE(g->editando());
    EXPECT_EQ(ed->text(), "3");
    EXPECT_EQ(ed->cursorPosition(), 1);
    w.EditKeyCode(Qt::Key_Escape);
    g->setCurrentCell(1, 5);
    tecla(g, Qt::Key_Return);
    ASSERT_TRUE(g->editando());
    EXPECT_EQ(ed->text(), "4");
    EXPECT_TRUE(dlg.mostrados.isEmpty());
}

TEST_P(TablaCotizaciones, TeclasDelEditor)
{
    fijar(con(), "UsaMultilesMonedas", "NO");
    for (int d : {9, 8})
        dia(con(), QDateTime(QDate(2027, 3, d), QTime(0, 0)), {"1", "2", "3", "4", "5"});
    GuionDialogos dlg;
    FrmTaCotizacion w(*ctx);
    activar(w);
    GrillaEditable* g = w.MSFlexGrid1;
    auto donde = [g] { return QStringLiteral("%1,%2").arg(g->currentRow()).arg(g->currentColumn()); };
    // 'queda': the cell's text afterwards (rows with an Id keep an accepted
    // rate; Escape drops the edit; the empty last row empties).
    struct Caso { int fila, col; QString texto; int tecla; QString despues, queda; };
    const Caso casos[] = {
        {0, 3, "11", Qt::Key_Return, "0,4", "11"}, // Enter: one column right
        {0, 6, "12", Qt::Key_Return, "1,1", "12"}, // last column: next row, column 1
        {1, 4, "13", Qt::Key_Up, "0,4", "13"},
        {0, 4, "14", Qt::Key_Up, "0,4", "14"}, // first row: stays
        {0, 5, "15", Qt::Key_Down, "1,5", "15"},
        {1, 5, "16", Qt::Key_Escape, "1,5", "4"},
        {2, 6, "17", Qt::Key_Return, "2,6", ""}, // last column of the last row: stays
        {1, 6, "18", Qt::Key_Down, "2,6", "18"},
    };
    for (const auto& c : casos) {
        g->setCurrentCell(c.fila, c.col);
        escribirCelda(g, c.texto);
        ASSERT_TRUE(g->editando()) << c.texto.toStdString();
        tecla(g->editor(), c.tecla);
        EXPECT_FALSE(g->editando()) << c.texto.toStdString();
        EXPECT_EQ(donde(), c.despues) << c.texto.toStdString();
        EXPECT_EQ(g->texto(c.fila, c.col), c.queda) << c.texto.toStdString();
    }
    EXPECT_EQ(tabla(con()), QStringList({"08/03 00:00=1.00/2.00/13.00/4.00/18.00", "09/03 00:00=1.00/11.00/14.00/15.00/12.00"}));
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM TA_COTIZACION").toInt(), 2); // the empty row wrote nothing
    EXPECT_TRUE(dlg.mostrados.isEmpty());
}

TEST_P(TablaCotizaciones, GrabarUnaFila)
{
    fijar(con(), "UsaMultilesMonedas", "NO");
    dia(con(), QDateTime(QDate(2027, 3, 5), QTime(14, 30)), {"1", "2", QVariant(), "4", "5"});
    GuionDialogos dlg;
    FrmTaCotizacion w(*ctx);
    activar(w);
    GrillaEditable* g = w.MSFlexGrid1;
    // "1,5" stored as 1.5, the day and its time untouched, the empty rate kept empty.
    g->setCurrentCell(0, 3);
    escribirCelda(g, "1,5");
    g->setCurrentCell(0, 5); // leaving the cell
    EXPECT_FALSE(g->editando());
    EXPECT_EQ(g->texto(0, 3), "1.5");
    EXPECT_EQ(tabla(con()), QStringList({"05/03 14:30=1.00/1.50/-/4.00/5.00"}));
    EXPECT_TRUE(dlg.mostrados.isEmpty());
    // Not a number, or emptied: refused once; the edit stays open on its own
    // cell, its text selected, until Escape drops it (the stored rate stays).
    for (const QString& t : {QStringLiteral("x"), QString()}) {
        dlg.mostrados.clear();
        g->setCurrentCell(0, 5);
        tecla(g, Qt::Key_Return);
        ASSERT_TRUE(g->editando());
        g->editor()->setText(t);
        tecla(g->editor(), Qt::Key_Return);
        EXPECT_EQ(mostrados(dlg), QStringList({"El campo cotización debe ser numérico|16|Aviso al operador"}));
        EXPECT_TRUE(g->editor()->isVisible());
        EXPECT_EQ(g->editor()->selectedText(), t);
        EXPECT_EQ(QStringLiteral("%1,%2").arg(g->currentRow()).arg(g->currentColumn()), "0,5");
        tecla(g->editor(), Qt::Key_Escape);
        EXPECT_FALSE(g->editor()->isVisible());
        EXPECT_EQ(g->texto(0, 5), "4");
        EXPECT_EQ(tabla(con()), QStringList({"05/03 14:30=1.00/1.50/-/4.00/5.00"}));
    }
    // An edit on the empty last row writes nothing and empties.
    dlg.mostrados.clear();
    g->setCurrentCell(1, 4);
    escribir(g, "9");
    g->setCurrentCell(0, 4);
    EXPECT_EQ(g->texto(1, 4), "");
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM TA_COTIZACION").toInt(), 1);
    EXPECT_TRUE(dlg.mostrados.isEmpty());
}

TEST_P(TablaCotizaciones, BarraYCierre)
{
    fijar(con(), "UsaMultilesMonedas", "NO");
    dia(con(), QDateTime(QDate(2027, 3, 5), QTime(0, 0)), {"1", "2", "3", "4", "5"});
    GuionDialogos dlg;
    registrarVentanasCotizacion();
    QMainWindow principal;
    auto* mdi = new QMdiArea(&principal);
    principal.setCentralWidget(mdi);
    principal.resize(900, 600);
    activar(principal);
    ServiciosMenu s;
    s.contexto = ctx.get();
    s.areaMdi = mdi;
    DespachoMenu d(s);
    // From the menu, modeless in the main window.
    ASSERT_TRUE(d.ejecutar("MNU_TA_COTIZACIONES"));
    auto* w = qobject_cast<FrmTaCotizacion*>(s.ventanaAbierta("FrmTaCotizacion"));
    ASSERT_TRUE(w);
    EXPECT_EQ(mdi->subWindowList().size(), 1);
    QApplication::processEvents();
    GrillaEditable* g = w->MSFlexGrid1;
    // CANCELAR with an open edit: the edit is written, then the table shown again.
    g->setCurrentCell(0, 4);
    g->setFocus();
    escribir(g, "8");
    w->UtilTeb1_ButtonClick("CANCELAR");
    EXPECT_FALSE(g->editando());
    EXPECT_EQ(fila(g, 0), "05/03/2027|1|2|8|4|5");
    // GRABAR with the editor open writes its text and closes the window only.
    g->setCurrentCell(0, 6);
    escribirCelda(g, "6,25");
    ASSERT_TRUE(g->editando());
    w->UtilTeb1->boton("GRABAR")->trigger();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    EXPECT_EQ(tabla(con()), QStringList({"05/03 00:00=1.00/2.00/8.00/4.00/6.25"}));
    EXPECT_FALSE(s.ventanaAbierta("FrmTaCotizacion"));
    EXPECT_TRUE(mdi->subWindowList().isEmpty());
    EXPECT_TRUE(principal.isVisible());
    // Reopened: the changes are there; CERRAR closes it too.
    ASSERT_TRUE(d.ejecutar("MNU_TA_COTIZACIONES"));
    w = qobject_cast<FrmTaCotizacion*>(s.ventanaAbierta("FrmTaCotizacion"));
    ASSERT_TRUE(w);
    EXPECT_EQ(fila(w->MSFlexGrid1, 0), "05/03/2027|1|2|8|4|6.25");
    w->UtilTeb1_ButtonClick("CERRAR");
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    EXPECT_FALSE(s.ventanaAbierta("FrmTaCotizacion"));
    EXPECT_TRUE(principal.isVisible());
    EXPECT_TRUE(dlg.mostrados.isEmpty());
}

// The rate table as the operator meets it: opened by its menu command on the
// demo company (rates of 1 to 5 January 2026, today the 5th), keys typed where
// the keyboard is, the program's own boxes answered with Enter.
class CotizacionesDesdeElMenu : public BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        plataforma::fijarAhora(QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
        registrarVentanasCotizacion();
    }
    void TearDown() override
    {
        plataforma::fijarAhora(QDateTime());
        BaseDePrueba::TearDown();
    }
    // The stored rates of 5 January.
    QString del5()
    {
        for (const QString& f : tabla(con()))
            if (f.startsWith("05/01")) return f;
        return QString();
    }
    static void clic(GrillaEditable* g, int fila, int col)
    {
        const QPoint p = g->visualRect(g->model()->index(fila, col)).center();
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, p, g->viewport()->mapToGlobal(p), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(g->viewport(), &e);
        }
    }
    static QWidget* foco() { return QApplication::focusWidget(); }
    // Typed key by key on whatever has the keyboard, as a person types.
    static void teclear(const QString& s)
    {
        for (QChar c : s) {
            ASSERT_TRUE(foco());
            escribir(foco(), QString(c));
        }
    }
    static void pulsar(int k)
    {
        ASSERT_TRUE(foco());
        tecla(foco(), k, k == Qt::Key_Return ? QStringLiteral("\r") : k == Qt::Key_Escape ? QStringLiteral("\x1b") : QString());
    }
};

// "abc" refused in DÓLARES: the operator stays on DÓLARES with "abc" selected,
// and the value typed next is stored as DÓLARES; the other currencies keep
// their rates. Leaving a refused cell with the mouse or by a command does not
// take the operator away either; Escape gives the stored rate back.
TEST_P(CotizacionesDesdeElMenu, UnValorRechazadoNoVaAOtraMoneda)
{
    prueba::VentanaPrincipalDePrueba principal;
    ASSERT_TRUE(principal.cargada);
    auto* w = principal.abrir<FrmTaCotizacion>("MNU_TA_COTIZACIONES", "FrmTaCotizacion");
    ASSERT_TRUE(w);
    GrillaEditable* g = w->MSFlexGrid1;
    const QString antes = "05/01 00:00=1.00/1470.20/1520.00/267.30/37.05";
    ASSERT_EQ(del5(), antes);
    ASSERT_EQ(g->horizontalHeaderItem(3)->text(), "DÓLARES");
    ASSERT_EQ(fila(g, 0), "05/01/2026|1|1470.2|1520|267.3|37.05");
    const auto donde = [g] { return QStringLiteral("%1,%2").arg(g->currentRow()).arg(g->currentColumn()); };

    prueba::CajasRespondidasConEnter cajas;
    clic(g, 0, 3);
    ASSERT_EQ(foco(), g);
    teclear("abc");
    ASSERT_TRUE(g->editando());
    EXPECT_EQ(g->editor()->text(), "abc");
    pulsar(Qt::Key_Return);
    EXPECT_EQ(cajas.textos, QStringList{"El campo cotización debe ser numérico"});
    EXPECT_TRUE(cajas.conTeclado);
    // Still on DÓLARES, "abc" selected and the keyboard there.
    EXPECT_EQ(donde(), "0,3");
    EXPECT_TRUE(g->editando());
    EXPECT_EQ(foco(), g->editor());
    EXPECT_EQ(g->editor()->selectedText(), "abc");
    EXPECT_EQ(del5(), antes);
    teclear("1480,5");
    EXPECT_EQ(g->editor()->text(), "1480,5");
    pulsar(Qt::Key_Return);
    EXPECT_FALSE(g->editando());
    EXPECT_EQ(donde(), "0,4"); // accepted: on to EUROS
    EXPECT_EQ(fila(g, 0), "05/01/2026|1|1480.5|1520|267.3|37.05");
    EXPECT_EQ(del5(), "05/01 00:00=1.00/1480.50/1520.00/267.30/37.05");
    EXPECT_EQ(cajas.textos.size(), 1);

    // A refused EUROS left with the mouse for REALES, or by GRABAR: the box,
    // and the operator stays on EUROS; Escape then gives 1520 back.
    teclear("x");
    ASSERT_TRUE(g->editando());
    clic(g, 0, 5);
    w->UtilTeb1->boton("GRABAR")->trigger();
    EXPECT_EQ(cajas.textos, QStringList(3, "El campo cotización debe ser numérico"));
    EXPECT_EQ(donde(), "0,4");
    EXPECT_TRUE(g->editando());
    EXPECT_EQ(foco(), g->editor());
    EXPECT_EQ(g->editor()->selectedText(), "x");
    pulsar(Qt::Key_Escape);
    EXPECT_FALSE(g->editando());
    EXPECT_EQ(donde(), "0,4");
    EXPECT_EQ(fila(g, 0), "05/01/2026|1|1480.5|1520|267.3|37.05");
    EXPECT_EQ(del5(), "05/01 00:00=1.00/1480.50/1520.00/267.30/37.05");
    EXPECT_EQ(tabla(con()).size(), 5);
    EXPECT_EQ(cajas.textos.size(), 3);
    // GRABAR was stopped while the rate was refused: the window is still there.
    EXPECT_EQ(principal.ventana.mdiArea()->subWindowList().size(), 1);
}

// An accepted rate is stored even when the editor's loss of the focus is never
// reported: in a window that is not the active one (a desktop without a window
// manager once a box has closed) a focus change sends no events.
TEST_P(CotizacionesDesdeElMenu, UnValorAceptadoSeGrabaSinAvisoDeFoco)
{
    prueba::VentanaPrincipalDePrueba principal;
    ASSERT_TRUE(principal.cargada);
    auto* w = principal.abrir<FrmTaCotizacion>("MNU_TA_COTIZACIONES", "FrmTaCotizacion");
    ASSERT_TRUE(w);
    GrillaEditable* g = w->MSFlexGrid1;
    clic(g, 0, 3);
    ASSERT_EQ(foco(), g);
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    // The keys reach the field the window keeps the focus in, as the desktop
    // delivers them.
    const auto campo = [g] { return g->window()->focusWidget(); };
    for (QChar c : QStringLiteral("1490")) {
        ASSERT_TRUE(campo());
        escribir(campo(), QString(c));
    }
    ASSERT_TRUE(g->editando());
    ASSERT_EQ(campo(), g->editor());
    tecla(campo(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(g->editando());
    EXPECT_EQ(del5(), "05/01 00:00=1.00/1490.00/1520.00/267.30/37.05");
    EXPECT_EQ(fila(g, 0), "05/01/2026|1|1490|1520|267.3|37.05");
}

// A rate of zero, below zero or above the maximum typed in DÓLARES is refused
// with its own message, by Enter and by a click on another cell (a real click:
// the grid takes the focus before the click reaches it), once each time; the
// operator stays on DÓLARES with the text selected, and nothing is written
// until Escape gives the stored rate back.
TEST_P(CotizacionesDesdeElMenu, TasaRechazadaNoSeGraba)
{
    prueba::VentanaPrincipalDePrueba principal;
    ASSERT_TRUE(principal.cargada);
    auto* w = principal.abrir<FrmTaCotizacion>("MNU_TA_COTIZACIONES", "FrmTaCotizacion");
    ASSERT_TRUE(w);
    GrillaEditable* g = w->MSFlexGrid1;
    ASSERT_EQ(g->horizontalHeaderItem(3)->text(), "DÓLARES");
    const QStringList antes = tabla(con());
    ASSERT_EQ(fila(g, 0), "05/01/2026|1|1470.2|1520|267.3|37.05");
    const auto donde = [g] { return QStringLiteral("%1,%2").arg(g->currentRow()).arg(g->currentColumn()); };
    const auto clicReal = [g](int f, int c) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(f, c)).center());
    };

    struct Caso { QString texto, mensaje; };
    const Caso casos[] = {
        {"0", "La cotización no puede ser un Cero (0)"},
        {"0,00", "La cotización no puede ser un Cero (0)"},
        {"-5", "La cotización no puede ser negativa"},
        {"1000000000", "El campo cotización supera el importe máximo de 999.999.999,9999"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        prueba::CajasRespondidasConEnter cajas;
        clic(g, 0, 3);
        ASSERT_EQ(foco(), g);
        teclear(c.texto);
        ASSERT_TRUE(g->editando());
        // Enter, then a click on REALES of the next day: one box each.
        pulsar(Qt::Key_Return);
        EXPECT_EQ(cajas.textos, QStringList{c.mensaje});
        clicReal(1, 5);
        EXPECT_EQ(cajas.textos, QStringList(2, c.mensaje));
        EXPECT_TRUE(cajas.conTeclado);
        EXPECT_EQ(donde(), "0,3");
        EXPECT_TRUE(g->editando());
        EXPECT_EQ(foco(), g->editor());
        EXPECT_FALSE(g->editor()->text().isEmpty());
        EXPECT_EQ(g->editor()->selectedText(), g->editor()->text());
        EXPECT_EQ(tabla(con()), antes);
        pulsar(Qt::Key_Escape);
        EXPECT_FALSE(g->editando());
        EXPECT_EQ(fila(g, 0), "05/01/2026|1|1470.2|1520|267.3|37.05");
        EXPECT_EQ(tabla(con()), antes);
        EXPECT_EQ(cajas.textos.size(), 2);
    }
}

// Rates typed with thousands marks, key by key in DÓLARES and Enter: one mark
// alone is the decimal mark; with both, the last one is and the other groups
// thousands; one mark written more than once groups thousands. Marks out of
// their groups of three are refused with the rate's message, the edit keeping
// its text on its cell, and nothing is written (Escape gives the stored rate
// back). Nothing typed is dropped.
TEST_P(CotizacionesDesdeElMenu, MilesYDecimalesAlTeclear)
{
    prueba::VentanaPrincipalDePrueba principal;
    ASSERT_TRUE(principal.cargada);
    auto* w = principal.abrir<FrmTaCotizacion>("MNU_TA_COTIZACIONES", "FrmTaCotizacion");
    ASSERT_TRUE(w);
    GrillaEditable* g = w->MSFlexGrid1;
    ASSERT_EQ(g->horizontalHeaderItem(3)->text(), "DÓLARES");
    ASSERT_EQ(g->texto(0, 1), "05/01/2026");
    const qint64 id = g->texto(0, 0).toLongLong();
    const auto dolares = [&] {
        const auto f = con().PrimeraFila("SELECT Moneda2 FROM TA_COTIZACION WHERE ID = ?", {id});
        return f ? f->moneda("Moneda2").texto(4) : QString();
    };
    // The other days, and the other currencies of the 5th, as stored.
    const auto resto = [this] {
        QStringList r = tabla(con());
        for (QString& f : r)
            if (f.startsWith("05/01")) f.replace(QRegularExpression("=1.00/[^/]*/"), "=1.00/?/");
        return r;
    };
    const QStringList otras = resto();
    ASSERT_TRUE(otras.contains("05/01 00:00=1.00/?/1520.00/267.30/37.05"));
    ASSERT_EQ(dolares(), "1470.2000");

    // 'guardada': DÓLARES of 5 January afterwards; empty when the rate is refused.
    struct Caso { QString texto, guardada, celda; };
    const Caso casos[] = {
        {"1480,5", "1480.5000", "1480.5"},
        {"1.234.567", "1234567.0000", "1234567"},
        {"1480.5", "1480.5000", "1480.5"},
        {"1.48.0", "", ""},
        {"1.234.567,89", "1234567.8900", "1234567.89"},
        {"1.480,50", "1480.5000", "1480.5"},
        {"1,4,8", "", ""},
        {"1.480", "1.4800", "1.48"},
        {"1,480.50", "1480.5000", "1480.5"},
        {"1.4800,5", "", ""},
        {"1,480", "1.4800", "1.48"},
        {"1,480,50.5,1", "", ""},
    };
    QString antes = dolares(), celdaAntes = g->texto(0, 3);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        prueba::CajasRespondidasConEnter cajas;
        clic(g, 0, 3);
        ASSERT_EQ(foco(), g);
        teclear(c.texto);
        ASSERT_TRUE(g->editando());
        EXPECT_EQ(g->editor()->text(), c.texto);
        pulsar(Qt::Key_Return);
        if (!c.guardada.isEmpty()) {
            EXPECT_TRUE(cajas.textos.isEmpty()) << cajas.textos.join('|').toStdString();
            EXPECT_FALSE(g->editando());
            EXPECT_EQ(dolares(), c.guardada);
            EXPECT_EQ(g->texto(0, 3), c.celda);
            antes = c.guardada;
            celdaAntes = c.celda;
        } else {
            EXPECT_EQ(cajas.textos, QStringList{"El campo cotización debe ser numérico"});
            EXPECT_TRUE(g->editando());
            EXPECT_EQ(qMakePair(g->filaEditor(), g->columnaEditor()), qMakePair(0, 3));
            EXPECT_EQ(foco(), g->editor());
            EXPECT_EQ(g->editor()->text(), c.texto);
            EXPECT_EQ(g->editor()->selectedText(), c.texto);
            EXPECT_EQ(dolares(), antes);
            pulsar(Qt::Key_Escape);
            EXPECT_FALSE(g->editando());
            EXPECT_EQ(g->texto(0, 3), celdaAntes);
            EXPECT_EQ(dolares(), antes);
        }
        EXPECT_EQ(resto(), otras);
    }
}

VEXA_AMBOS_MOTORES(TablaCotizaciones);
VEXA_AMBOS_MOTORES(CotizacionesDesdeElMenu);

