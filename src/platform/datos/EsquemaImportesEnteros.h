#pragma once
// Pieces of the company schema shared by the schema runner and the part of
// step 012 written in code (amounts kept as whole ten-thousandths on SQLite).
#include <QString>

namespace vexa {

class Conexion;

namespace esquema {

// A name quoted for SQL ("a""b").
QString citarNombre(const QString& n);
// The CHECK of a SQLite amount column: integers and NULL only.
QString chequeoImporte(const QString& columna);
// Step 012 on SQLite (nothing on PostgreSQL): see the definition.
void importesEnteros(Conexion& c);

} // namespace esquema
} // namespace vexa
