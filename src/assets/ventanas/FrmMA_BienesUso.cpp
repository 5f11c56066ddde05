/*
 * Window for the fixed-asset register with two uses, chosen by EsCargaInicial: the kardex lists
 * the assets of an account in FG_Bienes and opens one for changes or a new entry, and the initial
 * load goes straight to the data tab with a proposed new asset and an opening depreciation sheet
 * (FrmCalculo). The mode flags EsAlta, EsNovedad and EsBaja are set by the buttons, by Inicializa
 * and proponerCodigo, and by the field rules. Campo_Valida sends each box through aplicaRegla,
 * which evaluates bienes::TablaBien against the snapshot from estado() and applies the result.
 * ActualizaPlanilla decides whether the sheet shows, and SinPlanilla follows it. DatosValidos
 * reruns Campo_Valida over the boxes in a fixed order.
 */
#include "FrmMA_BienesUso.h"

#include "AjustesPrograma.h"
#include "Configuracion.h"
#include "ContextoEmpresa.h"
#include "Dialogos.h"
#include "Entorno.h"
#include "LBM_Common.h"
#include "Lectores.h"
#include "ListaConsulta.h"
#include "RegBienUso.h"
#include "GrabacionBienes.h"
#include "ReglasBienes.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace vexa {

using namespace plataforma;

namespace {

const QString kTitulo = QStringLiteral("Actualización de Bienes de Uso");
const QString kAviso = QStringLiteral("Aviso al Operador...");


QString recortar(const QString& s) { return texto::recortar(s); }
bool campoEs(const QString& campo, const char* nombre) { return texto::igual(campo, QString::fromLatin1(nombre)); }

} // namespace

void FrmMA_BienesUso::Form_Load()
{
    // At least 820 x 640, centered on the window's screen.
    resize(sizeHint().expandedTo(QSize(820, 640)));
    if (const QScreen* s = screen()) move(s->geometry().center() - rect().center());
    // The title suffix tells the initial load apart from the kardex.
    setWindowTitle(recortar(kTitulo) + (EsCargaInicial ? QStringLiteral(" - Carga Inicial de Datos") : QStringLiteral(" - Kardex -")));
    AplicarEstiloFormulario(this);
    ventanas::PreparaFormulario(this);
    // Cleared first, then arranged: the initial load opens as it stands after
    // each accepted asset (Inicializa, then Datos_CargaInicial through
    // Prepara_Pantalla), with the new number, today's date and the new-asset
    // mode the set-up proposes. Cleared last, it would blank them again.
    Inicializa();
    Prepara_Pantalla(EsCargaInicial);
}

void FrmMA_BienesUso::Form_Unload(int& cancel)
{
    cancel = 0;
    // Hidden first, then scheduled for deletion, which Qt defers until control returns to the
    // event loop.
    if (!EjecutarPasos(QStringLiteral("Unload"), {[this] { hide(); }, [this] { deleteLater(); }})) return;
}

// Enables or disables the asset box bound to the given field name.
void FrmMA_BienesUso::habilita(const char* campo, bool activo) { buso(QString::fromLatin1(campo))->setEnabled(activo); }

// codigoPropuesto_ keeps the proposed number so modoPorCodigo can tell it apart from a stored
// code; a proposal always puts the window in new-asset mode.
void FrmMA_BienesUso::proponerCodigo()
{
    codigoPropuesto_ = ctx_.configuracion().NuevoCodigoBien();
    buso(QStringLiteral("CODIGO"))->setText(codigoPropuesto_);
    EsAlta = true;
    EsNovedad = false;
    EsBaja = false;
}

void FrmMA_BienesUso::Datos_CargaInicial()
{
    EjecutarPasos(QStringLiteral("Datos_CargaInicial"),
                  {[this] {
                       // Every box is cleared and disabled first, and the later steps open only
                       // the ones the initial load types.
                       for (QLineEdit* t : txtbuso->cajas()) {
                           t->clear();
                           t->setEnabled(false);
                       }
                   },
                   [this] {
                       habilita("CODIGO", true);
                       buso(QStringLiteral("CODIGO"))->setReadOnly(true);
                   },
                   [this] {
                       habilita("CUENTA_CONTABLE", true);
                       habilita("FECHA_COMPRA", true);
                       // The purchase date starts as today.
                       buso(QStringLiteral("FECHA_COMPRA"))->setText(Utilidades::FechaATexto(plataforma::hoy()));
                   },
                   [this] {
                       for (const char* c : {"COSTO", "VIDA_UTIL", "UBICACION", "AFECTA", "PERIODO", "VALOR_RECUPERO"}) habilita(c, true);
                       buso(QStringLiteral("VALOR_RECUPERO"))->setText(QStringLiteral("0.00"));
                   },
                   [this] {
                       // The residual value is neither shown nor typed in the initial load.
                       LBLvALORrESIDUAL->hide();
                       buso(QStringLiteral("VALOR_RESIDUAL"))->hide();
                   },
                   [this] { habilita("DESCRIPCION", true); },
                   [this] { proponerCodigo(); },
                   // The proposed number is a new asset: its identification is open,
                   // and the keyboard starts in its account, the first box open on
                   // the screen (the identification comes next).
                   [this] {
                       habilita("SERIE", true);
                       buso(QStringLiteral("CUENTA_CONTABLE"))->setFocus();
                   },
                   [this] {
                       calculo(QStringLiteral("DEP_EJERCICIO"))->setEnabled(false);
                       calculo(QStringLiteral("DEP_ACUMULADA"))->setEnabled(true);
                   },
                   [this] {
                       // Retirement fields and the fixed coefficient apply only in the initial
                       // load.
                       if (!EsCargaInicial) return;
                       habilita("FECHA_BAJA", true);
                       habilita("MOTIVO", true);
                       calculo(QStringLiteral("COEFICIENTE"))->setEnabled(false);
                   },
                   [this] {
                       FrmCalculo->show();
                       lblDescPeriodo->setText(QStringLiteral("..."));
                   }},
                  {5}, &ctx_.con());
}

bool FrmMA_BienesUso::CargaFlexGrid()
{
    // Lists the assets of the account held in BienUso; column widths are multiples of the width of
    // 'Z'.
    const QString cuenta = BienUso.CuentaContable.texto();
    const auto filas = bienes::BienesDeCuenta(ctx_.con(), cuenta);
    const int w = fontMetrics().horizontalAdvance(QLatin1Char('Z'));
    FG_Bienes->setColumnCount(5);
    FG_Bienes->setHorizontalHeaderLabels({QStringLiteral("Línea"), QStringLiteral("Código"), QStringLiteral("Cuenta"),
                                          QStringLiteral("Descripción"), QStringLiteral("Fecha")});
    const int anchos[] = {6, 8, 15, 50, 12};
    for (int c = 0; c < 5; ++c) FG_Bienes->setColumnWidth(c, anchos[c] * w);
    // False when the account has no assets, before any row is filled; Prepara_Pantalla then opens
    // the data tab for a new asset.
    if (filas.empty()) return false;
    // Repaints are suspended while the rows are filled and turned back on at the end.
    FG_Bienes->setUpdatesEnabled(false);
    FG_Bienes->setRowCount(int(filas.size()));
    int n = 0;
    for (const bienes::BienListado& b : filas) {
        // The Line column counts from 1.
        const QString valores[] = {QString::number(n + 1), QString::number(b.codigo), b.cuenta, b.descripcionCuenta,
                                   Utilidades::FechaATexto(b.fechaCompra)};
        for (int c = 0; c < 5; ++c) FG_Bienes->setItem(n, c, new QTableWidgetItem(valores[c]));
        ++n;
    }
    FG_Bienes->setUpdatesEnabled(true);
    return true;
}

void FrmMA_BienesUso::Prepara_Pantalla(bool cargaInicial)
{
    // The initial load enables only the data tab (index 1) and keeps the sheet shown.
    if (cargaInicial) {
        FrmCalculo->show();
        SSTab1->setTabEnabled(1, true);
        SSTab1->setCurrentIndex(1);
        SSTab1->setTabEnabled(0, false);
        Datos_CargaInicial();
        frmBusoNovedades->setEnabled(true);
        return;
    }
    // In the kardex the list tab opens when the account has assets; otherwise the data tab opens
    // on a new asset and the sheet is hidden.
    if (CargaFlexGrid()) {
        SSTab1->setTabEnabled(0, true);
        SSTab1->setCurrentIndex(0);
        SSTab1->setTabEnabled(1, false);
    } else {
        SSTab1->setTabEnabled(1, true);
        SSTab1->setCurrentIndex(1);
        SSTab1->setTabEnabled(0, false);
        Habilita_BienDeUso(true);
        Asignar_Registro(true);
    }
    FrmCalculo->hide();
}

// nuevo is true for a new asset and false for a stored one. The accounts and percentages are never
// typed here; cost, residual value and period open only for a new asset in the initial load, and
// the retirement fields only for a stored one.
void FrmMA_BienesUso::Habilita_BienDeUso(bool nuevo)
{
    const bool carga = EsCargaInicial;
    habilita("CODIGO", carga);
    for (const char* c : {"CUENTA_CONTABLE", "CUENTA_EJERCICIO", "CUENTA_ACUMULADA", "PORCENTAJE", "NOVEDAD_PORCENTAJE", "NOVEDAD_ID"})
        habilita(c, false);
    for (const char* c : {"COSTO", "VALOR_RESIDUAL", "PERIODO"}) habilita(c, carga && nuevo);
    habilita("FECHA_REVALUACION", false);
    habilita("IMPORTE", false);
    if (!carga) {
        habilita("PERIODO_REVALUACION", false);
        LblMensajeDepreciable->hide();
    }
    for (const char* c : {"VIDA_UTIL", "UBICACION", "DESCRIPCION", "AFECTA"}) habilita(c, nuevo);
    habilita("FECHA_BAJA", !nuevo);
    habilita("MOTIVO", !nuevo);
    habilita("NOVEDAD_FECHA", carga);
    habilita("NOVEDAD_IMPORTE", carga);
    habilita("NOVEDAD_DETALLE", carga || !nuevo);
    if (carga) habilita("NOVEDAD_VIDA_UTIL", true);
    habilita("FECHA_COMPRA", carga && nuevo);
    // The purchase date is blanked in the initial load so it is typed again.
    if (carga) buso(QStringLiteral("FECHA_COMPRA"))->clear();
    habilita("VALOR_RECUPERO", nuevo);
    habilita("SERIE", nuevo);
    if (carga) {
        // In the initial load the improvements frame shows for an improvement or for any mode
        // other than a new asset.
        FrmBusoDatosCompra->setEnabled(EsNovedad || nuevo);
        frmBusoNovedades->setVisible(EsNovedad || !EsAlta);
    } else {
        frmBusoNovedades->hide();
        LblMensajeNovedad->hide();
        FrmCalculo->hide();
    }
}

// ---- field checks ----

void FrmMA_BienesUso::Campo_Valida(ArregloCajas& arreglo, int indice)
{
    QLineEdit* caja = arreglo[indice];
    if (!caja) return;
    const QString valor = recortar(caja->text());
    const QString campo = recortar(ArregloCajas::dataField(caja));
    // Outside a full check each edited box resets SinPlanilla before ActualizaPlanilla sets it
    // again.
    if (!ValidandoTodo) SinPlanilla = false;
    HayError = false;
    mensaje_.clear();
    try {
        if (texto::igual(arreglo.nombre(), QStringLiteral("txtbuso"))) {
            // An asset box goes through its rule only when the sheet and date checks pass.
            if (ActualizaPlanilla()) aplicaRegla(*txtbuso, valor, campo);
        } else if (!FrmCalculo->isHidden()) {
            aplicaRegla(*txtCalculo, valor, campo);
        }
    } catch (const ErrorVexa& e) {
        // A rule that could not be checked refuses the field.
        Utilidades::escribirLog(e, QStringLiteral("Campo_Valida"));
        rechaza(e.descripcion());
    } catch (const std::exception& e) {
        Utilidades::escribirLog(-1, QString::fromLocal8Bit(e.what()), QStringLiteral("Campo_Valida"));
        rechaza(QString::fromLocal8Bit(e.what()));
    }
    if (HayError) {
        dialogos().MsgBox(mensaje_, vbCritical, kAviso);
        // The refused box takes the focus; the depreciation accounts are not
        // typed but filled from the asset account, which takes it for them.
        QLineEdit* corregir = arreglo[indice];
        if (corregir && !corregir->isEnabled() && &arreglo == txtbuso &&
            (campoEs(campo, "CUENTA_EJERCICIO") || campoEs(campo, "CUENTA_ACUMULADA")))
            corregir = buso(QStringLiteral("CUENTA_CONTABLE"));
        if (corregir) corregir->setFocus();
    }
}

bool FrmMA_BienesUso::ActualizaPlanilla()
{
    QDate desde, hasta;
    // Start and end of the active fiscal year, used to place the typed dates.
    ctx_.configuracion().FechasEjercicio(int(ctx_.periodo()), desde, hasta);
    bool ok = true;
    if (EsAlta) {
        // For a new asset the sheet is hidden when the purchase year is the active one; in the
        // initial load it shows only for another year with a nonzero useful life.
        const bool activo = lectura::entero(buso(QStringLiteral("PERIODO"))->text()).o(0) == ctx_.periodo();
        if (activo) FrmCalculo->hide();
        const bool noDepreciable = lectura::decimal(buso(QStringLiteral("VIDA_UTIL"))->text()).o(0.0) == 0;
        if (EsCargaInicial) FrmCalculo->setVisible(!activo && !noDepreciable);
        // A useful life of 0 means no depreciation: the recovery value is closed and set to 0.00.
        habilita("VALOR_RECUPERO", !noDepreciable);
        if (noDepreciable) buso(QStringLiteral("VALOR_RECUPERO"))->setText(QStringLiteral("0.00"));
        const QDate compra = Utilidades::TextoAFecha(recortar(buso(QStringLiteral("FECHA_COMPRA"))->text()));
        // A purchase dated after the active year's end is refused.
        if (compra.isValid() && hasta.isValid() && compra > hasta)
            ok = rechaza(QStringLiteral("La fecha ingresada es mayor al ejercicio activo! "));
    } else if (EsNovedad) {
        const QDate f = Utilidades::TextoAFecha(recortar(buso(QStringLiteral("NOVEDAD_FECHA"))->text()));
        if (f.isValid() && desde.isValid() && hasta.isValid()) {
            // An improvement dated before the active year needs the sheet; one inside the year
            // hides it, and one after the year's end is refused.
            if (f < desde) {
                FrmCalculo->show();
            } else {
                FrmCalculo->hide();
                if (f > hasta) ok = rechaza(QStringLiteral("La fecha ingresada es mayor al ejercicio activo! "));
            }
        }
        if (ok) {
            const double vida = lectura::decimal(buso(QStringLiteral("NOVEDAD_VIDA_UTIL"))->text()).o(0.0);
            // The improvement's percentage follows from its useful life; a life of 0 or less also
            // hides the sheet.
            buso(QStringLiteral("NOVEDAD_PORCENTAJE"))->setText(bienes::PorcentajeDeVida(vida));
            if (vida <= 0) FrmCalculo->hide();
        }
    }
    // SinPlanilla is true exactly when the sheet ended up hidden.
    SinPlanilla = FrmCalculo->isHidden();
    return ok;
}

void FrmMA_BienesUso::modoPorCodigo()
{
    const auto codigo = bienes::CodigoBien(buso(QStringLiteral("CODIGO"))->text());
    // A code counts as stored only when it parses, differs from the proposed number and exists in
    // the table; keeping the proposal stays in new-asset mode.
    const bool existe = codigo && recortar(buso(QStringLiteral("CODIGO"))->text()) != codigoPropuesto_ &&
                        bienes::ExisteBien(ctx_.con(), *codigo);
    EsBaja = false;
    EsNovedad = existe;
    EsAlta = !existe;
    FrmCalculo->setEnabled(true);
    frmBusoNovedades->setEnabled(true);
}

bienes::EstadoFormulario FrmMA_BienesUso::estado()
{
    // Rules naming the sheet get txtCalculo; every other array gets txtbuso.
    bienes::EstadoFormulario e = estadoBase([this](bienes::Arreglo a) { return a == bienes::Arreglo::Planilla ? txtCalculo : txtbuso; });
    e.alta = EsAlta;
    e.novedad = EsNovedad;
    e.baja = EsBaja;
    e.cargaInicial = EsCargaInicial;
    e.validandoTodo = ValidandoTodo;
    e.mejorasOcultas = frmBusoNovedades->isHidden();
    e.codigoPropuesto = codigoPropuesto_;
    return e;
}

void FrmMA_BienesUso::ponerModo(bienes::Modo m)
{
    switch (m) {
    // Ninguno leaves the flags as they are; PorCodigo decides from the typed code.
    case bienes::Modo::Ninguno: return;
    case bienes::Modo::PorCodigo: modoPorCodigo(); return;
    case bienes::Modo::Alta:
    case bienes::Modo::Existente:
    case bienes::Modo::Baja: break;
    }
    EsAlta = m == bienes::Modo::Alta;
    EsNovedad = m == bienes::Modo::Existente;
    EsBaja = m == bienes::Modo::Baja;
    // Only a retirement disables the sheet and the improvements frame; the other modes leave their
    // enabling as it was.
    if (!EsBaja) return;
    FrmCalculo->setEnabled(false);
    frmBusoNovedades->setEnabled(false);
}

bool FrmMA_BienesUso::aplicaRegla(ArregloCajas& arreglo, const QString& valor, const QString& campo)
{
    const auto a = &arreglo == txtbuso ? bienes::Arreglo::Bien : bienes::Arreglo::Planilla;
    const auto r = reglaDe(bienes::TablaBien(), a, arreglo, valor, campo, estado());
    // A field with no rule is accepted.
    if (!r) return true;
    // The code is proposed before the pass check, so even a refused rule can put the window back
    // in new-asset mode.
    if (r->proponerCodigo) proponerCodigo();
    if (!r->pasa()) return rechaza(r->mensaje);
    ponerModo(r->modo);
    if (r->codigo) CodigoValidado = true;
    if (r->cargar) {
        // Enabling follows the new mode, and only a stored asset is loaded from the database.
        Habilita_BienDeUso(r->modo == bienes::Modo::Alta);
        if (r->modo == bienes::Modo::Existente) AsignarDatosBien();
    }
    if (r->descripcionPeriodo) lblDescPeriodo->setText(*r->descripcionPeriodo);
    if (r->depEjercicio) CalculaDepEjercicio();
    // When the rule asks, the field's result is that of the sheet and date checks.
    return r->planilla ? ActualizaPlanilla() : true;
}

void FrmMA_BienesUso::CalculaDepEjercicio()
{
    const qint64 meses = lectura::entero(calculo(QStringLiteral("PERIODO_CALCULO"))->text()).o(0);
    // For a new asset the base is cost minus recovery value; otherwise it is the improvement
    // amount.
    const Moneda base = EsAlta ? Utilidades::TextoAMoneda(buso(QStringLiteral("COSTO"))->text()) -
                                     Utilidades::TextoAMoneda(buso(QStringLiteral("VALOR_RECUPERO"))->text())
                               : Utilidades::TextoAMoneda(buso(QStringLiteral("NOVEDAD_IMPORTE"))->text());
    const double coef = lectura::decimal(calculo(QStringLiteral("COEFICIENTE"))->text()).o(0.0);
    // The percentage is 0 when neither a new asset nor an improvement is being entered.
    const double p = EsAlta      ? lectura::decimal(buso(QStringLiteral("PORCENTAJE"))->text()).o(0.0)
                     : EsNovedad ? lectura::decimal(buso(QStringLiteral("NOVEDAD_PORCENTAJE"))->text()).o(0.0)
                                 : 0.0;
    calculo(QStringLiteral("DEP_EJERCICIO"))->setText(bienes::CalculaDepEjercicio(base, coef, p, meses).texto(2));
}

// ---- loading and lookups ----

void FrmMA_BienesUso::AsignarDatosBien()
{
    Conexion& con = ctx_.con();
    // Shared by the steps: empty when the code does not parse or is not stored.
    std::optional<Fila> f;
    auto caja = [this](const char* c) { return buso(QString::fromLatin1(c)); };
    EjecutarPasos(
        QStringLiteral("AsignarDatosBien"),
        {[&] {
             const auto codigo = bienes::CodigoBien(caja("CODIGO")->text());
             if (codigo) f = bienes::LeerBien(con, *codigo);
         },
         [&] {
             // For an asset not yet stored only the depreciation accounts are filled, from the
             // typed asset account.
             if (!f) {
                 // Not stored: the depreciation accounts of the typed asset account.
                 const auto deps = bienes::CuentasDeDepreciacion(con, caja("CUENTA_CONTABLE")->text());
                 caja("CUENTA_EJERCICIO")->setText(deps.ejercicio);
                 caja("CUENTA_ACUMULADA")->setText(deps.acumulada);
                 return;
             }
             auto textoDe = [&](const char* c) { return recortar(f->texto(QString::fromLatin1(c))); };
             auto fecha = [&](const char* c) { return Utilidades::FechaATexto(f->fecha(QString::fromLatin1(c))); };
             auto importe = [&](const char* c) {
                 return f->esNulo(QString::fromLatin1(c)) ? QString() : f->moneda(QString::fromLatin1(c)).texto(2);
             };
             auto numero = [&](const char* c) {
                 // Up to 15 significant digits with no trailing zeros: 10 shows as "10".
                 return f->esNulo(QString::fromLatin1(c)) ? QString() : QString::number(f->doble(QString::fromLatin1(c)), 'g', 15);
             };
             caja("CUENTA_CONTABLE")->setText(textoDe("CUENTA_CONTABLE"));
             caja("CUENTA_EJERCICIO")->setText(textoDe("CUENTA_EJERCICIO"));
             caja("CUENTA_ACUMULADA")->setText(textoDe("CUENTA_ACUMULADA"));
             caja("FECHA_COMPRA")->setText(fecha("FECHA_COMPRA"));
             caja("COSTO")->setText(importe("COSTO"));
             caja("VALOR_RESIDUAL")->setText(importe("VALOR_RESIDUAL"));
             caja("FECHA_REVALUACION")->setText(fecha("FECHA_REVALUACION"));
             caja("IMPORTE")->setText(importe("IMPORTE"));
             caja("VIDA_UTIL")->setText(numero("VIDA_UTIL"));
             caja("PORCENTAJE")->setText(textoDe("PORCENTAJE"));
             caja("UBICACION")->setText(textoDe("UBICACION"));
             caja("AFECTA")->setText(textoDe("AFECTA"));
             caja("DESCRIPCION")->setText(textoDe("DESCRIPCION"));
             caja("VALOR_RECUPERO")->setText(importe("VALOR_RECUPERO"));
             caja("SERIE")->setText(textoDe("SERIE"));
             caja("PERIODO")->setText(numero("PERIODO"));
         },
         [&] {
             // The next improvement number is proposed only for a stored asset in the initial
             // load.
             if (f && EsCargaInicial)
                 caja("NOVEDAD_ID")->setText(recortar(ctx_.configuracion().IdMejoraBien(recortar(caja("CODIGO")->text()))));
         },
         [&] {
             // Acceptance is enabled only once a stored asset has been loaded.
             if (f) CmdBusoAceptar->setEnabled(true);
         }},
        {}, &con);
}

// ---- reset, commands and acceptance ----

void FrmMA_BienesUso::Inicializa()
{
    // The flags are cleared for both uses; in the kardex the code box stays disabled and nothing
    // more is reset.
    EsAlta = false;
    EsNovedad = false;
    EsBaja = false;
    ValidandoTodo = false;
    QLineEdit* codigo = buso(QStringLiteral("CODIGO"));
    codigo->setEnabled(EsCargaInicial);
    codigo->setReadOnly(true);
    if (!EsCargaInicial) return;
    txtCalculo->LimpiaCampos();
    txtbuso->LimpiaCampos();
    buso(QStringLiteral("VALOR_RECUPERO"))->setText(QStringLiteral("0.00"));
    buso(QStringLiteral("COSTO"))->setText(QStringLiteral("0.00"));
    habilita("COSTO", true);
    buso(QStringLiteral("IMPORTE"))->setText(QStringLiteral("0.00"));
    for (const char* c : {"COSTO_INICIO", "DEP_EJERCICIO", "DEP_ACUMULADA"}) calculo(QString::fromLatin1(c))->setText(QStringLiteral("0.00"));
    // The coefficient starts at 1, so CA_VC equals the starting cost until it is changed.
    calculo(QStringLiteral("COEFICIENTE"))->setText(QStringLiteral("1"));
    FrmCalculo->hide();
}

bool FrmMA_BienesUso::DatosValidos()
{
    ValidandoTodo = true;
    HayError = false;
    // Box by box in index order, but the asset account before the two
    // depreciation accounts it fills: an account typed and left with Tab has
    // not filled them yet.
    auto orden = [this](ArregloCajas& a) {
        // Indices 0..n-1, with the asset account moved ahead of the first depreciation account:
        // account at 5 and depreciation accounts at 2 and 3 gives 0, 1, 5, 2, 3, 4, 6 and so on.
        // Nothing moves when either index is negative.
        std::vector<int> r(size_t(a.cantidad()));
        std::iota(r.begin(), r.end(), 0);
        if (&a != txtbuso) return r;
        const int cuenta = a.IndiceCampo(QStringLiteral("CUENTA_CONTABLE"));
        const int primera = std::min(a.IndiceCampo(QStringLiteral("CUENTA_EJERCICIO")), a.IndiceCampo(QStringLiteral("CUENTA_ACUMULADA")));
        if (cuenta > primera && primera >= 0) {
            r.erase(r.begin() + cuenta);
            r.insert(r.begin() + primera, cuenta);
        }
        return r;
    };
    auto recorre = [this, &orden](ArregloCajas& a, bool soloVisibles) {
        for (int i : orden(a)) {
            // With soloVisibles, boxes hidden in this window are skipped.
            if (soloVisibles && !a[i]->isVisibleTo(this)) continue;
            Campo_Valida(a, i);
            // The check stops at the first refused box, which has already taken the focus.
            if (HayError) return false;
        }
        return true;
    };
    if (EsAlta) {
        // The sheet, when shown, is stored too: it is checked after the asset.
        if (recorre(*txtbuso, false) && FrmCalculo->isVisibleTo(this)) recorre(*txtCalculo, true);
    } else if (!buso(QStringLiteral("FECHA_BAJA"))->text().isEmpty()) {
        // A retirement needs its reason as well as its date.
        Campo_Valida(*txtbuso, txtbuso->IndiceCampo(QStringLiteral("FECHA_BAJA")));
        if (!HayError) Campo_Valida(*txtbuso, txtbuso->IndiceCampo(QStringLiteral("MOTIVO")));
    } else {
        // For a stored asset the sheet is checked first, then the visible asset boxes.
        if (recorre(*txtCalculo, false)) recorre(*txtbuso, true);
    }
    return !HayError;
}

bool FrmMA_BienesUso::PermiteCalcularDep(int anios, qint64 codigoBien)
{
    // Without a closed year both stay 0.
    qint64 ultimoCerrado = 0, periodoCompra = 0;
    try {
        // Last closed year by latest end date, then highest PERIODO; purchase year of the stored
        // asset, or the typed one when the asset is not stored.
        const auto f = ctx_.con().PrimeraFila(
            QStringLiteral("SELECT (SELECT PERIODO FROM MV_EJERCICIOS WHERE CERRADO = 1 "
                           "ORDER BY [FECHA HASTA] DESC, PERIODO DESC LIMIT 1) AS CERRADO, "
                           "(SELECT PERIODO FROM MA_BIENES WHERE CODIGO = ?) AS COMPRA"),
            {codigoBien});
        if (f && !f->esNulo(QStringLiteral("CERRADO"))) {
            ultimoCerrado = f->entero(QStringLiteral("CERRADO"));
            periodoCompra = f->esNulo(QStringLiteral("COMPRA")) ? lectura::entero(buso(QStringLiteral("PERIODO"))->text()).o(0)
                                                                : f->entero(QStringLiteral("COMPRA"));
        }
    } catch (const std::exception& e) {
        Utilidades::ManejaError(e, QStringLiteral("PermiteCalcularDep"));
        // The error is reported and depreciation is not allowed.
        return false;
    }
    // Allowed when at most anios years lie strictly between purchase and last closed year:
    // purchase 2 and closed 5 gives 5 - 2 - 1 = 2. With no closed year both are 0 and the result
    // is -1.
    return ultimoCerrado - periodoCompra - 1 <= anios;
}

void FrmMA_BienesUso::muestraDatos()
{
    SSTab1->setTabEnabled(1, true);
    SSTab1->setCurrentIndex(1);
    SSTab1->setTabEnabled(0, false);
}

void FrmMA_BienesUso::muestraLista()
{
    SSTab1->setTabEnabled(0, true);
    SSTab1->setCurrentIndex(0);
    SSTab1->setTabEnabled(1, false);
}

void FrmMA_BienesUso::CmdAlta_Click()
{
    // The proposed code is also kept as text so that modoPorCodigo treats it as new.
    BienUso.Codigo = ctx_.configuracion().NuevoCodigoBien();
    codigoPropuesto_ = BienUso.Codigo.texto();
    muestraDatos();
    EsAlta = true;
    EsNovedad = false;
    Habilita_BienDeUso(true);
    Asignar_Registro(true);
    buso(QStringLiteral("SERIE"))->setFocus();
}

void FrmMA_BienesUso::CmdModificar_Click()
{
    const int fila = FG_Bienes->currentRow();
    const QTableWidgetItem* item = fila >= 0 ? FG_Bienes->item(fila, 1) : nullptr;
    // The code column of the selected row; no selection or a non-numeric code gives 0 and the
    // message.
    const qint64 valor = item ? lectura::entero(item->text()).o(0) : 0;
    if (valor == 0) {
        dialogos().MsgBox(QStringLiteral("Debe seleccionar el Bien de Uso a Modificar"), vbExclamation, QStringLiteral("Error de Carga!"));
        return;
    }
    EsNovedad = true;
    EsAlta = false;
    muestraDatos();
    Habilita_BienDeUso(false);
    const QString codigo = QString::number(valor);
    buso(QStringLiteral("CODIGO"))->setText(codigo);
    BienUso.Codigo = codigo;
    Asignar_Registro(false);
    // Written again so the box holds the selected code when AsignarDatosBien reads it.
    buso(QStringLiteral("CODIGO"))->setText(codigo);
    AsignarDatosBien();
    FrmCalculo->hide();
    resize(width(), sizeHint().height()); // keeps the width: only the hidden frames go
}

void FrmMA_BienesUso::CmdBusoCancelar_Click()
{
    if (!EsCargaInicial) {
        muestraLista();
        FG_Bienes->setFocus();
        resize(width(), sizeHint().height()); // keeps the width: only the hidden frames go
        return;
    }
    // The initial load asks only once a code has been validated, with No as the default button.
    if (CodigoValidado && dialogos().MsgBox(QStringLiteral("¿Está seguro de abandonar la carga de datos?"),
                                            vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("Atención!!!")) != vbYes)
        return;
    int cancel = 0;
    Form_Unload(cancel);
}

void FrmMA_BienesUso::CmdCancelar_Click()
{
    int cancel = 0;
    Form_Unload(cancel);
}

} // namespace vexa
