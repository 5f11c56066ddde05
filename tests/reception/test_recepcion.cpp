// Validation of interface lines against a small self-contained company, on both backends.
#include "BajaAsientos.h"
#include "BaseDePrueba.h"
#include "Configuracion.h"
#include "RecepcionInterface.h"
#include "Utilidades.h"

#include <gtest/gtest.h>

using namespace vexa;
using namespace vexa::recepcion;

namespace {

// Sub-journal VTAS registers 00FA (own numbering, letters A and B) and 00FP
// (received documents, letters A, B and C); 00RC is registered nowhere.
// Definition "PRUEBA": FECHA;TIPO;SUC;NUM;LET;CLI;NETO;IVA;TOTAL;VTO;COMB
class Recepcion : public prueba::BaseDePrueba {
protected:
    // Builds a company in which each kind of faulty line has its own cause. 1102010010002 has no
    // MA_CUENTASADIC row, so it lacks a CUIT. 1102010010003 has an empty IVA. 1102010010004 has a
    // 20-character CUIT. 110201001 is a title (TITULO 1). The rules are inserted in the order 20,
    // 10, 30. Rule 20 uses the lowercase, padded value '00fa ' and side 'h'. LIVA_EXENTO names
    // 'NOHAY', which is no field of the definition.
    void SetUp() override
    {
        // The base setup runs first; every row below is then written through con().
        BaseDePrueba::SetUp();
        auto& c = con();
        // Two equivalence rows, 'FC ' and 'fc', both match " fc " once trimmed and compared
        // without case, and they map to different codes; the tests expect 00FA. The 'ZZ' row
        // belongs to definition 'OTRA', so it must not count for PRUEBA.
        const char* sql[] = {
            "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('PERIODO', '1')",
            "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('FECHAOPERDESDE', '01/01/2026')",
            "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('FECHAOPERHASTA', '31/12/2026')",
            "INSERT INTO MV_EJERCICIOS (PERIODO, DESCRIPCION, [FECHA DESDE], [FECHA HASTA]) VALUES (1, 'E2026', '2026-01-01', '2026-12-31')",
            "INSERT INTO TA_COMPROBANTES (CODIGO, LETRAS, SISTEMA, ModificaNumeracion, SIGNO, A_ULTIMO_NRO) VALUES ('00FA', 'AB', 'CONTABLE', 'FALSO', '+', 10)",
            "INSERT INTO TA_COMPROBANTES (CODIGO, LETRAS, SISTEMA, ModificaNumeracion, SIGNO) VALUES ('00FP', 'ABC', 'CONTABLE', 'SI', '+')",
            "INSERT INTO TA_COMPROBANTES (CODIGO, LETRAS, SISTEMA, ModificaNumeracion, SIGNO) VALUES ('00RC', 'A', 'CONTABLE', 'SI', '+')",
            "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (SUBDIARIO, TC) VALUES ('VTAS', '00FA')",
            "INSERT INTO MA_SUBDIARIOSCOMPROBANTES (SUBDIARIO, TC) VALUES ('VTAS', '00FP')",
            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('110201001', 'Clientes', 1)",
            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('1102010010001', 'Cliente Uno', 0)",
            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('1102010010002', 'Sin datos', 0)",
            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('1102010010003', 'Sin IVA', 0)",
            "INSERT INTO MA_CUENTASADIC (CODIGO, NUMERO_DOCUMENTO, IVA) VALUES ('1102010010001', '30-1', '0001')",
            "INSERT INTO MA_CUENTASADIC (CODIGO, NUMERO_DOCUMENTO, IVA) VALUES ('1102010010003', '30-3', '')",
            "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('1102010010004', 'CUIT largo', 0)",
            "INSERT INTO MA_CUENTASADIC (CODIGO, NUMERO_DOCUMENTO, IVA) VALUES ('1102010010004', '30-12345678-9-000001', '0001')",
            "INSERT INTO TA_INTERFACES (NOMBRE, SUBDIARIO, TIPO_ARCHIVO, SEPARADOR, CALIFICADOR, FECHA_BASICOS, TC_BASICOS, "
            "SUC_BASICOS, NUM_BASICOS, LET_BASICOS, IMPORTETOTAL_BASICOS, VENCIMIENTO_BASICOS, CUENTA_PRINCIPAL_BASICOS, "
            "LIVA_TIPO, LIVA_NETO, LIVA_DFRI, LIVA_EXENTO) VALUES ('PRUEBA', 'VTAS', 'D', ';', '\"', 'FECHA', 'TIPO', 'SUC', 'NUM', "
            "'LET', 'TOTAL', 'VTO', 'CLI', 'VENTAS', 'NETO', 'IVA', 'NOHAY')",
            "INSERT INTO EQ_TC_INTERFACE (INTERFACE, CODIGO_ORIGEN, CODIGO_SISTEMA) VALUES ('PRUEBA', 'FC ', '00FA')",
            "INSERT INTO EQ_TC_INTERFACE (INTERFACE, CODIGO_ORIGEN, CODIGO_SISTEMA) VALUES ('PRUEBA', 'fc', '00RC')",
            "INSERT INTO EQ_TC_INTERFACE (INTERFACE, CODIGO_ORIGEN, CODIGO_SISTEMA) VALUES ('PRUEBA', 'FP', '00FP')",
            "INSERT INTO EQ_TC_INTERFACE (INTERFACE, CODIGO_ORIGEN, CODIGO_SISTEMA) VALUES ('OTRA', 'ZZ', '00FA')",
            "INSERT INTO EQ_CTA_INTERFACE (INTERFACE, CODIGO_ORIGEN, CODIGO_SISTEMA) VALUES ('PRUEBA', 'C1', '1102010010001')",
            "INSERT INTO EQ_CTA_INTERFACE (INTERFACE, CODIGO_ORIGEN, CODIGO_SISTEMA) VALUES ('PRUEBA', 'C2', '1102010010002')",
            "INSERT INTO EQ_CTA_INTERFACE (INTERFACE, CODIGO_ORIGEN, CODIGO_SISTEMA) VALUES ('PRUEBA', 'C3', '1102010010003')",
            "INSERT INTO EQ_CTA_INTERFACE (INTERFACE, CODIGO_ORIGEN, CODIGO_SISTEMA) VALUES ('PRUEBA', 'C4', '1102010010004')",
            "INSERT INTO EQ_CTA_INTERFACE (INTERFACE, CODIGO_ORIGEN, CODIGO_SISTEMA) VALUES ('PRUEBA', 'T', '110201001')",
            "INSERT INTO EQ_COND_INTERFACES (INTERFACE, SECUENCIA, OPERADOR, CAMPO_ORIGEN, VALOR_CAMPO_ORIGEN, ASIGNADO_A_CUENTA, AL_DEBE_O_HABER, VALOR_CAMPO) "
            "VALUES ('PRUEBA', 20, '=', 'TIPO', '00fa ', '2102010010001', 'h', 'IVA')",
            "INSERT INTO EQ_COND_INTERFACES (INTERFACE, SECUENCIA, OPERADOR, CAMPO_ORIGEN, VALOR_CAMPO_ORIGEN, ASIGNADO_A_CUENTA, AL_DEBE_O_HABER, VALOR_CAMPO) "
            "VALUES ('PRUEBA', 10, '=', 'TIPO', '00FA', '4101010010001', 'H', 'NETO')",
            "INSERT INTO EQ_COND_INTERFACES (INTERFACE, SECUENCIA, OPERADOR, CAMPO_ORIGEN, VALOR_CAMPO_ORIGEN, ASIGNADO_A_CUENTA, AL_DEBE_O_HABER, VALOR_CAMPO) "
            "VALUES ('PRUEBA', 30, '<>', 'TIPO', '00FA', '5101010010001', 'd', 'NETO')",
        };
        // The statements run in array order, so the 'FC ' equivalence row is written before the
        // 'fc' one.
        for (const char* s : sql) c.EjecutarSQL(QString::fromUtf8(s));
        // There are eleven fields in the order of the definition comment; only FECHA and VTO carry
        // a date format, and their formats differ (slashes and dashes).
        const char* campos[][2] = {{"FECHA", "DD/MM/AAAA"}, {"TIPO", ""}, {"SUC", ""}, {"NUM", ""}, {"LET", ""}, {"CLI", ""},
                                   {"NETO", ""}, {"IVA", ""}, {"TOTAL", ""}, {"VTO", "DD-MM-AAAA"}, {"COMB", ""}};
        // SECUENCIA goes from 1 (FECHA) to 11 (COMB), following the array.
        int sec = 1;
        // Every field is declared as text ('T') with length 10; the tests read Longitud back as
        // the number 10.
        for (auto& f : campos)
            c.EjecutarSQL(QStringLiteral("INSERT INTO TA_INTERFACES_DETALLE (INTERFACE, SECUENCIA, NOMBRE_CAMPO, FORMATO, LONGITUD, TIPO_DATO) "
                                         "VALUES ('PRUEBA', ?, ?, ?, '10', 'T')"),
                          {sec++, QString::fromUtf8(f[0]), QString::fromUtf8(f[1])});
    }

    // A line of the fixture definition; fields are replaced by name.
    static QString linea(std::initializer_list<std::pair<const char*, const char*>> cambios = {})
    {
        // This order must match the SECUENCIA order of the fields in SetUp, because position i of
        // the joined line is read as field i.
        QStringList orden{"FECHA", "TIPO", "SUC", "NUM", "LET", "CLI", "NETO", "IVA", "TOTAL", "VTO", "COMB"};
        // The defaults form a valid 00FA invoice: issued 01/03/2026, branch 1, number 25, letter
        // A, client C1, net 100 plus tax 21 equals total 121, due 31/03/2026, and an empty
        // combined field.
        QStringList v{"01032026", "FC", "1", "25", "A", "C1", "100", "21", "121", "31032026", ""};
        // Each override replaces the value at its field's position; a name given twice keeps its
        // last value.
        for (auto& [k, val] : cambios) v[orden.indexOf(QString::fromUtf8(k))] = QString::fromUtf8(val);
        // Fields are joined with ';', the definition's separator, with no qualifier quotes.
        // Example: linea({{"TOTAL", "150"}}) gives "01032026;FC;1;25;A;C1;100;21;150;31032026;".
        return v.join(u';');
    }

    // A new RecepcionInterface is made on every call, so the definition is read again. The tests
    // rely on this when they change TA_INTERFACES or the rules between two lines.
    ResultadoRegistro procesar(const QString& l)
    {
        RecepcionInterface r(&con());
        // EXPECT rather than ASSERT, because the helper must still return a result.
        EXPECT_TRUE(r.ObtieneDatosInterface("PRUEBA"));
        return r.Procesa_Registro(l);
    }

    // Writes an earlier two-row entry for 0001-00000025-A, the zero-filled key of linea()'s
    // defaults. CABIMPORTE and CABCUENTA hold the voucher's total and account. By default the
    // entry is in period 1, is not summarised, has entry number 7 and falls in month 3, the month
    // of the default date.
    void asientoPrevio(const char* tc, const char* cuenta, const char* importe, int periodo = 1, int contabilizado = 0,
                       int numero = 7, int mes = 3)
    {
        // Sequence 1 is written as credit ('H') and sequence 2 as debit ('D'), both on the same
        // account and amount; the replacement tests expect 2 rows.
        for (int sec = 1; sec <= 2; ++sec)
            con().EjecutarSQL(QStringLiteral("INSERT INTO MV_ASIENTOS (PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], SECUENCIA, TIPO_REG, "
                                             "CUENTA, [DEBE-HABER], IMPORTE, TC, SUCURSAL, NUMERO, LETRA, CABIMPORTE, CABCUENTA, CONTABILIZADO) "
                                             "VALUES (?, ?, ?, ?, 'VTAS', ?, ?, ?, ?, '0001', '00000025', 'A', ?, ?, ?)"),
                              {periodo, mes, numero, sec, QString::fromUtf8(cuenta), sec == 1 ? "H" : "D",
                               QVariant::fromValue(Utilidades::TextoAMoneda(importe)), QString::fromUtf8(tc),
                               QVariant::fromValue(Utilidades::TextoAMoneda(importe)), QString::fromUtf8(cuenta), contabilizado});
    }
    // Counts every journal row; the tests use it to show that validation alone neither writes nor
    // deletes rows.
    int filasAsiento() { return int(con().Escalar("SELECT COUNT(*) FROM MV_ASIENTOS").toLongLong()); }
};

// Each case spoils its own field and also fields that are checked later. The message therefore
// proves which check runs first: the first case has a bad type, client and date, and reports only
// the type.
TEST_P(Recepcion, MensajesEnSuOrden)
{
    struct Caso {
        QString linea;
        const char* mensaje;
    };
    const Caso casos[] = {
        // Voucher type, before anything else.
        {linea({{"TIPO", "ZZ"}, {"CLI", "C9"}, {"FECHA", "x"}}), "El tipo de comprobante (ZZ) no existe, o las equivalencias no son correctas "},
        {linea({{"TIPO", ""}}), "El tipo de comprobante () no existe, o las equivalencias no son correctas "},
        {linea({{"TIPO", "00RC"}}), "El tipo de comprobante (00RC) no es valido para el tipo de Subdiario : VTAS"},
        // Main account.
        {linea({{"CLI", "C9"}, {"TOTAL", "x"}}), "La cuenta principal (C9) no existe, o las equivalencias no son correctas "},
        {linea({{"CLI", "T"}}), "La Cuenta (110201001) no es valido para el tipo de Subdiario : VTAS"},
        {linea({{"CLI", "C2"}}), "Falta (CUIT) de la Cuenta (1102010010002)"},
        {linea({{"CLI", "C3"}}), "Falta (Condicion de IVA) de la Cuenta (1102010010003)"},
        // A tax number the account holds (20) but a journal line can't (15).
        {linea({{"CLI", "C4"}}), "El CUIT de la Cuenta (1102010010004) admite como máximo 15 caracteres"},
        // Total.
        {linea({{"TOTAL", "1O0"}, {"LET", "Z"}}), "El Campo Importe Total debe ser numérico "},
        {linea({{"TOTAL", ""}}), "El Campo Importe Total debe ser numérico "},
        {linea({{"TOTAL", "-10"}}), "El Campo Importe Total debe ser mayor a cero"},
        // Beyond the largest amount: named as such, not as a text that is no number.
        {linea({{"TOTAL", "1000000000"}}), "El Campo Importe Total supera el importe máximo de 999.999.999,9999"},
        {linea({{"TOTAL", "922337203685477.5807"}}), "El Campo Importe Total supera el importe máximo de 999.999.999,9999"},
        {linea({{"TOTAL", "1.8e15"}}), "El Campo Importe Total supera el importe máximo de 999.999.999,9999"},
        {linea({{"TOTAL", "99999999999999999999999"}}), "El Campo Importe Total supera el importe máximo de 999.999.999,9999"},
        // Letter, then number, then branch.
        {linea({{"LET", "Z"}, {"NUM", "x"}}), "La letra informada(Z)debe ser A,B,C,E, o X "},
        {linea({{"LET", "AB"}}), "La letra informada(AB)debe ser A,B,C,E, o X "},
        {linea({{"LET", ""}}), "La letra informada()debe ser A,B,C,E, o X "},
        {linea({{"LET", "C"}, {"NUM", "x"}}), "La letra informada(C) no ha sido habilitada para el comprobante 00FA en config"},
        {linea({{"NUM", "2X"}, {"SUC", "x"}}), "El numero de Comprobante debe ser numérico!!!"},
        {linea({{"NUM", ""}}), "El numero de Comprobante debe ser numérico!!!"},
        {linea({{"NUM", "123456789"}}), "El numero de Comprobante debe ser numérico!!!"},
        {linea({{"NUM", "-5"}}), "El numero de Comprobante debe ser numérico!!!"},
        {linea({{"NUM", "2.5"}}), "El numero de Comprobante debe ser numérico!!!"},
        {linea({{"SUC", "A"}}), "La sucursal debe ser numérica!!!"},
        {linea({{"SUC", "12345"}}), "La sucursal debe ser numérica!!!"},
        // A new voucher with a zero total.
        {linea({{"TOTAL", "0"}, {"FECHA", "x"}}), "El importe debe ser mayor a cero"},
        // Issue date.
        {linea({{"FECHA", "3112003"}}), "La Fecha Ingresada es incorrecta"},
        {linea({{"FECHA", "31022026"}}), "El campo fecha no contiene datos validos"},
        {linea({{"FECHA", "31/12/2025"}}), "El campo fecha no contiene una fecha operativa"},
        {linea({{"FECHA", "01012027"}}), "El campo fecha no contiene una fecha operativa"},
        // Due date.
        {linea({{"VTO", "123"}}), "La Fecha Ingresada es incorrecta"},
        {linea({{"VTO", "99-99-2026"}}), "El campo VTO no contiene datos validos"},
        {linea({{"VTO", "01012027"}}), "El campo VTO no contiene una fecha operativa"},
        {linea({{"VTO", "28022026"}}), "La Fecha de vencimiento no puede ser mayor a la de emision del Subdiario"},
    };
    // A single interface object serves every case, so the values of one line must be cleared
    // before the next.
    RecepcionInterface r(&con());
    ASSERT_TRUE(r.ObtieneDatosInterface("PRUEBA"));
    for (const auto& c : casos) {
        ResultadoRegistro res = r.Procesa_Registro(c.linea);
        EXPECT_EQ(res.mensaje, QString::fromUtf8(c.mensaje)) << c.linea.toStdString();
        // Clears the values left by the last line, such as TIPO rewritten to its equivalent code.
        r.LimpiaValores();
    }
    // Validating 35 lines left the journal empty.
    EXPECT_EQ(filasAsiento(), 0);
}

TEST_P(Recepcion, ComprobanteValidadoListoParaContabilizar)
{
    RecepcionInterface r(&con());
    ASSERT_TRUE(r.ObtieneDatosInterface("PRUEBA"));
    // The type is given lowercase and padded, the letter lowercase, and the due date with the
    // dashes of VTO's own format.
    ResultadoRegistro res = r.Procesa_Registro(linea({{"TIPO", " fc "}, {"LET", "b"}, {"VTO", "31-03-2026"}}));
    ASSERT_TRUE(res.valido()) << res.mensaje.toStdString();
    const ComprobanteValidado& c = res.comprobante;
    EXPECT_EQ(c.Tc, "00FA"); // first equivalence row of the code wins
    // 00FA is registered with own numbering (ModificaNumeracion 'FALSO'), unlike 00FP.
    EXPECT_FALSE(c.comprobanteEntrada);
    EXPECT_EQ(c.Subdiario, "VTAS");
    EXPECT_EQ(c.LivaTipo, "VENTAS");
    // The branch "1" and number "25" come back zero-filled to 4 and 8 digits.
    EXPECT_EQ(c.Sucursal, "0001");
    EXPECT_EQ(c.Numero, "00000025");
    // The letter is kept as given ("b"), even though it is accepted against 00FA's letters 'AB'.
    EXPECT_EQ(c.Letra, "b");
    EXPECT_EQ(c.CuentaPrincipal, "1102010010001");
    EXPECT_EQ(c.NombreCuenta, "Cliente Uno");
    EXPECT_EQ(c.Cuit, "30-1");
    // The stored condition is compared trimmed, because the field may come back padded.
    EXPECT_EQ(texto::recortar(c.CondicionIva), "0001");
    EXPECT_EQ(c.TotalTexto, "121");
    EXPECT_EQ(c.Total, Moneda::entero(121));
    // "01032026" has no separators; it is read as day, month, year and given back as 01/03/2026.
    EXPECT_EQ(c.FechaEmisionTexto, "01/03/2026");
    EXPECT_EQ(c.FechaEmision, QDate(2026, 3, 1));
    EXPECT_EQ(c.MesOperativo, 3);
    EXPECT_EQ(c.VencimientoTexto, "31/03/2026");
    EXPECT_EQ(c.Vencimiento, QDate(2026, 3, 31));
    EXPECT_EQ(c.iva.Neto, Moneda::entero(100));
    // Dfri comes from the IVA field, because the definition sets LIVA_DFRI to 'IVA'.
    EXPECT_EQ(c.iva.Dfri, Moneda::entero(21));
    EXPECT_TRUE(c.iva.Exento.esCero()); // the definition names a field it lacks: zero, no message
    // No earlier voucher exists, so nothing is withdrawn, replaced or reused.
    EXPECT_FALSE(c.retiro);
    EXPECT_FALSE(c.reemplazo.planeado);
    EXPECT_EQ(c.numeroAsientoReutilizar, 0);
    // Rules 10 and 20 apply (in SECUENCIA order, values compared trimmed and without case); 30 does not.
    ASSERT_EQ(c.Lineas.size(), 2u);
    // Rule 10 comes first even though it was inserted second, and it credits NETO (100).
    EXPECT_EQ(c.Lineas[0].Cuenta, "4101010010001");
    EXPECT_EQ(c.Lineas[0].Haber, Moneda::entero(100));
    EXPECT_TRUE(c.Lineas[0].Debe.esCero());
    // Rule 20 has the lowercase side 'h' and is still a credit, here of IVA (21).
    EXPECT_EQ(c.Lineas[1].Cuenta, "2102010010001");
    EXPECT_EQ(c.Lineas[1].Haber, Moneda::entero(21));

    // The equivalent code was written back into the line's field.
    EXPECT_EQ(r.ValorCampo("TIPO"), "00FA");
    r.LimpiaValores();
    // After clearing, the field reads as empty.
    EXPECT_EQ(r.ValorCampo("TIPO"), "");

    // A received document: the "<>" rule applies, on the debit side.
    res = r.Procesa_Registro(linea({{"TIPO", "FP"}, {"LET", "C"}}));
    ASSERT_TRUE(res.valido()) << res.mensaje.toStdString();
    EXPECT_TRUE(res.comprobante.comprobanteEntrada);
    // Only one line results: TIPO is now 00FP, so rules 10 and 20 ('=' 00FA) fail.
    ASSERT_EQ(res.comprobante.Lineas.size(), 1u);
    EXPECT_EQ(res.comprobante.Lineas[0].Cuenta, "5101010010001");
    EXPECT_EQ(res.comprobante.Lineas[0].Debe, Moneda::entero(100));
}

TEST_P(Recepcion, CampoCombinadoEnSusSeisDisposiciones)
{
    // Branch, number and letter are read from COMB from now on. The separate SUC, NUM and LET
    // below are set to 9, 9 and Z, and the line is still valid, so they are ignored.
    con().EjecutarSQL("UPDATE TA_INTERFACES SET SUCNUMLET_BASICOS = 'COMB'");
    struct Caso { const char* formato; const char* valor; const char* suc; const char* num; const char* let; };
    // Each layout places a 4-character branch S, an 8-character number N and a letter L. Other
    // characters are skipped by position: the '/' in the first value stands where the layout has
    // '-'. Example: "NNNNNNNNSSSSL" splits "000000270003A" into number 00000027, branch 0003 and
    // letter A.
    const Caso casos[] = {
        {"SSSS-NNNNNNNN-L", "0001-00000025/A", "0001", "00000025", "A"},
        {"ssssLnnnnnnnn", "0002B00000026", "0002", "00000026", "B"},
        {"NNNNNNNNSSSSL", "000000270003A", "0003", "00000027", "A"},
        {"NNNNNNNNLSSSS", "00000028B0004", "0004", "00000028", "B"},
        {"LSSSSNNNNNNNN", "A000500000029", "0005", "00000029", "A"},
        {"LNNNNNNNNSSSS", "B000000300006", "0006", "00000030", "B"},
    };
    for (const auto& c : casos) {
        // Each layout is written before procesar, which reloads the definition.
        con().EjecutarSQL("UPDATE TA_INTERFACES SET FORMATO_SUC_NUM_LET = ?", {QString::fromUtf8(c.formato)});
        ResultadoRegistro res = procesar(linea({{"COMB", c.valor}, {"SUC", "9"}, {"NUM", "9"}, {"LET", "Z"}}));
        ASSERT_TRUE(res.valido()) << c.formato << ": " << res.mensaje.toStdString();
        EXPECT_EQ(res.comprobante.Sucursal, c.suc) << c.formato;
        EXPECT_EQ(res.comprobante.Numero, c.num) << c.formato;
        EXPECT_EQ(res.comprobante.Letra, c.let) << c.formato;
    }
    // A value of another length, or a layout of none of the six, leaves the three blank.
    con().EjecutarSQL("UPDATE TA_INTERFACES SET FORMATO_SUC_NUM_LET = 'SSSSNNNNNNNNL'");
    // "1-25-A" is 6 characters, not 13, so all three fields stay blank. The letter check runs
    // before the number and branch checks, so its message is the one reported.
    EXPECT_EQ(procesar(linea({{"COMB", "1-25-A"}})).mensaje, "La letra informada()debe ser A,B,C,E, o X ");
    con().EjecutarSQL("UPDATE TA_INTERFACES SET FORMATO_SUC_NUM_LET = 'SSSSNNNNNNNNX'");
    // 'X' is not L, so this layout is none of the six, even though the value has the right length.
    EXPECT_EQ(procesar(linea({{"COMB", "000100000025A"}})).mensaje, "La letra informada()debe ser A,B,C,E, o X ");
}

TEST_P(Recepcion, ReemplazoPlaneadoSinBorrarNada)
{
    // Uses the defaults: a 00FA voucher with total 121, period 1, not summarised, entry 7, month
    // 3.
    asientoPrevio("00FA", "1102010010001", "121");
    RecepcionInterface r(&con());
    ASSERT_TRUE(r.ObtieneDatosInterface("PRUEBA"));
    // Clears the values after every line, as the other loops do.
    auto procesa = [&](const QString& l) {
        ResultadoRegistro res = r.Procesa_Registro(l);
        r.LimpiaValores();
        return res;
    };

    // Same total: already posted. Branch and number match as numbers.
    EXPECT_EQ(procesa(linea({{"SUC", "0001"}, {"NUM", "025"}})).mensaje, "El comprobante 0001-00000025-A ya existe!!! ");

    // Another total: the replacement is planned, the earlier rows stay until the posting.
    ResultadoRegistro res = procesa(linea({{"TOTAL", "150"}, {"NETO", "124"}, {"IVA", "26"}}));
    // A total of 150 against the stored 121 plans a replacement. It covers both rows, records the
    // old amount from CABIMPORTE, and reuses entry 7 because both vouchers are in month 3.
    ASSERT_TRUE(res.valido()) << res.mensaje.toStdString();
    const ReemplazoPlaneado& p = res.comprobante.reemplazo;
    EXPECT_TRUE(p.planeado);
    EXPECT_EQ(p.filas, 2);
    EXPECT_EQ(p.importeAnterior, Moneda::entero(121));
    EXPECT_EQ(p.numeroAsiento, 7);
    EXPECT_EQ(res.comprobante.numeroAsientoReutilizar, 7);
    EXPECT_FALSE(res.comprobante.retiro);
    // Planning deleted nothing.
    EXPECT_EQ(filasAsiento(), 2);
    // The planned delete removes exactly those rows.
    {
        // The planned key is tried inside a transaction and rolled back. It must match both rows,
        // not more and not fewer.
        Transaccion t(con());
        EXPECT_EQ(BajaAsientos(con()).borrarComprobante(p.comprobante(), p.Periodo), 2);
        t.deshacer();
    }
    EXPECT_EQ(filasAsiento(), 2);

    // In another operating month the entry number is not reused.
    res = procesa(linea({{"TOTAL", "150"}, {"FECHA", "01042026"}, {"VTO", "30042026"}}));
    ASSERT_TRUE(res.valido()) << res.mensaje.toStdString();
    EXPECT_TRUE(res.comprobante.reemplazo.planeado);
    EXPECT_EQ(res.comprobante.numeroAsientoReutilizar, 0);

    // A zero total withdraws the voucher: valid, nothing to post.
    res = procesa(linea({{"TOTAL", "0"}, {"FECHA", "x"}}));
    ASSERT_TRUE(res.valido()) << res.mensaje.toStdString();
    EXPECT_TRUE(res.comprobante.retiro);
    EXPECT_EQ(res.comprobante.reemplazo.filas, 2);

    // A later check that fails leaves the earlier voucher in place.
    EXPECT_EQ(procesa(linea({{"TOTAL", "150"}, {"FECHA", "31022026"}})).mensaje, "El campo fecha no contiene datos validos");
    EXPECT_EQ(filasAsiento(), 2);

    // A row summarised after the validation is not deleted by the planned statement.
    {
        Transaccion t(con());
        con().EjecutarSQL("UPDATE MV_ASIENTOS SET CONTABILIZADO = 1 WHERE SECUENCIA = 2");
        EXPECT_EQ(BajaAsientos(con()).borrarComprobante(p.comprobante(), p.Periodo), 1);
        t.deshacer();
    }

    // Rows written by another system without zero-filling are the same voucher.
    con().EjecutarSQL("UPDATE MV_ASIENTOS SET SUCURSAL = '1', NUMERO = '025'");
    res = procesa(linea({{"TOTAL", "150"}}));
    ASSERT_TRUE(res.valido()) << res.mensaje.toStdString();
    EXPECT_EQ(res.comprobante.reemplazo.filas, 2);
    {
        Transaccion t(con());
        const ReemplazoPlaneado& r = res.comprobante.reemplazo;
        EXPECT_EQ(BajaAsientos(con()).borrarComprobante(r.comprobante(), r.Periodo), 2);
    }
}

TEST_P(Recepcion, NoSeReemplazaLoResumidoNiOtroPeriodo)
{
    // With the earlier voucher summarised (CONTABILIZADO 1), a different total is reported as a
    // duplicate, not planned as a replacement.
    asientoPrevio("00FA", "1102010010001", "121", 1, 1);
    EXPECT_EQ(procesar(linea({{"TOTAL", "150"}})).mensaje, "El comprobante 0001-00000025-A ya existe!!! ");
    // The journal is emptied so the second case sees only its own rows.
    con().EjecutarSQL("DELETE FROM MV_ASIENTOS");
    // The earlier voucher is in period 2 while the line falls in period 1. It still counts as a
    // duplicate, but it is not replaced.
    asientoPrevio("00FA", "1102010010001", "121", 2, 0);
    EXPECT_EQ(procesar(linea({{"TOTAL", "150"}})).mensaje, "El comprobante 0001-00000025-A ya existe!!! ");
}

TEST_P(Recepcion, ProveedorEsParteDelComprobanteRecibido)
{
    // For received documents the duplicate check includes the supplier account, CABCUENTA.
    asientoPrevio("00FP", "1102010010001", "121");
    EXPECT_EQ(procesar(linea({{"TIPO", "FP"}})).mensaje,
              "El comprobante 0001-00000025-A con el proveedor (1102010010001) ya existe!!! ");
    // The same branch, number and letter under another supplier is a different voucher, so the
    // line is valid.
    con().EjecutarSQL("UPDATE MV_ASIENTOS SET CABCUENTA = '2101010010009'");
    EXPECT_TRUE(procesar(linea({{"TIPO", "FP"}})).valido());
}

TEST_P(Recepcion, ReglasYCamposMalDefinidosRechazanLaLinea)
{
    // A header column naming no field.
    con().EjecutarSQL("UPDATE TA_INTERFACES SET TC_BASICOS = 'TIPOX'");
    // The name is checked against the definition's fields before any value is read.
    EXPECT_EQ(procesar(linea()).mensaje, QString::fromUtf8("El campo (TIPOX) no existe en la definición de la interface"));
    // Restored so that the next checks reach the rules.
    con().EjecutarSQL("UPDATE TA_INTERFACES SET TC_BASICOS = 'TIPO'");

    // A rule naming no field, even when it would not apply.
    con().EjecutarSQL("UPDATE EQ_COND_INTERFACES SET VALOR_CAMPO = 'NETOX' WHERE SECUENCIA = 30");
    EXPECT_EQ(procesar(linea()).mensaje,
              QString::fromUtf8("El campo (NETOX) de la condición 30 no existe en la definición de la interface"));
    con().EjecutarSQL("UPDATE EQ_COND_INTERFACES SET VALOR_CAMPO = 'NETO', CAMPO_ORIGEN = 'TIPOX' WHERE SECUENCIA = 30");
    EXPECT_EQ(procesar(linea()).mensaje,
              QString::fromUtf8("El campo (TIPOX) de la condición 30 no existe en la definición de la interface"));
    con().EjecutarSQL("UPDATE EQ_COND_INTERFACES SET CAMPO_ORIGEN = 'TIPO' WHERE SECUENCIA = 30");

    // An account longer than 15 characters is refused, not cut.
    con().EjecutarSQL("UPDATE EQ_COND_INTERFACES SET ASIGNADO_A_CUENTA = '4101010010001XYZ' WHERE SECUENCIA = 10");
    EXPECT_EQ(procesar(linea()).mensaje,
              QString::fromUtf8("La cuenta (4101010010001XYZ) de la condición 10 tiene más de 15 caracteres"));

    // Without rules the line has no entry lines (the balance check will refuse it).
    con().EjecutarSQL("DELETE FROM EQ_COND_INTERFACES");
    ResultadoRegistro res = procesar(linea());
    ASSERT_TRUE(res.valido());
    EXPECT_TRUE(res.comprobante.Lineas.empty());
}

TEST_P(Recepcion, AsignaCuentasMensajes)
{
    RecepcionInterface r(&con());
    ASSERT_TRUE(r.ObtieneDatosInterface("PRUEBA"));
    QString m = "intacto", importe;
    // DivideLinea fills FECHA with 'x' and TIPO with '00FA'; rules 10 and 20 apply, and the
    // message is left untouched when lines result.
    auto l = r.AsignaCuentas(r.definicion().DivideLinea("x;00FA"), m, importe);
    EXPECT_EQ(l.size(), 2u);
    EXPECT_EQ(m, "intacto");
    // No rule applies when the tested field is 00FA for "<>" and something else for "=".
    con().EjecutarSQL("DELETE FROM EQ_COND_INTERFACES WHERE SECUENCIA <> 10");
    ASSERT_TRUE(r.ObtieneDatosInterface("PRUEBA"));
    // '00NC' fails rule 10's '=', so no line results and the message is set.
    EXPECT_TRUE(r.AsignaCuentas(r.definicion().DivideLinea("x;00NC"), m, importe).empty());
    EXPECT_EQ(m, "Ninguna de las  cuentas Asignadas cumplio con las condiciones");
    con().EjecutarSQL("DELETE FROM EQ_COND_INTERFACES");
    ASSERT_TRUE(r.ObtieneDatosInterface("PRUEBA"));
    // With no rules at all, a different message is given.
    EXPECT_TRUE(r.AsignaCuentas(ValoresLinea(), m, importe).empty());
    EXPECT_EQ(m, "No se han Asignado Cuentas en este Registro");
}

TEST_P(Recepcion, CargaDeDefinicionesYEquivalencias)
{
    RecepcionInterface r(&con());
    // An unknown name fails the load.
    EXPECT_FALSE(r.ObtieneDatosInterface("NO EXISTE"));
    // The name is matched trimmed and without case.
    ASSERT_TRUE(r.ObtieneDatosInterface(" prueba "));
    const auto& d = r.definicion();
    EXPECT_EQ(d.cabecera.Nombre, "PRUEBA");
    EXPECT_EQ(d.cabecera.Calificador, "\"");
    ASSERT_EQ(d.campos.size(), 11u);
    EXPECT_EQ(d.campos[9].Nombre, "VTO");
    EXPECT_EQ(d.campos[9].Formato, "DD-MM-AAAA");
    EXPECT_EQ(d.campos[9].Longitud, 10);
    // The code is matched trimmed and without case.
    EXPECT_EQ(r.BuscaEquivalenciaTc(" fc"), "00FA");
    // A code with no equivalence in this definition is returned unchanged, even though 'OTRA' maps
    // it.
    EXPECT_EQ(r.BuscaEquivalenciaTc("ZZ"), "ZZ"); // a row of another definition does not count
    EXPECT_EQ(r.BuscaEquivalenciaCta("c1 "), "1102010010001");
    EXPECT_EQ(r.BuscaEquivalenciaCta("C7"), "C7");
    ASSERT_EQ(d.reglas.size(), 3u);
    // Rules are ordered by SECUENCIA: they were inserted as 20, 10, 30.
    EXPECT_EQ(d.reglas[0].Secuencia, 10);

    // A definition without detail rows has one empty field.
    con().EjecutarSQL("DELETE FROM TA_INTERFACES_DETALLE");
    ASSERT_TRUE(r.ObtieneDatosInterface("PRUEBA"));
    EXPECT_EQ(r.definicion().campos.size(), 1u);
    // Any field name then reads as empty.
    EXPECT_EQ(r.ValorCampo("FECHA"), "");
}

TEST_P(Recepcion, CuentasYFechasOperativas)
{
    Configuracion cfg(&con());
    // The code is trimmed before the look-up.
    EXPECT_TRUE(cfg.ExisteCuenta(" 1102010010001 "));
    // A title exists; only posting to it is refused.
    EXPECT_TRUE(cfg.ExisteCuenta("110201001"));
    EXPECT_FALSE(cfg.ExisteCuenta("9"));
    EXPECT_FALSE(cfg.ExisteCuenta(""));
    QString m;
    EXPECT_TRUE(cfg.ValidaCuenta("VTAS", "1102010010001", m));
    EXPECT_FALSE(cfg.ValidaCuenta("VTAS", "110201001", m));
    EXPECT_EQ(m, QString::fromUtf8("La cuenta (110201001) es un título y no admite imputaciones"));
    EXPECT_FALSE(cfg.ValidaCuenta("VTAS", "9", m));
    EXPECT_EQ(m, "La cuenta (9) no existe");
    // Both ends of the range, from 01/01/2026 to 31/12/2026, are operative.
    EXPECT_TRUE(cfg.EsFechaOperativa(QDate(2026, 1, 1)));
    EXPECT_TRUE(cfg.EsFechaOperativa(QDate(2026, 12, 31)));
    EXPECT_FALSE(cfg.EsFechaOperativa(QDate(2025, 12, 31)));
    EXPECT_FALSE(cfg.EsFechaOperativa(QDate(2027, 1, 1)));
    // An invalid date is never operative.
    EXPECT_FALSE(cfg.EsFechaOperativa(QDate()));
    // cfg was made before this delete and its answer changes, so the range is read at each call.
    // Without an upper bound, no date is operative.
    con().EjecutarSQL("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERHASTA'");
    EXPECT_FALSE(cfg.EsFechaOperativa(QDate(2026, 6, 1)));
}

// Runs each test of the suite on both backends.
VEXA_AMBOS_MOTORES(Recepcion);

} // namespace
