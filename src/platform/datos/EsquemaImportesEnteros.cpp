// Step 012 of the company schema, written in code: on SQLite every amount
// column gets the check that keeps it a whole number of ten-thousandths.
#include "EsquemaImportesEnteros.h"

#include "Conexion.h"

#include <map>

namespace vexa::esquema {

namespace {

// The columns that name a row of a table for the operator: its primary key,
// else its first unique index, else none (the row is then named by its rowid).
QStringList columnasQueNombranLaFila(Conexion& c, const QString& tabla)
{
    QStringList r;
    for (const Fila& f : c.ObtenerRecordset(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"),
                                            {tabla})
                             .todas())
        r << f.texto(0);
    if (!r.isEmpty()) return r;
    const QVariant indice = c.Escalar(
        QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1 ORDER BY seq LIMIT 1"), {tabla});
    if (indice.isNull()) return r;
    for (const Fila& f : c.ObtenerRecordset(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                                            {indice.toString()})
                             .todas())
        if (!f.texto(0).isEmpty()) r << f.texto(0);
    return r;
}

// The declared shape of a table's columns (name, type, NOT NULL, default, key).
QStringList formaDeColumnas(Conexion& c, const QString& tabla)
{
    QStringList r;
    for (const Fila& f : c.ObtenerRecordset(QStringLiteral("SELECT cid, name, type, \"notnull\", quote(dflt_value), pk, "
                                                           "hidden FROM pragma_table_xinfo(?) ORDER BY cid"),
                                            {tabla})
                             .todas()) {
        QStringList partes;
        for (int i = 0; i < f.cantidad(); ++i) partes << f.texto(i);
        r << partes.join(u'|');
    }
    return r;
}

struct TablaImportes {
    QString nombre;
    QStringList importes;
};

// The SQLite tables that hold amounts, with their amount columns.
std::vector<TablaImportes> tablasConImportes(Conexion& c)
{
    std::vector<TablaImportes> tablas;
    for (const Fila& f : c.ObtenerRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"))
                             .todas()) {
        const TablaCatalogo t = c.Catalogo(f.texto(0));
        TablaImportes x{t.nombre, {}};
        for (const ColumnaCatalogo& col : t.columnas)
            if (col.tipo == ColumnaCatalogo::Tipo::Moneda) x.importes << col.nombre;
        if (!x.importes.isEmpty()) tablas.push_back(std::move(x));
    }
    return tablas;
}

// Refuses amounts stored as something else than an integer, naming the first
// ten: one pass over each table.
void rechazarImportesNoEnteros(Conexion& c, const std::vector<TablaImportes>& tablas)
{
    QStringList hallados;
    qint64 cantidad = 0;
    for (const TablaImportes& t : tablas) {
        const QStringList clave = columnasQueNombranLaFila(c, t.nombre);
        QStringList mostrar, condiciones;
        for (const QString& col : t.importes) {
            mostrar << QStringLiteral("quote(%1)").arg(citarNombre(col));
            condiciones << QStringLiteral("typeof(%1) NOT IN ('integer', 'null')").arg(citarNombre(col));
        }
        for (const QString& k : clave) mostrar << QStringLiteral("quote(%1)").arg(citarNombre(k));
        if (clave.isEmpty()) mostrar << QStringLiteral("rowid");
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                .arg(mostrar.join(QStringLiteral(", ")), citarNombre(t.nombre),
                                     condiciones.join(QStringLiteral(" OR ")));
        const int n = int(t.importes.size());
        for (Recordset rs = c.ObtenerRecordset(sql); !rs.eof(); rs.siguiente()) {
            const Fila& f = rs.fila();
            QStringList fila;
            for (int i = 0; i < clave.size(); ++i) fila << clave[i] + QStringLiteral(" = ") + f.texto(n + i);
            if (clave.isEmpty()) fila << QStringLiteral("rowid ") + f.texto(n);
            for (int i = 0; i < n; ++i) {
                const QString valor = f.texto(i);
                // quote() writes an integer as its digits and NULL as NULL: those are fine.
                static const QRegularExpression entero(QStringLiteral("^-?[0-9]+$"));
                if (valor == QLatin1String("NULL") || entero.match(valor).hasMatch()) continue;
                if (++cantidad > 10) continue;
                hallados << QStringLiteral("%1, fila %2: %3 = %4")
                                .arg(t.nombre, fila.join(QStringLiteral(", ")), t.importes[i], valor);
            }
        }
    }
    if (cantidad > 0) {
        if (cantidad > hallados.size())
            hallados << QStringLiteral("(y %1 importes más)").arg(cantidad - hallados.size());
        throw ErrorBD(-1, QStringLiteral("La empresa guarda importes que no son números enteros de diezmilésimos (un "
                                         "texto o un número con decimales, escritos por otro programa); el programa los "
                                         "leería mal:\n") +
                              hallados.join(u'\n') +
                              QStringLiteral("\nCorríjalos con el programa que los escribió (un importe de 12,50 se "
                                             "guarda como el entero 125000) y vuelva a abrir la empresa."));
    }
}

// The check written into each definition.
void escribirChequeosImporte(Conexion& c, const std::vector<TablaImportes>& tablas)
{
    std::vector<std::pair<QString, QString>> definiciones; // table, new CREATE TABLE text
    std::map<QString, QStringList> formas;
    for (const TablaImportes& t : tablas) {
        QString sql = c.Escalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {t.nombre})
                          .toString();
        for (const QString& col : t.importes) {
            if (sql.contains(QStringLiteral("\"importe entero ") + col + u'"', Qt::CaseInsensitive)) continue;
            const QString e = QRegularExpression::escape(col);
            const QRegularExpression re(
                QStringLiteral("([\\s,(])(%1|\\[%1\\]|\"%1\"|`%1`)(\\s+MONEDA\\b)").arg(e),
                QRegularExpression::CaseInsensitiveOption);
            const auto mt = re.match(sql);
            if (!mt.hasMatch() || re.match(sql, mt.capturedEnd()).hasMatch())
                throw ErrorBD(-1, QStringLiteral("No se encontró la declaración de la columna %1 en la tabla %2.")
                                      .arg(col, t.nombre));
            sql.insert(mt.capturedEnd(), chequeoImporte(col));
        }
        definiciones.emplace_back(t.nombre, sql);
        formas[t.nombre] = formaDeColumnas(c, t.nombre);
    }
    if (definiciones.empty()) return;
    // The schema's version number goes up, so that other connections read the new definitions.
    const qint64 versionDefiniciones = c.Escalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    c.EjecutarSQL(QStringLiteral("PRAGMA writable_schema = ON"));
    for (const auto& [tabla, sql] : definiciones)
        c.EjecutarSQL(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ?"), {sql, tabla});
    c.EjecutarSQL(QStringLiteral("PRAGMA schema_version = %1").arg(versionDefiniciones + 1));
    c.EjecutarSQL(QStringLiteral("PRAGMA writable_schema = RESET"));
    for (const auto& [tabla, forma] : formas)
        if (formaDeColumnas(c, tabla) != forma)
            throw ErrorBD(-1, QStringLiteral("La definición de la tabla %1 cambió al agregar el control de los importes.")
                                  .arg(tabla));
}

} // namespace

// Step 012 on SQLite: every MONEDA column of the company gets the check of
// chequeoImporte. A company that holds an amount of another kind (a text, a
// real number) is refused first, naming each table, row and value, so that
// nothing changes. The check is written into each table's definition in place
// (the rows are stored the same way, so the table is not copied): the columns,
// their order, defaults and keys and the indexes stay exactly as they were.
void importesEnteros(Conexion& c)
{
    if (c.motor() != Motor::SQLite) return;
    const std::vector<TablaImportes> tablas = tablasConImportes(c);
    rechazarImportesNoEnteros(c, tablas);
    escribirChequeosImporte(c, tablas);
}

} // namespace vexa::esquema
