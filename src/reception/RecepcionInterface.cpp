/*
 * Validates one interface line against the loaded interface definition and turns it into a
 * ComprobanteValidado for posting. ObtieneDatosInterface loads a definition and empties every
 * cache tied to it; Procesa_Registro cuts the line into values and runs the readers in a fixed
 * order, the first message ending validation. Voucher types, subdiary permissions, accounts and
 * operative dates are cached by key. AnticipaComprobantes cuts a group of lines ahead and reads
 * their voucher identities together, so Procesa_Registro reuses that work when the same lines
 * arrive in the same order. Database errors, BloqueoOcupado and ComprobanteEnLote are thrown on;
 * any other exception becomes the line's message.
 */
#include "RecepcionInterface.h"

#include "BloqueosOrdenados.h"
#include "Lectores.h"

#include "Configuracion.h"
#include "FechaInterfaz.h"
#include "Utilidades.h"

#include <algorithm>

namespace vexa::recepcion {

namespace {

// Thrown as ErrorVexa 9 by posicionObligatoria, with the field's name in %1.
const QString kSinCampo = QStringLiteral("El campo (%1) no existe en la definición de la interface");

} // namespace

// ---------------------------------------------------------------- RecepcionInterface

RecepcionInterface::RecepcionInterface(Conexion* conexion, Configuracion* configuracion)
    : con_(conexion ? *conexion : throw ErrorVexa(91, QStringLiteral("Sin conexión con la base de datos"))),
      cfg_(&con_),
      asiento_(&con_),
      def_(std::in_place)
{
}

// The caches are emptied even when the load fails; def_ then keeps the definition it had before.
bool RecepcionInterface::ObtieneDatosInterface(const QString& nombre)
{
    tipos_.clear();
    registra_.clear();
    cuentas_.clear();
    fechasOperativas_.clear();
    periodo_.clear();
    // A negative width means the journal's tax-number column has not been looked up yet for this
    // definition.
    anchoCuit_ = -1;
    auto d = DefinicionInterfaz::Obtiene(con_, nombre);
    if (!d) return false;
    def_.emplace(std::move(*d));
    // Lines cut ahead were cut by the previous definition, so they cannot be reused.
    linea_.LimpiaValores();
    cortadas_.clear();
    proximaCortada_ = 0;
    return true;
}

QString RecepcionInterface::periodoActivo()
{
    // Read once per definition; an empty answer is asked for again on the next call.
    if (periodo_.isEmpty()) periodo_ = texto::recortar(asiento_.PeriodoActivo());
    return periodo_;
}

const RecepcionInterface::DatosTipo& RecepcionInterface::tipo(const QString& tc)
{
    // The cache key is upper-cased while the query uses the code as given, so "fc" and "FC" share
    // whichever answer came first.
    const QString k = tc.toUpper();
    auto it = tipos_.find(k);
    if (it != tipos_.end()) return *it;
    DatosTipo d;
    if (auto f = con_.PrimeraFila(QStringLiteral("SELECT LETRAS, SISTEMA FROM TA_COMPROBANTES WHERE CODIGO = ?"), {tc})) {
        d.existe = true;
        // Only types of the CONTABLE system keep their letters; any other type has none, so
        // leeSucursalNumeroLetra refuses every letter for it.
        if (texto::igual(texto::recortar(f->texto(QStringLiteral("SISTEMA"))), QStringLiteral("CONTABLE")))
            d.letras = texto::recortar(f->texto(QStringLiteral("LETRAS")));
        d.entrada = ReglasAsientos(con_, periodoActivo()).ComprobanteEntrada(tc);
    }
    // An unknown type is cached as not existing, so repeated unknown codes cost one query.
    return *tipos_.insert(k, d);
}

bool RecepcionInterface::subdiarioRegistra(const QString& tc)
{
    const QString k = tc.toUpper();
    auto it = registra_.find(k);
    if (it != registra_.end()) return *it;
    // Cached per voucher type; the subdiary is always the definition's, so the key needs only the
    // type.
    return *registra_.insert(k, ReglasAsientos(con_, periodoActivo()).ValidaSubdiarioTC(def_->cabecera.Subdiario, tc));
}

const RecepcionInterface::DatosCuenta& RecepcionInterface::cuenta(const QString& codigo)
{
    const QString k = codigo.toUpper();
    auto it = cuentas_.find(k);
    if (it != cuentas_.end()) return *it;
    DatosCuenta d;
    // The remaining fields are read only for an existing account; a missing one is cached with
    // defaults.
    d.existe = cfg_.ExisteCuenta(codigo);
    if (d.existe) {
        QString mensaje;
        d.valida = cfg_.ValidaCuenta(def_->cabecera.Subdiario, codigo, mensaje);
        const QString cod = QStringLiteral("CODIGO");
        // A null column reads as empty text, which leeCuentaPrincipal then refuses as a missing
        // tax number or VAT condition.
        d.cuit = Utilidades::NuloATexto(con_.BuscaValor(QStringLiteral("MA_CUENTASADIC"), codigo, QStringLiteral("NUMERO_DOCUMENTO"), cod));
        d.iva = Utilidades::NuloATexto(con_.BuscaValor(QStringLiteral("MA_CUENTASADIC"), codigo, QStringLiteral("IVA"), cod));
        d.nombre = Utilidades::NuloATexto(con_.BuscaValor(QStringLiteral("MA_CUENTAS"), codigo, QStringLiteral("DESCRIPCION"), cod));
    }
    return *cuentas_.insert(k, d);
}

bool RecepcionInterface::esFechaOperativa(const QDate& fecha)
{
    auto it = fechasOperativas_.constFind(fecha);
    if (it != fechasOperativas_.constEnd()) return *it;
    return *fechasOperativas_.insert(fecha, cfg_.EsFechaOperativa(fecha));
}

int RecepcionInterface::posicionObligatoria(const QString& nombre) const
{
    // Positions count from 1; 0 means the definition has no such field.
    const int p = def_->PosicionCampo(nombre);
    if (p == 0) throw ErrorVexa(9, kSinCampo.arg(nombre));
    return p;
}

std::vector<LineaAsiento> RecepcionInterface::AsignaCuentas(const ValoresLinea& valores, QString& Mensaje,
                                                             QString& MensajeImporte) const
{
    const DefinicionInterfaz& def = *def_;
    std::vector<LineaAsiento> lineas;
    // Without rules nothing is built and the line gets this message.
    if (def.reglas.empty()) {
        Mensaje = QStringLiteral("No se han Asignado Cuentas en este Registro");
        return lineas;
    }
    for (const ReglaCuenta& r : def.reglas) {
        const int origen = def.PosicionCampo(r.CampoOrigen);
        const int importe = def.PosicionCampo(r.ValorCampo);
        // Both fields a rule names must exist, origin first; an unknown one ends the line with
        // ErrorVexa 9, not a message.
        for (auto [pos, nombre] : {std::pair{origen, r.CampoOrigen}, std::pair{importe, r.ValorCampo}})
            if (pos == 0)
                throw ErrorVexa(9, QStringLiteral("El campo (") + nombre + QStringLiteral(") de la condición")
                                       + texto::str(qint64(r.Secuencia)) + QStringLiteral(" no existe en la definición de la interface"));
        const QString valor = texto::recortar(valores.valor(origen));
        const bool igual = texto::igual(texto::recortar(r.ValorCampoOrigen), valor);
        // Operator "=" applies the rule when the values match; any other operator applies it when
        // they differ. Example: origin "01", rule value "01", operator "<>": the rule is skipped.
        const bool aplica = texto::recortar(r.Operador) == QLatin1String("=") ? igual : !igual;
        if (!aplica) continue;
        LineaAsiento l;
        l.Cuenta = texto::recortar(r.AsignadoACuenta);
        // The limit is LineaAsiento::kLargoCuenta; longer accounts throw instead of returning a
        // message.
        if (l.Cuenta.size() > LineaAsiento::kLargoCuenta)
            throw ErrorVexa(9, QStringLiteral("La cuenta (") + l.Cuenta + QStringLiteral(") de la condición")
                                   + texto::str(qint64(r.Secuencia)) + QStringLiteral(" tiene más de 15 caracteres"));
        // A line without an account is neither summed nor posted: its amount is not read.
        Moneda monto;
        if (!l.enBlanco()) {
            const QString t = texto::recortar(valores.valor(importe));
            // A blank amount is nought; only blanks (U+0020) make it blank.
            const auto leido = t.isEmpty() ? lectura::Leido<Moneda>{lectura::Estado::Valido, Moneda()} : lectura::importe(t);
            monto = leido.o(Moneda());
            // Only the first amount problem is reported; later lines are still built, each with
            // its amount read as zero when invalid.
            if (MensajeImporte.isEmpty()) {
                const auto nombre = [&] { return QStringLiteral("El importe (") + t + QStringLiteral(") de la cuenta (") + l.Cuenta + u')'; };
                if (leido.estado == lectura::Estado::FueraDeRango) MensajeImporte = nombre() + Moneda::superaMaximo();
                else if (!leido.valido()) MensajeImporte = nombre() + QStringLiteral(" no es numérico");
                else if (monto.esNegativo()) MensajeImporte = nombre() + QStringLiteral(" no puede ser negativo");
            }
        }
        // Only "D" posts to the debit; any other text posts to the credit.
        if (texto::igual(texto::recortar(r.AlDebeOHaber), QStringLiteral("D"))) l.Debe = monto;
        else l.Haber = monto;
        lineas.push_back(std::move(l));
    }
    // Rules existed but none applied, so no lines and this message.
    if (lineas.empty()) Mensaje = QStringLiteral("Ninguna de las  cuentas Asignadas cumplio con las condiciones");
    return lineas;
}

std::optional<ReemplazoPlaneado> RecepcionInterface::ReemplazaComprobante(const QString& Tc, const QString& Sucursal,
                                                                          const QString& Numero, const QString& Letra,
                                                                          const QString& Proveedor, bool& bloqueado)
{
    // bloqueado is set by the search; leeRecepcionAnterior treats it like an existing voucher with
    // the same total.
    return BuscaComprobanteRecibido(con_, periodoActivo(), Tc, Sucursal, Numero, Letra, Proveedor, bloqueado, postergado_);
}

ResultadoRegistro RecepcionInterface::Procesa_Registro(const QString& linea)
{
    ResultadoRegistro r;
    try {
        std::optional<ComprobanteValidado> leido;
        // The cut values are kept in linea_, replacing the previous line's.
        linea_ = cortar(linea, leido);
        const bool hayLeido = leido.has_value();
        if (hayLeido) r.comprobante = std::move(*leido);
        // hayLeido means the identity readers already ran in AnticipaComprobantes, so validar
        // starts after them.
        r.mensaje = validar(linea_, r.comprobante, hayLeido);
    } catch (const ErrorBD&) {
        // A failed statement is not an answer about the line: the caller undoes
        // what its transaction holds and decides.
        throw;
    } catch (const BloqueoOcupado&) {
        throw; // the caller ends its batch before this line
    } catch (const ComprobanteEnLote&) {
        throw;
    } catch (const std::exception& e) {
        // Any other exception becomes the line's rejection and is logged with its number and
        // detail; an empty description gets a fixed text.
        r.mensaje = descripcionDeError(e);
        if (texto::recortar(r.mensaje).isEmpty()) r.mensaje = QStringLiteral("Error inesperado al validar la línea");
        Utilidades::escribirLog(numeroDeError(e), r.mensaje + (detalleDeError(e).isEmpty() ? QString() : u'\n' + detalleDeError(e)),
                                QStringLiteral("Procesa_Registro"));
    }
    // A rejected line never carries a partly filled voucher.
    if (!r.valido()) r.comprobante = ComprobanteValidado();
    return r;
}

void RecepcionInterface::AnticipaComprobantes(const std::vector<const QString*>& lineas)
{
    // Outside a transaction nothing is cut ahead, and every line is cut afresh by
    // Procesa_Registro.
    if (!con_.enTransaccion()) return;
    std::vector<ClaveComprobante> claves;
    claves.reserve(lineas.size());
    // Each call replaces the previous group's cut lines.
    cortadas_.clear();
    proximaCortada_ = 0;
    for (const QString* l : lineas) {
        Cortada& cortada = cortadas_.emplace_back(Cortada{*l, def_->DivideLinea(*l), std::nullopt});
        // The readers change the values they read (equivalences): a line they
        // reject keeps its values as cut, for validar to read them again.
        ValoresLinea v = cortada.valores;
        ComprobanteValidado c;
        if (!leeClave(v, c)) continue;
        // The supplier is part of the key only for an incoming voucher, matching
        // leeRecepcionAnterior.
        claves.push_back({c.Tc, c.Sucursal, c.Numero, c.Letra, c.comprobanteEntrada ? c.CuentaPrincipal : QString()});
        cortada.valores = std::move(v);
        cortada.leido = std::move(c);
    }
    // All identities of the group are looked up in one call.
    AnticipaComprobantesRecibidos(con_, claves);
}

ValoresLinea RecepcionInterface::cortar(const QString& linea, std::optional<ComprobanteValidado>& leido)
{
    // Reuse needs the next cut line to have the same text; a different line is cut afresh without
    // advancing, so a later matching line still finds its entry.
    if (proximaCortada_ < cortadas_.size() && cortadas_[proximaCortada_].texto == linea) {
        Cortada& c = cortadas_[proximaCortada_++];
        // The stored values are moved out, so each cut line serves one validation.
        leido = std::move(c.leido);
        return std::move(c.valores);
    }
    leido.reset();
    return def_->DivideLinea(linea);
}

// The line's readers in the order it is validated: those of its voucher's
// identity (kLectoresClave), then the rest.
std::span<const RecepcionInterface::Lector> RecepcionInterface::lectores()
{
    // Order matters: leeRecepcionAnterior needs the type, main account, total and
    // branch-number-letter read before it, leeVencimiento compares with the emission date, and
    // numeroAReutilizar uses its month; the first kLectoresClave entries are the identity readers.
    static constexpr Lector kLectores[] = {
        &RecepcionInterface::leeTipo,
        &RecepcionInterface::leeCuentaPrincipal,
        &RecepcionInterface::leeTotal,
        &RecepcionInterface::leeSucursalNumeroLetra,
        &RecepcionInterface::leeRecepcionAnterior,
        &RecepcionInterface::leeFechaEmision,
        &RecepcionInterface::leeVencimiento,
        &RecepcionInterface::leeImportesIva,
        &RecepcionInterface::leeLineas,
    };
    return kLectores;
}

bool RecepcionInterface::leeClave(ValoresLinea& v, ComprobanteValidado& c)
{
    // Starts from the same blank voucher as validar's path without a prior reading.
    c = ComprobanteValidado();
    c.Subdiario = texto::recortar(def_->cabecera.Subdiario);
    try {
        for (Lector lector : lectores().first(kLectoresClave))
            if (!(this->*lector)(v, c).isEmpty()) return false;
    } catch (const ErrorBD&) {
        throw;
    } catch (const std::exception&) {
        return false; // the line's own validation tells why
    }
    return true;
}

QString RecepcionInterface::validar(ValoresLinea& v, ComprobanteValidado& c, bool leido)
{
    if (!leido) {
        c = ComprobanteValidado();
        c.Subdiario = texto::recortar(def_->cabecera.Subdiario);
    }
    c.LivaTipo = def_->cabecera.LivaTipo;
    for (Lector lector : lectores().subspan(leido ? kLectoresClave : 0)) {
        const QString mensaje = (this->*lector)(v, c);
        if (!mensaje.isEmpty()) return mensaje;
        // A zero total over an existing voucher plans only its deletion: later readers and the
        // entry number reuse are skipped.
        if (c.retiro) return QString(); // only the planned deletion is left to do
    }
    c.numeroAsientoReutilizar = numeroAReutilizar(c);
    return QString();
}

QString RecepcionInterface::leeTipo(ValoresLinea& v, ComprobanteValidado& c)
{
    const int pos = posicionObligatoria(def_->cabecera.TcBasicos);
    // The equivalence replaces the value in v, so later readers and AsignaCuentas see the
    // translated code.
    v.fijar(pos, BuscaEquivalenciaTc(texto::recortar(v.valor(pos))));
    c.Tc = texto::recortar(v.valor(pos));
    const DatosTipo& tc = tipo(c.Tc);
    if (!tc.existe)
        return QStringLiteral("El tipo de comprobante (") + c.Tc + QStringLiteral(") no existe, o las equivalencias no son correctas ");
    if (!subdiarioRegistra(c.Tc))
        return QStringLiteral("El tipo de comprobante (") + c.Tc + QStringLiteral(") no es valido para el tipo de Subdiario : ") + c.Subdiario;
    c.comprobanteEntrada = tc.entrada;
    return QString();
}

QString RecepcionInterface::leeCuentaPrincipal(ValoresLinea& v, ComprobanteValidado& c)
{
    const int pos = posicionObligatoria(def_->cabecera.CuentaPrincipalBasicos);
    v.fijar(pos, BuscaEquivalenciaCta(texto::recortar(v.valor(pos))));
    c.CuentaPrincipal = texto::recortar(v.valor(pos));
    const DatosCuenta& cta = cuenta(c.CuentaPrincipal);
    if (!cta.existe)
        return QStringLiteral("La cuenta principal (") + c.CuentaPrincipal + QStringLiteral(") no existe, o las equivalencias no son correctas ");
    if (!cta.valida)
        return QStringLiteral("La Cuenta (") + c.CuentaPrincipal + QStringLiteral(") no es valido para el tipo de Subdiario : ") + c.Subdiario;
    c.Cuit = cta.cuit;
    c.CondicionIva = cta.iva;
    c.NombreCuenta = cta.nombre;
    if (texto::recortar(c.Cuit).isEmpty()) return QStringLiteral("Falta (CUIT) de la Cuenta (") + c.CuentaPrincipal + u')';
    if (texto::recortar(c.CondicionIva).isEmpty())
        return QStringLiteral("Falta (Condicion de IVA) de la Cuenta (") + c.CuentaPrincipal + u')';
    // The account keeps a longer tax number than the journal line holds: the
    // line is refused here rather than failing when its entry is written.
    if (anchoCuit_ < 0) anchoCuit_ = con_.CatalogoColumna(QStringLiteral("MV_ASIENTOS"), QStringLiteral("CABCUIT")).ancho;
    if (anchoCuit_ > 0 && texto::recortar(c.Cuit).size() > anchoCuit_)
        return QStringLiteral("El CUIT de la Cuenta (%1) admite como máximo %2 caracteres").arg(c.CuentaPrincipal).arg(anchoCuit_);
    return QString();
}

QString RecepcionInterface::leeTotal(ValoresLinea& v, ComprobanteValidado& c)
{
    c.TotalTexto = texto::recortar(def_->ValorCampo(v, def_->cabecera.ImporteTotalBasicos));
    const auto total = lectura::importe(c.TotalTexto);
    if (total.estado == lectura::Estado::FueraDeRango) return QStringLiteral("El Campo Importe Total") + Moneda::superaMaximo();
    if (!total.valido()) return QStringLiteral("El Campo Importe Total debe ser numérico ");
    c.Total = total.valor;
    // A zero total passes here; leeRecepcionAnterior decides whether zero means a deletion or a
    // refusal.
    if (c.Total.esNegativo()) return QStringLiteral("El Campo Importe Total debe ser mayor a cero");
    return QString();
}

QString RecepcionInterface::leeSucursalNumeroLetra(ValoresLinea& v, ComprobanteValidado& c)
{
    const CabeceraInterfaz& cab = def_->cabecera;
    QString sucursal, numero, letra;
    if (!texto::recortar(cab.SucNumLetBasicos).isEmpty()) {
        // Dashes, slashes and NUL characters are stripped: "0001-00001234-A" becomes
        // "000100001234A", 13 characters.
        const QString valor = texto::recortar(Utilidades::QuitaCaracteres(texto::recortar(def_->ValorCampo(v, cab.SucNumLetBasicos)),
                                                                          QStringLiteral("-"), QStringLiteral("/"), QString(QChar(0))));
        // The format loses its dashes too: "SSSS-NNNNNNNN-L" becomes "SSSSNNNNNNNNL".
        const QString formato = texto::recortar(Utilidades::QuitaCaracteres(cab.FormatoSucNumLet, QStringLiteral("-"))).toUpper();
        struct Corte { const char* formato; int suc, num, let; };
        // One-based start of the 4-character branch, the 8-character number and the letter in each
        // layout; "SSSSNNNNNNNNL" over "000100001234A" gives "0001", "00001234" and "A".
        static constexpr Corte kCortes[] = {
            {"SSSSNNNNNNNNL", 1, 5, 13}, {"SSSSLNNNNNNNN", 1, 6, 5}, {"NNNNNNNNSSSSL", 9, 1, 13},
            {"NNNNNNNNLSSSS", 10, 1, 9}, {"LSSSSNNNNNNNN", 2, 6, 1}, {"LNNNNNNNNSSSS", 10, 2, 1},
        };
        // Any other length or layout leaves all three empty, which the letter check then refuses.
        if (valor.size() == 13) {
            for (const Corte& k : kCortes) {
                if (formato == QLatin1String(k.formato)) {
                    sucursal = valor.mid(k.suc - 1, 4);
                    numero = valor.mid(k.num - 1, 8);
                    letra = valor.mid(k.let - 1, 1);
                    break;
                }
            }
        }
    } else {
        sucursal = texto::recortar(def_->ValorCampo(v, cab.SucBasicos));
        numero = texto::recortar(def_->ValorCampo(v, cab.NumBasicos));
        letra = texto::recortar(def_->ValorCampo(v, cab.LetBasicos));
    }
    letra = texto::recortar(letra);
    if (letra.size() != 1 || !QStringLiteral("ABCXE").contains(letra, Qt::CaseInsensitive))
        return QStringLiteral("La letra informada(") + letra + QStringLiteral(")debe ser A,B,C,E, o X ");
    // Compared with the letters cached for the type, which are empty for a type outside the
    // CONTABLE system.
    if (!tipo(c.Tc).letras.contains(letra, Qt::CaseInsensitive))
        return QStringLiteral("La letra informada(") + letra + QStringLiteral(") no ha sido habilitada para el comprobante ")
               + c.Tc + QStringLiteral(" en config");
    // The number is checked before the branch, so a line bad in both reports the number.
    if (!NumeroCompleto(numero, 8, c.Numero)) return QStringLiteral("El numero de Comprobante debe ser numérico!!!");
    if (!NumeroCompleto(sucursal, 4, c.Sucursal)) return QStringLiteral("La sucursal debe ser numérica!!!");
    c.Letra = letra;
    return QString();
}

// The replacement plan reads the voucher's rows (matched as the entry rules
// service matches them: by value, and by supplier for a received document), so
// one query answers whether it exists and how it would be replaced. A failed
// query throws instead of reading as "not received yet" and posting the voucher
// a second time.
QString RecepcionInterface::leeRecepcionAnterior(ValoresLinea&, ComprobanteValidado& c)
{
    const QString proveedor = c.comprobanteEntrada ? c.CuentaPrincipal : QString();
    bool bloqueado = false;
    const auto plan = ReemplazaComprobante(c.Tc, c.Sucursal, c.Numero, c.Letra, proveedor, bloqueado);
    if (plan) {
        // Example: a voucher received with 100.00 and sent again with 100.00 is refused as
        // existing; with 150.00 it is replaced; with 0 its deletion is planned.
        if (bloqueado || plan->importeAnterior == c.Total) {
            const QString comprobante = c.Sucursal + u'-' + c.Numero + u'-' + c.Letra;
            if (c.comprobanteEntrada)
                return QStringLiteral("El comprobante ") + comprobante + QStringLiteral(" con el proveedor (") + c.CuentaPrincipal
                       + QStringLiteral(") ya existe!!! ");
            return QStringLiteral("El comprobante ") + comprobante + QStringLiteral(" ya existe!!! ");
        }
        c.reemplazo = *plan;
        if (c.Total.esCero()) c.retiro = true;
    } else if (c.Total.esCero()) {
        return QStringLiteral("El importe debe ser mayor a cero");
    }
    return QString();
}

QString RecepcionInterface::leeFechaEmision(ValoresLinea& v, ComprobanteValidado& c)
{
    const int pos = posicionObligatoria(def_->cabecera.FechaBasicos);
    // campos is indexed from 0 while positions count from 1.
    const FechaLeida f = LeeFecha(v.valor(pos), def_->campos[size_t(pos - 1)].Formato);
    if (f.estado == FechaLeida::Estado::LargoIncorrecto) return QStringLiteral("La Fecha Ingresada es incorrecta");
    if (!f.valida()) return QStringLiteral("El campo fecha no contiene datos validos");
    if (!esFechaOperativa(f.fecha)) return QStringLiteral("El campo fecha no contiene una fecha operativa");
    c.FechaEmisionTexto = f.texto;
    c.FechaEmision = f.fecha;
    // The month is compared by numeroAReutilizar with the replaced entry's.
    c.MesOperativo = f.fecha.month();
    return QString();
}

QString RecepcionInterface::leeVencimiento(ValoresLinea& v, ComprobanteValidado& c)
{
    const QString& nombre = def_->cabecera.VencimientoBasicos;
    // The due date is optional: a definition that names no field accepts the line without one.
    if (texto::recortar(nombre).isEmpty()) return QString();
    const int pos = posicionObligatoria(nombre);
    const FechaLeida f = LeeFecha(v.valor(pos), def_->campos[size_t(pos - 1)].Formato);
    if (f.estado == FechaLeida::Estado::LargoIncorrecto) return QStringLiteral("La Fecha Ingresada es incorrecta");
    if (!f.valida()) return QStringLiteral("El campo ") + nombre + QStringLiteral(" no contiene datos validos");
    if (!esFechaOperativa(f.fecha)) return QStringLiteral("El campo ") + nombre + QStringLiteral(" no contiene una fecha operativa");
    // A due date earlier than the emission date is refused.
    if (f.fecha < c.FechaEmision) return QStringLiteral("La Fecha de vencimiento no puede ser mayor a la de emision del Subdiario");
    c.VencimientoTexto = f.texto;
    c.Vencimiento = f.fecha;
    return QString();
}

// A VAT-book amount the definition does not name, or names without a field, is zero.
QString RecepcionInterface::leeImportesIva(ValoresLinea& v, ComprobanteValidado& c)
{
    const CabeceraInterfaz& cab = def_->cabecera;
    // Without a VAT book type the voucher's VAT amounts are left as they were.
    if (texto::recortar(cab.LivaTipo).isEmpty()) return QString();
    // A text that is not a number reads as zero; an amount beyond the maximum
    // is refused, never read as zero.
    QString excede;
    auto importe = [&](const QString& nombre) {
        const int pos = texto::recortar(nombre).isEmpty() ? 0 : def_->PosicionCampo(nombre);
        if (!pos) return Moneda();
        const QString t = texto::recortar(v.valor(pos));
        const auto leido = lectura::importe(t);
        // Only the first out-of-range amount is reported, but every amount is still read.
        if (excede.isEmpty() && leido.estado == lectura::Estado::FueraDeRango)
            excede = QStringLiteral("El importe (") + t + QStringLiteral(") del campo ") + texto::recortar(nombre) + Moneda::superaMaximo();
        return leido.o(Moneda());
    };
    ImportesLibroIva& i = c.iva;
    i.Cfri = importe(cab.LivaCfri);
    i.Dfri = importe(cab.LivaDfri);
    i.Dfrni = importe(cab.LivaDfrni);
    i.RetGanancias = importe(cab.LivaRetGanancias);
    i.ImpIvaRec = importe(cab.LivaImpIvaRec);
    i.RetIbtos = importe(cab.LivaRetIbtos);
    i.RetPerc = importe(cab.LivaRetPerc);
    i.Rm = importe(cab.LivaRm);
    i.Neto = importe(cab.LivaNeto);
    i.NetoN = importe(cab.LivaNetoN);
    i.Exento = importe(cab.LivaExento);
    return excede;
}

// Entry lines by the definition's rules (the balance is checked by the posting).
QString RecepcionInterface::leeLineas(ValoresLinea& v, ComprobanteValidado& c)
{
    QString sinLineas, importe;
    // The message for no lines is dropped: only an amount problem refuses the line here.
    c.Lineas = AsignaCuentas(v, sinLineas, importe);
    return importe;
}

// The replaced voucher's entry number, when the new one belongs to the same entry numbering.
qint32 RecepcionInterface::numeroAReutilizar(const ComprobanteValidado& c)
{
    const ReemplazoPlaneado& p = c.reemplazo;
    // The number is reused only when a replacement is planned with a positive number in the same
    // month, period and numbering family; 0 otherwise.
    if (p.planeado && p.numeroAsiento > 0 && p.mesOperativo == c.MesOperativo && p.Periodo == periodoActivo()
        && p.familia == Lbc_Asiento::FamiliaNumeracion(c.Subdiario))
        return p.numeroAsiento;
    return 0;
}

} // namespace vexa::recepcion
