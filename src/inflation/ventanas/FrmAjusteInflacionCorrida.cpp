// The adjustment entry window: generating the entry and saving it.
#include "FrmAjusteInflacion.h"

#include "Conexion.h"
#include "ContextoEmpresa.h"
#include "ControlesFormulario.h"
#include "Dialogos.h"
#include "GrillaEditable.h"
#include "ProgresoVentana.h"
#include "UtilTeb.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace vexa {

using namespace plataforma;
using texto::recortar;

namespace {

const QString kAviso = QStringLiteral("Aviso al operador");

// The generation's progress box (with its cancel button); each step is also
// told to the window's listeners.
class ProgresoAjuste : public ProgresoVentana {
public:
    explicit ProgresoAjuste(FrmAjusteInflacion& w) : ProgresoVentana(&w, true, true), w_(w) {}
    bool Actualizar(qint64 hecho, const QString& texto) override
    {
        emit w_.pasoGeneracion(texto);
        return ProgresoVentana::Actualizar(hecho, texto);
    }

private:
    FrmAjusteInflacion& w_;
};

} // namespace

void FrmAjusteInflacion::bloquear(bool bloqueada)
{
    FrmCabecera->setAttribute(Qt::WA_TransparentForMouseEvents, bloqueada);
}

void FrmAjusteInflacion::CmdGenerar_Click()
{
    if (corriendo()) return;
    // The months as proposed: a year already adjusted to its closing month
    // leaves the first month past the last one and is refused here.
    for (const char* n : {"PERIODO_DESDE", "PERIODO_HASTA"}) {
        const int i = indiceCampo(QString::fromLatin1(n));
        ValidaCampo((*TxtFields)[i], i, true);
        if (HayError) return;
    }
    PeriodoDesde = recortar(campo(QStringLiteral("PERIODO_DESDE"))->text());
    PeriodoHasta = recortar(campo(QStringLiteral("PERIODO_HASTA"))->text());
    const ajuste::PedidoAjuste pedido{lectura::mesAnio(PeriodoDesde).o(MesAnio{}), lectura::mesAnio(PeriodoHasta).o(MesAnio{}),
                                      recortar(campo(QStringLiteral("CTA_REI"))->text())};
    // The lines of an earlier run go now: a run that keeps none (cancelled,
    // refused, a missing index) leaves nothing to save nor its amount.
    Lineas.clear();
    MostrarLineas();
    ActualizaTotales();
    UtilTeb1->setHabilitado(QStringLiteral("GRABAR"), false);
    campo(QStringLiteral("CABIMPORTE"))->clear();

    ajuste::ResultadoAjuste r;
    correr([&] {
        ProgresoAjuste progreso(*this);
        auto confirmar = [&progreso] {
            return ventanas::ConfirmarCancelar(progreso, ajuste::kPreguntaCancelar, vbYesNo | vbQuestion, QString());
        };
        r = ajuste::GenerarAjuste(ctx_, pedido, progreso, confirmar);
    });

    using Fin = ajuste::ResultadoAjuste::Fin;
    switch (r.fin) {
    case Fin::Completa:
        break;
    case Fin::SinMovimientos:
        dialogos().MsgBox(r.mensaje.isEmpty() ? ajuste::kMensajeSinMovimientos : r.mensaje, vbInformation, kAviso);
        DatosModificados = false;
        Inicializa();
        return;
    case Fin::Cancelada:
        // A stopped run keeps no line: the header stays and may generate again.
        return;
    case Fin::FaltaIndice:
    case Fin::Error:
        dialogos().MsgBox(r.mensaje, vbOKOnly, QString());
        return;
    case Fin::Rechazada:
        dialogos().MsgBox(r.mensaje, vbExclamation, kAviso);
        return;
    }

    Lineas = std::move(r.lineas);
    MostrarLineas();
    ActualizaTotales();
    UtilTeb1->setHabilitado(QStringLiteral("GRABAR"), !Lineas.empty());
    Moneda debe, haber;
    Totales(debe, haber);
    if (debe == haber) campo(QStringLiteral("CABIMPORTE"))->setText(txtTotal[0]->text());
    if (!debe.esCero()) {
        CmdGenerar->setEnabled(false);
        QLineEdit* detalle = campo(QStringLiteral("DETALLE"));
        detalle->setEnabled(true);
        detalle->setFocus(Qt::OtherFocusReason);
        // The concept takes the focus, and with it its focus rule ("&Generar"
        // follows the result account). The platform delivers the focus-in only
        // to an active window, and not at all when the concept had the focus
        // already: the rule runs here, so the window ends in the same state
        // every time (a later focus-in finds it so already).
        TxtFields_GotFocus(indiceCampo(QStringLiteral("DETALLE")));
    } else {
        dialogos().MsgBox(ajuste::kMensajeSinMovimientos, vbInformation, kAviso);
        DatosModificados = false;
        Inicializa();
    }
}

void FrmAjusteInflacion::GrabarAsiento()
{
    HayError = false;
    const auto texto = [this](const char* n) { return campo(QString::fromLatin1(n))->text(); };
    ajuste::CabeceraAjuste c;
    c.fecha = texto("FECHA");
    c.tc = recortar(texto("TC"));
    c.sucursal = texto("SUCURSAL");
    c.numero = texto("NUMERO");
    c.letra = texto("LETRA");
    c.detalle = recortar(texto("DETALLE"));
    c.periodoHasta = recortar(texto("PERIODO_HASTA"));
    // Only a committed save leaves HayError false.
    HayError = true;
    try {
        ventanas::ConCursorEspera cursor;
        ajuste::GrabarAjuste(ctx_, c, Lineas);
        HayError = false;
    } catch (const ajuste::ErrorConversionAjuste& e) {
        const int i = indiceCampo(e.campo());
        const QString nombre = i >= 0 ? ArregloCajas::tag((*TxtFields)[i]) + QLatin1Char('/') + ArregloCajas::dataField((*TxtFields)[i])
                                      : QLatin1Char('/') + e.campo();
        dialogos().MsgBox(QStringLiteral("Verifique las siguientes opciones: \r\n\r\n"
                                         "1) Ha ingresado letras donde debe ingresar numeros\r\n"
                                         "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\n"
                                         "En el campo: ") + nombre,
                          vbCritical, QStringLiteral("Error en conversion de datos"));
    } catch (const ErrorBD& e) {
        Utilidades::registrarDetalle(e, QStringLiteral("Grabar"));
        dialogos().MsgBox(e.descripcion() + QStringLiteral(" Grabación abortada! "), vbOKOnly, QString());
    } catch (const ErrorVexa& e) {
        // A refusal: nothing was written.
        dialogos().MsgBox(e.descripcion(), vbInformation, kAviso);
    } catch (const std::exception& e) {
        Utilidades::registrarDetalle(e, QStringLiteral("Grabar"));
        dialogos().MsgBox(descripcionDeError(e) + QStringLiteral(" Grabación abortada! "), vbOKOnly, QString());
    }
}

bool FrmAjusteInflacion::grabarDesdeLaBarra()
{
    bool correcto = false;
    ValidaTotales(correcto);
    if (!correcto) return false;
    GrabarAsiento();
    if (HayError) return false;
    DatosModificados = false;
    Inicializa();
    HabilitaCabecera(false);
    dialogos().MsgBox(QStringLiteral("Proceso Completo!"), vbInformation, QStringLiteral("Proceso Completo"));
    close();
    return true;
}

} // namespace vexa
