/*
 * Answers the rules that entry screens check about vouchers and periods: whether a voucher is
 * already in the journal, whether its type numbers itself, its sign, its default branch and last
 * number, the next free number, the last adjustment entry and the state of the active period. Each
 * check runs its own queries on the shared connection con_. The active period is trimmed at
 * construction; while it is empty, it is read from the configuration key PERIODO and kept in
 * periodo_. Voucher types are looked up in TA_COMPROBANTES zero-filled to four digits, and branch
 * and number are matched in MV_ASIENTOS through their numeric columns.
 */
#include "ReglasAsientos.h"

#include "Configuracion.h"
#include "Lbc_Asiento.h"
#include "Lectores.h"
#include "Utilidades.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vexa {

namespace {

// The letters of a type's LETRAS that have numbering columns of their own in TA_COMPROBANTES;
// ComprobanteEntrada skips any other letter.
const QString kLetras = QStringLiteral("ABCXER");

// Rounds to the nearest whole number and zero-fills its magnitude to the width, keeping the sign
// in front: conCeros(41.6, 8) gives "00000042" and conCeros(-7, 4) gives "-0007". A longer number
// is kept whole, because rightJustified does not truncate here.
QString conCeros(double valor, int ancho)
{
    const qint64 n = std::llround(valor);
    QString d = QString::number(n < 0 ? -n : n).rightJustified(ancho, u'0');
    return n < 0 ? u'-' + d : d;
}

// Zero-fills a trimmed text of digits only through CompletaCeros and returns any other text
// unchanged and untrimmed, so " 12" is filled while "A-12" stays as typed.
QString ceros(const QString& s, int ancho)
{
    const QString t = texto::recortar(s);
    return texto::soloDigitos(t) ? Utilidades::CompletaCeros(t, ancho) : s;
}

// Only FALSO, FALSE or 0, trimmed and in any case, read as false; any other text is not false.
bool esFalso(const QString& valor)
{
    const QString v = texto::recortar(valor).toUpper();
    return v == QLatin1String("FALSO") || v == QLatin1String("FALSE") || v == QLatin1String("0");
}

// The stored forms a trimmed key can take in a text column of that width:
// the key with blanks before and after it, as many as the width leaves room
// for (the column refuses a longer text). Matching the column against each
// form is one probe of an index on the column, which a comparison of the
// trimmed column could not use. The empty key has its blank forms too.
QStringList formasConBlancos(const QString& clave, int ancho)
{
    const QString k = texto::recortar(clave);
    QStringList r{k};
    const int libres = ancho - int(k.size());
    // With key "FC" and width 4, two blanks are free, giving "FC", " FC", "  FC", "FC ", " FC "
    // and "FC  ": six forms. A key longer than the width leaves libres negative, so only the
    // trimmed key is returned.
    for (int antes = 0; antes <= libres; ++antes)
        for (int despues = 0; antes + despues <= libres; ++despues)
            if (antes + despues > 0) r << QString(antes, u' ') + k + QString(despues, u' ');
    return r;
}

// "COLUMNA IN (?, ?, ...)" over the forms, their values appended to 'p'.
QString enFormas(const QString& columna, const QStringList& formas, Params& p)
{
    QStringList marcas;
    for (const QString& f : formas) {
        marcas << QStringLiteral("?");
        p << f;
    }
    return columna + QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) + u')';
}

// Widths of the journal's voucher columns (schema: TC TEXTO(4), LETRA TEXTO(1)).
constexpr int kAnchoTC = 4;
constexpr int kAnchoLetra = 1;

// Throws ErrorVexa 13, with the text in the message, when TextoAFecha does not give a valid date,
// so callers never compare against an invalid QDate.
QDate aFecha(const QString& s)
{
    const QDate d = Utilidades::TextoAFecha(s);
    if (!d.isValid()) throw ErrorVexa(13, QStringLiteral("No coinciden los tipos: \"%1\"").arg(s));
    return d;
}

} // namespace

// An empty period here makes periodoActivo fall back to the configuration on first use.
ReglasAsientos::ReglasAsientos(Conexion& con, QString periodoActivo) : con_(con), periodo_(texto::recortar(periodoActivo)) {}

QString ReglasAsientos::periodoActivo()
{
    // The configuration is read while periodo_ is empty, so a configured value that trims to empty
    // is read again at every call.
    if (periodo_.isEmpty()) periodo_ = texto::recortar(Configuracion(&con_).ObtieneValor(QStringLiteral("PERIODO")));
    return periodo_;
}

// Finds the latest adjustment entry of the active period, ranked by the year and then the month of
// its Ajuste_Hasta text (month/year), and then by entry number. "07/25" ranks as (25, 7, number).
// A text without a slash gives year 0 with its leading number as the month, so it ranks below any
// text with a year. The optional is empty when no row of the period has ESAJUSTE = 1.
std::optional<ReglasAsientos::Ajuste> ReglasAsientos::UltimoAjuste()
{
    auto rs = con_.ObtenerRecordset(
        QStringLiteral("SELECT [FECHA], Ajuste_Hasta, [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE PERIODO = ? AND ESAJUSTE = 1"),
        {lectura::enteroInicial(periodoActivo()).o(0)});
    std::optional<Ajuste> ultimo;
    std::tuple<qint64, qint64, qint64> mejor{};
    for (; !rs.eof(); rs.siguiente()) {
        const QString hasta = rs.texto(QStringLiteral("Ajuste_Hasta"));
        const int barra = hasta.indexOf(u'/');
        const qint64 mes = lectura::enteroInicial(barra >= 0 ? hasta.left(barra) : hasta).o(0);
        const qint64 anio = barra >= 0 ? lectura::enteroInicial(hasta.mid(barra + 1)).o(0) : 0;
        std::tuple<qint64, qint64, qint64> clave{anio, mes, rs.entero(QStringLiteral("NUMERO ASIENTO"))};
        // The first row is always taken; a later row is taken only when its key is strictly
        // greater, so among equal keys the first row read wins.
        if (ultimo && clave <= mejor) continue;
        mejor = clave;
        ultimo = Ajuste{rs.fecha(QStringLiteral("FECHA")), hasta, qint32(std::get<2>(clave))};
    }
    return ultimo;
}

// Tells whether a voucher type takes numbers typed at entry. A type missing from TA_COMPROBANTES
// gives true. If any listed letter in kLetras has a last number, range start or range end above
// zero, the type numbers itself and the result is false.
bool ReglasAsientos::ComprobanteEntrada(const QString& TC)
{
    auto f = con_.PrimeraFila(QStringLiteral("SELECT * FROM TA_COMPROBANTES WHERE CODIGO = ?"),
                              {Utilidades::CompletaCeros(texto::recortar(TC), 4)});
    if (!f) return true;
    const QString letras = texto::recortar(f->texto(QStringLiteral("LETRAS"))).toUpper();
    for (const QChar c : letras) {
        if (!kLetras.contains(c)) continue; // no columns: no numbering of its own
        // A number column without a value reads as 0.
        for (const char* sufijo : {"_ULTIMO_NRO", "_NRO_DESDE", "_NRO_HASTA"})
            if (lectura::numeroInicial(f->texto(c + QString::fromLatin1(sufijo))).o(0) > 0) return false;
    }
    return true;
}

bool ReglasAsientos::ExisteEnMVAsientos(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                                        const QVariant& Proveedor)
{
    // Texts without a leading number count as 0, so a blank branch looks for branch 0.
    const double suc = lectura::numeroInicial(Suc).o(0), nro = lectura::numeroInicial(Nro).o(0);
    // Branch and number compare as whole numbers: no stored text equals a fraction.
    // Nor a number beyond 64 bits: no stored value is that large.
    if (suc != std::floor(suc) || nro != std::floor(nro) || suc < 0 || nro < 0 || !texto::enRangoEntero64(suc) ||
        !texto::enRangoEntero64(nro))
        return false;
    // The database keeps the numeric value of branch and number (NULL for a text
    // that is not a whole number), so the lookup is equality on an index. Type
    // and letter are matched trimmed (rows written by other programs may carry
    // blanks around them) through their few stored forms, on the same index.
    Params p;
    QString sql = QStringLiteral("SELECT TC FROM MV_ASIENTOS WHERE ") + enFormas(QStringLiteral("TC"), formasConBlancos(TC, kAnchoTC), p);
    sql += QStringLiteral(" AND NUMERO_VALOR = ? AND ");
    p << qint64(nro);
    sql += enFormas(QStringLiteral("LETRA"), formasConBlancos(L, kAnchoLetra), p);
    sql += QStringLiteral(" AND SUCURSAL_VALOR = ?");
    p << qint64(suc);
    // An invalid QVariant leaves the supplier out. Any valid one, even empty text, adds the
    // header-account filter, compared trimmed and without regard to case.
    if (Proveedor.isValid()) {
        sql += QStringLiteral(" AND UPPER(TRIM(CABCUENTA)) = UPPER(?)");
        p << texto::recortar(Proveedor.toString());
    }
    // The first matching row is enough to answer.
    return con_.PrimeraFila(sql + QStringLiteral(" LIMIT 1"), p).has_value();
}

bool ReglasAsientos::ValidaSubdiarioTC(const QString& Subdiario, const QString& TC)
{
    // A small table, written by the sub-journal program: the code compared trimmed on both sides.
    auto rs = con_.ObtenerRecordset(
        QStringLiteral("SELECT TC FROM MA_SUBDIARIOSCOMPROBANTES WHERE UPPER(TRIM(SUBDIARIO)) = UPPER(?)"),
        {texto::recortar(Subdiario)});
    // Every row of the sub-journal is read and compared trimmed through texto::igual. The result
    // is true on the first match and false when nothing matches or the sub-journal has no rows.
    for (; !rs.eof(); rs.siguiente())
        if (texto::igual(texto::recortar(rs.texto(QStringLiteral("TC"))), texto::recortar(TC))) return true;
    return false;
}

bool ReglasAsientos::ValidaTCRegistraciones(const QString& TC)
{
    // Unlike ValidaSubdiarioTC, this checks every sub-journal and compares the stored TC exactly
    // with the trimmed type, without zero fill, so a stored value with blanks around it does not
    // match.
    return con_.PrimeraFila(QStringLiteral("SELECT TC FROM MA_SUBDIARIOSCOMPROBANTES WHERE TC = ? LIMIT 1"), {texto::recortar(TC)})
        .has_value();
}

// Gives 1 for "+" or a NULL SIGNO and -1 for "-". Any other text, or a type missing from
// TA_COMPROBANTES, gives 0.
qint16 ReglasAsientos::SignoComprobante(const QString& TC)
{
    auto f = con_.PrimeraFila(QStringLiteral("SELECT SIGNO FROM TA_COMPROBANTES WHERE CODIGO = ?"),
                              {Utilidades::CompletaCeros(texto::recortar(TC), 4)});
    if (!f) return 0;
    if (f->esNulo(QStringLiteral("SIGNO"))) return 1;
    const QString s = texto::recortar(f->texto(QStringLiteral("SIGNO")));
    return s == QLatin1String("+") ? 1 : s == QLatin1String("-") ? -1 : 0;
}

QDate ReglasAsientos::FechaHastaUltimoPeriodo()
{
    // The end date of the exercise with the highest PERIODO; a null QDate when MV_EJERCICIOS has
    // no rows.
    auto f = con_.PrimeraFila(QStringLiteral("SELECT [FECHA HASTA] FROM MV_EJERCICIOS ORDER BY PERIODO DESC LIMIT 1"));
    return f ? f->fecha(QStringLiteral("FECHA HASTA")) : QDate();
}

// Both dates are converted first, so a bad date throws before any query. The result is true when
// the period's earliest entry date is on or before desde, or its latest is on or after hasta; both
// bounds count as outside.
bool ReglasAsientos::ExistenMovFueraPeriodo(const QString& Periodo, const QString& NFecha_Desde, const QString& NFecha_Hasta)
{
    const QDate desde = aFecha(NFecha_Desde), hasta = aFecha(NFecha_Hasta);
    const qint64 periodo = lectura::enteroInicial(Periodo).o(0);
    // First and last date through the (PERIODO, FECHA) index, a plan that needs no statistics.
    const QVariant primera = con_.Escalar(QStringLiteral("SELECT [FECHA] FROM MV_ASIENTOS WHERE PERIODO = ? AND [FECHA] IS NOT NULL "
                                                         "ORDER BY [FECHA] LIMIT 1"), {periodo});
    // A period with no dated entry has no latest date either, so the second query is skipped and
    // the answer is false.
    if (primera.isNull()) return false;
    const QVariant ultima = con_.Escalar(QStringLiteral("SELECT [FECHA] FROM MV_ASIENTOS WHERE PERIODO = ? AND [FECHA] IS NOT NULL "
                                                        "ORDER BY [FECHA] DESC LIMIT 1"), {periodo});
    return primera.toDate() <= desde || ultima.toDate() >= hasta;
}

// Fills Suc and Nro from the letter's default branch and last number, zero-filled to 4 and 8
// digits: a last number of 127 gives "00000127". A missing or non-numeric column reads as 0. When
// the type is not found, the result is false and Suc and Nro are left as they were.
bool ReglasAsientos::DatosComprobante(const QString& TC, const QString& letra, QString& Suc, QString& Nro)
{
    auto f = con_.PrimeraFila(QStringLiteral("SELECT * FROM TA_COMPROBANTES WHERE CODIGO = ?"),
                              {Utilidades::CompletaCeros(texto::recortar(TC), 4)});
    if (!f) return false;
    Suc = conCeros(lectura::numeroInicial(f->texto(letra + QStringLiteral("_SUC_DEFAULT"))).o(0), 4);
    Nro = conCeros(lectura::numeroInicial(f->texto(letra + QStringLiteral("_ULTIMO_NRO"))).o(0), 8);
    return true;
}

bool ReglasAsientos::AsientoResumenAnulado(const QString& Subdiario, const QString& NroAsiento_ConFomato)
{
    // The formatted number is month-id: "3-15" means month 3 and id 15. A text without a dash
    // throws ErrorVexa 5.
    const int p = NroAsiento_ConFomato.indexOf(u'-');
    if (p < 0) throw ErrorVexa(5, QStringLiteral("Número de asiento resumen sin mes: \"%1\"").arg(NroAsiento_ConFomato));
    const qint64 mes = lectura::enteroInicial(NroAsiento_ConFomato.left(p)).o(0);
    const qint64 id = lectura::enteroInicial(NroAsiento_ConFomato.mid(p + 1)).o(0);
    auto rs = con_.ObtenerRecordset(
        QStringLiteral("SELECT FECHA_DESDE, ANULADO FROM MV_CONTROL_AS_RES WHERE SUBDIARIO = ? AND ID = ? AND PERIODO = ?"),
        {texto::recortar(Subdiario), id, lectura::enteroInicial(periodoActivo()).o(0)});
    for (; !rs.eof(); rs.siguiente()) {
        // Compares the month as a number, so "03-15" and "3-15" pick the same row. The first row
        // whose FECHA_DESDE falls in that month decides through ANULADO; if no row matches, the
        // result is false.
        if (rs.fecha(QStringLiteral("FECHA_DESDE")).month() != mes) continue;
        return rs.entero(QStringLiteral("ANULADO")) != 0;
    }
    return false;
}

bool ReglasAsientos::ValidaComprobante(const QString& TC, const QString& Sucursal, QString& Numero, const QString& Letra,
                                       QString& Mensaje, QString& MesOp, QString& NroAsiento,
                                       const std::function<bool(const QString&)>& aceptaSiguiente)
{
    // Kept so that a refused next number can give the caller back exactly what was passed in.
    const QString numeroInicial = Numero;
    const QString tc = Utilidades::CompletaCeros(texto::recortar(TC), 4);
    const QString sucursal = ceros(Sucursal, 4);
    const QString letra = texto::recortar(Letra);
    // Branch and number are looked for in their stored, zero-filled form.
    QString numero = ceros(Numero, 8);
    bool primera = true;
    for (;;) {
        // Whole numbers also go through their numeric columns, which the voucher index holds.
        const bool numericos = texto::soloDigitos(sucursal) && texto::soloDigitos(numero) && sucursal.size() <= 18
                               && numero.size() <= 18;
        auto f = numericos
                     ? con_.PrimeraFila(QStringLiteral("SELECT MES_OPERATIVO, [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE TC = ? "
                                                        "AND NUMERO_VALOR = ? AND LETRA = ? AND SUCURSAL_VALOR = ? "
                                                        "AND SUCURSAL = ? AND NUMERO = ? LIMIT 1"),
                                         {tc, lectura::entero(numero).o(0), letra, lectura::entero(sucursal).o(0), sucursal, numero})
                     : con_.PrimeraFila(QStringLiteral("SELECT MES_OPERATIVO, [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE TC = ? "
                                                        "AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ? LIMIT 1"),
                                         {tc, sucursal, numero, letra});
        // A free number is written back in its zero-filled form: "41" returns as "00000041".
        if (!f) {
            Numero = numero;
            return true;
        }
        const QString modifica =
            Utilidades::NuloATexto(con_.BuscaValor(QStringLiteral("TA_COMPROBANTES"), tc, QStringLiteral("ModificaNumeracion"),
                                                    QStringLiteral("CODIGO")));
        // Any value but FALSO, FALSE or 0 counts as numbered by the operator, so a taken number is
        // refused without looking for another.
        if (!esFalso(modifica)) {
            // Numbers typed by the operator: name the entry that holds the voucher.
            const QString mes = f->texto(QStringLiteral("MES_OPERATIVO"));
            const QString asiento = f->texto(QStringLiteral("NUMERO ASIENTO"));
            Mensaje = QStringLiteral("Comprobante registrado en el Asiento ") + mes + u'-' + asiento;
            // MesOp and NroAsiento are filled only when the number first tried is the taken one.
            if (primera) {
                MesOp = mes;
                NroAsiento = asiento;
            }
            return false;
        }
        // Automatic numbering: offer the next number.
        numero = conCeros(lectura::numeroInicial(numero).o(0) + 1, 8);
        // The callback sees the voucher formatted with the letter as the caller gave it; a false
        // answer ends the search.
        const bool acepta = aceptaSiguiente(Lbc_Asiento::FormatoNumeroComprobante(sucursal, numero, Letra));
        if (!acepta) {
            Numero = numeroInicial;
            Mensaje = QStringLiteral("Comprobante duplicado");
            return false;
        }
        // Numero follows each accepted number, and the loop then checks whether that number is
        // free as well.
        Numero = numero;
        primera = false;
    }
}

// Tells whether entries may be made in the active period. With no exercises at all, it sets
// kMensajeSinEjercicios and lNoCreado and returns false. A period not among the exercises returns
// true with nothing set. Otherwise CERRADO and CANCELACION are reported through the pointers, and
// either one blocks the period with its own message. An open period also needs the exercise before
// it to be closed or to have a NULL CERRADO.
bool ReglasAsientos::EstadoPeriodoActual(QString& Mensaje, QVariant* lCierre, QVariant* lCancelacion, QVariant* lNoCreado)
{
    const auto filas = con_.ObtenerRecordset(
        QStringLiteral("SELECT PERIODO, CERRADO, CANCELACION FROM MV_EJERCICIOS ORDER BY PERIODO")).todas();
    if (filas.empty()) {
        Mensaje = kMensajeSinEjercicios;
        if (lNoCreado) *lNoCreado = true;
        return false;
    }
    // The active period and each PERIODO are compared as doubles.
    const double activo = lectura::numeroInicial(periodoActivo()).o(0);
    auto it = std::find_if(filas.begin(), filas.end(),
                           [&](const Fila& f) { return double(f.entero(QStringLiteral("PERIODO"))) == activo; });
    if (it == filas.end()) {
        return true;
    }
    const bool cerrado = it->logico(QStringLiteral("CERRADO"));
    const bool cancelacion = it->logico(QStringLiteral("CANCELACION"));
    if (lCierre) *lCierre = cerrado;
    if (lCancelacion) *lCancelacion = cancelacion;
    if (cerrado && cancelacion) {
        Mensaje = QStringLiteral("El Periodo tiene realizado el Cierre y la Cancelacion de saldos de cuentas de resultados");
        return false;
    }
    if (cerrado) {
        Mensaje = QStringLiteral("El Periodo tiene realizado el Cierre de libros contables ");
        return false;
    }
    if (cancelacion) {
        Mensaje = QStringLiteral("El Periodo tiene realizada la Cancelacion de saldos de cuentas de resultados");
        return false;
    }
    // The first exercise has no predecessor to check.
    if (it == filas.begin()) {
        return true;
    }
    // The row just before the active one in PERIODO order.
    const Fila& anterior = *(it - 1);
    if (anterior.esNulo(QStringLiteral("CERRADO")) || anterior.logico(QStringLiteral("CERRADO"))) {
        return true;
    }
    Mensaje = QStringLiteral("El Periodo anterior (") + anterior.texto(QStringLiteral("PERIODO")) +
              QStringLiteral(") no tiene realizado el cierre");
    return false;
}

} // namespace vexa
