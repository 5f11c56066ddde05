// The rate windows offscreen with scripted message boxes: the currency-and-rate
// prompt FrmCotiz.
#include "BaseDePrueba.h"
#include "ContextoEmpresa.h"
#include "Dialogos.h"
#include "FrmCotiz.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace vexa;
using namespace vexa::prueba;
using plataforma::GuionDialogos;

namespace {

void tecla(QWidget* w, int k)
{
    // The key press goes to the widget synchronously through sendEvent, with no matching release
    // and no modifier, so the widget reacts whether or not it has focus.
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Each recorded message becomes one "text|style|title" string, so a case can compare a message's
// text, style and title in one expectation, e.g. "La cotización no puede ser un Cero (0)|16|Aviso
// al operador".
QStringList mostrados(const GuionDialogos& d)
{
    QStringList r;
    for (const auto& m : d.mostrados) r << QStringLiteral("%1|%2|%3").arg(m.texto).arg(m.estilo).arg(m.titulo);
    return r;
}

// One TA_COTIZACION row is written per call, with columns Moneda1 to Moneda5; entry i goes into
// Moneda(i+1), and an entry that is missing or null leaves its column null. Every given rate must
// parse, since the result of Moneda::parsear is dereferenced.
void dia(Conexion& c, const QDateTime& fh, const QList<QVariant>& tasas)
{
    // With {"1", "2", "1050.25", QVariant(), "5"}, Moneda3 holds 1050.25 and Moneda4 stays null,
    // which is the case that empties the rate box.
    Valores v{{"FECHA_HORA", fh}};
    for (int i = 0; i < 5; ++i)
        v.push_back({QStringLiteral("Moneda%1").arg(i + 1),
                     i < tasas.size() && !tasas[i].isNull() ? QVariant::fromValue(*Moneda::parsear(tasas[i].toString())) : QVariant()});
    c.Insertar("TA_COTIZACION", v);
}

class Prompt : public BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // The context needs the connection, so it is built only after the base SetUp has opened
        // con().
        ctx = std::make_unique<ContextoEmpresa>(con());
        // Six codes are stored, but the window lists five, "Moneda 1" to "Moneda 5", so code "6"
        // is the one it leaves out.
        for (const char* c : {"1", "2", "3", "4", "5", "6"})
            con().Insertar("TA_MONEDAS", {{"CODIGO", c}, {"DESCRIPCION", QStringLiteral("Moneda %1").arg(c)}});
        // This row is stamped 10:00, not midnight, so a prompt for 5 March must match rows by day
        // rather than by exact time.
        dia(con(), QDateTime(QDate(2027, 3, 5), QTime(10, 0)), {"1", "2", "1050.25", QVariant(), "5"});
        // Every rate here is 7, so TeclasYDiaSinCotizacion can tell when this day's row is the one
        // in use.
        dia(con(), QDateTime(QDate(2027, 3, 6), QTime(0, 0)), {"7", "7", "7", "7", "7"});
    }
    void TearDown() override
    {
        // The context is destroyed first, while the connection it was built on still exists.
        ctx.reset();
        BaseDePrueba::TearDown();
    }
    std::unique_ptr<ContextoEmpresa> ctx;
};

} // namespace

TEST_P(Prompt, CargaYAceptacion)
{
    GuionDialogos dlg;
    // The prompt opens on the first currency, so its rate for 5 March, "1", is already in the box.
    FrmCotiz w(*ctx, QDate(2027, 3, 5));
    w.show();
    EXPECT_EQ(w.windowTitle(), "Ingrese Moneda y Cotización");
    EXPECT_TRUE(w.isModal());
    EXPECT_FALSE(w.Cancelar);
    // Currencies "1" to "5" only; the first proposed with its rate of the day.
    ASSERT_EQ(w.CmbMoneda->count(), 5);
    EXPECT_EQ(w.CmbMoneda->itemText(4), "Moneda 5");
    EXPECT_EQ(w.CmbMoneda->currentIndex(), 0);
    EXPECT_EQ(w.TxtCotiz->text(), "1");

    // The third currency: the row stored at 10:00 counts for its day.
    w.CmbMoneda->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the signal is emitted by hand to make the window reload the rate.
    emit w.CmbMoneda->activated(2);
    EXPECT_EQ(w.TxtCotiz->text(), "1050.25");
    // An empty rate empties the box, silently.
    w.CmbMoneda->setCurrentIndex(3);
    emit w.CmbMoneda->activated(3);
    EXPECT_EQ(w.TxtCotiz->text(), "");

    struct Caso { QString texto; QString mensaje; };
    const Caso refusados[] = {
        {"0", "La cotización no puede ser un Cero (0)|16|Aviso al operador"},
        {"0,00", "La cotización no puede ser un Cero (0)|16|Aviso al operador"},
        {"", "El campo cotización debe ser numérico|16|Aviso al operador"},
        {"uno", "El campo cotización debe ser numérico|16|Aviso al operador"},
        {"-3,5", "La cotización no puede ser negativa|16|Aviso al operador"},
        {"1000000000", "El campo cotización supera el importe máximo de 999.999.999,9999|16|Aviso al operador"},
    };
    // Each case starts with an empty script, so it sees only its own message; a refused rate must
    // leave the window open.
    for (const auto& c : refusados) {
        dlg.mostrados.clear();
        w.TxtCotiz->setText(c.texto);
        w.cmdOK->click();
        EXPECT_EQ(mostrados(dlg), QStringList({c.mensaje})) << c.texto.toStdString();
        EXPECT_TRUE(w.isVisible()) << c.texto.toStdString();
    }
    dlg.mostrados.clear();
    // A decimal comma is accepted and stored as 3.5; the currency is still the one at index 3,
    // code "4".
    w.TxtCotiz->setText("3,5");
    w.cmdOK->click();
    EXPECT_TRUE(dlg.mostrados.isEmpty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Moneda, "4");
    EXPECT_EQ(w.Cotizacion, *Moneda::parsear("3.5"));
    EXPECT_FALSE(w.Cancelar);

    // Cancel keeps the earlier answer; an accept after a cancel is an accept.
    w.show();
    w.CmdCancelar->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Cancelar);
    EXPECT_EQ(w.Moneda, "4");
    EXPECT_EQ(w.Cotizacion, *Moneda::parsear("3.5"));
    w.show();
    w.CmbMoneda->setCurrentIndex(1);
    emit w.CmbMoneda->activated(1);
    EXPECT_EQ(w.TxtCotiz->text(), "2");
    w.cmdOK->click();
    EXPECT_FALSE(w.Cancelar);
    EXPECT_EQ(w.Moneda, "2");
    EXPECT_EQ(w.Cotizacion, Moneda::entero(2));
    // Escape cancels as the button does.
    w.show();
    // QDialog maps Escape to reject(), so calling it directly stands for the key.
    w.reject();
    EXPECT_TRUE(w.Cancelar);
}

TEST_P(Prompt, TeclasYDiaSinCotizacion)
{
    GuionDialogos dlg;
    FrmCotiz w(*ctx, QDate(2027, 3, 8)); // no row that day
    w.show();
    EXPECT_EQ(w.TxtCotiz->text(), "");
    EXPECT_TRUE(dlg.mostrados.isEmpty());
    // Arrow keys and letters do not change the currency; Enter moves on.
    w.CmbMoneda->setFocus();
    for (int k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_M}) tecla(w.CmbMoneda, k);
    EXPECT_EQ(w.CmbMoneda->currentIndex(), 0);
    tecla(w.CmbMoneda, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.TxtCotiz);
    tecla(w.TxtCotiz, Qt::Key_Enter);
    EXPECT_EQ(w.focusWidget(), w.cmdOK);
    EXPECT_TRUE(w.isVisible()); // Enter pressed no button
    // A date set later is used when a currency is chosen.
    w.FechaAsiento = QDate(2027, 3, 6);
    emit w.CmbMoneda->activated(0);
    EXPECT_EQ(w.TxtCotiz->text(), "7");
}

TEST_P(Prompt, SinMonedas)
{
    con().EjecutarSQL("DELETE FROM TA_MONEDAS");
    GuionDialogos dlg;
    FrmCotiz w(*ctx, QDate(2027, 3, 5));
    EXPECT_EQ(w.CmbMoneda->count(), 0);
    EXPECT_EQ(w.TxtCotiz->text(), "");
    EXPECT_TRUE(dlg.mostrados.isEmpty());
    EXPECT_FALSE(w.Cancelar);
}

// Every Prompt test runs once for each database backend.
VEXA_AMBOS_MOTORES(Prompt);
