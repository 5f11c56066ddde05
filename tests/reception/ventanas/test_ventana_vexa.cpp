// The commercial-system reception window and the cancel window, driven as the
// operator would, on both backends with the demo company.
#include "AnulacionRecepcion.h"
#include "AyudaRecepcion.h"
#include "AyudaVexa.h"
#include "BaseDePrueba.h"
#include "ContextoEmpresa.h"
#include "CorridaVexa.h"
#include "Dialogos.h"
#include "DialogosVigilados.h"
#include "Entorno.h"
#include "FrmAnulRecep.h"
#include "FrmDatosVexa.h"
#include "FrmInterface.h"
#include "LBM_Common.h"
#include "Progreso.h"
#include "RegistroVentanas.h"
#include "Reportes.h"
#include "VentanaPrincipalDePrueba.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <optional>
#include <stdexcept>

using namespace vexa;
using namespace vexa::recepcion;
using namespace vexa::prueba;

namespace {

// Fixture for driving the reception and cancel windows against the demo company; each test gets a
// fresh ContextoEmpresa on the base's connection, a temporary directory for input files, and a
// DialogosVigilados that records every message box shown and answers them from queued replies.
class VentanaVexa : public BaseDePrueba {
protected:
    // Returning true asks the base to load the demo company, whose tables and accounting years the
    // tests below read and change.
    bool conDemo() const override { return true; }
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // Built only after BaseDePrueba::SetUp, because the context needs the connection that
        // con() opens there.
        ctx = std::make_unique<ContextoEmpresa>(con());
        // Loaded before any window is constructed, since every test builds its windows from *ctx.
        CargarValoresContables(*ctx);
        // The cancel window's list shows this user in its second column, which the cancellation
        // tests check as "PEPE".
        ctx->usuario = "PEPE";
        // ContextoEmpresa::Corrida is taken on this same context to stand for another run at this
        // station, so every test here shares one station.
        ctx->seccionEquipo = "EQUIPO|PEPE";
    }
    void TearDown() override
    {
        // Checked before the base tears down; the box watcher must have recorded nothing in
        // conTransaccion, and the CancelarLaRecepcion test ties this to asking questions with no
        // transaction open.
        EXPECT_EQ(dialogos.conTransaccion, QStringList());
        BaseDePrueba::TearDown();
    }
    // Writes the lines joined by CRLF with a CRLF after the last one, so {"a","b"} gives
    // "a\r\nb\r\n"; an empty list gives a zero-byte file, which
    // ArchivoVacioYElEjercicioDebeAdmitirAsientos relies on. A second call with the same name
    // overwrites the file.
    QString archivo(const QString& nombre, const QStringList& lineas)
    {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write((lineas.join("\r\n") + (lineas.isEmpty() ? "" : "\r\n")).toUtf8());
        return ruta;
    }
    // Types the path into the file field and presses Generar, the same route the operator takes,
    // so validation and the run both go through the window.
    void aceptar(frmDatosVexa& w, const QString& ruta)
    {
        w.TxtFields[0]->setText(ruta);
        w.CmdGenerar->click();
    }
    // Reads column 0 of every row of the list's model, top to bottom.
    static QStringList items(QListView* l)
    {
        QStringList r;
        const QAbstractItemModel* m = l->model();
        for (int i = 0; i < m->rowCount(); ++i) r << m->index(i, 0).data().toString();
        return r;
    }
    // Searches the whole tree for an exact label and returns the first match, or nullptr when
    // absent; runs are labelled by their id, and cancelled runs by the id followed by "- Anulado".
    static QTreeWidgetItem* nodo(FrmAnulRecep& w, const QString& texto)
    {
        const auto n = w.TreeView1->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        return n.isEmpty() ? nullptr : n.first();
    }
    std::unique_ptr<ContextoEmpresa> ctx;
    QTemporaryDir dir;
    DialogosVigilados dialogos;
};

// Both windows must be reachable by name through the registry, and each must carry its registry
// name as objectName.
TEST_P(VentanaVexa, SeAbrenDesdeElRegistroDeVentanas)
{
    registrarVentanasRecepcion();
    for (const char* nombre : {"frmDatosVexa", "FrmAnulRecep"}) {
        std::unique_ptr<QWidget> w(crearVentana(QString::fromLatin1(nombre), *ctx));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(nombre));
    }
}

TEST_P(VentanaVexa, ElCampoArchivo)
{
    frmDatosVexa w(*ctx);
    EXPECT_EQ(w.windowTitle(), "Obtención de Datos desde Vexa Gestión Comercial");
    // Taken before the rejected attempts so the final check proves that neither an empty path nor
    // a missing file records a run.
    const int antes = contar(con(), "SELECT COUNT(*) FROM TESTIGO_RECEPCION");
    aceptar(w, "");
    EXPECT_EQ(dialogos.ultimo(), "Debe Informar un archivo");
    aceptar(w, dir.filePath("no_esta.txt"));
    EXPECT_EQ(dialogos.ultimo(), "No se ha encontrado el archivo en la ubicación especificada");
    EXPECT_EQ(dialogos.mostrados.last().titulo, "Aviso al operador...");
    // The preview tab stays disabled because no file was accepted.
    EXPECT_FALSE(w.SSTab1->isTabEnabled(1));
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM TESTIGO_RECEPCION"), antes);

    // A path typed in lower case keeps its case with the upper-case rule on.
    ctx->soloMayusculas = true;
    w.TxtFields[0]->clear();
    w.TxtFields[0]->setFocus();
    // Sent straight to the field rather than through QTest, so only the field's own key handling
    // decides the case of the typed letter.
    QKeyEvent k(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(w.TxtFields[0], &k);
    EXPECT_EQ(w.TxtFields[0]->text(), "a");

    // Cancelling the file dialog empties the field.
    w.TxtFields[0]->setText("/tmp/algo.txt");
    // An empty string queued as the file dialog's answer stands for the operator pressing Cancel
    // in it.
    dialogos.archivos.enqueue(QString());
    w.CmdBuscar->click();
    EXPECT_EQ(w.TxtFields[0]->text(), "");
}

TEST_P(VentanaVexa, UnaRecepcionConErroresYSuAnulacion)
{
    frmDatosVexa w(*ctx);
    // Three vouchers; the second gets the extra arguments "100" and "22", which make it
    // unbalanced, so it should be the only rejection.
    QStringList lineas = ventaVexa("1", 700) + ventaVexa("2", 701, "100", "22") + ventaVexa("3", 702);
    const QString ruta = archivo("v.txt", lineas);
    w.TxtFields[0]->setText(ruta);
    w.CampoValida(0);
    ASSERT_TRUE(w.SSTab1->isTabEnabled(1));
    w.SSTab1->setCurrentIndex(1);
    // Nine preview rows: three vouchers of three lines each.
    EXPECT_EQ(w.LstV->model()->rowCount(), 9);
    w.SSTab1->setCurrentIndex(0);
    w.CmdGenerar->click();
    EXPECT_EQ(dialogos.ultimo(), "Proceso Finalizado");
    EXPECT_EQ(items(w.LstErrores), QStringList{"Asiento: 2 El asiento  no Balancea!!!"});
    EXPECT_TRUE(w.CmdPrintErrores->isEnabled());
    const qint32 id = w.IdRecepcion;
    ASSERT_GT(id, 0);
    // Six entries: the two balanced vouchers at three entries each, with nothing posted for the
    // rejected one.
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {id}), 6);

    FrmAnulRecep a(*ctx);
    EXPECT_EQ(a.windowTitle(), "Anulación de Recepción de Información de Vexa Gestón Comercial");
    EXPECT_FALSE(a.CmdAnular->isEnabled());
    // Called directly to get past the disabled button; the handler must refuse on its own when
    // nothing is selected.
    a.CmdAnular_Click(); // the handler refuses it too
    EXPECT_EQ(dialogos.ultimo(), "Debe seleccionar una planilla para anular!!!");
    QTreeWidgetItem* n = nodo(a, QString::number(id));
    ASSERT_TRUE(n);
    a.TreeView1->setCurrentItem(n);
    // Calls the selection handler as a tree selection would, which fills ListView1 with the run's
    // details and enables CmdAnular.
    a.nodoElegido(n);
    ASSERT_EQ(a.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(a.ListView1->topLevelItem(0)->text(1), "PEPE");
    EXPECT_EQ(a.ListView1->topLevelItem(0)->text(2), ruta);
    // The 2 here matches the two vouchers that were posted, not the three that were read.
    EXPECT_EQ(a.ListView1->topLevelItem(0)->text(3), "2");
    EXPECT_TRUE(a.CmdAnular->isEnabled());
    // The confirmation is modal, so its answer must already be queued before the click.
    dialogos.respuestas.enqueue(plataforma::vbYes); // "¿Desea continuar?"
    a.CmdAnular->click();
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {id}), 0);
    // After cancelling, the same run is found again under its relabelled node, and selecting it
    // must leave Anular disabled.
    QTreeWidgetItem* anulado = nodo(a, QString::number(id) + "- Anulado");
    ASSERT_TRUE(anulado);
    a.TreeView1->setCurrentItem(anulado);
    a.nodoElegido(anulado);
    EXPECT_EQ(a.ListView1->topLevelItemCount(), 1);
    EXPECT_FALSE(a.CmdAnular->isEnabled());
    a.CmdAnular_Click();
    EXPECT_EQ(dialogos.ultimo(), "El control de la planilla seleccionado ya fue anulado ");
}

TEST_P(VentanaVexa, ArchivoVacioYElEjercicioDebeAdmitirAsientos)
{
    frmDatosVexa w(*ctx);
    aceptar(w, archivo("vacio.txt", {}));
    EXPECT_EQ(dialogos.ultimo(), "Proceso Finalizado");
    // Even an empty file records a run, with zero lines read, ignored and in total.
    const auto t = con().PrimeraFila("SELECT * FROM TESTIGO_RECEPCION WHERE ID = ?", {w.IdRecepcion});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->entero("REGISTROS_LEIDOS") + t->entero("REGISTROS_IGNORADOS") + t->entero("TOTAL_LINEAS"), 0);

    // Counted after the empty run, so the two refused runs below must add nothing to it.
    const int antes = contar(con(), "SELECT COUNT(*) FROM TESTIGO_RECEPCION");
    // Closing the books of period 2 must stop the run before anything is recorded, with a critical
    // box.
    con().EjecutarSQL("UPDATE MV_EJERCICIOS SET CERRADO = 1 WHERE PERIODO = 2");
    aceptar(w, archivo("v.txt", ventaVexa("1", 710)));
    EXPECT_EQ(dialogos.ultimo(), "El Periodo tiene realizado el Cierre de libros contables ");
    EXPECT_EQ(dialogos.mostrados.last().estilo & plataforma::vbCritical, plataforma::vbCritical);
    // With no accounting years at all the run is refused with a different message.
    con().EjecutarSQL("DELETE FROM MV_EJERCICIOS");
    aceptar(w, archivo("v.txt", ventaVexa("1", 710)));
    EXPECT_TRUE(dialogos.ultimo().startsWith("No se han creado Ejercicios!!!")) << dialogos.ultimo().toStdString();
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM TESTIGO_RECEPCION"), antes);
}

// The operator cancels in the progress box and confirms: the voucher being
// read is not posted; the question is asked with no transaction open; the end
// says the run was cancelled, with what it recorded.
TEST_P(VentanaVexa, CancelarLaRecepcion)
{
    frmDatosVexa w(*ctx);
    QObject::connect(&w, &frmDatosVexa::lineaLeida, &w, [&w](int n) {
        if (n != 5) return;
        if (auto* p = w.findChild<QProgressDialog*>()) p->cancel();
    });
    // Queued as the Yes answer to "¿Realmente desea cancelar este proceso?", which comes
    // second-to-last, just before the closing notice.
    dialogos.respuestas.enqueue(plataforma::vbYes);
    aceptar(w, archivo("c.txt", ventaVexa("1", 720) + ventaVexa("2", 721) + ventaVexa("3", 722)));
    ASSERT_GE(dialogos.mostrados.size(), 2);
    EXPECT_EQ(dialogos.mostrados[dialogos.mostrados.size() - 2].texto, "¿Realmente desea cancelar este proceso?");
    EXPECT_EQ(dialogos.ultimo(), "Recepción cancelada por el operador: se grabó 1 comprobante. Puede deshacerla en "
                                 "Anulación de Recepción.");
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {w.IdRecepcion}), 3);
}

TEST_P(VentanaVexa, VentanaDeAnulacion)
{
    // Emptying the log leaves the cancel window with no tree at all, not even its heading.
    con().EjecutarSQL("DELETE FROM TESTIGO_RECEPCION");
    {
        // Scoped so this first window is destroyed before the runs below are made and a new window
        // reads them.
        FrmAnulRecep a(*ctx);
        EXPECT_EQ(a.TreeView1->topLevelItemCount(), 0);
        EXPECT_FALSE(a.CmdAnular->isEnabled());
    }
    ProgresoNulo p;
    // Runs are made through the reception service with a silent progress object, bypassing the
    // window.
    const qint32 id1 = RecibirVexa(*ctx, archivo("a.txt", ventaVexa("1", 730)), p).idRecepcion;
    const qint32 id2 = RecibirVexa(*ctx, archivo("b.txt", ventaVexa("1", 731)), p).idRecepcion;
    // A NULL in ANULADA must be read as a live run, so id1 stays cancellable.
    con().EjecutarSQL("UPDATE TESTIGO_RECEPCION SET ANULADA = NULL WHERE ID = ?", {id1});
    // Marking every entry of id2 as summarised leaves that run nothing to cancel; clicking Anular
    // on it only shows MensajeSinRegistrosAnulacion and asks nothing.
    con().EjecutarSQL("UPDATE MV_ASIENTOS SET CONTABILIZADO = 1 WHERE NRO_TRANSMISION = ?", {id2});
    FrmAnulRecep a(*ctx);
    ASSERT_EQ(a.TreeView1->topLevelItemCount(), 1);
    // Runs hang as children under a single heading node.
    EXPECT_EQ(a.TreeView1->topLevelItem(0)->text(0), "Nº de Control");
    EXPECT_EQ(a.TreeView1->topLevelItem(0)->childCount(), 2);
    // NULL reads as live; everything summarised: nothing to cancel.
    QTreeWidgetItem* n2 = nodo(a, QString::number(id2));
    ASSERT_TRUE(nodo(a, QString::number(id1)));
    ASSERT_TRUE(n2);
    a.TreeView1->setCurrentItem(n2);
    a.nodoElegido(n2);
    a.CmdAnular->click(); // refused: nothing is asked
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{MensajeSinRegistrosAnulacion()});
    EXPECT_TRUE(nodo(a, QString::number(id2)));

    // During another run at this station the cancel is refused.
    ContextoEmpresa::Corrida otra(*ctx);
    QTreeWidgetItem* n1 = nodo(a, QString::number(id1));
    a.TreeView1->setCurrentItem(n1);
    a.nodoElegido(n1);
    dialogos.mostrados.clear();
    a.CmdAnular->click();
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{MensajeOtraRecepcion()});
    // The refusal leaves id1's three entries in place.
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {id1}), 3);
    // And so is a reception.
    frmDatosVexa w(*ctx);
    aceptar(w, archivo("c.txt", ventaVexa("1", 732)));
    EXPECT_EQ(dialogos.ultimo(), MensajeOtraRecepcion());
}

// The runs chosen with the arrow keys, as with the mouse: the run shown is the
// one "&Anular" cancels, never the one clicked before; on the list's heading
// nothing is shown and nothing can be cancelled.
TEST_P(VentanaVexa, LaRecepcionElegidaConLasTeclasEsLaQueSeAnula)
{
    con().EjecutarSQL("DELETE FROM TESTIGO_RECEPCION");
    ProgresoNulo p;
    const qint32 id1 = RecibirVexa(*ctx, archivo("a.txt", ventaVexa("1", 750)), p).idRecepcion;
    const qint32 id2 = RecibirVexa(*ctx, archivo("b.txt", ventaVexa("1", 751)), p).idRecepcion;
    FrmAnulRecep a(*ctx);
    // Shown so the item rectangles are laid out and the mouse click lands on the node.
    a.show();
    QTreeWidgetItem* n2 = nodo(a, QString::number(id2));
    ASSERT_TRUE(n2);
    const QRect r = a.TreeView1->visualItemRect(n2);
    QTest::mouseClick(a.TreeView1->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(a.TreeView1->currentItem(), n2);
    a.TreeView1->setFocus();
    // Up moves from id2 to id1, so the detail list and Anular must follow the key, not the earlier
    // click.
    QTest::keyClick(a.TreeView1, Qt::Key_Up);
    ASSERT_EQ(a.TreeView1->currentItem(), nodo(a, QString::number(id1)));
    ASSERT_EQ(a.ListView1->topLevelItemCount(), 1);
    EXPECT_TRUE(a.ListView1->topLevelItem(0)->text(2).endsWith("a.txt")) << a.ListView1->topLevelItem(0)->text(2).toStdString();
    ASSERT_TRUE(a.CmdAnular->isEnabled());
    dialogos.respuestas.enqueue(plataforma::vbYes); // "¿Desea continuar?"
    a.CmdAnular->click();
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {id1}), 0);
    // Only the run chosen by the key is cancelled; id2 keeps its three entries.
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {id2}), 3);
    // Up again, onto the heading.
    a.TreeView1->setCurrentItem(nodo(a, QString::number(id1) + "- Anulado"));
    QTest::keyClick(a.TreeView1, Qt::Key_Up);
    EXPECT_EQ(a.ListView1->topLevelItemCount(), 0);
    EXPECT_FALSE(a.CmdAnular->isEnabled());
}

// A run of the interface reception (task 0303) is cancelled by the same service.
TEST_P(VentanaVexa, AnulaUnaRecepcionDeSubdiarios)
{
    FrmInterface f(*ctx);
    f.TxtFields[0]->setText("VENTAS");
    f.Campo_Valida(0);
    // Two lines under the VENTAS definition, which post six entries under one run id.
    f.TxtFields[1]->setText(archivo("i.txt", {lineaVenta(740), lineaVenta(741)}));
    f.UtilTeb1_ButtonClick("GRABAR");
    ASSERT_GT(f.IdRecepcion, 0);
    ASSERT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {f.IdRecepcion}), 6);
    FrmAnulRecep a(*ctx);
    QTreeWidgetItem* n = nodo(a, QString::number(f.IdRecepcion));
    ASSERT_TRUE(n);
    a.TreeView1->setCurrentItem(n);
    a.nodoElegido(n);
    dialogos.respuestas.enqueue(plataforma::vbYes); // "¿Desea continuar?"
    a.CmdAnular->click();
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {f.IdRecepcion}), 0);
    EXPECT_TRUE(nodo(a, QString::number(f.IdRecepcion) + "- Anulado"));
}

// "&Anular" asks before a run's entries go, with No as the default: the window
// opened by its menu command, the run chosen with the keys, then Alt+A. No,
// Enter on the real box and Escape leave the run and its entries as they were;
// Sí cancels it as before.
TEST_P(VentanaVexa, AnularPreguntaAntesDeBorrar)
{
    registrarVentanasRecepcion();
    // A main window is used so each cancel window is opened through its menu command, as the
    // operator opens it.
    VentanaPrincipalDePrueba principal;
    ASSERT_TRUE(principal.cargada);
    con().EjecutarSQL("DELETE FROM TESTIGO_RECEPCION");
    ProgresoNulo p;
    const qint32 id = RecibirVexa(*ctx, archivo("a.txt", ventaVexa("1", 760) + ventaVexa("2", 761)), p).idRecepcion;
    // Both lambdas query again on every call, so each case sees the state its own answer left.
    const auto lineas = [&] { return contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {id}); };
    const auto anulada = [&] { return contar(con(), "SELECT COUNT(*) FROM TESTIGO_RECEPCION WHERE ID = ? AND ANULADA <> 0", {id}); };
    ASSERT_EQ(lineas(), 6);
    // The question names the run and its two vouchers.
    const QString pregunta = QStringLiteral("Se anulará la recepción %1 (2 comprobantes). ¿Desea continuar?").arg(id);
    // Guion cases answer from the scripted queue; Teclas cases let the real box appear and press
    // the given key in it.
    enum Como { Guion, Teclas };
    struct Caso { const char* nombre; Como como; int respuesta; bool anula; };
    // Sí comes last because it is the only answer that cancels; every earlier case needs the run
    // still live.
    const Caso casos[] = {
        {"No", Guion, plataforma::vbNo, false},
        {"Enter", Teclas, Qt::Key_Return, false},
        {"Escape", Teclas, Qt::Key_Escape, false},
        {"Sí", Guion, plataforma::vbYes, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto* a = principal.abrir<FrmAnulRecep>("MNU_FrmAnulRecep", "FrmAnulRecep");
        ASSERT_TRUE(a) << dialogos.ultimo().toStdString();
        a->TreeView1->setFocus();
        // End selects the last node, which is this test's single run, since the log was emptied
        // first.
        QTest::keyClick(a->TreeView1, Qt::Key_End);
        ASSERT_EQ(a->TreeView1->currentItem(), nodo(*a, QString::number(id)));
        ASSERT_TRUE(a->CmdAnular->isEnabled());
        dialogos.mostrados.clear();
        // Engaged only for key-answered cases, so the real box is only expected there.
        std::optional<CajasRespondidasConEnter> cajas;
        if (c.como == Teclas) cajas.emplace(c.respuesta);
        else dialogos.respuestas.enqueue(c.respuesta);
        const auto preguntas = [&] { return cajas ? cajas->textos : dialogos.textosMostrados(); };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        // The button goes down at once and is clicked when it comes up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preguntas().isEmpty(); }));
        EXPECT_EQ(preguntas(), QStringList{pregunta});
        if (c.como == Guion) {
            // Masking the style with 7 keeps only its button-set part.
            EXPECT_EQ(dialogos.mostrados[0].estilo & 7, plataforma::vbYesNo);
            EXPECT_TRUE(dialogos.mostrados[0].estilo & plataforma::vbDefaultButton2);
            EXPECT_EQ(dialogos.mostrados[0].titulo, "Aviso al operador");
        }
        // No, Enter (the default No) and Escape must each leave all six entries and the run live.
        EXPECT_EQ(lineas(), c.anula ? 0 : 6);
        EXPECT_EQ(anulada(), c.anula ? 1 : 0);
        EXPECT_EQ(nodo(*a, QString::number(id) + "- Anulado") != nullptr, c.anula);
    }
}

// The preview numbers the lines as listed (" 1") and shows each line whole.
TEST_P(VentanaVexa, VistaPreviaDelArchivo)
{
    frmDatosVexa w(*ctx);
    const QStringList lineas = ventaVexa("1", 750) + ventaVexa("2", 751);
    w.TxtFields[0]->setText(archivo("p.txt", lineas));
    w.CampoValida(0);
    ASSERT_TRUE(w.SSTab1->isTabEnabled(1));
    w.SSTab1->setCurrentIndex(1);
    ASSERT_EQ(w.LstV->model()->rowCount(), lineas.size());
    EXPECT_EQ(w.LstV->model()->headerData(0, Qt::Horizontal).toString(), "Linea");
    EXPECT_EQ(w.LstV->model()->headerData(1, Qt::Horizontal).toString(), "Contenido");
    for (int i = 0; i < lineas.size(); ++i) {
        // Line numbers carry a leading space, " 1" for the first line.
        EXPECT_EQ(w.LstV->model()->index(i, 0).data().toString(), " " + QString::number(i + 1));
        EXPECT_EQ(w.LstV->model()->index(i, 1).data().toString(), lineas[i]);
    }
    // Entering the tab again reads the file afresh.
    w.SSTab1->setCurrentIndex(0);
    // The file is removed and written again with a single voucher, so the three rows prove it is
    // read afresh on re-entering the tab.
    QFile::remove(w.ArchivoSeleccionado);
    archivo("p.txt", ventaVexa("1", 752));
    w.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(w.LstV->model()->rowCount(), 3);
    // Esc in the field clears it all.
    w.SSTab1->setCurrentIndex(0);
    // Escape in the file field clears the preview and disables its tab again.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w.TxtFields[0], &esc);
    EXPECT_EQ(w.LstV->model()->rowCount(), 0);
    EXPECT_FALSE(w.SSTab1->isTabEnabled(1));
}

// Rejected vouchers are listed by their own key as a plain number, ten digits
// too, and printed as listed under the list's title.
TEST_P(VentanaVexa, ListaEImprimeLosErroresPorClave)
{
    const struct {
        const char* clave;
        const char* listado;
    } casos[] = {
        {"0000000007", "Asiento: 7 El asiento  no Balancea!!!"},
        {"9999999999", "Asiento: 9999999999 El asiento  no Balancea!!!"},
        {"4294967297", "Asiento: 4294967297 El asiento  no Balancea!!!"},
    };
    QStringList lineas, esperados;
    int numero = 760;
    for (const auto& c : casos) {
        // Every voucher here gets the unbalancing "100", "22" arguments, so all three are
        // rejected, and numero gives each voucher its own number.
        lineas += ventaVexa(QString::fromLatin1(c.clave), numero++, "100", "22");
        esperados << QString::fromLatin1(c.listado);
    }
    frmDatosVexa w(*ctx);
    aceptar(w, archivo("e.txt", lineas));
    EXPECT_EQ(dialogos.ultimo(), "Proceso Finalizado");
    EXPECT_EQ(items(w.LstErrores), esperados);
    EXPECT_EQ(w.resultados().textos(ResultadosRecepcion::Lista::Rechazados), esperados);
    ASSERT_TRUE(w.CmdPrintErrores->isEnabled());
    // The scripted printer captures what is printed; it is installed only around the click and
    // removed right after.
    plataforma::ReportesGuion impresora;
    plataforma::instalarReportes(&impresora);
    w.CmdPrintErrores->click();
    plataforma::instalarReportes(nullptr);
    ASSERT_EQ(impresora.emitidos.size(), 1);
    EXPECT_EQ(impresora.emitidos[0].titulo, "LISTADO TESTIGO DE ASIENTO DESDE INTERFACE (ERRORES DETECTADOS)");
    for (const QString& e : esperados) EXPECT_TRUE(impresora.emitidos[0].lineas.contains(e)) << e.toStdString();

    // A run without rejections empties the list and disables printing.
    aceptar(w, archivo("b.txt", ventaVexa("1", 770)));
    EXPECT_EQ(dialogos.ultimo(), "Proceso Finalizado");
    EXPECT_EQ(items(w.LstErrores), QStringList());
    EXPECT_FALSE(w.CmdPrintErrores->isEnabled());
}

// While a run goes on nothing of the window can be used and it does not close;
// everything comes back however the run ends, the status text too.
TEST_P(VentanaVexa, LaVentanaVuelveAUsarseAlTerminarLaCorrida)
{
    enum class Fin { Completa, Cancelada, Error, OtraEnCurso };
    const struct {
        Fin fin;
        const char* mensaje; // last box (start of its text)
        const char* titulo;
    } casos[] = {
        {Fin::Completa, "Proceso Finalizado", "Aviso al operador"},
        {Fin::Cancelada, "Recepción cancelada por el operador: ", "Aviso al operador"},
        {Fin::Error, "Error: ", "Error de datos!"},
        {Fin::OtraEnCurso, "Hay otra recepción en proceso; espere a que finalice", "Aviso al operador"},
    };
    QStringList estado;
    // Collects each status text while the cases run; it is unset again at the end of the test.
    fijarTextoEstado([&estado](const QString& t) { estado << t; });
    int numero = 780;
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.fin));
        frmDatosVexa w(*ctx);
        w.show();
        int vistas = 0;
        // At the second line, the run is in progress: every control is locked and close() is
        // refused. Cancelled and failing cases are also started from here.
        QObject::connect(&w, &frmDatosVexa::lineaLeida, &w, [&](int n) {
            if (n != 2) return;
            ++vistas;
            EXPECT_TRUE(w.corriendo());
            for (QWidget* b : {static_cast<QWidget*>(w.CmdGenerar), static_cast<QWidget*>(w.CmdCancelar),
                               static_cast<QWidget*>(w.CmdBuscar), static_cast<QWidget*>(w.CmdPrintErrores)})
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            EXPECT_TRUE(w.TxtFields[0]->isReadOnly());
            EXPECT_FALSE(w.SSTab1->tabBar()->isEnabled());
            EXPECT_FALSE(w.close());
            if (c.fin == Fin::Cancelada) {
                if (auto* p = w.findChild<QProgressDialog*>()) p->cancel();
                dialogos.respuestas.enqueue(plataforma::vbYes);
            }
            // Throwing from the slot stands for a failure in the middle of the run, which must end
            // with an "Error: " box titled "Error de datos!".
            if (c.fin == Fin::Error) throw std::runtime_error("falla a mitad de la corrida");
        });
        std::optional<ContextoEmpresa::Corrida> otra;
        // With another run held, the reception is refused before any line is read, so the slot
        // never fires and nothing is logged.
        if (c.fin == Fin::OtraEnCurso) otra.emplace(*ctx);
        const int logAntes = contar(con(), "SELECT COUNT(*) FROM TESTIGO_RECEPCION");
        estado.clear();
        // The second voucher is unbalanced, so a completed run leaves one error listed and
        // printing enabled.
        aceptar(w, archivo("l.txt", ventaVexa("1", numero) + ventaVexa("2", numero + 1, "100", "22")));
        numero += 2;
        EXPECT_TRUE(dialogos.ultimo().startsWith(QString::fromUtf8(c.mensaje))) << dialogos.ultimo().toStdString();
        EXPECT_EQ(dialogos.mostrados.last().titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(vistas, c.fin == Fin::OtraEnCurso ? 0 : 1);
        if (c.fin == Fin::OtraEnCurso) {
            EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM TESTIGO_RECEPCION"), logAntes);
        } else {
            ASSERT_FALSE(estado.isEmpty());
            // However the run ends, the last status text set is empty.
            EXPECT_EQ(estado.last(), QString());
        }
        EXPECT_FALSE(w.corriendo());
        for (QWidget* b : {static_cast<QWidget*>(w.CmdGenerar), static_cast<QWidget*>(w.CmdCancelar),
                           static_cast<QWidget*>(w.CmdBuscar)})
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_FALSE(w.TxtFields[0]->isReadOnly());
        EXPECT_TRUE(w.SSTab1->tabBar()->isEnabled());
        // The print button follows the error list: enabled only when it has rows.
        EXPECT_EQ(w.CmdPrintErrores->isEnabled(), w.LstErrores->model()->rowCount() > 0);
        // Released before closing so the next case starts with no other run held.
        otra.reset();
        EXPECT_TRUE(w.close());
    }
    fijarTextoEstado({});
}

// Instantiates every test above on both backends.
VEXA_AMBOS_MOTORES(VentanaVexa);

} // namespace
