/*
 * Turns an engine failure into an ErrorBD whose description the operator reads. delMotor first
 * sorts the state into a cause (timeout, full disk, lost connection, deadlock, serialization,
 * duplicate key) that has a fixed message. Only when no cause applies does it ask mensajeDeRechazo
 * to read the refusal from the engine's code and text, and it falls back to a generic sentence
 * after that. The engine's trimmed text travels as the detail for the log. On SQLite the state is
 * the numeric extended result code; on PostgreSQL it is the five-character SQLSTATE.
 */
#include "Conexion.h"

#include "MotorBD.h"

#include <QRegularExpression>

#include <sqlite3.h>

// The database error: its causes, told from the engine's codes and text.

namespace vexa {

ErrorBD::ErrorBD(int numero, QString descripcion, QString estado, QString sql, Causa causa, QString detalle)
    : ErrorVexa(numero, std::move(descripcion), std::move(detalle)), estado_(std::move(estado)), sql_(std::move(sql)),
      causa_(causa)
{
}

namespace {

// What the engine refused, in the program's words, from its native code and
// its text (the names the schema gives its columns and checks appear in both
// engines' texts); empty when it is none of these.
QString mensajeDeRechazo(Motor m, int numero, const QString& estado, const QString& texto)
{
    // A declared width (CHECK "largo COLUMNA n", db/schema/003 on).
    static const QRegularExpression largo(QStringLiteral("largo ([^ \"]+) ([0-9]+)"));
    // The schema-named checks are matched before any code, since their failure also carries the
    // generic check or constraint code; e.g. a text holding "largo NOMBRE 40" yields column NOMBRE
    // and limit 40.
    if (const auto mt = largo.match(texto); mt.hasMatch())
        return QStringLiteral("El texto es demasiado largo para la columna %1: admite hasta %2 caracteres.")
            .arg(mt.captured(1), mt.captured(2));
    static const QRegularExpression importe(QStringLiteral("importe entero ([^ \"]+)"));
    if (const auto mt = importe.match(texto); mt.hasMatch())
        return QStringLiteral("El importe de la columna %1 no es un número entero de diezmilésimos: no se grabó.")
            .arg(mt.captured(1));
    // On SQLite the specific constraints compare the extended code exactly, while the later tests
    // mask it to the primary code (numero & 0xff), so SQLITE_CONSTRAINT_UNIQUE still counts as
    // SQLITE_CONSTRAINT there; the specific tests must stay above the generic ones.
    const bool sqlite = m == Motor::SQLite;
    if (sqlite ? numero == SQLITE_CONSTRAINT_NOTNULL : estado == QLatin1String("23502")) {
        static const QRegularExpression columna(
            QStringLiteral("(?:NOT NULL constraint failed: [^.\\s]+\\.([^\\s]+))|(?:column \"([^\"]+)\")"));
        const auto mt = columna.match(texto);
        // Only one alternative of the pattern matches for a given engine, so the other capture is
        // empty; with no match the name is empty and the message names no column.
        const QString nombre = (mt.captured(1).isEmpty() ? mt.captured(2) : mt.captured(1)).toUpper();
        return nombre.isEmpty() ? QStringLiteral("Falta un dato obligatorio: no se grabó.")
                                : QStringLiteral("Falta un dato obligatorio (columna %1): no se grabó.").arg(nombre);
    }
    if (sqlite ? numero == SQLITE_CONSTRAINT_FOREIGNKEY : estado == QLatin1String("23503"))
        return QStringLiteral("El registro se refiere a otro que no existe, o hay otros registros que se refieren a él: "
                              "no se grabó.");
    if (sqlite ? numero == SQLITE_CONSTRAINT_CHECK : estado == QLatin1String("23514"))
        return QStringLiteral("Un dato no cumple una condición de la base de datos: no se grabó.");
    if (sqlite ? (numero & 0xff) == SQLITE_CONSTRAINT : estado.startsWith(QLatin1String("23")))
        return QStringLiteral("La base de datos rechazó los datos: no se grabaron.");
    if (sqlite ? (numero & 0xff) == SQLITE_READONLY : estado == QLatin1String("25006"))
        return QStringLiteral("La base de datos está abierta solo para lectura: no se grabó.");
    if (sqlite ? (numero & 0xff) == SQLITE_IOERR : estado.startsWith(QLatin1String("58")))
        return QStringLiteral("Error de lectura o escritura del disco de la base de datos: la operación no se completó. "
                              "Revise el disco o la unidad de red.");
    // A table or column the statement names and the database does not have.
    static const QRegularExpression noTabla(
        QStringLiteral("(?:no such table: ([^\\s]+))|(?:relation \"([^\"]+)\" does not exist)"));
    static const QRegularExpression noColumna(
        QStringLiteral("(?:no such column: ([^\\s]+))|(?:column \"?([^\"\\s]+)\"? does not exist)"));
    // SQLite reports both a missing table and a missing column as plain SQLITE_ERROR, so the text
    // decides; an unmatched text falls through to the next test.
    if (sqlite ? (numero & 0xff) == SQLITE_ERROR : estado == QLatin1String("42P01")) {
        if (const auto mt = noTabla.match(texto); mt.hasMatch())
            return QStringLiteral("No existe la tabla %1 en la base de datos: la operación no se completó.")
                .arg((mt.captured(1) + mt.captured(2)).toUpper());
    }
    if (sqlite ? (numero & 0xff) == SQLITE_ERROR : estado == QLatin1String("42703")) {
        if (const auto mt = noColumna.match(texto); mt.hasMatch())
            return QStringLiteral("No existe la columna %1 en la base de datos: la operación no se completó.")
                .arg((mt.captured(1) + mt.captured(2)).toUpper());
    }
    if (!sqlite && (estado.startsWith(QLatin1String("22")))) // a value the column's type can't hold
        return QStringLiteral("Un dato no tiene la forma o el tamaño que admite la base de datos: no se grabó.");
    // Empty tells delMotor to use its generic message.
    return QString();
}

} // namespace

ErrorBD ErrorBD::delMotor(Motor m, const QString& estado, const QString& textoMotor, const QString& sql, bool conexionCerrada)
{
    Causa causa = Causa::Otra;
    bool esNumero = false;
    // A numeric PostgreSQL state such as 23505 also parses, and becomes the error's number; a
    // state like 42P01 does not.
    int numero = estado.toInt(&esNumero);
    if (m == Motor::SQLite) {
        switch (numero & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: causa = Causa::EsperaAgotada; break;
        case SQLITE_FULL: causa = Causa::DiscoLleno; break;
        default: break;
        }
        // Checked after the switch on the primary code, because unique and primary-key violations
        // share SQLITE_CONSTRAINT and only their extended codes tell them apart.
        if (numero == SQLITE_CONSTRAINT_UNIQUE || numero == SQLITE_CONSTRAINT_PRIMARYKEY) causa = Causa::ClaveDuplicada;
    } else {
        if (estado == QLatin1String("55P03") || estado == QLatin1String("57014")) causa = Causa::EsperaAgotada;
        else if (estado == QLatin1String("53100")) causa = Causa::DiscoLleno;
        else if (estado == QLatin1String("40P01")) causa = Causa::BloqueoMutuo;
        else if (estado == QLatin1String("40001")) causa = Causa::Serializacion;
        else if (estado == QLatin1String("23505")) causa = Causa::ClaveDuplicada;
        else if (estado.startsWith(QLatin1String("08")) || estado == QLatin1String("57P01") ||
                 estado == QLatin1String("57P02") || estado == QLatin1String("57P03"))
            causa = Causa::ConexionPerdida;
    }
    // A closed connection outranks whatever the state said.
    if (conexionCerrada) causa = Causa::ConexionPerdida;
    // A state that isn't a number gets this fixed number instead.
    if (!esNumero) numero = -2147217900;
    QString primera;
    switch (causa) {
    case Causa::EsperaAgotada:
        primera = QStringLiteral("Otro usuario tiene ocupados los datos y se agotó el tiempo de espera: intente nuevamente en unos momentos.");
        break;
    case Causa::DiscoLleno:
        primera = QStringLiteral("El disco de la base de datos está lleno: libere espacio y repita la operación.");
        break;
    case Causa::ConexionPerdida:
        primera = QStringLiteral("Se perdió la conexión con la base de datos: la operación no se completó.");
        break;
    case Causa::BloqueoMutuo:
        primera = QStringLiteral("La operación se cruzó con la de otro usuario (bloqueo mutuo) y se deshizo: repítala.");
        break;
    case Causa::Serializacion:
        primera = QStringLiteral("Otro usuario cambió los mismos datos al mismo tiempo y la operación se deshizo: repítala.");
        break;
    case Causa::ClaveDuplicada:
        primera = QStringLiteral("Ya existe un registro con la misma clave (otro usuario pudo grabarlo al mismo tiempo): no se grabó.");
        break;
    default: break;
    }
    const QString texto = textoMotor.trimmed();
    // mensajeDeRechazo receives 0 for a non-numeric state; for PostgreSQL it reads only the state
    // and the text.
    if (primera.isEmpty()) primera = mensajeDeRechazo(m, esNumero ? numero : 0, estado, texto);
    if (primera.isEmpty())
        primera = QStringLiteral("La base de datos no pudo completar la operación.");
    return ErrorBD(numero, primera, estado, sql, causa, texto);
}

} // namespace vexa
