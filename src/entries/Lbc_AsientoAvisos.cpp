/*
 * Member functions of Lbc_Asiento that pass each question to reglas() and involve the operator or
 * the central error handler. Most of them run their rule as one step of EjecutarPasos, with a step
 * name and the facade's connection. They hand the answer back through a captured local, which
 * keeps its starting value (false, 0 or an invalid date) if the step never assigns it.
 * ValidaComprobante catches std::exception itself, logs it and shows its description. It also
 * gives the rules a yes/no question to ask about a duplicate voucher. The free SignoComprobante
 * builds a facade on a given connection for a single call.
 */
#include "Lbc_Asiento.h"

#include "Dialogos.h"
#include "ReglasAsientos.h"
#include "Utilidades.h"

#include <QCoreApplication>

// The facade's questions that run under the central error handler or tell the
// operator something: they need the dialog seam, so they build with it, apart
// from the rules (Lbc_Asiento.cpp) that the posting and the reception use.

namespace vexa {

using plataforma::dialogos;

namespace {

// The letters DatosComprobante accepts, one character each.
const QString kLetras = QStringLiteral("ABCXER");

// Title of every message box here: the name set on QCoreApplication.
QString tituloAplicacion() { return QCoreApplication::applicationName(); }

} // namespace

void Lbc_Asiento::EjercicioRango(QString& FhDesde, QString& FhHasta, const QVariant& Periodo)
{
    // The range comes from RangoEjercicio; when it reports no fiscal year the operator is told,
    // and FhDesde and FhHasta stay as RangoEjercicio left them.
    if (!RangoEjercicio(FhDesde, FhHasta, Periodo))
        dialogos().MsgBox(kMensajeSinEjercicios, plataforma::vbOKOnly, tituloAplicacion());
}

bool Lbc_Asiento::ValidaEstadoPeriodoActual(QString& Mensaje, QVariant* lCierre, QVariant* lCancelacion, QVariant* lNoCreado)
{
    bool resultado = false;
    // resultado stays false unless the step runs the rule and assigns it.
    EjecutarPasos(QStringLiteral("ValidaTCRegistraciones"), {[&] {
        resultado = reglas().EstadoPeriodoActual(Mensaje, lCierre, lCancelacion, lNoCreado);
    }}, {}, &con());
    return resultado;
}

QDate Lbc_Asiento::FechaHastaUltimoPeriodo()
{
    QDate r;
    EjecutarPasos(QStringLiteral("FechaHastaUltimoPeriodo"), {[&] { r = reglas().FechaHastaUltimoPeriodo(); }}, {}, &con());
    return r;
}

bool Lbc_Asiento::ExistenMovFueraPeriodo(const QString& Periodo, const QString& NFecha_Desde, const QString& NFecha_Hasta)
{
    bool r = false;
    EjecutarPasos(QStringLiteral("ExistenMovFueraPeriodo"),
                  {[&] { r = reglas().ExistenMovFueraPeriodo(Periodo, NFecha_Desde, NFecha_Hasta); }}, {}, &con());
    return r;
}

bool Lbc_Asiento::ValidaSubdiarioTC(const QString& Subdiario, const QString& TC)
{
    bool r = false;
    EjecutarPasos(QStringLiteral("ValidaSubdiarioTC"), {[&] { r = reglas().ValidaSubdiarioTC(Subdiario, TC); }}, {}, &con());
    return r;
}

void Lbc_Asiento::DatosComprobante(const QString& TC, QString& Suc, QString& Nro, QString& L)
{
    // Exactly one of the six letters: the column names are formed from it.
    const QString letra = texto::recortar(L).toUpper();
    // The letter is trimmed and uppercased before the check: " b " becomes "B", which is not in
    // kLetras, so the method returns with Suc, Nro and L untouched; "AB" fails on its size.
    if (letra.size() != 1 || !kLetras.contains(letra)) return;
    EjecutarPasos(QStringLiteral("DatosComprobante"), {[&] {
        // When the rules find no voucher data all three outputs are cleared, the letter too, so
        // the caller does not keep a letter without a branch and number.
        if (!reglas().DatosComprobante(TC, letra, Suc, Nro)) {
            Suc.clear();
            Nro.clear();
            L.clear();
            return;
        }
        // On success L is only trimmed, not uppercased; the uppercased copy was used just for the
        // query.
        L = texto::recortar(L);
    }}, {}, &con());
}

bool Lbc_Asiento::ValidaComprobante(const QString& TC, const QString& Sucursal, QString& Numero, const QString& Letra,
                                    QString& Mensaje, QString& MesOp, QString& NroAsiento)
{
    // The operator answers whether to move on to the next free number.
    auto pregunta = [](const QString& numeroOfrecido) {
        // The question yields true only on Yes; the rules decide whether and when to ask it.
        return dialogos().MsgBox(QStringLiteral("El Comprobante Duplicado, el nuevo numero es: ") + numeroOfrecido,
                                 plataforma::vbYesNo | plataforma::vbExclamation, QStringLiteral("Atencion")) == plataforma::vbYes;
    };
    // Errors are handled here rather than through EjecutarPasos: logged under the step name, shown
    // to the operator, and the method then returns false.
    try {
        return reglas().ValidaComprobante(TC, Sucursal, Numero, Letra, Mensaje, MesOp, NroAsiento, pregunta);
    } catch (const std::exception& e) {
        Utilidades::registrarDetalle(e, QStringLiteral("ValidaComprobante"));
        dialogos().MsgBox(descripcionDeError(e), plataforma::vbOKOnly, tituloAplicacion());
    }
    return false;
}

bool Lbc_Asiento::ComprobanteEntrada(const QString& TC)
{
    bool r = false;
    EjecutarPasos(QStringLiteral("ComprobanteEntrada"), {[&] { r = reglas().ComprobanteEntrada(TC); }}, {}, &con());
    return r;
}

bool Lbc_Asiento::AsientoResumenAnulado(const QString& Subdiario, const QString& NroAsiento_ConFomato)
{
    bool r = false;
    EjecutarPasos(QStringLiteral("AsientoResumenAnulado"), {[&] {
        r = reglas().AsientoResumenAnulado(Subdiario, NroAsiento_ConFomato);
        // The operator is warned only when the summary entry was already reversed; the true result
        // lets the caller stop.
        if (r)
            dialogos().MsgBox(QStringLiteral("Este Asiento Resumen ya fue Contrasentado!!!"),
                              plataforma::vbOKOnly | plataforma::vbCritical, tituloAplicacion());
    }}, {}, &con());
    return r;
}

bool Lbc_Asiento::ValidaTCRegistraciones(const QString& TC)
{
    bool r = false;
    EjecutarPasos(QStringLiteral("ValidaTCRegistraciones"), {[&] { r = reglas().ValidaTCRegistraciones(TC); }}, {}, &con());
    return r;
}

bool Lbc_Asiento::ExisteEnMVAsientos(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                                     const QVariant& Proveedor)
{
    bool r = false;
    EjecutarPasos(QStringLiteral("ValidaTCRegistraciones"),
                  {[&] { r = reglas().ExisteEnMVAsientos(TC, Suc, Nro, L, Proveedor); }}, {}, &con());
    return r;
}

qint16 Lbc_Asiento::SignoComprobante(const QString& TC)
{
    // Stays 0 if the step does not assign it.
    qint16 r = 0;
    EjecutarPasos(QStringLiteral("SignoComprobante"), {[&] { r = reglas().SignoComprobante(TC); }}, {}, &con());
    return r;
}

// A temporary facade over the caller's connection, used for this one call.
qint16 SignoComprobante(const QString& TC, Conexion& conexion) { return Lbc_Asiento(&conexion).SignoComprobante(TC); }

} // namespace vexa
