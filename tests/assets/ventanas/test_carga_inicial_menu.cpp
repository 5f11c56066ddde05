// The initial load of fixed assets as the operator meets it: the main window
// opens it from "Bienes de Uso → Carga Inicial de Datos" and a whole asset is
// keyed field by field (Enter, Tab, F5 in the account) in the order the
// screen shows the boxes, then accepted. Demo
// company, active year 2 = 2026 with year 1 = 2025 before it; message boxes
// and the account lookup are scripted.
#include "BaseDePrueba.h"
#include "ArchivoIni.h"
#include "ContextoEmpresa.h"
#include "Dialogos.h"
#include "Entorno.h"
#include "EstadoGlobal.h"
#include "FrmMA_BienesUso.h"
#include "ListaConsulta.h"
#include "MenuPrincipal.h"
#include "RegBienUso.h"
#include "VentanasBienes.h"
#include "frmMDI.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>

using namespace vexa;
using namespace vexa::plataforma;

namespace {

class CargaInicialDesdeElMenu : public vexa::prueba::BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QFile::remove(ArchivoIni::ruta(ArchivoIniPrograma));
        fijarAhora(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        instalarListaConsulta(&lista);
        registrarVentanasBienes();
        FrmMA_BienesUso::BienUsoDelProceso() = RegBienUso(); // as at start-up
        EstadoInicio inicio;
        inicio.lineaComandos = QStringLiteral("/NoMostrarSlash;ADMIN");
        principal = std::make_unique<frmMDI>(inicio);
        ASSERT_TRUE(principal->MDIForm_Load()) << dlg.ultimo().toStdString();
        principal->show();
        principal->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        principal.reset();
        instalarListaConsulta(nullptr);
        fijarAhora(QDateTime());
        QFile::remove(ArchivoIni::ruta(ArchivoIniPrograma));
        BaseDePrueba::TearDown();
    }

    // "Carga Inicial de Datos" chosen in the menu: the register it opened.
    FrmMA_BienesUso* abrirDesdeElMenu()
    {
        ControladorMenu* menu = ControladorMenu::de(*principal);
        EXPECT_TRUE(menu);
        if (!menu) return nullptr;
        QAction* item = menu->item(QStringLiteral("MNU_CargaDatos"));
        EXPECT_TRUE(item && item->isEnabled());
        if (!item) return nullptr;
        item->trigger();
        QApplication::processEvents();
        auto* w = qobject_cast<FrmMA_BienesUso*>(menu->servicios().ventanaAbierta(QStringLiteral("FrmMA_BienesUso")));
        EXPECT_TRUE(w) << dlg.ultimo().toStdString();
        registro = w;
        return w;
    }
    // Where the keyboard is.
    QWidget* foco() const
    {
        if (QWidget* f = QApplication::focusWidget()) return f;
        return registro ? registro->focusWidget() : nullptr;
    }
    // The data field of the box with the focus ("" for any other control).
    QString campoConFoco() const
    {
        auto* t = qobject_cast<QLineEdit*>(foco());
        return t ? ArregloCajas::dataField(t).toUpper() : QString();
    }
    void tecla(int k, const QString& texto = QString(), Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* w = foco();
        ASSERT_TRUE(w);
        QKeyEvent abajo(QEvent::KeyPress, k, m, texto);
        QApplication::sendEvent(w, &abajo);
        if (QWidget* w2 = foco()) {
            QKeyEvent arriba(QEvent::KeyRelease, k, m, texto);
            QApplication::sendEvent(w2, &arriba);
        }
        QApplication::processEvents();
    }
    // Types the text where the focus is (over the selection the box made on entry).
    void escribir(const QString& texto)
    {
        for (QChar c : texto) tecla(c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, QString(c));
    }
    // Whether the box with the focus is in view, inside every scrolling area
    // that holds it (the window's data scroll when it is lower than they need).
    bool focoEnVista() const
    {
        QWidget* f = foco();
        if (!f) return false;
        for (QWidget* p = f->parentWidget(); p; p = p->parentWidget())
            if (auto* s = qobject_cast<QAbstractScrollArea*>(p))
                if (!s->viewport()->rect().contains(QRect(f->mapTo(s->viewport(), QPoint(0, 0)), f->size()))) return false;
        return true;
    }
    // Types into the box with the focus, which must be 'campo' and in view, and presses Enter.
    void teclear(const char* campo, const QString& texto)
    {
        ASSERT_EQ(campoConFoco(), QString::fromLatin1(campo).toUpper()) << "al teclear " << texto.toStdString();
        EXPECT_TRUE(focoEnVista()) << campo;
        escribir(texto);
        tecla(Qt::Key_Return, QStringLiteral("\r"));
    }
    void clic(QPushButton* b)
    {
        const QPoint centro = b->rect().center();
        QMouseEvent baja(QEvent::MouseButtonPress, centro, b->mapToGlobal(centro), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent sube(QEvent::MouseButtonRelease, centro, b->mapToGlobal(centro), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &baja);
        QApplication::sendEvent(b, &sube);
        QApplication::processEvents();
    }
    QString mensajes() const
    {
        QStringList r;
        for (const auto& m : dlg.mostrados) r << m.texto;
        return r.join(QStringLiteral(" | "));
    }
    // The new asset of 2025 typed with Enter up to the last box before its
    // sheet, from the asset account where the window starts.
    void teclearBienHastaLaPlanilla(const QString& serie)
    {
        // The account comes from its lookup; the choice is checked as if typed.
        ASSERT_EQ(campoConFoco(), QStringLiteral("CUENTA_CONTABLE"));
        lista.respuestas.enqueue(QStringLiteral("1201010010001"));
        tecla(Qt::Key_F5);
        teclear("SERIE", serie);
        teclear("FECHA_COMPRA", QStringLiteral("10/03/2025"));
        teclear("COSTO", QStringLiteral("1200"));
        // The useful life opens the recovery value, which comes after the purchase year.
        teclear("VIDA_UTIL", QStringLiteral("5"));
        teclear("PERIODO", QStringLiteral("1"));
        teclear("VALOR_RECUPERO", QString());
        teclear("UBICACION", QStringLiteral("Depósito"));
        teclear("AFECTA", QStringLiteral("Reparto"));
        teclear("DESCRIPCION", QStringLiteral("Autoelevador"));
        teclear("FECHA_BAJA", QString());
        teclear("MOTIVO", QString());
    }

    GuionDialogos dlg;
    ListaConsultaGuion lista;
    std::unique_ptr<frmMDI> principal;
    QPointer<FrmMA_BienesUso> registro;
};

} // namespace

// A new asset keyed with Enter from the first box to "&Aceptar": it is stored
// with its sheet row of 2025 and the window is ready for the next one, the
// keyboard in the asset account.
TEST_P(CargaInicialDesdeElMenu, UnBienNuevoSeTecleaYSeGraba)
{
    FrmMA_BienesUso* w = abrirDesdeElMenu();
    ASSERT_TRUE(w);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    EXPECT_TRUE(w->EsCargaInicial);
    const QString codigo = w->buso(QStringLiteral("CODIGO"))->text();
    ASSERT_FALSE(codigo.isEmpty());
    EXPECT_TRUE(w->buso(QStringLiteral("SERIE"))->isEnabled());
    EXPECT_EQ(campoConFoco(), QStringLiteral("CUENTA_CONTABLE"));
    // The main window of these tests leaves the register lower than its data:
    // they scroll, and Enter brings each box into view.
    auto* area = w->findChild<QAbstractScrollArea*>(QStringLiteral("AreaDatos"));
    ASSERT_TRUE(area);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);

    teclearBienHastaLaPlanilla(QStringLiteral("AUTO-01"));
    EXPECT_EQ(w->buso(QStringLiteral("CUENTA_EJERCICIO"))->text(), QStringLiteral("5201010010001"));
    EXPECT_EQ(w->buso(QStringLiteral("PORCENTAJE"))->text(), QStringLiteral("20"));
    EXPECT_EQ(w->buso(QStringLiteral("VALOR_RECUPERO"))->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(w->buso(QStringLiteral("VALOR_RECUPERO"))->isEnabled());
    ASSERT_FALSE(w->FrmCalculo->isHidden()); // bought before the active year: its opening sheet
    teclear("PERIODO_CALCULO", QStringLiteral("12"));
    teclear("COSTO_INICIO", QStringLiteral("1200"));
    EXPECT_EQ(w->calculo(QStringLiteral("DEP_EJERCICIO"))->text(), QStringLiteral("240.00"));
    teclear("DEP_ACUMULADA", QStringLiteral("240"));
    teclear("FECHA_CIERRE", QStringLiteral("31/12/2025"));
    EXPECT_EQ(w->calculo(QStringLiteral("DEP_EJERCICIO"))->text(), QStringLiteral("240.00"));
    EXPECT_EQ(foco(), w->CmdBusoAceptar);
    EXPECT_EQ(mensajes(), QString());

    clic(w->CmdBusoAceptar);
    EXPECT_EQ(mensajes(), QString());
    EXPECT_FALSE(w->HayError);
    const auto b = con().PrimeraFila(QStringLiteral("SELECT * FROM MA_BIENES WHERE CODIGO = ?"), {codigo.toLongLong()});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->texto(QStringLiteral("SERIE")), QStringLiteral("AUTO-01"));
    EXPECT_EQ(b->texto(QStringLiteral("DESCRIPCION")), QStringLiteral("AUTOELEVADOR")); // the demo company writes upper case
    EXPECT_EQ(b->texto(QStringLiteral("CUENTA_CONTABLE")).trimmed(), QStringLiteral("1201010010001"));
    EXPECT_EQ(b->fecha(QStringLiteral("FECHA_COMPRA")), QDate(2025, 3, 10));
    EXPECT_EQ(b->moneda(QStringLiteral("COSTO")).texto(2), QStringLiteral("1200.00"));
    EXPECT_EQ(b->entero(QStringLiteral("VIDA_UTIL")), 5);
    const auto filas = con().ObtenerRecordset(QStringLiteral("SELECT * FROM MV_CALCULO_BIENES WHERE CODIGO = ? ORDER BY PERIODO"),
                                              {codigo.toLongLong()})
                           .todas();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].entero(QStringLiteral("PERIODO")), 1);
    EXPECT_EQ(filas[0].moneda(QStringLiteral("DEP_EJERCICIO")).texto(2), QStringLiteral("240.00"));
    EXPECT_EQ(filas[0].moneda(QStringLiteral("DEP_ACUMULADA")).texto(2), QStringLiteral("240.00"));

    // Ready for the next asset: a new number, blank boxes, the keyboard in the account.
    EXPECT_EQ(w->buso(QStringLiteral("CODIGO"))->text(), QString::number(codigo.toLongLong() + 1));
    EXPECT_TRUE(w->buso(QStringLiteral("SERIE"))->text().isEmpty());
    EXPECT_TRUE(w->buso(QStringLiteral("DESCRIPCION"))->text().isEmpty());
    EXPECT_TRUE(w->buso(QStringLiteral("SERIE"))->isEnabled());
    EXPECT_EQ(campoConFoco(), QStringLiteral("CUENTA_CONTABLE"));
    // ... and the next one is keyed the same way.
    teclearBienHastaLaPlanilla(QStringLiteral("AUTO-02"));
    EXPECT_EQ(mensajes(), QString());
}

// Tab walks the boxes as the screen shows them, frame by frame, each frame
// row by row: the account before the identification below it, the useful
// life right after the cost; it skips what is closed or hidden. Shift+Tab
// walks back.
TEST_P(CargaInicialDesdeElMenu, TabSigueElOrdenDeLaPantalla)
{
    FrmMA_BienesUso* w = abrirDesdeElMenu();
    ASSERT_TRUE(w);
    ASSERT_EQ(campoConFoco(), QStringLiteral("CUENTA_CONTABLE"));
    const QStringList orden{"CUENTA_CONTABLE", "SERIE",       "FECHA_COMPRA",    "COSTO",        "VIDA_UTIL",
                            "PERIODO",         "VALOR_RECUPERO", "UBICACION",     "AFECTA",       "DESCRIPCION",
                            "FECHA_BAJA",      "MOTIVO",      "PERIODO_CALCULO", "COSTO_INICIO", "DEP_ACUMULADA",
                            "FECHA_CIERRE"};
    QStringList visto{campoConFoco()};
    for (int i = 1; i < orden.size(); ++i) {
        tecla(Qt::Key_Tab, QStringLiteral("\t"));
        visto << campoConFoco();
    }
    EXPECT_EQ(visto, orden);
    tecla(Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_EQ(foco(), w->CmdBusoAceptar);
    // Back from the purchase year: the useful life, then the cost.
    for (int i = 0; i < orden.size() && campoConFoco() != QStringLiteral("PERIODO"); ++i) tecla(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    ASSERT_EQ(campoConFoco(), QStringLiteral("PERIODO"));
    tecla(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_EQ(campoConFoco(), QStringLiteral("VIDA_UTIL"));
    tecla(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_EQ(campoConFoco(), QStringLiteral("COSTO"));
}

// A whole asset keyed with Tab alone, in the order the boxes are shown, and
// accepted from the keyboard: each value is in the box it was typed for, and
// the asset is stored with the depreciation accounts of the typed account and
// its opening sheet of 2025.
TEST_P(CargaInicialDesdeElMenu, UnBienSeTecleaSoloConTab)
{
    FrmMA_BienesUso* w = abrirDesdeElMenu();
    ASSERT_TRUE(w);
    const QString codigo = w->buso(QStringLiteral("CODIGO"))->text();
    struct Caja {
        const char* campo;
        const char* texto;
    };
    const Caja cajas[] = {
        {"CUENTA_CONTABLE", "1201010010001"}, {"SERIE", "TAB-01"}, {"FECHA_COMPRA", "10/03/2025"}, {"COSTO", "1500"},
        {"VIDA_UTIL", "4"}, {"PERIODO", "1"}, {"VALOR_RECUPERO", "100"}, {"UBICACION", "DEPOSITO"}, {"AFECTA", "REPARTO"},
        {"DESCRIPCION", "AUTOELEVADOR"}, {"FECHA_BAJA", ""}, {"MOTIVO", ""}, {"PERIODO_CALCULO", "12"}, {"COSTO_INICIO", "1500"},
        {"DEP_ACUMULADA", "350"}, {"FECHA_CIERRE", "31/12/2025"},
    };
    for (const Caja& c : cajas) {
        ASSERT_EQ(campoConFoco(), QString::fromLatin1(c.campo)) << "antes de teclear " << c.texto;
        escribir(QString::fromLatin1(c.texto));
        tecla(Qt::Key_Tab, QStringLiteral("\t"));
    }
    ASSERT_EQ(foco(), w->CmdBusoAceptar);
    EXPECT_EQ(mensajes(), QString());
    for (const Caja& c : cajas) {
        const QString campo = QString::fromLatin1(c.campo);
        const QLineEdit* t = w->txtbuso->IndiceCampo(campo) >= 0 ? w->buso(campo) : w->calculo(campo);
        EXPECT_EQ(t->text(), QString::fromLatin1(c.texto)) << c.campo;
    }
    EXPECT_EQ(w->buso(QStringLiteral("CODIGO"))->text(), codigo);

    tecla(Qt::Key_Space, QStringLiteral(" ")); // the focused "&Aceptar"
    EXPECT_EQ(mensajes(), QString());
    EXPECT_FALSE(w->HayError);
    const auto b = con().PrimeraFila(QStringLiteral("SELECT * FROM MA_BIENES WHERE CODIGO = ?"), {codigo.toLongLong()});
    ASSERT_TRUE(b);
    const auto cuenta = con().PrimeraFila(
        QStringLiteral("SELECT CODIGO_DEPREC_EJERCICIO, CODIGO_DEPREC_ACUMULADA FROM MA_CUENTAS WHERE CODIGO = ?"), {QStringLiteral("1201010010001")});
    ASSERT_TRUE(cuenta);
    EXPECT_EQ(b->texto(QStringLiteral("SERIE")), QStringLiteral("TAB-01"));
    EXPECT_EQ(b->texto(QStringLiteral("CUENTA_CONTABLE")).trimmed(), QStringLiteral("1201010010001"));
    EXPECT_EQ(b->texto(QStringLiteral("CUENTA_EJERCICIO")).trimmed(), cuenta->texto(QStringLiteral("CODIGO_DEPREC_EJERCICIO")).trimmed());
    EXPECT_EQ(b->texto(QStringLiteral("CUENTA_ACUMULADA")).trimmed(), cuenta->texto(QStringLiteral("CODIGO_DEPREC_ACUMULADA")).trimmed());
    EXPECT_FALSE(b->texto(QStringLiteral("CUENTA_EJERCICIO")).trimmed().isEmpty());
    EXPECT_EQ(b->fecha(QStringLiteral("FECHA_COMPRA")), QDate(2025, 3, 10));
    EXPECT_EQ(b->moneda(QStringLiteral("COSTO")).texto(2), QStringLiteral("1500.00"));
    EXPECT_EQ(b->doble(QStringLiteral("VIDA_UTIL")), 4.0);
    EXPECT_EQ(b->texto(QStringLiteral("PORCENTAJE")).trimmed(), QStringLiteral("25.00"));
    EXPECT_EQ(b->entero(QStringLiteral("PERIODO")), 1);
    EXPECT_EQ(b->moneda(QStringLiteral("VALOR_RECUPERO")).texto(2), QStringLiteral("100.00"));
    EXPECT_EQ(b->texto(QStringLiteral("UBICACION")), QStringLiteral("DEPOSITO"));
    EXPECT_EQ(b->texto(QStringLiteral("AFECTA")), QStringLiteral("REPARTO"));
    EXPECT_EQ(b->texto(QStringLiteral("DESCRIPCION")), QStringLiteral("AUTOELEVADOR"));
    EXPECT_TRUE(b->esNulo(QStringLiteral("FECHA_BAJA")));
    const auto filas = con().ObtenerRecordset(QStringLiteral("SELECT * FROM MV_CALCULO_BIENES WHERE CODIGO = ? ORDER BY PERIODO"),
                                              {codigo.toLongLong()})
                           .todas();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].entero(QStringLiteral("PERIODO")), 1);
    EXPECT_EQ(filas[0].entero(QStringLiteral("PERIODO_DE_CALCULO")), 12);
    EXPECT_EQ(filas[0].moneda(QStringLiteral("COSTO")).texto(2), QStringLiteral("1500.00"));
    EXPECT_EQ(filas[0].fecha(QStringLiteral("FECHA_CIERRE")), QDate(2025, 12, 31));
    EXPECT_EQ(filas[0].moneda(QStringLiteral("DEP_EJERCICIO")).texto(2), QStringLiteral("350.00")); // (1500 - 100) x 25 %
    EXPECT_EQ(filas[0].moneda(QStringLiteral("DEP_ACUMULADA")).texto(2), QStringLiteral("350.00"));
    // Ready for the next one.
    EXPECT_EQ(w->buso(QStringLiteral("CODIGO"))->text(), QString::number(codigo.toLongLong() + 1));
    EXPECT_EQ(campoConFoco(), QStringLiteral("CUENTA_CONTABLE"));
}

// "&Aceptar" with a box missing: the message is the field's, and the keyboard
// is left in that box (the derived depreciation accounts send it to the asset
// account they come from).
TEST_P(CargaInicialDesdeElMenu, ElCampoRechazadoTomaElFoco)
{
    FrmMA_BienesUso* w = abrirDesdeElMenu();
    ASSERT_TRUE(w);
    teclearBienHastaLaPlanilla(QStringLiteral("AUTO-03"));
    // The identification emptied again, then Accept.
    w->buso(QStringLiteral("SERIE"))->clear();
    dlg.mostrados.clear();
    clic(w->CmdBusoAceptar);
    EXPECT_EQ(mensajes(), QStringLiteral("Debe informar el Campo!!!"));
    EXPECT_TRUE(w->HayError);
    EXPECT_EQ(campoConFoco(), QStringLiteral("SERIE"));
    teclear("SERIE", QStringLiteral("AUTO-03"));
    EXPECT_EQ(campoConFoco(), QStringLiteral("FECHA_COMPRA"));

    // Without an account there are no depreciation accounts: the asset
    // account, checked before the accounts it fills, says so.
    for (const char* c : {"CUENTA_CONTABLE", "CUENTA_EJERCICIO", "CUENTA_ACUMULADA"}) w->buso(QString::fromLatin1(c))->clear();
    dlg.mostrados.clear();
    clic(w->CmdBusoAceptar);
    EXPECT_EQ(mensajes(), QStringLiteral("La cuenta informada no tiene una Cuenta de Depreciacion del Ejercicio"));
    EXPECT_EQ(campoConFoco(), QStringLiteral("CUENTA_CONTABLE"));
    EXPECT_EQ(con().Escalar(QStringLiteral("SELECT COUNT(*) FROM MA_BIENES WHERE SERIE = 'AUTO-03'")).toLongLong(), 0);
}

// The register works on the process's one asset record: the asset accepted
// in the initial load is there when the register is opened later as a
// dialog (the main window's own command), which lists that asset's account;
// what the dialog accepts is left in the same record for its opener.
TEST_P(CargaInicialDesdeElMenu, ElBienAceptadoLlegaAlRegistroAbiertoDespues)
{
    FrmMA_BienesUso* w = abrirDesdeElMenu();
    ASSERT_TRUE(w);
    const QString codigo = w->buso(QStringLiteral("CODIGO"))->text();
    teclearBienHastaLaPlanilla(QStringLiteral("AUTO-07"));
    teclear("PERIODO_CALCULO", QStringLiteral("12"));
    teclear("COSTO_INICIO", QStringLiteral("1200"));
    teclear("DEP_ACUMULADA", QStringLiteral("240"));
    teclear("FECHA_CIERRE", QStringLiteral("31/12/2025"));
    clic(w->CmdBusoAceptar);
    ASSERT_EQ(mensajes(), QString());
    ASSERT_TRUE(con().PrimeraFila(QStringLiteral("SELECT 1 FROM MA_BIENES WHERE CODIGO = ?"), {codigo.toLongLong()}));
    // The initial load left.
    dlg.respuestas.enqueue(vbYes);
    clic(w->CmdBusoCancelar);
    EXPECT_EQ(mensajes(), QStringLiteral("¿Está seguro de abandonar la carga de datos?"));
    dlg.mostrados.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_FALSE(registro);

    principal->MostrarBienesUso();
    QApplication::processEvents();
    auto* d = qobject_cast<FrmMA_BienesUso*>(
        ControladorMenu::de(*principal)->servicios().ventanaAbierta(QStringLiteral("FrmMA_BienesUso")));
    ASSERT_TRUE(d) << dlg.ultimo().toStdString();
    EXPECT_FALSE(d->EsCargaInicial);
    EXPECT_EQ(&d->BienUso, &FrmMA_BienesUso::BienUsoDelProceso());
    EXPECT_EQ(d->BienUso.Serie.texto(), QStringLiteral("AUTO-07"));
    EXPECT_EQ(d->BienUso.CuentaContable.texto(), QStringLiteral("1201010010001"));
    // The accepted asset's account is listed, the new asset with it.
    ASSERT_EQ(d->SSTab1->currentIndex(), 0);
    int fila = -1;
    for (int r = 0; r < d->FG_Bienes->rowCount(); ++r)
        if (d->FG_Bienes->item(r, 1)->text() == codigo) fila = r;
    ASSERT_GE(fila, 0);

    // Chosen and accepted there: the dialog closes and the record holds it.
    d->FG_Bienes->setCurrentCell(fila, 1);
    registro = d;
    clic(d->CmdModificar);
    EXPECT_EQ(d->buso(QStringLiteral("CODIGO"))->text(), codigo);
    clic(d->CmdBusoAceptar);
    EXPECT_EQ(mensajes(), QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(registro);
    EXPECT_EQ(FrmMA_BienesUso::BienUsoDelProceso().Codigo.texto(), codigo);
    EXPECT_EQ(FrmMA_BienesUso::BienUsoDelProceso().Serie.texto(), QStringLiteral("AUTO-07"));
}

VEXA_AMBOS_MOTORES(CargaInicialDesdeElMenu);
