// The field machinery of the data windows: Enter through the window's rule,
// lookups by tag, the key filter and upper-case rule, selection on focus.
#include "CamposFormulario.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace vexa;

namespace {

// The fixture builds four boxes, CODIGO, Fecha, Costo and Detalle; only CODIGO and Fecha carry a
// tag, and Costo has the NUMERO filter. Members are built in declaration order, so mayusculas
// exists before campos is given it. campos reads mayusculas while the test runs: FiltroYMayusculas
// changes it between calls and sees different results.
struct Formulario {
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    bool mayusculas = true;
    ArregloCajas cajas{QStringLiteral("txtbuso")};
    CamposFormulario campos{nullptr, mayusculas};
    QStringList validados;   // data fields checked, in order
    QStringList refusa;      // data fields the rule refuses
    int consultas = 0;       // F5 and right button
    QList<int> entradas;     // alEntrar
    Formulario()
    {
        cajas.agregar(w.get(), {QStringLiteral("CODIGO"), QStringLiteral("ma_bienes")});
        cajas.agregar(w.get(), {QStringLiteral("Fecha"), QStringLiteral(" fecha "), 10});
        cajas.agregar(w.get(), {QStringLiteral("Costo"), QString()})->setProperty(ControlesFormulario::propiedadFiltro(), QStringLiteral("NUMERO"));
        cajas.agregar(w.get(), {QStringLiteral("Detalle"), QString()});
        // The rule records each data field it checks and refuses those listed in refusa. The next
        // two callbacks count lookups and record the boxes entered. The last list names the fields
        // left without selection: Detalle gets none on focus or on refusal, as SeleccionAlEntrar
        // and the Detalle case below require.
        campos.atender(
            cajas,
            [this](int i) {
                const QString c = ArregloCajas::dataField(cajas[i]);
                validados << c;
                return !refusa.contains(c);
            },
            [this] { ++consultas; }, [this](int i) { entradas << i; }, {QStringLiteral("detalle")});
        // Showing the window lets setFocus and focusWidget take effect, and the tests depend on
        // both.
        w->show();
    }
    // The key press goes straight to the box, so no real keyboard focus is needed. The return
    // value tells whether the event was accepted.
    bool tecla(int i, int key, const QString& texto = QString())
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, texto);
        QApplication::sendEvent(cajas[i], &e);
        return e.isAccepted();
    }
    // A synthetic FocusIn runs the on-entry handling without moving the window's real focus.
    void foco(int i)
    {
        QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(cajas[i], &e);
    }
};

} // namespace

TEST(CamposFormulario, EnterValidaYAvanzaSoloSiPasa)
{
    Formulario f;
    f.foco(0);
    f.tecla(0, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(f.validados, QStringList{QStringLiteral("CODIGO")});
    EXPECT_EQ(f.w->focusWidget(), f.cajas[1]);
    f.refusa << QStringLiteral("Fecha");
    // The keypad Enter key is handled like Return. Once the rule refuses, the focus stays put and
    // the box gets no text from the key.
    f.tecla(1, Qt::Key_Enter, QStringLiteral("\r"));
    EXPECT_EQ(f.validados.last(), QStringLiteral("Fecha"));
    EXPECT_EQ(f.w->focusWidget(), f.cajas[1]); // refused: the focus stays
    EXPECT_TRUE(f.cajas[1]->text().isEmpty());          // and Enter types nothing

    // A refused text is selected where the rule left the focus, so the
    // correction replaces it; a field that keeps its caret keeps it.
    struct Caso { int indice; const char* texto; const char* seleccion; };
    // The caret is put at 2 first. Fecha must then show its whole refused text selected, while
    // Detalle keeps its caret and has nothing selected.
    const Caso casos[] = {{1, "32/13/2026", "32/13/2026"}, {3, "no vale", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        f.refusa << ArregloCajas::dataField(f.cajas[c.indice]);
        f.cajas[c.indice]->setFocus();
        f.cajas[c.indice]->setText(QString::fromLatin1(c.texto));
        f.cajas[c.indice]->setCursorPosition(2);
        f.tecla(c.indice, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(f.w->focusWidget(), f.cajas[c.indice]);
        EXPECT_EQ(f.cajas[c.indice]->selectedText(), QString::fromLatin1(c.seleccion));
    }
    // Refused with the focus sent elsewhere by the rule: that box is left alone.
    ArregloCajas otras{QStringLiteral("otras")};
    QLineEdit* a = otras.agregar(f.w.get(), {QStringLiteral("A"), QString()});
    QLineEdit* b = otras.agregar(f.w.get(), {QStringLiteral("B"), QString()});
    // The short form of atender takes only a rule. Here the rule moves the focus to b and then
    // refuses, and the box that got Enter must not be selected.
    f.campos.atender(otras, [b](int) {
        b->setFocus();
        return false;
    });
    a->show();
    b->show();
    a->setFocus();
    a->setText(QStringLiteral("X1"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(a, &enter);
    EXPECT_EQ(f.w->focusWidget(), b);
    EXPECT_TRUE(a->selectedText().isEmpty());
}

TEST(CamposFormulario, F5YBotonDerechoAbrenLaConsulta)
{
    Formulario f;
    // One F5 on CODIGO and one right-button press on Costo each open the lookup once, for 2 in
    // all.
    f.tecla(0, Qt::Key_F5);
    QMouseEvent derecho(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(f.cajas[2], &derecho);
    EXPECT_EQ(f.consultas, 2);
    // An array without lookups: F5 is an ordinary key.
    ArregloCajas otra(QStringLiteral("txtCalculo"));
    otra.agregar(f.w.get(), {QStringLiteral("MESES"), QString()});
    int validados = 0;
    // This array has no lookup callback, so F5 must not raise the lookup count and BotonDerecho
    // stays empty. The rule accepts every text.
    f.campos.atender(otra, [&](int) { return ++validados > 0; });
    QKeyEvent e(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(otra[0], &e);
    EXPECT_EQ(f.consultas, 2);
    EXPECT_FALSE(bool(otra.BotonDerecho));
}

TEST(CamposFormulario, ConsultaPorTagLlenaYValida)
{
    Formulario f;
    std::optional<QString> respuesta = QStringLiteral("01/07/2026");
    QStringList pedidos;
    // The lookup is registered for the tag "FECHA" and records which box asked.
    f.campos.consulta(QStringLiteral("FECHA"), [&](QLineEdit* caja) {
        pedidos << ArregloCajas::dataField(caja);
        return respuesta;
    });
    struct Caso { int indice; std::optional<QString> respuesta; bool elegido; const char* texto; int validados; };
    // Only box 1's tag " fecha " matches, so rows 1 to 3 reach the lookup and the total is 3. An
    // empty answer leaves the box alone. A blank answer writes " " into the box but returns false
    // and runs no validation.
    const Caso casos[] = {
        {1, QStringLiteral("01/07/2026"), true, "01/07/2026", 1}, // the tag matches without case or blanks
        {1, std::nullopt, false, "01/07/2026", 0},                // nothing chosen: the box stays
        {1, QStringLiteral(" "), false, " ", 0},                  // a blank answer fills the box, unchecked
        {0, QStringLiteral("9"), false, "", 0},                   // a tag without a lookup
        {2, QStringLiteral("9"), false, "", 0},                   // a box without a tag
        {7, QStringLiteral("9"), false, "", 0},                   // no such box
    };
    for (const Caso& c : casos) {
        respuesta = c.respuesta;
        f.validados.clear();
        // Boxes other than 1 are cleared before each row, so their text check sees "". Box 1 keeps
        // the previous row's text, which shows that an empty answer leaves the box unchanged.
        if (c.indice < f.cajas.cantidad() && c.indice != 1) f.cajas[c.indice]->clear();
        EXPECT_EQ(f.campos.Consultar(f.cajas, c.indice), c.elegido) << c.indice;
        // Index 7 is past cantidad, so only the result and the validation count are checked for
        // it.
        if (c.indice < f.cajas.cantidad()) {
            EXPECT_EQ(f.cajas[c.indice]->text(), QString::fromLatin1(c.texto)) << c.indice;
        }
        EXPECT_EQ(f.validados.size(), c.validados) << c.indice;
    }
    EXPECT_EQ(pedidos.size(), 3);
}

TEST(CamposFormulario, FiltroYMayusculas)
{
    Formulario f;
    struct Caso { int indice; bool mayusculas; int codigo; int resultado; };
    // Tecla returns the code the box should receive. Detalle raises 'a' to 'A' and 0xF1 to 0xD1
    // only while mayusculas is true, and leaves '#' unchanged. Costo's NUMERO filter turns a
    // letter into 0, a refusal, and lets digits and ',' through.
    const Caso casos[] = {
        {3, true, 'a', 'A'},  {3, true, 0xF1, 0xD1}, {3, false, 'a', 'a'}, {3, true, '#', '#'},
        {2, true, 'a', 0},    {2, true, '5', '5'},   {2, true, ',', ','},
    };
    for (const Caso& c : casos) {
        f.mayusculas = c.mayusculas;
        EXPECT_EQ(f.campos.Tecla(f.cajas[c.indice], c.codigo), c.resultado) << c.indice << " " << c.codigo;
    }
    f.mayusculas = true;
    f.cajas[3]->setFocus();
    // A real key event goes through the same rule, so 'a' arrives as "A" in Detalle and is dropped
    // in Costo.
    f.tecla(3, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(f.cajas[3]->text(), QStringLiteral("A"));
    f.tecla(2, Qt::Key_A, QStringLiteral("a"));
    EXPECT_TRUE(f.cajas[2]->text().isEmpty());
}

TEST(CamposFormulario, SeleccionAlEntrar)
{
    Formulario f;
    f.cajas[0]->setText(QStringLiteral("123"));
    f.cajas[3]->setText(QStringLiteral("texto"));
    // Entering CODIGO selects its whole text, and both entries reach alEntrar in order.
    f.foco(0);
    EXPECT_EQ(f.cajas[0]->selectedText(), QStringLiteral("123"));
    f.foco(3);
    EXPECT_EQ(f.entradas, (QList<int>{0, 3}));
    // Queued events are run first, so a selection made later would show; Detalle must still have
    // none.
    QApplication::processEvents();
    EXPECT_TRUE(f.cajas[3]->selectedText().isEmpty());
}

// An array that tells its lookup the box, leaves the selection to the line
// edit and keeps one field out of the upper-case rule.
TEST(CamposFormulario, ConsultaPorCajaSinSeleccionNiMayusculas)
{
    // The same setup is built from a CamposFormulario::Arreglo so that seleccionar and
    // sinMayusculas can be set. Here consultar receives the index of the box that asked.
    auto w = std::make_unique<QWidget>();
    bool mayusculas = true;
    ArregloCajas cajas(QStringLiteral("TxtFields"));
    cajas.agregar(w.get(), {QStringLiteral("Interface"), QStringLiteral("MA_INTERFACES")});
    cajas.agregar(w.get(), {QStringLiteral("Archivo"), QStringLiteral("MA_INTERFACES")});
    CamposFormulario campos(nullptr, mayusculas);
    QList<int> consultadas, entradas;
    CamposFormulario::Arreglo reglas;
    reglas.valida = [](int) { return true; };
    reglas.consultar = [&](int i) { consultadas << i; };
    reglas.alEntrar = [&](int i) { entradas << i; };
    reglas.seleccionar = false;
    reglas.sinMayusculas = {QStringLiteral("archivo")};
    campos.atender(cajas, std::move(reglas));
    w->show();

    // F5 on box 1 and then a right-button press on box 0 must reach consultar in that order,
    // giving {1, 0}.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(cajas[1], &f5);
    QMouseEvent derecho(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(cajas[0], &derecho);
    EXPECT_EQ(consultadas, (QList<int>{1, 0}));

    // With seleccionar false, entering box 0 still calls alEntrar but leaves its text unselected,
    // even after queued events have run.
    cajas[0]->setText(QStringLiteral("ventas"));
    QFocusEvent foco(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(cajas[0], &foco);
    QApplication::processEvents();
    ASSERT_FALSE(entradas.isEmpty());
    EXPECT_EQ(entradas.last(), 0);
    EXPECT_TRUE(cajas[0]->selectedText().isEmpty());

    // Characters sent alone (no key code), as a test or an input method sends them.
    struct Caso { int indice; const char* tipeado; const char* texto; };
    // Each character comes in an event whose key code is 0. Interface still raises "ab" to "AB",
    // and Archivo, listed in sinMayusculas, keeps "Ab/c" as typed.
    const Caso casos[] = {{0, "ab", "AB"}, {1, "Ab/c", "Ab/c"}};
    for (const Caso& c : casos) {
        cajas[c.indice]->clear();
        for (QChar ch : QString::fromLatin1(c.tipeado)) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(cajas[c.indice], &e);
        }
        EXPECT_EQ(cajas[c.indice]->text(), QString::fromLatin1(c.texto)) << c.indice;
    }
}
