/*
 * Implements the rules behind the inflation-adjustment index table: reading the typed year and
 * value cells, computing each month's coefficient as closing value over month value, reading a
 * year or one month from MA_INDAJUSTE, and replacing or deleting a year. Both reads share one
 * SELECT of the four value and four coefficient columns, whose names are a base followed by the
 * series number 1..4. Saving and deleting each open a transaction, take the year's writer lock and
 * then delete the year's rows, so writers of one year wait for each other. GrabarAnio then inserts
 * twelve months and reports progress, and the progress report is closed however the save exits.
 */
#include "IndicesAjuste.h"

#include "Conexion.h"
#include "ContextoEmpresa.h"
#include "Entorno.h"
#include "Lbc_Asiento.h"
#include "Lectores.h"
#include "Utilidades.h"

#include <QLocale>

#include <cmath>

namespace vexa::ajuste {

namespace {

const QString kTabla = QStringLiteral("MA_INDAJUSTE");

// Builds a series column name, for example base "Importe" and k 3 give "Importe3"; every caller
// here passes k in 1..kSeries.
QString columna(const char* base, int k) { return QString::fromLatin1(base) + QString::number(k); }

// The writer lock of one year.
void bloquearAnio(Conexion& con, int anio) { con.bloquearFamilia(kTabla + QLatin1Char('|') + QString::number(anio)); }

// Closes the progress report however the save ends.
struct CierreProgreso {
    Progreso& p;
    // Runs on every exit from GrabarAnio, including a thrown database error, so the report never
    // stays open.
    ~CierreProgreso() { p.Cerrar(); }
};

} // namespace

AnioValidado ValidarAnio(const QString& texto)
{
    // Text that does not start with a number reads 0, which renders as "0" and then fails the
    // four-character check below.
    const double v = lectura::numeroInicial(texto::recortar(texto)).o(0);
    // The number written back as text: a whole number without decimals.
    const bool entero = std::isfinite(v) && std::fabs(v) < 1e15 && v == std::floor(v);
    // The length check works on this rendering. 2024.0 renders as "2024" and passes; 2024.5
    // renders as "2024.5", six characters, and gets the format message; -999 renders as "-999",
    // passes this check and then fails the range check.
    const QString s = entero ? QString::number(qint64(v)) : QString::number(v, 'g', 15);
    if (s.size() != 4) return {0, kMensajeFormatoAnio};
    // The bounds are widened by one on each side, so 1991 and 2089 themselves are accepted.
    if (!(v > kAnioMinimo - 1 && v < kAnioMaximo + 1)) return {0, kMensajeRangoAnio};
    return {int(v), QString()};
}

bool CaracterDeValor(QChar c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u','; }

std::optional<double> LeerValor(const QString& texto)
{
    const QString t = texto.trimmed();
    // Blank is read as zero, not as missing, so an emptied cell stores 0.
    if (t.isEmpty()) return 0.0;
    // This precheck refuses signs, spaces inside the text and letters before the common grammar
    // sees the text.
    for (QChar c : t)
        if (!CaracterDeValor(c)) return std::nullopt;
    const auto d = lectura::decimal(t);
    if (!d.valido()) return std::nullopt;
    return d.valor;
}

QString TextoValor(double valor)
{
    // Zero shows as blank, which LeerValor reads back as 0, so the two functions round-trip.
    if (valor == 0) return QString();
    return QString::number(valor, 'f', QLocale::FloatingPointShortest);
}

double Coeficiente(double cierre, double valor)
{
    // The negated comparison makes zero, negative and NaN values all give 0 without dividing.
    if (!(valor > 0)) return 0.0;
    // A value so small that the quotient overflows gives no coefficient, as a
    // missing one: an infinite factor must never reach the table nor an entry.
    const double c = cierre / valor;
    return std::isfinite(c) ? c : 0.0;
}

QString TextoCoeficiente(double coeficiente)
{
    if (coeficiente == 0 || !std::isfinite(coeficiente)) return QString();
    // Three fixed decimals, then trailing zeros are chopped while the decimal mark stays: 2.500
    // becomes "2.5", and 3.000 becomes "3.".
    QString s = QString::number(coeficiente, 'f', 3);
    while (s.endsWith(u'0')) s.chop(1);
    return u' ' + s;
}

void CalcularCoeficientes(AnioIndices& anio, const Serie& cierre)
{
    // Overwrites all twelve months; a month whose value is 0 gets coefficient 0.
    for (MesIndices& m : anio)
        for (int k = 0; k < kSeries; ++k) m.indice[size_t(k)] = Coeficiente(cierre[size_t(k)], m.importe[size_t(k)]);
}

std::optional<MesCierre> LeerMesCierre(ContextoEmpresa& ctx, bool* sinEjercicio)
{
    Lbc_Asiento asiento(ctx);
    QString desde, hasta;
    const bool existe = asiento.RangoEjercicio(desde, hasta);
    if (sinEjercicio) *sinEjercicio = !existe;
    // The closing month comes from the range's end text; when that text is not a valid date the
    // result is nullopt, whatever existe reported.
    const QDate d = Utilidades::TextoAFecha(hasta);
    if (!d.isValid()) return std::nullopt;
    return MesCierre{d.year(), d.month()};
}

bool ExisteAnio(Conexion& con, int anio)
{
    // Any row of the year counts; a valid scalar is the presence test.
    return con.Escalar(QStringLiteral("SELECT 1 FROM MA_INDAJUSTE WHERE Anio = ? LIMIT 1"), {anio}).isValid();
}

namespace {
const QString kSelect = QStringLiteral("SELECT MES, Importe1, Importe2, Importe3, Importe4, Indice1, Indice2, Indice3, Indice4 "
                                       "FROM MA_INDAJUSTE WHERE Anio = ?");

Serie leerSerie(const Fila& f, const char* base)
{
    Serie s{};
    for (int k = 1; k <= kSeries; ++k) s[size_t(k - 1)] = f.doble(columna(base, k));
    return s;
}
} // namespace

AnioIndices CargarAnio(Conexion& con, int anio, std::array<bool, 12>* presentes)
{
    AnioIndices r{};
    if (presentes) presentes->fill(false);
    // A month number outside 1..12 is skipped, and a month without a row stays all zeros in the
    // result.
    Recordset rs = con.ObtenerRecordset(kSelect + QStringLiteral(" ORDER BY MES"), {anio});
    for (; !rs.eof(); rs.siguiente()) {
        const qint64 mes = rs.entero(QStringLiteral("MES"));
        if (mes < 1 || mes > 12) continue;
        MesIndices& m = r[size_t(mes - 1)];
        m.importe = leerSerie(rs.fila(), "Importe");
        m.indice = leerSerie(rs.fila(), "Indice");
        if (presentes) (*presentes)[size_t(mes - 1)] = true;
    }
    return r;
}

std::optional<Serie> ValoresMes(Conexion& con, int anio, int mes)
{
    // Reuses the year's SELECT with one more filter on the month; only the values are returned,
    // not the coefficients.
    const std::optional<Fila> f = con.PrimeraFila(kSelect + QStringLiteral(" AND MES = ?"), {anio, mes});
    if (!f) return std::nullopt;
    return leerSerie(*f, "Importe");
}

void GrabarAnio(Conexion& con, int anio, const AnioIndices& datos, Progreso& progreso)
{
    const QString texto = QStringLiteral("Actualizando datos");
    // Declared before Iniciar, so the report is closed even when a later step throws.
    CierreProgreso cierre{progreso};
    progreso.Iniciar(texto, 12);
    Transaccion t(con);
    // The lock is taken inside the transaction and before the delete, so two saves of one year run
    // one after the other instead of both deleting and then both inserting.
    bloquearAnio(con, anio);
    con.EjecutarSQL(QStringLiteral("DELETE FROM MA_INDAJUSTE WHERE Anio = ?"), {anio});
    // One timestamp is shared by all twelve rows of this save.
    const QDateTime ahora = plataforma::ahora();
    for (int mes = 1; mes <= 12; ++mes) {
        progreso.Actualizar(mes, texto);
        const MesIndices& m = datos[size_t(mes - 1)];
        Valores v{{QStringLiteral("fechahora_grabacion"), ahora}, {QStringLiteral("Anio"), anio}, {QStringLiteral("MES"), mes}};
        for (int k = 1; k <= kSeries; ++k) v.emplace_back(columna("Indice", k), m.indice[size_t(k - 1)]);
        for (int k = 1; k <= kSeries; ++k) v.emplace_back(columna("Importe", k), m.importe[size_t(k - 1)]);
        con.Insertar(kTabla, v);
    }
    t.confirmar();
}

void BorrarAnio(Conexion& con, int anio)
{
    Transaccion t(con);
    bloquearAnio(con, anio);
    con.EjecutarSQL(QStringLiteral("DELETE FROM MA_INDAJUSTE WHERE Anio = ?"), {anio});
    t.confirmar();
}

} // namespace vexa::ajuste
