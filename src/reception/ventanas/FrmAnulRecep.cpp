/*
 * Shows the reception runs recorded in TESTIGO_RECEPCION in a tree, shows the chosen run's details
 * in a list, and cancels a run on request. Each tree item stores the run's ID and its cancelled
 * flag under custom data roles; the root stores no ID, so it counts as no run. A cancel first asks
 * RevisarAnulacion whether it can proceed, then asks the operator to confirm, and only then calls
 * AnularRecepcion. Every database access goes through protegido, and after each cancel attempt the
 * tree is reloaded from the table.
 */
#include "FrmAnulRecep.h"

#include "AjustesPrograma.h"
#include "AnulacionRecepcion.h"
#include "Conexion.h"
#include "ContextoEmpresa.h"
#include "Dialogos.h"
#include "Utilidades.h"
#include "UtilidadesVentanas.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace vexa::recepcion {

using plataforma::dialogos;

namespace {
// Title of every message box this window shows.
const QString kTitulo = QStringLiteral("Aviso al operador");
// The root item stores an invalid QVariant under kRolId, and that is how nodoElegido and
// CmdAnular_Click tell it apart from a run.
constexpr int kRolId = Qt::UserRole;
constexpr int kRolAnulada = Qt::UserRole + 1;

// Runs an operation; an error goes to the central handler, whose Retry runs it again.
template <class F> void protegido(const QString& procedimiento, F&& orden)
{
    // The loop repeats only while the central handler answers Retry; any other answer gives up
    // silently, so callers must check whether the work took effect.
    for (;;) {
        try {
            orden();
            return;
        } catch (const std::exception& e) {
            // The wait cursor is cleared before the handler's dialog opens, because an operation
            // may have left it on when it threw.
            ventanas::CursorEspera(false);
            if (Utilidades::ManejaError(e, procedimiento) != plataforma::vbRetry) return;
        }
    }
}
} // namespace

FrmAnulRecep::FrmAnulRecep(ContextoEmpresa& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FrmAnulRecep"));
    setWindowTitle(QStringLiteral("Anulación de Recepción de Información de Vexa Gestón Comercial"));

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click on the item that is already current fires no currentItemChanged, so this connection
    // is what reloads its details in that case.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { nodoElegido(n); });
    // A run chosen with the keys is chosen too: the run shown is always the one "&Anular" cancels.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n) { nodoElegido(n); });

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    CmdAnular = new QPushButton(QStringLiteral("&Anular"), Frame1);
    CmdAnular->setObjectName(QStringLiteral("CmdAnular"));
    CmdCerrar = new QPushButton(QStringLiteral("&Cerrar"), Frame1);
    CmdCerrar->setObjectName(QStringLiteral("CmdCerrar"));
    connect(CmdAnular, &QPushButton::clicked, this, [this] { CmdAnular_Click(); });
    connect(CmdCerrar, &QPushButton::clicked, this, [this] { close(); });
    auto* botones = new QHBoxLayout(Frame1);
    botones->addWidget(CmdAnular);
    botones->addWidget(CmdCerrar);

    // The tree takes about a fifth of the width; the buttons stay centred below.
    auto* listas = new QHBoxLayout;
    listas->addWidget(TreeView1, 20);
    listas->addWidget(ListView1, 80);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(Frame1);
    abajo->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(listas, 1);
    v->addLayout(abajo);
    resize(760, 420);

    // Form_Load
    AplicarEstiloFormulario(this);
    ventanas::PreparaFormulario(this);
    // The tree is filled last, once the layouts and the form preparation are in place.
    Cargar_Controles();
}

FrmAnulRecep::~FrmAnulRecep() = default;

// The headings are set outside protegido, so the list keeps its columns even when the query fails.
void FrmAnulRecep::Cargar_Controles()
{
    TreeView1->clear();
    ListView1->clear();
    ListView1->setColumnCount(4);
    ListView1->setHeaderLabels({QStringLiteral("FECHA/HORA"), QStringLiteral("RESPONSABLE"), QStringLiteral("ARCHIVO RECIBIDO"),
                                QStringLiteral("REGISTROS RECIBIDOS")});
    for (int c = 0; c < 4; ++c) ListView1->resizeColumnToContents(c); // the headings whole
    protegido(QStringLiteral("Cargar Controles"), [this] {
        // The tree is cleared again inside the lambda, because a Retry runs the lambda again and
        // would otherwise add the items a second time.
        TreeView1->clear();
        const auto filas = ctx_.con().ObtenerRecordset(QStringLiteral("SELECT ID, ANULADA FROM TESTIGO_RECEPCION ORDER BY ID")).todas();
        // With no runs recorded, the tree stays empty and no root item is created.
        if (filas.empty()) return;
        auto* raiz = new QTreeWidgetItem(TreeView1, QStringList{QStringLiteral("Nº de Control")});
        raiz->setData(0, kRolId, QVariant());
        const QIcon anulada = style()->standardIcon(QStyle::SP_DialogCancelButton);
        const QIcon viva = style()->standardIcon(QStyle::SP_FileIcon);
        for (const Fila& f : filas) {
            const bool esAnulada = f.entero(QStringLiteral("ANULADA")) != 0;
            const qint64 id = f.entero(QStringLiteral("ID"));
            // For example, run 7 marked as cancelled shows as "7- Anulado" with the cancel icon.
            auto* n = new QTreeWidgetItem(raiz, QStringList{QString::number(id) + (esAnulada ? QStringLiteral("- Anulado") : QString())});
            n->setData(0, kRolId, id);
            n->setData(0, kRolAnulada, esAnulada);
            n->setIcon(0, esAnulada ? anulada : viva);
        }
        raiz->setExpanded(true);
    });
    // After a reload the button always starts disabled; only choosing a run that is not cancelled
    // enables it again.
    CmdAnular->setEnabled(false);
}

// Shows a single row read by ID. When no row has that ID, the list stays empty.
void FrmAnulRecep::Cargar_Control(qint32 id)
{
    ListView1->clear();
    protegido(QStringLiteral("CargarControl"), [&] {
        ListView1->clear();
        const auto f = ctx_.con().PrimeraFila(
            QStringLiteral("SELECT FECHA_HORA, USUARIO, ARCHIVO, REGISTROS_LEIDOS FROM TESTIGO_RECEPCION WHERE ID = ?"), {id});
        if (!f) return;
        const QDateTime cuando = f->fechaHora(QStringLiteral("FECHA_HORA"));
        // An invalid or null timestamp shows as blank; the text columns are trimmed and appear in
        // the same order as the headings.
        new QTreeWidgetItem(ListView1, QStringList{cuando.isValid() ? cuando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString(),
                                                   texto::recortar(f->texto(QStringLiteral("USUARIO"))),
                                                   texto::recortar(f->texto(QStringLiteral("ARCHIVO"))),
                                                   texto::recortar(f->texto(QStringLiteral("REGISTROS_LEIDOS")))});
        for (int c = 0; c < 4; ++c) ListView1->resizeColumnToContents(c);
    });
}

void FrmAnulRecep::nodoElegido(QTreeWidgetItem* nodo)
{
    if (!nodo || !nodo->data(0, kRolId).isValid()) {
        // The root (or nothing): no run shown, none to cancel.
        ListView1->clear();
        CmdAnular->setEnabled(false);
        return;
    }
    Cargar_Control(qint32(nodo->data(0, kRolId).toLongLong()));
    // A run already cancelled can be viewed but not cancelled again.
    CmdAnular->setEnabled(!nodo->data(0, kRolAnulada).toBool());
}

void FrmAnulRecep::CmdAnular_Click()
{
    // The current item is always the run last chosen, because both the click signal and the
    // current-item signal call nodoElegido.
    QTreeWidgetItem* nodo = TreeView1->currentItem();
    if (!nodo || !nodo->data(0, kRolId).isValid()) {
        dialogos().MsgBox(QStringLiteral("Debe seleccionar una planilla para anular!!!"), plataforma::vbCritical, kTitulo);
        return;
    }
    if (nodo->data(0, kRolAnulada).toBool()) {
        dialogos().MsgBox(MensajeYaAnulada(), plataforma::vbInformation, kTitulo);
        return;
    }
    const qint32 id = qint32(nodo->data(0, kRolId).toLongLong());
    if (!ventanas::RevisarConexion(ctx_.con())) return;
    // What would refuse the cancel is told first, and the operator is asked
    // only about a cancel that can run, with the vouchers it will delete.
    std::optional<ResultadoAnulacion> previa;
    protegido(QStringLiteral("CmdAnular_Click"), [&] { previa = RevisarAnulacion(ctx_, id); });
    // previa stays empty when the check threw and the handler did not retry; nothing else happens
    // then.
    if (!previa) return;
    // Any outcome other than Anulada means the cancel would be refused. Its message is shown, and
    // the tree is reloaded so the cancelled marks match the table.
    if (previa->fin != ResultadoAnulacion::Fin::Anulada) {
        if (!previa->mensaje.isEmpty()) dialogos().MsgBox(previa->mensaje, plataforma::vbInformation, kTitulo);
        Cargar_Controles();
        return;
    }
    // A whole run's entries go on one key: the operator confirms first, and
    // No (the default, and Escape) changes nothing.
    if (dialogos().MsgBox(PreguntaAnulacion(id, previa->comprobantes),
                          plataforma::vbYesNo | plataforma::vbQuestion | plataforma::vbDefaultButton2, kTitulo)
        != plataforma::vbYes)
        return;
    // Anular_Control checks the connection again, because the operator may have spent time
    // answering the question.
    Anular_Control(id);
    Cargar_Controles();
}

void FrmAnulRecep::Anular_Control(qint32 id)
{
    if (!ventanas::RevisarConexion(ctx_.con())) return;
    protegido(QStringLiteral("AnularControl"), [&] {
        // If AnularRecepcion throws, protegido clears this cursor before handing the error to the
        // handler.
        ventanas::CursorEspera(true);
        const ResultadoAnulacion r = AnularRecepcion(ctx_, id);
        ventanas::CursorEspera(false);
        if (!r.mensaje.isEmpty()) dialogos().MsgBox(r.mensaje, plataforma::vbInformation, kTitulo);
    });
}

} // namespace vexa::recepcion
