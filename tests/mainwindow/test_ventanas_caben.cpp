// The program on a 1280 x 900 screen (the offscreen platform configured by
// pantalla_1280x900.json): the main window starts maximised, and every window
// opened by its menu command shows its commands and its lists' columns without
// scrolling; lookups and query sheets are as wide as their codes and headings,
// the registrations sheet shows dates as dd/mm/aaaa and numbers as stored, and
// the input given while a query sheet loads is dropped.
#include "Esquema.h"
#include "BaseDePrueba.h"

#include "ArchivoIni.h"
#include "Dialogos.h"
#include "DialogosQt.h"
#include "EstadoGlobal.h"
#include "GrillaConsulta.h"
#include "InsercionMasiva.h"
#include "FrmInterface.h"
#include "LBF_DBPWD.h"
#include "MenuPrincipal.h"
#include "VentanasAsientos.h"
#include "VentanasBienes.h"
#include "VentanasCCosto.h"
#include "VentanasCotizacion.h"
#include "VentanasEjercicios.h"
#include "VentanasReferencia.h"
#include "UtilTeb.h"
#include "VentanasSeguridad.h"
#include "frmMA_INDAJUSTE.h"
#include "VentanasDelPrograma.h"
#include "frmMDI.h"
#include "frmperscampos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace vexa;
using plataforma::GuionDialogos;

namespace {

void procesarEventos()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A click of the left button at a point of a widget, as the operator's mouse
// gives it: delivered now, or queued (posted) to be delivered when the program
// next takes its events.
void clic(QWidget* w, const QPoint& p, bool enCola = false)
{
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        auto* e = new QMouseEvent(tipo, p, w->mapToGlobal(p), Qt::LeftButton,
                                  tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        if (enCola) {
            QCoreApplication::postEvent(w, e);
        } else {
            QApplication::sendEvent(w, e);
            delete e;
        }
    }
}

// A key pressed on a widget, delivered now or queued.
void tecla(QWidget* w, int k, bool enCola = false)
{
    for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        auto* e = new QKeyEvent(tipo, k, Qt::NoModifier);
        if (enCola) {
            QCoreApplication::postEvent(w, e);
        } else {
            QApplication::sendEvent(w, e);
            delete e;
        }
    }
}

// The middle of a heading of a table, where its header's viewport takes the click.
QPoint centroDeCabecera(QTableView* t, int c)
{
    QHeaderView* cabecera = t->horizontalHeader();
    return {cabecera->sectionViewportPosition(c) + cabecera->sectionSize(c) / 2, cabecera->height() / 2};
}

// A click on a heading of a table, as the operator's mouse gives it.
void clicEnCabecera(QTableView* t, int c)
{
    clic(t->horizontalHeader()->viewport(), centroDeCabecera(t, c));
    procesarEventos();
}

// The query sheets (VisorConsulta) on the screen.
QList<QDialog*> planillasVisibles()
{
    QList<QDialog*> r;
    for (QWidget* x : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(x); d && d->isVisible() && prueba::grillaDe(d)) r << d;
    return r;
}

// While it lives, calls 'dar' as the first query sheet shows: its rows read,
// the command that opens it not yet over. What 'dar' queues then is input the
// operator gave while the sheet loaded.
class AlMostrarseLaPlanilla : public QObject {
public:
    explicit AlMostrarseLaPlanilla(std::function<void(QDialog*)> dar) : dar_(std::move(dar)) { qApp->installEventFilter(this); }
    ~AlMostrarseLaPlanilla() override { qApp->removeEventFilter(this); }
    AlMostrarseLaPlanilla(const AlMostrarseLaPlanilla&) = delete;
    AlMostrarseLaPlanilla& operator=(const AlMostrarseLaPlanilla&) = delete;
    bool mostrada = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* d = qobject_cast<QDialog*>(o);
        if (e->type() == QEvent::Show && d && prueba::grillaDe(d) && !mostrada) {
            mostrada = true;
            dar_(d);
        }
        return false;
    }

private:
    std::function<void(QDialog*)> dar_;
};

// The rectangle of a widget in the coordinates of another (an ancestor).
QRect rectEn(const QWidget* w, const QWidget* ancestro) { return QRect(w->mapTo(ancestro, QPoint(0, 0)), w->size()); }

class VentanasCaben : public prueba::BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QFile::remove(ArchivoIni::ruta(ArchivoIniPrograma));
        // The program opens the database itself, from its command line.
        con().Cerrar();
        inicio.lineaComandos = lineaDeComandos(QStringLiteral("ADMIN"));
        // Every subsystem's windows, as the program registers them.
        registrarVentanasDelPrograma();
        principal = std::make_unique<frmMDI>(inicio);
        ASSERT_TRUE(principal->MDIForm_Load()) << dlg.ultimo().toStdString();
        plataforma::setVentanaPrincipal(principal.get());
        principal->MostrarAlIniciar();
        procesarEventos();
        area = principal->findChild<QMdiArea*>(QStringLiteral("MDIArea"));
        ASSERT_TRUE(area);
    }
    void TearDown() override
    {
        plataforma::setVentanaPrincipal(nullptr);
        principal.reset();
        QFile::remove(ArchivoIni::ruta(ArchivoIniPrograma));
        BaseDePrueba::TearDown();
    }
    // Runs the menu command as a click does; the window it opened, if any.
    QWidget* abrir(const char* item, const char* ventana)
    {
        ControladorMenu* menu = ControladorMenu::de(*principal);
        menu->ejecutarItem(QString::fromLatin1(item));
        procesarEventos();
        return menu->servicios().ventanaAbierta(QString::fromLatin1(ventana));
    }

    GuionDialogos dlg;
    EstadoInicio inicio; // what main hands the main window
    std::unique_ptr<frmMDI> principal;
    QMdiArea* area = nullptr;
};

TEST_P(VentanasCaben, LaVentanaPrincipalArrancaMaximizada)
{
    const QScreen* pantalla = principal->screen();
    ASSERT_TRUE(pantalla);
    ASSERT_EQ(pantalla->size(), QSize(1280, 900)) << "run with pantalla_1280x900.json";
    EXPECT_TRUE(principal->isMaximized());
    EXPECT_TRUE(pantalla->availableGeometry().contains(principal->geometry()));
    EXPECT_GE(principal->width(), pantalla->availableGeometry().width() - 20);
    EXPECT_GE(principal->height(), pantalla->availableGeometry().height() - 60);
}

// Every window of this program opened from its menu item: its frame inside the
// area, its buttons visible, its lists showing every column.
TEST_P(VentanasCaben, CadaVentanaMuestraSusComandosYColumnas)
{
    struct Caso {
        const char* item;
        const char* ventana;
    };
    const Caso casos[] = {
        {"MnuArchivosCentrosCostos", "Frmta_asigccosto"},     // "Porcentaje"
        {"MNU_IndiceDeAjustes", "frmMA_INDAJUSTE"},          // the fourth series
        {"MNU_CargaDatos", "FrmMA_BienesUso"},               // "&Aceptar" / "&Cancelar"
        {"MNU_ConsultaModificacionKardex", "FrmMa_BienesUsoModif"},
        {"Mnu_Ajuste_Generar", "FrmAjusteInflacion"},
        {"MnuArchivosTablas", "frmTablas"},
        {"MNU_TA_COTIZACIONES", "FrmTaCotizacion"},
        {"MNU_RenumeracionCopiadores", "FrmRenumTitCopiadores"},
        {"MNU_VistasDatosAdicionales", "FrmDefVistas"},
        {"MNU_CamposPersonalizados", "frmperscampos"},
        {"MNU_Usuarios", "frmTA_Usuarios"},
        {"MNU_Tareas", "FrmTareas"},
        {"Mnu_ArchivosRpAcceso", "RP_Acceso"},
        {"MnuAsientosInterfaz", "FrmInterface"},
        {"MNU_Impota", "FrmImportacion"},
        {"mnu_RecpVexa", "frmDatosVexa"},
        {"MNU_FrmAnulRecep", "FrmAnulRecep"},
    };
    const QRect visible = area->viewport()->rect();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        QWidget* w = abrir(c.item, c.ventana);
        ASSERT_TRUE(w) << dlg.ultimo().toStdString();
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_TRUE(sub);
        EXPECT_TRUE(visible.contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y() << " "
                                                       << sub->width() << "x" << sub->height();
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->text().isEmpty()) continue;
            EXPECT_TRUE(visible.contains(rectEn(b, area->viewport()))) << b->text().toStdString();
        }
        for (QTableView* t : w->findChildren<QTableView*>()) {
            if (!t->isVisible()) continue;
            EXPECT_LE(t->horizontalHeader()->length(), t->viewport()->width()) << t->objectName().toStdString();
            EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0) << t->objectName().toStdString();
        }
        for (QTreeView* t : w->findChildren<QTreeView*>()) {
            if (!t->isVisible() || t->header()->isHidden()) continue;
            // Each heading whole.
            const QFontMetrics fm(t->header()->font());
            for (int col = 0; col < t->header()->count(); ++col) {
                const QString titulo = t->model()->headerData(col, Qt::Horizontal).toString();
                EXPECT_GE(t->header()->sectionSize(col), fm.horizontalAdvance(titulo)) << titulo.toStdString();
            }
        }
        sub->close();
        procesarEventos();
    }
}

// Before "Cargar" the renumbering list already has its two headings.
TEST_P(VentanasCaben, LaListaDeRenumeracionTieneSusTitulosDesdeElComienzo)
{
    QWidget* w = abrir("MNU_RenumeracionCopiadores", "FrmRenumTitCopiadores");
    ASSERT_TRUE(w);
    auto* lista = w->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->columnCount(), 2);
    EXPECT_EQ(lista->headerItem()->text(0), "Codigo");
    EXPECT_EQ(lista->headerItem()->text(1), "Descripcion");
    const QFontMetrics fm(lista->font());
    EXPECT_EQ(lista->columnWidth(0), fm.horizontalAdvance(QString(10, u'X')));
}

// The account lookup of the cost-centre window (right button on the account):
// the codes whole, every column in view.
TEST_P(VentanasCaben, LaConsultaDeCuentasMuestraLosCodigosEnteros)
{
    QWidget* w = abrir("MnuArchivosCentrosCostos", "Frmta_asigccosto");
    ASSERT_TRUE(w);
    QLineEdit* cuenta = nullptr;
    for (QLineEdit* l : w->findChildren<QLineEdit*>())
        if (l->isVisible() && l->isEnabled() && !cuenta) cuenta = l;
    ASSERT_TRUE(cuenta);
    int anchoCodigos = -1, anchoNecesario = 0, largo = 0, vista = 0;
    QString codigoMasLargo;
    // Runs inside the lookup's own event loop, once it is shown.
    QTimer::singleShot(0, [&] {
        QDialog* d = nullptr;
        for (QWidget* x : QApplication::topLevelWidgets())
            if (x->isVisible() && x->objectName() == QLatin1String("ListaConsulta")) d = qobject_cast<QDialog*>(x);
        if (!d) return;
        auto* t = d->findChild<QTableWidget*>();
        for (int c = 0; t && c < t->columnCount(); ++c) {
            if (t->horizontalHeaderItem(c)->text().compare(QLatin1String("CODIGO"), Qt::CaseInsensitive) != 0) continue;
            const QFontMetrics fm(t->font());
            for (int f = 0; f < t->rowCount(); ++f) {
                const QString codigo = t->item(f, c)->text();
                if (fm.horizontalAdvance(codigo) > anchoNecesario) {
                    anchoNecesario = fm.horizontalAdvance(codigo);
                    codigoMasLargo = codigo;
                }
            }
            anchoCodigos = t->columnWidth(c);
        }
        if (t) {
            largo = t->horizontalHeader()->length();
            vista = t->viewport()->width();
        }
        d->reject();
    });
    QMouseEvent derecho(QEvent::MouseButtonPress, QPointF(2, 2), cuenta->mapToGlobal(QPointF(2, 2)), Qt::RightButton, Qt::RightButton,
                        Qt::NoModifier);
    QApplication::sendEvent(cuenta, &derecho);
    ASSERT_GE(anchoCodigos, 0) << "no lookup";
    EXPECT_EQ(codigoMasLargo.size(), 13) << codigoMasLargo.toStdString();
    EXPECT_GE(anchoCodigos, anchoNecesario);
    EXPECT_LE(largo, vista);
}

// Registrations → Planilla de Datos: the sheet of the active year's entries,
// dates dd/mm/aaaa, numbers as the database gives them (no thousands mark, a
// point before the decimals), every heading whole and every column in view.
TEST_P(VentanasCaben, LaPlanillaDeRegistracionesMuestraFechasYNumerosComoSeGuardan)
{
    EsquemaEmpresa(con()).cargarAsientosDemo();
    con().Insertar("MV_ASIENTOS", {{"PERIODO", 2}, {"MES_OPERATIVO", 5}, {"[NUMERO ASIENTO]", 1234}, {"SECUENCIA", 1}, {"TIPO_REG", ""},
                                   {"FECHA", QDate(2026, 5, 7)}, {"CUENTA", "1101010010001"}, {"[DEBE-HABER]", "D"},
                                   {"IMPORTE", QVariant::fromValue(*Moneda::parsear("1234.5"))}, {"DETALLE", "Cobranza"}});
    abrir("mnu_planillaReg", "");
    QTableView* t = prueba::grillaVisible("Registraciones");
    ASSERT_TRUE(t) << dlg.ultimo().toStdString();
    procesarEventos();
    QHash<QString, int> col;
    const QStringList titulos = prueba::cabecerasGrilla(t);
    for (int c = 0; c < titulos.size(); ++c) col.insert(titulos[c].toUpper(), c);
    ASSERT_TRUE(col.contains("FECHA") && col.contains("NUMERO ASIENTO") && col.contains("IMPORTE") && col.contains("CUENTA"));
    const int fila = int(prueba::columnaGrilla(t, col["NUMERO ASIENTO"]).indexOf("1234"));
    ASSERT_GE(fila, 0) << "the number is written without a thousands mark";
    EXPECT_EQ(prueba::celdaGrilla(t, fila, col["FECHA"]), "07/05/2026");
    EXPECT_TRUE(prueba::celdaGrilla(t, fila, col["IMPORTE"]).startsWith("1234.5")) << prueba::celdaGrilla(t, fila, col["IMPORTE"]).toStdString();
    for (const QString& fecha : prueba::columnaGrilla(t, col["FECHA"]))
        EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4}$").match(fecha).hasMatch()) << fecha.toStdString();
    // Sorting by the date column sorts by date, not by the text.
    t->sortByColumn(col["FECHA"], Qt::DescendingOrder);
    EXPECT_EQ(prueba::celdaGrilla(t, 0, col["FECHA"]), "07/05/2026");
    // Headings whole, codes whole, nothing out of view.
    const QFontMetrics fmCabecera(t->horizontalHeader()->font()), fm(t->font());
    for (int c = 0; c < titulos.size(); ++c)
        EXPECT_GE(t->columnWidth(c), fmCabecera.horizontalAdvance(titulos[c])) << titulos[c].toStdString();
    EXPECT_GE(t->columnWidth(col["CUENTA"]), fm.horizontalAdvance("1101010010001"));
    EXPECT_LE(t->horizontalHeader()->length(), t->viewport()->width());
    EXPECT_TRUE(principal->screen()->availableGeometry().contains(t->window()->frameGeometry()));
    delete t->window();
}

// The access-log report shown on the screen (F7 in its first box): the
// preview opens inside the screen's free area, the whole page in sight (no
// scrolling needed to reach its foot), here and on a 1024 x 768 screen (the
// same case run with pantalla_1024x768.json).
TEST_P(VentanasCaben, LaVistaPreviaCabeEnLaPantallaConLaHojaEntera)
{
    const QScreen* pantalla = principal->screen();
    ASSERT_TRUE(pantalla);
    const QRect disponible = pantalla->availableGeometry();
    QWidget* w = abrir("Mnu_ArchivosRpAcceso", "RP_Acceso");
    ASSERT_TRUE(w) << dlg.ultimo().toStdString();
    auto* caja = w->findChild<QComboBox*>(QStringLiteral("Cmb_U_0"));
    ASSERT_TRUE(caja);
    caja->setFocus();
    QRect marco;
    bool enteraALaVista = false, ajustada = false;
    int paginas = -1;
    // Runs inside the preview's own event loop, once it is shown.
    QTimer::singleShot(0, [&] {
        QPrintPreviewDialog* vista = nullptr;
        for (QWidget* x : QApplication::topLevelWidgets())
            if (x->isVisible() && qobject_cast<QPrintPreviewDialog*>(x)) vista = qobject_cast<QPrintPreviewDialog*>(x);
        if (!vista) return;
        procesarEventos();
        marco = vista->frameGeometry();
        if (auto* hoja = vista->findChild<QPrintPreviewWidget*>()) {
            ajustada = hoja->zoomMode() == QPrintPreviewWidget::FitInView;
            paginas = hoja->pageCount();
            if (auto* lienzo = hoja->findChild<QGraphicsView*>())
                enteraALaVista = lienzo->verticalScrollBar()->maximum() == 0 && lienzo->horizontalScrollBar()->maximum() == 0;
        }
        vista->reject();
    });
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QApplication::sendEvent(caja->lineEdit() ? static_cast<QWidget*>(caja->lineEdit()) : caja, &f7);
    ASSERT_TRUE(marco.isValid()) << "no preview; " << dlg.ultimo().toStdString();
    EXPECT_TRUE(disponible.contains(marco)) << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height() << " en "
                                            << disponible.width() << "x" << disponible.height();
    EXPECT_GE(paginas, 1);
    EXPECT_TRUE(ajustada);
    EXPECT_TRUE(enteraALaVista);
}

// Registrations → Planilla de Datos sorted by a click on a heading: amounts
// by their value (whatever their length or sign), shown with two decimals on
// the right; dates by date; the second click gives the reverse order.
TEST_P(VentanasCaben, LaPlanillaOrdenaImportesYFechasPorSuValor)
{
    con().EjecutarSQL("DELETE FROM MV_ASIENTOS");
    struct Linea { const char* importe; QDate fecha; };
    const Linea lineas[] = {
        {"9", QDate(2026, 3, 5)},          {"10", QDate(2026, 1, 12)},    {"100.5", QDate(2026, 11, 2)},
        {"-3", QDate(2026, 2, 28)},        {"1500000", QDate(2026, 1, 1)}, {"140833.33", QDate(2026, 12, 31)},
        {"1114692.9831", QDate(2026, 10, 1)},
    };
    int n = 0;
    for (const Linea& l : lineas)
        con().Insertar("MV_ASIENTOS", {{"PERIODO", 2}, {"MES_OPERATIVO", l.fecha.month()}, {"[NUMERO ASIENTO]", 1}, {"SECUENCIA", ++n},
                                       {"TIPO_REG", ""}, {"FECHA", l.fecha}, {"CUENTA", "1101010010001"}, {"[DEBE-HABER]", "D"},
                                       {"IMPORTE", QVariant::fromValue(*Moneda::parsear(QString::fromLatin1(l.importe)))}});
    abrir("mnu_planillaReg", "");
    QTableView* t = prueba::grillaVisible("Registraciones");
    ASSERT_TRUE(t) << dlg.ultimo().toStdString();
    procesarEventos();
    QHash<QString, int> col;
    const QStringList titulos = prueba::cabecerasGrilla(t);
    for (int c = 0; c < titulos.size(); ++c) col.insert(titulos[c].toUpper(), c);
    ASSERT_TRUE(col.contains("FECHA") && col.contains("IMPORTE"));
    QHeaderView* cabecera = t->horizontalHeader();
    const auto clic = [&](int c) { clicEnCabecera(t, c); };
    const auto columna = [&](int c) { return prueba::columnaGrilla(t, c); };
    struct Caso { const char* titulo; QStringList ascendente; };
    const Caso casos[] = {
        {"IMPORTE", {"-3.00", "9.00", "10.00", "100.50", "140833.33", "1114692.98", "1500000.00"}},
        {"FECHA", {"01/01/2026", "12/01/2026", "28/02/2026", "05/03/2026", "01/10/2026", "02/11/2026", "31/12/2026"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        QStringList descendente = c.ascendente;
        std::reverse(descendente.begin(), descendente.end());
        QList<bool> ascendentes;
        for (int vez = 0; vez < 2; ++vez) {
            clic(col[QString::fromLatin1(c.titulo)]);
            ASSERT_EQ(cabecera->sortIndicatorSection(), col[QString::fromLatin1(c.titulo)]);
            const bool asc = cabecera->sortIndicatorOrder() == Qt::AscendingOrder;
            ascendentes << asc;
            EXPECT_EQ(columna(col[QString::fromLatin1(c.titulo)]), asc ? c.ascendente : descendente) << vez;
        }
        EXPECT_NE(ascendentes[0], ascendentes[1]); // the second click reverses
    }
    // Amounts line up on the right, as the other windows show them.
    for (int f = 0; f < prueba::filasGrilla(t); ++f)
        EXPECT_EQ(t->model()->index(f, col["IMPORTE"]).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight)) << f;
    delete t->window();
}

// Clicks and keys given while a sheet loads (the rows read on the program's
// one thread, nothing taking input meanwhile) are dropped, not delivered once
// it shows: the sheet is not sorted by a click that lands on a heading, not
// closed by Escape, and a data window's F7 pressed again opens no second
// sheet. The same input given once the sheet is on the screen acts. Each way
// a sheet opens: the registrations' menu command, and the reference tables'
// PLANILLA by its key and by its button.
TEST_P(VentanasCaben, LaEntradaDadaMientrasCargaLaPlanillaSeDescarta)
{
    struct Apertura {
        const char* como;
        const char* item;
        const char* ventana; // the data window whose PLANILLA opens it; null: the menu command does
        bool conBoton;
    };
    const Apertura aperturas[] = {
        {"menú Planilla de Datos - Registraciones", "mnu_planillaReg", nullptr, false},
        {"F7 en Referencias", "MnuArchivosTablas", "frmTablas", false},
        {"botón Planilla de Referencias", "MnuArchivosTablas", "frmTablas", true},
    };
    QWidget* teclado = nullptr; // what has the keyboard in the data window
    struct Entrada {
        const char* que;
        bool enLaVentana; // given on the data window
        std::function<void(QDialog*)> dar; // queues it
        std::function<bool(QDialog*)> actuo;
    };
    const Entrada entradas[] = {
        {"clic en el primer título", false,
         [](QDialog* h) {
             QTableView* t = prueba::grillaDe(h);
             clic(t->horizontalHeader()->viewport(), centroDeCabecera(t, 0), true);
         },
         [](QDialog* h) { return prueba::grillaDe(h)->horizontalHeader()->sortIndicatorSection() == 0; }},
        {"Escape", false, [](QDialog* h) { tecla(prueba::grillaDe(h), Qt::Key_Escape, true); },
         [](QDialog* h) { return !h->isVisible(); }},
        {"F7 otra vez", true, [&](QDialog*) { tecla(teclado, Qt::Key_F7, true); },
         [](QDialog*) { return planillasVisibles().size() > 1; }},
    };
    for (const Apertura& a : aperturas) {
        for (const Entrada& e : entradas) {
            if (e.enLaVentana && !a.ventana) continue;
            SCOPED_TRACE(std::string(a.como) + ", " + e.que);
            QPointer<QWidget> ventana;
            QPointer<QDialog> hoja;
            AlMostrarseLaPlanilla durante([&](QDialog* h) {
                hoja = h;
                e.dar(h);
            });
            if (!a.ventana) {
                abrir(a.item, "");
            } else {
                ventana = abrir(a.item, a.ventana);
                ASSERT_TRUE(ventana) << dlg.ultimo().toStdString();
                teclado = ventana->focusWidget();
                ASSERT_TRUE(teclado);
                if (a.conBoton) {
                    auto* barra = ventana->findChild<UtilTeb*>();
                    ASSERT_TRUE(barra);
                    QWidget* boton = barra->widgetForAction(barra->boton(QStringLiteral("PLANILLA")));
                    ASSERT_TRUE(boton);
                    clic(boton, boton->rect().center());
                } else {
                    tecla(teclado, Qt::Key_F7);
                }
                procesarEventos();
            }
            ASSERT_TRUE(durante.mostrada) << dlg.ultimo().toStdString();
            // (A sheet closed may be gone already.)
            EXPECT_TRUE(hoja && !e.actuo(hoja)) << "given while it loaded";
            EXPECT_EQ(planillasVisibles().size(), 1);
            // Given now, it acts.
            if (hoja && hoja->isVisible()) {
                e.dar(hoja);
                procesarEventos();
                EXPECT_TRUE(!hoja || e.actuo(hoja)) << "given with the sheet in sight";
            }
            for (QDialog* d : planillasVisibles()) delete d;
            delete hoja.data();
            if (ventana) {
                if (auto* sub = qobject_cast<QMdiSubWindow*>(ventana->parentWidget())) sub->close();
                procesarEventos();
            }
        }
    }
}

// Registrations → Planilla de Datos over 100,000 lines: a click on IMPORTE,
// FECHA or CUENTA orders the whole sheet as the database orders the same
// values (empty cells first; the second click the reverse, empty cells last).
// Ties may come in any order: the values are compared, not the lines.
TEST_P(VentanasCaben, LaPlanillaOrdenaCienMilLineasComoLaBase)
{
    constexpr int kLineas = 100000;
    con().EjecutarSQL("DELETE FROM MV_ASIENTOS");
    {
        Transaccion tr(con());
        InsercionMasiva ins(con(), "MV_ASIENTOS",
                            {"PERIODO", "MES_OPERATIVO", "[NUMERO ASIENTO]", "SECUENCIA", "TIPO_REG", "FECHA", "CUENTA", "[DEBE-HABER]",
                             "IMPORTE", "DETALLE"});
        quint64 x = 88172645463325252ull; // xorshift: the same lines every run
        for (int i = 0; i < kLineas; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            ins.entero(2).entero(1 + i % 12).entero(1 + i / 4).entero(1 + i % 4).texto(u"");
            if (x % 25 == 0) ins.nulo();
            else ins.fecha(QDate(2026, 1, 1).addDays(qint64((x >> 8) % 365)));
            // Codes of the chart, some shorter ones, a few empty and a few missing.
            if (x % 31 == 0) ins.nulo();
            else if (x % 37 == 0) ins.texto(u"");
            else if (x % 13 == 0) ins.texto(QString::number(11010 + (x >> 16) % 9));
            else ins.texto(QString::number(1101010010000ll + qint64((x >> 16) % 700)));
            ins.texto(i % 2 ? u"H" : u"D");
            // Up to 10,000 either way, down to the fourth decimal.
            if (x % 20 == 0) ins.nulo();
            else ins.moneda(Moneda::desdeUnidades(qint64((x >> 24) % 200000001) - 100000000));
            ins.texto(QStringLiteral("Línea %1").arg(i));
            ins.finFila();
        }
        ins.escribir();
        tr.confirmar();
    }
    abrir("mnu_planillaReg", "");
    QTableView* t = prueba::grillaVisible("Registraciones");
    ASSERT_TRUE(t) << dlg.ultimo().toStdString();
    procesarEventos();
    ASSERT_EQ(prueba::filasGrilla(t), kLineas);
    QHash<QString, int> col;
    const QStringList titulos = prueba::cabecerasGrilla(t);
    for (int c = 0; c < titulos.size(); ++c) col.insert(titulos[c].toUpper(), c);
    // Every description as stored (the texts fill several blocks of the sheet's store).
    {
        QStringList planilla = prueba::columnaGrilla(t, col["CONCEPTO"]), base;
        for (Recordset rs = con().ObtenerRecordset("SELECT DETALLE FROM MV_ASIENTOS WHERE PERIODO = 2"); !rs.eof(); rs.siguiente())
            base << rs.texto("DETALLE");
        planilla.sort();
        base.sort();
        EXPECT_TRUE(planilla == base);
    }
    const auto texto = [](const QVariant& v) {
        if (v.isNull()) return QStringLiteral("(vacía)");
        if (v.metaType() == QMetaType::fromType<Moneda>()) return v.value<Moneda>().texto(4);
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
        return v.toString();
    };
    const auto enLaPlanilla = [&](int c) {
        QStringList r;
        for (int f = 0; f < kLineas; ++f) r << texto(t->model()->index(f, c).data(Qt::UserRole));
        return r;
    };
    const auto enLaBase = [&](const QString& columna, bool ascendente) {
        QStringList r;
        for (Recordset rs = con().ObtenerRecordset(QStringLiteral("SELECT %1 AS V FROM MV_ASIENTOS WHERE PERIODO = 2 "
                                                                  "ORDER BY CASE WHEN %1 IS NULL THEN %2 ELSE %3 END, %1 %4")
                                                       .arg(columna)
                                                       .arg(ascendente ? 0 : 1)
                                                       .arg(ascendente ? 1 : 0)
                                                       .arg(ascendente ? "ASC" : "DESC"));
             !rs.eof(); rs.siguiente())
            r << texto(rs.fila().valorTipado(0));
        return r;
    };
    const auto primeraDiferencia = [](const QStringList& a, const QStringList& b) {
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            if (a[i] != b[i]) return QStringLiteral("%1: %2 / %3").arg(i).arg(a[i], b[i]);
        return a.size() == b.size() ? QString() : QStringLiteral("%1 / %2 filas").arg(a.size()).arg(b.size());
    };
    for (const QString columna : {QStringLiteral("IMPORTE"), QStringLiteral("FECHA"), QStringLiteral("CUENTA")}) {
        SCOPED_TRACE(columna.toStdString());
        ASSERT_TRUE(col.contains(columna));
        QList<bool> ascendentes;
        for (int vez = 0; vez < 2; ++vez) {
            t->scrollTo(t->model()->index(0, col[columna]));
            procesarEventos();
            clicEnCabecera(t, col[columna]);
            ASSERT_EQ(t->horizontalHeader()->sortIndicatorSection(), col[columna]);
            ascendentes << (t->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder);
            const QStringList planilla = enLaPlanilla(col[columna]);
            EXPECT_EQ(primeraDiferencia(planilla, enLaBase(columna, ascendentes.last())), QString()) << vez;
            // Empty cells at the start ascending, at the end descending.
            EXPECT_EQ((ascendentes.last() ? planilla.first() : planilla.last()), "(vacía)");
        }
        EXPECT_NE(ascendentes[0], ascendentes[1]);
    }
    delete t->window();
}

} // namespace

VEXA_AMBOS_MOTORES(VentanasCaben);
