// The asset change window offscreen on the demo company (active year 2 =
// 2026), with scripted message boxes and lookup lists, over assets of its
// own (codes from 900): which yearly row is shown and when the window is
// read-only, the clearing, the field rules, and the save in one transaction.
#include "BaseDePrueba.h"
#include "CNStuffContable.h"
#include "ContextoEmpresa.h"
#include "Dialogos.h"
#include "Entorno.h"
#include "FrmMa_BienesUsoModif.h"
#include "GrabacionBienes.h"
#include "ListaConsulta.h"
#include "Moneda.h"
#include "RegistroVentanas.h"
#include "VentanasBienes.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <future>
#include <thread>

using namespace vexa;
using namespace vexa::plataforma;

namespace {

// Tests drive the asset change window the way an operator would: fixture helpers insert the asset,
// its yearly calculation rows and its improvements straight into the tables, then `abrir` builds
// the window and `enter` types into a box and presses Return. A scripted dialog object records
// every message box, so each rule is checked by the text it shows, and an empty text means the
// value was accepted. Most tests read the tables back after Accept to see what was written. One
// test runs two connections on two threads and uses `motor()` to tell SQLite from PostgreSQL. The
// tests are parameterised and instantiated once at the end of the file.
const QString kAviso = QStringLiteral("Aviso al Operador...");

// Fixture shared by every test. `SetUp` fixes the clock and builds the company context before the
// window can read either. `TearDown` undoes them in reverse order.
class VentanaBienesModif : public vexa::prueba::BaseDePrueba {
protected:
    // Returning true makes the base start from the demo company, which `BienesDeLaDemo` reads by
    // its own asset codes.
    bool conDemo() const override { return true; }
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // The clock is fixed at 15/06/2026 10:00, so date rules give the same answer on every run:
        // the purchase date 16/06/2026 in `ReglasDeCampos` is exactly one day in the future.
        fijarAhora(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        // Built after the clock is fixed, because `CargarValoresContables` and every window take
        // this context by reference.
        ctx = std::make_unique<ContextoEmpresa>(con());
        CargarValoresContables(*ctx);
        // Lookup lists now answer from `lista`: queued `respuestas` are returned in order and each
        // request is kept in `pedidos`.
        instalarListaConsulta(&lista);
    }
    void TearDown() override
    {
        // The clock is reset and the lookup hook removed so that no later test inherits them.
        instalarListaConsulta(nullptr);
        fijarAhora(QDateTime());
        // The window is deleted before the context it references. If a test already deleted it,
        // the QPointer is null and this delete does nothing.
        delete ventana.data();
        ctx.reset();
        BaseDePrueba::TearDown();
    }
    FrmMa_BienesUsoModif& abrir()
    {
        // Each call replaces the pointer, so tests that open several windows delete the previous
        // one first.
        ventana = new FrmMa_BienesUsoModif(*ctx);
        ventana->show();
        return *ventana;
    }
    // An asset on the Rodados account: cost 1200, life 5, years as given.
    void bien(qint64 codigo, const QVariant& nroAsiento = 0, const QVariant& baja = QVariant(), double vida = 5)
    {
        // A null `baja` leaves both FECHA_BAJA and MOTIVO as typed nulls, so both engines bind a
        // proper NULL. A date instead retires the asset with motive 'Venta'. The purchase date is
        // 01/03/2024 and the recovery value is 100.
        con().EjecutarSQL(QStringLiteral(
            "INSERT INTO MA_BIENES (CODIGO, SERIE, CUENTA_CONTABLE, CUENTA_EJERCICIO, CUENTA_ACUMULADA, FECHA_COMPRA, COSTO, "
            "VIDA_UTIL, PORCENTAJE, UBICACION, AFECTA, DESCRIPCION, PERIODO, VALOR_RECUPERO, FECHA_BAJA, MOTIVO, NRO_ASIENTO) "
            "VALUES (?, 'S-1', '1201010010001', '5201010010001', '1201010010002', ?, ?, ?, '20', 'Depósito', 'Reparto', 'Camión', 0, ?, ?, ?, ?)"),
            {codigo, QDate(2024, 3, 1), QVariant::fromValue(Moneda::entero(1200)), vida, QVariant::fromValue(Moneda::entero(100)),
             baja.isNull() ? QVariant(QMetaType::fromType<QDate>()) : baja, baja.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(QStringLiteral("Venta")),
             nroAsiento});
    }
    // Inserts one yearly calculation row with cost and CA_VC 1000 and depreciation for the year
    // 200. Accumulated depreciation is 250 + period, so the row the window chose can be recognised
    // from its text: period 2 shows "252.00". `control` goes to IDCONTROL, `asiento` to
    // AST_NRO_ASIENTO, and an unset `recupero` is stored as a typed null.
    void fila(qint64 codigo, qint64 id, qint64 periodo, qint64 control = 0, qint64 asiento = 0, const QVariant& recupero = QVariant())
    {
        con().EjecutarSQL(QStringLiteral(
            "INSERT INTO MV_CALCULO_BIENES (CODIGO, ID, PERIODO, CUENTA, FECHA_CIERRE, PERIODO_DE_CALCULO, CA_VC, COSTO, COEFICIENTE, "
            "PORCENTAJE_DEP, DEP_EJERCICIO, DEP_ACUMULADA, VALOR_RECUPERO, IDCONTROL, AST_NRO_ASIENTO) "
            "VALUES (?, ?, ?, '1201010010001', ?, 12, 1000, ?, 1, 20, ?, ?, ?, ?, ?)"),
            {codigo, id, periodo, QDate(2025, 12, 31), QVariant::fromValue(Moneda::entero(1000)),
             QVariant::fromValue(Moneda::entero(200)), QVariant::fromValue(Moneda::entero(250 + periodo)),
             recupero.isNull() ? QVariant(QMetaType::fromType<Moneda>()) : recupero, control, asiento});
    }
    // Inserts improvement `id` of the asset, dated 01/02/2025, with cost 300, recovery 7,
    // description 'Caja', life 10 and percentage 10. `asiento` goes to NRO_ASIENTO.
    void mejora(qint64 codigo, qint64 id, qint64 asiento = 0)
    {
        con().EjecutarSQL(QStringLiteral("INSERT INTO MA_BIENES_NOVEDADES (CODIGO, ID, Fecha, COSTO, VALOR_RECUPERO, DESCRIPCION, VIDA_UTIL, "
                                         "PORCENTAJE, PERIODO, NRO_ASIENTO) VALUES (?, ?, ?, ?, ?, 'Caja', 10, 10, 1, ?)"),
                          {codigo, id, QDate(2025, 2, 1), QVariant::fromValue(Moneda::entero(300)), QVariant::fromValue(Moneda::entero(7)), asiento});
    }
    // Sets the text of the named box and sends it a Return key press. Returns the text of the
    // message box that appeared in response, or an empty string when no new message was recorded.
    QString enter(ArregloCajas& a, const char* campo, const QString& texto)
    {
        const int i = a.IndiceCampo(QString::fromLatin1(campo));
        EXPECT_GE(i, 0) << campo;
        a[i]->setText(texto);
        // Messages are counted before and after the key press, so a message left over from an
        // earlier step is never mistaken for this one's.
        const int antes = int(dlg.mostrados.size());
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(a[i], &e);
        if (dlg.mostrados.size() == antes) return QString();
        return dlg.mostrados.last().texto;
    }
    // Keys the code and number and presses Enter on the number.
    QString cargar(qint64 codigo, const QString& numero = QString())
    {
        // The code on its own must raise no message. The result that matters is the message from
        // pressing Enter on the number.
        EXPECT_EQ(enter(*ventana->txtbuso, "CODIGO", QString::number(codigo)), QString());
        return enter(*ventana->txtbuso, "Novedad_iD", numero);
    }
    // These look boxes up by field name in the asset, improvement and sheet arrays.
    QLineEdit* buso(const char* c) { return ventana->buso(QString::fromLatin1(c)); }
    QLineEdit* nov(const char* c) { return ventana->nov(QString::fromLatin1(c)); }
    QLineEdit* calc(const char* c) { return ventana->calculo(QString::fromLatin1(c)); }
    // `isEnabled` is also false when a parent is disabled, so a box inside a locked group counts
    // as closed.
    static bool abierto(const QWidget* w) { return w->isEnabled(); }
    // Dereferences the first row directly, so the query must return one.
    Fila leer(const QString& sql, const Params& p) { return *con().PrimeraFila(sql, p); }

    std::unique_ptr<ContextoEmpresa> ctx;
    // QPointer turns null when the window is deleted, so the delete calls in the tests and in
    // `TearDown` never free it twice.
    QPointer<FrmMa_BienesUsoModif> ventana;
    // Records each message box in `mostrados` and answers from the `respuestas` queue or from
    // `respuestaPorDefecto`.
    GuionDialogos dlg;
    ListaConsultaGuion lista;
};

} // namespace

// One asset per case, loaded without an improvement number. Checks whether the purchase group and
// Accept are enabled, whether the sheet is visible, which yearly row the sheet shows, and how many
// messages appeared.
TEST_P(VentanaBienesModif, FilaElegidaYSoloLectura)
{
    struct Caso {
        const char* nombre;
        std::vector<std::pair<qint64, qint64>> filas; // period, control
        QVariant baja;
        double vida;
        bool lectura, planilla;
        qint64 periodoMostrado;
    };
    // Trace of the third case: rows 1, 2 and 3 with active year 2, so row 2 is shown (accumulated
    // "252.00") and the window is read-only. In the first case, rows 0 and 1 show row 1 and stay
    // open.
    const Caso casos[] = {
        {"años 0 y 1: muestra 1, abierto", {{0, 0}, {1, 0}}, {}, 5, false, true, 1},
        {"fila elegida controlada", {{0, 0}, {1, 5}}, {}, 5, true, true, 1},
        {"fila del ejercicio activo", {{1, 0}, {2, 0}, {3, 0}}, {}, 5, true, true, 2},
        {"sin filas: aviso, abierto", {}, {}, 5, false, false, -1},
        {"vida 0 oculta la planilla", {{1, 0}}, {}, 0, false, false, 1},
        {"dado de baja", {{1, 0}}, QVariant(QDate(2025, 11, 1)), 5, true, true, 1},
        {"dado de baja y controlada", {{0, 0}, {1, 5}}, QVariant(QDate(2025, 11, 1)), 5, true, true, 1},
        {"dado de baja y del ejercicio activo", {{1, 0}, {2, 0}}, QVariant(QDate(2026, 3, 1)), 5, true, true, 2},
    };
    // The code is incremented before use, so the cases use 901 to 908 and no case sees another's
    // rows.
    qint64 codigo = 900;
    for (const Caso& c : casos) {
        ++codigo;
        bien(codigo, 0, c.baja, c.vida);
        for (auto [p, k] : c.filas) fila(codigo, 0, p, k);
        abrir();
        const int antes = int(dlg.mostrados.size());
        cargar(codigo);
        EXPECT_EQ(abierto(ventana->FrmBusoDatosCompra), !c.lectura) << c.nombre;
        EXPECT_EQ(ventana->CmdAceptar->isEnabled(), !c.lectura) << c.nombre;
        // After loading, the code box is locked in every case, read-only or not.
        EXPECT_FALSE(abierto(buso("CODIGO"))) << c.nombre;
        EXPECT_EQ(ventana->calculoVisible(), c.planilla) << c.nombre;
        EXPECT_FALSE(ventana->novedadesVisible()) << c.nombre;
        // A negative expected period marks the case with no rows, where no accumulated value is
        // checked.
        if (c.periodoMostrado >= 0) {
            EXPECT_EQ(calc("dep_acumulada")->text(), Moneda::entero(250 + c.periodoMostrado).texto(2)) << c.nombre;
        }
        const int avisos = int(dlg.mostrados.size()) - antes;
        // Only a retired asset adds a message, and exactly one.
        EXPECT_EQ(avisos, c.baja.isNull() ? 0 : 1) << c.nombre;
        if (avisos) {
            EXPECT_EQ(dlg.mostrados.last().texto, QStringLiteral("Codigo dado de Baja!"));
        }
        // Deleted here so the next case opens a fresh window on its own asset.
        delete ventana.data();
    }
}

TEST_P(VentanaBienesModif, ResidualBloqueosDeAsientoYMejora)
{
    // Open: cost 1200 - accumulated 250 = 950; read-only: sheet 1000 - 250 = 750.
    bien(901);
    // An uncontrolled row at period 0 leaves the window open, so the residual comes from the
    // asset.
    fila(901, 0, 0);
    abrir();
    cargar(901);
    // the rows' accumulated depreciation is 250 + period
    EXPECT_EQ(buso("Valor_Residual")->text(), QStringLiteral("950.00"));
    delete ventana.data();
    bien(902);
    // The same data with control 5 makes the load read-only, so the residual comes from the sheet.
    fila(902, 0, 0, 5);
    abrir();
    cargar(902);
    EXPECT_EQ(buso("Valor_Residual")->text(), QStringLiteral("750.00"));
    delete ventana.data();

    // A posted asset: cost and purchase date locked, the rest open.
    bien(903, 7);
    fila(903, 0, 1);
    abrir();
    cargar(903);
    EXPECT_FALSE(abierto(buso("Costo")));
    EXPECT_FALSE(abierto(buso("Fecha_Compra")));
    EXPECT_TRUE(abierto(buso("vida_util")));
    EXPECT_TRUE(ventana->CmdAceptar->isEnabled());
    // Clearing after a posted load opens everything again but the derived boxes.
    ventana->Inicializa();
    EXPECT_TRUE(abierto(buso("Costo")));
    EXPECT_TRUE(abierto(buso("CODIGO")));
    EXPECT_TRUE(abierto(buso("serie")));
    EXPECT_FALSE(abierto(buso("Periodo")));
    EXPECT_FALSE(ventana->CmdAceptar->isEnabled());
    // Counts every box, across all three arrays, that shows 0.00 after clearing.
    int ceros = 0;
    for (ArregloCajas* a : {ventana->txtbuso, ventana->txtNov, ventana->txtCalculo})
        for (QLineEdit* t : a->cajas()) ceros += t->text() == QStringLiteral("0.00");
    EXPECT_EQ(ceros, 7);
    delete ventana.data();

    // An improvement with a posted sheet row: five sheet boxes locked.
    bien(904);
    mejora(904, 2);
    // The sheet row belongs to improvement 2 (ID 2) and carries entry 9.
    fila(904, 2, 1, 0, 9);
    abrir();
    // The number "2" loads the improvement rather than the asset, which is why the improvement
    // boxes become visible.
    cargar(904, QStringLiteral("2"));
    EXPECT_TRUE(ventana->novedadesVisible());
    EXPECT_EQ(nov("Descripcion")->text(), QStringLiteral("Caja"));
    for (const char* c : {"COSTO", "FECHA_CIERRE", "COEFICIENTE", "DEP_EJERCICIO", "dep_acumulada"}) EXPECT_FALSE(abierto(calc(c))) << c;
    // With an improvement loaded, the asset's purchase group is locked as a whole.
    EXPECT_FALSE(abierto(ventana->FrmBusoDatosCompra));
    delete ventana.data();
}

TEST_P(VentanaBienesModif, ClavesInvalidasNoCargan)
{
    bien(905);
    abrir();
    // Text that is not a number gets the invalid-code message. A number that is not found gets the
    // nonexistent-code message instead.
    EXPECT_EQ(enter(*ventana->txtbuso, "CODIGO", QStringLiteral("1 OR 1=1")), QStringLiteral("Debe informar un Código Válido"));
    EXPECT_EQ(enter(*ventana->txtbuso, "CODIGO", QStringLiteral("99999")), QStringLiteral("Código Inexistente"));
    EXPECT_EQ(enter(*ventana->txtbuso, "CODIGO", QStringLiteral("905")), QString());
    // Asset 905 has no improvements, so a missing number and non-numeric text both get the same
    // message, and no asset data is loaded.
    for (const char* n : {"1 OR 1=1", "2", "x"})
        EXPECT_EQ(enter(*ventana->txtbuso, "Novedad_iD", QString::fromLatin1(n)), QStringLiteral("El codigo informado no existe")) << n;
    EXPECT_TRUE(buso("serie")->text().isEmpty());
    // Both "0" and an empty number load the asset itself. The window is cleared before each
    // attempt so the code can be typed again.
    for (const char* n : {"0", ""}) {
        ventana->Inicializa();
        EXPECT_EQ(cargar(905, QString::fromLatin1(n)), QString()) << n;
        EXPECT_EQ(buso("serie")->text(), QStringLiteral("S-1")) << n;
    }
}

// The cases run in order on one loaded window, so an accepted value feeds later rules. For
// example, cost 1200 is what makes a recovery of 1200.01 too high while 1200 passes.
TEST_P(VentanaBienesModif, ReglasDeCampos)
{
    bien(906);
    fila(906, 0, 1);
    abrir();
    cargar(906);
    struct Caso { const char* arreglo; const char* campo; const char* valor; const char* mensaje; };
    // Sheet values are checked against the loaded row: 1000.01 exceeds its cost of 1000, and 100
    // is below its year's depreciation of 200. A closing date of 01/01/2026 falls inside the
    // active year. A cost of -5 gets the zero-cost message.
    const Caso casos[] = {
        {"b", "serie", " ", "Debe informar el Campo!!!"},
        {"b", "Costo", "0", "Debe informar el campo  Costo"},
        {"b", "Costo", "abc", "El Costo informado no es válido!!!"},
        {"b", "Costo", "1200", ""},
        {"b", "Valor_Recupero", "1200.01", "El Valor de Recupero no puede ser mayor que el costo"},
        {"b", "Valor_Recupero", "1200", ""},
        {"b", "Periodo", "3", "El Periodo informado es Mayor al último creado"},
        {"b", "Fecha_Compra", "16/06/2026", "La fecha de compra no puede ser mayor a la fecha actual"},
        {"b", "descripcion", "", "Debe Ingresar una Descripción"},
        {"b", "ubicacion", "", "Debe informar el campo "},
        {"c", "PERIODO_DE_CALCULO", "13", "El campo debe ser mayor o igual a 1 y menor o igual a 12"},
        {"c", "PERIODO_DE_CALCULO", "0", "El campo debe ser mayor o igual a 1 y menor o igual a 12"},
        {"c", "PERIODO_DE_CALCULO", "3", ""},
        {"c", "COSTO", "-5", "El costo no puede ser 0"},
        {"c", "dep_acumulada", "1000.01", "La depreciación acumulada debe ser menor o igual al Costo al inicio del Ejercicio"},
        {"c", "dep_acumulada", "100", "La depreciación acumulada no puede ser menor a la depreciación del ejercicio"},
        {"c", "FECHA_CIERRE", "01/01/2026", "La fecha de cierre debe ser menor a la de inicio del ejercicio actual!!!"},
        {"c", "FECHA_CIERRE", "", "Debe informar la fecha Cierre del último Ejercicio"},
    };
    for (const Caso& c : casos) {
        // 'b' selects the asset boxes. Any other tag selects the sheet boxes.
        ArregloCajas& a = *c.arreglo == 'b' ? *ventana->txtbuso : *ventana->txtCalculo;
        EXPECT_EQ(enter(a, c.campo, QString::fromUtf8(c.valor)), QString::fromUtf8(c.mensaje)) << c.campo << " " << c.valor;
    }
    EXPECT_EQ(buso("Valor_Recupero")->text(), QStringLiteral("1200.00"));
    // The last accepted calculation period, 3, is what leaves the label at "Trimestral".
    EXPECT_EQ(ventana->lblDescPeriodo->text(), QStringLiteral("Trimestral"));
}

TEST_P(VentanaBienesModif, GuardaEnUnaTransaccion)
{
    bien(907);
    fila(907, 0, 0);
    fila(907, 0, 1);
    abrir();
    cargar(907);
    // These edits go straight into the boxes without Enter, so only the checks run by Accept apply
    // to them.
    buso("porcentaje")->setText(QStringLiteral("8.5"));
    buso("vida_util")->setText(QStringLiteral("5"));
    calc("COEFICIENTE")->setText(QStringLiteral("1.5"));
    calc("PERIODO_DE_CALCULO")->setText(QStringLiteral("6"));
    calc("FECHA_CIERRE")->clear();
    // vida_util 5 rewrites the percentage to 20: 20 / 12 * 6 = 10
    ventana->CmdAceptar_Click();
    // On failure, prints the last message shown.
    EXPECT_TRUE(dlg.mostrados.isEmpty()) << (dlg.mostrados.isEmpty() ? QString() : dlg.mostrados.last().texto).toStdString();
    const Fila b = leer(QStringLiteral("SELECT * FROM MA_BIENES WHERE CODIGO = ?"), {907});
    EXPECT_EQ(b.texto(QStringLiteral("PORCENTAJE")), QStringLiteral("20.00"));
    const Fila k = leer(QStringLiteral("SELECT * FROM MV_CALCULO_BIENES WHERE CODIGO = ? AND PERIODO = 1"), {907});
    // 1000 × coefficient 1.5 = 1500.
    EXPECT_DOUBLE_EQ(k.doble(QStringLiteral("CA_VC")), 1500);
    EXPECT_DOUBLE_EQ(k.doble(QStringLiteral("PORCENTAJE_DEP")), 10);
    // Clearing the closing-date box did not blank the stored date: it keeps the loaded 31/12/2025.
    EXPECT_EQ(k.fecha(QStringLiteral("FECHA_CIERRE")), QDate(2025, 12, 31));
    const Fila k0 = leer(QStringLiteral("SELECT * FROM MV_CALCULO_BIENES WHERE CODIGO = ? AND PERIODO = 0"), {907});
    // Only the shown row, period 1, is rewritten. Period 0 keeps its CA_VC of 1000.
    EXPECT_DOUBLE_EQ(k0.doble(QStringLiteral("CA_VC")), 1000);
    EXPECT_TRUE(buso("serie")->text().isEmpty()); // cleared after the commit
    // Two integer digits and two decimals, so 8.5 is written as "08.50".
    EXPECT_EQ(bienes::PorcentajeTexto(8.5), QStringLiteral("08.50"));

    // Another station changes the row after the load: nothing is written, the window keeps its boxes.
    cargar(907);
    buso("descripcion")->setText(QStringLiteral("Otra"));
    // Changes the row after the window read it and before it saves, which is what the check at
    // save time must detect.
    con().EjecutarSQL(QStringLiteral("UPDATE MV_CALCULO_BIENES SET COEFICIENTE = 2 WHERE CODIGO = 907 AND PERIODO = 1"));
    // Answers OK to the message that the save did not go through.
    dlg.respuestaPorDefecto = vbOK;
    ventana->CmdAceptar_Click();
    EXPECT_FALSE(dlg.mostrados.isEmpty());
    EXPECT_EQ(leer(QStringLiteral("SELECT DESCRIPCION FROM MA_BIENES WHERE CODIGO = ?"), {907}).texto(QStringLiteral("DESCRIPCION")),
              QStringLiteral("Camión"));
    EXPECT_EQ(buso("descripcion")->text(), QStringLiteral("Otra"));
    // After the failed save, the check-all flag is no longer set.
    EXPECT_FALSE(ventana->ValidandoTodo);
}

TEST_P(VentanaBienesModif, MejoraConservaValoresDeRecupero)
{
    bien(908);
    mejora(908, 1);
    // The improvement's sheet row carries its own recovery value, 40, while the asset keeps 100.
    fila(908, 1, 1, 0, 0, QVariant::fromValue(Moneda::entero(40)));
    abrir();
    cargar(908, QStringLiteral("1"));
    // Loading the improvement shows the row's recovery value, not the asset's.
    EXPECT_EQ(buso("Valor_Recupero")->text(), QStringLiteral("40.00"));
    // Accept derives the improvement's percentage from its life: 100 / 8.
    nov("Vida_Util")->setText(QStringLiteral("8"));
    ventana->CmdAceptar_Click();
    EXPECT_TRUE(dlg.mostrados.isEmpty()) << (dlg.mostrados.isEmpty() ? QString() : dlg.mostrados.last().texto).toStdString();
    // Saving writes neither value over the other: the asset stays at 100 and the row at 40.
    EXPECT_EQ(leer(QStringLiteral("SELECT VALOR_RECUPERO FROM MA_BIENES WHERE CODIGO = ?"), {908}).moneda(QStringLiteral("VALOR_RECUPERO")),
              Moneda::entero(100));
    EXPECT_EQ(leer(QStringLiteral("SELECT VALOR_RECUPERO FROM MV_CALCULO_BIENES WHERE CODIGO = ? AND ID = 1"), {908})
                  .moneda(QStringLiteral("VALOR_RECUPERO")),
              Moneda::entero(40));
    // Life 8 gives 100 / 8 = 12.5.
    EXPECT_DOUBLE_EQ(leer(QStringLiteral("SELECT PORCENTAJE FROM MA_BIENES_NOVEDADES WHERE CODIGO = ? AND ID = 1"), {908})
                         .doble(QStringLiteral("PORCENTAJE")),
                     12.5);
}

TEST_P(VentanaBienesModif, ConsultasPorTagYEgreso)
{
    bien(909);
    abrir();
    // The lookup answers with code 909 when it opens.
    lista.respuestas.enqueue(QStringLiteral("909"));
    QLineEdit* t = buso("CODIGO");
    // Focusing the code box is what shows the lookup button.
    QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(t, &foco);
    EXPECT_FALSE(ventana->CmdConsulta->isHidden());
    // F5 opens the lookup for the focused box.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(t, &f5);
    ASSERT_EQ(lista.pedidos.size(), 1);
    // Retired assets are left out of the code lookup.
    EXPECT_TRUE(lista.pedidos[0].sql.contains(QStringLiteral("FECHA_BAJA IS NULL")));
    EXPECT_EQ(t->text(), QStringLiteral("909"));
    // The chosen code is written into the box and validated as if typed.
    EXPECT_TRUE(ventana->CodigoValido);
    // A sheet box had the focus last: nothing opens.
    QApplication::sendEvent(calc("COSTO"), &foco);
    ventana->ConsultarCampo();
    EXPECT_EQ(lista.pedidos.size(), 1);
    // Closing (asked first: a code was found) stamps the exit of the visit.
    ctx->usuario = QStringLiteral("OPERADOR");
    // Records an entry for this user and form at 9:00, so closing has a visit whose exit time it
    // can stamp.
    ingresoEnAccesos(ctx->usuario, QStringLiteral("FrmMa_BienesUsoModif"), QStringLiteral("Consulta/Modificación de Bienes de Uso"),
                     QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    // Answers Yes to the close confirmation.
    dlg.respuestas.enqueue(vbYes);
    ventana->CmdTerminar_Click();
    EXPECT_EQ(dlg.mostrados.last().texto, QStringLiteral("¿Está seguro de abandonar la carga de datos?"));
    EXPECT_TRUE(ventana->isHidden());
    // Exactly one access row of this form has an exit time afterwards.
    EXPECT_EQ(con().Escalar(QStringLiteral("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE FORMULARIO = 'FrmMa_BienesUsoModif' AND EGRESO IS NOT NULL")).toLongLong(), 1);
}

TEST_P(VentanaBienesModif, AceptarFallidoNoSaltaLosBloqueos)
{
    // A failed Accept leaves no check-all state behind: after Cancel the
    // controlled asset still loads read-only.
    bien(910);
    // Asset 910 is open, while 911 is controlled (control 5) and must load read-only.
    fila(910, 0, 1);
    bien(911);
    fila(911, 0, 1, 5);
    abrir();
    cargar(910);
    buso("serie")->setText(QStringLiteral(" "));
    // Accept stops at the blank serial number.
    ventana->CmdAceptar_Click();
    EXPECT_EQ(dlg.mostrados.last().texto, QStringLiteral("Debe informar el Campo!!!"));
    EXPECT_FALSE(ventana->ValidandoTodo);
    // Answers Yes when Cancel asks for confirmation.
    dlg.respuestas.enqueue(vbYes);
    ventana->CmdCancelar_Click();
    cargar(911);
    EXPECT_FALSE(ventana->FrmBusoDatosCompra->isEnabled());
    EXPECT_FALSE(ventana->CmdAceptar->isEnabled());
    // Accept on a read-only load writes nothing.
    ventana->CmdAceptar_Click();
    EXPECT_EQ(leer(QStringLiteral("SELECT SERIE FROM MA_BIENES WHERE CODIGO = ?"), {911}).texto(QStringLiteral("SERIE")), QStringLiteral("S-1"));
}

// Two stations read the same asset and save it at the same instant: the
// second one's save reaches the row while the first holds it, uncommitted.
// Exactly one wins: the first one's change stays, the second is told that
// the row changed after it read it and writes nothing.
TEST_P(VentanaBienesModif, DosEstacionesGrabanElMismoBienALaVez)
{
    bien(912);
    fila(912, 0, 1);
    // Both stations load and save the row of the active year.
    const qint64 activo = ctx->periodo();
    // Each window writes back all it shows: A a new description, B a new
    // location, both the yearly row as it was read.
    auto cambio = [](char quien) {
        bienes::GrabacionModificacion g;
        g.bien = {{QStringLiteral("DESCRIPCION"), quien == 'A' ? QStringLiteral("Grúa") : QStringLiteral("Camión")},
                  {QStringLiteral("UBICACION"), quien == 'A' ? QStringLiteral("Depósito") : QStringLiteral("Planta 2")}};
        g.calculo = {{QStringLiteral("COEFICIENTE"), 1.0}, {QStringLiteral("PERIODO_DE_CALCULO"), 12}};
        return g;
    };
    // Station A reads on the main connection before B starts, so both hold the same version of the
    // row.
    const bienes::CargaModificacion cargaA = bienes::CargarModificacion(con(), 912, 0, activo);

    // Station B, on its own connection and thread: reads, then saves when told.
    std::promise<qlonglong> leido;     // B's server process (PostgreSQL), once B has read
    std::promise<void> adelante;       // A holds its save open: B may save now
    std::promise<void> esperando;      // B waits for A's lock (SQLite tells it)
    std::atomic<bool> terminado{false}, aviso{false};
    QString errorB;
    bool grabadoB = false;
    std::thread b([&] {
        // B's own connection gives it a separate transaction, which can wait for A's lock.
        auto conB = otraConexion();
        // The process id is needed only on PostgreSQL, to find B in the server's activity view. On
        // SQLite it stays 0.
        const qlonglong pid = motor() == Motor::PostgreSQL ? conB->Escalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 0;
        const bienes::CargaModificacion cargaB = bienes::CargarModificacion(*conB, 912, 0, activo);
        // The hook can fire more than once while B waits. `exchange` sets the promise only on the
        // first call, because setting it a second time would throw.
        conB->setAlEsperar([&](int) {
            if (!aviso.exchange(true)) esperando.set_value();
        });
        // Sent only after B's read, so B's copy is from before A's change. That is what makes its
        // save stale.
        leido.set_value(pid);
        adelante.get_future().wait();
        try {
            bienes::GrabarModificacion(*conB, cargaB, cambio('B'));
            grabadoB = true;
        } catch (const ErrorVexa& e) {
            errorB = e.descripcion();
        } catch (const std::exception& e) {
            errorB = QString::fromLocal8Bit(e.what());
        }
        // Lets A's polling stop early if B finished without ever waiting.
        terminado = true;
    });
    // A does not start saving until B has read.
    const qlonglong pidB = leido.get_future().get();

    {
        // Station A saves inside a transaction it keeps open until B waits for it.
        Transaccion abierta(con());
        bienes::GrabarModificacion(con(), cargaA, cambio('A'));
        adelante.set_value();
        if (motor() == Motor::SQLite) {
            esperando.get_future().wait();
        } else {
            // The server keeps B waiting: it shows so in its activity view.
            auto mira = otraConexion();
            bool espera = false;
            // Polls up to 30000 times, 2 ms apart (about 60 s), for B's wait on a lock.
            for (int i = 0; i < 30000 && !espera && !terminado; ++i) {
                espera = mira->Escalar(QStringLiteral("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?"), {pidB})
                             .toString() == QStringLiteral("Lock");
                if (!espera) QThread::msleep(2);
            }
            EXPECT_TRUE(espera) << "B no llegó a esperar por la fila";
        }
        // The commit releases B, which then finds the row changed and writes nothing.
        abierta.confirmar();
    }
    // Joining before the checks makes B's writes to `grabadoB` and `errorB` visible to this
    // thread.
    b.join();

    EXPECT_FALSE(grabadoB);
    EXPECT_EQ(errorB, QStringLiteral("Otro usuario modificó o eliminó el registro después de leerlo; vuelva a consultarlo antes de grabar."));
    const Fila f = leer(QStringLiteral("SELECT DESCRIPCION, UBICACION FROM MA_BIENES WHERE CODIGO = ?"), {912});
    EXPECT_EQ(f.texto(QStringLiteral("DESCRIPCION")), QStringLiteral("Grúa"));
    EXPECT_EQ(f.texto(QStringLiteral("UBICACION")), QStringLiteral("Depósito"));
}

// The demo company's own assets as the window opens them: each with the row
// of its closed year unless it has one of the active year; the controlled,
// calculated and retired ones read-only; the posted one with its cost and
// purchase date locked.
TEST_P(VentanaBienesModif, BienesDeLaDemo)
{
    struct Caso {
        const char* nombre;
        qint64 codigo;
        const char* numero;
        bool lectura, costoAbierto;
        const char* acumulada;
        int avisos;
    };
    const Caso casos[] = {
        {"rodado", 1, "", false, true, "100000.00", 0},
        {"mejora del escritorio", 3, "1", false, false, "2666.67", 0},
        {"dado de baja", 4, "", true, false, "165000.00", 1},
        {"compra contabilizada", 5, "", false, false, "160000.00", 0},
        {"fila con control", 6, "", true, false, "15000.00", 0},
        {"calculado en el ejercicio activo", 7, "", true, false, "120000.00", 0},
    };
    // Each demo asset is loaded into a fresh window with its improvement number, if any, and
    // deleted afterwards.
    for (const Caso& c : casos) {
        abrir();
        const int antes = int(dlg.mostrados.size());
        cargar(c.codigo, QString::fromLatin1(c.numero));
        EXPECT_EQ(int(dlg.mostrados.size()) - antes, c.avisos) << c.nombre;
        EXPECT_EQ(ventana->CmdAceptar->isEnabled(), !c.lectura) << c.nombre;
        // The key boxes stay locked after any load.
        EXPECT_FALSE(abierto(buso("CODIGO")) || abierto(buso("Novedad_iD"))) << c.nombre; // the key stays
        EXPECT_EQ(abierto(buso("Costo")) && abierto(ventana->FrmBusoDatosCompra), c.costoAbierto) << c.nombre;
        EXPECT_EQ(abierto(buso("Fecha_Compra")) && abierto(ventana->FrmBusoDatosCompra), c.costoAbierto) << c.nombre;
        EXPECT_TRUE(ventana->calculoVisible()) << c.nombre;
        EXPECT_EQ(calc("dep_acumulada")->text(), QString::fromLatin1(c.acumulada)) << c.nombre;
        delete ventana.data();
    }
    // The posted asset: everything else open (a life, a description).
    abrir();
    // The posted demo asset, code 5, is loaded again to check the boxes that stay open and to save
    // through them.
    cargar(5);
    EXPECT_TRUE(abierto(buso("vida_util")));
    EXPECT_TRUE(abierto(buso("descripcion")));
    EXPECT_TRUE(abierto(calc("PERIODO_DE_CALCULO")));

    // A corrected life and sheet are found on reopening.
    dlg.mostrados.clear();
    buso("vida_util")->setText(QStringLiteral("8"));
    calc("PERIODO_DE_CALCULO")->setText(QStringLiteral("9"));
    ventana->CmdAceptar_Click();
    EXPECT_TRUE(dlg.mostrados.isEmpty()) << (dlg.mostrados.isEmpty() ? QString() : dlg.mostrados.last().texto).toStdString();
    cargar(5);
    EXPECT_EQ(buso("vida_util")->text(), QStringLiteral("8"));
    // Life 8 becomes a percentage of 100 / 8 = 12.50.
    EXPECT_EQ(buso("porcentaje")->text(), QStringLiteral("12.50"));
    EXPECT_EQ(calc("PERIODO_DE_CALCULO")->text(), QStringLiteral("9"));
    // The cost is unchanged by the save and still locked, because the asset is posted.
    EXPECT_EQ(buso("Costo")->text(), QStringLiteral("2400000.00"));
    EXPECT_FALSE(abierto(buso("Costo")));
}

TEST_P(VentanaBienesModif, SeAbrePorSuNombre)
{
    // Registers the asset windows so that `crearVentana` can build this one from its name.
    registrarVentanasBienes();
    QWidget* w = crearVentana(QStringLiteral("FrmMa_BienesUsoModif"), *ctx, OpcionesVentana());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Consulta/Modificación de Bienes de Uso"));
    EXPECT_EQ(w->objectName(), QStringLiteral("FrmMa_BienesUsoModif"));
    // The window was created without a parent, so the test deletes it.
    delete w;
}

// Instantiates the parameterised tests. `motor()` tells the tests which engine they are running
// on.
VEXA_AMBOS_MOTORES(VentanaBienesModif);
