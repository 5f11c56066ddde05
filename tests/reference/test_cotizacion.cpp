// The daily rate table without windows: what the rate grid shows, a row's
// rates written back, and the prompt's rate of one currency on one day.
#include "BaseDePrueba.h"
#include "ContextoEmpresa.h"
#include "Cotizaciones.h"
#include "Ejercicios.h"
#include "Progreso.h"

using namespace vexa;
using namespace vexa::prueba;
using namespace vexa::cotizacion;

namespace {

// Clears the setting first so cases never pile up rows under one key; a null value leaves the key
// missing altogether, which the blank-or-missing case below relies on.
void fijar(Conexion& c, const QString& clave, const QVariant& valor)
{
    c.EjecutarSQL("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ?", {clave});
    if (!valor.isNull()) c.Insertar("TA_CONFIGURACION", {{"CLAVE", clave}, {"VALOR", valor}});
}

// Inserts a rate row with FECHA_HORA and the five columns Moneda1 to Moneda5, then reads the new
// row's id back as the table's largest ID.
qint64 dia(Conexion& c, const QDateTime& fh, const QList<QVariant>& tasas)
{
    Valores v{{"FECHA_HORA", fh}};
    // Entries past the list's end or null become NULL columns: {"1", "2.5"} fills Moneda1=1 and
    // Moneda2=2.5 and leaves Moneda3 to Moneda5 empty.
    for (int i = 0; i < 5; ++i)
        v.push_back({QStringLiteral("Moneda%1").arg(i + 1), i < tasas.size() && !tasas[i].isNull()
                                                                ? QVariant::fromValue(*Moneda::parsear(tasas[i].toString()))
                                                                : QVariant()});
    c.Insertar("TA_COTIZACION", v);
    return c.Escalar("SELECT MAX(ID) FROM TA_COTIZACION").toLongLong();
}

// Flattens a row to "day=rate/rate/…" with "-" for an empty rate, e.g. "09/03/2027=1/2/-/-/-", so
// a whole row is compared as one string.
QString textoFila(const FilaCotizacion& f)
{
    QStringList t;
    for (const auto& m : f.tasas) t << (m ? TextoTasa(m) : QStringLiteral("-"));
    return TextoDia(f.fechaHora) + "=" + t.join('/');
}

// Keeps the order LeerCotizaciones returned, so the expected lists check the row order as well as
// the contents.
QStringList textos(const std::vector<FilaCotizacion>& v)
{
    QStringList r;
    for (const auto& f : v) r << textoFila(f);
    return r;
}

// Fixture with no extra setup; VEXA_AMBOS_MOTORES below runs its tests on both engines.
class Cotizacion : public BaseDePrueba {};

} // namespace

// Rates are held in units of ten-thousandths: "1,5" and "1.5" both give 15000, and "0.00005" gives
// 1. A stray character or a second separator ("1.5x", "1,2,3") gives no value.
TEST(CotizacionTextos, TextosYLectura)
{
    struct Caso { QString texto; std::optional<qint64> unidades; };
    const Caso casos[] = {
        {"1,5", 15000}, {"1.5", 15000}, {" 7 ", 70000}, {"-2.25", -22500}, {"0.00005", 1},
        {"", std::nullopt}, {"  ", std::nullopt}, {"abc", std::nullopt}, {"1.5x", std::nullopt}, {"1,2,3", std::nullopt},
    };
    // Presence is compared first; units are compared only when both sides have a value.
    for (const auto& c : casos) {
        const auto m = LeerTasa(c.texto);
        EXPECT_EQ(m.has_value(), c.unidades.has_value()) << c.texto.toStdString();
        if (m && c.unidades) EXPECT_EQ(m->unidades(), *c.unidades) << c.texto.toStdString();
    }
    // TextoTasa drops trailing zeros (15000 gives "1.5", 1 gives "0.0001"), shows zero as "0" and
    // no value as "".
    EXPECT_EQ(TextoTasa(Moneda::desdeUnidades(15000)), "1.5");
    EXPECT_EQ(TextoTasa(Moneda::entero(1050)), "1050");
    EXPECT_EQ(TextoTasa(Moneda::desdeUnidades(1)), "0.0001");
    EXPECT_EQ(TextoTasa(Moneda()), "0");
    EXPECT_EQ(TextoTasa(Moneda::desdeUnidades(-22500)), "-2.25");
    EXPECT_EQ(TextoTasa(std::nullopt), "");
    // TextoDia shows the time only when it is not midnight, and the seconds only when they are not
    // zero.
    EXPECT_EQ(TextoDia(QDateTime(QDate(2027, 3, 5), QTime(0, 0))), "05/03/2027");
    EXPECT_EQ(TextoDia(QDateTime(QDate(2027, 3, 5), QTime(14, 30))), "05/03/2027 14:30");
    EXPECT_EQ(TextoDia(QDateTime(QDate(2027, 3, 5), QTime(14, 30, 5))), "05/03/2027 14:30:05");

    // UsaMultiplesMonedas trims the setting and ignores case; a blank setting counts as no.
    EXPECT_TRUE(UsaMultiplesMonedas("si"));
    EXPECT_TRUE(UsaMultiplesMonedas(" SI "));
    EXPECT_FALSE(UsaMultiplesMonedas("NO"));
    EXPECT_FALSE(UsaMultiplesMonedas(" "));
}

// ValidarCotizacion returns an empty message on acceptance, writing the units into its second
// argument. A negative value is reported before the maximum is checked, so "-1000000000" gets the
// negative message.
TEST(CotizacionTextos, AceptacionDelPrompt)
{
    EXPECT_EQ(mensajes::negativa(), "La cotización no puede ser negativa");
    EXPECT_EQ(mensajes::excedeMaximo(), "El campo cotización supera el importe máximo de 999.999.999,9999");
    struct Caso { QString texto; QString mensaje; qint64 unidades; };
    const Caso casos[] = {
        {"0", mensajes::cero(), 0},
        {"0.00", mensajes::cero(), 0},
        {"0,0", mensajes::cero(), 0},
        {"", mensajes::noNumerica(), 0},
        {"abc", mensajes::noNumerica(), 0},
        {"-3.5", mensajes::negativa(), 0},
        {"-0,0001", mensajes::negativa(), 0},
        {"-1000000000", mensajes::negativa(), 0}, // beyond the maximum, but negative first
        {"1000000000", mensajes::excedeMaximo(), 0},
        {"1.8e15", mensajes::excedeMaximo(), 0},
        {"999999999,9999", "", 9999999999999},
        {"0,0001", "", 1},
        {"1050,25", "", 10502500},
    };
    for (const auto& c : casos) {
        // m starts at a value no accepted case expects, so a matching result shows
        // ValidarCotizacion wrote it.
        Moneda m = Moneda::entero(99);
        EXPECT_EQ(ValidarCotizacion(c.texto, &m), c.mensaje) << c.texto.toStdString();
        if (c.mensaje.isEmpty()) EXPECT_EQ(m.unidades(), c.unidades) << c.texto.toStdString();
    }
}

// Rows run newest first, from the first day through today by calendar day. 28/02 at 23:59 is
// before the range, 10/03 at 14:30 counts as today, and 11/03 is left out.
TEST_P(Cotizacion, FilasDelRangoPorDiaCalendario)
{
    const QDate hoy(2027, 3, 10);
    dia(con(), QDateTime(QDate(2027, 2, 28), QTime(23, 59)), {"9"}); // before "[FECHA DESDE]"
    dia(con(), QDateTime(QDate(2027, 3, 1), QTime(0, 0)), {"1", "2.5", QVariant(), "4", "5"});
    dia(con(), QDateTime(QDate(2027, 3, 9), QTime(0, 0)), {"1", "2"});
    dia(con(), QDateTime(QDate(2027, 3, 10), QTime(14, 30)), {"1", "3"}); // today, after midnight: shown
    dia(con(), QDateTime(QDate(2027, 3, 11), QTime(0, 0)), {"1", "4"});   // after today
    const QStringList esperado{"10/03/2027 14:30=1/3/-/-/-", "09/03/2027=1/2/-/-/-", "01/03/2027=1/2.5/-/4/5"};
    EXPECT_EQ(textos(LeerCotizaciones(con(), QDate(2027, 3, 1), hoy)), esperado);
    // No lower bound.
    EXPECT_EQ(textos(LeerCotizaciones(con(), QDate(), hoy)).size(), 4);

    // "[FECHA DESDE]" read day first; blank or missing: the active year's first day.
    con().Insertar("MV_EJERCICIOS", {{"PERIODO", 4}, {"DESCRIPCION", "E4"}, {"[FECHA DESDE]", QDate(2027, 2, 1)},
                                     {"[FECHA HASTA]", QDate(2028, 1, 31)}});
    // PrimerDiaMostrado reads the setting day first (dd/MM/yyyy). A blank or missing setting falls
    // back to period 4's own start, 01/02/2027.
    struct Caso { QVariant valor; QDate primero; };
    const Caso casos[] = {
        {"01/03/2027", QDate(2027, 3, 1)}, {"05/02/2027", QDate(2027, 2, 5)}, {" ", QDate(2027, 2, 1)},
        {QVariant(), QDate(2027, 2, 1)},
    };
    for (const auto& c : casos) {
        fijar(con(), "[FECHA DESDE]", c.valor);
        // A fresh context is built after each fijar so it reads the setting just stored.
        ContextoEmpresa ctx(con());
        ctx.setPeriodoActivo("4");
        EXPECT_EQ(PrimerDiaMostrado(ctx), c.primero) << c.valor.toString().toStdString();
    }
}

// GrabarTasa updates one currency column of one row by id and returns the rows changed.
TEST_P(Cotizacion, GrabarTasaPorIdSoloEsaMoneda)
{
    const qint64 id = dia(con(), QDateTime(QDate(2027, 3, 5), QTime(14, 30)), {"1", "2", QVariant(), "4", "5"});
    const qint64 otro = dia(con(), QDateTime(QDate(2027, 5, 3), QTime(0, 0)), {"1", "1", "1", "1", "1"});
    // Another station changed EUROS since the window read the row: writing
    // DÓLARES leaves it as that station stored it.
    con().EjecutarSQL("UPDATE TA_COTIZACION SET Moneda4 = ? WHERE ID = ?", {QVariant::fromValue(Moneda::entero(7)), id});
    EXPECT_EQ(GrabarTasa(con(), id, 2, *Moneda::parsear("1.5")), 1);
    EXPECT_EQ(GrabarTasa(con(), id, 3, *Moneda::parsear("1480.5")), 1); // an empty rate gets its first value
    auto f = con().PrimeraFila("SELECT * FROM TA_COTIZACION WHERE ID = ?", {id});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->fechaHora("FECHA_HORA"), QDateTime(QDate(2027, 3, 5), QTime(14, 30)));
    EXPECT_EQ(f->moneda("Moneda1"), Moneda::entero(1));
    EXPECT_EQ(f->moneda("Moneda2"), *Moneda::parsear("1.5"));
    EXPECT_EQ(f->moneda("Moneda3"), *Moneda::parsear("1480.5"));
    EXPECT_EQ(f->moneda("Moneda4"), Moneda::entero(7));
    EXPECT_EQ(f->moneda("Moneda5"), Moneda::entero(5));
    EXPECT_EQ(con().PrimeraFila("SELECT Moneda2 FROM TA_COTIZACION WHERE ID = ?", {otro})->moneda("Moneda2"), Moneda::entero(1));
    // An id with no row changes nothing and returns 0.
    EXPECT_EQ(GrabarTasa(con(), 999999, 2, Moneda::entero(1)), 0);
    // Currencies 0 and 6 fall outside 1..5 and return 0; the count that follows shows no row took
    // the value 9.
    for (int fuera : {0, 6}) EXPECT_EQ(GrabarTasa(con(), id, fuera, Moneda::entero(9)), 0);
    EXPECT_EQ(con().Escalar("SELECT COUNT(*) FROM TA_COTIZACION WHERE Moneda1 = ? OR Moneda5 = ?",
                            {QVariant::fromValue(Moneda::entero(9)), QVariant::fromValue(Moneda::entero(9))}).toInt(), 0);
}

// TasaDelDia matches by calendar day, whatever the stored time. An empty rate, a day without a
// row, an invalid date or currency 6 all give no value, shown as "".
TEST_P(Cotizacion, TasaDeUnDiaYMonedasDelPrompt)
{
    dia(con(), QDateTime(QDate(2027, 3, 5), QTime(10, 0)), {"1", "2", "3.25", QVariant(), "5"});
    struct Caso { QDate dia; int moneda; QString tasa; };
    const Caso casos[] = {
        {QDate(2027, 3, 5), 3, "3.25"}, // stored at 10:00, found by its day
        {QDate(2027, 3, 5), 4, ""},     // an empty rate
        {QDate(2027, 3, 6), 3, ""},     // no row that day
        {QDate(), 3, ""},
        {QDate(2027, 3, 5), 6, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(TextoTasa(TasaDelDia(con(), c.dia, c.moneda)), c.tasa) << c.dia.toString().toStdString() << c.moneda;

    // Of these codes only 1, 2 and 3 come back, in code order with trimmed descriptions.
    // DescripcionesMonedas keeps five slots in upper case, blank where no currency is found.
    for (const char* c : {"3", "1", "0001", "7", "2"})
        con().Insertar("TA_MONEDAS", {{"CODIGO", c}, {"DESCRIPCION", QStringLiteral(" Moneda %1 ").arg(c)}});
    QStringList m;
    for (const auto& x : MonedasConCotizacion(con())) m << x.codigo + "=" + x.descripcion;
    EXPECT_EQ(m, QStringList({"1=Moneda 1", "2=Moneda 2", "3=Moneda 3"}));
    EXPECT_EQ(DescripcionesMonedas(con()), QStringList({"MONEDA 1", "MONEDA 2", "MONEDA 3", "", ""}));
}

VEXA_AMBOS_MOTORES(Cotizacion);

namespace {
// Fixture that loads the demo company.
class CotizacionDemo : public BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
};
} // namespace

// The demo company works with several currencies and has the rates of its
// year's first days: the fill brings them up to any later day.
TEST_P(CotizacionDemo, MonedasYPrimerosDias)
{
    ContextoEmpresa ctx(con());
    EXPECT_TRUE(UsaMultiplesMonedas(ctx.configuracion().ObtieneValor("UsaMultilesMonedas")));
    EXPECT_EQ(DescripcionesMonedas(con()).size(), 5);
    EXPECT_FALSE(DescripcionesMonedas(con()).contains(QString()));
    const auto filas = LeerCotizaciones(con(), QDate(2026, 1, 1), QDate(2026, 12, 31));
    ASSERT_FALSE(filas.empty());
    // The oldest row, 1 January, comes last, so front() is the newest demo day.
    EXPECT_EQ(filas.back().fechaHora, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    const FilaCotizacion ultima = filas.front();
    ProgresoNulo p;
    const QDate hoy(2026, 12, 10);
    // LlenarHuecosHastaHoy returns how many days it added: the number of days from the newest demo
    // row up to hoy.
    EXPECT_EQ(ejercicios::LlenarHuecosHastaHoy(ctx, hoy, p), ultima.fechaHora.date().daysTo(hoy));
    const auto despues = LeerCotizaciones(con(), QDate(2026, 1, 1), hoy);
    // After the fill there is one row for each day from 1 January through hoy, both ends included.
    EXPECT_EQ(despues.size(), size_t(QDate(2026, 1, 1).daysTo(hoy) + 1));
    EXPECT_EQ(despues.front().tasas, ultima.tasas); // today carries the newest demo day's rates
}

VEXA_AMBOS_MOTORES(CotizacionDemo);
