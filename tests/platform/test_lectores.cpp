// The readers of typed text, without a window: a table of cases per kind of value.
#include "Lectores.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

using namespace vexa;
using lectura::Estado;

namespace {
// Turns each Estado into its name so that a failed EXPECT_STREQ prints readable words and not a
// bare enumerator value.
const char* nombre(Estado e)
{
    switch (e) {
    case Estado::Vacio: return "Vacio";
    case Estado::Valido: return "Valido";
    case Estado::NoValido: return "NoValido";
    case Estado::FueraDeRango: return "FueraDeRango";
    }
    // Reached only by a value outside the four enumerators, which gives a name that matches none
    // of the expected ones.
    return "?";
}
} // namespace

TEST(Lectores, Importe)
{
    // The amount is kept in ten-thousandths. For example, "12" gives 120000 units, and "0.00005"
    // is half a unit, which rounds away from zero to 1.
    struct Caso { const char* t; Estado e; qint64 unidades; };
    // A sign may lead or trail ("7-" gives -70000). The largest accepted magnitude,
    // 999999999.9999, is exactly Moneda::kMaximoUnidades, and one unit more, "1000000000", is
    // FueraDeRango. Exponents are refused ("1e3"), but "1.8e15" is reported as FueraDeRango.
    // Leading and trailing blanks and tabs are trimmed, and a blank after the sign ("- 5") is
    // accepted.
    const Caso casos[] = {
        {"", Estado::Vacio, 0},
        {"   ", Estado::Vacio, 0},
        {"12", Estado::Valido, 120000},
        {" 12.5 ", Estado::Valido, 125000},
        {"12,5", Estado::Valido, 125000},
        {"-1.234,56", Estado::Valido, -12345600},
        {"1,234.56", Estado::Valido, 12345600},
        {"+3", Estado::Valido, 30000},
        {"7-", Estado::Valido, -70000},
        {"1.234.567", Estado::Valido, 12345670000},
        {"0.00005", Estado::Valido, 1},          // five decimals round half away from zero
        {"-0.00005", Estado::Valido, -1},
        {"999999999.9999", Estado::Valido, Moneda::kMaximoUnidades},
        {"-999999999.9999", Estado::Valido, -Moneda::kMaximoUnidades},
        {"1000000000", Estado::FueraDeRango, 0},
        {"99999999999999999999", Estado::FueraDeRango, 0},
        {"1.8e15", Estado::FueraDeRango, 0},
        {"1e3", Estado::NoValido, 0},
        {"1.2.3", Estado::NoValido, 0},
        {"12a", Estado::NoValido, 0},
        {"abc", Estado::NoValido, 0},
        {"-", Estado::NoValido, 0},
        {".", Estado::NoValido, 0},
        {"1,2,3", Estado::NoValido, 0},
        {"1.234,5", Estado::Valido, 12345000},
        {"1x", Estado::NoValido, 0},
        // Plain forms read in place, beside their neighbours read the general way.
        {"  -12,5  ", Estado::Valido, -125000},
        {".5", Estado::Valido, 5000},
        {"5.", Estado::Valido, 50000},
        {"+,25", Estado::Valido, 2500},
        {"-0", Estado::Valido, 0},
        {"00012.50", Estado::Valido, 125000},
        {"1.23456", Estado::Valido, 12346},
        {"- 5", Estado::Valido, -50000},
        {"\t12", Estado::Valido, 120000},
        {"-,", Estado::NoValido, 0},
        {"--5", Estado::NoValido, 0},
        {"5 5", Estado::NoValido, 0},
        {"1.8e15 ", Estado::FueraDeRango, 0},
    };
    // Every case that is not Valido expects 0, the same value as the fallback given to o, so each
    // row checks the state and the value together.
    for (const auto& c : casos) {
        const auto l = lectura::importe(QString::fromUtf8(c.t));
        EXPECT_STREQ(nombre(l.estado), nombre(c.e)) << c.t;
        // The units are compared as exact integers, so a rounding difference of one ten-thousandth
        // fails the case.
        EXPECT_EQ(l.o(Moneda()).unidades(), c.unidades) << c.t;
    }
}

TEST(Lectores, Decimal)
{
    struct Caso { const char* t; Estado e; double v; };
    // Four hundred nines go past the largest double, about 1.8e308, so the decimal reader reports
    // FueraDeRango. The table keeps only c_str(), so this string must outlive the table.
    static const std::string enorme(400, '9');
    // Unlike the amount reader, which keeps four decimals, this reader keeps every decimal typed.
    // The thousands and decimal marks follow the same rule: "+1.000,25" gives 1000.25.
    const Caso casos[] = {
        {"", Estado::Vacio, 0},
        {"25", Estado::Valido, 25},
        {"33.3333333333333", Estado::Valido, 33.3333333333333}, // every decimal kept
        {"8,5", Estado::Valido, 8.5},
        {"-0.125", Estado::Valido, -0.125},
        {"+1.000,25", Estado::Valido, 1000.25},
        {".5", Estado::Valido, 0.5},
        {"5.", Estado::Valido, 5},
        {"1.234.567", Estado::Valido, 1234567},
        {enorme.c_str(), Estado::FueraDeRango, 0},
        {"1e3", Estado::NoValido, 0},
        {"inf", Estado::NoValido, 0},
        {"1.2.3", Estado::NoValido, 0},
        {"x1", Estado::NoValido, 0},
    };
    for (const auto& c : casos) {
        const auto l = lectura::decimal(QString::fromUtf8(c.t));
        EXPECT_STREQ(nombre(l.estado), nombre(c.e)) << c.t;
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so the parsed text and the double
        // literal need not match bit for bit.
        EXPECT_DOUBLE_EQ(l.o(0.0), c.v) << c.t;
    }
}

// Thousands and decimal marks as an amount, a rate, an index or a coefficient
// is typed: one mark alone is the decimal mark; with both, the last one
// (written once) is; one mark written more than once groups thousands; groups
// of three digits after a first of one to three, or the text is refused. The
// amount readers (and Moneda::parsear, which reads plain texts its own way)
// and the decimal reader give the same figure.
TEST(Lectores, MarcasDeMilesYDecimal)
{
    // An empty optional means that all three readers refuse the text. In that case v is never
    // read.
    struct Caso { const char* t; std::optional<qint64> unidades; double v; };
    // Trace of "1.480": it has a single mark, so that mark is the decimal mark, and the amount is
    // 1.48, which is 14800 units. In "1.480.50" the repeated '.' groups thousands, but the last
    // group has two digits, so the text is refused.
    const Caso casos[] = {
        {"1480,5", 14805000, 1480.5},
        {"1480.5", 14805000, 1480.5},
        {"1.480,50", 14805000, 1480.5},
        {"1,480.50", 14805000, 1480.5},
        {"1.234.567,89", 12345678900, 1234567.89},
        {"1,234,567.89", 12345678900, 1234567.89},
        {"1.234.567", 12345670000, 1234567},
        {"1,234,567", 12345670000, 1234567},
        {"1.480", 14800, 1.48}, // one mark alone: the decimal mark
        {"1,480", 14800, 1.48},
        {"12.345,6789", 123456789, 12345.6789},
        {"-1.480,50", -14805000, -1480.5},
        {"999.999.999,9999", Moneda::kMaximoUnidades, 999999999.9999},
        {"1.48.0", std::nullopt, 0},
        {"1,4,8", std::nullopt, 0},
        {"1.4800,5", std::nullopt, 0},
        {"1,480,50.5,1", std::nullopt, 0},
        {"1.480.50", std::nullopt, 0},
        {"1.480,50,1", std::nullopt, 0},
        {"1,480.50.1", std::nullopt, 0},
        {"1234.567,8", std::nullopt, 0},   // a first group of four
        {".480,5", std::nullopt, 0},       // an empty first group
        {"1.,5", std::nullopt, 0},
        {"1..480", std::nullopt, 0},
        {"1.480.", std::nullopt, 0},
    };
    // SCOPED_TRACE puts the text being read on every failure inside the loop, so the individual
    // checks need no streamed message.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.t);
        const QString t = QString::fromUtf8(c.t);
        const auto importe = lectura::importe(t);
        const auto parseado = Moneda::parsear(t);
        const auto decimal = lectura::decimal(t);
        // A refused text must come back as NoValido, not FueraDeRango. Both readers are checked
        // against the same expectation.
        EXPECT_STREQ(nombre(importe.estado), nombre(c.unidades ? Estado::Valido : Estado::NoValido));
        EXPECT_STREQ(nombre(decimal.estado), nombre(c.unidades ? Estado::Valido : Estado::NoValido));
        EXPECT_EQ(parseado.has_value(), c.unidades.has_value());
        // A refused text has no value, so only the states and has_value are compared for it.
        if (!c.unidades) continue;
        EXPECT_EQ(importe.valor.unidades(), *c.unidades);
        EXPECT_EQ(parseado.value_or(Moneda()).unidades(), *c.unidades);
        // This is an exact comparison, so the decimal reader must produce the very double of the
        // literal. This is stricter than the EXPECT_DOUBLE_EQ used in the Decimal test.
        EXPECT_EQ(decimal.valor, c.v);
    }
}

TEST(Lectores, Entero)
{
    // A decimal part is accepted only when it is all zeros ("12.00" and "12,0" give 12). In "12.5"
    // and "1,5" the single mark is the decimal mark, so the texts are refused rather than
    // truncated.
    struct Caso { const char* t; Estado e; qint64 v; };
    // The range is exactly that of qint64. Both of its ends are accepted, and one step past either
    // end is FueraDeRango.
    const Caso casos[] = {
        {"", Estado::Vacio, 0},
        {" 12 ", Estado::Valido, 12},
        {"-3", Estado::Valido, -3},
        {"+4", Estado::Valido, 4},
        {"12.00", Estado::Valido, 12},
        {"12,0", Estado::Valido, 12},
        {"1.234.567", Estado::Valido, 1234567},
        {"0007", Estado::Valido, 7},
        {"9223372036854775807", Estado::Valido, std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", Estado::Valido, std::numeric_limits<qint64>::min()},
        {"9223372036854775808", Estado::FueraDeRango, 0},
        {"-9223372036854775809", Estado::FueraDeRango, 0},
        {"12.5", Estado::NoValido, 0},
        {"1,5", Estado::NoValido, 0},
        {"25B", Estado::NoValido, 0},
        {"1e5", Estado::NoValido, 0},
    };
    for (const auto& c : casos) {
        const auto l = lectura::entero(QString::fromUtf8(c.t));
        EXPECT_STREQ(nombre(l.estado), nombre(c.e)) << c.t;
        EXPECT_EQ(l.o(0), c.v) << c.t;
    }
}

TEST(Lectores, Fecha)
{
    // The separators are '/', '-' and '.', and a year-first ISO form is also read. Two-digit years
    // 26 and 99 become 2026 and 1999. Impossible days such as 29 February 2026, and day 0, are
    // NoValido rather than FueraDeRango. Non-valid cases expect the default QDate, matching the
    // fallback.
    struct Caso { const char* t; Estado e; QDate v; };
    const Caso casos[] = {
        {"", Estado::Vacio, {}},
        {"31/01/2026", Estado::Valido, QDate(2026, 1, 31)},
        {" 1/2/26 ", Estado::Valido, QDate(2026, 2, 1)},
        {"1-2-99", Estado::Valido, QDate(1999, 2, 1)},
        {"01.02.2026", Estado::Valido, QDate(2026, 2, 1)},
        {"2026-01-31", Estado::Valido, QDate(2026, 1, 31)},
        {"29/02/2024", Estado::Valido, QDate(2024, 2, 29)},
        {"31/12/9999", Estado::Valido, QDate(9999, 12, 31)},
        {"29/02/2026", Estado::NoValido, {}},
        {"31/02/2026", Estado::NoValido, {}},
        {"00/01/2026", Estado::NoValido, {}},
        {"-1/01/2026", Estado::NoValido, {}},
        {"12/2026", Estado::NoValido, {}},
        {"aa/bb/cccc", Estado::NoValido, {}},
    };
    for (const auto& c : casos) {
        const auto l = lectura::fecha(QString::fromUtf8(c.t));
        EXPECT_STREQ(nombre(l.estado), nombre(c.e)) << c.t;
        EXPECT_EQ(l.o(QDate()), c.v) << c.t;
    }
}

TEST(Lectores, MesAnio)
{
    // The text must be month '/' four-digit year. The month must be 1 to 12 and the year at least
    // 1. "07/26", "07-2026" and "-7/2026" are refused.
    struct Caso { const char* t; Estado e; int mes, anio; };
    const Caso casos[] = {
        {"", Estado::Vacio, 0, 0},
        {"07/2026", Estado::Valido, 7, 2026},
        {" 7/2026", Estado::Valido, 7, 2026},
        {"12/0001", Estado::Valido, 12, 1},
        {"13/2026", Estado::NoValido, 0, 0},
        {"00/2026", Estado::NoValido, 0, 0},
        {"07/0000", Estado::NoValido, 0, 0},
        {"07/26", Estado::NoValido, 0, 0},
        {"-7/2026", Estado::NoValido, 0, 0},
        {"07-2026", Estado::NoValido, 0, 0},
        {"ab/2026", Estado::NoValido, 0, 0},
    };
    for (const auto& c : casos) {
        const auto l = lectura::mesAnio(QString::fromUtf8(c.t));
        EXPECT_STREQ(nombre(l.estado), nombre(c.e)) << c.t;
        EXPECT_EQ(l.o(MesAnio{}), (MesAnio{c.mes, c.anio})) << c.t;
    }
    // texto pads the month to two digits.
    EXPECT_EQ((MesAnio{7, 2026}).texto(), QStringLiteral("07/2026"));
    // siguiente rolls December over into January of the next year.
    EXPECT_EQ((MesAnio{12, 2026}).siguiente(), (MesAnio{1, 2027}));
}

// Decimals taken and rounded half away from zero, up to what 64 bits hold in
// ten-thousandths.
TEST(Lectores, EnteroRedondeado)
{
    // The text is read in ten-thousandths and then rounded half away from zero. The limit is
    // therefore qint64's maximum in ten-thousandths: 922337203685477.5807 rounds up to
    // 922337203685478, and one more ten-thousandth is FueraDeRango. Amounts above the money
    // maximum are still accepted here.
    struct Caso { const char* t; Estado e; qint64 v; };
    const Caso casos[] = {
        {"", Estado::Vacio, 0},
        {"  ", Estado::Vacio, 0},
        {"12", Estado::Valido, 12},
        {"12.5", Estado::Valido, 13},
        {"12,49", Estado::Valido, 12},
        {"-2.5", Estado::Valido, -3},
        {"+2.5", Estado::Valido, 3},
        {"7-", Estado::Valido, -7},
        {"1.234,5", Estado::Valido, 1235},
        {"1000000000", Estado::Valido, 1000000000}, // no amount's maximum
        {"922337203685477.5807", Estado::Valido, 922337203685478},
        {"-922337203685477.5807", Estado::Valido, -922337203685478},
        {"922337203685477.5808", Estado::FueraDeRango, 0},
        {"9223372036854774784", Estado::FueraDeRango, 0},
        {"9223372036854775808", Estado::FueraDeRango, 0},
        {"-9223372036854775808", Estado::FueraDeRango, 0},
        {"99999999999999999999", Estado::FueraDeRango, 0},
        {"-99999999999999999999", Estado::FueraDeRango, 0},
        {"9223372036854775807B", Estado::NoValido, 0},
        {"1e5", Estado::NoValido, 0},
        {"1.2.3", Estado::NoValido, 0},
        {"abc", Estado::NoValido, 0},
    };
    for (const auto& c : casos) {
        const auto l = lectura::enteroRedondeado(QString::fromUtf8(c.t));
        EXPECT_STREQ(nombre(l.estado), nombre(c.e)) << c.t;
        EXPECT_EQ(l.o(0), c.v) << c.t;
    }
    // redondeaAEntero works on units. 4999 is 0.4999, which gives 0; -5000 is -0.5, which goes
    // away from zero to -1.
    EXPECT_EQ(lectura::redondeaAEntero(Moneda::desdeUnidades(4999)), 0);
    EXPECT_EQ(lectura::redondeaAEntero(Moneda::desdeUnidades(-5000)), -1);
    // qint64's maximum in units is 922337203685477.5807, which rounds up to 922337203685478. The
    // test requires this result at the very edge of the range.
    EXPECT_EQ(lectura::redondeaAEntero(Moneda::desdeUnidades(std::numeric_limits<qint64>::max())), 922337203685478);
}

// The number at the start of a stored text, read as such texts always were:
// what follows the number is no concern of it.
TEST(Lectores, NumeroInicial)
{
    // The reader takes only the leading number. '.' is the only decimal mark, blanks inside the
    // number are skipped, and any leading sign may be followed by a blank. Exponents, trailing
    // signs and everything after the number are ignored. A text without a leading digit is Vacio,
    // not NoValido. Overflow gives an infinity, and the result is still Valido. std::string is
    // used so that the 400-character cases can be built.
    struct Caso { std::string t; Estado e; double v; };
    const double infinito = std::numeric_limits<double>::infinity();
    const Caso casos[] = {
        {"", Estado::Vacio, 0},
        {"   ", Estado::Vacio, 0},
        {"25B", Estado::Valido, 25},
        {"B25", Estado::Vacio, 0},
        {"  -3.5x", Estado::Valido, -3.5},
        {"1 2", Estado::Valido, 12},          // blanks inside are skipped
        {"+7", Estado::Valido, 7},
        {"- 3", Estado::Valido, -3},
        {"3-", Estado::Valido, 3},            // no trailing sign
        {"0004", Estado::Valido, 4},
        {"0", Estado::Valido, 0},
        {"12.5.6", Estado::Valido, 12.5},
        {".5", Estado::Valido, 0.5},
        {"-.5", Estado::Valido, -0.5},
        {"5.", Estado::Valido, 5},
        {"1,5", Estado::Valido, 1},           // ',' is no decimal mark here
        {"1.234,5", Estado::Valido, 1.234},
        {",5", Estado::Vacio, 0},
        {"1e5", Estado::Valido, 1},
        {"-", Estado::Vacio, 0},
        {".", Estado::Vacio, 0},
        {"\t9", Estado::Valido, 9},
        {"9\t9", Estado::Valido, 9},
        {"\xd9\xa3", Estado::Vacio, 0},        // a digit of another script
        {"5\xd9\xa3", Estado::Valido, 5},
        // short whole numbers (read directly) and just past them
        {"7a", Estado::Valido, 7},
        {"-12|", Estado::Valido, -12},
        {"+", Estado::Vacio, 0},
        {"123 4", Estado::Valido, 1234},
        {"0001.5", Estado::Valido, 1.5},
        {"123456789012345X", Estado::Valido, 123456789012345.0},
        {"1234567890123456", Estado::Valido, 1234567890123456.0},
        {"12345678901234567", Estado::Valido, 12345678901234567.0},
        {std::string(400, '9'), Estado::Valido, infinito},
        {'-' + std::string(400, '9'), Estado::Valido, -infinito},
    };
    for (const auto& c : casos) {
        const auto l = lectura::numeroInicial(QString::fromStdString(c.t));
        EXPECT_STREQ(nombre(l.estado), nombre(c.e)) << c.t;
        // Both expected infinities have the sign of their text, and EXPECT_DOUBLE_EQ accepts an
        // infinity compared with itself.
        EXPECT_DOUBLE_EQ(l.o(0), c.v) << c.t;
    }
}

// Its whole part; beyond 64 bits there is none.
TEST(Lectores, EnteroInicial)
{
    // The whole part is cut toward zero ("-3.9" gives -3). The value goes through a double:
    // "9223372036854775807B" rounds to 2^63, which qint64 cannot hold, so it is FueraDeRango.
    // -2^63 is exact as a double, so it is valid.
    struct Caso { std::string t; Estado e; qint64 v; };
    const Caso casos[] = {
        {"", Estado::Vacio, 0},
        {"B25", Estado::Vacio, 0},
        {"25B", Estado::Valido, 25},
        {"12", Estado::Valido, 12},
        {"-3.9", Estado::Valido, -3},
        {"07-0000123", Estado::Valido, 7},
        {"1e5", Estado::Valido, 1},
        {"922337203685477.5807", Estado::Valido, 922337203685477},
        {"922337203685477.5808", Estado::Valido, 922337203685477},
        {"-922337203685477.5807", Estado::Valido, -922337203685477},
        {"9223372036854774784", Estado::Valido, 9223372036854774784LL}, // the largest double below 2^63
        {"-9223372036854775808", Estado::Valido, std::numeric_limits<qint64>::min()},
        {"9223372036854775807B", Estado::FueraDeRango, 0}, // rounds to 2^63 as a double
        {"9223372036854775808", Estado::FueraDeRango, 0},
        {"99999999999999999999", Estado::FueraDeRango, 0},
        {"-99999999999999999999", Estado::FueraDeRango, 0},
        {std::string(400, '9'), Estado::FueraDeRango, 0},
    };
    for (const auto& c : casos) {
        const auto l = lectura::enteroInicial(QString::fromStdString(c.t));
        EXPECT_STREQ(nombre(l.estado), nombre(c.e)) << c.t;
        EXPECT_EQ(l.o(0), c.v) << c.t;
    }
}
