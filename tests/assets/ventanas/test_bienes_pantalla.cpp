// The two asset windows on a small screen (1024 x 768, the offscreen platform
// configured by pantalla_1024x768.json; the same cases run at 1280 x 900),
// opened by their commands in the maximised main window, in each of their
// states: no box is squashed below the height of its text, no notice runs out
// of its frame and nothing overlaps; what does not fit scrolls. Tab goes
// through the open boxes in the order the screen shows them, and the box it
// reaches is in view.
#include "BaseDePrueba.h"

#include "ArchivoIni.h"
#include "Dialogos.h"
#include "DialogosQt.h"
#include "Entorno.h"
#include "EstadoGlobal.h"
#include "FrmMA_BienesUso.h"
#include "FrmMa_BienesUsoModif.h"
#include "ListaConsulta.h"
#include "MenuPrincipal.h"
#include "VentanasBienes.h"
#include "frmMDI.h"
#include "frmperscampos.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <functional>

using namespace vexa;
using namespace vexa::plataforma;

namespace {

void procesarEventos()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QString nombreDe(const QWidget* w)
{
    if (auto* t = qobject_cast<const QLineEdit*>(w)) {
        const QString campo = ArregloCajas::dataField(t);
        if (!campo.isEmpty()) return campo;
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) return QLatin1Char('"') + l->text().left(30) + QLatin1Char('"');
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The widgets a layout places, its nested layouts included.
void widgetsDe(const QLayout* l, QList<QWidget*>& r)
{
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* it = l->itemAt(i);
        if (QWidget* w = it->widget()) r << w;
        else if (const QLayout* sub = it->layout()) widgetsDe(sub, r);
    }
}

// What is wrong with the window's layout as it stands, one line per fault:
// a box lower or narrower than its text needs, a notice shorter than its
// wrapped lines, a caption cut, two widgets of a layout on top of each
// other, a widget out of the one that holds it.
QStringList faltasDeDisposicion(QWidget* ventana)
{
    QStringList faltas;
    auto tamano = [](const QWidget* w) { return QStringLiteral("%1x%2").arg(w->width()).arg(w->height()); };
    for (QLineEdit* t : ventana->findChildren<QLineEdit*>()) {
        if (!t->isVisible()) continue;
        const QSize minimo = t->minimumSizeHint().expandedTo(t->minimumSize());
        if (t->height() < minimo.height() || t->height() < t->fontMetrics().height() || t->width() < minimo.width())
            faltas << QStringLiteral("caja %1 aplastada: %2").arg(nombreDe(t), tamano(t));
    }
    for (QLabel* l : ventana->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty()) continue;
        const int alto = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
        if (l->height() < alto || (!l->wordWrap() && l->width() < l->sizeHint().width()))
            faltas << QStringLiteral("texto %1 cortado: %2").arg(nombreDe(l), tamano(l));
    }
    QList<QWidget*> contenedores{ventana};
    contenedores += ventana->findChildren<QWidget*>();
    for (QWidget* c : contenedores) {
        if (!c->isVisible() || !c->layout()) continue;
        QList<QWidget*> hijos;
        widgetsDe(c->layout(), hijos);
        hijos.removeIf([](const QWidget* w) { return !w->isVisible(); });
        for (int i = 0; i < hijos.size(); ++i) {
            if (!c->rect().contains(hijos[i]->geometry()))
                faltas << QStringLiteral("%1 sale de %2").arg(nombreDe(hijos[i]), nombreDe(c));
            for (int j = i + 1; j < hijos.size(); ++j)
                if (hijos[i]->geometry().intersects(hijos[j]->geometry()))
                    faltas << QStringLiteral("%1 se superpone a %2").arg(nombreDe(hijos[i]), nombreDe(hijos[j]));
        }
    }
    return faltas;
}

// The boxes Tab can reach (shown, open), in the order the screen shows them:
// frame by frame, the frames by their top and then their left; inside a frame
// row by row (boxes whose middles are level share a row) and left to right.
QList<QLineEdit*> cajasEnOrdenDePantalla(QWidget* ventana)
{
    struct Lugar {
        QLineEdit* caja;
        QPoint marco;
        QRect r;
    };
    std::vector<Lugar> lugares;
    for (QLineEdit* t : ventana->findChildren<QLineEdit*>()) {
        if (!t->isVisible() || !t->isEnabled() || !(t->focusPolicy() & Qt::TabFocus)) continue;
        QWidget* marco = t->parentWidget();
        while (marco != ventana && !qobject_cast<QGroupBox*>(marco)) marco = marco->parentWidget();
        lugares.push_back({t, marco->mapTo(ventana, QPoint(0, 0)), QRect(t->mapTo(ventana, QPoint(0, 0)), t->size())});
    }
    std::stable_sort(lugares.begin(), lugares.end(), [](const Lugar& a, const Lugar& b) {
        if (a.marco.y() != b.marco.y()) return a.marco.y() < b.marco.y();
        if (a.marco.x() != b.marco.x()) return a.marco.x() < b.marco.x();
        if (std::abs(a.r.center().y() - b.r.center().y()) > 2) return a.r.center().y() < b.r.center().y();
        return a.r.x() < b.r.x();
    });
    QList<QLineEdit*> r;
    for (const Lugar& l : lugares) r << l.caja;
    return r;
}

// Whether the whole widget is in view: inside every scrolling area that holds
// it and inside the main window's area.
bool enVista(const QWidget* w, const QWidget* hasta)
{
    for (const QWidget* p = w->parentWidget(); p && p != hasta; p = p->parentWidget()) {
        if (auto* s = qobject_cast<const QAbstractScrollArea*>(p)) {
            const QRect r(w->mapTo(s->viewport(), QPoint(0, 0)), w->size());
            if (!s->viewport()->rect().contains(r)) return false;
        }
    }
    return true;
}

class BienesEnPantalla : public prueba::BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QFile::remove(ArchivoIni::ruta(ArchivoIniPrograma));
        con().Cerrar();
        inicio.lineaComandos = lineaDeComandos(QStringLiteral("ADMIN"));
        fijarAhora(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        instalarListaConsulta(&lista);
        registrarVentanasVentanaPrincipal();
        registrarVentanasBienes();
        principal = std::make_unique<frmMDI>(inicio);
        ASSERT_TRUE(principal->MDIForm_Load()) << dlg.ultimo().toStdString();
        plataforma::setVentanaPrincipal(principal.get());
        principal->MostrarAlIniciar();
        procesarEventos();
        area = principal->mdiArea();
        ASSERT_TRUE(area);
    }
    void TearDown() override
    {
        plataforma::setVentanaPrincipal(nullptr);
        principal.reset();
        instalarListaConsulta(nullptr);
        fijarAhora(QDateTime());
        QFile::remove(ArchivoIni::ruta(ArchivoIniPrograma));
        BaseDePrueba::TearDown();
    }
    // The screen the run was configured with (VEXA_PANTALLA, "1024x768").
    void pantallaEsperada()
    {
        const QStringList p = qEnvironmentVariable("VEXA_PANTALLA").split(QLatin1Char('x'));
        ASSERT_EQ(p.size(), 2) << "run with VEXA_PANTALLA and its screen configuration";
        ASSERT_EQ(principal->screen()->size(), QSize(p[0].toInt(), p[1].toInt()));
        EXPECT_TRUE(principal->isMaximized());
    }
    template <class T> T* abrir(const char* item, const char* nombre)
    {
        ControladorMenu* menu = ControladorMenu::de(*principal);
        menu->ejecutarItem(QString::fromLatin1(item));
        procesarEventos();
        auto* w = qobject_cast<T*>(menu->servicios().ventanaAbierta(QString::fromLatin1(nombre)));
        if (w) {
            QApplication::setActiveWindow(principal.get());
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) area->setActiveSubWindow(sub);
            procesarEventos();
        }
        return w;
    }
    // The window's frame in the area and its commands in view.
    void enElArea(QWidget* w)
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_TRUE(sub);
        EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()))
            << sub->geometry().x() << "," << sub->geometry().y() << " " << sub->width() << "x" << sub->height();
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (!b->isVisible()) continue;
            const QRect r(b->mapTo(area->viewport(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(area->viewport()->rect().contains(r) && enVista(b, w)) << b->text().toStdString();
        }
    }
    // With VEXA_CAPTURAS naming a folder, the main window as it stands, as a
    // PNG there, to look at.
    void capturar(const QString& nombre)
    {
        const QString carpeta = qEnvironmentVariable("VEXA_CAPTURAS");
        if (carpeta.isEmpty()) return;
        procesarEventos();
        principal->grab().save(carpeta + QLatin1Char('/') + nombre + QLatin1Char('-') + qEnvironmentVariable("VEXA_PANTALLA") +
                               QLatin1Char('-') + QString::fromLatin1(motor() == Motor::SQLite ? "sqlite" : "pg") +
                               QStringLiteral(".png"));
    }
    // Tab from the first open box as many times as there are open boxes: the
    // boxes it reached (a box out of view marked so) and where it went after
    // the last one.
    QStringList recorrerConTab(QWidget* ventana, const QList<QLineEdit*>& cajas, QWidget*& despues)
    {
        QStringList r;
        cajas.first()->setFocus(Qt::TabFocusReason);
        procesarEventos();
        for (int i = 0; i < cajas.size(); ++i) {
            QWidget* f = QApplication::focusWidget();
            if (!f) break;
            r << nombreDe(f) + (enVista(f, ventana) ? QString() : QStringLiteral(" (fuera de vista)"));
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QApplication::sendEvent(f, &tab);
            procesarEventos();
        }
        despues = QApplication::focusWidget();
        return r;
    }

    GuionDialogos dlg;
    plataforma::ListaConsultaGuion lista;
    EstadoInicio inicio;
    std::unique_ptr<frmMDI> principal;
    QMdiArea* area = nullptr;
};

} // namespace

// Each window in each state it can be in: the layout whole, and Tab in the
// screen's order from the first open box to the buttons.
TEST_P(BienesEnPantalla, CadaEstadoSeVeEnteroYTabSigueLaPantalla)
{
    pantallaEsperada();
    auto teclaEn = [](QLineEdit* t, int k, const QString& texto = QString()) {
        t->setFocus();
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, texto);
        QApplication::sendEvent(t, &e);
        procesarEventos();
    };
    struct Caso {
        const char* nombre;
        std::function<QWidget*()> abrir;
        const char* boton; // where Tab goes after the last box: the first open button
    };
    const Caso casos[] = {
        {"0602-nuevo", [&] { return abrir<FrmMA_BienesUso>("MNU_CargaDatos", "FrmMA_BienesUso"); }, "CmdBusoAceptar"},
        // An existing asset chosen by its number: the improvement frame open.
        {"0602-existente",
         [&]() -> QWidget* {
             auto* w = abrir<FrmMA_BienesUso>("MNU_CargaDatos", "FrmMA_BienesUso");
             if (!w) return nullptr;
             lista.respuestas.enqueue(QStringLiteral("3"));
             teclaEn(w->buso(QStringLiteral("CODIGO")), Qt::Key_F5);
             return w->EsNovedad && w->frmBusoNovedades->isVisible() ? w : nullptr;
         },
         "CmdBusoAceptar"},
        // The dialog mode over an account without assets: a new one, the residual value shown.
        {"0602-kardex",
         [&]() -> QWidget* {
             principal->MostrarBienesUso();
             procesarEventos();
             auto* w = qobject_cast<FrmMA_BienesUso*>(ControladorMenu::de(*principal)->servicios().ventanaAbierta(
                 QStringLiteral("FrmMA_BienesUso")));
             return w && !w->EsCargaInicial && w->buso(QStringLiteral("VALOR_RESIDUAL"))->isVisible() ? w : nullptr;
         },
         "CmdBusoAceptar"},
        // Nothing loaded: "&Aceptar" closed.
        {"0608-vacia", [&] { return abrir<FrmMa_BienesUsoModif>("MNU_ConsultaModificacionKardex", "FrmMa_BienesUsoModif"); },
         "CmdCancelar"},
        // An improvement and its sheet loaded: the asset's frames closed, the improvement's open.
        {"0608-mejora",
         [&]() -> QWidget* {
             auto* w = abrir<FrmMa_BienesUsoModif>("MNU_ConsultaModificacionKardex", "FrmMa_BienesUsoModif");
             if (!w) return nullptr;
             w->buso(QStringLiteral("CODIGO"))->setText(QStringLiteral("3"));
             w->buso(QStringLiteral("Novedad_iD"))->setText(QStringLiteral("1"));
             teclaEn(w->buso(QStringLiteral("Novedad_iD")), Qt::Key_Return, QStringLiteral("\r"));
             return w->Cargado && w->frmBusoNovedades->isVisible() ? w : nullptr;
         },
         "CmdConsulta"}, // shown for the code's lookup, left of "&Aceptar"
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget* w = c.abrir();
        ASSERT_TRUE(w) << dlg.ultimo().toStdString();
        enElArea(w);
        EXPECT_EQ(faltasDeDisposicion(w), QStringList());
        capturar(QString::fromLatin1(c.nombre));

        const QList<QLineEdit*> orden = cajasEnOrdenDePantalla(w);
        ASSERT_GE(orden.size(), 3);
        QStringList esperado;
        for (QLineEdit* t : orden) esperado << nombreDe(t);
        QWidget* despues = nullptr;
        EXPECT_EQ(recorrerConTab(w, orden, despues), esperado);
        EXPECT_EQ(despues ? despues->objectName() : QString(), QString::fromLatin1(c.boton));
        capturar(QString::fromLatin1(c.nombre) + QStringLiteral("-al-final"));

        delete w->parentWidget();
        procesarEventos();
    }
}

// The initial load narrowed by the operator as far as it goes: every box still
// shows the whole of a value as long as it takes (the data scroll sideways
// instead, or the window keeps its size), and the box the keyboard goes to is
// brought whole into view.
TEST_P(BienesEnPantalla, EstrechadaCadaCajaMuestraSuValorEntero)
{
    auto* w = abrir<FrmMA_BienesUso>("MNU_CargaDatos", "FrmMA_BienesUso");
    ASSERT_TRUE(w) << dlg.ultimo().toStdString();
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(sub);
    // As small as dragging its corner makes it.
    sub->resize(sub->minimumSizeHint().expandedTo(sub->minimumSize()));
    procesarEventos();
    QStringList cortadas, fueraDeVista;
    for (QLineEdit* t : w->findChildren<QLineEdit*>()) {
        if (!t->isVisible()) continue;
        // The box the keyboard goes to comes whole into view.
        if (t->isEnabled()) {
            t->setFocus(Qt::TabFocusReason);
            procesarEventos();
            if (!enVista(t, w)) fueraDeVista << nombreDe(t);
        }
        // A value as long as the box takes: twelve digits without a limit, twenty at the most.
        const int largo = t->maxLength() >= 32767 ? 12 : std::min(t->maxLength(), 20);
        t->setText(QString(largo, u'8'));
        t->setCursorPosition(largo);
        t->grab(); // the box scrolls its text as it paints
        // With the caret at the end, the first character is still in view.
        if (t->cursorPositionAt(QPoint(2, t->height() / 2)) != 0) cortadas << nombreDe(t);
    }
    EXPECT_EQ(cortadas, QStringList());
    EXPECT_EQ(fueraDeVista, QStringList());
    delete sub;
    procesarEventos();
}

VEXA_AMBOS_MOTORES(BienesEnPantalla);
