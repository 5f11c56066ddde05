// Box arrays of the form-control component: boxes found by data field, and
// the array's handlers called with the index of the box an event reached.
#include "ControlesFormulario.h"
#include "Errores.h"
#include "UtilidadesVentanas.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace vexa;

namespace {

struct Ventana {
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    ArregloCajas cajas{QStringLiteral("txtbuso")};
    Ventana()
    {
        cajas.agregar(w.get(), {QStringLiteral("CODIGO"), QStringLiteral("ma_bienes")});
        cajas.agregar(w.get(), {QStringLiteral("Fecha_Compra"), QStringLiteral("fecha"), 10});
        cajas.agregar(w.get(), {QStringLiteral("Costo"), QString(), 0, true});
    }
    void tecla(int i, int key, const QString& texto = QString())
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, texto);
        QApplication::sendEvent(cajas[i], &e);
    }
};

} // namespace

TEST(ArregloCajas, CajasPorCampo)
{
    Ventana v;
    ASSERT_EQ(v.cajas.cantidad(), 3);
    EXPECT_EQ(v.cajas[1]->objectName(), QStringLiteral("txtbuso_1"));
    EXPECT_EQ(v.cajas[1]->parentWidget(), v.w.get());
    struct Caso { const char* campo; int indice; };
    for (const Caso& c : {Caso{"codigo", 0}, {"FECHA_COMPRA", 1}, {"costo", 2}, {"Costo ", -1}, {"", -1}})
        EXPECT_EQ(v.cajas.IndiceCampo(QString::fromLatin1(c.campo)), c.indice) << c.campo;
    EXPECT_EQ(v.cajas.campo(QStringLiteral("fecha_compra")), v.cajas[1]);
    EXPECT_THROW(v.cajas.campo(QStringLiteral("SERIE")), ErrorVexa);
    EXPECT_EQ(ArregloCajas::tag(v.cajas[0]), QStringLiteral("ma_bienes"));
    EXPECT_EQ(ArregloCajas::dataField(v.cajas[2]), QStringLiteral("Costo"));
    // The array answers the shared lookup as any field list does.
    EXPECT_EQ(ControlesFormulario::IndiceCampo(v.cajas.cajas(), QStringLiteral("COSTO")), 2);
    EXPECT_EQ(v.cajas[1]->maxLength(), 10);
    EXPECT_EQ(v.cajas[0]->maxLength(), 32767);
    EXPECT_TRUE(v.cajas[2]->alignment() & Qt::AlignRight);
    EXPECT_FALSE(v.cajas[0]->alignment() & Qt::AlignRight);
    EXPECT_EQ(v.cajas.indiceDe(v.cajas[2]), 2);
    EXPECT_EQ(v.cajas.indiceDe(v.w.get()), -1);

    v.cajas[0]->setText("1");
    v.cajas[2]->setText("2");
    v.cajas.LimpiaCampos();
    EXPECT_TRUE(v.cajas[0]->text().isEmpty() && v.cajas[2]->text().isEmpty());

    // A box destroyed with its window leaves an empty place.
    delete v.cajas[1];
    EXPECT_EQ(v.cajas[1], nullptr);
    EXPECT_EQ(v.cajas.IndiceCampo(QStringLiteral("COSTO")), 2);
    v.cajas.LimpiaCampos();
}

TEST(ArregloCajas, TeclasFocoYBotonDerecho)
{
    Ventana v;
    QStringList hechos;
    v.cajas.AlEntrar = [&](int i) { hechos << QStringLiteral("foco %1").arg(i); };
    v.cajas.TeclaAbajo = [&](int i, int& tecla, Qt::KeyboardModifiers) {
        hechos << QStringLiteral("abajo %1 %2").arg(i).arg(tecla);
        if (tecla == Qt::Key_F5) tecla = 0; // handled here: the box never sees it
    };
    v.cajas.TeclaPresionada = [&](int i, int& codigo) {
        hechos << QStringLiteral("tecla %1 %2").arg(i).arg(codigo);
        if (codigo == 'x') codigo = 0;
        else if (QChar(codigo).isLower()) codigo = QChar(codigo).toUpper().unicode();
    };
    v.cajas.BotonDerecho = [&](int i) { hechos << QStringLiteral("derecho %1").arg(i); };

    QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(v.cajas[2], &foco);
    // Down, then the character: replaced, swallowed or typed as it came.
    v.tecla(2, Qt::Key_A, "a");
    v.tecla(2, Qt::Key_X, "x");
    v.tecla(2, Qt::Key_1, "1");
    v.tecla(2, Qt::Key_F5);
    EXPECT_EQ(v.cajas[2]->text(), QStringLiteral("A1"));
    // The right button opens nothing of the box's own.
    QMouseEvent clic(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(v.cajas[0], &clic);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
    EXPECT_TRUE(!QApplication::sendEvent(v.cajas[0], &menu) || menu.isAccepted());
    EXPECT_EQ(hechos, (QStringList{"foco 2", QStringLiteral("abajo 2 %1").arg(Qt::Key_A), "tecla 2 97",
                                   QStringLiteral("abajo 2 %1").arg(Qt::Key_X), "tecla 2 120",
                                   QStringLiteral("abajo 2 %1").arg(Qt::Key_1), "tecla 2 49",
                                   QStringLiteral("abajo 2 %1").arg(Qt::Key_F5), "derecho 0"}));

    // A replaced character still obeys the box's length.
    v.cajas[1]->setText("0123456789");
    v.cajas[1]->setCursorPosition(10);
    v.tecla(1, Qt::Key_A, "a");
    EXPECT_EQ(v.cajas[1]->text(), QStringLiteral("0123456789"));
}

TEST(ArregloCajas, FiltroDeCaracteres)
{
    QLineEdit numero, fecha, libre;
    numero.setProperty(ControlesFormulario::propiedadFiltro(), QStringLiteral("NUMERO"));
    fecha.setProperty(ControlesFormulario::propiedadFiltro(), QStringLiteral("FECHA"));
    struct Caso { QLineEdit* caja; int codigo; int queda; };
    const Caso casos[] = {
        {&numero, '5', '5'}, {&numero, '-', '-'}, {&numero, 'a', 0}, {&numero, '/', 0}, {&numero, 8, 8},
        {&fecha, '/', '/'}, {&fecha, '+', 0}, {&libre, 'a', 'a'}, {&libre, 0x00D1, 0x00D1},
    };
    for (const Caso& c : casos) EXPECT_EQ(ControlesFormulario::FiltraTecla(c.caja, c.codigo), c.queda) << c.codigo;
}

// No line edit keeps a NUL, however it comes (the program starts the watch,
// as the test program does): a key that is a NUL alone types nothing, and any
// other NUL is dropped from what is typed, pasted or set, the caret staying
// after what it followed; the key filter refuses a key carrying one.
TEST(ControlesFormulario, NingunaCajaGuardaUnNul)
{
    const QString nul(QChar(u'\0'));
    QWidget w;
    auto* caja = new QLineEdit(&w);
    auto* lista = new QComboBox(&w);
    lista->setEditable(true);
    auto* antesDeMostrar = new QLineEdit(&w);
    antesDeMostrar->setText(QStringLiteral("A") + nul + QStringLiteral("B"));
    w.show();
    EXPECT_EQ(antesDeMostrar->text(), QStringLiteral("AB"));

    enum Accion { Tecla, Pegar, Poner };
    struct Caso { QLineEdit* caja; Accion accion; QString entra; QString queda; int cursor; };
    const Caso casos[] = {
        {caja, Tecla, nul, QStringLiteral("AB"), 1},
        {caja, Tecla, QStringLiteral("1") + nul + QStringLiteral("2"), QStringLiteral("A12B"), 3},
        {caja, Pegar, QStringLiteral("N") + nul + QStringLiteral("A"), QStringLiteral("ANAB"), 3},
        {caja, Pegar, nul + nul, QStringLiteral("AB"), 1},
        {caja, Poner, nul + QStringLiteral("X") + nul + QStringLiteral("Y"), QStringLiteral("XY"), 2},
        {lista->lineEdit(), Pegar, QStringLiteral("N") + nul + QStringLiteral("A"), QStringLiteral("ANAB"), 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(&c - casos));
        c.caja->setText(QStringLiteral("AB"));
        c.caja->setCursorPosition(1);
        c.caja->setFocus();
        c.caja->setModified(false);
        if (c.accion == Tecla) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.entra);
            QApplication::sendEvent(c.caja, &e);
        } else if (c.accion == Pegar) {
            QApplication::clipboard()->setText(c.entra);
            QKeyEvent e(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(c.caja, &e);
        } else {
            c.caja->setText(c.entra);
        }
        EXPECT_EQ(c.caja->text(), c.queda);
        EXPECT_EQ(c.caja->cursorPosition(), c.cursor);
        // What the operator typed or pasted is still a change of theirs.
        if (c.accion != Poner && c.queda != QStringLiteral("AB")) EXPECT_TRUE(c.caja->isModified());
    }

    struct Filtro { QString texto; bool rechazada; };
    for (const Filtro& f : {Filtro{nul, true}, {QStringLiteral("a") + nul, true}, {QStringLiteral("a"), false}}) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, f.texto);
        EXPECT_EQ(ControlesFormulario::FiltraTecla(caja, e), f.rechazada) << f.texto.size();
    }
}

// A box with a maximum length counts what is left once the NUL is out,
// whichever way the text came: typed (a key or an input method), pasted (the
// paste keys, the box's own menu, the middle button where the system keeps a
// selection) or set;
// what is pasted over a selection replaces it, and the length cuts what is
// pasted, never the text already there. A box that judges what comes in (a
// validator) still refuses such a paste whole.
TEST(ControlesFormulario, UnNulNoCuentaParaElLargoMaximo)
{
    const QString nul(QChar(u'\0'));
    QWidget w;
    auto* caja = new QLineEdit(&w);
    caja->setMaxLength(4);
    auto* lista = new QComboBox(&w);
    lista->setEditable(true);
    lista->lineEdit()->setMaxLength(4);
    auto* validada = new QLineEdit(&w);
    validada->setMaxLength(4);
    validada->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Z]*")), validada));
    w.show();
    QClipboard* portapapeles = QApplication::clipboard();

    enum Como { Tecla, Componer, CtrlV, ShiftInsert, Menu, BotonMedio, Poner };
    struct Caso { const char* nombre; QWidget* destino; QLineEdit* caja; Como como; QString antes; int desde, largo; QString entra; QString queda; };
    const Caso casos[] = {
        {"tecleado", caja, caja, Tecla, QString(), 0, 0, "0" + nul + "002", "0002"},
        {"compuesto", caja, caja, Componer, QString(), 0, 0, "0" + nul + "002", "0002"},
        {"Ctrl+V", caja, caja, CtrlV, QString(), 0, 0, "0" + nul + "002", "0002"},
        {"Shift+Insert", caja, caja, ShiftInsert, QString(), 0, 0, "00" + nul + "AJ", "00AJ"},
        {"menú", caja, caja, Menu, QString(), 0, 0, "0" + nul + "002", "0002"},
        {"botón del medio", caja, caja, BotonMedio, QString(), 0, 0, "0" + nul + "002", "0002"},
        {"entre el texto", caja, caja, CtrlV, "AB", 1, 0, "N" + nul + "XYZ", "ANXB"},
        {"sobre lo elegido", caja, caja, CtrlV, "ABCD", 1, 2, nul + "XYZ", "AXYD"},
        {"sólo nulos", caja, caja, CtrlV, "ABCD", 1, 2, nul + nul, "AD"},
        {"puesto", caja, caja, Poner, QString(), 0, 0, "A" + nul + "BC", "ABC"},
        {"lista editable", lista, lista->lineEdit(), CtrlV, QString(), 0, 0, "0" + nul + "002", "0002"},
        {"lista, tecleado", lista, lista->lineEdit(), Tecla, QString(), 0, 0, "00" + nul + "AJ", "00AJ"},
        {"con validador", validada, validada, CtrlV, "AB", 2, 0, "0" + nul + "1", "AB"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.caja->setText(c.antes);
        c.caja->setSelection(c.desde, c.largo);
        if (c.largo == 0) c.caja->setCursorPosition(c.desde);
        c.destino->setFocus();
        switch (c.como) {
        case Tecla: {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.entra);
            QApplication::sendEvent(c.destino, &e);
            break;
        }
        case Componer: {
            QInputMethodEvent e;
            e.setCommitString(c.entra);
            QApplication::sendEvent(c.destino, &e);
            break;
        }
        case CtrlV:
        case ShiftInsert: {
            portapapeles->setText(c.entra);
            QKeyEvent e(QEvent::KeyPress, c.como == CtrlV ? Qt::Key_V : Qt::Key_Insert,
                        c.como == CtrlV ? Qt::ControlModifier : Qt::ShiftModifier);
            QApplication::sendEvent(c.destino, &e);
            break;
        }
        case Menu: {
            portapapeles->setText(c.entra);
            QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(2, 2), c.caja->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(c.caja, &e);
            QMenu* menu = nullptr;
            for (QMenu* m : c.caja->findChildren<QMenu*>())
                if (m->isVisible()) menu = m;
            ASSERT_TRUE(menu);
            QAction* pegar = nullptr;
            for (QAction* a : menu->actions())
                if (a->text().contains(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText))) pegar = a;
            ASSERT_TRUE(pegar);
            ASSERT_TRUE(pegar->isEnabled());
            // The item's underlined letter, typed on the open menu.
            const QKeyCombination letra = QKeySequence::mnemonic(pegar->text())[0];
            const QString texto = QString(QChar(letra.key())).toLower();
            QKeyEvent e2(QEvent::KeyPress, letra.key(), Qt::NoModifier, texto);
            QApplication::sendEvent(menu, &e2);
            EXPECT_FALSE(menu->isVisible());
            break;
        }
        case BotonMedio: {
            if (!portapapeles->supportsSelection()) continue; // no selection kept by this system
            portapapeles->setText(c.entra, QClipboard::Selection);
            const QPointF p(2, 2);
            QMouseEvent abajo(QEvent::MouseButtonPress, p, c.caja->mapToGlobal(p), Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
            QApplication::sendEvent(c.caja, &abajo);
            QMouseEvent arriba(QEvent::MouseButtonRelease, p, c.caja->mapToGlobal(p), Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(c.caja, &arriba);
            break;
        }
        case Poner: c.caja->setText(c.entra); break;
        }
        EXPECT_EQ(c.caja->text(), c.queda);
    }
}

// Enter moves on to the next control of the window's tab order; a control
// made of others (an editable list box and its own text box) is left as one.
TEST(ControlesFormulario, SiguienteControlPasaSobreLasPartesDeUnControl)
{
    QWidget w;
    auto* primero = new QLineEdit(&w);
    auto* lista = new QComboBox(&w);
    lista->setEditable(true);
    auto* despues = new QLineEdit(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    primero->setFocus();
    ControlesFormulario::SiguienteControl(primero, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), lista);
    ControlesFormulario::SiguienteControl(lista, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), despues);
    // Another key moves nothing.
    ControlesFormulario::SiguienteControl(despues, Qt::Key_A);
    EXPECT_EQ(QApplication::focusWidget(), despues);
}

// The calculator: Enter in its display computes what was typed there.
TEST(Calculadora, EnterEnElVisorCalcula)
{
    ventanas::Calculadora();
    QDialog* d = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String("Calculadora")) d = qobject_cast<QDialog*>(w);
    ASSERT_TRUE(d);
    auto* visor = d->findChild<QLineEdit*>();
    ASSERT_TRUE(visor);
    QApplication::setActiveWindow(d);
    visor->setFocus();
    visor->setText(QStringLiteral("2+3"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(visor, &enter);
    EXPECT_EQ(visor->text(), "5");
    d->close();
}
