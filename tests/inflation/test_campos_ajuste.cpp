// The checks of the adjustment header's fields without a window, a
// QApplication or a database: the company answers from a small table.
#include "AsientoAjuste.h"
#include "CamposAjuste.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace vexa::ajuste;

namespace {

// Voucher types: "AJUS" numbers its own vouchers (letters "AB", last 0001-00000041;
// voucher B 0001-00000042 is in the journal already), "RECI" is received
// (letters "X"), "VENT" has letters but not for accounting.
class ConsultasTabla : public ConsultasCabecera {
public:
    // Only code 5101 exists. The padded " 5101 " case passes, so ValidarCampo trims the text
    // before it asks.
    bool existeCuenta(const QString& codigo) override { return codigo == QLatin1String("5101"); }
    QString descripcionCuenta(const QString& codigo) override { return "Cuenta " + codigo; }
    // Letters depend on the type and on soloContable. A type the table does not know gets an empty
    // string, which the TC cases expect to be refused with kMensajeTCSinLetras.
    QString letras(const QString& tc, bool soloContable) override
    {
        if (tc == QLatin1String("AJUS")) return QStringLiteral("AB ");
        if (tc == QLatin1String("RECI")) return QStringLiteral("X");
        // VENT has letters only when soloContable is false. Its TC case expects
        // kMensajeTCSinLetras, so the TC check asks for accounting letters only.
        if (tc == QLatin1String("VENT")) return soloContable ? QString() : QStringLiteral("A");
        return {};
    }
    QString descripcionComprobante(const QString& tc) override { return "Tipo " + tc; }
    bool comprobanteEntrada(const QString& tc) override { return tc == QLatin1String("RECI"); }
    // Only AJUS fills the branch and last number. Other types leave the caller's strings
    // untouched.
    void datosComprobante(const QString& tc, QString& sucursal, QString& numero, QString& letra) override
    {
        if (tc != QLatin1String("AJUS")) return;
        sucursal = QStringLiteral("0001");
        numero = QStringLiteral("00000041");
        // A letter the caller already holds is kept, and "A" is filled in only when it is empty.
        if (letra.isEmpty()) letra = QStringLiteral("A");
    }
    // The number checked comes back as it was asked.
    bool validaComprobante(const QString&, const QString&, QString& numero, const QString& letra, QString& mensaje) override
    {
        // B 00000042 is the only voucher refused. In the LETRA "B" case the proposed branch and
        // number still come back, alongside the message.
        if (letra == QLatin1String("B") && numero == QLatin1String("00000042")) {
            mensaje = QStringLiteral("Comprobante existente");
            return false;
        }
        return true;
    }
    // Any date other than the two listed is refused with an empty message. The "xx" case expects "
    // ", so the validator supplies a one-space message, and error() stays true.
    bool fechaValida(const QString& fecha, QString& mensaje) override
    {
        if (fecha == QLatin1String("31/12/2026")) return true;
        if (fecha == QLatin1String("01/01/2020")) mensaje = QStringLiteral("Fecha fuera del ejercicio");
        return false;
    }
    // The returned text is the month padded to two digits plus a fixed suffix. For 31/12/2026 that
    // gives "12-0000007", and numero is set to "7".
    QString numeroAsiento(const QDate& fecha, QString& numero) override
    {
        numero = QStringLiteral("7");
        return QStringLiteral("%1-0000007").arg(fecha.month(), 2, 10, QLatin1Char('0'));
    }
    QDate ejercicioDesde() override { return QDate(2026, 1, 1); }
    QDate ejercicioHasta() override { return QDate(2026, 12, 31); }
    // Every call is recorded, including refused types, so the second test can check the order of
    // the calls.
    void recordarComprobante(const QString& tc) override { recordados << tc; }
    QStringList recordados;
};

// Each row is one field, its typed text, the header state it is checked against, and the expected
// result. caja and aviso default to the plain field box and no warning.
struct Caso {
    const char* campo;
    const char* texto;
    EstadoCabecera estado;
    QString mensaje;                 // "" the field is right
    QMap<QString, QString> textos;   // what it recomputes
    ResultadoCampo::Caja caja = ResultadoCampo::Caja::Campo;
    QString aviso;
};

TEST(CamposAjuste, CadaCampoSeCompruebaComoSuTabla)
{
    using C = ResultadoCampo::Caja;
    // LETRA is empty, so NUMERO cases check against AJUS's last number, 41. Then 42 is
    // correlative, while 43 and 50 draw kAvisoNoCorrelativo. RECI is an entry type and gets no
    // warning for 50.
    const EstadoCabecera ajus{{"TC", "AJUS"}, {"LETRA", ""}};
    const EstadoCabecera reci{{"TC", "RECI"}};
    // These periods lie inside the fiscal year 2026. The two closing rows push one end outside the
    // year and expect the immediate box.
    const EstadoCabecera periodos{{"PERIODO_DESDE", "03/2026"}, {"PERIODO_HASTA", "06/2026"}};
    const std::vector<Caso> casos = {
        {"CTA_REI", "  ", {}, kMensajeSinCuentaRei, {}},
        {"CTA_REI", "9999", {}, kMensajeCodigoInexistente, {}},
        {"CTA_REI", " 5101 ", {}, "", {}},
        {"TC", "ZZZZ", {}, kMensajeTCSinLetras, {}},
        {"TC", "VENT", {}, kMensajeTCSinLetras, {}},
        // An own-numbered type proposes the number after its last one.
        {"TC", "AJUS", {}, "", {{"SUCURSAL", "0001"}, {"NUMERO", "00000042"}, {"LETRA", "A"}}},
        {"TC", "RECI", {}, "", {{"LETRA", "X"}}},
        {"SUCURSAL", "", {}, "", {{"SUCURSAL", "0001"}}},
        {"SUCURSAL", " 7 ", {}, "", {{"SUCURSAL", "0007"}}},
        {"SUCURSAL", "1A", {}, kMensajeSucursalNumerica, {}},
        {"NUMERO", "5", ajus, "", {{"NUMERO", "00000005"}}},
        {"NUMERO", "42", ajus, "", {{"NUMERO", "00000042"}}}, // the next one is correlative
        {"NUMERO", "43", ajus, "", {{"NUMERO", "00000043"}}, C::Campo, kAvisoNoCorrelativo},
        {"NUMERO", "50", ajus, "", {{"NUMERO", "00000050"}}, C::Campo, kAvisoNoCorrelativo},
        {"NUMERO", "50", reci, "", {{"NUMERO", "00000050"}}},
        {"NUMERO", "X1", ajus, kMensajeNumerico, {}},
        {"NUMERO", "5", {{"TC", "ZZZZ"}}, kMensajeSinLetras, {}},
        {"LETRA", "Z", ajus, kMensajeLetras, {}},
        {"LETRA", "C", ajus, kMensajeLetraAjena, {}},
        {"LETRA", "a", ajus, kMensajeLetraAjena, {}},
        {"LETRA", "A", ajus, "", {{"SUCURSAL", "0001"}, {"NUMERO", "00000042"}}},
        {"LETRA", "B", ajus, "Comprobante existente", {{"SUCURSAL", "0001"}, {"NUMERO", "00000042"}}},
        {"LETRA", "X", reci, "", {}},
        {"DETALLE", " ", {}, kMensajeSinConcepto, {}},
        {"DETALLE", "Ajuste", {}, "", {}},
        {"FECHA", "31/12/2026", {}, "", {{"[NUMERO ASIENTO]", "12-0000007"}}},
        {"FECHA", "01/01/2020", {}, "Fecha fuera del ejercicio", {}},
        {"FECHA", "xx", {}, " ", {}},
        {"PERIODO_DESDE", "", periodos, kMensajeSinPeriodo, {}},
        {"PERIODO_DESDE", "03/26", periodos, kMensajeFormatoPeriodo, {}},
        {"PERIODO_DESDE", "13/2026", periodos, kMensajePeriodoInvalido, {}},
        {"PERIODO_DESDE", "03/2026", periodos, "", {}},
        {"PERIODO_DESDE", "07/2026", {{"PERIODO_DESDE", "07/2026"}, {"PERIODO_HASTA", "06/2026"}}, kMensajeDesdeMayor, {}},
        {"PERIODO_HASTA", "06/2027", {{"PERIODO_DESDE", "12/2026"}, {"PERIODO_HASTA", "06/2027"}}, kMensajeHastaFuera, {}, C::Inmediata},
        {"PERIODO_DESDE", "12/2025", {{"PERIODO_DESDE", "12/2025"}, {"PERIODO_HASTA", "06/2026"}}, kMensajeDesdeFuera, {}, C::Inmediata},
        {"NUMERO ASIENTO", "x", {}, "", {}},
    };
    // A fresh table per case keeps recordados from one case out of the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " '" + c.texto + "'");
        ConsultasTabla consultas;
        const ResultadoCampo r = ValidarCampo(QString::fromLatin1(c.campo), QString::fromLatin1(c.texto), c.estado, consultas);
        EXPECT_EQ(r.mensaje, c.mensaje);
        EXPECT_EQ(r.error(), !c.mensaje.isEmpty());
        // The box is compared only for real messages. The one-space date message is left out of
        // this check.
        if (!c.mensaje.trimmed().isEmpty()) EXPECT_EQ(r.caja, c.caja);
        EXPECT_EQ(r.aviso, c.aviso);
        QMap<QString, QString> textos;
        // Rebuilds the recomputed texts as a QMap so they compare with the row's expected map
        // whatever container r.textos is.
        for (auto it = r.textos.cbegin(); it != r.textos.cend(); ++it) textos.insert(it.key(), it.value());
        EXPECT_EQ(textos, c.textos);
    }
}

// What a right field tells the window besides its texts.
TEST(CamposAjuste, LoQueRecalculaCadaCampoCorrecto)
{
    // One table for the whole test, so recordados collects every TC check in order.
    ConsultasTabla c;
    // The lowercase field name is accepted, so rules are looked up without regard to case.
    ResultadoCampo r = ValidarCampo("cta_rei", "5101", {}, c);
    EXPECT_EQ(r.descripcionCuenta, QString("Cuenta 5101"));
    EXPECT_TRUE(r.cuentaIngresada);

    r = ValidarCampo("TC", "AJUS", {}, c);
    EXPECT_EQ(r.descripcionComprobante, QString("Tipo AJUS"));
    // AJUS supplies its own number, so the voucher fields are locked. A refused empty type leaves
    // them open.
    EXPECT_TRUE(r.comprobanteBloqueado);
    r = ValidarCampo("TC", "", {}, c); // kept for the next time even when refused
    EXPECT_FALSE(r.comprobanteBloqueado);
    EXPECT_EQ(c.recordados, (QStringList{"AJUS", ""}));

    // Letter A with the proposed number 00000042 completes the header. For B the same number is
    // refused, so the header is incomplete.
    EXPECT_TRUE(ValidarCampo("LETRA", "A", {{"TC", "AJUS"}}, c).cabeceraCompleta);
    EXPECT_FALSE(ValidarCampo("LETRA", "B", {{"TC", "AJUS"}}, c).cabeceraCompleta);

    EXPECT_EQ(ValidarCampo("FECHA", "31/12/2026", {}, c).nroAsiento, QString("7"));

    // Each period becomes the first day of its month: 03/2026 gives 01/03/2026.
    r = ValidarCampo("PERIODO_HASTA", "06/2026", {{"PERIODO_DESDE", "03/2026"}, {"PERIODO_HASTA", "06/2026"}}, c);
    EXPECT_EQ(r.fechaDesde, QString("01/03/2026"));
    EXPECT_EQ(r.fechaHasta, QString("01/06/2026"));
}

// One entry per checked field, each naming what it recomputes.
TEST(CamposAjuste, UnaEntradaPorCampo)
{
    QStringList campos;
    // Checks that every rule has a check function and that no field appears twice, then pins the
    // exact order of the nine fields.
    for (const ReglaCampo& r : ReglasCabecera()) {
        EXPECT_NE(r.comprobar, nullptr) << r.campo.toStdString();
        EXPECT_FALSE(campos.contains(r.campo)) << r.campo.toStdString();
        campos << r.campo;
    }
    EXPECT_EQ(campos, (QStringList{"CTA_REI", "TC", "SUCURSAL", "NUMERO", "LETRA", "DETALLE", "FECHA", "PERIODO_DESDE",
                                   "PERIODO_HASTA"}));
    // The name is trimmed and matched regardless of case. LETRA recomputes the same two fields its
    // table cases expect.
    EXPECT_EQ(ReglaDe(" letra ")->recalcula, (QStringList{"SUCURSAL", "NUMERO"}));
    // A field without a rule has no entry. The "NUMERO ASIENTO" case shows such a field validates
    // to an empty, error-free result.
    EXPECT_EQ(ReglaDe("CABIMPORTE"), nullptr);
}

} // namespace
