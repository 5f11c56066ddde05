// The new-year wizard and the purchase-order number dialog, driven offscreen
// with scripted message boxes.
#include "AsientosDePrueba.h"
#include "ContextoEmpresa.h"
#include "Dialogos.h"
#include "FrmOrdenCompra.h"
#include "RegistroVentanas.h"
#include "Utilidades.h"
#include "VentanasEjercicios.h"
#include "WizEjercicio.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

using namespace vexa;
using namespace vexa::prueba;
using plataforma::GuionDialogos;

namespace {

// sendEvent delivers the press synchronously, with no modifier, so the widget's handler has run on
// return.
void tecla(QWidget* w, int k)
{
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Bracketed names quote the columns that hold a space; the description is "E" plus the period.
void ejercicio(Conexion& c, int periodo, const QDate& desde, const QDate& hasta)
{
    c.Insertar("MV_EJERCICIOS", {{"PERIODO", periodo}, {"DESCRIPCION", QStringLiteral("E%1").arg(periodo)},
                                 {"[FECHA DESDE]", desde}, {"[FECHA HASTA]", hasta}});
}

qint64 cuenta(Conexion& c, const QString& sql) { return c.Escalar(sql).toLongLong(); }

// Flattens each recorded box into "text|style|title", the style as its number, so a whole sequence
// of boxes compares in one expectation against kAviso and kExito.
QStringList mostrados(const GuionDialogos& d)
{
    QStringList r;
    for (const auto& m : d.mostrados) r << QStringLiteral("%1|%2|%3").arg(m.texto).arg(m.estilo).arg(m.titulo);
    return r;
}

// Suffix appended to each error text: the style number and title the wizard's errors are expected
// to carry.
const QString kAviso = QStringLiteral("|16|Aviso al operador");
// The one box of a successful save.
const QString kExito = QStringLiteral("El ejercicio se creó con éxito|64|Aviso al operador");

// Fixture with fiscal years 1 (2025) and 2 (2026) already stored, so a new year proposes number 3
// and the date checks have ranges to overlap.
class Asistente : public BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        ctx = std::make_unique<ContextoEmpresa>(con());
        ejercicio(con(), 1, QDate(2025, 1, 1), QDate(2025, 12, 31));
        ejercicio(con(), 2, QDate(2026, 1, 1), QDate(2026, 12, 31));
    }
    void TearDown() override
    {
        // ctx is built on con(), so it is released before the base fixture tears down.
        ctx.reset();
        BaseDePrueba::TearDown();
    }
    std::unique_ptr<ContextoEmpresa> ctx;
};

} // namespace

TEST_P(Asistente, PasosBotonesYFoco)
{
    // Whether the wizard asks the number: without it, it opens at step 1 with number 3 proposed
    // and Back disabled there; with it, at step 0, with Back enabled at step 1. The date step then
    // focuses FECHA_HASTA or FECHA_DESDE accordingly.
    struct Caso { bool pedir; int primerPaso; bool atrasEnNombre; const char* focoFechas; };
    const Caso casos[] = {{false, 1, false, "FECHA_HASTA"}, {true, 0, true, "FECHA_DESDE"}};
    for (const auto& c : casos) {
        // A fresh GuionDialogos per case keeps each case's box log apart.
        GuionDialogos dlg;
        WizEjercicio w(*ctx);
        w.pPedirNroEjercicioInicial = c.pedir;
        // Shown so the focus checks have a visible window.
        w.show();
        EXPECT_EQ(w.windowTitle(), "Asistente para crear nuevo Ejercicio");
        EXPECT_EQ(w.SSTab1->currentIndex(), c.primerPaso);
        EXPECT_FALSE(w.CmdAnterior->isEnabled());
        EXPECT_EQ(w.CmdSiguiente->text(), "&Siguiente >>");
        if (c.pedir) {
            EXPECT_EQ(w.focusWidget(), w.campo("NRO_PERIODO"));
            w.campo("NRO_PERIODO")->setText("7");
            w.CmdSiguiente->click();
        }
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        EXPECT_EQ(w.CmdAnterior->isEnabled(), c.atrasEnNombre);
        EXPECT_EQ(w.focusWidget(), w.campo("NOMBRE"));
        w.campo("NOMBRE")->setText("Ejercicio nuevo");
        tecla(w.campo("NOMBRE"), Qt::Key_Return); // Enter moves on, presses nothing
        EXPECT_EQ(w.focusWidget(), w.CmdSiguiente);
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        w.CmdSiguiente->click();
        EXPECT_EQ(w.SSTab1->currentIndex(), 2);
        // On the last step Next reads "&Terminar" and clicking it saves.
        EXPECT_EQ(w.CmdSiguiente->text(), "&Terminar");
        EXPECT_TRUE(w.CmdAnterior->isEnabled());
        EXPECT_EQ(w.focusWidget(), w.campo(c.focoFechas));
        // Back and forward again land on the same steps before the dates are typed.
        w.CmdAnterior->click();
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        w.CmdSiguiente->click();
        w.campo("FECHA_DESDE")->setText("01/01/2027");
        w.campo("FECHA_HASTA")->setText("31/12/2027");
        w.CmdSiguiente->click();
        // A successful save hides the wizard and shows only the success box.
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(mostrados(dlg), QStringList({kExito}));
        // 7 as typed, or 3, the number after the two stored years.
        EXPECT_EQ(w.pNuevo_Ejercicio, c.pedir ? 7 : 3);
        EXPECT_EQ(w.pDescripcion, "Ejercicio nuevo");
        // The out-members hold the typed values; the stored end date is checked from the table.
        EXPECT_EQ(w.pFecha_Desde, "01/01/2027");
        auto f = con().PrimeraFila("SELECT [FECHA HASTA] FROM MV_EJERCICIOS WHERE PERIODO = ?", {w.pNuevo_Ejercicio});
        ASSERT_TRUE(f);
        EXPECT_EQ(f->fecha("FECHA HASTA"), QDate(2027, 12, 31));
        // Removes the new year so the next case again sees only years 1 and 2.
        con().EjecutarSQL("DELETE FROM MV_EJERCICIOS WHERE PERIODO > 2");
    }
}

TEST_P(Asistente, MensajesDeCadaPaso)
{
    struct Caso {
        const char* nombre;
        QString numero, nombreEj, desde, hasta;
        QStringList mensajes; // empty: saved
        // The year number expected to be saved, 0 when nothing is.
        qint16 creado;
    };
    const QString ok = kExito;
    // The number is checked at step 0, and a refusal keeps the wizard there; the name at step 1
    // and again at the end; the dates only at the end, where a blank name and a bad Fecha Desde
    // are both reported, in that order. "2.6" is taken as year 3, equal dates are accepted, and
    // ranges that overlap or enclose year 2026 are refused.
    const Caso casos[] = {
        {"fechas iguales", "5", "A", "01/01/2030", "01/01/2030", {ok}, 5},
        {"número 0", "0", "A", "01/01/2031", "31/12/2031", {"El número de Ejercicio debe estar entre 1 y 32767" + kAviso}, 0},
        {"número 40000", "40000", "A", "01/01/2031", "31/12/2031", {"El número de Ejercicio debe estar entre 1 y 32767" + kAviso}, 0},
        {"no numérico", "x", "A", "01/01/2031", "31/12/2031", {"El campo debe ser numérico!!!" + kAviso}, 0},
        {"número usado", "2", "A", "01/01/2031", "31/12/2031", {"El Ejercicio  2 ya existe" + kAviso}, 0},
        {"2.6 es el 3", "2.6", "A", "01/01/2031", "31/12/2031", {ok}, 3},
        {"sin nombre y fecha mala", "9", " ", "32/01/2032", "31/12/2032",
         {"Es necesario que ingrese un nombre de ejercicio" + kAviso, "La Fecha Desde no es válida" + kAviso}, 0},
        {"hasta mala", "9", "A", "01/01/2032", "", {"La Fecha Hasta no es válida" + kAviso}, 0},
        {"al revés", "9", "A", "31/12/2032", "01/01/2032", {"La Fecha Desde debe ser menor o igual a la Fecha Hasta" + kAviso}, 0},
        {"solapa", "9", "A", "01/06/2026", "31/05/2027", {"El rango de fechas ingresado interfiere con los de otro Ejercicio" + kAviso}, 0},
        {"encierra", "9", "A", "01/01/2020", "31/12/2035", {"El rango de fechas ingresado interfiere con los de otro Ejercicio" + kAviso}, 0},
    };
    for (const auto& c : casos) {
        GuionDialogos dlg;
        WizEjercicio w(*ctx);
        w.pPedirNroEjercicioInicial = true;
        w.show();
        const qint64 antes = cuenta(con(), "SELECT COUNT(*) FROM MV_EJERCICIOS");
        w.campo("NRO_PERIODO")->setText(c.numero);
        w.CmdSiguiente->click();
        // A refused number leaves the wizard on step 0, so the remaining steps are skipped.
        if (w.SSTab1->currentIndex() == 1) {
            w.campo("NOMBRE")->setText(c.nombreEj);
            // The blank name is refused at step 1 too; "&Terminar" checks it again.
            if (texto::recortar(c.nombreEj).isEmpty()) {
                w.campo("NOMBRE")->setText("tmp");
                w.CmdSiguiente->click();
                w.campo("NOMBRE")->setText(c.nombreEj);
            } else {
                w.CmdSiguiente->click();
            }
            w.campo("FECHA_DESDE")->setText(c.desde);
            w.campo("FECHA_HASTA")->setText(c.hasta);
            w.CmdSiguiente->click();
        }
        EXPECT_EQ(mostrados(dlg), c.mensajes) << c.nombre;
        // The wizard stays visible exactly when nothing was saved.
        EXPECT_EQ(w.isVisible(), c.creado == 0) << c.nombre;
        EXPECT_EQ(w.pNuevo_Ejercicio, c.creado) << c.nombre;
        // One row more in MV_EJERCICIOS only for the saved cases.
        EXPECT_EQ(cuenta(con(), "SELECT COUNT(*) FROM MV_EJERCICIOS"), antes + (c.creado ? 1 : 0)) << c.nombre;
        if (!c.creado) {
            // pDescripcion is filled only by a successful save.
            EXPECT_TRUE(w.pDescripcion.isEmpty()) << c.nombre;
        }
        con().EjecutarSQL("DELETE FROM MV_EJERCICIOS WHERE PERIODO > 2");
    }
}

TEST_P(Asistente, CerrarEscapeYFechaFija)
{
    // How the case tries to close the wizard, and whether it is expected to close.
    struct Caso { bool noCancelar; std::function<void(WizEjercicio&)> cerrar; bool cierra; };
    // With pNoHabilitarCancelar set, Escape and the close box are ignored and Cancel is disabled;
    // otherwise each of the three ways hides the wizard.
    const Caso casos[] = {
        {false, [](WizEjercicio& w) { tecla(&w, Qt::Key_Escape); }, true},
        {true, [](WizEjercicio& w) { tecla(&w, Qt::Key_Escape); }, false},
        {false, [](WizEjercicio& w) { w.close(); }, true},
        {true, [](WizEjercicio& w) { w.close(); }, false},
        {false, [](WizEjercicio& w) { w.CmdCancelar->click(); }, true},
    };
    for (const auto& c : casos) {
        GuionDialogos dlg;
        WizEjercicio w(*ctx);
        w.pNoHabilitarCancelar = c.noCancelar;
        // pNoHabilitarFdesde fixes the start date: the field is disabled and shows pFecha_Desde
        // trimmed.
        w.pNoHabilitarFdesde = true;
        w.pFecha_Desde = " 01/01/2027 ";
        w.show();
        EXPECT_EQ(w.CmdCancelar->isEnabled(), !c.noCancelar);
        EXPECT_FALSE(w.campo("FECHA_DESDE")->isEnabled());
        EXPECT_EQ(w.campo("FECHA_DESDE")->text(), "01/01/2027");
        c.cerrar(w);
        EXPECT_EQ(w.isVisible(), !c.cierra);
        // Closing saves nothing: no number, no box, and the table keeps its two years, checked
        // after the loop.
        EXPECT_EQ(w.pNuevo_Ejercicio, 0);
        EXPECT_EQ(w.pFecha_Desde, " 01/01/2027 "); // out-members unchanged
        EXPECT_TRUE(dlg.mostrados.isEmpty());
    }
    EXPECT_EQ(cuenta(con(), "SELECT COUNT(*) FROM MV_EJERCICIOS"), 2);
}

TEST_P(Asistente, DiasDeCotizacionYFallaAlGuardar)
{
    // multiples is the value stored as UsaMultilesMonedas, rechazoUnDia adds a trigger refusing
    // the rate row of 9 July 2028, and dias is the expected TA_COTIZACION row count.
    struct Caso { QVariant multiples; bool rechazoUnDia; qint64 dias; bool creado; };
    // "si" and "SI" both turn the rates on, so the value is read regardless of case; 366 is one
    // row for each day of 2028, a leap year. In the last case the trigger makes the save fail and
    // none of it stays: no year, no rates.
    const Caso casos[] = {{"si", false, 366, true}, {"NO", false, 0, true}, {"SI", true, 0, false}};
    for (const auto& c : casos) {
        fijarValor(con(), "UsaMultilesMonedas", c.multiples);
        if (c.rechazoUnDia) {
            // The trigger is written per engine: RAISE(ABORT) inside the trigger on SQLite, a
            // plpgsql function on PostgreSQL.
            if (motor() == Motor::SQLite) {
                con().EjecutarSQL("CREATE TRIGGER NO_DIA BEFORE INSERT ON TA_COTIZACION WHEN date(NEW.FECHA_HORA) = '2028-07-09' "
                                  "BEGIN SELECT RAISE(ABORT, 'dia rechazado'); END");
            } else {
                con().EjecutarSQL("CREATE FUNCTION no_dia() RETURNS trigger AS $$ BEGIN IF CAST(NEW.FECHA_HORA AS DATE) = "
                                  "DATE '2028-07-09' THEN RAISE EXCEPTION 'dia rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
                con().EjecutarSQL("CREATE TRIGGER NO_DIA BEFORE INSERT ON TA_COTIZACION FOR EACH ROW EXECUTE FUNCTION no_dia()");
            }
        }
        GuionDialogos dlg;
        WizEjercicio w(*ctx);
        w.show();
        // Without pPedirNroEjercicioInicial the wizard opens at the name step and proposes number
        // 3.
        w.campo("NOMBRE")->setText("Año 2028");
        w.CmdSiguiente->click();
        w.campo("FECHA_DESDE")->setText("01/01/2028");
        w.campo("FECHA_HASTA")->setText("31/12/2028");
        w.CmdSiguiente->click();
        EXPECT_EQ(cuenta(con(), "SELECT COUNT(*) FROM TA_COTIZACION"), c.dias);
        EXPECT_EQ(cuenta(con(), "SELECT COUNT(*) FROM MV_EJERCICIOS"), c.creado ? 3 : 2);
        EXPECT_EQ(w.isVisible(), !c.creado);
        EXPECT_EQ(w.pNuevo_Ejercicio, c.creado ? 3 : 0);
        // Success or failure, exactly one box.
        ASSERT_EQ(dlg.mostrados.size(), 1);
        if (c.creado) {
            EXPECT_EQ(mostrados(dlg).first(), kExito);
        } else {
            // The program's message; the engine's text (the trigger's) goes to the error log only.
            EXPECT_TRUE(dlg.mostrados.first().texto.contains("La base de datos ")) << dlg.mostrados.first().texto.toStdString();
            EXPECT_FALSE(dlg.mostrados.first().texto.contains("dia rechazado")) << dlg.mostrados.first().texto.toStdString();
            EXPECT_TRUE(w.CmdSiguiente->isEnabled()); // the window stays usable
            // The failed save leaves no transaction open on the connection.
            EXPECT_FALSE(con().enTransaccion());
        }
        // Cleanup so the next case counts from the two fixture years and no rates.
        con().EjecutarSQL("DELETE FROM MV_EJERCICIOS WHERE PERIODO > 2");
        con().EjecutarSQL("DELETE FROM TA_COTIZACION");
    }
}

// ---------------------------------------------------------------- purchase order

TEST(OrdenDeCompra, DevuelveElNumeroOVacio)
{
    // A plain TEST that uses no connection, so it runs once. Each case presets pOrdenCompra with
    // entrada, acts through accion and expects salida in pOrdenCompra and the window hidden or
    // not.
    struct Caso {
        const char* nombre;
        QString entrada, tipeado; // tipeado: null = leave the field as shown
        std::function<void(FrmOrdenCompra&)> accion;
        QString salida;
        bool oculta;
    };
    const auto aceptar = [](FrmOrdenCompra& w) { w.CmdAceptar->click(); };
    // The shown and the returned number are trimmed; Cancel, Escape and the close box all return
    // an empty string even over a preset number; Enter in the field only moves the focus to
    // Aceptar, leaving the window open and pOrdenCompra as preset.
    const Caso casos[] = {
        {"sin cambios, sin blancos", "  0001-123  ", QString(), aceptar, "0001-123", true},
        {"tipeado", "", " 45 ", aceptar, "45", true},
        {"cancelar", "77", "88", [](FrmOrdenCompra& w) { w.CmdCancelar->click(); }, "", true},
        {"escape", "77", QString(), [](FrmOrdenCompra& w) { tecla(&w, Qt::Key_Escape); }, "", true},
        {"cuadro de cierre", "77", QString(), [](FrmOrdenCompra& w) { w.close(); }, "", true},
        {"enter mueve el foco", "77", "99", [](FrmOrdenCompra& w) { tecla(w.TxtFields[0], Qt::Key_Return); }, "77", false},
    };
    for (const auto& c : casos) {
        FrmOrdenCompra w;
        w.pOrdenCompra = c.entrada;
        w.show();
        EXPECT_EQ(w.windowTitle(), "Orden de Compra");
        // The preset value is shown trimmed.
        EXPECT_EQ(w.TxtFields[0]->text(), texto::recortar(c.entrada)) << c.nombre;
        EXPECT_EQ(w.TxtFields[0]->maxLength(), 50);
        w.TxtFields[0]->setFocus();
        // A null QString leaves the field untouched; an empty but non-null string would still be
        // typed.
        if (!c.tipeado.isNull()) w.TxtFields[0]->setText(c.tipeado);
        c.accion(w);
        EXPECT_EQ(w.pOrdenCompra, c.salida) << c.nombre;
        EXPECT_EQ(!w.isVisible(), c.oculta) << c.nombre;
        if (!c.oculta) {
            EXPECT_EQ(w.focusWidget(), w.CmdAceptar) << c.nombre;
        }
    }
    // After registration both windows can be looked up by their class names.
    registrarVentanasEjercicios();
    EXPECT_TRUE(existeVentana("FrmOrdenCompra"));
    EXPECT_TRUE(existeVentana("WizEjercicio"));
}

// Instantiates the Asistente TEST_P tests, which GoogleTest would not run otherwise.
VEXA_AMBOS_MOTORES(Asistente);
