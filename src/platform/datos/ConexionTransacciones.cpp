// The connection's transactions: begin, commit and rollback on both engines,
// the family locks, and the guard that rolls back what was not confirmed.
#include "Conexion.h"
#include "ConexionCache.h"

#include "MotorBD.h"

#include <QSqlQuery>

namespace vexa {

void Conexion::iniciarTransaccion(bool escritura)
{
    exigirAbierta(QString());
    if (escritura) exigirArchivoSano(QStringLiteral("BEGIN IMMEDIATE"));
    if (nivelTransaccion_ == 0) {
        for (auto& [s, v] : cache_->libres)
            for (auto& q : v) q->finish();
        ejecutarDirecto(MotorBD::de(motor()).sentenciaInicio(escritura));
        estadoTransaccion_.terminar();
    } else {
        ejecutarDirecto(QStringLiteral("SAVEPOINT vexa_%1").arg(nivelTransaccion_));
    }
    ++nivelTransaccion_;
    estadoTransaccion_.abrirNivel();
    fallaNivel_.push_back(false);
    // Under a BusquedasPorIndice, the transaction's plans search by index.
    if (nivelTransaccion_ > 1 || porIndice_ == 0) return;
    const QString porIndice = MotorBD::de(motor()).sentenciaBusquedasPorIndice();
    if (porIndice.isEmpty()) return;
    try {
        ejecutarDirecto(porIndice);
    } catch (...) {
        // Nobody holds the transaction yet: it ends here.
        try {
            deshacerTransaccion();
        } catch (...) {
        }
        throw;
    }
}

void Conexion::confirmarTransaccion()
{
    if (nivelTransaccion_ <= 0) return;
    // On any failure the level is rolled back here: afterwards it is closed either way.
    const auto deshacerYLanzar = [this](const ErrorBD& e) {
        try {
            deshacerTransaccion();
        } catch (...) {
        }
        throw e;
    };
    // PostgreSQL answers COMMIT with a rollback when a statement failed inside the
    // transaction, even one run around this layer: that is a failure too.
    if (transaccionFallida() || (nivelTransaccion_ == 1 && transaccionAbortadaEnServidor())) {
        deshacerYLanzar(ErrorBD(-2147168242,
                                QStringLiteral("No se confirmaron los cambios: una sentencia falló dentro de la transacción "
                                               "y todos sus cambios se deshicieron.") +
                                    (ultimoErrorSQL_.isEmpty() ? QString() : u'\n' + ultimoErrorSQL_),
                                QString(), QString(), ErrorBD::Causa::TransaccionFallida, detalleUltimoErrorSQL_));
    }
    if (nivelTransaccion_ == 1) {
        for (auto& [s, v] : cache_->libres)
            for (auto& q : v) q->finish();
        bool rechazado = false;
        try {
            exigirAbierta(QStringLiteral("COMMIT"));
            QSqlQuery q(db_);
            if (!q.exec(QStringLiteral("COMMIT"))) lanzar(q, QStringLiteral("COMMIT"));
            rechazado = MotorBD::de(motor()).commitDeshecho(q);
        } catch (const ErrorBD& e) {
            deshacerYLanzar(e);
        }
        cache_->apartadas.clear(); // the transaction is over, confirmed or not
        if (rechazado) {
            --nivelTransaccion_;
            estadoTransaccion_.terminar();
            fallaNivel_.clear();
            throw ErrorBD(-2147168242,
                          QStringLiteral("No se confirmaron los cambios: el servidor deshizo la transacción porque una "
                                         "sentencia había fallado dentro de ella."),
                          QString(), QStringLiteral("COMMIT"), ErrorBD::Causa::TransaccionFallida);
        }
        estadoTransaccion_.terminar();
        fallaNivel_.clear();
    } else {
        try {
            ejecutarDirecto(QStringLiteral("RELEASE SAVEPOINT vexa_%1").arg(nivelTransaccion_ - 1));
        } catch (const ErrorBD& e) {
            deshacerYLanzar(e);
        }
        fallaNivel_.pop_back();
        estadoTransaccion_.confirmarNivel();
    }
    --nivelTransaccion_;
}

void Conexion::deshacerTransaccion()
{
    if (nivelTransaccion_ <= 0) return;
    --nivelTransaccion_;
    estadoTransaccion_.deshacerNivel();
    if (!fallaNivel_.empty()) fallaNivel_.pop_back();
    for (auto& [s, v] : cache_->libres)
        for (auto& q : v) q->finish();
    if (nivelTransaccion_ == 0) {
        estadoTransaccion_.terminar();
        fallaNivel_.clear();
        if (perdida_ || cerradaSinCerrar()) return; // nothing left to roll back on a lost connection
        ejecutarDirecto(QStringLiteral("ROLLBACK"));
    } else {
        ejecutarDirecto(QStringLiteral("ROLLBACK TO SAVEPOINT vexa_%1").arg(nivelTransaccion_));
        ejecutarDirecto(QStringLiteral("RELEASE SAVEPOINT vexa_%1").arg(nivelTransaccion_));
    }
    cache_->apartadas.clear(); // the transaction takes statements again
}

void Conexion::bloquearFamilia(const QString& clave)
{
    const QString bloqueo = MotorBD::de(motor()).sentenciaBloqueo();
    if (bloqueo.isEmpty()) return;
    const QString marca = clave.trimmed().toUpper();
    if (estadoTransaccion_.familiaBloqueada(marca)) return;
    // FNV-1a over the key's UTF-8 bytes: the same key gives the same lock on every station.
    quint64 h = 1469598103934665603ULL;
    for (char c : marca.toUtf8()) {
        h ^= (unsigned char)c;
        h *= 1099511628211ULL;
    }
    EjecutarSQL(bloqueo, {qlonglong(h)});
    estadoTransaccion_.marcarFamiliaBloqueada(marca);
}

// ---------------------------------------------------------------- transaction guard

Transaccion::Transaccion(Conexion& c, bool escritura) : c_(c)
{
    c_.iniciarTransaccion(escritura);
    activa_ = true;
}

Transaccion::~Transaccion()
{
    if (activa_) {
        try {
            c_.deshacerTransaccion();
        } catch (...) {
        }
    }
}

void Transaccion::confirmar()
{
    if (!activa_) return;
    activa_ = false;
    c_.confirmarTransaccion(); // ends the level even when it throws
}

void Transaccion::deshacer()
{
    if (!activa_) return;
    activa_ = false;
    c_.deshacerTransaccion();
}

} // namespace vexa
