/*
 * Keeps the stored additional-data views in step with the window. Inicializa empties the lists and
 * reloads the names. Obtener_Campos reads a view into the lists and records it in abierta_.
 * CmdAceptar_Click stores the lists under the typed name through Guardar_Campos. A view is read
 * only from CmbDefinicion_Click (chosen from the list) or from CmbDefinicion_KeyDown (Enter,
 * reached through eventFilter). A save under a name other than abierta_ first asks before
 * replacing a stored view, and a successful save resets the window.
 */
#include "FrmDefVistas.h"

#include "AjustesPrograma.h"
#include "ContextoEmpresa.h"
#include "ControlesFormulario.h"
#include "Dialogos.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"
#include "VistasDatos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexa {

using namespace plataforma;

// The controls are created before disponer lays them out and before Inicializa fills them;
// Inicializa needs OptTipo already built, because it checks its last option.
FrmDefVistas::FrmDefVistas(ContextoEmpresa& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FrmDefVistas"));
    setWindowTitle(QStringLiteral("Definición de Atributos Operativos"));
    crearNombre();

    lstTodos = new QListWidget(this);
    lstTodos->setObjectName(QStringLiteral("lstTodos"));
    lstSeleccionado = new QListWidget(this);
    lstSeleccionado->setObjectName(QStringLiteral("lstSeleccionado"));
    // A double click moves the clicked field as the arrow buttons do: cmdAgregar_Click still needs
    // a name, while cmdQuitar_Click does not.
    connect(lstTodos, &QListWidget::itemDoubleClicked, this, [this] { cmdAgregar_Click(); });
    connect(lstSeleccionado, &QListWidget::itemDoubleClicked, this, [this] { cmdQuitar_Click(); });

    crearBotones();
    crearClase();
    disponer();

    // Form_Load
    AplicarEstiloFormulario(this);
    ventanas::PreparaFormulario(this);
    Inicializa();
}

// The view's name: an editable list of the stored views.
void FrmDefVistas::crearNombre()
{
    CmbDefinicion = new QComboBox(this);
    CmbDefinicion->setObjectName(QStringLiteral("CmbDefinicion"));
    CmbDefinicion->setEditable(true);
    CmbDefinicion->setInsertPolicy(QComboBox::NoInsert);
    // The typed name is held to the length a stored view name takes.
    CmbDefinicion->lineEdit()->setMaxLength(vistas::AnchoNombre());
    // The keyboard's keys come to the list box, which passes them on to its text
    // box by hand (past its filters): Enter is watched on both.
    CmbDefinicion->installEventFilter(this);
    CmbDefinicion->lineEdit()->installEventFilter(this);
    // A view is read back only when the operator chooses it from the list or
    // confirms a typed name with Enter. The editable box would otherwise do
    // it on its own: it completes a typed name with a stored one ("Mayor"
    // became "Mayoristas") and, on leaving the box (to move fields), selects
    // the stored view whose name the text matches, whose fields and class
    // (Cliente) then replaced what the operator had set.
    CmbDefinicion->setCompleter(nullptr);
    disconnect(CmbDefinicion->lineEdit(), &QLineEdit::editingFinished, CmbDefinicion, nullptr);
    connect(CmbDefinicion, &QComboBox::activated, this, [this](int) { CmbDefinicion_Click(); });
}

void FrmDefVistas::crearBotones()
{
    // Each button calls its handler through a member-function pointer, so one lambda serves every
    // command button but Cerrar.
    auto boton = [this](const char* nombre, const QString& texto, void (FrmDefVistas::*accion)()) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, accion] { (this->*accion)(); });
        return b;
    };
    cmdAgregar = boton("cmdAgregar", QStringLiteral(">"), &FrmDefVistas::cmdAgregar_Click);
    cmdAgregarTodos = boton("cmdAgregarTodos", QStringLiteral(">>"), &FrmDefVistas::cmdAgregarTodos_Click);
    cmdQuitar = boton("cmdQuitar", QStringLiteral("<"), &FrmDefVistas::cmdQuitar_Click);
    cmdQuitartodos = boton("cmdQuitartodos", QStringLiteral("<<"), &FrmDefVistas::cmdQuitartodos_Click);
    cmdSubir = boton("cmdSubir", QStringLiteral("▲"), &FrmDefVistas::cmdSubir_Click);
    cmdBajar = boton("cmdBajar", QStringLiteral("▼"), &FrmDefVistas::cmdBajar_Click);
    cmdSubir->setToolTip(QStringLiteral("Subir"));
    cmdBajar->setToolTip(QStringLiteral("Bajar"));
    CmdAceptar = boton("CmdAceptar", QStringLiteral("&Actualizar"), &FrmDefVistas::CmdAceptar_Click);
    CmdCancelar = new QPushButton(QStringLiteral("&Cerrar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setAutoDefault(false);
    // Cerrar closes the window without saving; it is wired apart because its slot is
    // QWidget::close, not a member of this class.
    connect(CmdCancelar, &QPushButton::clicked, this, &QWidget::close);
}

// The view's class: one option per kind of view.
void FrmDefVistas::crearClase()
{
    FraClase = new QGroupBox(QStringLiteral("Clase"), this);
    FraClase->setObjectName(QStringLiteral("FraClase"));
    auto* clases = new QHBoxLayout(FraClase);
    int i = 0;
    // The radio buttons share FraClase as parent, so Qt lets only one of them be checked at a
    // time; tipoElegido and Obtener_Campos match classes through the tag set here.
    for (const vistas::TipoVista& t : vistas::TiposVista()) {
        auto* o = new QRadioButton(t.Titulo, FraClase);
        o->setObjectName(QStringLiteral("OptTipo_%1").arg(i++));
        o->setProperty("Tag", t.Etiqueta);
        clases->addWidget(o);
        OptTipo.push_back(o);
    }
}

void FrmDefVistas::disponer()
{
    auto* nombre = new QHBoxLayout;
    auto* lblNombre = new QLabel(QStringLiteral("Nombre "), this);
    lblNombre->setBuddy(CmbDefinicion);
    nombre->addWidget(lblNombre);
    nombre->addWidget(CmbDefinicion, 1);

    auto* medio = new QVBoxLayout;
    medio->addStretch(1);
    for (QPushButton* b : {cmdAgregar, cmdAgregarTodos, cmdQuitar, cmdQuitartodos}) medio->addWidget(b);
    medio->addStretch(1);
    auto* orden = new QVBoxLayout;
    orden->addStretch(1);
    orden->addWidget(cmdSubir);
    orden->addWidget(cmdBajar);
    orden->addStretch(1);

    // Grid columns: 0 holds all fields, 1 the move buttons, 2 the selected fields and 3 the order
    // buttons; row 0 holds the headings.
    auto* listas = new QGridLayout;
    listas->addWidget(new QLabel(QStringLiteral("Todos los campos"), this), 0, 0);
    listas->addWidget(new QLabel(QStringLiteral("Campos Seleccionados"), this), 0, 2);
    listas->addWidget(lstTodos, 1, 0);
    listas->addLayout(medio, 1, 1);
    listas->addWidget(lstSeleccionado, 1, 2);
    listas->addLayout(orden, 1, 3);

    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(CmdAceptar);
    abajo->addWidget(CmdCancelar);

    auto* v = new QVBoxLayout(this);
    v->addLayout(nombre);
    v->addLayout(listas, 1);
    v->addWidget(FraClase);
    v->addLayout(abajo);
    resize(560, 360);
}

// Only the moves into lstSeleccionado check this: a field cannot be added before a name is typed,
// but it can always be taken out.
bool FrmDefVistas::hayNombre() const { return !texto::recortar(CmbDefinicion->currentText()).isEmpty(); }

QString FrmDefVistas::tipoElegido() const
{
    // The first checked option wins; with none checked the tag is empty.
    for (QRadioButton* o : OptTipo)
        if (o->isChecked()) return o->property("Tag").toString();
    return QString();
}

QStringList FrmDefVistas::camposSeleccionados() const
{
    QStringList r;
    // The order of the list is the order the view is stored with.
    for (int i = 0; i < lstSeleccionado->count(); ++i) r << lstSeleccionado->item(i)->text();
    return r;
}

void FrmDefVistas::Inicializa()
{
    // Clearing abierta_ makes the next save under any stored name ask before replacing it; the
    // last class option is the default class.
    abierta_.clear();
    OptTipo.back()->setChecked(true);
    Asignar_Campos();
    Cargar_ListaDefiniciones();
}

void FrmDefVistas::Asignar_Campos(const QStringList* seleccionados)
{
    EjecutarPasos(QStringLiteral("Asignar_Campos"), {[&] {
                      lstTodos->clear();
                      // Without a list the window starts over: the selection is emptied and every
                      // offered field goes to lstTodos. With a list, lstSeleccionado is left as it
                      // is and only lstTodos is refilled from vistas::CamposDisponibles for that
                      // selection.
                      if (!seleccionados) {
                          lstSeleccionado->clear();
                          lstTodos->addItems(vistas::CamposOfrecidos());
                      } else {
                          lstTodos->addItems(vistas::CamposDisponibles(*seleccionados));
                      }
                  }});
}

void FrmDefVistas::Cargar_ListaDefiniciones()
{
    EjecutarPasos(QStringLiteral("Cargar_ListaDefiniciones"), {[&] {
                      const QStringList nombres = vistas::NombresVistas(ctx_.con());
                      CmbDefinicion->clear();
                      CmbDefinicion->addItems(nombres);
                      // Index -1 and an empty edit text leave no view shown as chosen after the
                      // reload, so the name box starts empty.
                      CmbDefinicion->setCurrentIndex(-1);
                      CmbDefinicion->setEditText(QString());
                  }});
}

void FrmDefVistas::Obtener_Campos(const QString& nombre)
{
    EjecutarPasos(QStringLiteral("Obtener Campos"), {[&] {
                      const vistas::DefinicionVista d = vistas::LeerVista(ctx_.con(), nombre);
                      lstTodos->clear();
                      lstSeleccionado->clear();
                      lstSeleccionado->addItems(d.campos);
                      // A view without rows keeps the class chosen.
                      for (QRadioButton* o : OptTipo)
                          if (!d.tipo.isEmpty() && texto::igual(o->property("Tag").toString(), d.tipo)) o->setChecked(true);
                      Asignar_Campos(&d.campos);
                      // abierta_ is set last, once the lists show this view; reemplazarGuardada
                      // then lets a save under the same name replace it without asking.
                      abierta_ = nombre;
                  }});
}

bool FrmDefVistas::Guardar_Campos(const QString& nombre)
{
    // A blank name stores nothing and reports failure, so CmdAceptar_Click does not reset the
    // window.
    if (texto::recortar(nombre).isEmpty()) return false;
    // The result is what EjecutarPasos reports for the save, and the connection is handed to it
    // along with the step.
    return EjecutarPasos(QStringLiteral("Guardar Campos"), {[&] {
                             vistas::GuardarVista(ctx_.con(), nombre, camposSeleccionados(), tipoElegido());
                         }},
                         {}, &ctx_.con());
}

void FrmDefVistas::CmbDefinicion_Click() { Obtener_Campos(texto::recortar(CmbDefinicion->currentText())); }

void FrmDefVistas::CmbDefinicion_KeyDown(int tecla)
{
    if (!ControlesFormulario::EsTeclaEnter(tecla)) return;
    const QString nombre = texto::recortar(CmbDefinicion->currentText());
    if (nombre.isEmpty()) return;
    // The loop does not stop at a match, so the last item whose name matches is taken; -1 means
    // the name is not in the list.
    int indice = -1;
    for (int i = 0; i < CmbDefinicion->count(); ++i)
        if (vistas::MismoNombre(CmbDefinicion->itemText(i), nombre)) indice = i; // one name as the list and the read take it
    if (indice < 0) {
        // A new name is taken only on Yes. It is appended as the last item and selected, then read
        // back through Obtener_Campos, which also makes it abierta_. Example: with three names
        // listed, the new one becomes index 3.
        if (dialogos().MsgBox(vistas::MensajeVistaNueva(), vbYesNo | vbQuestion, QStringLiteral("Aviso al operador")) != vbYes)
            return;
        CmbDefinicion->addItem(nombre);
        CmbDefinicion->setCurrentIndex(CmbDefinicion->count() - 1);
        Obtener_Campos(nombre);
        return;
    }
    CmbDefinicion->setCurrentIndex(indice);
    // The name read is the list's own spelling of it, not the text as typed.
    Obtener_Campos(texto::recortar(CmbDefinicion->itemText(indice)));
}

void FrmDefVistas::CmdAceptar_Click()
{
    const QString nombre = texto::recortar(CmbDefinicion->currentText());
    if (nombre.isEmpty()) return;
    // A predefined view's name is refused before anything is read or asked.
    if (vistas::EsVistaPredefinida(nombre)) {
        dialogos().MsgBox(vistas::MensajeVistaPredefinida(), vbCritical, QStringLiteral("Aviso al operador"));
        return;
    }
    if (!reemplazarGuardada(nombre)) return;
    // The lists are cleared only once the view is stored.
    if (Guardar_Campos(nombre)) Inicializa();
}

bool FrmDefVistas::reemplazarGuardada(const QString& nombre)
{
    // Example: after "Mayoristas" was read back, saving as "Mayoristas" again returns true here
    // without reading; saving as "Minoristas" reads that name first.
    if (!abierta_.isEmpty() && vistas::MismoNombre(nombre, abierta_)) return true;
    // A name typed (not confirmed with Enter) may be a stored view, which the
    // lists do not show: its fields would go without the operator seeing them.
    vistas::DefinicionVista guardada;
    bool leida = false; // a read that failed saves nothing, whatever the answer to its error
    EjecutarPasos(QStringLiteral("CmdAceptar_Click"), {[&] {
                      guardada = vistas::LeerVista(ctx_.con(), nombre);
                      leida = true;
                  }});
    if (!leida) return false;
    // An empty name in the result means nothing is stored under it, so there is nothing to
    // replace.
    if (guardada.nombre.isEmpty()) return true;
    // The question shows the stored name and how many fields it holds; only Yes lets the save go
    // on.
    return dialogos().MsgBox(vistas::PreguntaReemplazarVista(guardada.nombre, guardada.campos.size()),
                             vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Aviso al operador"))
           == vbYes;
}

void FrmDefVistas::pasar(QListWidget* desde, QListWidget* hacia)
{
    // The moved item is appended at the end of the target list and made current there. Example:
    // with three items and row 2 moved, two remain and row min(2, 1) = 1 becomes current; with
    // none left, no row is set.
    const int fila = desde->currentRow();
    if (fila < 0) return;
    QListWidgetItem* item = desde->takeItem(fila);
    hacia->addItem(item);
    hacia->setCurrentItem(item);
    if (desde->count() > 0) desde->setCurrentRow(std::min(fila, desde->count() - 1));
}

void FrmDefVistas::cmdAgregar_Click()
{
    if (hayNombre()) pasar(lstTodos, lstSeleccionado);
}

void FrmDefVistas::cmdAgregarTodos_Click()
{
    // Taking item 0 each time keeps the fields' order; they are appended after the ones already
    // selected.
    if (!hayNombre()) return;
    while (lstTodos->count() > 0) lstSeleccionado->addItem(lstTodos->takeItem(0));
}

void FrmDefVistas::cmdQuitar_Click() { pasar(lstSeleccionado, lstTodos); }

// Every selected field goes back to lstTodos in its order, with no name needed.
void FrmDefVistas::cmdQuitartodos_Click()
{
    while (lstSeleccionado->count() > 0) lstTodos->addItem(lstSeleccionado->takeItem(0));
}

void FrmDefVistas::cmdSubir_Click()
{
    const int fila = lstSeleccionado->currentRow();
    // Row 0 cannot move up and -1 means no row is current. The taken item is put back one row
    // higher and stays current, so repeated clicks keep moving it.
    if (fila <= 0) return;
    lstSeleccionado->insertItem(fila - 1, lstSeleccionado->takeItem(fila));
    lstSeleccionado->setCurrentRow(fila - 1);
}

void FrmDefVistas::cmdBajar_Click()
{
    const int fila = lstSeleccionado->currentRow();
    // The last row cannot move down; count() - 1 is -1 for an empty list, and the first test
    // already stops that case.
    if (fila < 0 || fila >= lstSeleccionado->count() - 1) return;
    lstSeleccionado->insertItem(fila + 1, lstSeleccionado->takeItem(fila));
    lstSeleccionado->setCurrentRow(fila + 1);
}

bool FrmDefVistas::eventFilter(QObject* o, QEvent* e)
{
    // Enter is watched on both the combo box and its line edit. It is consumed here so neither
    // handles it itself, and every other key goes on as usual.
    if ((o == CmbDefinicion || o == CmbDefinicion->lineEdit()) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (ControlesFormulario::EsTeclaEnter(k->key())) {
            CmbDefinicion_KeyDown(k->key());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace vexa
