// The VAT-book window driven as the operator would: load, selection, save,
// conflicts with the other book, PLANILLA, and two stations saving at once.
#include "BaseDePrueba.h"
#include "ContextoEmpresa.h"
#include "Dialogos.h"
#include "Frm_LibrosIva.h"
#include "GrillaConsulta.h"
#include "LibrosIva.h"
#include "UtilTeb.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <map>
#include <mutex>
#include <thread>

using namespace vexa;
using namespace vexa::prueba;
using namespace vexa::plataforma;

namespace {

using Marcas = std::map<QString, std::pair<bool, bool>>; // code -> (purchases, sales)

// Fixture for driving Frm_LibrosIva directly: SetUp opens a company context on the test
// connection, and helpers read the flags back from MA_CUENTAS so the tests can compare what the
// window saved.
class LibrosIva : public BaseDePrueba {
protected:
    // The cases rely on the demo company's chart, for example the purchase accounts
    // 1103010010001-2 and the sales accounts 1102010010001-3 that librosDemo flags.
    bool conDemo() const override { return true; }
    // The base SetUp has to run first: the company context is built on con(), which must already
    // be open.
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        ctx = std::make_unique<ContextoEmpresa>(con());
    }
    // Takes a snapshot of code -> (purchases, sales). Codes are trimmed and any non-zero value
    // counts as flagged. Comparing two snapshots with == catches a change in either book.
    Marcas marcas()
    {
        Marcas m;
        Recordset rs = con().ObtenerRecordset(
            QStringLiteral("SELECT CODIGO, LIBRO_IVA_COMPRAS, LIBRO_IVA_VENTAS FROM MA_CUENTAS ORDER BY CODIGO"));
        for (; !rs.eof(); rs.siguiente())
            m[rs.texto("CODIGO").trimmed()] = {rs.entero("LIBRO_IVA_COMPRAS") != 0, rs.entero("LIBRO_IVA_VENTAS") != 0};
        return m;
    }
    // Lists the codes flagged in one book, in std::map order of the trimmed code. For example, "
    // B-2" comes back as "B-2", after "A-10". Tests compare this list with a sorted selection.
    QStringList enLibro(bool compras)
    {
        QStringList r;
        for (const auto& [c, m] : marcas())
            if (compras ? m.first : m.second) r << c;
        return r;
    }
    // Scans the list for the row whose Qt::UserRole key equals the code exactly, leading blanks
    // included, and returns -1 when the code is not listed.
    static int fila(Frm_LibrosIva& w, const QString& codigo)
    {
        for (int i = 0; i < w.lstCuentas->count(); ++i)
            if (w.lstCuentas->item(i)->data(Qt::UserRole).toString() == codigo) return i;
        return -1;
    }
    // The ASSERT only leaves this helper, but it still records a fatal failure that names the
    // missing code.
    static void seleccionar(Frm_LibrosIva& w, const QString& codigo, bool si = true)
    {
        const int i = fila(w, codigo);
        ASSERT_GE(i, 0) << codigo.toStdString();
        w.lstCuentas->item(i)->setSelected(si);
    }
    // TITULO defaults to 0, which makes the new account imputable and therefore listed in the
    // window; both flags start at 0.
    void cuenta(const QString& codigo, const QString& descripcion, int titulo = 0, int compras = 0, int ventas = 0)
    {
        con().EjecutarSQL(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, LIBRO_IVA_COMPRAS, LIBRO_IVA_VENTAS) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                          {codigo, descripcion, titulo, compras, ventas});
    }
    // The demo company's books: purchases 1103010010001-2, sales 1102010010001-3.
    void librosDemo()
    {
        // Clears every flag first, so the demo's books are rebuilt exactly whatever an earlier
        // case saved.
        con().EjecutarSQL(QStringLiteral("UPDATE MA_CUENTAS SET LIBRO_IVA_COMPRAS = 0, LIBRO_IVA_VENTAS = 0"));
        con().EjecutarSQL(QStringLiteral("UPDATE MA_CUENTAS SET LIBRO_IVA_COMPRAS = 1 WHERE CODIGO IN ('1103010010001', '1103010010002')"));
        con().EjecutarSQL(QStringLiteral("UPDATE MA_CUENTAS SET LIBRO_IVA_VENTAS = 1 WHERE CODIGO IN ('1102010010001', '1102010010002', '1102010010003')"));
    }
    // Returns null when PLANILLA has not opened a window. Otherwise it checks the window's title
    // and visibility before handing back its grid.
    static QTableView* planilla(Frm_LibrosIva& w, const QString& titulo)
    {
        if (!w.Planilla) return nullptr;
        EXPECT_EQ(w.Planilla->windowTitle(), titulo);
        EXPECT_TRUE(w.Planilla->isVisible());
        return prueba::grillaDe(w.Planilla);
    }
    static QStringList columna(QTableView* t, int c) { return prueba::columnaGrilla(t, c); }
    static QStringList cabeceras(QTableView* t) { return prueba::cabecerasGrilla(t); }
    // Deletes the PLANILLA window outright, so it does not linger into the next loop round or
    // test.
    static void cerrarPlanilla(Frm_LibrosIva& w) { delete w.Planilla.data(); }

    // Created in SetUp rather than at construction, because it needs the fixture's open
    // connection.
    std::unique_ptr<ContextoEmpresa> ctx;
    // Records every message shown (mostrados) and feeds the answers queued in respuestas. Tests
    // clear mostrados before each step whose dialogs they count.
    GuionDialogos dialogos;
};

// true is the purchases book and false the sales book; most tests loop over both.
const bool kLibros[] = {true, false};
const char* libro(bool compras) { return compras ? "compras" : "ventas"; }

TEST_P(LibrosIva, CargaCuentasImputablesEnOrdenConElLibroSeleccionado)
{
    // A code with blanks on both sides: the list text shows the code and description trimmed,
    // joined by "--". The stored key keeps its leading blank, which sorts it before every digit
    // code and puts it in row 0.
    cuenta(QStringLiteral(" 0999 "), QStringLiteral("  Primera con blancos  "));
    // A NULL flag on a detail account must not break the load.
    con().EjecutarSQL(QStringLiteral("UPDATE MA_CUENTAS SET LIBRO_IVA_COMPRAS = NULL WHERE CODIGO = '1101010010001'"));
    for (bool compras : kLibros) {
        SCOPED_TRACE(libro(compras));
        Frm_LibrosIva w(*ctx, compras);
        EXPECT_EQ(w.windowTitle(), compras ? "Asignación de Cuentas al Libro de I.V.A. Compras"
                                           : "Asignación de Cuentas al Libro de I.V.A. Ventas");
        EXPECT_EQ(w.CmdAceptar->text(), "&Aceptar");
        EXPECT_EQ(w.CmdCancelar->text(), "&Cancelar");
        EXPECT_EQ(w.CmdseleccionarTodo->text(), "Seleccionar Todo");
        EXPECT_EQ(w.CmdDeSeleccionar->text(), "Deseleccionar Todo");
        // The list holds exactly the accounts with TITULO = 0, that is, the imputable ones.
        const qint64 detalle = con().Escalar(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE TITULO = 0")).toLongLong();
        ASSERT_EQ(w.lstCuentas->count(), detalle);
        EXPECT_EQ(w.lstCuentas->item(0)->text(), "0999--Primera con blancos");
        EXPECT_EQ(w.lstCuentas->item(0)->data(Qt::UserRole).toString(), " 0999"); // the key as stored
        // Strictly increasing keys: the rows come in stored-code order, with no code repeated.
        for (int i = 1; i < w.lstCuentas->count(); ++i)
            EXPECT_LT(w.lstCuentas->item(i - 1)->data(Qt::UserRole).toString(), w.lstCuentas->item(i)->data(Qt::UserRole).toString());
        QStringList esperadas = enLibro(compras);
        // Flagged accounts that are not listed, such as titles, cannot be selected, so they drop
        // out of the expected selection.
        esperadas.removeIf([&](const QString& c) { return fila(w, c) < 0; });
        EXPECT_EQ(w.codigosSeleccionados(), esperadas);
        EXPECT_EQ(w.lstCuentas->currentRow(), 0);
        EXPECT_TRUE(w.CmdAceptar->isEnabled());
        // Only PLANILLA and CERRAR are answered, and only they stay enabled.
        for (const QString& k : UtilTeb::claves())
            EXPECT_EQ(w.UtilTeb1->habilitado(k), k == "PLANILLA" || k == "CERRAR") << k.toStdString();
    }
}

TEST_P(LibrosIva, GrabacionPorLibro)
{
    struct Caso {
        const char* nombre;
        bool compras;
        QStringList seleccion; // empty: none selected
        QString mensaje;       // "" = saved and closed
    };
    // Selecting an account that belongs to the other book refuses the whole save and names that
    // account. Otherwise this book's flags become exactly the selection, and the other book's
    // flags stay as they were. 1201010010001 belongs to neither book.
    const Caso casos[] = {
        {"nada seleccionado vacía compras", true, {}, ""},
        {"nada seleccionado vacía ventas", false, {}, ""},
        {"compras con una de ventas", true, {"1103010010001", "1102010010002"}, "La Cuenta 1102010010002 fue asignada al Libro I.V.A. Ventas"},
        {"ventas con una de compras", false, {"1102010010001", "1103010010002"}, "La Cuenta 1103010010002 fue asignada al Libro I.V.A. Compras"},
        {"compras sin tocar ventas", true, {"1103010010002", "1201010010001"}, ""},
        {"ventas sin tocar compras", false, {"1102010010003", "1201010010001"}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Restores the demo books, because the previous case's save changed them.
        librosDemo();
        // Titles flagged too: the reset clears them.
        con().EjecutarSQL(QStringLiteral("UPDATE MA_CUENTAS SET %1 = 1 WHERE CODIGO = '1'").arg(libros::columnaLibro(c.compras)));
        const Marcas antes = marcas();
        dialogos.mostrados.clear();
        Frm_LibrosIva w(*ctx, c.compras);
        // Deselecting everything first makes the selection exactly the case's codes.
        w.CmdDeSeleccionar_Click();
        for (const QString& s : c.seleccion) seleccionar(w, s);
        // Clicks through the button rather than calling the slot, so the path depends on the
        // button being enabled.
        w.CmdAceptar->click();
        if (c.mensaje.isEmpty()) {
            EXPECT_EQ(w.result(), QDialog::Accepted);
            EXPECT_TRUE(dialogos.mostrados.isEmpty());
            QStringList esperadas = c.seleccion;
            esperadas.sort();
            EXPECT_EQ(enLibro(c.compras), esperadas);
            for (const auto& [codigo, m] : marcas()) // the other book is as it was
                EXPECT_EQ(c.compras ? m.second : m.first, c.compras ? antes.at(codigo).second : antes.at(codigo).first) << codigo.toStdString();
        } else {
            ASSERT_EQ(dialogos.mostrados.size(), 1);
            EXPECT_EQ(dialogos.mostrados[0].texto, c.mensaje);
            EXPECT_EQ(dialogos.mostrados[0].titulo, "Aviso al Operador..");
            EXPECT_EQ(dialogos.mostrados[0].estilo, vbOKOnly);
            // On refusal the dialog is not accepted, no flag changes, the operator's selection
            // survives, and no transaction is left open.
            EXPECT_NE(w.result(), QDialog::Accepted);
            EXPECT_EQ(marcas(), antes);
            QStringList seleccion = c.seleccion;
            seleccion.sort();
            EXPECT_EQ(w.codigosSeleccionados(), seleccion); // the operator's selection stays
            EXPECT_FALSE(con().enTransaccion());
        }
    }
}

// Codes containing "-" and descriptions starting with "-" make the "--" joined text ambiguous:
// "M--2" with "-M-" shows as "M--2---M-". The saved codes must still come out exactly as chosen.
TEST_P(LibrosIva, CodigosConGuionYFilasEnCualquierOrdenQuedanMarcados)
{
    // Inserted out of code order, codes and names with "-".
    cuenta(QStringLiteral("Z-9"), QStringLiteral("Zeta - nueve"));
    cuenta(QStringLiteral("A-1"), QStringLiteral("A - uno"));
    cuenta(QStringLiteral("M--2"), QStringLiteral("-M-"));
    cuenta(QStringLiteral("A-10"), QStringLiteral("A diez"));
    cuenta(QStringLiteral(" B-2"), QStringLiteral("Con blanco delante"));
    for (bool compras : kLibros) {
        SCOPED_TRACE(libro(compras));
        librosDemo();
        Frm_LibrosIva w(*ctx, compras);
        w.CmdDeSeleccionar_Click();
        const QStringList sel = {" B-2", "A-1", "A-10", "M--2", "Z-9"};
        for (const QString& s : sel) seleccionar(w, s);
        EXPECT_EQ(w.lstCuentas->item(fila(w, "M--2"))->text(), "M--2---M-");
        w.CmdAceptar_Click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(enLibro(compras), (QStringList{"A-1", "A-10", "B-2", "M--2", "Z-9"}));
    }
}

// Every flag must end as exactly 1 or 0, even where it started as NULL or -1.
TEST_P(LibrosIva, GrabacionDejaUnoOCeroSeaCualFueraLaMarcaAnterior)
{
    // Flags as older programs may have left them: NULL and -1 beside 0 and 1,
    // each on an account chosen and on one not chosen.
    const std::pair<const char*, const char*> marcasAntes[] = {{"1", "1"}, {"0", "0"}, {"N", "NULL"}, {"M", "-1"}};
    // Eight accounts: 8 plus a marker (1, 0, N, M) plus si/no, for example 8Nsi and 8Nno.
    for (const auto& m : marcasAntes)
        for (const char* eleccion : {"si", "no"}) cuenta(QStringLiteral("8%1%2").arg(QLatin1String(m.first), QLatin1String(eleccion)), "Marca");
    for (bool compras : kLibros) {
        SCOPED_TRACE(libro(compras));
        con().EjecutarSQL(QStringLiteral("UPDATE MA_CUENTAS SET LIBRO_IVA_COMPRAS = 0, LIBRO_IVA_VENTAS = 0"));
        const QString columna = libros::columnaLibro(compras);
        QStringList elegidas;
        for (const auto& [nombre, valor] : marcasAntes) {
            // Gives both accounts of a marker pair that marker's starting value, for example 8M%
            // -> -1. CODIGO is compared through comoTexto for the LIKE.
            con().EjecutarSQL(QStringLiteral("UPDATE MA_CUENTAS SET %1 = %2 WHERE %3 LIKE ?").arg(columna, QLatin1String(valor), con().comoTexto("CODIGO")),
                              {QStringLiteral("8%1%").arg(QLatin1String(nombre))});
            elegidas << QStringLiteral("8%1si").arg(QLatin1String(nombre));
        }
        Frm_LibrosIva w(*ctx, compras);
        w.CmdDeSeleccionar_Click();
        for (const QString& c : elegidas) seleccionar(w, c);
        w.CmdAceptar_Click();
        ASSERT_EQ(w.result(), QDialog::Accepted);
        Recordset rs = con().ObtenerRecordset(
            QStringLiteral("SELECT CODIGO, %1 AS MARCA FROM MA_CUENTAS WHERE %2 LIKE '8%' ORDER BY CODIGO").arg(columna, con().comoTexto("CODIGO")));
        int vistas = 0;
        for (; !rs.eof(); rs.siguiente(), ++vistas) {
            const QString codigo = rs.texto("CODIGO").trimmed();
            // No account starting with 8 may keep a NULL. Each chosen account reads 1 and each
            // other one reads 0, and all eight are checked.
            ASSERT_FALSE(rs.esNulo("MARCA")) << codigo.toStdString();
            EXPECT_EQ(rs.entero("MARCA"), elegidas.contains(codigo) ? 1 : 0) << codigo.toStdString();
        }
        EXPECT_EQ(vistas, 8);
    }
}

// The account stops being imputable after the window loaded it, first by becoming a title and then
// by being deleted. The save stops with a message naming it and leaves the flags and the selection
// untouched.
TEST_P(LibrosIva, CuentaQueDejoDeSerImputableDetieneLaGrabacion)
{
    for (const char* cambio : {"UPDATE MA_CUENTAS SET TITULO = 1 WHERE CODIGO = ?", "DELETE FROM MA_CUENTAS WHERE CODIGO = ?"}) {
        SCOPED_TRACE(cambio);
        cuenta(QStringLiteral("7001"), QStringLiteral("Se va"));
        Frm_LibrosIva w(*ctx, true);
        seleccionar(w, "7001");
        con().EjecutarSQL(QString::fromLatin1(cambio), {QStringLiteral("7001")});
        const Marcas antes = marcas();
        dialogos.mostrados.clear();
        w.CmdAceptar_Click();
        ASSERT_EQ(dialogos.mostrados.size(), 1);
        EXPECT_EQ(dialogos.ultimo(), "La Cuenta 7001 no existe o no es una cuenta imputable");
        EXPECT_EQ(dialogos.mostrados[0].titulo, "Aviso al Operador..");
        EXPECT_EQ(dialogos.mostrados[0].estilo, vbOKOnly);
        EXPECT_EQ(marcas(), antes);
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_TRUE(w.codigosSeleccionados().contains("7001"));
        // Removes the account so the next round's insert of 7001 does not collide with it.
        con().EjecutarSQL(QStringLiteral("DELETE FROM MA_CUENTAS WHERE CODIGO = '7001'"));
    }
}

// PLANILLA lists what is stored for the book, not the operator's pending selection, even right
// after a refused save.
TEST_P(LibrosIva, PlanillaMuestraLoGuardadoTambienTrasUnRechazo)
{
    for (bool compras : kLibros) {
        SCOPED_TRACE(libro(compras));
        const QStringList guardadas = enLibro(compras);
        Frm_LibrosIva w(*ctx, compras);
        // An account of the other book in the selection makes the save refuse, with one message.
        seleccionar(w, compras ? "1102010010001" : "1103010010001"); // in the other book: refused
        seleccionar(w, "1201010010001");
        w.CmdAceptar_Click();
        ASSERT_EQ(dialogos.mostrados.size(), 1);
        dialogos.mostrados.clear();
        w.UtilTeb1->boton("PLANILLA")->trigger();
        QTableView* t = planilla(w, libros::TituloPlanilla(compras));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(cabeceras(t), (QStringList{"Código", "Descripción"}));
        EXPECT_EQ(columna(t, 0), guardadas);
        cerrarPlanilla(w);
    }
    // An empty book still shows its headings.
    con().EjecutarSQL(QStringLiteral("UPDATE MA_CUENTAS SET LIBRO_IVA_VENTAS = 0"));
    Frm_LibrosIva w(*ctx, false);
    // The lowercase key still opens PLANILLA.
    w.UtilTeb1_ButtonClick("planilla");
    QTableView* t = planilla(w, QStringLiteral("Asignación de Cuentas en Libro de I.V.A. Ventas"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(prueba::filasGrilla(t), 0);
    EXPECT_EQ(cabeceras(t), (QStringList{"Código", "Descripción"}));
    cerrarPlanilla(w);
}

// singleShot(0) fires only once exec() has started its loop, so PLANILLA opens while the window is
// modal. CERRAR then ends exec with Rejected.
TEST_P(LibrosIva, PlanillaSeAbreSobreLaVentanaModalYRecibeEntrada)
{
    Frm_LibrosIva w(*ctx, true);
    QWidget* visor = nullptr;
    bool bloqueado = true;
    QTimer::singleShot(0, &w, [&] {
        w.UtilTeb1->boton("PLANILLA")->trigger();
        if (w.Planilla) {
            visor = w.Planilla;
            // A window is blocked by a modal one unless it descends from it.
            bloqueado = visor->parentWidget() == nullptr || visor->parentWidget()->window() != &w;
        }
        w.UtilTeb1_ButtonClick("CERRAR");
    });
    w.exec();
    EXPECT_NE(visor, nullptr);
    EXPECT_FALSE(bloqueado);
    delete w.Planilla.data();
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

// A plain click adds one item without clearing the rest. Space then toggles the clicked item off
// again, so the starting selection returns.
TEST_P(LibrosIva, ClicYEspacioCambianUnSoloItem)
{
    Frm_LibrosIva w(*ctx, true);
    w.show();
    const QStringList antes = w.codigosSeleccionados();
    ASSERT_FALSE(antes.isEmpty());
    const int i = fila(w, "1201010010001");
    const QPoint centro = w.lstCuentas->visualItemRect(w.lstCuentas->item(i)).center();
    // A press with the left button held, then a release with no button held, both sent to the
    // list's viewport at the item's centre.
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(tipo, centro, w.lstCuentas->viewport()->mapToGlobal(centro), Qt::LeftButton,
                      tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.lstCuentas->viewport(), &e);
    }
    QStringList esperadas = antes;
    esperadas << "1201010010001";
    esperadas.sort();
    EXPECT_EQ(w.codigosSeleccionados(), esperadas);
    QKeyEvent espacio(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(w.lstCuentas, &espacio);
    EXPECT_EQ(w.codigosSeleccionados(), antes);
}

// Renaming the table makes the load fail. Whether the operator answers Abort or Ignore, one
// Abort/Retry/Ignore message naming Cargar_LibroIVA appears, the load counts as incomplete, and
// saving is off.
TEST_P(LibrosIva, CargaIncompletaDeshabilitaAceptar)
{
    con().EjecutarSQL(QStringLiteral("ALTER TABLE MA_CUENTAS RENAME TO MA_CUENTAS_OTRA"));
    for (int respuesta : {int(vbAbort), int(vbIgnore)}) {
        dialogos.respuestas.clear(); dialogos.respuestas.enqueue(respuesta);
        dialogos.mostrados.clear();
        Frm_LibrosIva w(*ctx, true);
        ASSERT_EQ(dialogos.mostrados.size(), 1);
        // Masking with 7 keeps only the button set of the style and drops icon and other flags.
        EXPECT_EQ(dialogos.mostrados[0].estilo & 7, vbAbortRetryIgnore);
        EXPECT_TRUE(dialogos.mostrados[0].texto.contains("Cargar_LibroIVA") || dialogos.mostrados[0].titulo.contains("Cargar_LibroIVA"));
        EXPECT_FALSE(w.cargaCompleta());
        EXPECT_FALSE(w.CmdAceptar->isEnabled());
        // Calling the slot directly must not show another message or save anything.
        w.CmdAceptar_Click(); // refused as well when called directly
        EXPECT_EQ(dialogos.mostrados.size(), 1);
    }
    con().EjecutarSQL(QStringLiteral("ALTER TABLE MA_CUENTAS_OTRA RENAME TO MA_CUENTAS"));
}

// Renaming a column makes the read of the other book fail inside the save, after this book's flags
// were reset. The error appears once with only OK, the reset is undone, and no transaction stays
// open.
TEST_P(LibrosIva, GrabacionFallidaMuestraElErrorYDejaLaVentanaAbierta)
{
    Frm_LibrosIva w(*ctx, true);
    const QStringList seleccion = w.codigosSeleccionados();
    const Marcas antes = marcas();
    // The other book's read fails inside the save, after the reset.
    con().EjecutarSQL(QStringLiteral("ALTER TABLE MA_CUENTAS RENAME COLUMN LIBRO_IVA_VENTAS TO LIBRO_IVA_V"));
    w.CmdAceptar_Click();
    // The column is restored before anything else, so marcas() can read both books again.
    con().EjecutarSQL(QStringLiteral("ALTER TABLE MA_CUENTAS RENAME COLUMN LIBRO_IVA_V TO LIBRO_IVA_VENTAS"));
    ASSERT_EQ(dialogos.mostrados.size(), 1);
    EXPECT_TRUE(dialogos.mostrados[0].texto.contains("CmdAceptar_Click"));
    EXPECT_EQ(dialogos.mostrados[0].estilo & 7, vbOKOnly); // no "go on" inside a save
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.codigosSeleccionados(), seleccion);
    EXPECT_EQ(marcas(), antes);
    EXPECT_FALSE(con().enTransaccion());
}

// Two connections save all 300 accounts into opposite books at the same time, over six rounds. No
// account may end in both books, and at most one station may report Grabado.
TEST_P(LibrosIva, DosEstacionesNuncaDejanUnaCuentaEnAmbosLibros)
{
    QStringList codigos;
    for (int i = 0; i < 300; ++i) {
        // Codes 80000 to 80299: for example, i = 42 pads to "0042" and gives "80042".
        codigos << QStringLiteral("8%1").arg(i, 4, 10, QChar(u'0'));
        cuenta(codigos.last(), QStringLiteral("Cuenta %1").arg(i));
    }
    for (int vuelta = 0; vuelta < 6; ++vuelta) {
        con().EjecutarSQL(QStringLiteral("UPDATE MA_CUENTAS SET LIBRO_IVA_COMPRAS = 0, LIBRO_IVA_VENTAS = 0"));
        // The mutex serialises only opening and closing the extra connections; the two saves
        // themselves run concurrently.
        std::mutex m;
        std::vector<libros::ResultadoLibro::Fin> fines(2);
        std::vector<std::string> errores(2);
        auto estacion = [&](int k) {
            std::unique_ptr<Conexion> c;
            {
                std::lock_guard<std::mutex> l(m);
                c = otraConexion();
            }
            try {
                // (k + vuelta) % 2 alternates roles, so station 0 saves purchases in even rounds
                // and sales in odd ones.
                fines[size_t(k)] = libros::GrabarLibroIva(*c, (k + vuelta) % 2 == 0, codigos).fin;
            } catch (const std::exception& e) {
                errores[size_t(k)] = e.what();
            }
            std::lock_guard<std::mutex> l(m);
            c.reset();
        };
        std::thread a(estacion, 0), b(estacion, 1);
        a.join();
        b.join();
        int grabados = 0;
        for (int k = 0; k < 2; ++k) {
            // A station that threw counts as not saved, whatever its fin slot holds.
            if (errores[size_t(k)].empty()) grabados += fines[size_t(k)] == libros::ResultadoLibro::Fin::Grabado;
        }
        const qint64 ambos =
            con().Escalar(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE LIBRO_IVA_COMPRAS <> 0 AND LIBRO_IVA_VENTAS <> 0")).toLongLong();
        EXPECT_EQ(ambos, 0) << "vuelta " << vuelta;
        EXPECT_LE(grabados, 1) << errores[0] << " / " << errores[1];
    }
}

} // namespace

VEXA_AMBOS_MOTORES(LibrosIva);
