// What the reception windows tell the operator, each window opened by its
// menu command and driven with the keys, on both backends with the demo
// company: the cancel window says why it refuses before asking anything and
// asks about the vouchers it will delete; a run the operator cut short says
// so, with what it recorded; a file field naming what is no ordinary file
// says what it is.
#include "AnulacionRecepcion.h"
#include "AyudaRecepcion.h"
#include "AyudaVexa.h"
#include "BaseRecepcion.h"
#include "CorridaVexa.h"
#include "Dialogos.h"
#include "DialogosVigilados.h"
#include "FrmAnulRecep.h"
#include "FrmDatosVexa.h"
#include "FrmImportacion.h"
#include "FrmInterface.h"
#include "Progreso.h"
#include "VentanaPrincipalDePrueba.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <functional>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vexa;
using namespace vexa::recepcion;
using namespace vexa::prueba;

namespace {

class AvisosDesdeElMenu : public BaseRecepcion {
protected:
    void SetUp() override
    {
        BaseRecepcion::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        registrarVentanasRecepcion();
        principal = std::make_unique<VentanaPrincipalDePrueba>();
        ASSERT_TRUE(principal->cargada);
    }
    void TearDown() override
    {
        principal.reset();
        EXPECT_EQ(dialogos.conTransaccion, QStringList());
        BaseRecepcion::TearDown();
    }
    QString archivo(const QString& nombre, const QStringList& lineas)
    {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lineas.join("\r\n") + (lineas.isEmpty() ? "" : "\r\n")).toUtf8());
        return ruta;
    }
    // A commercial-system run received before the window is opened.
    qint32 recibirVexa(const QStringList& lineas)
    {
        ProgresoNulo p;
        const ResultadoCorridaVexa r = RecibirVexa(*ctx, archivo("v.txt", lineas), p);
        EXPECT_EQ(r.fin, ResultadoCorridaVexa::Fin::Completa) << r.error.toStdString();
        return r.idRecepcion;
    }
    int filasDe(qint32 id) { return contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {id}); }
    int asientosDe(qint32 id)
    {
        return contar(con(), "SELECT COUNT(*) FROM (SELECT DISTINCT PERIODO, MES_OPERATIVO, FAMILIA, [NUMERO ASIENTO] "
                             "FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?) X",
                      {id});
    }
    int anulada(qint32 id) { return contar(con(), "SELECT COUNT(*) FROM TESTIGO_RECEPCION WHERE ID = ? AND ANULADA <> 0", {id}); }
    static QTreeWidgetItem* nodo(FrmAnulRecep& w, const QString& texto)
    {
        const auto n = w.TreeView1->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        return n.isEmpty() ? nullptr : n.first();
    }
    // The run at 'posicion' (from 1, in the log's order) chosen with the keys.
    static void elegir(FrmAnulRecep& w, int posicion)
    {
        w.TreeView1->setFocus();
        QTest::keyClick(w.TreeView1, Qt::Key_Home);
        for (int i = 0; i < posicion; ++i) QTest::keyClick(w.TreeView1, Qt::Key_Down);
    }
    // Alt+letter on the window that has the keyboard: the button goes down at
    // once and is clicked when it comes up, which 'hecho' tells.
    static bool pulsar(Qt::Key letra, const std::function<bool()>& hecho)
    {
        QTest::keyClick(QApplication::focusWidget(), letra, Qt::AltModifier);
        return QTest::qWaitFor(hecho);
    }

    std::unique_ptr<VentanaPrincipalDePrueba> principal;
    QTemporaryDir dir;
    DialogosVigilados dialogos;
};

// ---------------------------------------------------------------- cancelling a run

// What refuses a cancel comes about while the window still shows the run as
// live: "&Anular" tells the refusal and asks nothing; nothing changes. A run
// gone from the log is dropped from the list without a word.
TEST_P(AvisosDesdeElMenu, AnularDiceLaNegativaSinPreguntar)
{
    con().EjecutarSQL("DELETE FROM TESTIGO_RECEPCION");
    enum class Caso { Resumida, EjercicioCerrado, AnuladaEnOtraEstacion, OtraRecepcionEnCurso, BorradaDelRegistro };
    const struct {
        Caso caso;
        const char* nombre;
        QString mensaje; // empty: no box
    } casos[] = {
        {Caso::Resumida, "resumida", MensajeSinRegistrosAnulacion()},
        {Caso::EjercicioCerrado, "ejercicio cerrado", MensajeEjercicioCerradoAnulacion()},
        {Caso::AnuladaEnOtraEstacion, "anulada en otra estación", MensajeYaAnulada()},
        {Caso::OtraRecepcionEnCurso, "otra recepción en curso", MensajeOtraRecepcion()},
        {Caso::BorradaDelRegistro, "borrada del registro", QString()}, // last: the list loses a run
    };
    std::vector<qint32> ids;
    int numero = 800;
    for (size_t i = 0; i < std::size(casos); ++i, numero += 2)
        ids.push_back(recibirVexa(ventaVexa("1", numero) + ventaVexa("2", numero + 1)));
    auto* a = principal->abrir<FrmAnulRecep>("MNU_FrmAnulRecep", "FrmAnulRecep");
    ASSERT_TRUE(a);
    for (size_t i = 0; i < std::size(casos); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(c.nombre);
        const qint32 id = ids[i];
        std::optional<ContextoEmpresa::Corrida> otra;
        switch (c.caso) {
        case Caso::Resumida:
            con().EjecutarSQL("UPDATE MV_ASIENTOS SET CONTABILIZADO = 1 WHERE NRO_TRANSMISION = ? AND SECUENCIA = 1", {id});
            break;
        case Caso::EjercicioCerrado:
            con().EjecutarSQL("UPDATE MV_EJERCICIOS SET CERRADO = 1 WHERE PERIODO = 2");
            break;
        case Caso::AnuladaEnOtraEstacion:
            con().EjecutarSQL("UPDATE TESTIGO_RECEPCION SET ANULADA = 1 WHERE ID = ?", {id});
            break;
        case Caso::OtraRecepcionEnCurso:
            otra.emplace(*principal->ventana.contexto());
            break;
        case Caso::BorradaDelRegistro:
            con().EjecutarSQL("DELETE FROM TESTIGO_RECEPCION WHERE ID = ?", {id});
            break;
        }
        elegir(*a, int(i) + 1);
        ASSERT_EQ(a->TreeView1->currentItem(), nodo(*a, QString::number(id)));
        ASSERT_TRUE(a->CmdAnular->isEnabled());
        const int filas = filasDe(id), marcada = anulada(id);
        dialogos.mostrados.clear();
        if (c.mensaje.isEmpty())
            ASSERT_TRUE(pulsar(Qt::Key_A, [&] { return !nodo(*a, QString::number(id)); }));
        else
            ASSERT_TRUE(pulsar(Qt::Key_A, [&] { return !dialogos.mostrados.isEmpty(); }));
        EXPECT_EQ(dialogos.textosMostrados(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        EXPECT_EQ(filasDe(id), filas);
        EXPECT_EQ(anulada(id), marcada);
        con().EjecutarSQL("UPDATE MV_EJERCICIOS SET CERRADO = 0 WHERE PERIODO = 2");
    }
}

// A run some of whose vouchers a later run replaced (sent again with another
// total) and one of which has a line included in a summary entry: the log row
// still counts five vouchers, the question names the two the cancel deletes,
// and Sí deletes exactly those.
TEST_P(AvisosDesdeElMenu, AnularPreguntaPorLosComprobantesQueBorra)
{
    con().EjecutarSQL("DELETE FROM TESTIGO_RECEPCION");
    QStringList lineas;
    for (int k = 0; k < 5; ++k) lineas += ventaVexa(QString::number(k + 1), 820 + k);
    const qint32 id = recibirVexa(lineas);
    const qint32 posterior = recibirVexa(ventaVexa("1", 821, "200", "42", "242") + ventaVexa("2", 823, "200", "42", "242"));
    con().EjecutarSQL("UPDATE MV_ASIENTOS SET CONTABILIZADO = 1 WHERE NUMERO_VALOR = 824 AND SECUENCIA = 3");
    ASSERT_EQ(contar(con(), "SELECT REGISTROS_LEIDOS FROM TESTIGO_RECEPCION WHERE ID = ?", {id}), 5);
    ASSERT_EQ(asientosDe(id), 3);
    ASSERT_EQ(asientosDe(posterior), 2);

    auto* a = principal->abrir<FrmAnulRecep>("MNU_FrmAnulRecep", "FrmAnulRecep");
    ASSERT_TRUE(a);
    elegir(*a, 1);
    ASSERT_EQ(a->TreeView1->currentItem(), nodo(*a, QString::number(id)));
    dialogos.respuestas.enqueue(plataforma::vbYes);
    ASSERT_TRUE(pulsar(Qt::Key_A, [&] { return nodo(*a, QString::number(id) + "- Anulado") != nullptr; }));
    EXPECT_EQ(dialogos.textosMostrados(),
              QStringList{QStringLiteral("Se anulará la recepción %1 (2 comprobantes). ¿Desea continuar?").arg(id)});
    EXPECT_EQ(asientosDe(id), 1); // the summarised one stays
    EXPECT_EQ(filasDe(id), 3);
    EXPECT_EQ(asientosDe(posterior), 2);
    EXPECT_EQ(anulada(id), 1);
}

// ---------------------------------------------------------------- a run cut short

// The commercial-system reception: the file typed in its field, Enter, Alt+A;
// the operator cancels in the progress box at line 'linea' and confirms. The
// end says so, with the vouchers recorded (undone in the cancel window); a
// whole run ends as before.
TEST_P(AvisosDesdeElMenu, RecepcionDelSistemaComercialCancelada)
{
    const QString cancelada = QStringLiteral("Recepción cancelada por el operador: ");
    const QString deshacer = QStringLiteral(". Puede deshacerla en Anulación de Recepción.");
    const struct {
        int linea; // 0: not cancelled
        int comprobantes;
        QString fin;
    } casos[] = {
        {0, 3, QStringLiteral("Proceso Finalizado")},
        {2, 0, cancelada + QStringLiteral("no se grabó ningún comprobante.")},
        {5, 1, cancelada + QStringLiteral("se grabó 1 comprobante") + deshacer},
        {8, 2, cancelada + QStringLiteral("se grabaron 2 comprobantes") + deshacer},
    };
    auto* w = principal->abrir<frmDatosVexa>("mnu_RecpVexa", "frmDatosVexa");
    ASSERT_TRUE(w);
    int numero = 840;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        const QString ruta = archivo(QStringLiteral("c%1.txt").arg(c.linea),
                                     ventaVexa("1", numero) + ventaVexa("2", numero + 1) + ventaVexa("3", numero + 2));
        numero += 3;
        const auto conexion = QObject::connect(w, &frmDatosVexa::lineaLeida, w, [&](int n) {
            if (n != c.linea) return;
            QProgressDialog* cuadro = w->findChild<QProgressDialog*>();
            ASSERT_NE(cuadro, nullptr);
            cuadro->cancel();
            dialogos.respuestas.enqueue(plataforma::vbYes); // "¿Realmente desea cancelar este proceso?"
        });
        QLineEdit* campo = w->TxtFields[0];
        campo->setFocus();
        tecla(campo, Qt::Key_Escape);
        escribir(campo, ruta);
        tecla(campo, Qt::Key_Return);
        dialogos.mostrados.clear();
        const qint32 antes = w->IdRecepcion;
        ASSERT_TRUE(pulsar(Qt::Key_A, [&] { return w->IdRecepcion != antes && !w->corriendo(); }));
        QObject::disconnect(conexion);
        QStringList esperados{c.fin};
        if (c.linea) esperados.prepend(QStringLiteral("¿Realmente desea cancelar este proceso?"));
        EXPECT_EQ(dialogos.textosMostrados(), esperados);
        EXPECT_EQ(asientosDe(w->IdRecepcion), c.comprobantes);
    }
}

// The account reception: name, Tab, the file, Enter, F3 (Grabar); the
// operator cancels at line 'linea' and confirms. Accounts are not undone in
// the cancel window, so the end names only what was created (and refused).
TEST_P(AvisosDesdeElMenu, RecepcionDeCuentasCancelada)
{
    const QString cancelada = QStringLiteral("Recepción cancelada por el operador: ");
    const struct {
        int linea; // 0: not cancelled
        int creadas;
        QString fin;
    } casos[] = {
        {0, 3, QStringLiteral("Se crearon 3 cuentas; 1 línea fue rechazada (ver la lista de errores detectados).")},
        {1, 1, cancelada + QStringLiteral("se creó 1 cuenta.")},
        {3, 2, cancelada + QStringLiteral("se crearon 2 cuentas; 1 línea fue rechazada (ver la lista de errores detectados).")},
    };
    auto* w = principal->abrir<FrmImportacion>("MNU_Impota", "FrmImportacion");
    ASSERT_TRUE(w);
    const auto creadas = [&] { return contar(con(), "SELECT COUNT(*) FROM TESTIGO_EXPORTACION"); };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        // The second line has no code: it is refused.
        const QString p = QStringLiteral("K%1").arg(c.linea);
        const QString ruta = archivo(p + ".txt", {p + "A;Uno;;RI", ";;", p + "C;Tres;;RI", p + "D;Cuatro;;RI"});
        const auto conexion = QObject::connect(w, &FrmImportacion::lineaProcesada, w, [&](int n) {
            if (n != c.linea) return;
            QProgressDialog* cuadro = w->findChild<QProgressDialog*>();
            ASSERT_NE(cuadro, nullptr);
            cuadro->cancel();
            dialogos.respuestas.enqueue(plataforma::vbYes); // "Desea cancelar el proceso?"
        });
        const int antes = creadas();
        QLineEdit* nombre = w->TxtFields[0];
        nombre->setFocus();
        tecla(nombre, Qt::Key_Escape);
        escribir(nombre, QStringLiteral("CLIENTES"));
        tecla(nombre, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->TxtFields[1]) << dialogos.ultimo().toStdString();
        escribir(w->TxtFields[1], ruta);
        tecla(w->TxtFields[1], Qt::Key_Return);
        ASSERT_EQ(w->TxtFields[1]->text(), ruta);
        dialogos.mostrados.clear();
        tecla(QApplication::focusWidget(), Qt::Key_F3);
        QObject::disconnect(conexion);
        QStringList esperados{c.fin};
        if (c.linea) esperados.prepend(QStringLiteral("Desea cancelar el proceso?"));
        EXPECT_EQ(dialogos.textosMostrados(), esperados);
        EXPECT_EQ(creadas() - antes, c.creadas);
    }
}

// ---------------------------------------------------------------- the file field

// A name typed in the file field that leads to something other than an
// ordinary file is told by what it is, as the reception's reader tells it,
// in each reception window, on Enter and on recording; nothing is opened that
// could wait (a FIFO is never opened) and no run starts. A name that leads to
// nothing is still "not found".
TEST_P(AvisosDesdeElMenu, ElCampoArchivoDiceQueEsLoQueNoEsUnArchivo)
{
    const QString fifo = dir.filePath("tuberia.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    const QString carpeta = dir.filePath("carpeta");
    ASSERT_TRUE(QDir().mkdir(carpeta));
    const QString socket = dir.filePath("socket.txt");
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0) << std::strerror(errno);
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    const QByteArray r = QFile::encodeName(socket);
    ASSERT_LT(size_t(r.size()), sizeof direccion.sun_path);
    std::memcpy(direccion.sun_path, r.constData(), size_t(r.size()));
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&direccion), sizeof direccion), 0) << std::strerror(errno);
    const auto noEs = [](const QString& ruta, const char* que) {
        return "El archivo " + ruta + " es " + QString::fromUtf8(que) + ", no un archivo de interfaz: elija el archivo a recibir.";
    };
    const struct {
        QString ruta;
        QString mensaje; // its first line
    } casos[] = {
        {fifo, noEs(fifo, "una tubería con nombre (FIFO)")},
        {socket, noEs(socket, "un socket")},
        {QStringLiteral("/dev/null"), noEs(QStringLiteral("/dev/null"), "un dispositivo de caracteres")},
        {carpeta, "No se puede leer el archivo " + carpeta + ": es una carpeta"},
        {dir.filePath("no_esta.txt"), QStringLiteral("No se ha encontrado el archivo en la ubicación especificada")},
    };
    const auto primeras = [&] {
        QStringList r;
        for (const QString& t : dialogos.textosMostrados()) r << t.section(u'\n', 0, 0);
        return r;
    };
    const int log = contar(con(), "SELECT COUNT(*) FROM TESTIGO_RECEPCION");

    // Subsidiary journal (0303): the definition and Enter, the file over the
    // definition's own, Enter; then F3 (Grabar).
    auto* i = principal->abrir<FrmInterface>("MnuAsientosInterfaz", "FrmInterface");
    ASSERT_TRUE(i) << dialogos.ultimo().toStdString();
    for (const auto& c : casos) {
        SCOPED_TRACE("0303 " + c.ruta.toStdString());
        QLineEdit* nombre = i->TxtFields[0];
        nombre->setFocus();
        tecla(nombre, Qt::Key_Escape);
        escribir(nombre, QStringLiteral("VENTAS"));
        tecla(nombre, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), i->TxtFields[1]) << dialogos.ultimo().toStdString();
        QTest::keyClick(i->TxtFields[1], Qt::Key_A, Qt::ControlModifier); // over the definition's file
        escribir(i->TxtFields[1], c.ruta);
        ASSERT_EQ(i->TxtFields[1]->text(), c.ruta);
        dialogos.mostrados.clear();
        tecla(i->TxtFields[1], Qt::Key_Return);
        EXPECT_EQ(primeras(), QStringList{c.mensaje});
        EXPECT_FALSE(i->SSTab1->isTabEnabled(1));
        dialogos.mostrados.clear();
        tecla(QApplication::focusWidget(), Qt::Key_F3);
        EXPECT_EQ(primeras(), QStringList{c.mensaje});
    }

    // Accounts (0304) and the commercial system (0305) check their file field the same way.
    auto* cuentas = principal->abrir<FrmImportacion>("MNU_Impota", "FrmImportacion");
    ASSERT_TRUE(cuentas);
    auto* vexa = principal->abrir<frmDatosVexa>("mnu_RecpVexa", "frmDatosVexa");
    ASSERT_TRUE(vexa);
    for (const auto& c : casos) {
        SCOPED_TRACE("0304 " + c.ruta.toStdString());
        principal->abrir<FrmImportacion>("MNU_Impota", "FrmImportacion");
        QLineEdit* nombre = cuentas->TxtFields[0];
        nombre->setFocus();
        tecla(nombre, Qt::Key_Escape);
        escribir(nombre, QStringLiteral("CLIENTES"));
        tecla(nombre, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), cuentas->TxtFields[1]) << dialogos.ultimo().toStdString();
        escribir(cuentas->TxtFields[1], c.ruta);
        dialogos.mostrados.clear();
        tecla(cuentas->TxtFields[1], Qt::Key_Return);
        EXPECT_EQ(primeras(), QStringList{c.mensaje});
    }
    for (const auto& c : casos) {
        SCOPED_TRACE("0305 " + c.ruta.toStdString());
        principal->abrir<frmDatosVexa>("mnu_RecpVexa", "frmDatosVexa");
        QLineEdit* campo = vexa->TxtFields[0];
        campo->setFocus();
        tecla(campo, Qt::Key_Escape);
        escribir(campo, c.ruta);
        dialogos.mostrados.clear();
        tecla(campo, Qt::Key_Return);
        EXPECT_EQ(primeras(), QStringList{c.mensaje});
        EXPECT_FALSE(vexa->SSTab1->isTabEnabled(1));
    }
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM TESTIGO_RECEPCION"), log);
    ::close(s);
}

VEXA_AMBOS_MOTORES(AvisosDesdeElMenu);

} // namespace
