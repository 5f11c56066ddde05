// Reception of the commercial system's transfer file: cutting lines, grouping
// vouchers, the checks and rows of each voucher, replacement, the run and its
// log row, and the cancel of a run, on both backends with the demo company.
#include "Esquema.h"
#include "AnulacionRecepcion.h"
#include "ArchivoVexa.h"
#include "AyudaRecepcion.h"
#include "AyudaVexa.h"
#include "BaseDePrueba.h"
#include "ContextoEmpresa.h"
#include "CorridaVexa.h"
#include "Progreso.h"
#include "RecepcionVexa.h"
#include "TestigoRecepcion.h"
#include "Empresa.h"
#include "Utilidades.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

using namespace vexa;
using namespace vexa::recepcion;
using namespace vexa::prueba;

namespace {

// ---------------------------------------------------------------- the file, without a database

TEST(ArchivoVexa, UnaLineaCompletaYUnaCorta)
{
    // The fields left unset keep the defaults of LineaVexa, which the expectations below show as a
    // VTAS sales invoice dated 15032026 with a header total of 121; only the account, amount,
    // side, net type, book, detail and due date are set here.
    LineaVexa l;
    l.cuenta = "4101010010001";
    l.importe = "100.50";
    l.lado = "h";
    l.neto = "1";
    l.libro = "V";
    l.detalle = "1234567Nombre del cliente que ocupa treinta";
    l.vto = "20260415";
    // A full line is cut field by field at fixed columns; the sub-journal, date, header account
    // and the other header fields all come out of the same single line.
    const LineaRecepcionVexa r = CortaLineaVexa(l.texto());
    EXPECT_EQ(r.Subdiario, "VTAS");
    EXPECT_EQ(r.Fecha, "15032026");
    EXPECT_EQ(r.Cuenta, "4101010010001");
    EXPECT_EQ(r.Importe, "100.50");
    EXPECT_EQ(r.DebeHaber, "h");
    EXPECT_EQ(r.CabCuenta, "1102010010001");
    EXPECT_EQ(r.CabImporte, "121");
    EXPECT_EQ(r.TC, "00FA");
    // The voucher number is kept as one text of four branch digits, eight number digits and a
    // letter; the run later stores it split as SUCURSAL 0001, NUMERO 00000126 and LETRA A.
    EXPECT_EQ(r.NroComprobante, "000100000126A");
    EXPECT_EQ(r.TipoNeto, "1");
    EXPECT_EQ(r.LibroIva, "V");
    EXPECT_EQ(r.Detalle, "1234567Nombre del cliente que ocupa trei"); // 40 characters
    EXPECT_EQ(r.CabNombre, "Nombre del cliente que ocupa t");         // detail characters 8 to 37
    EXPECT_EQ(r.FechaVto, "20260415");
    // The CUIT keeps its trailing blanks at this stage, while the stored CABCUIT in
    // UnaVentaDeTresLineas has none.
    EXPECT_EQ(r.CabCUIT, "30-71234567-9  ");
    EXPECT_EQ(r.CabCondIVA, "0001");

    // Cutting at 60 characters keeps the whole amount, which lies in columns 38 to 52, but only
    // columns 54 to 60 of the header account, so CabCuenta is the seven characters 1102010 rather
    // than thirteen.
    const LineaRecepcionVexa corta = CortaLineaVexa(l.texto().left(60));
    EXPECT_EQ(corta.Importe, "100.50");
    EXPECT_EQ(corta.CabCuenta, "1102010");
    // Every field that starts past column 60 (header total at 69, voucher type at 84, number at 88
    // to 100, due date at 143 and so on) must come back empty rather than holding stale text.
    for (const QString& vacio : {corta.CabImporte, corta.TC, corta.NroComprobante, corta.Detalle, corta.CabNombre,
                                 corta.FechaVto, corta.CabCUIT, corta.CabCondIVA})
        EXPECT_TRUE(vacio.isEmpty());
}

// Fields shared with earlier lines through the table of repeated texts are the
// fields cut alone, whatever the table held before: many accounts and
// customers (more than the table's places), blank and short lines between.
TEST(ArchivoVexa, TextosRepetidosNoCambianLosCampos)
{
    // One table is shared by all 3000 lines, so every cut after the first may hit texts a previous
    // line left in it.
    TextosRepetidos repetidos;
    // The sixteen fields are gathered in a fixed order so that a single list comparison checks
    // them all and the index k below names the field that differs.
    auto campos = [](const LineaRecepcionVexa& r) {
        return QStringList{r.Subdiario, r.Fecha,  r.Cuenta,    r.Importe,  r.DebeHaber, r.CabCuenta,
                           r.CabImporte, r.TC,    r.NroComprobante, r.TipoNeto, r.LibroIva, r.Detalle,
                           r.CabNombre,  r.FechaVto, r.CabCUIT,  r.CabCondIVA};
    };
    // The inputs vary on several periods at once: 1500 distinct accounts, 700 header accounts, 900
    // customers, a zero amount every seventh line, sides alternating between H and lowercase d, a
    // blank header account every fifth line and a blank due date every third.
    for (int i = 0; i < 3000; ++i) {
        LineaVexa l;
        l.cuenta = QString::number(4101010010001LL + i % 1500);
        l.importe = QString::number(i % 7 == 0 ? 0 : 100 + i);
        l.lado = i % 2 ? "H" : "d";
        l.cabCuenta = i % 5 == 0 ? QString() : QString::number(1102010010001LL + i % 700);
        l.detalle = QStringLiteral("%1Cliente %2").arg(i % 900, 7, 10, QLatin1Char('0')).arg(i % 900);
        l.vto = i % 3 ? "20260415" : "";
        QString texto = l.texto();
        // The cut length runs from 30 to 149 characters, so a truncated line ends inside various
        // fields.
        if (i % 11 == 0) texto.truncate(30 + i % 120); // short lines leave fields out
        SCOPED_TRACE(texto.toStdString());
        // The same text is cut twice, once alone and once through the shared table, and the two
        // results must agree.
        const LineaRecepcionVexa solo = CortaLineaVexa(texto), compartido = CortaLineaVexa(texto, &repetidos);
        const QStringList a = campos(solo), b = campos(compartido);
        ASSERT_EQ(a, b);
        // Equal lists do not tell a null string from an empty one, so nullness is compared on its
        // own; a field that is null when cut alone must stay null through the table.
        for (qsizetype k = 0; k < a.size(); ++k) EXPECT_EQ(a[k].isNull(), b[k].isNull()) << k;
    }
}

// Keys compare by number and not by text: leading zeros and a trailing .0 do not matter, digits
// stop at the first letter (12AB gives 12), and a key with no leading digit, or an empty one,
// gives 0.
TEST(ArchivoVexa, ClavesPorSuValorNumerico)
{
    struct Caso { const char* clave; qint64 valor; };
    const Caso casos[] = {{"7", 7}, {"007", 7}, {"7.0", 7}, {"0000000007", 7}, {"9999999999", 9999999999LL},
                          {"@@@@@@@@@@", 0}, {"", 0}, {"12AB", 12}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        EXPECT_EQ(ValorClaveVexa(QString::fromLatin1(c.clave)), c.valor);
    }
}

// A voucher is handed back only when a line with another key value arrives, so each ProcesaLinea
// result is the group before the current line.
TEST(ArchivoVexa, LasLineasDeIgualValorDeClaveSonUnComprobanteYElFinCompletaElUltimo)
{
    AgrupadorVexa g;
    LineaVexa l;
    int completados = 0;
    std::vector<ComprobanteVexa> vistos;
    // The keys 7, 007 and 7.0 all have value 7 and form one voucher of three lines, returned when
    // 8 arrives; 8 is returned when the first 0 arrives; the two 0 lines stay pending.
    for (const char* clave : {"7", "007", "7.0", "8", "0", "0"}) {
        l.clave = QString::fromLatin1(clave);
        if (auto c = g.ProcesaLinea(l.texto())) vistos.push_back(*c), ++completados;
    }
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(vistos[0].lineas.size(), 3u);
    // The stored key text is that of the voucher's first line, 7, not 007 or 7.0.
    EXPECT_EQ(vistos[0].clave, "7");
    EXPECT_EQ(vistos[1].valorClave, 8);
    // The end of the file completes the last voucher, even of key value 0.
    auto ultimo = g.Fin();
    ASSERT_TRUE(ultimo.has_value());
    EXPECT_EQ(ultimo->valorClave, 0);
    EXPECT_EQ(ultimo->lineas.size(), 2u);
    // Fin hands the pending voucher over only once; a second call finds nothing left.
    EXPECT_FALSE(g.Fin().has_value());
}

// Dates come as ddmmyy or ddmmyyyy; the two-digit years 25 and 95 land in 2025 and 1995, while an
// impossible day (31 February), seven digits, letters or an empty text all give a null QDate.
TEST(ArchivoVexa, FechasDelArchivo)
{
    struct Caso { const char* texto; QDate fecha; };
    const Caso casos[] = {{"311225", QDate(2025, 12, 31)}, {"01012035", QDate(2035, 1, 1)}, {"15031995", QDate(1995, 3, 15)},
                          {"150395", QDate(1995, 3, 15)}, {"310226", QDate()},  {"1503202", QDate()},
                          {"AB032026", QDate()},          {"", QDate()}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(ConvierteFecha(QString::fromLatin1(c.texto)), c.fecha);
    }
}

// The count decides the noun: 1 gives comprobante, while 0 and 250 both give comprobantes.
TEST(Anulacion, LaPreguntaCuentaLosComprobantes)
{
    EXPECT_EQ(PreguntaAnulacion(7, 1), "Se anulará la recepción 7 (1 comprobante). ¿Desea continuar?");
    EXPECT_EQ(PreguntaAnulacion(12, 0), "Se anulará la recepción 12 (0 comprobantes). ¿Desea continuar?");
    EXPECT_EQ(PreguntaAnulacion(3, 250), "Se anulará la recepción 3 (250 comprobantes). ¿Desea continuar?");
}

// Each case pairs a first line with one line on the other side for the same account; a difference
// of 0.30 is absorbed into the first line, while 0.50 makes VerificaBalanceo return false.
TEST(ArchivoVexa, BalanceConTolerancia)
{
    struct Caso { const char* primero; const char* lado; const char* otro; bool balancea; const char* corregido; };
    // First line (with its side) against a second line on the other side.
    const Caso casos[] = {
        {"100.30", "H", "100.00", true, "100"},   // credit first line: 100.30 + (100 - 100.30)
        {"100.00", "H", "100.30", true, "100.3"}, // credit first line grows
        {"100.00", "D", "100.30", true, "100.3"}, // debit first line: 100 - (100 - 100.30)
        {"100.00", "D", "100.50", false, ""},    // 0.50 is refused
        {"0.10", "D", "0.40", true, "0.4"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.primero) + c.lado + c.otro);
        LineaRecepcionVexa a, b;
        a.Cuenta = b.Cuenta = "X";
        a.Importe = QString::fromLatin1(c.primero);
        a.DebeHaber = QString::fromLatin1(c.lado);
        b.Importe = QString::fromLatin1(c.otro);
        // The second line always takes the side opposite the first, comparing through
        // texto::igual, so D gives H and H gives D.
        b.DebeHaber = texto::igual(a.DebeHaber, "D") ? "H" : "D";
        std::vector<LineaRecepcionVexa> v{a, b};
        EXPECT_EQ(RecepcionVexa::VerificaBalanceo(v), c.balancea);
        if (c.balancea) {
            // The corrected amount is compared as text, so the expected values carry no trailing
            // zeros: 100, 100.3, 0.4.
            EXPECT_EQ(v[0].Importe, QString::fromLatin1(c.corregido));
        }
    }
}

// ---------------------------------------------------------------- the run, on both backends

class Vexa : public BaseDePrueba {
protected:
    // The demo company supplies the accounts, voucher types and VAT books the runs below look up.
    bool conDemo() const override { return true; }
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        ctx = std::make_unique<ContextoEmpresa>(con());
        // Period 2 is the active one, which is why every stored row below is expected with PERIODO
        // 2 and why closing period 2 blocks a cancel.
        ctx->setPeriodoActivo("2");
        ctx->usuario = "PEPE";
        // The station section is what the log row records as USUARIO when the configuration key
        // USA_CONTRASEÑA is si; otherwise the plain user PEPE is recorded.
        ctx->seccionEquipo = "EQUIPO|PEPE";
    }
    // Writes the lines joined by CRLF with a final CRLF into the test's temporary folder; an empty
    // list leaves an empty file, which is what the empty-file test relies on.
    QString archivo(const QString& nombre, const QStringList& lineas)
    {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        // EXPECT rather than ASSERT because a fatal assertion cannot return from a helper that
        // yields a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        if (!lineas.isEmpty()) f.write((lineas.join("\r\n") + "\r\n").toUtf8());
        return ruta;
    }
    // The error list is cleared first, so after each call errores holds only the messages of that
    // run, in the order the run listed them.
    ResultadoCorridaVexa recibir(const QStringList& lineas, const AlFallarComprobante& alFallar = {})
    {
        errores.clear();
        ProgresoNulo p;
        // Every listed message is appended to errores; alFallar, when given, answers the question
        // asked after a voucher fails to post.
        ResultadoCorridaVexa r = RecibirVexa(*ctx, archivo("vexa.txt", lineas), p,
                                             [this](const QStringList& e) { errores << e; }, alFallar);
        return r;
    }
    // Rows are ordered by entry number and then sequence, so f[0], f[1], f[2] follow the lines of
    // a voucher as posted.
    std::vector<Fila> filas(const QString& donde = "1 = 1", const Params& p = {})
    {
        return con().ObtenerRecordset("SELECT * FROM MV_ASIENTOS WHERE " + donde + " ORDER BY [NUMERO ASIENTO], SECUENCIA", p)
            .todas();
    }
    // Returns the log row of a run; the tests call it only for runs that wrote one.
    Fila testigo(qint32 id)
    {
        return *con().PrimeraFila("SELECT * FROM TESTIGO_RECEPCION WHERE ID = ?", {id});
    }
    // Built in SetUp over the fixture's connection, and handed to every reception and cancel.
    std::unique_ptr<ContextoEmpresa> ctx;
    // Each test gets its own folder for the transfer files and, in one test, the error log.
    QTemporaryDir dir;
    // Filled by the listing callback of recibir and of the direct RecibirVexa calls.
    QStringList errores;
};

TEST_P(Vexa, UnaVentaDeTresLineas)
{
    const int antes = contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS");
    // One voucher with key 0000000007 and number 126: customer 121 debit against sales 100 and VAT
    // 21 credit.
    const ResultadoCorridaVexa r = recibir(ventaVexa("0000000007", 126));
    ASSERT_EQ(r.fin, ResultadoCorridaVexa::Fin::Completa) << r.error.toStdString();
    EXPECT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    // Every row of a run carries the run's id in NRO_TRANSMISION, which is how the tests pick them
    // out.
    const auto f = filas("NRO_TRANSMISION = ?", {r.idRecepcion});
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS"), antes + 3);
    const char* cuentas[] = {"1102010010001", "4101010010001", "2102010010001"};
    const char* lados[] = {"D", "H", "H"};
    const int importes[] = {121, 100, 21};
    const QString id = QString::number(r.idRecepcion);
    // The header fields repeat on each of the three rows, and the sequences run 1, 2, 3.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f[i].entero("SECUENCIA"), i + 1);
        EXPECT_EQ(f[i].texto("CUENTA"), QString::fromLatin1(cuentas[i]));
        EXPECT_EQ(f[i].texto("DEBE-HABER"), QString::fromLatin1(lados[i]));
        EXPECT_EQ(f[i].moneda("IMPORTE"), Moneda::entero(importes[i]));
        EXPECT_EQ(f[i].moneda("CABIMPORTE"), Moneda::entero(121));
        EXPECT_EQ(f[i].texto("TIPO_REG"), "VTAS");
        EXPECT_EQ(f[i].texto("TC"), "00FA");
        EXPECT_EQ(f[i].texto("SUCURSAL"), "0001");
        EXPECT_EQ(f[i].texto("NUMERO"), "00000126");
        EXPECT_EQ(f[i].texto("LETRA"), "A");
        EXPECT_EQ(f[i].texto("CABCUENTA"), "1102010010001");
        EXPECT_EQ(f[i].texto("CABCUIT"), "30-71234567-9");
        EXPECT_EQ(f[i].texto("CABCONDIVA"), "0001");
        EXPECT_EQ(f[i].texto("MONEDA"), "1");
        EXPECT_EQ(f[i].entero("NRO_TRANSMISION"), r.idRecepcion);
        // The operating month 3 follows the voucher date 15 March 2026.
        EXPECT_EQ(f[i].entero("MES_OPERATIVO"), 3);
        EXPECT_EQ(f[i].entero("PERIODO"), 2);
        EXPECT_EQ(f[i].fecha("FECHA"), QDate(2026, 3, 15));
        EXPECT_EQ(f[i].entero("NUMERO ASIENTO"), f[0].entero("NUMERO ASIENTO"));
    }
    // Only the first row keeps the file's detail, prefixed with the run number; the detail starts
    // with the seven characters FC A Fe.
    EXPECT_EQ(f[0].texto("DETALLE"), "(Recep: " + id + ") FC A Ferretería El Tornillo S.R.L.");
    // CABNOMBRE starts at detail character 8, so after FC A Fe the name loses its first two
    // letters and begins at rretería.
    EXPECT_EQ(f[0].texto("CABNOMBRE"), "rretería El Tornillo S.R.L.");
    // The other rows get a generic detail that names the run.
    EXPECT_EQ(f[1].texto("DETALLE"), "Recepcion de Informacion Nº " + id);
    EXPECT_EQ(f[0].fecha("VENCIMIENTO"), QDate(2026, 4, 15));
    // The due date goes on the first row only.
    EXPECT_TRUE(f[1].esNulo("VENCIMIENTO"));
    // The VAT book on the first row only.
    EXPECT_EQ(f[0].texto("LIVA_TIPO"), "Ventas");
    EXPECT_EQ(f[0].moneda("LIVA_TOTAL"), Moneda::entero(121));
    EXPECT_EQ(f[0].moneda("LIVA_IMPNETOGRAV"), Moneda::entero(100));
    EXPECT_EQ(f[0].moneda("LIVA_IMPIVA"), Moneda::entero(21));
    EXPECT_EQ(f[0].moneda("LIVA_ALICIVA"), Moneda::entero(21));
    // The reduced rate is expected as 10.5 even though the voucher has no line at that rate.
    EXPECT_EQ(f[0].moneda("LIVA_ALICIVAREC"), *Moneda::parsear("10.5"));
    EXPECT_TRUE(f[1].esNulo("LIVA_TOTAL"));
    // Checks that no entry in the table is left broken after the run.
    EXPECT_EQ(asientosRotos(con()), 0);

    const Fila t = testigo(r.idRecepcion);
    // REGISTROS_LEIDOS counts vouchers posted and TOTAL_LINEAS counts vouchers read, so a
    // three-line voucher gives 1 for both.
    EXPECT_EQ(t.entero("REGISTROS_LEIDOS"), 1);
    EXPECT_EQ(t.entero("REGISTROS_IGNORADOS"), 0);
    EXPECT_EQ(t.entero("TOTAL_LINEAS"), 1);
    EXPECT_EQ(t.texto("USUARIO"), "PEPE");
}

TEST_P(Vexa, SinSubdiarioSeNumeraConLosAsientosComunes)
{
    // The highest entry number among the common entries (empty FAMILIA) of period 2, month 3, or 0
    // when there is none.
    const qint64 ultimo = con().Escalar("SELECT COALESCE(MAX([NUMERO ASIENTO]), 0) FROM MV_ASIENTOS WHERE PERIODO = 2 "
                                        "AND MES_OPERATIVO = 3 AND FAMILIA = ''").toLongLong();
    QStringList lineas = ventaVexa("1", 500);
    // Columns 11 to 14 hold the sub-journal; blanking them on every line makes a voucher with no
    // sub-journal.
    for (QString& l : lineas) l.replace(10, 4, "    ");
    const ResultadoCorridaVexa r = recibir(lineas);
    EXPECT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    const auto f = filas("NRO_TRANSMISION = ?", {r.idRecepcion});
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].texto("TIPO_REG"), "");
    EXPECT_EQ(f[0].texto("FAMILIA"), "");
    // A voucher without a sub-journal takes the next number in the common sequence.
    EXPECT_EQ(f[0].entero("NUMERO ASIENTO"), ultimo + 1);
}

// One voucher per check, in the checks' order; each is listed with its own key.
TEST_P(Vexa, CadaChequeoConSuMensaje)
{
    // 00XX exists but belongs to the CONTABLE system, so it is refused for the VTAS sub-journal
    // with its own message, different from that of the unknown 00ZZ.
    con().EjecutarSQL("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, LETRAS, SISTEMA, SIGNO) VALUES ('00XX', 'Suelto', 'A', 'CONTABLE', '+')");
    struct Caso { const char* mensaje; std::function<void(QStringList&)> cambio; };
    // Columns are counted from 1 and the value is padded or cut to the field's width, so only that
    // field moves; the columns used are date 15, account 23, amount 38, main account 54, total 69,
    // type 84, branch 88, number 92, letter 100 and due date 143.
    auto campo = [](QStringList& v, int linea, int desde, int largo, const QString& valor) {
        v[linea].replace(desde - 1, largo, valor.leftJustified(largo, u' ', true));
    };
    // Each case breaks exactly one field of an otherwise valid voucher, and the expected text is
    // what that check lists, blanks and spelling included.
    const std::vector<Caso> casos = {
        {"El tipo de comprobante (00ZZ) no existe", [&](QStringList& v) { campo(v, 0, 84, 4, "00ZZ"); }},
        {"El tipo de comprobante (00XX) no es valido para el tipo de Subdiario : VTAS", [&](QStringList& v) { campo(v, 0, 84, 4, "00XX"); }},
        {"La cuenta principal (999) no existe", [&](QStringList& v) { campo(v, 0, 54, 15, "999"); }},
        {"No ha informado la cuenta principal", [&](QStringList& v) { campo(v, 0, 54, 15, ""); }},
        {"La Cuenta (998) no existe", [&](QStringList& v) { campo(v, 1, 23, 15, "998"); }},
        {"La cuenta principal no afecta ningún libro de IVA", [&](QStringList& v) { campo(v, 0, 54, 15, "1101010010001"); }},
        {"El Campo Importe Total debe ser numérico ", [&](QStringList& v) { campo(v, 0, 69, 15, "12x"); }},
        {"El Campo Importe Total debe ser mayor a cero", [&](QStringList& v) { campo(v, 0, 69, 15, "-121"); }},
        {"El Campo Importe Total supera el importe máximo de 999.999.999,9999", [&](QStringList& v) { campo(v, 0, 69, 15, "1000000000"); }},
        {"El Campo Importe Total supera el importe máximo de 999.999.999,9999", [&](QStringList& v) { campo(v, 0, 69, 15, "1.8e15"); }},
        {"La letra informada(Z)debe ser A,B,C,E, o X ", [&](QStringList& v) { campo(v, 0, 100, 1, "Z"); }},
        {"La letra informada(R) no ha sido habilitada para el comprobante 00FA en config", [&](QStringList& v) { campo(v, 0, 100, 1, "R"); }},
        {"El numero de Comprobante debe ser numérico!!!", [&](QStringList& v) { campo(v, 0, 92, 8, "0000012X"); }},
        {"La sucursal debe ser numérica!!!", [&](QStringList& v) { campo(v, 0, 88, 4, "-001"); }},
        {"El importe debe ser mayor a cero", [&](QStringList& v) { campo(v, 0, 69, 15, ""); }},
        {"NO HA INFORMADO LA FECHA DEL ASIENTO", [&](QStringList& v) { campo(v, 0, 15, 8, ""); }},
        {"El campo fecha no contiene una fecha operativa", [&](QStringList& v) { campo(v, 0, 15, 8, "15032024"); }},
        {"El campo fecha no contiene una fecha operativa", [&](QStringList& v) { campo(v, 0, 15, 8, "31022026"); }},
        {"La fecha de vencimiento no contiene una fecha valida", [&](QStringList& v) { campo(v, 2, 143, 8, "20261345"); }},
        {"El importe (2x1) de la cuenta (2102010010001) no es numérico", [&](QStringList& v) { campo(v, 2, 38, 15, "2x1"); }},
        {"El importe (-21) de la cuenta (2102010010001) no puede ser negativo", [&](QStringList& v) { campo(v, 2, 38, 15, "-21"); }},
        {"El importe (922337203685477) de la cuenta (2102010010001) supera el importe máximo de 999.999.999,9999",
         [&](QStringList& v) { campo(v, 2, 38, 15, "922337203685477"); }},
        {"El asiento  no Balancea!!!", [&](QStringList& v) { campo(v, 2, 38, 15, "22"); }},
        {"El asiento no contiene lineas con importe", [&](QStringList& v) {
             for (int i = 0; i < 3; ++i) campo(v, i, 38, 15, "0");
         }},
    };
    QStringList lineas, esperados;
    int clave = 1;
    for (const Caso& c : casos) {
        // Keys 1, 2, 3 and numbers 1001, 1002 and so on keep the vouchers apart, so none is
        // refused as a repeat of another.
        QStringList v = ventaVexa(QString::number(clave), 1000 + clave);
        c.cambio(v);
        lineas << v;
        // Each message is listed as Asiento, the voucher's key and the check's text.
        esperados << "Asiento: " + QString::number(clave) + " " + QString::fromUtf8(c.mensaje);
        ++clave;
    }
    // A valid voucher after all the failing ones shows that a rejected voucher does not stop the
    // run.
    lineas << ventaVexa(QString::number(clave), 1000 + clave); // one that passes, last
    const ResultadoCorridaVexa r = recibir(lineas);
    ASSERT_EQ(r.fin, ResultadoCorridaVexa::Fin::Completa);
    EXPECT_EQ(errores, esperados);
    // Rejected vouchers still count as read, so leidos is the number of cases plus the valid one.
    EXPECT_EQ(r.leidos, int(casos.size()) + 1);
    EXPECT_EQ(r.grabados, 1);
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {r.idRecepcion}), 3);
    const Fila t = testigo(r.idRecepcion);
    EXPECT_EQ(t.entero("REGISTROS_LEIDOS"), 1);
    // Each rejected voucher counts once as ignored, and TOTAL_LINEAS adds ignored and posted ones.
    EXPECT_EQ(t.entero("REGISTROS_IGNORADOS"), int(casos.size()));
    EXPECT_EQ(t.entero("TOTAL_LINEAS"), int(casos.size()) + 1);
}

// NUL characters in the main account and the VAT book are taken out.
TEST_P(Vexa, CaracteresNulos)
{
    QStringList v = ventaVexa("1", 20);
    // Index 67 is column 68, the last of the main-account field (columns 54 to 68), which is blank
    // padding for a thirteen-digit account.
    for (QString& l : v) l.replace(67, 1, QChar(0)); // last column of the main account (blank)
    v[1].replace(101, 1, QChar(0));                   // VAT book of a line that names none
    // Written by hand like archivo does, and received without any failure callback.
    const QString ruta = dir.filePath("nul.txt");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((v.join("\r\n") + "\r\n").toUtf8());
    f.close();
    ProgresoNulo p;
    const ResultadoCorridaVexa r = RecibirVexa(*ctx, ruta, p, [this](const QStringList& e) { errores << e; });
    EXPECT_EQ(r.grabados, 1) << errores.join("\n").toStdString();
    EXPECT_TRUE(errores.isEmpty());
    // The voucher with the NULs is posted in full as three rows.
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO_VALOR = 20"), 3);
}

// A NUL inside a field the checks look up (sub-journal, account, voucher type,
// voucher number) rejects its voucher as a data error that names the column
// and the line; one that pads such a field at its end is cut off with it. The
// run goes on to the end and nobody is asked anything.
TEST_P(Vexa, NulEnLosCamposClave)
{
    // Line is counted from 0 inside the voucher and column from 1, as in the message the run
    // lists.
    struct Caso {
        const char* nombre;
        int linea;   // of the voucher, from 0
        int columna; // from 1
        bool rechazado;
    };
    // Thirteen-digit accounts fill columns 23 to 35, so columns 36 and 37 are padding; the other
    // cases hit a digit of the sub-journal (11 to 14), account, type (84 to 87) or number (92 to
    // 99).
    const Caso casos[] = {
        {"subdiario", 0, 12, true},
        {"cuenta", 1, 25, true},
        {"tipo de comprobante", 2, 85, true},
        {"número de comprobante", 0, 95, true},
        {"relleno al final de la cuenta", 1, 37, false},
        {"relleno al final de la cuenta, tras un blanco", 2, 36, false},
    };
    QStringList lineas, esperados;
    int aceptados = 0;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const Caso& c = casos[i];
        QStringList v = ventaVexa(QString::number(i + 1), 500 + i);
        // The case's column is from 1, hence the minus 1 to index the QString.
        v[c.linea][c.columna - 1] = QChar(0);
        // In the last case a second NUL goes on column 37, so the account ends in two NULs at
        // columns 36 and 37.
        if (c.columna == 36) v[c.linea][36] = QChar(0);
        lineas << v;
        if (c.rechazado)
            esperados << QStringLiteral("Asiento: %1 La línea contiene un carácter nulo (NUL) en la columna %2 (línea %3)")
                             .arg(i + 1)
                             .arg(c.columna)
                             .arg(i * 3 + c.linea + 1);
        else
            ++aceptados;
    }
    int preguntas = 0;
    // The callback counts any question and answers no; a data error must be listed without asking.
    const ResultadoCorridaVexa r = recibir(lineas, [&](int, const QString&) {
        ++preguntas;
        return false;
    });
    EXPECT_EQ(r.fin, ResultadoCorridaVexa::Fin::Completa) << r.error.toStdString();
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(errores, esperados);
    EXPECT_EQ(r.grabados, aceptados);
    EXPECT_EQ(r.leidos, int(std::size(casos)));
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].nombre);
        // Rejected vouchers leave no rows and accepted ones their three.
        EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ? AND NUMERO_VALOR = ?",
                         {r.idRecepcion, 500 + i}),
                  casos[i].rechazado ? 0 : 3);
    }
    // Nothing stored keeps a NUL.
    for (const Fila& f : filas("NRO_TRANSMISION = ?", {r.idRecepcion}))
        for (const char* col : {"CUENTA", "TC", "TIPO_REG", "LETRA"}) EXPECT_FALSE(f.texto(col).contains(QChar(0))) << col;
}

TEST_P(Vexa, ToleranciaSobreLaPrimeraLinea)
{
    // Customer 121 debit against 100.30 + 21 credit: the first line (debit) becomes 121.30.
    QStringList v = ventaVexa("1", 10, "100.30");
    // The third argument of ventaVexa sets the sales line's amount, 30 cents above the 100 the
    // customer line balances against.
    const ResultadoCorridaVexa r = recibir(v);
    EXPECT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    const auto f = filas("NRO_TRANSMISION = ?", {r.idRecepcion});
    ASSERT_EQ(f.size(), 3u);
    // The 0.30 difference lands on the customer line, the first line, not on the sales line that
    // carried it.
    EXPECT_EQ(f[0].moneda("IMPORTE"), *Moneda::parsear("121.30"));
    EXPECT_EQ(asientosRotos(con()), 0);
}

TEST_P(Vexa, ImportesDelLibroIva)
{
    // A credit note (sign -1) of a purchase: taxed nets of 80 and 20 are summed, the VAT
    // of the purchases account goes to LIVA_IMPIVA, and all take the type's sign.
    LineaVexa l;
    // Every line of both vouchers starts from this purchase header of total 121 on the purchases
    // account.
    l.subdiario = "COMP";
    l.tc = "00CP";
    l.cabCuenta = "2101010010001";
    l.cabImporte = "121";
    l.nro = "000200000077A";
    l.libro = "C";
    // Copies share the header and differ only in account, amount, side and net type.
    LineaVexa a = l, b = l, c = l, d = l;
    a.cuenta = "2101010010001", a.importe = "121", a.lado = "D";
    b.cuenta = "5101010010001", b.importe = "80", b.lado = "H", b.neto = "1";
    c.cuenta = "5101010010002", c.importe = "20", c.lado = "H", c.neto = "1";
    d.cuenta = "1103010010001", d.importe = "21", d.lado = "H";
    // A zero first line naming the book: the book goes on the first stored row.
    LineaVexa cero = l;
    // The second voucher (key 2, number 78) opens with a zero line that is the only one naming the
    // book.
    cero.clave = "2", cero.nro = "000200000078A", cero.cuenta = "5101010010002", cero.importe = "0", cero.lado = "D";
    LineaVexa e = cero, g = cero, h = cero;
    // A blank book on the other lines leaves the book to come from the zero line.
    e.libro = g.libro = h.libro = " ";
    e.cuenta = "2101010010001", e.importe = "121", e.lado = "D";
    // Net type 2 here goes to LIVA_IMPNETONGRAV, while net type 1 in the first voucher goes to
    // LIVA_IMPNETOGRAV.
    g.cuenta = "5101010010001", g.importe = "100", g.lado = "H", g.neto = "2";
    h.cuenta = "1103010010001", h.importe = "21", h.lado = "H";
    const ResultadoCorridaVexa r = recibir({a.texto(), b.texto(), c.texto(), d.texto(), cero.texto(), e.texto(), g.texto(), h.texto()});
    EXPECT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    const auto f1 = filas("NRO_TRANSMISION = ? AND NUMERO_VALOR = 77", {r.idRecepcion});
    ASSERT_EQ(f1.size(), 4u);
    EXPECT_EQ(f1[0].texto("LIVA_TIPO"), "Compras");
    // The two taxed nets 80 and 20 sum to 100 and take the credit note's negative sign.
    EXPECT_EQ(f1[0].moneda("LIVA_IMPNETOGRAV"), Moneda::entero(-100));
    EXPECT_EQ(f1[0].moneda("LIVA_IMPIVA"), Moneda::entero(-21));
    EXPECT_EQ(f1[0].moneda("LIVA_TOTAL"), Moneda::entero(-121));
    EXPECT_EQ(f1[0].texto("TIPO_REG"), "COMP");
    const auto f2 = filas("NRO_TRANSMISION = ? AND NUMERO_VALOR = 78", {r.idRecepcion});
    // The zero line is not stored, leaving three rows out of four lines.
    ASSERT_EQ(f2.size(), 3u);
    // The book lands on the first stored row, the purchases account, not on the dropped zero line.
    EXPECT_EQ(f2[0].texto("CUENTA"), "2101010010001");
    EXPECT_EQ(f2[0].texto("LIVA_TIPO"), "Compras");
    EXPECT_EQ(f2[0].moneda("LIVA_IMPNETONGRAV"), Moneda::entero(-100));
    EXPECT_EQ(f2[0].moneda("LIVA_IMPIVA"), Moneda::entero(-21));
    EXPECT_TRUE(f2[1].esNulo("LIVA_TIPO"));
}

TEST_P(Vexa, ReemplazoDeUnComprobanteYaRecibido)
{
    // The first run posts 300, 301 and 302 with their default totals of 121.
    const ResultadoCorridaVexa r1 = recibir(ventaVexa("1", 300) + ventaVexa("2", 301) + ventaVexa("3", 302));
    ASSERT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    const qint64 numero300 = filas("NUMERO_VALOR = 300")[0].entero("NUMERO ASIENTO");
    // Same total: refused. Another total: replaced under the old number. Total 0: withdrawn.
    // A failing new version keeps the old one.
    QStringList segunda = ventaVexa("1", 300) + ventaVexa("2", 301, "200", "42", "242") + ventaVexa("3", 302, "0", "0", "0")
                          + ventaVexa("4", 300, "200", "42", "243");
    const ResultadoCorridaVexa r2 = recibir(segunda);
    EXPECT_EQ(errores, (QStringList{"Asiento: 1 El comprobante 0001-00000300-A ya existe!!! ",
                                    "Asiento: 4 El asiento  no Balancea!!!"}));
    // Only the replacement of 301 counts as posted; the withdrawal of 302 does not.
    EXPECT_EQ(r2.grabados, 1);
    EXPECT_EQ(r2.leidos, 4);
    EXPECT_EQ(filas("NUMERO_VALOR = 300").size(), 3u);
    // Voucher 300 is neither replaced nor lost, so it keeps the first run's id.
    EXPECT_EQ(filas("NUMERO_VALOR = 300")[0].entero("NRO_TRANSMISION"), r1.idRecepcion);
    const auto f301 = filas("NUMERO_VALOR = 301");
    ASSERT_EQ(f301.size(), 3u);
    EXPECT_EQ(f301[0].moneda("CABIMPORTE"), Moneda::entero(242));
    EXPECT_EQ(f301[0].entero("NRO_TRANSMISION"), r2.idRecepcion);
    EXPECT_EQ(filas("NUMERO_VALOR = 302").size(), 0u);
    // The failed new version of 300 did not touch the old one's entry number either.
    EXPECT_EQ(numero300, filas("NUMERO_VALOR = 300")[0].entero("NUMERO ASIENTO"));
    const Fila t = testigo(r2.idRecepcion);
    // REGISTROS_LEIDOS is 1 for the second run although four vouchers were read.
    EXPECT_EQ(t.entero("REGISTROS_LEIDOS"), 1);
    EXPECT_EQ(t.entero("TOTAL_LINEAS"), 4);
    EXPECT_EQ(asientosRotos(con()), 0);
}

TEST_P(Vexa, ElReemplazoReusaElNumeroDelAsientoReemplazado)
{
    const ResultadoCorridaVexa r1 = recibir(ventaVexa("1", 300) + ventaVexa("2", 301));
    ASSERT_TRUE(errores.isEmpty());
    const qint64 n300 = filas("NUMERO_VALOR = 300")[0].entero("NUMERO ASIENTO");
    // Voucher 300 sent again with totals 200, 42 and 242 replaces the old one.
    recibir(ventaVexa("1", 300, "200", "42", "242"));
    ASSERT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    // The replacement takes the replaced entry's number rather than a new one.
    EXPECT_EQ(filas("NUMERO_VALOR = 300")[0].entero("NUMERO ASIENTO"), n300);
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO_VALOR = 300"), 3);
}

TEST_P(Vexa, UnComprobanteRecibidoYaResumidoOConProveedorNoSeReemplaza)
{
    recibir(ventaVexa("1", 300));
    // A single summarised row is enough to keep the whole voucher from being replaced.
    con().EjecutarSQL("UPDATE MV_ASIENTOS SET CONTABILIZADO = 1 WHERE NUMERO_VALOR = 300 AND SECUENCIA = 2");
    recibir(ventaVexa("1", 300, "200", "42", "242"));
    // The summarised voucher is refused with the same message as an identical resend.
    EXPECT_EQ(errores, QStringList{"Asiento: 1 El comprobante 0001-00000300-A ya existe!!! "});
    // A received type (the supplier's invoice) names the supplier.
    LineaVexa l;
    // Type 00FP is a supplier's invoice; a repeat of it is reported with the supplier's account in
    // the message.
    l.subdiario = "COMP", l.tc = "00FP", l.cabCuenta = "2101010010001", l.nro = "000300000009A", l.libro = "C";
    LineaVexa a = l, b = l;
    a.cuenta = "5101010010001", a.importe = "121", a.lado = "D";
    b.cuenta = "2101010010001", b.importe = "121", b.lado = "H";
    recibir({a.texto(), b.texto()});
    ASSERT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    // The second, identical receipt meets the first posting and is refused.
    recibir({a.texto(), b.texto()});
    EXPECT_EQ(errores, QStringList{"Asiento: 1 El comprobante 0003-00000009-A con el proveedor (2101010010001) ya existe!!! "});
}

// A failure on the second row leaves nothing of the voucher; with Retry the
// operator may post it again once the cause is gone.
TEST_P(Vexa, UnFalloEnLaSegundaFilaNoDejaNada)
{
    // A trigger on each backend vetoes the second row of voucher 41 only, so its first row is
    // already inserted when the failure comes.
    if (motor() == Motor::SQLite) {
        con().EjecutarSQL("CREATE TRIGGER TR_VETO AFTER INSERT ON MV_ASIENTOS WHEN NEW.SECUENCIA = 2 AND NEW.NUMERO_VALOR = 41 "
                          "BEGIN SELECT RAISE(ABORT, 'fila vetada'); END");
    } else {
        con().EjecutarSQL("CREATE FUNCTION f_veto() RETURNS trigger AS $$ BEGIN IF NEW.secuencia = 2 AND NEW.numero_valor = 41 THEN "
                          "RAISE EXCEPTION 'fila vetada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        con().EjecutarSQL("CREATE TRIGGER tr_veto AFTER INSERT ON mv_asientos FOR EACH ROW EXECUTE FUNCTION f_veto()");
    }
    int preguntas = 0;
    bool transaccionAbierta = true;
    // The callback records whether a transaction is still open when the operator is asked, and
    // answers no.
    const ResultadoCorridaVexa r = recibir(ventaVexa("1", 40) + ventaVexa("2", 41) + ventaVexa("3", 42), [&](int, const QString& e) {
        ++preguntas;
        transaccionAbierta = con().enTransaccion();
        EXPECT_FALSE(e.isEmpty());
        EXPECT_FALSE(e.contains("fila vetada")) << e.toStdString(); // the engine's text: for the error log only
        return false;
    });
    // Only voucher 41 fails, so the operator is asked once.
    EXPECT_EQ(preguntas, 1);
    // The question comes only after the voucher's transaction is rolled back, so no lock is held
    // while the dialog waits.
    EXPECT_FALSE(transaccionAbierta);
    ASSERT_EQ(errores.size(), 1);
    EXPECT_TRUE(errores[0].startsWith("Asiento: 2 ")) << errores[0].toStdString();
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO_VALOR = 41"), 0);
    // Six rows are vouchers 40 and 42; voucher 41 left none, not even its first row.
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {r.idRecepcion}), 6);
    EXPECT_EQ(asientosRotos(con()), 0);

    // Retry after the cause is gone posts the voucher.
    recibir(ventaVexa("1", 43) + ventaVexa("2", 41), [&](int, const QString&) {
        con().EjecutarSQL(motor() == Motor::SQLite ? "DROP TRIGGER TR_VETO" : "DROP TRIGGER tr_veto ON mv_asientos");
        return true;
    });
    EXPECT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO_VALOR = 41"), 3);
}

// An engine's error of several lines (its message and its detail) is listed,
// and asked about, with the program's own message in one line; the engine's
// whole text goes to the error log only.
TEST_P(Vexa, UnErrorDeVariasLineasSeListaEnUnaSola)
{
    // Sends the error log to the temporary folder; it is reset at the end so other tests keep the
    // default.
    Utilidades::ArchivoLog = dir.filePath("TbErr.Log");
    const bool pg = motor() == Motor::PostgreSQL;
    // A key another row holds (an index of this test's own), and an error with a detail.
    con().EjecutarSQL("CREATE UNIQUE INDEX UX_PRUEBA_VALOR ON MV_ASIENTOS (NUMERO_VALOR, SECUENCIA) WHERE NUMERO_VALOR >= 429");
    // This hand-inserted row is expected to make voucher 430 (key 2) meet the index and be listed
    // with the duplicate-key message.
    con().Insertar("MV_ASIENTOS", {{"PERIODO", 1}, {"MES_OPERATIVO", 3}, {"[NUMERO ASIENTO]", 9001}, {"SECUENCIA", 1},
                                   {"TIPO_REG", ""}, {"CUENTA", "1101010010001"}, {"[DEBE-HABER]", "D"}, {"TC", "00XX"},
                                   {"NUMERO", "00000430"}});
    // PostgreSQL carries the detail and hint as separate parts of the error; SQLite has only a
    // message, so a newline inside it plays the part of a second line.
    if (pg) {
        con().EjecutarSQL("CREATE FUNCTION f_veto() RETURNS trigger AS $$ BEGIN IF NEW.numero_valor = 431 THEN "
                          "RAISE EXCEPTION 'fila vetada' USING DETAIL = 'la clave 431 no se admite', HINT = 'revise el archivo'; "
                          "END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        con().EjecutarSQL("CREATE TRIGGER tr_veto AFTER INSERT ON mv_asientos FOR EACH ROW EXECUTE FUNCTION f_veto()");
    } else {
        con().EjecutarSQL("CREATE TRIGGER TR_VETO AFTER INSERT ON MV_ASIENTOS WHEN NEW.NUMERO_VALOR = 431 "
                          "BEGIN SELECT RAISE(ABORT, 'fila vetada\nla clave 431 no se admite'); END");
    }
    QStringList completos;
    const ResultadoCorridaVexa r =
        recibir(ventaVexa("1", 429) + ventaVexa("2", 430) + ventaVexa("3", 431) + ventaVexa("4", 432), [&](int, const QString& e) {
            // Collects the text each question would show, to compare with the listed message.
            completos << e; // what the box shows
            return false;
        });
    ASSERT_EQ(r.fin, ResultadoCorridaVexa::Fin::Completa) << r.error.toStdString();
    // Vouchers 429 and 432 post; 430 and 431 fail.
    EXPECT_EQ(r.grabados, 2);
    ASSERT_EQ(errores.size(), 2);
    // The duplicate-key failure is listed with the program's own wording, not the engine's.
    EXPECT_EQ(errores[0], "Asiento: 2 Ya existe un registro con la misma clave (otro usuario pudo grabarlo al mismo tiempo): no se grabó.");
    EXPECT_TRUE(errores[1].startsWith("Asiento: 3 ")) << errores[1].toStdString();
    ASSERT_EQ(completos.size(), 2);
    // The question shows the listed message without its Asiento prefix.
    EXPECT_EQ(completos[1], errores[1].mid(int(qstrlen("Asiento: 3 "))));
    // Neither the list nor the questions carry line breaks or any part of the engine's text.
    for (const QString& e : errores + completos) {
        EXPECT_FALSE(e.contains(u'\n') || e.contains(u'\r')) << e.toStdString();
        EXPECT_FALSE(e.contains("fila vetada")) << e.toStdString();
        EXPECT_FALSE(e.contains("431 no se admite")) << e.toStdString();
    }
    QFile log(Utilidades::archivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString registro = QString::fromUtf8(log.readAll());
    // The engine's detail, though hidden from the operator, reaches the log.
    EXPECT_TRUE(registro.contains("la clave 431 no se admite")) << registro.toStdString();
    EXPECT_TRUE(registro.contains(completos[1])) << registro.toStdString(); // the program's message first
    // The log keeps the engine's own duplicate-key text, which differs per backend.
    EXPECT_TRUE(registro.contains(pg ? "duplicate key" : "UNIQUE constraint failed")) << registro.toStdString();
    Utilidades::ArchivoLog.clear();
}

// The vouchers of a run are kept and written together when their batch ends:
// a voucher met twice in one file must still find its first posting (the batch
// is written before the second one is checked), and a replacement inside the
// batch keeps its old entry number while the others follow without a gap.
TEST_P(Vexa, UnComprobanteRepetidoEnElMismoArchivo)
{
    // Each case fixes the second version of voucher 300 and what must be left after the batch:
    // errors, posted count, rows and total of 300.
    struct Caso {
        const char* nombre;
        QStringList segunda; // the second version of voucher 300 (key 2)
        QStringList errores;
        int grabados;
        int filas300;
        qint64 total300;
    };
    // Posted counts include 300's first version and voucher base+1; a withdrawal posts nothing and
    // leaves 300 with no rows.
    const Caso casos[] = {
        {"mismo total", ventaVexa("2", 300), {"Asiento: 2 El comprobante 0001-00000300-A ya existe!!! "}, 2, 3, 121},
        {"otro total", ventaVexa("2", 300, "200", "42", "242"), {}, 3, 3, 242},
        {"total cero", ventaVexa("2", 300, "0", "0", "0"), {}, 2, 0, 0},
        {"otro total que no balancea", ventaVexa("2", 300, "200", "42", "243"), {"Asiento: 2 El asiento  no Balancea!!!"}, 2, 3, 121},
    };
    int base = 1000;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Other numbers for each case, so that the cases do not meet.
        con().EjecutarSQL("DELETE FROM MV_ASIENTOS");
        // The base number goes up by 10 per case, giving the third voucher a number not used
        // before.
        QStringList archivoLineas = ventaVexa("1", 300) + c.segunda + ventaVexa("3", base + 1);
        const ResultadoCorridaVexa r = recibir(archivoLineas);
        EXPECT_EQ(r.fin, ResultadoCorridaVexa::Fin::Completa) << r.error.toStdString();
        EXPECT_EQ(errores, c.errores);
        EXPECT_EQ(r.grabados, c.grabados);
        EXPECT_EQ(r.leidos, 3);
        const auto f300 = filas("NUMERO_VALOR = 300");
        ASSERT_EQ(int(f300.size()), c.filas300);
        if (!f300.empty()) {
            EXPECT_EQ(f300[0].moneda("CABIMPORTE"), Moneda::entero(c.total300));
            // Whether refused or replaced, voucher 300 stays under entry 1.
            EXPECT_EQ(f300[0].entero("NUMERO ASIENTO"), 1);
        }
        EXPECT_EQ(filas("NUMERO_VALOR = ?", {base + 1}).size(), 3u);
        const Fila t = testigo(r.idRecepcion);
        // REGISTROS_LEIDOS follows the posted count, while TOTAL_LINEAS stays at the three
        // vouchers read.
        EXPECT_EQ(t.entero("REGISTROS_LEIDOS"), c.grabados);
        EXPECT_EQ(t.entero("TOTAL_LINEAS"), 3);
        EXPECT_EQ(asientosRotos(con()), 0);
        base += 10;
    }
}

TEST_P(Vexa, ReemplazosYNuevosEnUnMismoLoteSinHuecos)
{
    // The first run posts 300, 301 and 302.
    recibir(ventaVexa("1", 300) + ventaVexa("2", 301) + ventaVexa("3", 302));
    ASSERT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    const qint64 n301 = filas("NUMERO_VALOR = 301")[0].entero("NUMERO ASIENTO");
    // New, replaced, new, replaced, withdrawn: all in one batch.
    const ResultadoCorridaVexa r = recibir(ventaVexa("1", 303) + ventaVexa("2", 301, "200", "42", "242") + ventaVexa("3", 304)
                                           + ventaVexa("4", 300, "300", "63", "363") + ventaVexa("5", 302, "0", "0", "0"));
    EXPECT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    // Four posted: 303, 301, 304 and 300; the withdrawal of 302 is not counted.
    EXPECT_EQ(r.grabados, 4);
    EXPECT_EQ(filas("NUMERO_VALOR = 301")[0].entero("NUMERO ASIENTO"), n301);
    EXPECT_EQ(filas("NUMERO_VALOR = 301")[0].moneda("CABIMPORTE"), Moneda::entero(242));
    EXPECT_EQ(filas("NUMERO_VALOR = 300")[0].moneda("CABIMPORTE"), Moneda::entero(363));
    EXPECT_EQ(filas("NUMERO_VALOR = 302").size(), 0u);
    // Four entries of three rows, each under a number of its own.
    EXPECT_EQ(contar(con(), "SELECT COUNT(DISTINCT [NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE TIPO_REG = 'VTAS'"), 4);
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE TIPO_REG = 'VTAS'"), 12);
    EXPECT_EQ(asientosRotos(con()), 0);
}

// Doubled line ends ("\r\r\n", "\n\r") leave empty lines inside a voucher: they
// are passed by, so the voucher is not cut in two.
TEST_P(Vexa, LineasVaciasEntreFinesDoblesSeSaltan)
{
    const QStringList v = ventaVexa("1", 310) + ventaVexa("2", 311);
    const QString ruta = dir.filePath("dobles.txt");
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Voucher 310 spans v[0] to v[2] and 311 spans v[3] to v[5]; the doubled endings fall
        // inside each voucher and between them.
        f.write((v[0] + "\r\r\n" + v[1] + "\n\r" + v[2] + "\r\r\n" + v[3] + "\r\n" + v[4] + "\n\r" + v[5] + "\r\n").toUtf8());
    }
    errores.clear();
    ProgresoNulo p;
    const ResultadoCorridaVexa r = RecibirVexa(*ctx, ruta, p, [this](const QStringList& e) { errores << e; });
    ASSERT_EQ(r.fin, ResultadoCorridaVexa::Fin::Completa) << r.error.toStdString();
    EXPECT_TRUE(errores.isEmpty()) << errores.join("\n").toStdString();
    EXPECT_EQ(r.grabados, 2);
    // Only two vouchers are read, so the empty lines did not split either one.
    EXPECT_EQ(r.leidos, 2);
    EXPECT_EQ(filas("NRO_TRANSMISION = ?", {r.idRecepcion}).size(), 6u);
    // Empty lines are not counted as vouchers.
    EXPECT_EQ(testigo(r.idRecepcion).entero("TOTAL_LINEAS"), 2);
}

TEST_P(Vexa, ArchivoVacioYUsuarioDelTestigo)
{
    struct Caso { const char* valor; const char* usuario; };
    // Only si selects the station section; NO or an absent key record the plain user.
    const Caso casos[] = {{"si", "EQUIPO|PEPE"}, {"NO", "PEPE"}, {nullptr, "PEPE"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor ? c.valor : "(sin clave)");
        // Removed first so each case starts without the key, whatever the one before left.
        con().EjecutarSQL("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'USA_CONTRASEÑA'");
        if (c.valor) con().EjecutarSQL("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('USA_CONTRASEÑA', ?)", {QString::fromLatin1(c.valor)});
        // An empty file still writes a log row, with every count at zero.
        const ResultadoCorridaVexa r = recibir({});
        ASSERT_EQ(r.fin, ResultadoCorridaVexa::Fin::Completa);
        const Fila t = testigo(r.idRecepcion);
        EXPECT_EQ(t.entero("REGISTROS_LEIDOS"), 0);
        EXPECT_EQ(t.entero("REGISTROS_IGNORADOS"), 0);
        EXPECT_EQ(t.entero("TOTAL_LINEAS"), 0);
        EXPECT_EQ(t.texto("USUARIO"), QString::fromUtf8(c.usuario));
    }
}

TEST_P(Vexa, UnArchivoQueNoExisteNoDejaTestigo)
{
    const int antes = contar(con(), "SELECT COUNT(*) FROM TESTIGO_RECEPCION");
    ProgresoNulo p;
    // A missing file ends in Error before any log row exists, so the id is 0 and the table does
    // not grow.
    const ResultadoCorridaVexa r = RecibirVexa(*ctx, dir.filePath("no_existe.txt"), p);
    EXPECT_EQ(r.fin, ResultadoCorridaVexa::Fin::Error);
    EXPECT_EQ(r.idRecepcion, 0);
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM TESTIGO_RECEPCION"), antes);
}

// The operator cancels at the fourth line: the voucher being read is not posted,
// the earlier ones stay and the row keeps their counts.
TEST_P(Vexa, CanceladaPorElOperador)
{
    // A progress that records each text and cancels by returning false.
    class Cancela : public Progreso {
    public:
        void Iniciar(const QString&, qint64) override {}
        bool Actualizar(qint64, const QString& t) override
        {
            textos << t;
            // True for the first four updates and false from the fifth one on.
            return textos.size() < 5;
        }
        // Records that the run closes the progress even when cancelled.
        void Cerrar() override { cerrado = true; }
        QStringList textos;
        bool cerrado = false;
    } p;
    const ResultadoCorridaVexa r = RecibirVexa(*ctx, archivo("c.txt", ventaVexa("1", 50) + ventaVexa("2", 51)), p);
    EXPECT_EQ(r.fin, ResultadoCorridaVexa::Fin::Cancelada);
    EXPECT_TRUE(p.cerrado);
    // The first progress text names the voucher key being read.
    EXPECT_EQ(p.textos.first(), "Leyendo Asiento Nº 1");
    // Only voucher 50 stays; voucher 51, being read when the cancel came, left no rows.
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {r.idRecepcion}), 3);
    const Fila t = testigo(r.idRecepcion);
    EXPECT_EQ(t.entero("REGISTROS_LEIDOS"), 1);
    EXPECT_EQ(t.entero("TOTAL_LINEAS"), 1);
}

TEST_P(Vexa, UnaSolaRecepcionPorEstacion)
{
    // Holding a run for this context keeps the station busy for the rest of the test scope.
    ContextoEmpresa::Corrida otra(*ctx);
    const ResultadoCorridaVexa r = recibir(ventaVexa("1", 60));
    EXPECT_EQ(r.fin, ResultadoCorridaVexa::Fin::Rechazada);
    EXPECT_EQ(r.error, MensajeOtraRecepcion());
    // A cancel is refused as well while the station holds another run.
    EXPECT_EQ(AnularRecepcion(*ctx, 1).fin, ResultadoAnulacion::Fin::Rechazada);
}

// ---------------------------------------------------------------- cancelling a run

TEST_P(Vexa, AnularUnaRecepcion)
{
    const ResultadoCorridaVexa r = recibir(ventaVexa("1", 70) + ventaVexa("2", 71) + ventaVexa("3", 72));
    // Rows of other runs or with no run, counted to show the cancel leaves them alone.
    const int otras = contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION IS NULL OR NRO_TRANSMISION <> ?", {r.idRecepcion});
    // Entry 71 has a summarised line: all its lines stay.
    con().EjecutarSQL("UPDATE MV_ASIENTOS SET CONTABILIZADO = 1 WHERE NUMERO_VALOR = 71 AND SECUENCIA = 3");
    const ResultadoAnulacion a = AnularRecepcion(*ctx, r.idRecepcion);
    EXPECT_EQ(a.fin, ResultadoAnulacion::Fin::Anulada);
    // Six rows are vouchers 70 and 72; voucher 71 is kept whole because one of its rows is
    // summarised.
    EXPECT_EQ(a.filasBorradas, 6);
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO_VALOR = 71"), 3);
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION IS NULL OR NRO_TRANSMISION <> ?", {r.idRecepcion}), otras);
    EXPECT_EQ(testigo(r.idRecepcion).entero("ANULADA"), 1);
    // A second cancel of the same run gives the already-cancelled message.
    EXPECT_EQ(AnularRecepcion(*ctx, r.idRecepcion).mensaje, MensajeYaAnulada());
    // An id with no log row gives NoExiste.
    EXPECT_EQ(AnularRecepcion(*ctx, 99999).fin, ResultadoAnulacion::Fin::NoExiste);
}

TEST_P(Vexa, AnularSinNadaQueBorrarOConEjercicioCerrado)
{
    const ResultadoCorridaVexa r = recibir(ventaVexa("1", 80));
    // With every row of the run summarised there is nothing the cancel may delete.
    con().EjecutarSQL("UPDATE MV_ASIENTOS SET CONTABILIZADO = 1 WHERE NRO_TRANSMISION = ?", {r.idRecepcion});
    ResultadoAnulacion a = AnularRecepcion(*ctx, r.idRecepcion);
    EXPECT_EQ(a.fin, ResultadoAnulacion::Fin::SinRegistros);
    EXPECT_EQ(a.mensaje, MensajeSinRegistrosAnulacion());
    // A refused cancel leaves ANULADA at 0.
    EXPECT_EQ(testigo(r.idRecepcion).entero("ANULADA"), 0);

    const ResultadoCorridaVexa r2 = recibir(ventaVexa("1", 81));
    // ANULADA is set to NULL here, and the refused cancel must leave it NULL.
    con().EjecutarSQL("UPDATE TESTIGO_RECEPCION SET ANULADA = NULL WHERE ID = ?", {r2.idRecepcion});
    // Closing period 2 closes the exercise the run's rows belong to.
    con().EjecutarSQL("UPDATE MV_EJERCICIOS SET CERRADO = 1 WHERE PERIODO = 2");
    a = AnularRecepcion(*ctx, r2.idRecepcion);
    EXPECT_EQ(a.fin, ResultadoAnulacion::Fin::EjercicioCerrado);
    EXPECT_EQ(a.mensaje, MensajeEjercicioCerradoAnulacion());
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {r2.idRecepcion}), 3);
    EXPECT_TRUE(testigo(r2.idRecepcion).esNulo("ANULADA"));
}

// The check before the question refuses as the cancel itself would, and
// counts the vouchers (entries) the cancel deletes: not those a later run
// replaced, nor one with a summarised line, whatever the log row counted.
TEST_P(Vexa, LaRevisionPreviaRechazaYCuentaComoLaAnulacion)
{
    // Each case sets up one reason the cancel ends as it does, and the previous check must agree.
    enum class Caso { Resumida, EjercicioCerrado, YaAnulada, NoExiste, OtraEnCurso, Reemplazos };
    const struct {
        Caso caso;
        ResultadoAnulacion::Fin fin;
        QString mensaje;
        qint64 comprobantes;
    } casos[] = {
        {Caso::Resumida, ResultadoAnulacion::Fin::SinRegistros, MensajeSinRegistrosAnulacion(), 0},
        {Caso::EjercicioCerrado, ResultadoAnulacion::Fin::EjercicioCerrado, MensajeEjercicioCerradoAnulacion(), 0},
        {Caso::YaAnulada, ResultadoAnulacion::Fin::YaAnulada, MensajeYaAnulada(), 0},
        {Caso::NoExiste, ResultadoAnulacion::Fin::NoExiste, QString(), 0},
        {Caso::OtraEnCurso, ResultadoAnulacion::Fin::Rechazada, MensajeOtraRecepcion(), 0},
        {Caso::Reemplazos, ResultadoAnulacion::Fin::Anulada, QString(), 2},
    };
    // Each case gets its own numbers, 10 apart, for its five vouchers, so cases do not meet.
    int numero = 400;
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.caso));
        const int n = numero;
        numero += 10;
        QStringList lineas;
        for (int k = 0; k < 5; ++k) lineas += ventaVexa(QString::number(k + 1), n + k);
        // Every case starts from a run that posted five vouchers of three rows.
        qint32 id = recibir(lineas).idRecepcion;
        ASSERT_GT(id, 0);
        // Kept inside the loop, so the held run is released when the case ends.
        std::optional<ContextoEmpresa::Corrida> otra;
        switch (c.caso) {
        case Caso::Resumida:
            con().EjecutarSQL("UPDATE MV_ASIENTOS SET CONTABILIZADO = 1 WHERE NRO_TRANSMISION = ? AND SECUENCIA = 2", {id});
            break;
        case Caso::EjercicioCerrado:
            con().EjecutarSQL("UPDATE MV_EJERCICIOS SET CERRADO = 1 WHERE PERIODO = 2");
            break;
        case Caso::YaAnulada:
            con().EjecutarSQL("UPDATE TESTIGO_RECEPCION SET ANULADA = 1 WHERE ID = ?", {id});
            break;
        case Caso::NoExiste:
            con().EjecutarSQL("DELETE FROM TESTIGO_RECEPCION WHERE ID = ?", {id});
            break;
        case Caso::OtraEnCurso:
            otra.emplace(*ctx);
            break;
        case Caso::Reemplazos: {
            // Two vouchers sent again with another total go to the later run;
            // one keeps its entry for a summarised line.
            ASSERT_EQ(recibir(ventaVexa("1", n + 1, "200", "42", "242") + ventaVexa("2", n + 3, "200", "42", "242")).grabados, 2);
            con().EjecutarSQL("UPDATE MV_ASIENTOS SET CONTABILIZADO = 1 WHERE NUMERO_VALOR = ? AND SECUENCIA = 3", {n + 4});
            // The log row still counts five although only two can be deleted.
            ASSERT_EQ(testigo(id).entero("REGISTROS_LEIDOS"), 5);
            break;
        }
        }
        const int filasAntes = contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS");
        const ResultadoAnulacion previa = RevisarAnulacion(*ctx, id);
        EXPECT_EQ(previa.fin, c.fin);
        EXPECT_EQ(previa.mensaje, c.mensaje);
        EXPECT_EQ(previa.comprobantes, c.comprobantes);
        // The previous check deletes nothing.
        EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS"), filasAntes);
        const ResultadoAnulacion a = AnularRecepcion(*ctx, id);
        EXPECT_EQ(a.fin, c.fin);
        EXPECT_EQ(a.mensaje, c.mensaje);
        // Each voucher is one entry of three rows.
        EXPECT_EQ(a.filasBorradas, 3 * c.comprobantes);
        EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS"), filasAntes - 3 * c.comprobantes);
        // Reopens period 2 after every case, since the closed-exercise case leaves it closed.
        con().EjecutarSQL("UPDATE MV_EJERCICIOS SET CERRADO = 0 WHERE PERIODO = 2");
    }
}

TEST_P(Vexa, UnFalloAMitadDeLaAnulacionNoCambiaNada)
{
    const ResultadoCorridaVexa r = recibir(ventaVexa("1", 90) + ventaVexa("2", 91));
    // Triggers on each backend refuse to delete the rows of voucher 91, so the cancel fails after
    // it may have deleted voucher 90's rows.
    if (motor() == Motor::SQLite) {
        con().EjecutarSQL("CREATE TRIGGER TR_NO_BORRA BEFORE DELETE ON MV_ASIENTOS WHEN OLD.NUMERO_VALOR = 91 "
                          "BEGIN SELECT RAISE(ABORT, 'no se borra'); END");
    } else {
        con().EjecutarSQL("CREATE FUNCTION f_no_borra() RETURNS trigger AS $$ BEGIN IF OLD.numero_valor = 91 THEN "
                          "RAISE EXCEPTION 'no se borra'; END IF; RETURN OLD; END $$ LANGUAGE plpgsql");
        con().EjecutarSQL("CREATE TRIGGER tr_no_borra BEFORE DELETE ON mv_asientos FOR EACH ROW EXECUTE FUNCTION f_no_borra()");
    }
    // The cancel throws the engine's error instead of returning a result.
    EXPECT_ANY_THROW(AnularRecepcion(*ctx, r.idRecepcion));
    // No transaction is left open after the throw.
    EXPECT_FALSE(con().enTransaccion());
    // Voucher 90's rows are back too: all six rows of the run remain.
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {r.idRecepcion}), 6);
    EXPECT_EQ(testigo(r.idRecepcion).entero("ANULADA"), 0);
}

// A run cancelled while it posts stops at its next batch, which is rolled back.
TEST_P(Vexa, UnaRecepcionAnuladaMientrasSeProcesaSeDetiene)
{
    // A progress that, through another connection, marks the newest log row cancelled while the
    // run is reading.
    class AnulaAlLeer : public Progreso {
    public:
        AnulaAlLeer(Conexion& c) : c_(c) {}
        void Iniciar(const QString&, qint64) override {}
        bool Actualizar(qint64, const QString&) override
        {
            // Another station cancels the run as soon as its first voucher is read.
            if (++n_ == 4 && !c_.enTransaccion())
                c_.EjecutarSQL("UPDATE TESTIGO_RECEPCION SET ANULADA = 1 WHERE ID = (SELECT MAX(ID) FROM TESTIGO_RECEPCION)");
            return true;
        }
        void Cerrar() override {}

    private:
        Conexion& c_;
        int n_ = 0;
    };
    // A separate connection so the mark is written outside the run's own transaction.
    auto otra = otraConexion();
    AnulaAlLeer p(*otra);
    QStringList listados;
    const ResultadoCorridaVexa r = RecibirVexa(*ctx, archivo("a.txt", ventaVexa("1", 95) + ventaVexa("2", 96)), p,
                                               [&](const QStringList& e) { listados << e; });
    // The run notices the mark, stops with Anulada and lists the cancel message.
    EXPECT_EQ(r.fin, ResultadoCorridaVexa::Fin::Anulada);
    EXPECT_EQ(r.error, RecepcionAnulada::Mensaje());
    EXPECT_TRUE(listados.contains(RecepcionAnulada::Mensaje()));
    // The batch in progress is rolled back, so the run leaves no rows at all.
    EXPECT_EQ(contar(con(), "SELECT COUNT(*) FROM MV_ASIENTOS WHERE NRO_TRANSMISION = ?", {r.idRecepcion}), 0);
}

// A company of version 6 gets the VAT-concept accounts table when opened; its
// reception then finds no VAT accounts and books only nets and totals.
TEST_P(Vexa, UnaEmpresaVersion6RecibeLaTablaDeCuentasDeIva)
{
    Conexion vieja;
    DatosConexion d;
    QString error;
    // Opens a company built at version 6, whose schema lacks TA_CUENTASIVA.
    ASSERT_TRUE(empresaAnterior(vieja, 6, true, &d, &error)) << error.toStdString();
    EXPECT_THROW(vieja.Escalar("SELECT COUNT(*) FROM TA_CUENTASIVA"), ErrorBD);
    // The update returns the path of a copy it may make, removed at the end when not empty.
    const QString copia = EsquemaEmpresa(vieja).actualizarEsquema();
    EXPECT_EQ(EsquemaEmpresa(vieja).comprobarEsquema(), EstadoEsquema::Actual);
    EXPECT_EQ(vieja.Escalar("SELECT COUNT(*) FROM TA_CUENTASIVA").toInt(), 0); // demo rows only for new companies
    RecepcionVexa r(vieja, "2");
    // With the table empty no account has a VAT concept.
    EXPECT_EQ(r.ConceptoIva("2102010010001"), "");
    // The stored account carries a trailing blank in DFI_IVARI and none in DFI_IVACF.
    vieja.Insertar("TA_CUENTASIVA", {{"ID", 1}, {"DFI_IVARI", "2102010010001 "}, {"DFI_IVACF", "2102010010001"}});
    RecepcionVexa r2(vieja, "2");
    // The blanks around the account, stored and asked, do not keep it from matching.
    EXPECT_EQ(r2.ConceptoIva(" 2102010010001"), "DFI_IVARI"); // the first column that names it
    vieja.Cerrar();
    if (!copia.isEmpty()) QFile::remove(copia);
    // The company built for this test is deleted afterwards.
    eliminarEmpresa(d, &error);
}

// The example files a new user tries, as LEAME.md describes them.
TEST_P(Vexa, ArchivosDeEjemplo)
{
    // Each example file's posted count and listed errors, in the order the run lists them.
    struct Caso { const char* archivo; int grabados; QStringList errores; };
    const Caso casos[] = {
        {"vexa_ventas.txt", 4, {}},
        {"vexa_compras.txt", 2, {}},
        {"vexa_sin_subdiario.txt", 1, {}},
        {"vexa_con_errores.txt", 2,
         {"Asiento: 2 El tipo de comprobante (00ZZ) no existe", "Asiento: 3 El campo fecha no contiene una fecha operativa",
          "Asiento: 4 El asiento  no Balancea!!!", "Asiento: 5 El comprobante 0001-00000601-A ya existe!!! "}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        errores.clear();
        ProgresoNulo p;
        // VEXA_CARPETA_EJEMPLOS names the folder holding the example files; all four are received
        // in turn into the same company.
        const ResultadoCorridaVexa r = RecibirVexa(*ctx, QStringLiteral(VEXA_CARPETA_EJEMPLOS "/recepcion/") + c.archivo, p,
                                                   [this](const QStringList& e) { errores << e; });
        EXPECT_EQ(r.fin, ResultadoCorridaVexa::Fin::Completa) << r.error.toStdString();
        EXPECT_EQ(r.grabados, c.grabados);
        EXPECT_EQ(errores, c.errores);
    }
    // After all four files, no entry is left broken.
    EXPECT_EQ(asientosRotos(con()), 0);
}

// Runs every test of the Vexa fixture on both backends.
VEXA_AMBOS_MOTORES(Vexa);

} // namespace
