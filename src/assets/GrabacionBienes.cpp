/*
 * Saves one asset register entry inside a single transaction: a new asset row, an improvement row
 * for a stored asset, or a retirement update of a stored asset. GrabarBien takes the asset lock
 * first, then computes the new code or improvement number inside it and writes the chosen mode's
 * rows. For a new asset or an improvement it then calls GrabarFilasApertura, which writes the
 * opening depreciation rows into MV_CALCULO_BIENES from the fiscal years table and the opening
 * sheet. confirmar is reached only when no step threw. PorcentajeTexto formats the annual
 * percentage stored with a new asset.
 */
#include "GrabacionBienes.h"

#include "ReglasBienes.h"
#include "Utilidades.h"

#include <vector>

namespace vexa::bienes {

namespace {

// Lock family held for the whole save; the MAX + 1 codes below are read only after it is taken.
const QString kBloqueoBienes = QStringLiteral("MA_BIENES");

QVariant monto(const Moneda& m) { return QVariant::fromValue(m); }
// An invalid or null date is written as a null value, not as an invalid date.
QVariant fecha(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// The opening rows of one item (the asset, ID 0, or an improvement).
void GrabarFilasApertura(Conexion& con, const GrabacionBien& g, qint64 codigo, qint64 id)
{
    // No opening rows when the sheet was not shown or when the item was bought in the active year.
    if (g.sinPlanilla || g.periodo == g.periodoActivo) return;
    // The fiscal years as created, in order: the last closed one is the row
    // before the active year.
    std::vector<qint64> anios;
    // Years from the purchase year up to, but not including, the active one, in ascending order:
    // purchase 3 and active 6, with rows 3, 4 and 5 in the table, gives {3, 4, 5}.
    for (Recordset rs = con.ObtenerRecordset(QStringLiteral("SELECT PERIODO FROM MV_EJERCICIOS WHERE PERIODO >= ? AND PERIODO < ? "
                                                            "ORDER BY PERIODO"),
                                             {g.periodo, g.periodoActivo});
         !rs.eof(); rs.siguiente())
        anios.push_back(rs.entero(QStringLiteral("PERIODO")));
    // A purchase year at or after the active year finds no rows, and nothing is written.
    if (anios.empty()) return;
    // The highest year before the active one is the last closed year and takes the sheet row: 5 in
    // the example.
    const qint64 cerrado = anios.back();
    // Nothing is written either when the active period has no row of its own in MV_EJERCICIOS.
    if (!con.ExisteRegistro(QStringLiteral("MV_EJERCICIOS"), g.periodoActivo, QStringLiteral("PERIODO"))) return;
    const QString cuenta = texto::recortar(g.cuentaContable);
    const Moneda cero;
    // With the last closed year removed, each remaining year gets a row of zeros: 3 and 4 in the
    // example.
    anios.pop_back();
    for (qint64 anio : anios)
        con.Insertar(QStringLiteral("MV_CALCULO_BIENES"), {{QStringLiteral("CODIGO"), codigo},
                                                           {QStringLiteral("ID"), id},
                                                           {QStringLiteral("PERIODO"), anio},
                                                           {QStringLiteral("CUENTA"), cuenta},
                                                           {QStringLiteral("PERIODO_DE_CALCULO"), 0},
                                                           {QStringLiteral("CA_VC"), 0.0},
                                                           {QStringLiteral("COSTO"), monto(cero)},
                                                           {QStringLiteral("COEFICIENTE"), 0.0},
                                                           {QStringLiteral("PORCENTAJE_DEP"), 0.0},
                                                           {QStringLiteral("DEP_EJERCICIO"), monto(cero)},
                                                           {QStringLiteral("DEP_ACUMULADA"), monto(cero)}});
    const PlanillaApertura& p = g.planilla;
    // CA_VC is the starting cost times the coefficient: 1000 at 1.2 gives 1200. PORCENTAJE_DEP
    // prorates the annual percentage by the months calculated: 20 over 6 months gives 10.
    const double costoInicio = p.costoInicio.aDoble();
    Valores fila = {{QStringLiteral("CODIGO"), codigo},
                    {QStringLiteral("ID"), id},
                    {QStringLiteral("PERIODO"), cerrado},
                    {QStringLiteral("CUENTA"), cuenta},
                    {QStringLiteral("FECHA_CIERRE"), fecha(p.fechaCierre)},
                    {QStringLiteral("PERIODO_DE_CALCULO"), p.meses},
                    {QStringLiteral("CA_VC"), costoInicio * p.coeficiente},
                    {QStringLiteral("COSTO"), monto(p.costoInicio)},
                    {QStringLiteral("COEFICIENTE"), p.coeficiente},
                    {QStringLiteral("PORCENTAJE_DEP"), p.porcentajeAnual.aDoble() / 12.0 * double(p.meses)},
                    {QStringLiteral("DEP_EJERCICIO"), monto(p.depEjercicio)},
                    {QStringLiteral("DEP_ACUMULADA"), monto(p.depAcumulada)}};
    // Only the asset's own row (ID 0) carries the recovery value; an improvement's row leaves the
    // column out.
    if (id == 0) fila.push_back({QStringLiteral("VALOR_RECUPERO"), monto(g.valorRecupero)});
    con.Insertar(QStringLiteral("MV_CALCULO_BIENES"), fila);
}

} // namespace

// Error code 0 with a fixed message, thrown for a missing asset.
BienInexistente::BienInexistente() : ErrorVexa(0, QStringLiteral("Código Inexistente")) {}

QString PorcentajeTexto(double porcentaje)
{
    QString t = QString::number(porcentaje, 'f', 2);
    // The sign is taken off so the padding counts only digits, and put back at the end.
    const bool negativo = t.startsWith(u'-');
    if (negativo) t.remove(0, 1);
    while (t.indexOf(u'.') < 2) t.prepend(u'0');
    return negativo ? QStringLiteral("-") + t : t;
}

ResultadoGrabacion GrabarBien(Conexion& con, const GrabacionBien& g)
{
    ResultadoGrabacion r;
    // Nada returns code 0 and ID 0 without opening a transaction or taking the lock.
    if (g.modo == ModoGrabacion::Nada) return r;
    // The transaction is confirmed only at the end; any throw before confirmar leaves it
    // unconfirmed.
    Transaccion t(con, true);
    // Locked before the MAX queries so the codes are read under the lock.
    con.bloquearFamilia(kBloqueoBienes);
    switch (g.modo) {
    case ModoGrabacion::Alta: {
        // The new code is the highest stored code + 1, or 1 on an empty table; the number proposed
        // on screen is not used.
        r.codigo = con.Escalar(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM MA_BIENES")).toLongLong();
        con.Insertar(QStringLiteral("MA_BIENES"), {{QStringLiteral("CODIGO"), r.codigo},
                                                   {QStringLiteral("SERIE"), texto::recortar(g.serie)},
                                                   {QStringLiteral("CUENTA_CONTABLE"), texto::recortar(g.cuentaContable)},
                                                   {QStringLiteral("CUENTA_EJERCICIO"), texto::recortar(g.cuentaEjercicio)},
                                                   {QStringLiteral("CUENTA_ACUMULADA"), texto::recortar(g.cuentaAcumulada)},
                                                   {QStringLiteral("FECHA_COMPRA"), fecha(g.fechaCompra)},
                                                   {QStringLiteral("COSTO"), monto(g.costo)},
                                                   {QStringLiteral("VIDA_UTIL"), g.vidaUtil},
                                                   {QStringLiteral("PORCENTAJE"), PorcentajeTexto(g.porcentaje)},
                                                   {QStringLiteral("UBICACION"), g.ubicacion},
                                                   {QStringLiteral("AFECTA"), g.afecta},
                                                   {QStringLiteral("DESCRIPCION"), g.descripcion},
                                                   {QStringLiteral("PERIODO"), g.periodo},
                                                   {QStringLiteral("VALOR_RECUPERO"), monto(g.valorRecupero)},
                                                   {QStringLiteral("PERIODO_TIEMPO"), 0}});
        // The asset's own opening rows use ID 0.
        GrabarFilasApertura(con, g, r.codigo, 0);
        break;
    }
    case ModoGrabacion::Mejora: {
        r.codigo = g.codigo;
        // An improvement of a missing asset throws before anything is inserted.
        if (!ExisteBien(con, g.codigo)) throw BienInexistente();
        // Improvements are numbered per asset: the highest ID of that asset + 1, so the first one
        // is 1.
        r.id = con.Escalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM MA_BIENES_NOVEDADES WHERE CODIGO = ?"), {g.codigo})
                   .toLongLong();
        con.Insertar(QStringLiteral("MA_BIENES_NOVEDADES"), {{QStringLiteral("CODIGO"), g.codigo},
                                                             {QStringLiteral("ID"), r.id},
                                                             {QStringLiteral("FECHA"), fecha(g.fechaMejora)},
                                                             {QStringLiteral("COSTO"), monto(g.costoMejora)},
                                                             {QStringLiteral("VALOR_RECUPERO"), monto(Moneda())},
                                                             {QStringLiteral("DESCRIPCION"), texto::recortar(g.detalleMejora)},
                                                             {QStringLiteral("VIDA_UTIL"), g.vidaUtilMejora},
                                                             {QStringLiteral("PORCENTAJE"), g.porcentajeMejora},
                                                             {QStringLiteral("PERIODO"), g.periodo},
                                                             {QStringLiteral("MES_OPERATIVO"), 0},
                                                             {QStringLiteral("TIPO_REG"), QString()},
                                                             {QStringLiteral("NRO_ASIENTO"), 0}});
        // The improvement's opening rows are keyed by the asset code and the new improvement
        // number.
        GrabarFilasApertura(con, g, g.codigo, r.id);
        break;
    }
    case ModoGrabacion::Baja: {
        r.codigo = g.codigo;
        QString motivo = g.motivo;
        // NUL characters are stripped from the reason before it is trimmed.
        motivo.remove(QChar(u'\0'));
        const int n = con.Actualizar(QStringLiteral("MA_BIENES"),
                                     {{QStringLiteral("FECHA_BAJA"), fecha(g.fechaBaja)},
                                      {QStringLiteral("MOTIVO"), texto::recortar(motivo)}},
                                     QStringLiteral("CODIGO = ?"), {g.codigo});
        // An update that matches no row means the code is not stored; it throws before confirmar.
        if (n == 0) throw BienInexistente();
        break;
    }
    case ModoGrabacion::Nada:
        break;
    }
    // Reached only when the chosen case did not throw.
    t.confirmar();
    return r;
}

} // namespace vexa::bienes
