/*
 * Wires keyboard and focus behaviour into arrays of line edits. atender records an ArregloCajas
 * with its rules and installs the array's AlEntrar, TeclaAbajo, TeclaPresionada and, when a
 * consult rule exists, BotonDerecho callbacks, each of which looks the rules up again through
 * reglasDe. Enter runs the rule's validation and then moves on or reselects the text; Consultar
 * finds a lookup registered under the box's tag, writes the chosen text and runs Enter as if it
 * had been typed. Tecla filters every typed character and applies the upper-case rule.
 */
#include "CamposFormulario.h"

#include "Utilidades.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace vexa {

CamposFormulario::CamposFormulario(QObject* padre, const bool& soloMayusculas) : QObject(padre), soloMayusculas_(soloMayusculas) {}

void CamposFormulario::atender(ArregloCajas& a, Arreglo reglas)
{
    // The callbacks capture the array's address, so it must stay at that address while they can
    // fire; an array registered twice gets a second entry, but reglasDe always finds the first.
    arreglos_.push_back({&a, std::move(reglas)});
    ArregloCajas* p = &a;
    a.AlEntrar = [this, p](int i) { alEntrar(*p, i); };
    a.TeclaAbajo = [this, p](int i, int& tecla, Qt::KeyboardModifiers) {
        const Arreglo* r = reglasDe(*p);
        // F5 with a consult rule runs it for the current box; the key is then zeroed, as Enter is
        // below.
        if (tecla == Qt::Key_F5 && r && r->consultar) {
            r->consultar(i);
            tecla = 0;
            return;
        }
        if (!ControlesFormulario::EsTeclaEnter(tecla)) return;
        Enter(*p, i);
        tecla = 0;
    };
    a.TeclaPresionada = [this, p](int i, int& codigo) {
        const Arreglo* r = reglasDe(*p);
        const QLineEdit* caja = (*p)[i];
        // Boxes whose data field is listed in sinMayusculas get only the character filter, never
        // the upper-case rule.
        if (r && r->sinMayusculas.contains(ArregloCajas::dataField(caja).trimmed(), Qt::CaseInsensitive))
            codigo = ControlesFormulario::FiltraTecla(caja, codigo);
        else
            codigo = Tecla(caja, codigo);
    };
    // back() is the entry just pushed, so right-click is hooked only when these rules had a
    // consultar at registration.
    if (arreglos_.back().reglas.consultar)
        a.BotonDerecho = [this, p](int i) {
            if (const Arreglo* r = reglasDe(*p)) r->consultar(i);
        };
}

const CamposFormulario::Arreglo* CamposFormulario::reglasDe(const ArregloCajas& a) const
{
    for (const Atendido& x : arreglos_)
        if (x.arreglo == &a) return &x.reglas;
    return nullptr;
}

void CamposFormulario::consulta(const QString& tag, Consulta c) { consultas_.emplace_back(tag.trimmed(), std::move(c)); }

void CamposFormulario::alEntrar(ArregloCajas& a, int indice)
{
    QLineEdit* caja = a[indice];
    if (!caja) return;
    const Arreglo* r = reglasDe(a);
    // Three cases: selection turned off leaves the box as it is, a listed field has its selection
    // undone, and any other box (or one without rules) gets its text selected.
    if (r && !r->seleccionar) {
        // Nothing to do: the line edit's own selection stands.
    } else if (r && r->sinSeleccion.contains(ArregloCajas::dataField(caja).trimmed(), Qt::CaseInsensitive)) {
        // Undo the selection a line edit makes of itself when the focus comes
        // with the keyboard: the caret stays where it is put.
        QTimer::singleShot(0, caja, [c = QPointer<QLineEdit>(caja)] {
            if (c) c->deselect();
        });
    } else {
        ControlesFormulario::SeleccionaTexto(caja, true);
    }
    if (r && r->alEntrar) r->alEntrar(indice);
}

bool CamposFormulario::Enter(ArregloCajas& a, int indice)
{
    const Arreglo* r = reglasDe(a);
    // Held as a QPointer because valida may close or delete the box; it is tested again before the
    // box is used.
    QPointer<QLineEdit> caja(a[indice]);
    if (!r || !r->valida || !caja) return false;
    const bool paso = r->valida(indice);
    if (paso && caja) ControlesFormulario::SiguienteControl(caja, Qt::Key_Return);
    // Refused and left in its box: the text is selected, so that what is typed
    // next replaces it (but in the boxes that keep the caret where it is put).
    else if (!paso && caja && caja->window()->focusWidget() == caja &&
             !r->sinSeleccion.contains(ArregloCajas::dataField(caja).trimmed(), Qt::CaseInsensitive))
        caja->selectAll();
    return paso;
}

bool CamposFormulario::Consultar(ArregloCajas& a, int indice)
{
    // An index out of range, an empty slot or an untagged box returns false without calling any
    // lookup.
    if (indice < 0 || indice >= a.cantidad() || !a[indice]) return false;
    QLineEdit* caja = a[indice];
    const QString tag = texto::recortar(ArregloCajas::tag(caja));
    if (tag.isEmpty()) return false;
    for (const auto& [t, consultar] : consultas_) {
        if (!texto::igual(t, tag)) continue;
        const std::optional<QString> elegido = consultar(caja);
        // A cancelled lookup leaves the text untouched; a blank choice is written into the box but
        // not validated, and false is returned.
        if (!elegido) return false;
        caja->setText(*elegido);
        if (texto::recortar(*elegido).isEmpty()) return false;
        // Enter's result is ignored: true means a choice was written and validated, even if the
        // validation refused it.
        Enter(a, indice);
        return true;
    }
    return false;
}

int CamposFormulario::Tecla(const QLineEdit* caja, int codigo) const
{
    codigo = ControlesFormulario::FiltraTecla(caja, codigo);
    // A filter result of 0 drops the key, and the upper-case rule is skipped for it.
    return codigo ? texto::mayusculaTecla(codigo, soloMayusculas_) : 0;
}

} // namespace vexa
