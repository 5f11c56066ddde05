// The catalogue lookup of Conexion (see Conexion.h): tables, views and their
// columns as each backend's own catalogue declares them.
#include "Conexion.h"

#include <QRegularExpression>

namespace vexa {

namespace {

constexpr int kNoEnCatalogo = -2147217865; // the number the data layer gives an unknown object

// Doubles each embedded double quote and wraps the whole name in double quotes, so any spelling
// becomes one quoted identifier: a"b becomes "a""b".
QString citar(const QString& nombre)
{
    QString n = nombre;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

// The checks run in order and the first match wins. That is why DATETIME and TIMESTAMP are tested
// before DATE, which would otherwise take them. For example, "VARCHAR(40) COLLATE NOCASE" contains
// CHAR and is Texto, and "BIGINT" contains INT and is Entero.
ColumnaCatalogo::Tipo tipoSQLite(const QString& declarado)
{
    using T = ColumnaCatalogo::Tipo;
    const QString t = declarado.trimmed().toUpper();
    if (t.startsWith(QLatin1String("MONEDA"))) return T::Moneda;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB"))) return T::Texto;
    if (t.startsWith(QLatin1String("DATETIME")) || t.startsWith(QLatin1String("TIMESTAMP"))) return T::FechaHora;
    if (t.startsWith(QLatin1String("DATE"))) return T::Fecha;
    if (t.contains(QLatin1String("INT"))) return T::Entero;
    if (t.startsWith(QLatin1String("REAL")) || t.startsWith(QLatin1String("DOUBLE")) || t.startsWith(QLatin1String("FLOAT")))
        return T::Doble;
    if (t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL"))) return T::Decimal;
    return T::Otro;
}

// Type names are compared whole and in lower case. Any name starting with "timestamp" counts as
// FechaHora, with or without a time zone. Only numeric with precision 19 and scale 4 is an amount;
// numeric(12,2) is Decimal.
ColumnaCatalogo::Tipo tipoPostgreSQL(const QString& tipo, int precision, int escala)
{
    using T = ColumnaCatalogo::Tipo;
    const QString t = tipo.trimmed().toLower();
    if (t == QLatin1String("character") || t == QLatin1String("character varying") || t == QLatin1String("text") ||
        t == QLatin1String("bpchar"))
        return T::Texto;
    if (t == QLatin1String("integer") || t == QLatin1String("bigint") || t == QLatin1String("smallint")) return T::Entero;
    if (t == QLatin1String("double precision") || t == QLatin1String("real")) return T::Doble;
    if (t == QLatin1String("numeric")) return precision == 19 && escala == 4 ? T::Moneda : T::Decimal;
    if (t == QLatin1String("date")) return T::Fecha;
    if (t.startsWith(QLatin1String("timestamp"))) return T::FechaHora;
    return T::Otro;
}

// Widths declared by the schema's checks named "largo COLUMNA n".
QHash<QString, int> anchosDeChequeos(const QStringList& textos)
{
    // The lazy name lets blanks into the column name and stops at the first blank followed by
    // digits. The text "largo NUMERO ASIENTO 20" yields NUMERO ASIENTO with width 20.
    static const QRegularExpression re(QStringLiteral("largo ([A-Za-z0-9_ ]+?) ([0-9]+)\"?"));
    QHash<QString, int> r;
    for (const QString& t : textos)
        for (auto it = re.globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            // Keys are upper-cased so that lookups ignore case. A later check for the same column
            // replaces an earlier width.
            r.insert(m.captured(1).toUpper(), m.captured(2).toInt());
        }
    return r;
}

} // namespace

QString ColumnaCatalogo::citado() const { return citar(nombre); }
QString TablaCatalogo::citado() const { return citar(nombre); }

// Only the asked name is trimmed. The returned pointer points into columnas, so it is valid only
// while this TablaCatalogo lives unchanged.
const ColumnaCatalogo* TablaCatalogo::columna(const QString& n) const
{
    const QString buscado = n.trimmed();
    for (const ColumnaCatalogo& c : columnas)
        if (QString::compare(c.nombre, buscado, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QString Conexion::MensajeTablaInexistente(const QString& tabla)
{
    return QStringLiteral("La tabla o vista «%1» no existe en la base de datos.").arg(tabla.trimmed());
}

QString Conexion::MensajeColumnaInexistente(const QString& tabla, const QString& columna)
{
    return QStringLiteral("La columna «%1» no existe en la tabla o vista «%2».").arg(columna.trimmed(), tabla.trimmed());
}

// Both the amount-column set and the cached tables are dropped. Each is read again from the
// database on its next use.
void Conexion::olvidarCatalogo()
{
    importes_.reset();
    tablasCatalogo_.clear();
}

// Found tables are cached under the trimmed, upper-cased asked name, so "clientes" and "CLIENTES"
// share one entry. A name that is not found is not cached and is queried again on each call.
std::optional<TablaCatalogo> Conexion::buscarEnCatalogo(const QString& tablaPedida)
{
    const QString tabla = tablaPedida.trimmed();
    if (tabla.isEmpty()) return std::nullopt;
    const QString clave = tabla.toUpper();
    if (auto it = tablasCatalogo_.constFind(clave); it != tablasCatalogo_.cend()) return *it;

    TablaCatalogo t;
    if (motor() == Motor::SQLite) {
        Recordset rs = ObtenerRecordset(QStringLiteral("SELECT name, type, sql FROM sqlite_master "
                                                       "WHERE type IN ('table', 'view') AND upper(name) = upper(?)"),
                                        {tabla});
        if (rs.eof()) return std::nullopt;
        t.nombre = rs.texto(QStringLiteral("name"));
        t.esVista = rs.texto(QStringLiteral("type")) == QLatin1String("view");
        // On SQLite the width checks are read from the table's own CREATE text, scanning every
        // "largo" name in it.
        const QHash<QString, int> anchos = anchosDeChequeos({rs.texto(QStringLiteral("sql"))});
        // Closed here, so this read is finished before the column query runs on the same
        // connection.
        rs.cerrar();
        static const QRegularExpression largo(QStringLiteral("CHAR\\s*\\(\\s*([0-9]+)\\s*\\)"),
                                              QRegularExpression::CaseInsensitiveOption);
        // The column query uses the catalogue's spelling of the name, not the asked one.
        for (const Fila& f : ObtenerRecordset(QStringLiteral("SELECT name, type FROM pragma_table_xinfo(?)"), {t.nombre}).todas()) {
            ColumnaCatalogo c;
            c.nombre = f.texto(QStringLiteral("name"));
            const QString tipo = f.texto(QStringLiteral("type"));
            c.tipo = tipoSQLite(tipo);
            // A width from a check comes first, then a declared CHAR(n). Otherwise the width stays
            // 0. For example, "VARCHAR(30)" with no check gives 30.
            c.ancho = anchos.value(c.nombre.toUpper(), 0);
            if (c.ancho == 0)
                if (const auto m = largo.match(tipo); m.hasMatch()) c.ancho = m.captured(1).toInt();
            t.columnas.push_back(std::move(c));
        }
    } else {
        // Unquoted names are kept in lower case; a name created quoted keeps its
        // own spelling: the exact spelling first, then the lower-case one.
        const std::vector<Fila> halladas =
            ObtenerRecordset(QStringLiteral("SELECT table_name, table_type FROM information_schema.tables "
                                            "WHERE table_schema = current_schema() AND upper(table_name) = upper(?) "
                                            "ORDER BY table_name"),
                             {tabla})
                .todas();
        if (halladas.empty()) return std::nullopt;
        // The result is the exact spelling if present, else the lower-case spelling, else the
        // first row by name. Asked "Clientes" with rows "CLIENTES" and "clientes", it picks
        // "clientes".
        const Fila* elegida = &halladas.front();
        for (const Fila& f : halladas)
            if (f.texto(0) == tabla) elegida = &f;
        if (elegida->texto(0) != tabla)
            for (const Fila& f : halladas)
                if (f.texto(0) == tabla.toLower()) elegida = &f;
        t.nombre = elegida->texto(0);
        t.esVista = elegida->texto(1).contains(QLatin1String("VIEW"), Qt::CaseInsensitive);
        QStringList chequeos;
        // Only the names of check constraints are read, because their names carry the widths.
        for (const Fila& f : ObtenerRecordset(QStringLiteral("SELECT c.conname FROM pg_constraint c "
                                                             "JOIN pg_class t ON t.oid = c.conrelid "
                                                             "JOIN pg_namespace n ON n.oid = t.relnamespace "
                                                             "WHERE n.nspname = current_schema() AND t.relname = ? "
                                                             "AND c.contype = 'c'"),
                                              {t.nombre})
                                 .todas())
            chequeos << f.texto(0);
        const QHash<QString, int> anchos = anchosDeChequeos(chequeos);
        for (const Fila& f : ObtenerRecordset(QStringLiteral("SELECT column_name, data_type, character_maximum_length, "
                                                             "numeric_precision, numeric_scale FROM information_schema.columns "
                                                             "WHERE table_schema = current_schema() AND table_name = ? "
                                                             "ORDER BY ordinal_position"),
                                              {t.nombre})
                                 .todas()) {
            ColumnaCatalogo c;
            c.nombre = f.texto(0);
            // NULL reads as 0, so a column without precision (a text column, for example) can
            // never be an amount.
            c.tipo = tipoPostgreSQL(f.texto(1), int(f.entero(QStringLiteral("numeric_precision"))),
                                    int(f.entero(QStringLiteral("numeric_scale"))));
            // A check width overrides the declared character_maximum_length. Non-text columns give
            // 0.
            c.ancho = anchos.value(c.nombre.toUpper(), int(f.entero(QStringLiteral("character_maximum_length"))));
            t.columnas.push_back(std::move(c));
        }
    }
    tablasCatalogo_.insert(clave, t);
    return t;
}

TablaCatalogo Conexion::Catalogo(const QString& tabla)
{
    auto t = buscarEnCatalogo(tabla);
    // A missing table throws. The error carries kNoEnCatalogo, the program's message and
    // Causa::NoEnCatalogo, so callers can tell it apart from other failures.
    if (!t) throw ErrorBD(kNoEnCatalogo, MensajeTablaInexistente(tabla), QString(), QString(), ErrorBD::Causa::NoEnCatalogo);
    return *t;
}

ColumnaCatalogo Conexion::CatalogoColumna(const QString& tabla, const QString& columna)
{
    // A missing table throws first, before the column is looked at.
    const TablaCatalogo t = Catalogo(tabla);
    const ColumnaCatalogo* c = t.columna(columna);
    // A blank column name is refused as missing. It would otherwise match only a column whose own
    // name is empty.
    if (!c || columna.trimmed().isEmpty())
        throw ErrorBD(kNoEnCatalogo, MensajeColumnaInexistente(tabla, columna), QString(), QString(),
                      ErrorBD::Causa::NoEnCatalogo);
    return *c;
}

QString Conexion::NombreTabla(const QString& tabla) { return Catalogo(tabla).citado(); }

QString Conexion::NombreColumna(const QString& tabla, const QString& columna)
{
    return CatalogoColumna(tabla, columna).citado();
}

// Looks up the table the same way as Catalogo (and fills the same cache) but answers false for a
// missing name instead of throwing.
bool Conexion::ExisteEnCatalogo(const QString& tabla, const QString& columna)
{
    const auto t = buscarEnCatalogo(tabla);
    if (!t) return false;
    // A blank column means only the table's existence is asked.
    return columna.trimmed().isEmpty() || t->columna(columna) != nullptr;
}

} // namespace vexa
