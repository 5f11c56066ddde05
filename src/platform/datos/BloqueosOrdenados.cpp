/*
 * Implements the ordered advisory locks on PostgreSQL. Each key is hashed to a 64-bit number and
 * paired with its level into an order. The connection's EstadoTransaccion remembers which hashes
 * are held and the highest order held, and every function reads and updates that state.
 * tomarBloqueo waits only for a key above that highest order and otherwise only tries it; the
 * batch functions hash many keys and pass them as one array literal to a single statement. On
 * SQLite the entry points take nothing and answer as if every key were taken (probarPrimero
 * answers index 0).
 */
#include "BloqueosOrdenados.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace vexa {

namespace {

// FNV-1a over the key's UTF-8 bytes: the same key gives the same lock on every
// station (and the same as Conexion::bloquearFamilia for the same key).
qint64 hashClave(const QString& clave)
{
    // These are the 64-bit FNV-1a offset basis and prime; the multiply wraps modulo 2^64.
    quint64 h = 1469598103934665603ULL;
    // Blanks are trimmed and letters upper-cased before hashing, so " ab " and "AB" give the same
    // lock.
    for (char c : clave.trimmed().toUpper().toUtf8()) {
        h ^= (unsigned char)c;
        h *= 1099511628211ULL;
    }
    // The bits are kept as a signed bigint, as the PostgreSQL lock functions need, so half the
    // hashes are negative and orders compare signed values.
    return qint64(h);
}

using Orden = OrdenBloqueo; // level, hash

// The hashes, sorted once each, as an array literal for one statement.
QString listaHashes(std::vector<qint64>& v)
{
    // Sorts and removes duplicates in the caller's vector itself: tomarBloqueosJuntos relies on
    // esperar being sorted afterwards, so that its last element is the highest hash.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    QString t = QStringLiteral("{");
    for (qint64 h : v) t += QString::number(h) + u',';
    // Overwrites the trailing comma; every caller checks that the vector is not empty first.
    t.back() = u'}';
    return t;
}

// Tries the keys in one statement, waiting for none; answers those another
// transaction holds, sorted.
std::vector<qint64> probarHashes(Conexion& con, std::vector<qint64>& hashes)
{
    std::vector<qint64> ocupados;
    if (hashes.empty()) return ocupados;
    // Only the keys whose try failed come back; every other key tried is now held until the
    // transaction ends.
    auto rs = con.ObtenerRecordset(QStringLiteral("SELECT k FROM unnest(CAST(? AS BIGINT ARRAY)) AS t(k) "
                                                  "WHERE NOT pg_try_advisory_xact_lock(k)"),
                                   {listaHashes(hashes)});
    for (; !rs.eof(); rs.siguiente()) ocupados.push_back(rs.fila().entero(QStringLiteral("k")));
    // Sorted so the callers can look keys up with binary_search.
    std::sort(ocupados.begin(), ocupados.end());
    return ocupados;
}

void exigirTransaccion(Conexion& con)
{
    // Transaction-level locks end with the transaction, so outside one a lock would go as soon as
    // its statement ended.
    if (!con.enTransaccion())
        throw ErrorVexa(3246, QStringLiteral("El bloqueo se toma dentro de la transacción que graba"));
}

} // namespace

void tomarBloqueo(Conexion& con, const QString& clave, NivelBloqueo nivel)
{
    if (con.motor() != Motor::PostgreSQL) return;
    exigirTransaccion(con);
    const qint64 h = hashClave(clave);
    EstadoTransaccion& estado = con.estadoTransaccion();
    // A key already held is not taken again, and the highest order held stays as it is.
    if (estado.bloqueoTomado(h)) return;
    const std::optional<Orden> mayor = estado.mayorBloqueo();
    const Orden orden{int(nivel), h};
    // For example, holding (Registro, 5): the key (Numeracion, -3) orders above it and is waited
    // for, while (Registro, 2) orders below it and is only tried, throwing BloqueoOcupado when
    // busy.
    if (!mayor || orden > *mayor) {
        con.Escalar(QStringLiteral("SELECT pg_advisory_xact_lock(CAST(? AS BIGINT))"), {qlonglong(h)});
        estado.fijarMayorBloqueo(orden);
    } else if (!con.Escalar(QStringLiteral("SELECT pg_try_advisory_xact_lock(CAST(? AS BIGINT))"), {qlonglong(h)}).toBool()) {
        throw BloqueoOcupado(clave.trimmed(), nivel);
    }
    // The level is stored with the hash so that conservarBloqueos can find the keys of one level.
    estado.marcarBloqueoTomado(h, int(nivel));
}

void tomarBloqueosEnOrden(Conexion& con, const std::vector<ClaveBloqueo>& claves)
{
    std::vector<std::pair<Orden, const ClaveBloqueo*>> orden;
    for (const ClaveBloqueo& c : claves) orden.emplace_back(Orden{int(c.nivel), hashClave(c.clave)}, &c);
    // Once sorted, each key orders above the one before it. A repeated key is skipped by
    // tomarBloqueo because it is already held.
    std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [o, c] : orden) tomarBloqueo(con, c->clave, c->nivel);
}

void tomarBloqueosEnOrden(Conexion& con, const QStringList& claves, NivelBloqueo nivel)
{
    std::vector<ClaveBloqueo> v;
    for (const QString& c : claves) v.push_back({c, nivel});
    tomarBloqueosEnOrden(con, v);
}

std::vector<bool> tomarBloqueosJuntos(Conexion& con, const QStringList& claves, NivelBloqueo nivel)
{
    std::vector<bool> tomado(size_t(claves.size()), true);
    if (con.motor() != Motor::PostgreSQL || claves.isEmpty()) return tomado;
    exigirTransaccion(con);
    EstadoTransaccion& estado = con.estadoTransaccion();
    // Level -1 orders below every real key, so with nothing held every key is waited for.
    const Orden tope = estado.mayorBloqueo().value_or(Orden{-1, 0});
    std::vector<qint64> hashes;
    std::vector<qint64> esperar, probar;
    for (qsizetype i = 0; i < claves.size(); ++i) {
        const qint64 h = hashClave(claves[i]);
        hashes.push_back(h);
        // Keys already held are neither tried nor waited for, and stay true in the answer.
        if (estado.bloqueoTomado(h)) continue;
        (Orden{int(nivel), h} > tope ? esperar : probar).push_back(h);
    }
    // A key below one held is never waited for: only tried.
    const std::vector<qint64> ocupados = probarHashes(con, probar);
    if (!esperar.empty()) {
        // Waited for one after the other, lowest first (the sorted subquery is
        // not merged into the outer one, so the locks follow its order).
        con.EjecutarSQL(QStringLiteral("SELECT pg_advisory_xact_lock(k) FROM (SELECT k FROM unnest(CAST(? AS BIGINT ARRAY)) "
                                       "AS t(k) ORDER BY k OFFSET 0) AS s"),
                        {listaHashes(esperar)});
        // esperar was sorted by listaHashes and has a single level, so its last hash gives the
        // highest order just taken.
        estado.fijarMayorBloqueo(Orden{int(nivel), esperar.back()});
    }
    // Keys that were waited for are never in ocupados, so they are all marked held.
    for (size_t i = 0; i < hashes.size(); ++i) {
        if (std::binary_search(ocupados.begin(), ocupados.end(), hashes[i])) {
            tomado[i] = false;
            continue;
        }
        estado.marcarBloqueoTomado(hashes[i], int(nivel));
    }
    return tomado;
}

std::vector<bool> probarBloqueos(Conexion& con, const QStringList& claves, NivelBloqueo nivel)
{
    std::vector<bool> tomado(size_t(claves.size()), true);
    if (con.motor() != Motor::PostgreSQL || claves.isEmpty()) return tomado;
    exigirTransaccion(con);
    EstadoTransaccion& estado = con.estadoTransaccion();
    std::vector<qint64> hashes, probar;
    for (const QString& c : claves) {
        hashes.push_back(hashClave(c));
        if (!estado.bloqueoTomado(hashes.back())) probar.push_back(hashes.back());
    }
    const std::vector<qint64> ocupados = probarHashes(con, probar);
    // Unlike tomarBloqueo, a key taken here by trying can also raise the highest order held.
    std::optional<Orden> mayor = estado.mayorBloqueo();
    for (size_t i = 0; i < hashes.size(); ++i) {
        if (std::binary_search(ocupados.begin(), ocupados.end(), hashes[i])) {
            tomado[i] = false;
            continue;
        }
        estado.marcarBloqueoTomado(hashes[i], int(nivel));
        // A key held counts for the order whichever way it was taken.
        if (const Orden o{int(nivel), hashes[i]}; !mayor || o > *mayor) mayor = o;
    }
    if (mayor) estado.fijarMayorBloqueo(*mayor);
    return tomado;
}

std::optional<qsizetype> probarPrimero(Conexion& con, const QStringList& claves, NivelBloqueo nivel)
{
    if (claves.isEmpty()) return std::nullopt;
    if (con.motor() != Motor::PostgreSQL) return 0;
    exigirTransaccion(con);
    EstadoTransaccion& estado = con.estadoTransaccion();
    QString lista = QStringLiteral("{");
    std::vector<qint64> hashes;
    for (qsizetype i = 0; i < claves.size(); ++i) {
        hashes.push_back(hashClave(claves[i]));
        // A key this transaction already holds is answered without any statement, and the keys
        // before it in the list are not tried.
        if (estado.bloqueoTomado(hashes.back())) return i;
        lista += QString::number(hashes.back()) + u',';
    }
    // claves is not empty here, so there is a trailing comma to replace.
    lista.back() = u'}';
    // The rows come in the array's order and the first lock taken ends the scan.
    const QVariant i = con.Escalar(QStringLiteral("SELECT t.i FROM unnest(CAST(? AS BIGINT ARRAY)) WITH ORDINALITY AS t(k, i) "
                                                  "WHERE pg_try_advisory_xact_lock(t.k) LIMIT 1"),
                                   {lista});
    if (i.isNull()) return std::nullopt;
    // WITH ORDINALITY counts from 1: the third key gives 3, which becomes index 2.
    const qsizetype tomada = qsizetype(i.toLongLong()) - 1;
    const qint64 h = hashes[size_t(tomada)];
    estado.marcarBloqueoTomado(h, int(nivel));
    if (const Orden o{int(nivel), h}; !estado.mayorBloqueo() || o > *estado.mayorBloqueo()) estado.fijarMayorBloqueo(o);
    return tomada;
}

bool probarTodos(Conexion& con, const QStringList& claves, NivelBloqueo nivel)
{
    if (con.motor() != Motor::PostgreSQL || claves.isEmpty()) return true;
    exigirTransaccion(con);
    // In a savepoint of its own: rolling it back lets go of the keys it took.
    Transaccion sondeo(con);
    const std::vector<bool> tomado = probarBloqueos(con, claves, nivel);
    if (std::find(tomado.begin(), tomado.end(), false) != tomado.end()) {
        // Rolling back the savepoint releases the keys it took, and the transaction state forgets
        // them.
        sondeo.deshacer();
        return false;
    }
    sondeo.confirmar();
    return true;
}

void conservarBloqueos(Conexion& con, NivelBloqueo nivel)
{
    if (con.motor() != Motor::PostgreSQL || !con.enTransaccion()) return;
    std::vector<qint64> hashes = con.estadoTransaccion().bloqueosDeNivel(int(nivel));
    if (hashes.empty()) return;
    // Held already by this session, so granted at once.
    con.EjecutarSQL(QStringLiteral("SELECT pg_advisory_lock(k) FROM unnest(CAST(? AS BIGINT ARRAY)) AS t(k)"),
                    {listaHashes(hashes)});
}

void soltarBloqueosConservados(Conexion& con)
{
    // A session that is no longer connected has already lost its locks.
    if (con.motor() != Motor::PostgreSQL || !con.Conectado()) return;
    con.EjecutarSQL(QStringLiteral("SELECT pg_advisory_unlock_all()"));
}

bool esConflictoTransitorio(const std::exception& e)
{
    const auto* bd = dynamic_cast<const ErrorBD*>(&e);
    // These are the SQLSTATE codes for deadlock detected and serialization failure.
    return bd && (bd->estado() == QLatin1String("40P01") || bd->estado() == QLatin1String("40001"));
}

} // namespace vexa
