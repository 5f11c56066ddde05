// The view field lists: read back in stored order with their type, a view
// without fields, predefined names, a re-save and a save that fails.
#include "AyudaReferencias.h"
#include "BaseDePrueba.h"

#include "VistasDatos.h"

using namespace vexa;
using namespace vexa::prueba;
using namespace vexa::vistas;

namespace {

class Vistas : public BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
    QStringList filas(const QString& nombre)
    {
        QStringList r;
        for (const Fila& f : con().ObtenerRecordset(QStringLiteral("SELECT NOMBRE, CAMPO, TIPOVISTA FROM TA_VISTAS "
                                                                   "WHERE NOMBRE = ? ORDER BY ID"),
                                                    {nombre})
                                 .todas())
            r << f.texto(0).trimmed() + u'|' + f.texto(1).trimmed() + u'|' + f.texto(2).trimmed();
        return r;
    }
};

TEST_P(Vistas, LasVistasDeLaEmpresaDeDemostracion)
{
    EXPECT_EQ(NombresVistas(con()), (QStringList{"Bancos", "Clientes", "Mayoristas", "Proveedores"}));
    const DefinicionVista c = LeerVista(con(), QStringLiteral("clientes"));
    EXPECT_EQ(c.campos, CamposOfrecidos());
    EXPECT_EQ(c.tipo, QStringLiteral("CL"));
    const DefinicionVista b = LeerVista(con(), QStringLiteral("Bancos"));
    EXPECT_TRUE(b.campos.isEmpty());
    EXPECT_EQ(b.tipo, QStringLiteral("BN"));
    const DefinicionVista n = LeerVista(con(), QStringLiteral("Ninguna"));
    EXPECT_TRUE(n.campos.isEmpty());
    EXPECT_TRUE(n.tipo.isEmpty());
}

TEST_P(Vistas, GuardarReemplazaLaDefinicionEnSuOrden)
{
    GuardarVista(con(), QStringLiteral("  Sucursal O'Higgins "),
                 {QStringLiteral("Categoría"), QStringLiteral("  "), QStringLiteral("Condición de Compra Venta")}, QStringLiteral("PR"));
    EXPECT_EQ(filas(QStringLiteral("Sucursal O'Higgins")),
              (QStringList{"Sucursal O'Higgins|Categoría|PR", "Sucursal O'Higgins|Condición de Compra Venta|PR"}));
    // A re-save drops the fields taken out and keeps the new order.
    GuardarVista(con(), QStringLiteral("Sucursal O'Higgins"), {QStringLiteral("Limite de Crédito"), QStringLiteral("Categoría")},
                 QStringLiteral("CL"));
    const DefinicionVista d = LeerVista(con(), QStringLiteral("Sucursal O'Higgins"));
    EXPECT_EQ(d.campos, (QStringList{"Limite de Crédito", "Categoría"}));
    EXPECT_EQ(d.tipo, QStringLiteral("CL"));
    EXPECT_EQ(CamposDisponibles(d.campos), (QStringList{"Condición de Compra Venta"}));
    // Without fields: one row with an empty field keeps the name and the type.
    GuardarVista(con(), QStringLiteral("Sucursal O'Higgins"), {}, QStringLiteral("BN"));
    EXPECT_EQ(filas(QStringLiteral("Sucursal O'Higgins")), (QStringList{"Sucursal O'Higgins||BN"}));
    EXPECT_EQ(contar(con(), QStringLiteral("SELECT COUNT(*) FROM TA_VISTAS WHERE NOMBRE = ? AND CAMPO = ''"), {"Sucursal O'Higgins"}), 1);
    EXPECT_TRUE(NombresVistas(con()).contains(QStringLiteral("Sucursal O'Higgins")));
    // An empty name does nothing.
    const int antes = contar(con(), QStringLiteral("SELECT COUNT(*) FROM TA_VISTAS"));
    GuardarVista(con(), QStringLiteral("   "), {QStringLiteral("Categoría")}, QStringLiteral("NN"));
    EXPECT_EQ(contar(con(), QStringLiteral("SELECT COUNT(*) FROM TA_VISTAS")), antes);
}

TEST_P(Vistas, NombresPredefinidosEnCualquierCaja)
{
    const QStringList antes = filas(QStringLiteral("Clientes"));
    for (const char* n : {"Clientes", "cLIENTES", " proveedores ", "BANCOS"}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(EsVistaPredefinida(QString::fromLatin1(n)));
        try {
            GuardarVista(con(), QString::fromLatin1(n), {}, QStringLiteral("NN"));
            ADD_FAILURE() << "guardada";
        } catch (const ErrorVexa& e) {
            EXPECT_EQ(e.descripcion(), MensajeVistaPredefinida());
        }
    }
    EXPECT_FALSE(EsVistaPredefinida(QStringLiteral("Clientes VIP")));
    EXPECT_EQ(filas(QStringLiteral("Clientes")), antes);
}

// Rows written by another program carry blanks around the view's name, in
// any case: the name is listed once, its fields are read once each whatever
// form they are stored under, and a save replaces every form of it, other
// views untouched.
TEST_P(Vistas, NombreConBlancosEscritoPorOtroPrograma)
{
    struct Fila { const char* nombre; const char* campo; };
    const Fila filasDeOtro[] = {
        {" Mayoristas", "Categoría"}, {" MAYORISTAS ", "Condición de Compra Venta"}, {"mayoristas  ", "Limite de Crédito"}};
    for (const Fila& f : filasDeOtro)
        con().Insertar("TA_VISTAS", {{"NOMBRE", f.nombre}, {"CAMPO", QString::fromUtf8(f.campo)}, {"TIPOVISTA", "CL"}});
    const QString deMayoristas = QStringLiteral("SELECT COUNT(*) FROM TA_VISTAS WHERE UPPER(TRIM(NOMBRE)) = 'MAYORISTAS'");
    const QString deOtras = QStringLiteral("SELECT COUNT(*) FROM TA_VISTAS WHERE UPPER(TRIM(NOMBRE)) <> 'MAYORISTAS'");
    ASSERT_EQ(contar(con(), deMayoristas), 5);
    const int otras = contar(con(), deOtras);
    EXPECT_EQ(NombresVistas(con()), (QStringList{"Bancos", "Clientes", "Mayoristas", "Proveedores"}));
    for (const char* n : {"Mayoristas", " mayoristas ", "MAYORISTAS"}) {
        const DefinicionVista d = LeerVista(con(), QString::fromLatin1(n));
        EXPECT_EQ(d.campos, (QStringList{"Categoría", "Limite de Crédito", "Condición de Compra Venta"})) << n;
        EXPECT_EQ(d.tipo, QStringLiteral("CL")) << n;
    }
    GuardarVista(con(), QStringLiteral("Mayoristas"), {QStringLiteral("Categoría")}, QStringLiteral("PR"));
    EXPECT_EQ(contar(con(), deMayoristas), 1);
    EXPECT_EQ(filas(QStringLiteral("Mayoristas")), QStringList{"Mayoristas|Categoría|PR"});
    EXPECT_EQ(contar(con(), deOtras), otras);
    EXPECT_EQ(NombresVistas(con()), (QStringList{"Bancos", "Clientes", "Mayoristas", "Proveedores"}));
}

// A name whose letters differ in case beyond a..z ("Señor", "SEÑOR", or its
// "ñ" written as "n" and a tilde by another program) is one view on both
// engines, as the list has always shown it: each form reads the same fields,
// the list shows it once as first stored, and a save under another form
// replaces every row of it, no field of the old left beside the new. Names
// that differ otherwise ("Senor", "Señora") stay apart.
TEST_P(Vistas, UnNombreEnOtraCajaEsLaMismaVista)
{
    const QString nfd = QStringLiteral("Sen\u0303or");
    struct Guardada { QString nombre; const char* campo; const char* tipo; };
    const Guardada guardadas[] = {
        {"Señor", "Categoría", "CL"}, {"Señor", "Limite de Crédito", "CL"}, {"ÁRBOL", "Categoría", "PR"},
        {"Senor", "Categoría", "BN"}, {"Señora", "Limite de Crédito", "NN"}, {"Straße", "Categoría", "PR"},
        {"STRASSE", "Limite de Crédito", "PR"}, {" SEÑOR ", "Categoría", "CL"}, {nfd, "Condición de Compra Venta", "CL"},
    };
    for (const Guardada& f : guardadas)
        con().Insertar("TA_VISTAS", {{"NOMBRE", f.nombre}, {"CAMPO", QString::fromUtf8(f.campo)}, {"TIPOVISTA", QString::fromLatin1(f.tipo)}});
    // Each name once (the order of names beyond a..z is the engine's).
    const auto ordenados = [](QStringList l) {
        l.sort();
        return l;
    };
    const QStringList demo{"Bancos", "Clientes", "Mayoristas", "Proveedores"};
    EXPECT_EQ(ordenados(NombresVistas(con())), ordenados(demo + QStringList{"Señor", "ÁRBOL", "Senor", "Señora", "Straße"}));

    const QStringList deSenor{"Categoría", "Limite de Crédito", "Condición de Compra Venta"};
    struct Caso { QString pedido; const char* nombre; QStringList campos; const char* tipo; };
    const Caso casos[] = {
        {"Señor", "Señor", deSenor, "CL"},
        {"SEÑOR", "Señor", deSenor, "CL"},
        {" señor ", "Señor", deSenor, "CL"},
        {nfd.toUpper(), "Señor", deSenor, "CL"},
        {"árbol", "ÁRBOL", {"Categoría"}, "PR"},
        {"SENOR", "Senor", {"Categoría"}, "BN"},
        {"SEÑORA", "Señora", {"Limite de Crédito"}, "NN"},
        {"strasse", "Straße", {"Categoría", "Limite de Crédito"}, "PR"},
        {"Señores", "", {}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedido.toStdString());
        const DefinicionVista d = LeerVista(con(), c.pedido);
        EXPECT_EQ(d.nombre, QString::fromUtf8(c.nombre));
        EXPECT_EQ(d.campos, c.campos);
        EXPECT_EQ(d.tipo, QString::fromLatin1(c.tipo));
    }

    // The rows as stored, each name byte for byte (the engine's equality may fold).
    const auto guardadasCon = [&](const QStringList& formas) {
        QStringList r;
        for (const Fila& f : con().ObtenerRecordset(QStringLiteral("SELECT NOMBRE, CAMPO, TIPOVISTA FROM TA_VISTAS ORDER BY ID")).todas())
            if (formas.contains(f.texto(0).trimmed())) r << f.texto(0).trimmed() + u'|' + f.texto(1).trimmed() + u'|' + f.texto(2).trimmed();
        return r;
    };
    const QStringList otras{"Senor", "Señora", "ÁRBOL", "Straße", "STRASSE", "Mayoristas"};
    const QStringList antes = guardadasCon(otras);
    GuardarVista(con(), QStringLiteral("SEÑOR"), {QStringLiteral("Condición de Compra Venta")}, QStringLiteral("PR"));
    EXPECT_EQ(guardadasCon({"Señor", "SEÑOR", nfd}), QStringList{"SEÑOR|Condición de Compra Venta|PR"});
    EXPECT_EQ(guardadasCon(otras), antes);
    const DefinicionVista d = LeerVista(con(), QStringLiteral("señor"));
    EXPECT_EQ(d.campos, QStringList{"Condición de Compra Venta"});
    EXPECT_EQ(d.tipo, QStringLiteral("PR"));
    EXPECT_EQ(ordenados(NombresVistas(con())), ordenados(demo + QStringList{"SEÑOR", "ÁRBOL", "Senor", "Señora", "Straße"}));
}

TEST(PreguntaReemplazarVista, NombraLaVistaYSusCampos)
{
    EXPECT_EQ(PreguntaReemplazarVista(QStringLiteral("Mayoristas"), 2), "La vista Mayoristas ya existe con 2 campos. ¿Desea reemplazarla?");
    EXPECT_EQ(PreguntaReemplazarVista(QStringLiteral("Señor"), 1), "La vista Señor ya existe con 1 campo. ¿Desea reemplazarla?");
    EXPECT_EQ(PreguntaReemplazarVista(QStringLiteral("Vacía"), 0), "La vista Vacía ya existe con 0 campos. ¿Desea reemplazarla?");
}

TEST_P(Vistas, UnaFallaConservaLaDefinicionGuardada)
{
    const QStringList antes = filas(QStringLiteral("Mayoristas"));
    fallaEn(con(), QStringLiteral("TA_VISTAS"), QStringLiteral("INSERT"));
    EXPECT_THROW(GuardarVista(con(), QStringLiteral("Mayoristas"), {QStringLiteral("Categoría")}, QStringLiteral("NN")), ErrorBD);
    EXPECT_FALSE(con().enTransaccion());
    EXPECT_EQ(filas(QStringLiteral("Mayoristas")), antes);
}

TEST(CamposDisponibles, SeCompruebanDentroDeLosElegidos)
{
    EXPECT_EQ(CamposDisponibles({}), CamposOfrecidos());
    EXPECT_EQ(CamposDisponibles({QStringLiteral("categoría")}),
              (QStringList{"Condición de Compra Venta", "Limite de Crédito"}));
}

VEXA_AMBOS_MOTORES(Vistas);

} // namespace
