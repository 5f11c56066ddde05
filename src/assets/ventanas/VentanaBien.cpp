/*
 * Holds what the asset windows share: the five frames, the asset and sheet box arrays, box
 * placement from definition tables, the focus chain, the lookups and the field-rule dispatch. A
 * derived window builds frames with construirMarcos, fills them with ponerCajas, chains focus with
 * encadenarComoSeVe and hooks boxes with atenderCajas; campos_ then calls validaCaja, which the
 * derived window overrides along with marcarError. reglaDe finds a box's rule, writes its result
 * to boxes and frames, and leaves the message in mensaje_, which rechaza also sets.
 */
#include "VentanaBien.h"

#include "Configuracion.h"
#include "ContextoEmpresa.h"
#include "Entorno.h"
#include "ListaConsulta.h"
#include "Utilidades.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QSet>

#include <algorithm>

namespace vexa {

VentanaBien::VentanaBien(ContextoEmpresa& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), consultas_(ctx.con(), ctx.configuracion()), campos_(this, ctx.soloMayusculas)
{
    // txtNov is left to the derived window.
    txtbuso = new ArregloCajas(QStringLiteral("txtbuso"), this);
    txtCalculo = new ArregloCajas(QStringLiteral("txtCalculo"), this);
}

VentanaBien::~VentanaBien() = default;

std::array<QGridLayout*, 5> VentanaBien::construirMarcos(QWidget* padre)
{
    auto marco = [&](QGroupBox*& g, const char* nombre, const QString& caption) {
        g = new QGroupBox(caption, padre);
        g->setObjectName(QString::fromLatin1(nombre));
        return new QGridLayout(g);
    };
    // The order is fixed: header, purchase, additional, improvement, sheet. Callers index the
    // returned array by it.
    return {marco(frmBusoCabecera, "frmBusoCabecera", QString()), marco(FrmBusoDatosCompra, "FrmBusoDatosCompra", QString()),
            marco(FrmBusoDatosAdic, "FrmBusoDatosAdic", QString()),
            marco(frmBusoNovedades, "frmBusoNovedades", QStringLiteral("Mejoras sobre el Bien de Uso")),
            marco(FrmCalculo, "FrmCalculo", QStringLiteral("Planilla de Cálculo: Depreciación Bienes de Uso"))};
}

void VentanaBien::anchoSegunLargo(QLineEdit* caja, int largo)
{
    // Examples: largo 0 gives room for 12 digits, 10 gives 10, and 250 is capped at 20.
    const int caracteres = largo <= 0 ? 12 : std::min(largo, 20);
    const QFontMetrics m(caja->font());
    // The box's own frame and margins: what its smallest size leaves around one character.
    const int marco = std::max(0, caja->minimumSizeHint().width() - m.maxWidth());
    caja->setMinimumWidth(m.horizontalAdvance(QString(caracteres, u'0')) + marco);
}

std::vector<QLabel*> VentanaBien::ponerCajas(ArregloCajas& a, std::span<const DefCaja> defs, std::span<QGroupBox* const> marcos,
                                             std::span<QGridLayout* const> lugares, std::span<const int> columnas)
{
    // Rows are counted per frame, so each frame's grid starts at row 0.
    std::vector<int> filas(marcos.size(), 0);
    std::vector<QLabel*> etiquetas;
    for (const DefCaja& d : defs) {
        // d.marco indexes marcos, lugares and columnas alike; each must have an entry for every
        // frame a definition names.
        QLineEdit* t = a.agregar(marcos[size_t(d.marco)], {QString::fromLatin1(d.campo), QString::fromLatin1(d.tag), d.largo, d.derecha});
        anchoSegunLargo(t, d.largo);
        if (d.filtro) t->setProperty(ControlesFormulario::propiedadFiltro(), QString::fromLatin1(d.filtro));
        // A box without caption still joins the array but stays hidden and takes no grid cell. The
        // null label keeps the result aligned with defs.
        if (!d.caption) {
            t->hide();
            etiquetas.push_back(nullptr);
            continue;
        }
        // Example with two columns: the third captioned box of a frame has n = 2, so its label
        // goes to row 1, column 0 and the box to row 1, column 1.
        const int n = filas[size_t(d.marco)]++, c = columnas[size_t(d.marco)];
        auto* e = new QLabel(QString::fromUtf8(d.caption), marcos[size_t(d.marco)]);
        e->setBuddy(t);
        lugares[size_t(d.marco)]->addWidget(e, n / c, (n % c) * 2);
        lugares[size_t(d.marco)]->addWidget(t, n / c, (n % c) * 2 + 1);
        etiquetas.push_back(e);
    }
    return etiquetas;
}

namespace {
// The controls a layout places, in reading order: a grid by its cells, row by
// row and left to right (an item spanning cells where it begins), any other
// layout in its own order. A widget that takes no focus is looked into
// (a frame, a stack of pages) through its layout.
void enOrdenDeLectura(const QLayout* l, std::vector<QWidget*>& r)
{
    auto tomar = [&r](QLayoutItem* it) {
        if (QWidget* w = it->widget()) {
            if (w->focusPolicy() & Qt::TabFocus) r.push_back(w);
            else if (w->layout()) enOrdenDeLectura(w->layout(), r);
        } else if (const QLayout* sub = it->layout()) {
            enOrdenDeLectura(sub, r);
        }
    };
    if (auto* g = qobject_cast<const QGridLayout*>(l)) {
        // A spanning item is found at every cell it covers; vistos keeps only the first.
        QSet<const QLayoutItem*> vistos;
        for (int f = 0; f < g->rowCount(); ++f)
            for (int c = 0; c < g->columnCount(); ++c)
                if (QLayoutItem* it = g->itemAtPosition(f, c); it && !vistos.contains(it)) {
                    vistos.insert(it);
                    tomar(it);
                }
        return;
    }
    for (int i = 0; i < l->count(); ++i) tomar(l->itemAt(i));
}
} // namespace

void VentanaBien::encadenarComoSeVe(const QLayout* disposicion, std::initializer_list<QWidget*> despues)
{
    std::vector<QWidget*> orden;
    // A null layout leaves only the widgets in despues.
    if (disposicion) enOrdenDeLectura(disposicion, orden);
    orden.insert(orden.end(), despues.begin(), despues.end());
    // Each neighbouring pair is linked; with fewer than two widgets nothing is set.
    for (size_t i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
}

void VentanaBien::registrarConsultas(const QString& sqlCuentas, const QString& selectBienes)
{
    // A blank choice becomes no choice, so the box keeps its text.
    auto elegido = [](const QString& t) { return texto::recortar(t).isEmpty() ? std::nullopt : std::optional<QString>(texto::recortar(t)); };
    campos_.consulta(QStringLiteral("MA_CUENTAS"), [this, sqlCuentas, elegido](QLineEdit*) {
        return elegido(plataforma::listaConsulta().Elegir(ctx_.con(), QStringLiteral("Cuentas de Bienes de Uso"), QStringLiteral("CODIGO"),
                                                          sqlCuentas));
    });
    // The assets not retired, of the typed asset account when there is one.
    campos_.consulta(QStringLiteral("MA_BIENES"), [this, selectBienes, elegido](QLineEdit*) {
        const QString cuenta = texto::recortar(buso(QStringLiteral("CUENTA_CONTABLE"))->text());
        // selectBienes must contain no WHERE of its own, since one is appended. With an account
        // typed the tail reads CUENTA_CONTABLE = ? AND FECHA_BAJA IS NULL ORDER BY CODIGO, the
        // account bound as a parameter.
        QString sql = selectBienes + QStringLiteral(" WHERE ");
        Params p;
        if (!cuenta.isEmpty()) {
            sql += QStringLiteral("CUENTA_CONTABLE = ? AND ");
            p << cuenta;
        }
        sql += QStringLiteral("FECHA_BAJA IS NULL ORDER BY CODIGO");
        return elegido(plataforma::listaConsulta().Elegir(ctx_.con(), QStringLiteral("Bienes de Uso"), QStringLiteral("CODIGO"), sql, p));
    });
    // The picker opens on the box's date; closed without one it leaves the box as it is.
    campos_.consulta(QStringLiteral("FECHA"), [](QLineEdit* caja) { return Utilidades::Calendario(caja->text()); });
}

bool VentanaBien::rechaza(const QString& mensaje)
{
    // Returning false lets a rule check end with return rechaza(...).
    marcarError();
    mensaje_ = mensaje;
    return false;
}

namespace {
// The sheet's boxes: the register's data field, the change window's, caption, lookup, max, filter.
struct CajaHoja {
    const char* registro;
    const char* cambio;
    const char* caption;
    const char* tag;
    int largo;
    const char* filtro;
};
const CajaHoja kHoja[] = {
    {"PERIODO_CALCULO", "PERIODO_DE_CALCULO", "Cantidad de Meses ", "", 0, "NUMERO"},
    {"COSTO_INICIO", "COSTO", "Costo Incio Ejercicio:", "", 0, "NUMERO"},
    {"COEFICIENTE", "COEFICIENTE", "Coeficiente", "", 0, "NUMERO"},
    {"DEP_EJERCICIO", "DEP_EJERCICIO", "Depreciación Ejercicio:", "", 0, "NUMERO"},
    {"dep_acumulada", "dep_acumulada", "Depreciación Acumulada:", "", 0, "NUMERO"},
    {"FECHA_CIERRE", "FECHA_CIERRE", "Fecha Cierre (Ult.Ejerc)", "FECHA", 10, "FECHA"},
};
} // namespace

std::vector<VentanaBien::DefCaja> VentanaBien::cajasPlanilla(bool cambio)
{
    // Each window's order: months, then cost and coefficient as it reads them,
    // the closing date and the two depreciations.
    const int registro[] = {0, 1, 2, 3, 4, 5}, modificacion[] = {0, 2, 1, 5, 3, 4};
    std::vector<DefCaja> r;
    // With cambio the order is months, coefficient, cost, closing date, the year's and the
    // accumulated depreciation, so a two-column frame pairs months with coefficient on row 0.
    for (int i : cambio ? std::span<const int>(modificacion) : std::span<const int>(registro)) {
        const CajaHoja& h = kHoja[i];
        const bool numero = QLatin1String(h.filtro) == QLatin1String("NUMERO");
        // Every sheet box goes to frame 0. The register window right-aligns all of them; the
        // change window only the NUMERO ones, so its closing date stays left-aligned.
        r.push_back({cambio ? h.cambio : h.registro, h.tag, h.largo, 0, h.caption, h.filtro, !cambio || numero});
    }
    return r;
}

std::function<bool(int)> VentanaBien::valida(ArregloCajas& a)
{
    // a is captured by reference and must outlive the returned function. The call goes through the
    // virtual validaCaja.
    return [this, &a](int i) { return validaCaja(a, i); };
}

void VentanaBien::atenderCajas(std::function<void(int)> alEntrarBien, QStringList sinSeleccionBien)
{
    campos_.atender(
        *txtbuso, valida(*txtbuso), [this] { ConsultarCampo(); },
        [this, alEntrarBien](int i) {
            // The -2 marks the other array as not current, so ConsultarCampo acts only when an
            // asset box was entered last.
            IndiceBuso = i;
            IndiceCalculo = -2;
            if (alEntrarBien) alEntrarBien(i);
        },
        std::move(sinSeleccionBien));
    campos_.atender(*txtCalculo, valida(*txtCalculo), nullptr, [this](int i) {
        IndiceCalculo = i;
        IndiceBuso = -2;
    });
}

void VentanaBien::ConsultarCampo()
{
    if (IndiceBuso >= 0) campos_.Consultar(*txtbuso, IndiceBuso);
}

bienes::EstadoFormulario VentanaBien::estadoBase(std::function<ArregloCajas*(bienes::Arreglo)> arreglo)
{
    bienes::EstadoFormulario e;
    e.consultas = &consultas_;
    // Box text is read, trimmed, when a rule asks for it, from whichever array the derived window
    // maps the enum to.
    e.texto = [arreglo](bienes::Arreglo a, const QString& c) { return texto::recortar(arreglo(a)->campo(c)->text()); };
    e.hoy = plataforma::hoy();
    ctx_.configuracion().FechasEjercicio(int(ctx_.periodo()), e.desdeEjercicio, e.hastaEjercicio);
    return e;
}

std::optional<bienes::Resultado> VentanaBien::reglaDe(std::span<const bienes::ReglaCampo> tabla, bienes::Arreglo a, ArregloCajas& arreglo,
                                                      const QString& valor, const QString& campo, const bienes::EstadoFormulario& e)
{
    const bienes::ReglaCampo* regla = bienes::BuscaRegla(tabla, a, campo);
    if (!regla) return std::nullopt;
    bienes::Resultado r = bienes::Aplica(*regla, valor, e);
    // The result's boxes are written into the same array by data field before the caller reads any
    // flag.
    for (const auto& [c, t] : r.cajas) arreglo.campo(c)->setText(t);
    // The purchase and additional frames always switch together; the header frame is not touched.
    if (r.marcosBien) {
        FrmBusoDatosCompra->setEnabled(*r.marcosBien);
        FrmBusoDatosAdic->setEnabled(*r.marcosBien);
    }
    // Set even when the rule passes, so the message shown later is always the latest rule's.
    mensaje_ = r.mensaje;
    return r;
}

} // namespace vexa
