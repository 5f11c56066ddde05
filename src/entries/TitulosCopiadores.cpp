/*
 * Reads and recodes the four-digit codes of TA_TITCOPIADORES for the renumbering window.
 * CargarTitulos lists the codes in a numeric range. CambiarCodigo moves one row to a new code
 * inside its own transaction, and both RenumerarTitulos and Recodificar go through it. Failures
 * other than a taken code reach the caller as exceptions, except in RenumerarTitulos, where the
 * alFallar callback chooses to retry, skip or stop.
 */
#include "TitulosCopiadores.h"

#include "Conexion.h"
#include "CodigosDialogo.h"
#include "Lectores.h"
#include "Utilidades.h"

namespace vexa::titulos {

std::vector<TituloCopiador> CargarTitulos(Conexion& con, qint64 desde, qint64 hasta)
{
    std::vector<TituloCopiador> r;
    Recordset rs = con.ObtenerRecordset(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_TITCOPIADORES ORDER BY CODIGO"));
    for (; !rs.eof(); rs.siguiente()) {
        const QString codigo = texto::recortar(rs.texto(QStringLiteral("CODIGO")));
        // Codes that are not all digits, or have more than 18 digits, are skipped, so every code
        // compared fits a qint64.
        if (!texto::soloDigitos(codigo) || codigo.size() > 18) continue;
        const qint64 n = lectura::entero(codigo).o(0);
        // Both range ends are inclusive.
        if (n < desde || n > hasta) continue;
        r.push_back({codigo, Utilidades::NuloATexto(rs.valor(QStringLiteral("DESCRIPCION")))});
    }
    return r;
}

bool CambiarCodigo(Conexion& con, const QString& viejo, const QString& nuevo)
{
    // Only confirmar commits. Each early return or throw below leaves t unconfirmed.
    Transaccion t(con);
    if (con.PrimeraFila(QStringLiteral("SELECT CODIGO FROM TA_TITCOPIADORES WHERE CODIGO = ?"), {nuevo})) return false;
    int n = 0;
    try {
        n = con.EjecutarSQL(QStringLiteral("UPDATE TA_TITCOPIADORES SET CODIGO = ? WHERE CODIGO = ?"), {nuevo, viejo});
    } catch (const ErrorBD& e) {
        // A taken code counts as a collision, not an error.
        if (e.esClaveDuplicada()) return false; // taken by another station since the check
        throw;
    }
    // Throws ErrorVexa -1 when the update changes any number of rows other than one.
    if (n != 1) throw ErrorVexa(-1, QStringLiteral("El título copiador %1 ya no existe").arg(viejo));
    t.confirmar();
    return true;
}

QString RenumerarTitulos(Conexion& con, const QStringList& codigos, qint64 incremento, const AlFallar& alFallar)
{
    QString colisiones;
    const qsizetype n = codigos.size();
    for (qsizetype k = 0; k < n; ++k) {
        // A positive increment walks the list from its end and a negative one from its start, so
        // with codes in ascending order each code moves into room already vacated. For example,
        // 0001 and 0002 with +1 recode 0002 to 0003 first, then 0001 to 0002.
        const QString viejo = texto::recortar(codigos[incremento > 0 ? n - 1 - k : k]);
        const qint64 numero = lectura::enteroRedondeado(viejo).o(0) + incremento;
        const QString plano = QString::number(numero);
        // Results outside 0..9999 are reported and skipped: 9999 + 1 gives 10000.
        if (numero < 0 || numero > 9999) {
            colisiones += QStringLiteral("\r El codigo (%1) no puede reemplazarce por (%2) puesto que %2 no es un codigo de cuatro digitos")
                              .arg(viejo, plano);
            continue;
        }
        const QString nuevo = Utilidades::CompletaCeros(plano, 4);
        for (;;) {
            try {
                if (!CambiarCodigo(con, Utilidades::CompletaCeros(viejo, 4), nuevo))
                    colisiones += QStringLiteral("\r El codigo (%1) no puede reemplazarce por (%2) puesto que %2 ya existe como codigo de Titulos Copiadores")
                                      .arg(viejo, plano);
                break;
            } catch (const std::exception& e) {
                // Without a callback, any failure stops the run.
                const int r = alFallar ? alFallar(e) : plataforma::vbAbort;
                if (r == plataforma::vbRetry) continue;
                if (r == plataforma::vbIgnore) {
                    Utilidades::registrarDetalle(e, QStringLiteral("RenumerarTitulos"));
                    colisiones += QStringLiteral("\r El codigo (%1) no pudo recodificarse: ").arg(viejo) + descripcionDeError(e);
                    break;
                }
                // Abort or any other answer stops here and returns the messages gathered so far;
                // codes recoded earlier are not undone.
                return colisiones;
            }
        }
    }
    return colisiones;
}

Recodificacion Recodificar(Conexion& con, const QString& viejo, const std::optional<QString>& respuesta)
{
    // A cancelled answer (nullopt) is treated like an empty one.
    const QString r = respuesta ? texto::recortar(*respuesta) : QString();
    if (r.isEmpty()) return Recodificacion::Vacio;
    // The checks run in order: empty, then longer than 4 characters, then non-digits. Only an
    // answer that passes all three reaches the database.
    if (r.size() > 4) return Recodificacion::Largo;
    if (!texto::soloDigitos(r)) return Recodificacion::NoNumerico;
    if (!CambiarCodigo(con, Utilidades::CompletaCeros(texto::recortar(viejo), 4), Utilidades::CompletaCeros(r, 4)))
        return Recodificacion::Existe;
    return Recodificacion::Hecho;
}

QString MensajeRecodificacion(Recodificacion r)
{
    switch (r) {
    // Hecho has no message, so callers show one only for a failure.
    case Recodificacion::Hecho: return QString();
    case Recodificacion::Vacio: return QStringLiteral("Debe Informar el Nuevo Titulo");
    case Recodificacion::Largo: return QStringLiteral("La cantidad de Digitos para el Nuevo Titulo debe ser 4 (Cuatro)");
    case Recodificacion::NoNumerico: return QStringLiteral("El Nuevo Titulo debe ser numérico");
    case Recodificacion::Existe: return QStringLiteral("El nuevo titulo ya existe");
    }
    return QString();
}

} // namespace vexa::titulos
