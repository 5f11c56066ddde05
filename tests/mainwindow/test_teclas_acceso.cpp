// The underlined letters from the keyboard, with the real shortcut machinery
// (QTest key clicks go through Qt's shortcut map): in every child window the
// menu opens, Alt+letter of each of its buttons, tab pages and labels presses
// that button, opens that page or focuses that label's field, on every press;
// a letter of the main menu that the child does not use opens that menu; Alt
// alone and F10 reach the menu bar. A pressed button is caught as pressed: its
// click (which would run the command) never comes.
#include "BaseDePrueba.h"

#include "ArbolMenu.h"
#include "ArchivoIni.h"
#include "Dialogos.h"
#include "DialogosQt.h"
#include "EstadoGlobal.h"
#include "FrmInterface.h"
#include "LBF_DBPWD.h"
#include "MenuPrincipal.h"
#include "VentanasAsientos.h"
#include "VentanasBienes.h"
#include "VentanasCCosto.h"
#include "VentanasCotizacion.h"
#include "VentanasEjercicios.h"
#include "VentanasReferencia.h"
#include "VentanasSeguridad.h"
#include "frmMA_INDAJUSTE.h"
#include "VentanasDelPrograma.h"
#include "frmMDI.h"
#include "frmperscampos.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <map>

using namespace vexa;
using plataforma::GuionDialogos;

namespace {

void procesarEventos()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Keeps a button's animated click from coming: the press is seen (the button
// goes down at once), the command never runs.
class SinClic : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::Timer; }
};

QChar letra(const QString& caption)
{
    const QKeySequence s = QKeySequence::mnemonic(caption);
    return s.isEmpty() ? QChar() : QChar(s[0].key());
}

// One underlined letter a user sees in a window.
struct Subrayada {
    QChar letra;
    QString caption;
    QPointer<QAbstractButton> boton;  // pressed
    QPointer<QWidget> compa;          // focused (a label's buddy)
    QPointer<QTabBar> pestanas;       // its page opened
    int pestana = -1;
    QPointer<QGroupBox> grupo;        // the focus into it
};

QList<Subrayada> subrayadas(QWidget* w)
{
    QList<Subrayada> r;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisible() || !c->isEnabled()) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            if (!letra(b->text()).isNull()) r.append({letra(b->text()), b->text(), b, nullptr, nullptr});
        } else if (auto* l = qobject_cast<QLabel*>(c)) {
            if (l->buddy() && !letra(l->text()).isNull()) r.append({letra(l->text()), l->text(), nullptr, l->buddy(), nullptr});
        } else if (auto* t = qobject_cast<QTabBar*>(c)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && !letra(t->tabText(i)).isNull())
                    r.append({letra(t->tabText(i)), t->tabText(i), nullptr, nullptr, t, i});
        } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
            if (!letra(g->title()).isNull()) r.append({letra(g->title()), g->title(), nullptr, nullptr, nullptr, -1, g});
        }
    }
    return r;
}

class TeclasDeAcceso : public prueba::BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QFile::remove(ArchivoIni::ruta(ArchivoIniPrograma));
        con().Cerrar();
        inicio.lineaComandos = lineaDeComandos(QStringLiteral("ADMIN"));
        registrarVentanasDelPrograma();
        principal = std::make_unique<frmMDI>(inicio);
        ASSERT_TRUE(principal->MDIForm_Load()) << dlg.ultimo().toStdString();
        plataforma::setVentanaPrincipal(principal.get());
        principal->resize(1024, 768);
        principal->show();
        QApplication::setActiveWindow(principal.get());
        procesarEventos();
    }
    void TearDown() override
    {
        cerrarMenus();
        plataforma::setVentanaPrincipal(nullptr);
        principal.reset();
        QFile::remove(ArchivoIni::ruta(ArchivoIniPrograma));
        BaseDePrueba::TearDown();
    }

    // Runs the menu command; the window it opened, active, or nullptr.
    QWidget* abrir(const QString& item, const QString& ventana)
    {
        ControladorMenu* menu = ControladorMenu::de(*principal);
        menu->ejecutarItem(item);
        procesarEventos();
        QWidget* w = menu->servicios().ventanaAbierta(ventana);
        if (auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr) {
            QApplication::setActiveWindow(principal.get());
            principal->mdiArea()->setActiveSubWindow(sub);
            procesarEventos();
        }
        return w;
    }
    // The menu of the menu bar that is open (nullptr: none).
    QMenu* menuAbierto() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    // Escape as a person closes a menu: the first leaves the menu, the next
    // one the menu bar, and the keyboard is back where it was.
    void cerrarMenus()
    {
        for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i)
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        if (principal && QApplication::focusWidget() == principal->menuBar()) QTest::keyClick(principal->menuBar(), Qt::Key_Escape);
        while (QWidget* p = QApplication::activePopupWidget()) p->close();
        procesarEventos();
        // The offscreen platform leaves the closed menu as the active window
        // (a window manager gives the activation back).
        if (principal && QApplication::activeWindow() != principal.get()) QApplication::setActiveWindow(principal.get());
        procesarEventos();
    }
    // The menu bar's menus by their underlined letter.
    std::map<QChar, QList<QMenu*>> menusPorLetra() const
    {
        std::map<QChar, QList<QMenu*>> r;
        for (QAction* a : principal->menuBar()->actions())
            if (a->isVisible() && a->isEnabled() && a->menu() && !letra(a->text()).isNull()) r[letra(a->text())] << a->menu();
        return r;
    }
    // Alt+letter as a person presses it, where the keyboard is (the main
    // window when no field has the focus).
    void altLetra(QChar c)
    {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : principal.get(), Qt::Key(c.unicode()), Qt::AltModifier);
    }

    GuionDialogos dlg;
    EstadoInicio inicio;
    std::unique_ptr<frmMDI> principal;
};

// Every child window the menu opens: each underlined letter acts on its own
// control, twice in a row (a shared shortcut would alternate), and opens no
// menu; each letter of the main menu that the child does not use opens that
// menu and presses nothing in the child.
TEST_P(TeclasDeAcceso, CadaLetraDeLaVentanaActuaSobreSuControl)
{
    const auto menus = menusPorLetra();
    ASSERT_FALSE(menus.empty());
    int ventanas = 0, letras = 0;
    QStringList probadas;
    for (const ItemMenu& item : arbolMenu()) {
        if (item.accion != Accion::Ventana) continue;
        SCOPED_TRACE(item.nombre);
        QWidget* w = abrir(QString::fromLatin1(item.nombre), QString::fromLatin1(item.argumento));
        ASSERT_TRUE(w) << dlg.ultimo().toStdString();
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_TRUE(sub);
        ASSERT_EQ(principal->mdiArea()->activeSubWindow(), sub);
        ++ventanas;
        // Where the keyboard was when the window opened (nowhere, for a window
        // that focuses no field), and the pages shown.
        QPointer<QWidget> inicial = QApplication::focusWidget();
        if (inicial && !sub->isAncestorOf(inicial)) inicial = nullptr;
        std::map<QTabBar*, int> paginas;
        for (QTabBar* t : w->findChildren<QTabBar*>()) paginas[t] = t->currentIndex();
        const QList<QAbstractButton*> botones = w->findChildren<QAbstractButton*>();
        SinClic sinClic;
        for (QAbstractButton* b : botones) b->installEventFilter(&sinClic);
        auto alComienzo = [&] {
            cerrarMenus();
            for (auto [t, i] : paginas) t->setCurrentIndex(i);
            for (QAbstractButton* b : botones) b->setDown(false);
            QApplication::setActiveWindow(principal.get());
            if (inicial) inicial->setFocus(Qt::OtherFocusReason);
            else if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
            procesarEventos();
        };
        auto pulsados = [&] {
            QStringList r;
            for (QAbstractButton* b : botones)
                if (b->isDown()) r << b->text();
            return r;
        };

        auto probar = [&](const char* estado) {
            SCOPED_TRACE(estado);
            const QList<Subrayada> propias = subrayadas(w);
            std::map<QChar, int> usadas;
            for (const Subrayada& s : propias) ++usadas[s.letra];
            for (const Subrayada& s : propias) {
                if (usadas[s.letra] > 1) continue; // below
                SCOPED_TRACE(s.caption.toStdString());
                alComienzo();
                for (int vez = 0; vez < 2; ++vez) {
                    if (s.boton) s.boton->setDown(false);
                    altLetra(s.letra);
                    EXPECT_EQ(menuAbierto(), nullptr) << "press " << vez + 1;
                    if (s.boton) EXPECT_EQ(pulsados(), QStringList{s.boton->text()}) << "press " << vez + 1;
                    else EXPECT_TRUE(pulsados().isEmpty());
                    if (s.compa && s.compa->isEnabled() && s.compa->isVisible())
                        EXPECT_EQ(QApplication::focusWidget(), s.compa.data()) << "press " << vez + 1;
                    if (s.grupo && !s.grupo->isCheckable())
                        EXPECT_TRUE(s.grupo->isAncestorOf(QApplication::focusWidget())) << "press " << vez + 1;
                    if (s.pestanas) EXPECT_EQ(s.pestanas->currentIndex(), s.pestana) << "press " << vez + 1;
                    cerrarMenus();
                }
                ++letras;
                probadas << s.caption;
            }
            // A letter two controls of the window share ("&Cargar" and "&Cerrar"):
            // each press takes the focus to the next of them and presses none.
            for (const auto& [c, n] : usadas) {
                if (n < 2) continue;
                SCOPED_TRACE(QString(c).toStdString());
                QList<QWidget*> orden;
                for (const Subrayada& s : propias)
                    if (s.letra == c) orden << (s.boton ? s.boton.data() : s.compa ? s.compa.data() : s.grupo ? static_cast<QWidget*>(s.grupo.data()) : s.pestanas.data());
                alComienzo();
                for (int vez = 0; vez <= n; ++vez) {
                    altLetra(c);
                    QWidget* foco = QApplication::focusWidget();
                    QWidget* esperado = orden[vez % n];
                    EXPECT_TRUE(foco == esperado || (qobject_cast<QGroupBox*>(esperado) && esperado->isAncestorOf(foco))) << "press " << vez + 1;
                    EXPECT_TRUE(pulsados().isEmpty());
                    EXPECT_EQ(menuAbierto(), nullptr);
                }
                letras += n;
            probadas << QString(c);
            }
            for (const auto& [c, suyos] : menus) {
                if (usadas.count(c)) continue;
                SCOPED_TRACE(QString(c).toStdString());
                alComienzo();
                for (int vez = 0; vez < 2; ++vez) {
                    altLetra(c);
                    EXPECT_TRUE(menuAbierto() && suyos.contains(menuAbierto())) << "press " << vez + 1;
                    EXPECT_TRUE(pulsados().isEmpty());
                    cerrarMenus();
                }
            }
        };
        probar("as opened");
        // The buttons the window enables later (a row selected, a run done)
        // act the same way once enabled. (A page the window opens later is
        // tried with its real state below: the window itself checks it.)
        bool habilitados = false;
        for (QAbstractButton* b : botones)
            if (b->isVisible() && !b->isEnabled() && !letra(b->text()).isNull()) {
                for (QWidget* x = b; x != w; x = x->parentWidget()) x->setEnabled(true);
                habilitados = true;
            }
        if (habilitados) probar("every command enabled");
        alComienzo();
        for (QAbstractButton* b : botones) b->removeEventFilter(&sinClic);
        delete sub;
        procesarEventos();
    }
    EXPECT_GE(ventanas, 17);
    EXPECT_GE(letras, 30) << probadas.join(", ").toStdString();
}

// The sub-journal reception as the operator keys it: the definition, Enter,
// the file, Enter; then Alt+V opens the preview page, where "&Buscar" is out
// of sight and Alt+B is the main menu's "Bienes de Uso"; Alt+S comes back to
// the selection, where Alt+B presses "&Buscar" again.
TEST_P(TeclasDeAcceso, RecepcionPaginasYBuscar)
{
    auto* w = qobject_cast<recepcion::FrmInterface*>(abrir(QStringLiteral("MnuAsientosInterfaz"), QStringLiteral("FrmInterface")));
    ASSERT_TRUE(w) << dlg.ultimo().toStdString();
    auto* buscar = w->findChild<QPushButton*>(QStringLiteral("CmdBuscar"));
    auto* pestanas = w->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    ASSERT_TRUE(buscar && pestanas);
    SinClic sinClic;
    buscar->installEventFilter(&sinClic);
    ASSERT_EQ(QApplication::focusWidget(), w->TxtFields[0]);
    QTest::keyClicks(w->TxtFields[0], QStringLiteral("VENTAS"));
    QTest::keyClick(w->TxtFields[0], Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->TxtFields[1]) << dlg.ultimo().toStdString();
    QTest::keyClicks(w->TxtFields[1], QStringLiteral(VEXA_CARPETA_EJEMPLOS "/recepcion/ventas.txt"));
    QTest::keyClick(w->TxtFields[1], Qt::Key_Return);
    procesarEventos();
    ASSERT_TRUE(pestanas->isTabEnabled(1)) << dlg.ultimo().toStdString();
    ControladorMenu* menu = ControladorMenu::de(*principal);

    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        altLetra(u'V');
        EXPECT_EQ(pestanas->currentIndex(), 1);
        EXPECT_EQ(menuAbierto(), nullptr);
        EXPECT_FALSE(buscar->isVisible());
        altLetra(u'B');
        EXPECT_EQ(menuAbierto(), menu->item(QStringLiteral("MnuBienes"))->menu());
        EXPECT_FALSE(buscar->isDown());
        cerrarMenus();
        altLetra(u'S');
        EXPECT_EQ(pestanas->currentIndex(), 0);
        EXPECT_EQ(menuAbierto(), nullptr);
        altLetra(u'B');
        EXPECT_TRUE(buscar->isDown());
        EXPECT_EQ(menuAbierto(), nullptr);
        buscar->setDown(false);
        cerrarMenus();
    }
    buscar->removeEventFilter(&sinClic);
}

// Alt pressed alone puts the menu bar under the keyboard: the letter then
// opens the menu, even one the child uses ("&Buscar" of the reception).
// F10, which this window does not take, opens the first menu.
TEST_P(TeclasDeAcceso, AltSolaYF10LlevanAlMenu)
{
    QWidget* w = abrir(QStringLiteral("mnu_RecpVexa"), QStringLiteral("frmDatosVexa"));
    ASSERT_TRUE(w) << dlg.ultimo().toStdString();
    auto* buscar = w->findChild<QPushButton*>(QStringLiteral("CmdBuscar"));
    ASSERT_TRUE(buscar && buscar->isVisible());
    SinClic sinClic;
    buscar->installEventFilter(&sinClic);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(foco);
    EXPECT_EQ(foco->objectName(), "TxtFields_0"); // it opens on the file's name, not on its tabs

    QTest::keyClick(foco, Qt::Key_Alt, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), principal->menuBar());
    QTest::keyClick(principal->menuBar(), Qt::Key_B);
    ASSERT_TRUE(menuAbierto());
    EXPECT_EQ(menuAbierto(), ControladorMenu::de(*principal)->item(QStringLiteral("MnuBienes"))->menu());
    EXPECT_FALSE(buscar->isDown());
    cerrarMenus();

    // frmperscampos takes no F10 of its own.
    QWidget* campos = abrir(QStringLiteral("MNU_CamposPersonalizados"), QStringLiteral("frmperscampos"));
    ASSERT_TRUE(campos);
    QWidget* f = QApplication::focusWidget();
    ASSERT_TRUE(f && campos->isAncestorOf(f));
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_TRUE(menuAbierto());
    EXPECT_EQ(menuAbierto(), ControladorMenu::de(*principal)->item(QStringLiteral("MnuArchivos"))->menu());
    cerrarMenus();
    buscar->removeEventFilter(&sinClic);
}

// A child of its own on the main window: two buttons sharing a letter move
// the focus between them and press neither (nor open the menu that has it);
// a label's letter focuses its field, a group box's the field inside it; a
// disabled button's letter is the menu's.
TEST_P(TeclasDeAcceso, LetraCompartidaEtiquetaYBotonDeshabilitado)
{
    auto* hija = new QWidget;
    auto* a1 = new QPushButton(QStringLiteral("&Aceptar"));
    auto* a2 = new QPushButton(QStringLiteral("&Anular"));
    auto* b = new QPushButton(QStringLiteral("&Bienes"));
    b->setEnabled(false);
    auto* campo = new QLineEdit;
    auto* etiqueta = new QLabel(QStringLiteral("&Interface:"));
    etiqueta->setBuddy(campo);
    auto* otro = new QLineEdit;
    auto* grupo = new QGroupBox(QStringLiteral("&Datos"));
    auto* dentro = new QLineEdit(grupo);
    (new QVBoxLayout(grupo))->addWidget(dentro);
    auto* l = new QVBoxLayout(hija);
    for (QWidget* x : std::initializer_list<QWidget*>{a1, a2, b, etiqueta, campo, otro, grupo}) l->addWidget(x);
    QMdiSubWindow* sub = principal->mdiArea()->addSubWindow(hija);
    sub->show();
    principal->mdiArea()->setActiveSubWindow(sub);
    otro->setFocus();
    procesarEventos();
    ASSERT_EQ(QApplication::focusWidget(), otro);
    SinClic sinClic;
    for (QPushButton* x : {a1, a2}) x->installEventFilter(&sinClic);

    for (QPushButton* esperado : {a1, a2, a1}) {
        altLetra(u'A');
        EXPECT_EQ(QApplication::focusWidget(), esperado);
    }
    EXPECT_FALSE(a1->isDown() || a2->isDown());
    EXPECT_EQ(menuAbierto(), nullptr);

    altLetra(u'I');
    EXPECT_EQ(QApplication::focusWidget(), campo);
    EXPECT_EQ(menuAbierto(), nullptr);

    altLetra(u'D');
    EXPECT_EQ(QApplication::focusWidget(), dentro);

    altLetra(u'B');
    ASSERT_TRUE(menuAbierto());
    EXPECT_EQ(menuAbierto(), ControladorMenu::de(*principal)->item(QStringLiteral("MnuBienes"))->menu());
    cerrarMenus();

    // A letter nobody uses, in a field: nothing typed, no menu.
    otro->setFocus();
    procesarEventos();
    for (QChar c : {u'Z', u'Q', u'7'}) {
        altLetra(c);
        EXPECT_EQ(otro->text(), QString()) << c.toLatin1();
        EXPECT_EQ(menuAbierto(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), otro);
    }
    QTest::keyClick(otro, Qt::Key_Z);
    EXPECT_EQ(otro->text(), QStringLiteral("z")); // without Alt the letter is typed
    for (QPushButton* x : {a1, a2}) x->removeEventFilter(&sinClic);
    delete sub;
}


// Every child window the menu opens takes the keyboard at once: the focus is
// on one of its own controls a person can type into or press, never on the
// frame or nowhere (the user window's first controls are on a hidden page).
TEST_P(TeclasDeAcceso, CadaVentanaAbreConElTecladoEnUnoDeSusControles)
{
    int ventanas = 0;
    for (const ItemMenu& item : arbolMenu()) {
        if (item.accion != Accion::Ventana) continue;
        SCOPED_TRACE(item.nombre);
        QWidget* w = abrir(QString::fromLatin1(item.nombre), QString::fromLatin1(item.argumento));
        ASSERT_TRUE(w) << dlg.ultimo().toStdString();
        ++ventanas;
        QWidget* f = QApplication::focusWidget();
        ASSERT_TRUE(f);
        EXPECT_TRUE(w->isAncestorOf(f)) << f->objectName().toStdString();
        EXPECT_TRUE(f->isVisible() && f->isEnabled()) << f->objectName().toStdString();
        EXPECT_TRUE(f->focusPolicy() & Qt::TabFocus) << f->objectName().toStdString();
    }
    EXPECT_GE(ventanas, 17);
}

VEXA_AMBOS_MOTORES(TeclasDeAcceso);

} // namespace
