/*
 * Answers the adjustment header's checks for one company from three sources: lookups in MA_CUENTAS
 * and TA_COMPROBANTES through the connection, the entry rules service held as a member, and the
 * settings file for the last voucher type. Lookup results pass through NuloATexto before they are
 * returned as text. The two fiscal-year dates take the configured value first and fall back to the
 * active period's range.
 */
#include "ConsultasAjuste.h"

#include "ArchivoIni.h"
#include "Conexion.h"
#include "ContextoEmpresa.h"
#include "Utilidades.h"

namespace vexa {

namespace {
// Key in the station's section of the settings file; recordarComprobante writes it and
// comprobanteRecordado reads it, returning empty when it is not set.
const QString kClaveTC = QStringLiteral("Ajuste(TC)");
}

ConsultasAjusteEmpresa::ConsultasAjusteEmpresa(ContextoEmpresa& ctx) : ctx_(ctx), asiento_(ctx) {}

bool ConsultasAjusteEmpresa::existeCuenta(const QString& codigo) { return ctx_.configuracion().ExisteCuenta(codigo); }

QString ConsultasAjusteEmpresa::descripcionCuenta(const QString& codigo)
{
    return Utilidades::NuloATexto(
        ctx_.con().BuscaValor(QStringLiteral("MA_CUENTAS"), codigo, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO")));
}

QString ConsultasAjusteEmpresa::letras(const QString& tc, bool soloContable)
{
    // With soloContable the lookup adds the condition SISTEMA = 'CONTABLE', so a voucher type of
    // another system finds no row.
    return Utilidades::NuloATexto(ctx_.con().BuscaValor(QStringLiteral("TA_COMPROBANTES"), tc, QStringLiteral("LETRAS"),
                                                        QStringLiteral("CODIGO"),
                                                        soloContable ? QStringLiteral("SISTEMA = 'CONTABLE'") : QString()));
}

QString ConsultasAjusteEmpresa::descripcionComprobante(const QString& tc)
{
    return Utilidades::NuloATexto(
        ctx_.con().BuscaValor(QStringLiteral("TA_COMPROBANTES"), tc, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO")));
}

bool ConsultasAjusteEmpresa::comprobanteEntrada(const QString& tc) { return asiento_.ComprobanteEntrada(tc); }

void ConsultasAjusteEmpresa::datosComprobante(const QString& tc, QString& sucursal, QString& numero, QString& letra)
{
    asiento_.DatosComprobante(tc, sucursal, numero, letra);
}

bool ConsultasAjusteEmpresa::validaComprobante(const QString& tc, const QString& sucursal, QString& numero,
                                               const QString& letra, QString& mensaje)
{
    // The month and number the service also reports are not needed by the header and are
    // discarded; numero can still be rewritten by the service.
    QString mesOp, nro;
    return asiento_.ValidaComprobante(tc, sucursal, numero, letra, mensaje, mesOp, nro);
}

bool ConsultasAjusteEmpresa::fechaValida(const QString& fecha, QString& mensaje)
{
    bool error = false;
    // The service signals failure through the error flag rather than a return value; mensaje
    // carries its text.
    asiento_.FechaValidada(fecha, mensaje, error);
    return !error;
}

QString ConsultasAjusteEmpresa::numeroAsiento(const QDate& fecha, QString& numero)
{
    // Takes the service's last number for the date's month. The raw number goes out through
    // numero, and the formatted form is the return value.
    numero = QString::number(asiento_.UltimoNumeroAsiento(fecha.month()));
    return asiento_.FormatDisplayNroAsiento(numero, fecha);
}

QDate ConsultasAjusteEmpresa::fechaConfiguracion(const QString& clave)
{
    const QString valor = texto::recortar(ctx_.configuracion().ObtieneValor(clave));
    // A configured value wins even when it does not parse; TextoAFecha's result is returned as it
    // is.
    if (!valor.isEmpty()) return Utilidades::TextoAFecha(valor);
    QDate desde, hasta;
    // With no configured value and no fiscal year for the active period, the result is an invalid
    // QDate.
    if (!ctx_.configuracion().FechasEjercicio(int(ctx_.periodo()), desde, hasta)) return {};
    // The key text chooses the bound: a key containing "DESDE", in any case, gives the first day,
    // and every other key gives the last day.
    return clave.contains(QLatin1String("DESDE"), Qt::CaseInsensitive) ? desde : hasta;
}

QDate ConsultasAjusteEmpresa::ejercicioDesde() { return fechaConfiguracion(QStringLiteral("[FECHA DESDE]")); }

QDate ConsultasAjusteEmpresa::ejercicioHasta() { return fechaConfiguracion(QStringLiteral("[FECHA HASTA]")); }

void ConsultasAjusteEmpresa::recordarComprobante(const QString& tc)
{
    ArchivoIni::GrabarIni(ctx_.archivoIni, ctx_.seccionEquipo, kClaveTC, tc);
}

QString ConsultasAjusteEmpresa::comprobanteRecordado()
{
    return ArchivoIni::LeerIni(ctx_.archivoIni, ctx_.seccionEquipo, kClaveTC, QString());
}

} // namespace vexa
