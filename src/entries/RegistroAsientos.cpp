/*
 * Writes journal-entry rows to MV_ASIENTOS inside the caller's transaction. registrar posts one
 * entry at once: it checks the balance, takes a number with tomarNumeros, builds the rows with
 * agregarFilas into the shared InsercionMasiva, then notes the voucher numbering. guardar keeps
 * entries instead; escribirPendientes hands them to escribir. escribir inserts the entries that
 * reuse a number, locks every numbering family in order, takes one block of consecutive numbers
 * per family and inserts the rest. The numbers handed out and the pending voucher numbering live
 * in the connection's EstadoTransaccion. aplicarNumeraciones writes them last. registrarAjuste
 * writes adjustment rows with its own multi-row INSERT texts.
 */
#include "RegistroAsientos.h"

#include "BloqueosOrdenados.h"
#include "Configuracion.h"
#include "InsercionMasiva.h"
#include "Lbc_Asiento.h"
#include "Lectores.h"
#include "Utilidades.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace vexa {

namespace {

// Columns of every row, in the order of the insert.
const QStringList& columnas()
{
    // agregarFilas adds the values in exactly this order: 22 columns every row fills, then the 12
    // VAT-book columns.
    static const QStringList c{
        QStringLiteral("CUENTA"), QStringLiteral("SECUENCIA"), QStringLiteral("MES_OPERATIVO"),
        QStringLiteral("[NUMERO ASIENTO]"), QStringLiteral("PERIODO"), QStringLiteral("TIPO_REG"),
        QStringLiteral("FECHA"), QStringLiteral("DETALLE"), QStringLiteral("TC"), QStringLiteral("SUCURSAL"),
        QStringLiteral("NUMERO"), QStringLiteral("LETRA"), QStringLiteral("[DEBE-HABER]"), QStringLiteral("IMPORTE"),
        QStringLiteral("CABIMPORTE"), QStringLiteral("CABCUENTA"), QStringLiteral("CABNOMBRE"), QStringLiteral("CABCUIT"),
        QStringLiteral("CABCONDIVA"), QStringLiteral("VENCIMIENTO"), QStringLiteral("NRO_TRANSMISION"), QStringLiteral("[MONEDA]"),
        // VAT book: first row only.
        QStringLiteral("LIVA_TIPO"), QStringLiteral("LIVA_IMPIVAREC"), QStringLiteral("LIVA_IMPIVA"),
        QStringLiteral("LIVA_EXENTO"), QStringLiteral("LIVA_IMPNETOGRAV"), QStringLiteral("LIVA_IMPNETONGRAV"),
        QStringLiteral("LIVA_RET_GANANCIAS"), QStringLiteral("LIVA_RET_IBTOS"), QStringLiteral("LIVA_RET_PERC"),
        QStringLiteral("LIVA_TOTAL"), QStringLiteral("LIVA_ALICIVA"), QStringLiteral("LIVA_ALICIVAREC")};
    return c;
}
// Equals the number of LIVA_ columns above; the non-VAT rows write this many NULLs.
constexpr int kColumnasLibroIva = 12;

QVariant monto(const Moneda& m) { return QVariant::fromValue(m); }
// An invalid date becomes NULL, so an entry with no due date writes no date.
QVariant fechaONulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// The text without its leading and trailing blanks, not copied.
QStringView sinBlancos(QStringView s)
{
    // Only the space character is stripped, not tabs; a text of blanks alone gives an empty view.
    qsizetype i = 0, n = s.size();
    while (i < n && s[i] == u' ') ++i;
    while (n > i && s[n - 1] == u' ') --n;
    return s.mid(i, n - i);
}

void montoONulo(InsercionMasiva& ins, const std::optional<Moneda>& m)
{
    // nullopt writes NULL in the column.
    if (m) ins.moneda(*m);
    else ins.nulo();
}

QString numeroSiguiente(const QString& numero)
{
    // The voucher's number plus one: the value aplicarNumeraciones moves the type's numbering to.
    return QString::number(lectura::enteroInicial(texto::recortar(numero)).o(0) + 1);
}

} // namespace

QString MonedaSimple(const Moneda& m)
{
    // Four decimals, then trailing zeros and a bare dot are cut: "121.5000" gives "121.5" and
    // "121.0000" gives "121". Nothing is cut from a text without a dot, so "100" keeps its zeros.
    QString s = m.texto(4);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}

// cfg may be null; aplicarNumeraciones then builds its own Configuracion on the connection.
RegistroAsientos::RegistroAsientos(Conexion& con, Configuracion* cfg) : con_(con), cfg_(cfg) {}

RegistroAsientos::~RegistroAsientos() = default;

qint32 RegistroAsientos::tomarNumero(const QString& periodo, int mes, const QString& tipoReg)
{
    return tomarNumeros(periodo, mes, tipoReg, 1);
}

qint32 RegistroAsientos::tomarNumeros(const QString& periodo, int mes, const QString& tipoReg, int cantidad)
{
    // The family's lock and the memory of numbers belong to the transaction, so there is none to
    // take them in without one.
    if (!con_.enTransaccion())
        throw ErrorVexa(3246, QStringLiteral("El número de asiento se toma dentro de la transacción que graba el asiento"));
    const QString clave = Lbc_Asiento::ClaveFamilia(periodo, mes, tipoReg);
    // Locking comes before reading the highest number, so no other transaction can number in the
    // family between the read and the insert.
    tomarBloqueo(con_, clave, NivelBloqueo::Numeracion); // may throw BloqueoOcupado (see BloqueosOrdenados.h)
    // While the family stays locked by this transaction nobody else numbers in it:
    // the number handed out last is the highest, and the next one follows it.
    EstadoTransaccion& estado = con_.estadoTransaccion();
    const std::optional<qint32> ultimo = estado.numeroTomado(clave);
    qint32 n = 0;
    if (ultimo) {
        n = *ultimo + 1;
    } else {
        const QVariant max = con_.Escalar(
            QStringLiteral("SELECT [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE PERIODO = ? AND MES_OPERATIVO = ? AND FAMILIA = ? "
                           "ORDER BY [NUMERO ASIENTO] DESC LIMIT 1"),
            {lectura::enteroInicial(periodo).o(0), mes, Lbc_Asiento::FamiliaNumeracion(tipoReg)});
        // No row, or an empty value, starts the family at 1; a highest number of 41 gives 42.
        n = max.isNull() || max.toString().isEmpty() ? 1 : qint32(max.toLongLong() + 1);
    }
    // Kept past a rolled-back savepoint: a number handed out is never handed out again
    // in this transaction, written or not (a gap rather than a repeated number).
    estado.fijarNumeroTomado(clave, n + std::max(cantidad, 1) - 1);
    return n;
}

// After this the next tomarNumeros reads the table again for each family.
void RegistroAsientos::olvidarNumeros() { con_.estadoTransaccion().olvidarNumeros(); }

void RegistroAsientos::comprobarBalance(const AsientoNuevo& a)
{
    Moneda d, h;
    // Debits and credits are summed apart; zero lines add nothing to either.
    for (const LineaNueva& l : a.lineas) (l.alDebe ? d : h) += l.importe;
    if (d != h)
        throw ErrorVexa(0, QStringLiteral("El Subdiario no balancea Debe :") + MonedaSimple(d) + QStringLiteral(" Haber : ")
                               + MonedaSimple(h) + QStringLiteral(" Importe Total : ") + MonedaSimple(a.cabImporte));
}

int RegistroAsientos::agregarFilas(const AsientoNuevo& a, qint32 nro, InsercionMasiva& ins)
{
    const int periodoNumero = int(lectura::enteroInicial(a.periodo).o(0));
    int secuencia = 0;
    for (const LineaNueva& l : a.lineas) {
        // Lines of zero or less are skipped and use no sequence number, so SECUENCIA stays 1..n
        // over the written rows; the return value counts those rows.
        if (l.importe <= Moneda()) continue;
        ++secuencia;
        ins.texto(sinBlancos(l.cuenta)).entero(secuencia).entero(a.mes).entero(nro).entero(periodoNumero).texto(a.tipoReg);
        ins.fecha(a.fecha).texto(l.detalle.isEmpty() ? a.detalle : l.detalle).texto(sinBlancos(a.tc));
        ins.texto(sinBlancos(a.sucursal)).texto(sinBlancos(a.numero)).texto(sinBlancos(a.letra));
        // DEBE-HABER is "D" for a debit line, "H" for a credit line.
        ins.texto(l.alDebe ? u"D" : u"H").moneda(l.importe).moneda(a.cabImporte);
        // With cabeceraPropia all four customer fields come from the line, otherwise all four from
        // the entry; they are never mixed.
        const bool propia = l.cabeceraPropia;
        ins.texto(sinBlancos(propia ? l.cabCuenta : a.cabCuenta)).texto(sinBlancos(propia ? l.cabNombre : a.cabNombre));
        ins.texto(sinBlancos(propia ? l.cabCuit : a.cabCuit)).texto(sinBlancos(propia ? l.cabCondIva : a.cabCondIva));
        ins.fecha(l.vencimiento.isValid() ? l.vencimiento : a.vencimiento);
        // An idRecepcion of 0 writes NULL in NRO_TRANSMISION.
        if (a.idRecepcion != 0) ins.entero(a.idRecepcion);
        else ins.nulo();
        if (a.moneda.isEmpty()) ins.nulo();
        else ins.texto(a.moneda);
        // This is the first written row, not the first line: if the first line is zero, the second
        // line's row carries the VAT book.
        if (secuencia == 1 && a.libroIva) {
            const LibroIvaNuevo& iva = *a.libroIva;
            ins.texto(sinBlancos(iva.tipo)).moneda(iva.impIvaRec);
            montoONulo(ins, iva.impIva);
            montoONulo(ins, iva.exento);
            // The pointers follow the LIVA_ columns from LIVA_IMPNETOGRAV to LIVA_ALICIVAREC;
            // reordering either list shifts the values into the wrong columns.
            for (const Moneda* m : {&iva.netoGravado, &iva.netoNoGravado, &iva.retGanancias, &iva.retIbtos,
                                    &iva.retPercepciones, &iva.total, &iva.alicuotaIva, &iva.alicuotaIvaRec})
                ins.moneda(*m);
        } else {
            // The VAT-book columns: the entry's first row only.
            for (int i = 0; i < kColumnasLibroIva; ++i) ins.nulo();
        }
        ins.finFila();
    }
    return secuencia;
}

void RegistroAsientos::anotarNumeracion(const AsientoNuevo& a)
{
    if (!a.numeraComprobante) return;
    // The type's numbering row is written once, just before the commit
    // (aplicarNumeraciones): writing it now would lock that row, which every
    // station numbering the same type needs, for the rest of the transaction.
    const QString clave = QStringList{texto::recortar(a.tc), texto::recortar(a.sucursal), texto::recortar(a.letra).toUpper()}.join(u'|');
    const qint64 numero = lectura::enteroInicial(texto::recortar(a.numero)).o(0);
    EstadoTransaccion& estado = con_.estadoTransaccion();
    const std::optional<NumeracionPendiente> antes = estado.numeracionPendiente(clave);
    // Only the highest number is kept per key: noting 15 and then 12 leaves 15.
    if (!antes || numero > antes->valor) {
        // The key is added once to the list aplicarNumeraciones walks.
        if (!antes) {
            QStringList claves = estado.clavesNumeracion();
            claves << clave;
            estado.fijarClavesNumeracion(claves);
        }
        // The texts are stored as the entry gives them, untrimmed; only the key and the comparison
        // use trimmed values.
        estado.fijarNumeracionPendiente(clave, {a.tc, a.sucursal, a.numero, a.letra, numero});
    }
}

qint32 RegistroAsientos::registrar(const AsientoNuevo& a)
{
    comprobarBalance(a);
    // A number to reuse skips tomarNumero, so no family is locked and no number is taken.
    const qint32 nro = a.numeroReutilizar != 0 ? a.numeroReutilizar : tomarNumero(a.periodo, a.mes, a.tipoReg);
    InsercionMasiva& ins = insercion();
    agregarFilas(a, nro, ins);
    ins.escribir();
    // Noted only after the rows are written, so an insert that throws notes nothing.
    anotarNumeracion(a);
    return nro;
}

void RegistroAsientos::guardar(AsientoNuevo a)
{
    // Checked at keep time, with the error tomarNumeros would give, so the failure comes before
    // any entry is kept.
    if (!con_.enTransaccion())
        throw ErrorVexa(3246, QStringLiteral("El número de asiento se toma dentro de la transacción que graba el asiento"));
    comprobarBalance(a);
    pendientes_.push_back(std::move(a));
    // pendientes_, unidades_ and escritos_ are parallel, one slot per kept entry; the unit is
    // whatever setUnidad set last.
    unidades_.push_back(unidad_);
    escritos_.push_back(0);
    ++sinEscribir_;
}

std::vector<RegistroAsientos::Pendiente> RegistroAsientos::pendientes() const
{
    std::vector<Pendiente> v;
    v.reserve(sinEscribir_);
    for (size_t i = 0; i < pendientes_.size(); ++i) {
        if (escritos_[i]) continue;
        const AsientoNuevo& a = pendientes_[i];
        // An entry that reuses a number reports an empty family: it needs no numbering lock.
        v.push_back({unidades_[i], a.numeroReutilizar != 0 ? QString() : Lbc_Asiento::ClaveFamilia(a.periodo, a.mes, a.tipoReg)});
    }
    return v;
}

// Once the transaction has deleted journal rows, its entries cannot be committed in parts.
bool RegistroAsientos::puedeConfirmarPorPartes() const { return !con_.estadoTransaccion().filasBorradas(); }

void RegistroAsientos::escribirPendientes(const QSet<qint64>& unidades)
{
    std::vector<const AsientoNuevo*> estos;
    for (size_t i = 0; i < pendientes_.size(); ++i) {
        // Entries already written or of other units are skipped; the chosen ones are marked before
        // the write.
        if (escritos_[i] || !unidades.contains(unidades_[i])) continue;
        escritos_[i] = 1;
        --sinEscribir_;
        estos.push_back(&pendientes_[i]);
    }
    try {
        escribir(estos);
    } catch (...) {
        descartarPendientes();
        throw;
    }
}

InsercionMasiva& RegistroAsientos::insercion()
{
    // Built on first use with the journal's columns and reused for the register's life.
    if (!insercion_) insercion_ = std::make_unique<InsercionMasiva>(con_, QStringLiteral("MV_ASIENTOS"), columnas());
    // What a failed insert left behind is not sent with the next one.
    insercion_->descartar();
    return *insercion_;
}

void RegistroAsientos::insertar(const std::vector<const AsientoNuevo*>& asientos, const std::vector<qint32>& nros)
{
    if (asientos.empty()) return;
    InsercionMasiva& ins = insercion();
    // nros[i] is the number of asientos[i].
    for (size_t i = 0; i < asientos.size(); ++i) agregarFilas(*asientos[i], nros[i], ins);
    ins.escribir();
}

void RegistroAsientos::escribirPendientes()
{
    // The kept lists are moved out first, so they are already empty if escribir throws.
    const std::vector<AsientoNuevo> todos = std::exchange(pendientes_, {});
    const std::vector<char> escritos = std::exchange(escritos_, {});
    descartarPendientes();
    std::vector<const AsientoNuevo*> resto;
    resto.reserve(todos.size());
    // Entries a partial write already sent are left out.
    for (size_t i = 0; i < todos.size(); ++i)
        if (!escritos[i]) resto.push_back(&todos[i]);
    escribir(resto);
}

void RegistroAsientos::escribir(const std::vector<const AsientoNuevo*>& asientos)
{
    if (asientos.empty()) return;
    // Entries that keep the number of the entry they replace go in first, so
    // that the highest number of their family counts them.
    std::vector<const AsientoNuevo*> conNumero, nuevos;
    std::vector<qint32> nrosConNumero;
    // The families the new entries number in, in order of first use; each
    // entry's family and its place (from 1) among the family's entries.
    std::vector<ClaveBloqueo> familias;
    std::vector<const AsientoNuevo*> primero;
    std::vector<int> cantidad, deFamilia;
    std::vector<qint32> lugar;
    QHash<QString, int> indice;
    for (const AsientoNuevo* p : asientos) {
        const AsientoNuevo& a = *p;
        // Entries that reuse a number need no family lock and take no number.
        if (a.numeroReutilizar != 0) {
            conNumero.push_back(&a);
            nrosConNumero.push_back(a.numeroReutilizar);
            continue;
        }
        nuevos.push_back(&a);
        const QString clave = Lbc_Asiento::ClaveFamilia(a.periodo, a.mes, a.tipoReg);
        auto it = indice.constFind(clave);
        if (it == indice.cend()) {
            it = indice.insert(clave, int(familias.size()));
            familias.push_back({clave, NivelBloqueo::Numeracion});
            primero.push_back(&a);
            cantidad.push_back(0);
        }
        deFamilia.push_back(*it);
        // With families A, B, A in that order: deFamilia is 0, 1, 0, lugar is 1, 1, 2, and
        // cantidad is A = 2, B = 1.
        lugar.push_back(++cantidad[size_t(*it)]);
    }
    insertar(conNumero, nrosConNumero);

    // Every family this transaction numbers in, locked in order (waiting), then numbered.
    tomarBloqueosEnOrden(con_, familias);
    std::vector<qint32> desde(familias.size());
    for (size_t f = 0; f < familias.size(); ++f)
        desde[f] = tomarNumeros(primero[f]->periodo, primero[f]->mes, primero[f]->tipoReg, cantidad[f]);
    std::vector<qint32> nros(nuevos.size());
    // If A's block starts at 42, A's entries get 42 and 43; if B's starts at 7, B's entry gets 7.
    for (size_t i = 0; i < nuevos.size(); ++i) nros[i] = desde[size_t(deFamilia[i])] + lugar[i] - 1;
    insertar(nuevos, nros);
    // Every written entry notes its voucher numbering, those that reuse a number too.
    for (const AsientoNuevo* a : asientos) anotarNumeracion(*a);
}

void RegistroAsientos::aplicarNumeraciones()
{
    EstadoTransaccion& estado = con_.estadoTransaccion();
    QStringList claves = estado.clavesNumeracion();
    if (claves.isEmpty()) return;
    // Sorting gives every station the same lock order on the numbering rows.
    claves.sort(); // every station locks the types' rows in one order
    std::optional<Configuracion> propia;
    // Without cfg_ a Configuracion is built on the connection and lives only until the method
    // returns.
    Configuracion& cfg = cfg_ ? *cfg_ : propia.emplace(&con_);
    for (const QString& clave : claves) {
        const std::optional<NumeracionPendiente> v = estado.numeracionPendiente(clave);
        // A key whose note is gone, for instance taken with a rolled-back savepoint, is skipped.
        if (!v) continue;
        cfg.ActualizaNumeracion(v->tc, QStringLiteral("CONTABLE"), v->sucursal, numeroSiguiente(v->numero), v->letra);
        estado.olvidarNumeracion(clave);
    }
    // The list is emptied, so a second call writes nothing.
    estado.fijarClavesNumeracion(QStringList());
}

// ---------------------------------------------------------------- inflation-adjustment entries

namespace {

const QStringList& columnasAjuste()
{
    // 21 columns, with no customer, VAT-book or transmission columns; each row adds exactly 21
    // values in this order.
    static const QStringList c{
        QStringLiteral("CUENTA"), QStringLiteral("SECUENCIA"), QStringLiteral("MES_OPERATIVO"),
        QStringLiteral("[NUMERO ASIENTO]"), QStringLiteral("PERIODO"), QStringLiteral("TIPO_REG"),
        QStringLiteral("FECHA"), QStringLiteral("DETALLE"), QStringLiteral("TC"), QStringLiteral("SUCURSAL"),
        QStringLiteral("NUMERO"), QStringLiteral("LETRA"), QStringLiteral("[DEBE-HABER]"), QStringLiteral("IMPORTE"),
        QStringLiteral("CABIMPORTE"), QStringLiteral("VENCIMIENTO"), QStringLiteral("[MONEDA]"),
        QStringLiteral("ESRESUMEN"), QStringLiteral("ESAJUSTE"), QStringLiteral("AJUSTE_HASTA"),
        QStringLiteral("FECHAHORA_GRABACION")};
    return c;
}

// The insert of 'filas' adjustment rows (one text per row count, kept for the run).
const QString& sqlInsercionAjuste(int filas)
{
    // One text per row count, built on the first request; std::map never moves its entries, so the
    // returned reference stays valid.
    static std::map<int, QString> textos;
    QString& sql = textos[filas];
    if (sql.isEmpty()) {
        // For 21 columns: "(" followed by "?, " twenty times and then "?)".
        const QString fila = QStringLiteral("(") + QStringLiteral("?, ").repeated(columnasAjuste().size() - 1) + QStringLiteral("?)");
        QStringList filasSql;
        for (int i = 0; i < filas; ++i) filasSql << fila;
        sql = QStringLiteral("INSERT INTO MV_ASIENTOS (") + columnasAjuste().join(QStringLiteral(", "))
              + QStringLiteral(") VALUES ") + filasSql.join(QStringLiteral(", "));
    }
    return sql;
}

// Rows written by one statement at most (a power of two: the remainder goes
// in halving pieces, so few statement texts are ever made).
constexpr int kFilasAjustePorSentencia = 64;

} // namespace

qint32 RegistroAsientos::registrarAjuste(const AsientoNuevo& a, const AjusteNuevo& ajuste)
{
    comprobarBalance(a);
    // A new number is always taken; numeroReutilizar is not looked at here.
    const qint32 nro = tomarNumero(a.periodo, a.mes, a.tipoReg);
    // The voucher texts are trimmed once for all rows; the detail is kept as it is.
    const QString detalle = a.detalle, tc = texto::recortar(a.tc), sucursal = texto::recortar(a.sucursal),
                  numero = texto::recortar(a.numero), letra = texto::recortar(a.letra);
    const QVariant moneda = a.moneda.isEmpty() ? QVariant() : QVariant(a.moneda);
    const int periodoNumero = int(lectura::enteroInicial(a.periodo).o(0));
    const int total = int(a.lineas.size());
    Params p;
    for (int desde = 0; desde < total;) {
        int k = kFilasAjustePorSentencia;
        while (k > total - desde) k /= 2;
        p.clear();
        p.reserve(qsizetype(k) * columnasAjuste().size());
        for (int i = desde; i < desde + k; ++i) {
            const LineaNueva& l = a.lineas[size_t(i)];
            // SECUENCIA is the line's place plus one, zero lines included; ESRESUMEN 0 and
            // ESAJUSTE 1 follow the moneda.
            p << texto::recortar(l.cuenta) << i + 1 << a.mes << nro << periodoNumero << a.tipoReg << a.fecha
              << (l.detalle.isEmpty() ? detalle : l.detalle) << tc << sucursal << numero << letra
              << (l.alDebe ? QStringLiteral("D") : QStringLiteral("H")) << monto(l.importe) << monto(a.cabImporte)
              << fechaONulo(l.vencimiento.isValid() ? l.vencimiento : a.vencimiento) << moneda << 0 << 1
              << ajuste.ajusteHasta << ajuste.grabacion;
        }
        con_.EjecutarSQL(sqlInsercionAjuste(k), p);
        desde += k;
    }
    // The voucher numbering is noted only after every chunk was written.
    anotarNumeracion(a);
    return nro;
}

} // namespace vexa
