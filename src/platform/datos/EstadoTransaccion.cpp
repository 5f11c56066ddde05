/*
 * Keeps per-transaction bookkeeping as a stack of levels, one for the transaction and one for each
 * open savepoint, plus per-family entry numbers that live for the whole transaction. Conexion
 * opens a level per savepoint, merges it into its parent on release and drops it on rollback.
 * Setters write only the innermost level and do nothing when no level is open. Lookups either walk
 * from the innermost level out or ask whether any level holds a key.
 */
#include "EstadoTransaccion.h"

#include <algorithm>

namespace vexa {

namespace {

// The value of the innermost level that has one.
template <class Niveles, class F>
auto buscar(const Niveles& niveles, F&& campo) -> decltype(campo(niveles.back()))
{
    // The first level, innermost out, whose field is set wins; outer values stay hidden behind it.
    for (auto it = niveles.rbegin(); it != niveles.rend(); ++it)
        if (auto v = campo(*it)) return v;
    return {};
}

} // namespace

void EstadoTransaccion::abrirNivel() { niveles_.emplace_back(); }

void EstadoTransaccion::confirmarNivel()
{
    // The outermost level has no parent to merge into, so releasing it changes nothing; terminar
    // ends it.
    if (niveles_.size() < 2) return;
    Nivel hijo = std::move(niveles_.back());
    niveles_.pop_back();
    Nivel& padre = niveles_.back();
    // Forgotten (nullopt) entries are copied too, so they keep hiding what the parent had.
    for (auto it = hijo.numeraciones.cbegin(); it != hijo.numeraciones.cend(); ++it) padre.numeraciones.insert(it.key(), it.value());
    if (hijo.clavesNumeracion) padre.clavesNumeracion = std::move(hijo.clavesNumeracion);
    padre.familias.unite(hijo.familias);
    // On a hash both levels hold, the child's level number replaces the parent's.
    padre.bloqueos.insert(hijo.bloqueos);
    padre.filasBorradas = padre.filasBorradas || hijo.filasBorradas;
    // The child's value replaces the parent's rather than being compared with it.
    if (hijo.mayorBloqueo) padre.mayorBloqueo = hijo.mayorBloqueo;
    padre.vistos.unite(hijo.vistos);
    if (hijo.extension) {
        if (padre.extension)
            hijo.extension->fundirEn(*padre.extension);
        else
            padre.extension = std::move(hijo.extension);
    }
}

void EstadoTransaccion::deshacerNivel()
{
    if (!niveles_.empty()) niveles_.pop_back();
    // Rolling back the last level ends the transaction, which also drops the entry numbers.
    if (niveles_.empty()) terminar();
}

void EstadoTransaccion::terminar()
{
    niveles_.clear();
    numeros_.clear();
}

std::optional<qint32> EstadoTransaccion::numeroTomado(const QString& familia) const
{
    const auto it = numeros_.constFind(familia);
    if (it == numeros_.cend()) return std::nullopt;
    return *it;
}

void EstadoTransaccion::fijarNumeroTomado(const QString& familia, qint32 numero)
{
    if (activo()) numeros_.insert(familia, numero);
}

void EstadoTransaccion::olvidarNumeros() { numeros_.clear(); }

std::optional<NumeracionPendiente> EstadoTransaccion::numeracionPendiente(const QString& clave) const
{
    for (auto it = niveles_.rbegin(); it != niveles_.rend(); ++it) {
        const auto f = it->numeraciones.constFind(clave);
        // The innermost level that mentions the key decides, even when it holds nullopt
        // (forgotten).
        if (f != it->numeraciones.cend()) return *f;
    }
    return std::nullopt;
}

void EstadoTransaccion::fijarNumeracionPendiente(const QString& clave, const NumeracionPendiente& n)
{
    if (activo()) niveles_.back().numeraciones.insert(clave, n);
}

void EstadoTransaccion::olvidarNumeracion(const QString& clave)
{
    // Stores nullopt rather than erasing, so a numbering that an outer level still holds stays
    // hidden until this level is dropped.
    if (activo()) niveles_.back().numeraciones.insert(clave, std::nullopt);
}

QStringList EstadoTransaccion::clavesNumeracion() const
{
    const auto claves = buscar(niveles_, [](const Nivel& n) { return n.clavesNumeracion; });
    return claves ? *claves : QStringList();
}

void EstadoTransaccion::fijarClavesNumeracion(const QStringList& claves)
{
    if (activo()) niveles_.back().clavesNumeracion = claves;
}

bool EstadoTransaccion::familiaBloqueada(const QString& clave) const { return enAlguno(&Nivel::familias, clave); }

void EstadoTransaccion::marcarFamiliaBloqueada(const QString& clave)
{
    if (activo()) niveles_.back().familias.insert(clave);
}

bool EstadoTransaccion::bloqueoTomado(qint64 hash) const { return enAlguno(&Nivel::bloqueos, hash); }

void EstadoTransaccion::marcarBloqueoTomado(qint64 hash, int nivel)
{
    if (activo()) niveles_.back().bloqueos.insert(hash, nivel);
}

std::vector<qint64> EstadoTransaccion::bloqueosDeNivel(int nivel) const
{
    std::vector<qint64> v;
    // Every open level is scanned, not just the innermost.
    for (const Nivel& n : niveles_)
        for (auto it = n.bloqueos.cbegin(); it != n.bloqueos.cend(); ++it)
            if (it.value() == nivel) v.push_back(it.key());
    return v;
}

bool EstadoTransaccion::filasBorradas() const
{
    return std::any_of(niveles_.begin(), niveles_.end(), [](const Nivel& n) { return n.filasBorradas; });
}

void EstadoTransaccion::marcarFilasBorradas()
{
    if (activo()) niveles_.back().filasBorradas = true;
}

std::optional<OrdenBloqueo> EstadoTransaccion::mayorBloqueo() const
{
    return buscar(niveles_, [](const Nivel& n) { return n.mayorBloqueo; });
}

void EstadoTransaccion::fijarMayorBloqueo(OrdenBloqueo orden)
{
    if (activo()) niveles_.back().mayorBloqueo = orden;
}

bool EstadoTransaccion::comprobanteVisto(const QString& clave) const { return enAlguno(&Nivel::vistos, clave); }

void EstadoTransaccion::marcarComprobanteVisto(const QString& clave)
{
    if (activo()) niveles_.back().vistos.insert(clave);
}

} // namespace vexa
