// The view field-list window: a new name listed before saving, the lists'
// buttons, the saved order and class read back, predefined names, and a save
// that fails keeping the lists.
#include "AyudaReferencias.h"
#include "BaseDePrueba.h"

#include "ContextoEmpresa.h"
#include "Dialogos.h"
#include "FrmDefVistas.h"
#include "VentanaPrincipalDePrueba.h"
#include "VentanasReferencia.h"
#include "VistasDatos.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

using namespace vexa;
using namespace vexa::prueba;
using namespace vexa::plataforma;

namespace {

class FrmDefVistasPrueba : public BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ctx = std::make_unique<ContextoEmpresa>(con());
        w = std::make_unique<FrmDefVistas>(*ctx);
    }
    void TearDown() override
    {
        w.reset();
        BaseDePrueba::TearDown();
    }
    static QStringList textos(const QListWidget* l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
        return r;
    }
    void nombre(const QString& n)
    {
        w->CmbDefinicion->setEditText(n);
        w->CmbDefinicion_KeyDown(Qt::Key_Return);
    }
    void elegirEn(QListWidget* l, const QString& t)
    {
        const auto items = l->findItems(t, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << t.toStdString();
        l->setCurrentItem(items[0]);
    }
    GuionDialogos dlg;
    std::unique_ptr<ContextoEmpresa> ctx;
    std::unique_ptr<FrmDefVistas> w;
};

TEST_P(FrmDefVistasPrueba, DefinirUnaVistaYLeerlaDeNuevo)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Definición de Atributos Operativos"));
    EXPECT_TRUE(w->OptTipo[3]->isChecked());
    EXPECT_EQ(textos(w->lstTodos), vistas::CamposOfrecidos());
    EXPECT_EQ(w->CmbDefinicion->count(), 4);
    EXPECT_TRUE(w->CmbDefinicion->currentText().isEmpty());

    // Without a name nothing moves.
    elegirEn(w->lstTodos, QStringLiteral("Categoría"));
    w->cmdAgregar->click();
    EXPECT_EQ(w->lstSeleccionado->count(), 0);

    // A new name, answered Yes, is listed before anything is saved.
    dlg.respuestas.clear();
    dlg.respuestas.enqueue(vbYes);
    nombre(QStringLiteral("Sucursal D'Agostino"));
    ASSERT_EQ(dlg.mostrados.size(), 1);
    EXPECT_EQ(dlg.mostrados[0].texto, QStringLiteral("La definicion ingresada no existe, Desea Agregarla?"));
    EXPECT_EQ(dlg.mostrados[0].estilo, vbYesNo | vbQuestion);
    EXPECT_GE(w->CmbDefinicion->findText(QStringLiteral("Sucursal D'Agostino")), 0);
    EXPECT_EQ(contar(con(), QStringLiteral("SELECT COUNT(*) FROM TA_VISTAS WHERE NOMBRE = ?"), {"Sucursal D'Agostino"}), 0);

    w->cmdAgregarTodos->click();
    EXPECT_EQ(w->lstTodos->count(), 0);
    elegirEn(w->lstSeleccionado, QStringLiteral("Limite de Crédito"));
    w->cmdQuitar->click();
    EXPECT_EQ(textos(w->lstTodos), (QStringList{"Limite de Crédito"}));
    elegirEn(w->lstSeleccionado, QStringLiteral("Categoría"));
    w->cmdSubir->click();
    EXPECT_EQ(textos(w->lstSeleccionado), (QStringList{"Categoría", "Condición de Compra Venta"}));
    EXPECT_EQ(w->lstSeleccionado->currentItem()->text(), QStringLiteral("Categoría"));
    w->cmdBajar->click();
    w->cmdBajar->click(); // already last: stays
    w->cmdSubir->click();
    EXPECT_EQ(textos(w->lstSeleccionado), (QStringList{"Categoría", "Condición de Compra Venta"}));
    w->OptTipo[1]->setChecked(true);
    w->CmdAceptar->click();

    // Saved; the window starts again.
    EXPECT_EQ(vistas::LeerVista(con(), QStringLiteral("Sucursal D'Agostino")).campos,
              (QStringList{"Categoría", "Condición de Compra Venta"}));
    EXPECT_TRUE(w->OptTipo[3]->isChecked());
    EXPECT_EQ(w->lstSeleccionado->count(), 0);
    EXPECT_EQ(w->CmbDefinicion->count(), 5);

    // Read back from the list of names.
    const int i = w->CmbDefinicion->findText(QStringLiteral("Sucursal D'Agostino"));
    w->CmbDefinicion->setCurrentIndex(i);
    emit w->CmbDefinicion->activated(i);
    EXPECT_EQ(textos(w->lstSeleccionado), (QStringList{"Categoría", "Condición de Compra Venta"}));
    EXPECT_EQ(textos(w->lstTodos), (QStringList{"Limite de Crédito"}));
    EXPECT_TRUE(w->OptTipo[1]->isChecked());
    EXPECT_EQ(dlg.mostrados.size(), 1);
}

TEST_P(FrmDefVistasPrueba, VistaSinCamposYNombresPredefinidos)
{
    dlg.respuestas.clear();
    dlg.respuestas.enqueue(vbNo);
    nombre(QStringLiteral("Otra"));
    EXPECT_EQ(w->CmbDefinicion->findText(QStringLiteral("Otra")), -1);

    nombre(QStringLiteral("bancos")); // an existing name, any case
    EXPECT_TRUE(w->OptTipo[2]->isChecked());
    EXPECT_EQ(w->lstSeleccionado->count(), 0);
    w->CmdAceptar->click();
    EXPECT_EQ(dlg.ultimo(), QStringLiteral("No se puede modificar la vista seleccionada, puesto que es una vista predefinida"));
    EXPECT_EQ(dlg.mostrados.last().estilo, vbCritical);

    // Mayoristas without fields: one row with an empty field keeps its class.
    nombre(QStringLiteral("Mayoristas"));
    EXPECT_EQ(w->lstSeleccionado->count(), 2);
    w->cmdQuitartodos->click();
    w->OptTipo[0]->setChecked(true);
    w->CmdAceptar->click();
    EXPECT_EQ(contar(con(), QStringLiteral("SELECT COUNT(*) FROM TA_VISTAS WHERE NOMBRE = 'Mayoristas' AND CAMPO = ''")), 1);
    EXPECT_EQ(contar(con(), QStringLiteral("SELECT COUNT(*) FROM TA_VISTAS WHERE NOMBRE = 'Mayoristas'")), 1);
    nombre(QStringLiteral("Mayoristas"));
    EXPECT_EQ(w->lstSeleccionado->count(), 0);
    EXPECT_EQ(w->lstTodos->count(), 3);
    EXPECT_TRUE(w->OptTipo[0]->isChecked());
}

TEST_P(FrmDefVistasPrueba, UnaFallaAlGuardarConservaDefinicionYListas)
{
    nombre(QStringLiteral("Mayoristas"));
    elegirEn(w->lstTodos, QStringLiteral("Condición de Compra Venta"));
    w->cmdAgregar->click();
    fallaEn(con(), QStringLiteral("TA_VISTAS"), QStringLiteral("INSERT"));
    w->CmdAceptar->click();
    // The program's message; the engine's text (the trigger's) goes to the error log only.
    EXPECT_TRUE(dlg.ultimo().contains(QStringLiteral("La base de datos "))) << dlg.ultimo().toStdString();
    EXPECT_FALSE(dlg.ultimo().contains(QStringLiteral("falla inyectada"))) << dlg.ultimo().toStdString();
    EXPECT_EQ(vistas::LeerVista(con(), QStringLiteral("Mayoristas")).campos, (QStringList{"Categoría", "Limite de Crédito"}));
    EXPECT_EQ(textos(w->lstSeleccionado), (QStringList{"Categoría", "Limite de Crédito", "Condición de Compra Venta"}));
    EXPECT_EQ(w->CmbDefinicion->currentText(), QStringLiteral("Mayoristas"));
}

VEXA_AMBOS_MOTORES(FrmDefVistasPrueba);

// Opened by its menu command and driven with keys: a name that begins like a
// stored view ("Mayor", "Mayoristas" is of class Cliente) stays as typed, and
// leaving the name box to move fields reads no stored view back, even one
// whose whole name was typed: the class stays Ninguno until the operator
// changes it, and the view is saved so.
TEST_P(FrmDefVistasPrueba, LaClaseNoCambiaSinQueElOperadorLaToque)
{
    registrarVentanasReferencia();
    VentanaPrincipalDePrueba principal;
    ASSERT_TRUE(principal.cargada);
    auto* v = principal.abrir<FrmDefVistas>(QStringLiteral("MNU_VistasDatosAdicionales"), QStringLiteral("FrmDefVistas"));
    ASSERT_TRUE(v);
    QLineEdit* caja = v->CmbDefinicion->lineEdit();
    const auto moverPrimero = [&] {
        v->lstTodos->setFocus();
        tecla(v->lstTodos, Qt::Key_Home);
        tecla(v->cmdAgregar, Qt::Key_Space);
    };
    // Typed and left without Enter: nothing of "Clientes" is read.
    caja->setFocus();
    escribir(caja, QStringLiteral("Clientes"));
    moverPrimero();
    EXPECT_EQ(v->CmbDefinicion->currentText(), QStringLiteral("Clientes"));
    EXPECT_EQ(v->tipoElegido(), QStringLiteral("NN"));
    EXPECT_EQ(textos(v->lstSeleccionado), QStringList{vistas::CamposOfrecidos()[0]});

    // A new name that begins like a stored one, confirmed with Enter; the keys
    // go where the keyboard is, the list box (its text box passes them on).
    caja->setFocus();
    QWidget* foco = QApplication::focusWidget();
    ASSERT_EQ(foco, v->CmbDefinicion);
    tecla(foco, Qt::Key_A, QString(), Qt::ControlModifier);
    escribir(foco, QStringLiteral("Mayor"));
    EXPECT_EQ(v->CmbDefinicion->currentText(), QStringLiteral("Mayor"));
    dlg.respuestas.enqueue(vbYes);
    tecla(foco, Qt::Key_Return);
    EXPECT_EQ(dlg.ultimo(), QStringLiteral("La definicion ingresada no existe, Desea Agregarla?"));
    EXPECT_EQ(v->CmbDefinicion->currentText(), QStringLiteral("Mayor"));
    moverPrimero();
    moverPrimero();
    EXPECT_EQ(v->tipoElegido(), QStringLiteral("NN"));
    EXPECT_EQ(textos(v->lstSeleccionado), (QStringList{vistas::CamposOfrecidos()[0], vistas::CamposOfrecidos()[1]}));
    tecla(v->CmdAceptar, Qt::Key_Space);
    EXPECT_EQ(contar(con(), QStringLiteral("SELECT COUNT(*) FROM TA_VISTAS WHERE NOMBRE = 'Mayor' AND TIPOVISTA = 'NN'")), 2);
    EXPECT_EQ(vistas::LeerVista(con(), QStringLiteral("Mayoristas")).campos, (QStringList{"Categoría", "Limite de Crédito"}));
    EXPECT_EQ(dlg.mostrados.size(), 1);
}

// "&Actualizar" over a stored view the lists do not show (its name typed, no
// Enter) asks before its fields go, No the default: No, Enter on the real box
// and Escape write nothing and leave the window as the operator left it; Sí
// replaces the view. Another form of a stored name ("SEÑOR" for "Señor") is
// that view; a view read back with Enter, or a new name, is saved as before.
// The window is opened by its menu command for each case and driven by keys.
TEST_P(FrmDefVistasPrueba, ActualizarPreguntaAntesDeReemplazarUnaVistaNoAbierta)
{
    con().Insertar("TA_VISTAS", {{"NOMBRE", QStringLiteral("Señor")}, {"CAMPO", QStringLiteral("Categoría")}, {"TIPOVISTA", "CL"}});
    registrarVentanasReferencia();
    VentanaPrincipalDePrueba principal;
    ASSERT_TRUE(principal.cargada);
    const auto guardado = [&](const QString& deLaVista, bool suyas) {
        QStringList r;
        for (const Fila& f : con().ObtenerRecordset(QStringLiteral("SELECT NOMBRE, CAMPO, TIPOVISTA FROM TA_VISTAS ORDER BY ID")).todas())
            if ((f.texto(0).trimmed().compare(deLaVista, Qt::CaseInsensitive) == 0) == suyas) r << f.texto(0).trimmed() + u'|' + f.texto(1).trimmed() + u'|' + f.texto(2).trimmed();
        return r;
    };
    const QString mayoristas = QStringLiteral("La vista Mayoristas ya existe con 2 campos. ¿Desea reemplazarla?");
    enum Respuesta { Ninguna, Si, No, Enter, Escape };
    struct Caso { const char* nombre; const char* abierta; const char* tecleado; Respuesta respuesta; QString pregunta; };
    const Caso casos[] = {
        {"No", nullptr, "mayoristas", No, mayoristas},
        {"Enter", nullptr, "mayoristas", Enter, mayoristas},
        {"Escape", nullptr, "mayoristas", Escape, mayoristas},
        {"abierta otra", "Señor", "Mayoristas", No, mayoristas},
        {"otra forma del nombre", nullptr, "SEÑOR", No, QStringLiteral("La vista Señor ya existe con 1 campo. ¿Desea reemplazarla?")},
        {"Sí", nullptr, "mayoristas", Si, mayoristas},
        {"abierta con Enter", "SEÑOR", nullptr, Ninguna, QString()},
        {"nueva", nullptr, "Minoristas", Ninguna, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dlg.mostrados.clear();
        QPointer<FrmDefVistas> v = principal.abrir<FrmDefVistas>(QStringLiteral("MNU_VistasDatosAdicionales"), QStringLiteral("FrmDefVistas"));
        ASSERT_TRUE(v);
        QComboBox* nombre = v->CmbDefinicion;
        nombre->setFocus();
        if (c.abierta) {
            escribir(nombre, QString::fromUtf8(c.abierta));
            tecla(nombre, Qt::Key_Return);
            ASSERT_TRUE(dlg.mostrados.isEmpty()) << dlg.ultimo().toStdString();
        }
        if (c.tecleado) {
            tecla(nombre, Qt::Key_A, QString(), Qt::ControlModifier);
            escribir(nombre, QString::fromUtf8(c.tecleado));
        }
        const QString vista = nombre->currentText();
        v->cmdAgregarTodos->setFocus();
        tecla(v->cmdAgregarTodos, Qt::Key_Space);
        ASSERT_EQ(v->lstSeleccionado->count(), 3);
        const QStringList suyas = guardado(vista, true), otras = guardado(vista, false);

        std::optional<CajasRespondidasConEnter> cajas;
        if (c.respuesta == Enter || c.respuesta == Escape) cajas.emplace(c.respuesta == Enter ? Qt::Key_Return : Qt::Key_Escape);
        if (c.respuesta == Si || c.respuesta == No) dlg.respuestas.enqueue(c.respuesta == Si ? vbYes : vbNo);
        v->CmdAceptar->setFocus();
        tecla(v->CmdAceptar, Qt::Key_Space);
        EXPECT_EQ(cajas ? cajas->textos : dlg.textosMostrados(), c.pregunta.isEmpty() ? QStringList() : QStringList{c.pregunta});
        if (c.respuesta == Si || c.respuesta == No) {
            ASSERT_EQ(dlg.mostrados.size(), 1);
            EXPECT_EQ(dlg.mostrados[0].estilo, vbYesNo | vbQuestion | vbDefaultButton2);
            EXPECT_EQ(dlg.mostrados[0].titulo, QStringLiteral("Aviso al operador"));
        }
        cajas.reset();
        dlg.respuestas.clear();

        EXPECT_EQ(guardado(vista, false), otras);
        if (c.respuesta == Ninguna || c.respuesta == Si) {
            // Replaced whole: the three fields, none of the old beside them.
            EXPECT_EQ(guardado(vista, true).size(), 3);
            EXPECT_EQ(vistas::LeerVista(con(), vista).campos.size(), 3);
            EXPECT_EQ(v->CmbDefinicion->currentText(), QString());
            EXPECT_EQ(v->lstSeleccionado->count(), 0);
        } else {
            EXPECT_EQ(guardado(vista, true), suyas);
            EXPECT_EQ(v->CmbDefinicion->currentText(), vista);
            EXPECT_EQ(v->lstSeleccionado->count(), 3);
        }
        v->CmdCancelar->setFocus();
        tecla(v->CmdCancelar, Qt::Key_Space);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(v);
    }
}

} // namespace
