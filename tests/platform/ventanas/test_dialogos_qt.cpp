// Qt's own texts in Spanish after start-up, the failure to load them, and the
// folder a file chooser opens in.
#include "Dialogos.h"
#include "DialogosQt.h"
#include "TraduccionQt.h"
#include "Utilidades.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDeadlineTimer>
#include <QHash>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QDialog>
#include <QLocale>
#include <QTableView>
#include <QToolButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <QLineEdit>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::plataforma;

namespace {

void procesarEventos()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QString textoBoton(QMessageBox& box, QMessageBox::StandardButton b)
{
    QAbstractButton* x = box.button(b);
    return x ? x->text() : QStringLiteral("<sin botón>");
}

// The test program starts as the program does (usarPlataformaQt).
TEST(TraduccionQt, TrasElInicioLosBotonesYDialogosDeQtHablanEspanol)
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    EXPECT_EQ(textoBoton(box, QMessageBox::Yes).toStdString(), "&Sí");
    EXPECT_EQ(textoBoton(box, QMessageBox::No).toStdString(), "&No");
    EXPECT_EQ(textoBoton(box, QMessageBox::Cancel).toStdString(), "Cancelar");
    EXPECT_EQ(textoBoton(box, QMessageBox::Ok).toStdString(), "Aceptar");
    struct Caso { const char* contexto; const char* ingles; const char* espanol; };
    const Caso casos[] = {
        {"QFileDialog", "Look in:", "Ver en:"},
        {"QFileDialog", "File &name:", "&Nombre de fichero:"},
        {"QFileDialog", "Files of type:", "Ficheros de tipo:"},
        {"QFileDialog", "&Open", "&Abrir"},
        {"QPrintDialog", "Print", "Imprimir"},
        {"QPrintPreviewDialog", "Print Preview", "Previsualizar impresión"},
        {"QLineEdit", "&Copy", "&Copiar"},
        {"QLineEdit", "&Paste", "&Pegar"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(QCoreApplication::translate(c.contexto, c.ingles).toStdString(), c.espanol) << c.contexto << " " << c.ingles;
}

// The boxes of the dialog seam keep their own button texts with Qt's translation installed.
TEST(TraduccionQt, LosCuadrosDelProgramaConservanSusBotones)
{
    struct Caso { int estilo; QStringList botones; };
    const Caso casos[] = {
        {vbOKOnly, {"Aceptar"}},
        {vbOKCancel, {"Aceptar", "Cancelar"}},
        {vbAbortRetryIgnore, {"&Anular", "&Reintentar", "&Omitir"}},
        {vbYesNoCancel, {"&Sí", "&No", "Cancelar"}},
        {vbYesNo, {"&Sí", "&No"}},
        {vbRetryCancel, {"&Reintentar", "Cancelar"}},
    };
    Dialogos* previo = dialogosInstalados();
    instalarDialogos(nullptr); // the Qt boxes
    for (const Caso& c : casos) {
        QStringList vistos;
        QTimer t;
        t.setInterval(5);
        QObject::connect(&t, &QTimer::timeout, [&] {
            for (QWidget* x : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(x);
                if (!box || !box->isVisible()) continue;
                t.stop();
                for (QAbstractButton* b : box->buttons()) vistos << b->text();
                box->buttons().value(0)->click();
                return;
            }
        });
        t.start();
        dialogos().MsgBox(QStringLiteral("¿Continuar?"), c.estilo, QStringLiteral("Prueba"));
        vistos.sort();
        QStringList esperados = c.botones;
        esperados.sort();
        EXPECT_EQ(vistos.join(" | ").toStdString(), esperados.join(" | ").toStdString()) << c.estilo;
    }
    instalarDialogos(previo);
}

// Enter on the push button that has the keyboard presses it, in a child
// window as in a dialog (also one whose buttons are kept from being its
// default); Enter in a field does not press any button. A button the window
// moves the focus to shows it has it.
TEST(DialogosQt, EnterPulsaElBotonQueTieneElFoco)
{
    struct Caso { bool dialogo; };
    for (const Caso c : {Caso{false}, Caso{true}}) {
        std::unique_ptr<QWidget> w(c.dialogo ? new QDialog : new QWidget);
        auto* campo = new QLineEdit(w.get());
        auto* boton = new QPushButton(QStringLiteral("&Generar"), w.get());
        auto* otro = new QPushButton(QStringLiteral("&Cerrar"), w.get());
        boton->move(0, 30);
        otro->move(0, 60);
        boton->setAutoDefault(false);
        otro->setAutoDefault(false);
        if (c.dialogo) otro->setDefault(true);
        int pulsado = 0, otroPulsado = 0;
        QObject::connect(boton, &QPushButton::clicked, [&] { ++pulsado; });
        QObject::connect(otro, &QPushButton::clicked, [&] { ++otroPulsado; });
        w->show();
        QApplication::setActiveWindow(w.get());
        // Reached by the window (as Enter in a field moves on), it shows its focus frame.
        ASSERT_FALSE(w->testAttribute(Qt::WA_KeyboardFocusChange));
        boton->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(boton->hasFocus()) << c.dialogo;
        EXPECT_TRUE(w->testAttribute(Qt::WA_KeyboardFocusChange)) << c.dialogo;
        for (int k : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            QKeyEvent e(QEvent::KeyPress, k, k == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(boton, &e);
        }
        EXPECT_EQ(pulsado, 2) << c.dialogo;
        EXPECT_EQ(otroPulsado, 0) << c.dialogo;
        campo->setFocus();
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(campo, &e);
        EXPECT_EQ(pulsado, 2) << c.dialogo;
    }
}

// A box whose text is shorter than its title still shows the whole title:
// the desktop writes it between the window's icon and buttons, so the box is
// at least as wide as the title (bold, in the title bar's font) and that room.
TEST(DialogosQt, UnCuadroEsAlMenosTanAnchoComoSuTitulo)
{
    struct Caso { const char* texto; const char* titulo; };
    const Caso casos[] = {
        {"Proceso Finalizado", "Aviso al operador"},
        {"Proceso Finalizado", "Proceso Completo"},
        {"¿Continuar?", "Error de integridad en la base de datos de la empresa"},
        {"Un texto largo que ocupa más que su título en una sola línea del cuadro de aviso", "Aviso"},
    };
    QFont fuente = QApplication::font("QMdiSubWindowTitleBar");
    fuente.setBold(true);
    const QFontMetrics m(fuente);
    Dialogos* previo = dialogosInstalados();
    instalarDialogos(nullptr); // the Qt boxes
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        int ancho = -1;
        QString titulo;
        QTimer t;
        t.setInterval(5);
        QObject::connect(&t, &QTimer::timeout, [&] {
            for (QWidget* x : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(x);
                if (!box || !box->isVisible()) continue;
                t.stop();
                ancho = box->width();
                titulo = box->windowTitle();
                box->buttons().value(0)->click();
                return;
            }
        });
        t.start();
        dialogos().MsgBox(QString::fromUtf8(c.texto), vbInformation, QString::fromUtf8(c.titulo));
        ASSERT_GE(ancho, 0) << "no box";
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
        // The title, and the frame's icon and three buttons on either side of it.
        EXPECT_GE(ancho, m.horizontalAdvance(titulo) + 6 * m.height()) << ancho;
    }
    instalarDialogos(previo);
}

// The default button of a box has the keyboard, so Enter answers with it:
// the first button unless the style names the second; Escape answers No in a
// Yes/No box, whichever is the default.
TEST(DialogosQt, EnterDaElBotonPredeterminadoYEscapeDaNo)
{
    struct Caso { int estilo; int tecla; int respuesta; };
    const Caso casos[] = {
        {vbYesNo | vbQuestion | vbDefaultButton2, Qt::Key_Return, vbNo},
        {vbYesNo | vbQuestion | vbDefaultButton2, Qt::Key_Escape, vbNo},
        {vbYesNo | vbQuestion, Qt::Key_Return, vbYes},
        {vbYesNo | vbQuestion, Qt::Key_Escape, vbNo},
        {vbYesNoCancel | vbDefaultButton2, Qt::Key_Return, vbNo},
        {vbOKCancel | vbDefaultButton2, Qt::Key_Return, vbCancel},
    };
    Dialogos* previo = dialogosInstalados();
    instalarDialogos(nullptr); // the Qt boxes
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.estilo << " " << c.tecla);
        bool vista = false;
        QTimer t;
        t.setInterval(5);
        QObject::connect(&t, &QTimer::timeout, [&] {
            for (QWidget* x : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(x);
                if (!box || !box->isVisible()) continue;
                t.stop();
                vista = true;
                QWidget* foco = box->focusWidget();
                EXPECT_EQ(foco, box->defaultButton());
                const QString texto = c.tecla == Qt::Key_Return ? QStringLiteral("\r") : QString(QChar(0x1b));
                QKeyEvent e(QEvent::KeyPress, c.tecla, Qt::NoModifier, texto);
                QApplication::sendEvent(foco ? foco : box, &e);
                QKeyEvent r(QEvent::KeyRelease, c.tecla, Qt::NoModifier, texto);
                if (box->isVisible()) QApplication::sendEvent(foco ? foco : box, &r);
                return;
            }
        });
        t.start();
        EXPECT_EQ(dialogos().MsgBox(QStringLiteral("¿Desea continuar?"), c.estilo, QStringLiteral("Prueba")), c.respuesta);
        EXPECT_TRUE(vista);
    }
    instalarDialogos(previo);
}

// The messages of more than one line break them with carriage returns: the
// box shows each part on a line of its own, an empty one between two returns.
TEST(DialogosQt, ElRetornoDeCarroParteLasLineasDelCuadro)
{
    Dialogos* previo = dialogosInstalados();
    instalarDialogos(nullptr); // the Qt boxes
    const QString texto = QStringLiteral("Si elimina un Centro de Costos, también Eliminará\rla asociación de Este a Cuentas!\r\r"
                                         "¿Realmente desea eliminarlo?");
    int alto = -1, renglon = 0;
    QTimer t;
    t.setInterval(5);
    QObject::connect(&t, &QTimer::timeout, [&] {
        for (QWidget* x : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(x);
            if (!box || !box->isVisible()) continue;
            t.stop();
            if (auto* l = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                alto = l->sizeHint().height();
                renglon = l->fontMetrics().lineSpacing();
            }
            box->buttons().value(1)->click(); // No
            return;
        }
    });
    t.start();
    EXPECT_EQ(dialogos().MsgBox(texto, vbYesNo | vbExclamation, QStringLiteral("Aviso al operador")), vbNo);
    ASSERT_GT(renglon, 0) << "no box";
    EXPECT_GE(alto, 4 * renglon - 4); // four lines, the third empty
    EXPECT_LT(alto, 5 * renglon);
    instalarDialogos(previo);
}

// The file chooser lists sizes and modification dates in Spanish with the
// machine in English, and its size, type and date columns show their values
// whole (a text plus the item's margins), also with the chooser maximised.
TEST(DialogosQt, ElSelectorDeArchivosListaEnCastellanoYSusColumnasCaben)
{
    EXPECT_NE(QLocale::system().language(), QLocale::Spanish) << "run under LANG=C.UTF-8";
    QTemporaryDir dir;
    const QDateTime cuando(QDate(2026, 12, 12), QTime(6, 29, 23));
    const struct {
        const char* nombre;
        qint64 bytes;
    } archivos[] = {{"demo.db.copia", 448 * 1024}, {"ventas.txt", 1234}, {"listado.pdf", 3 * 1024 * 1024 + 5}};
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("copias"))); // a folder, listed with the files
    for (const auto& a : archivos) {
        QFile f(dir.filePath(QString::fromLatin1(a.nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(a.bytes, 'x'));
        ASSERT_TRUE(f.flush()); // written before its time is set
        ASSERT_TRUE(f.setFileTime(cuando, QFileDevice::FileModificationTime));
    }
    struct Fila { QStringList textos; QList<int> faltan; }; // per column: pixels missing to show the text whole
    Dialogos* previo = dialogosInstalados();
    instalarDialogos(nullptr); // the Qt chooser
    QHash<QString, Fila> filas, filasMaximizado;
    const QDeadlineTimer limite(120000); // only a fault leaves the chooser up this long
    bool maximizado = false;
    QTimer t;
    t.setInterval(5);
    QObject::connect(&t, &QTimer::timeout, [&] {
        for (QWidget* x : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<QFileDialog*>(x);
            if (!d || !d->isVisible()) continue;
            auto* vista = d->findChild<QTreeView*>(QStringLiteral("treeView"));
            if (!vista || !vista->model()) return;
            const QModelIndex raiz = vista->rootIndex();
            const QFontMetrics fm(vista->font());
            // The room an item's text has: its column less the item's margins.
            const int margen = 2 * (vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1);
            QHash<QString, Fila> leidas;
            bool listo = vista->model()->rowCount(raiz) == int(std::size(archivos)) + 1, caben = true;
            for (int i = 0; listo && i < vista->model()->rowCount(raiz); ++i) {
                Fila f;
                for (int c = 0; c < vista->model()->columnCount(raiz); ++c) {
                    const QString texto = vista->model()->index(i, c, raiz).data().toString();
                    f.textos << texto;
                    f.faltan << std::max(0, fm.horizontalAdvance(texto) + margen - vista->header()->sectionSize(c));
                    if (c > 0) caben = caben && f.faltan.last() == 0;
                }
                listo = listo && !f.textos.value(3).isEmpty();
                leidas.insert(f.textos.value(0), f);
            }
            // Until the folder is listed and its columns fitted.
            if ((!listo || !caben) && !limite.hasExpired()) return;
            if (!maximizado) {
                filas = leidas;
                d->showMaximized();
                maximizado = true;
                return;
            }
            procesarEventos();
            t.stop();
            filasMaximizado = leidas;
            d->reject();
            return;
        }
    });
    t.start();
    dialogos().ArchivoAbrir(QStringLiteral("Abrir"), dir.path(), QString());
    instalarDialogos(previo);
    ASSERT_EQ(filas.size(), 4) << "the chooser did not list the folder";
    EXPECT_EQ(filas.value("demo.db.copia").textos.mid(1, 1), QStringList{"448,00 KiB"});
    EXPECT_EQ(filas.value("listado.pdf").textos.mid(1, 1), QStringList{"3,00 MiB"});
    EXPECT_EQ(filas.value("copias").textos.mid(1, 2), (QStringList{QString(), "Carpeta"}));
    for (const QString& nombre : filas.keys()) {
        SCOPED_TRACE(nombre.toStdString());
        const Fila& f = filas[nombre];
        if (nombre != "copias") EXPECT_EQ(f.textos.value(3), QStringLiteral("12/12/2026 06:29"));
        for (int c = 1; c < 4; ++c) {
            EXPECT_EQ(f.faltan.value(c), 0) << f.textos.value(c).toStdString();
            EXPECT_EQ(filasMaximizado.value(nombre).faltan.value(c), 0) << "maximizado: " << f.textos.value(c).toStdString();
        }
        EXPECT_EQ(filasMaximizado.value(nombre).textos, f.textos);
    }
}

// On a machine whose locale is English (the tests run under C.UTF-8) the date
// picker speaks Spanish after start-up: month and day names.
TEST(TraduccionQt, ElCalendarioHablaCastellanoConLaMaquinaEnIngles)
{
    EXPECT_NE(QLocale::system().language(), QLocale::Spanish) << "run under LANG=C.UTF-8";
    EXPECT_EQ(QLocale().language(), QLocale::Spanish);
    EXPECT_EQ(QLocale().territory(), QLocale::Argentina);
    Dialogos* previo = dialogosInstalados();
    instalarDialogos(nullptr); // the Qt dialogs
    QString mes;
    QStringList dias;
    // Runs inside the picker's own event loop, once it is shown.
    QTimer::singleShot(0, [&] {
        QCalendarWidget* cal = nullptr;
        for (QWidget* x : QApplication::topLevelWidgets())
            if (x->isVisible() && qobject_cast<QDialog*>(x)) cal = x->findChild<QCalendarWidget*>();
        if (!cal) return;
        if (auto* b = cal->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))) mes = b->text();
        if (auto* v = cal->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
            for (int c = 0; c < v->model()->columnCount(); ++c) dias << v->model()->index(0, c).data().toString();
        cal->window()->close();
    });
    dialogos().PedirFecha(QStringLiteral("Calendario"), QDate(2026, 12, 11));
    instalarDialogos(previo);
    EXPECT_EQ(mes, "diciembre");
    EXPECT_TRUE(dias.contains("lun")) << dias.join(' ').toStdString();
    EXPECT_TRUE(dias.contains("vie")) << dias.join(' ').toStdString();
    EXPECT_FALSE(dias.contains("Mon")) << dias.join(' ').toStdString();
}

TEST(TraduccionQt, SiNoSePuedeCargarSigueElProgramaYDejaUnaLineaEnElRegistro)
{
    QTemporaryDir dir;
    const QString previo = Utilidades::ArchivoLog;
    Utilidades::ArchivoLog = dir.filePath(QStringLiteral("TbErr.Log"));
    const bool cargada = instalarTraduccionQt(dir.filePath(QStringLiteral("no-existe")));
    Utilidades::ArchivoLog = previo;
    EXPECT_FALSE(cargada);
    QFile f(dir.filePath(QStringLiteral("TbErr.Log")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_TRUE(lineas[0].contains("instalarTraduccionQt")) << lineas[0].toStdString();
    EXPECT_TRUE(lineas[0].contains("qtbase_es")) << lineas[0].toStdString();
    // What was installed before stays.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Ver en:");
    // Loading it again replaces the one installed; the texts stay Spanish.
    EXPECT_TRUE(instalarTraduccionQt());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancelar");
}

TEST(CarpetaInicialArchivo, CampoLuegoUltimaElegidaLuegoDatosLuegoInicio)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = dir.filePath(QStringLiteral("b"));
    const QString d = dir.filePath(QStringLiteral("datos"));
    for (const QString& c : {a, b, d}) ASSERT_TRUE(QDir().mkpath(c));
    const QString enA = a + QStringLiteral("/compras.txt");
    QFile f(enA);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString borrada = dir.filePath(QStringLiteral("borrada"));
    const QString inicio = QDir::homePath();

    struct Caso { QString campo, ultima, datos, esperada; };
    const Caso casos[] = {
        {enA, b, d, a},                                    // a file in the field: its folder
        {a + QStringLiteral("/nuevo.txt"), b, d, a},       // a file not there yet, in a folder that is
        {a, b, d, a},                                      // the field names a folder
        {QStringLiteral("  ") + enA + QStringLiteral("  "), b, d, a},
        {a + QStringLiteral("/../a/compras.txt"), b, d, a},
        {borrada + QStringLiteral("/compras.txt"), b, d, b}, // its folder is gone: the last chosen
        {QStringLiteral("compras.txt"), b, d, b},           // relative: never the working directory
        {QStringLiteral("a/compras.txt"), QString(), d, d},
        {QString(), b, d, b},
        {QString(), QString(), d, d},
        {QString(), borrada, d, d},                         // last chosen folder gone: the data folder
        {QString(), QStringLiteral("b"), d, d},             // relative last folder does not count
        {QString(), QString(), QString(), inicio},          // no data folder (server company)
        {QString(), QString(), borrada, inicio},
        {QString(), QString(), QStringLiteral("datos"), inicio},
        {QStringLiteral("compras.txt"), QString(), QString(), inicio},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(carpetaInicialArchivo(c.campo, c.ultima, c.datos), c.esperada)
            << "campo=" << c.campo.toStdString() << " ultima=" << c.ultima.toStdString() << " datos=" << c.datos.toStdString();
}

TEST(CarpetaDatosEmpresa, CarpetaDelArchivoSQLiteONingunaEnServidor)
{
    struct Caso { DatosConexion datos; QString esperada; };
    const Caso casos[] = {
        {{QString(), QStringLiteral("/srv/vexa/empresa.db"), {}, {}}, QStringLiteral("/srv/vexa")},
        {{QStringLiteral("  "), QStringLiteral("/srv/vexa/empresa.db"), {}, {}}, QStringLiteral("/srv/vexa")},
        {{QString(), QStringLiteral("empresa.db"), {}, {}}, QDir::currentPath()}, // where the file really is
        {{QString(), QString(), {}, {}}, QString()},
        {{QString(), QStringLiteral(":memory:"), {}, {}}, QString()},
        {{QStringLiteral("localhost:5432"), QStringLiteral("empresa"), QStringLiteral("u"), QStringLiteral("p")}, QString()},
        {{QStringLiteral("db.example"), QStringLiteral("/srv/vexa/empresa.db"), {}, {}}, QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(carpetaDatosEmpresa(c.datos), c.esperada) << c.datos.server.toStdString() << " " << c.datos.dbName.toStdString();
}

} // namespace
