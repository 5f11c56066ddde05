/*
 * Keeps a process-wide table of report definitions keyed by trimmed upper-case name. It turns the
 * operator's range criteria into a FormulaReporte whose condition holds only checked field names
 * and '?' marks. It then builds a Reporte from a registered definition. registrarReporte must have
 * run for a name before ArmaReporte looks it up. ArmaReporte checks each field the selection names
 * against the definition's list before handing a PedidoReporte to the definition's armar function.
 */
#include "MotorReportes.h"

#include "Errores.h"
#include "Utilidades.h"

#include <QMap>
#include <QRegularExpression>

namespace vexa {

namespace {
// A function-local static is built on first use, so registrations made from other files' static
// initializers find the table already constructed.
QMap<QString, DefinicionReporte>& definiciones()
{
    static QMap<QString, DefinicionReporte> d;
    return d;
}

// The type codes treated as text ranges; esFecha lists those treated as date ranges. ArmaFormula
// rejects any other code.
bool esTexto(qint16 t) { return t == 129 || t == 200 || t == 202 || t == 130 || t == 8; }
bool esFecha(qint16 t) { return t == 7 || t == 133 || t == 135; }
} // namespace

void FormulaReporte::agregar(const QString& cond, const Params& p, const QStringList& camposUsados)
{
    // A blank condition adds nothing, neither its parameters nor its fields.
    if (cond.trimmed().isEmpty()) return;
    // The existing condition is wrapped before joining, e.g. "A >= ?" then "A <= ?" gives "(A >=
    // ?) AND A <= ?". Parameters are appended in the same order, so each '?' keeps its value.
    condicion = vacia() ? cond : QStringLiteral("(") + condicion + QStringLiteral(") AND ") + cond;
    parametros += p;
    for (const QString& c : camposUsados)
        if (!campos.contains(c.toUpper())) campos << c.toUpper();
}

void registrarReporte(const QString& nombre, DefinicionReporte definicion)
{
    // Registering an existing name replaces its definition; names differing only in case or outer
    // blanks collide.
    definiciones().insert(nombre.trimmed().toUpper(), std::move(definicion));
}

bool existeReporte(const QString& nombre) { return definiciones().contains(nombre.trimmed().toUpper()); }

QString CampoDeReporte(const QString& campo)
{
    // Braces must hold exactly two identifiers joined by a dot, with blanks allowed around the
    // tokens: " ({cli.Nombre}) " gives "CLI.NOMBRE", while "{a.b.c}" and "{x}" give an empty
    // string.
    static const QRegularExpression re(
        QStringLiteral("^\\s*\\(?\\s*\\{\\s*([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*)\\s*\\}\\s*\\)?\\s*$"));
    const QRegularExpressionMatch m = re.match(campo);
    if (!m.hasMatch()) return QString();
    return (m.captured(1) + u'.' + m.captured(2)).toUpper();
}

bool MotorReportes::ArmaFormula(const QList<CriterioReporte>& criterios, FormulaReporte& formula, QString& error) const
{
    // The out parameters are cleared first and conditions gather in a local f, so any failure
    // leaves formula empty.
    formula = FormulaReporte();
    error.clear();
    FormulaReporte f;
    for (const CriterioReporte& c : criterios) {
        const QString desde = texto::recortar(c.desde), hasta = texto::recortar(c.hasta);
        // The field text put into SQL comes only from the regex captures; the typed range ends
        // travel as bound parameters.
        const QString campo = CampoDeReporte(c.campo);
        if (campo.isEmpty()) {
            error = QStringLiteral("El campo del reporte no es válido: ") + c.campo;
            return false;
        }
        if (esTexto(c.tipo)) {
            // Both ends are inclusive, and an empty end adds nothing, so a criterion with both
            // ends empty selects every row.
            if (!desde.isEmpty()) f.agregar(campo + QStringLiteral(" >= ?"), {desde}, {campo});
            if (!hasta.isEmpty()) f.agregar(campo + QStringLiteral(" <= ?"), {hasta}, {campo});
        } else if (esFecha(c.tipo)) {
            const QDate d = Utilidades::TextoAFecha(desde), h = Utilidades::TextoAFecha(hasta);
            if ((!desde.isEmpty() && !d.isValid()) || (!hasta.isEmpty() && !h.isValid())) {
                // When both ends fail to parse, the message names desde.
                error = QStringLiteral("La fecha ingresada no es correcta: ") + (!desde.isEmpty() && !d.isValid() ? desde : hasta);
                return false;
            }
            // The inversion check runs only when both ends are valid dates.
            if (d.isValid() && h.isValid() && d > h) {
                error = QStringLiteral("La fecha desde es mayor que la fecha Hasta");
                return false;
            }
            // Whole days: from the first day's start to the start of the day after the last.
            if (d.isValid()) f.agregar(campo + QStringLiteral(" >= ?"), {QDateTime(d, QTime(0, 0))}, {campo});
            if (h.isValid()) f.agregar(campo + QStringLiteral(" < ?"), {QDateTime(h.addDays(1), QTime(0, 0))}, {campo});
        } else {
            error = QStringLiteral("Tipo de criterio no admitido: ") + QString::number(c.tipo);
            return false;
        }
    }
    formula = f;
    return true;
}

plataforma::Reporte MotorReportes::ArmaReporte(Conexion& con, const QString& nombre, const QStringList& parametros,
                                              const FormulaReporte& seleccion, const QHash<QString, QString>& formulas) const
{
    const auto it = definiciones().constFind(nombre.trimmed().toUpper());
    // The lookup uses the same trim and upper-case normalisation as registrarReporte.
    if (it == definiciones().constEnd()) throw ErrorVexa(1001, QStringLiteral("No existe el reporte ") + nombre);
    const DefinicionReporte& def = *it;
    // Each selection field must match some entry of def.campos under texto::igual. The first field
    // that matches none throws before armar is called.
    for (const QString& c : seleccion.campos) {
        bool conocido = false;
        for (const QString& k : def.campos) conocido = conocido || texto::igual(k, c);
        if (!conocido) throw ErrorVexa(1002, QStringLiteral("El reporte ") + nombre + QStringLiteral(" no tiene el campo ") + c);
    }
    PedidoReporte pedido;
    pedido.con = &con;
    pedido.nombre = nombre;
    pedido.parametros = parametros;
    pedido.seleccion = seleccion;
    // Header value names are upper-cased, so keys differing only in case end up as one entry.
    for (auto f = formulas.begin(); f != formulas.end(); ++f) pedido.formulas.insert(f.key().toUpper(), f.value());
    return def.armar(pedido);
}

} // namespace vexa
