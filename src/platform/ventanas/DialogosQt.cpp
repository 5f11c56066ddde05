#include "DialogosQt.h"

#include "ActivacionVentanas.h"
#include "BotonesConEnter.h"
#include "CamposSinNulos.h"

#include "ListaConsultaQt.h"
#include "ReportesQt.h"
#include "TraduccionQt.h"
#include "Utilidades.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace vexa::plataforma {

namespace {

QPointer<QWidget> g_principal;

// Icons and type names of the chooser's files from their names alone. Qt's own
// provider reads the first bytes of a file whose name does not tell its type
// ("empresa.db", "empresa.db-wal"); closing that descriptor would drop the locks
// SQLite holds on the open company's files (see ArchivoSQLite.h).
class IconosPorNombre : public QFileIconProvider {
public:
    QIcon icon(IconType t) const override { return QFileIconProvider::icon(t); }
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir()) return QFileIconProvider::icon(Folder);
        const QMimeType m = mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        QIcon i = QIcon::fromTheme(m.iconName());
        if (i.isNull()) i = QIcon::fromTheme(m.genericIconName());
        return i.isNull() ? QFileIconProvider::icon(File) : i;
    }
    QString type(const QFileInfo& info) const override
    {
        // A folder or a drive is never read; Qt names them in English ("Folder")
        // whatever the program's language.
        if (!info.isFile()) return info.isRoot() ? QStringLiteral("Unidad") : info.isDir() ? QStringLiteral("Carpeta") : QFileIconProvider::type(info);
        const QMimeType m = mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return m.comment().isEmpty() ? m.name() : m.comment();
    }

private:
    QMimeDatabase mimes_;
};

// The chooser's list in the program's language whatever the machine's: Qt
// writes the sizes and the modification dates by the system's locale ("12 Dec
// 2026" under C); here they read "448,00 KiB" and "12/12/2026 06:29".
class ArchivosEnCastellano : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& indice, int rol) const override
    {
        if (rol == Qt::DisplayRole && (indice.column() == kColTamano || indice.column() == kColFecha)) {
            const auto* archivos = qobject_cast<const QFileSystemModel*>(sourceModel());
            const QModelIndex origen = mapToSource(indice);
            if (archivos && origen.isValid()) {
                const QFileInfo info = archivos->fileInfo(origen);
                if (indice.column() == kColFecha) {
                    const QDateTime cuando = archivos->lastModified(origen);
                    return cuando.isValid() ? Utilidades::Idioma().toString(cuando, QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
                }
                if (info.isFile()) return Utilidades::Idioma().formattedDataSize(archivos->size(origen));
            }
        }
        return QIdentityProxyModel::data(indice, rol);
    }
    static constexpr int kColTamano = 1, kColFecha = 3;
};

// The detail view's size, type and date columns as wide as what they show
// (Qt gives them fixed widths that cut "448,00 KiB" and the type names): once
// the files are listed or change, a column narrower than its values widens.
void columnasALaMedida(QFileDialog& d)
{
    auto* archivos = d.findChild<QFileSystemModel*>();
    auto* vista = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!archivos || !vista || !vista->model()) return;
    auto* ajuste = new QTimer(&d);
    ajuste->setSingleShot(true);
    ajuste->setInterval(0);
    QObject::connect(ajuste, &QTimer::timeout, vista, [vista] {
        QHeaderView* cabecera = vista->header();
        for (int c = 1; c < cabecera->count(); ++c) {
            // (the view's own measure of the rows, reached through its base class)
            const int necesita = std::max(static_cast<QAbstractItemView*>(vista)->sizeHintForColumn(c), cabecera->sectionSizeHint(c));
            if (cabecera->sectionSize(c) < necesita) cabecera->resizeSection(c, necesita);
        }
    });
    const auto ajustar = [ajuste] { ajuste->start(); };
    QObject::connect(archivos, &QFileSystemModel::directoryLoaded, ajuste, ajustar);
    QObject::connect(vista->model(), &QAbstractItemModel::rowsInserted, ajuste, ajustar);
    QObject::connect(vista->model(), &QAbstractItemModel::dataChanged, ajuste, ajustar);
    QObject::connect(vista->model(), &QAbstractItemModel::layoutChanged, ajuste, ajustar);
    QObject::connect(vista->model(), &QAbstractItemModel::modelReset, ajuste, ajustar);
}

// Qt's own chooser (not the desktop's, which runs in this process too and reads
// files to classify them), with the icons above from the start: it begins in an
// empty folder of its own, so that nothing is listed with another provider,
// and only then moves to the folder asked for.
QString elegirArchivo(QFileDialog::AcceptMode modo, const QString& titulo, const QString& carpeta, const QString& filtro)
{
    static IconosPorNombre iconos;
    QTemporaryDir vacia;
    QFileDialog d(ventanaPrincipal(), titulo, vacia.isValid() ? vacia.path() : QString(), filtro);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setIconProvider(&iconos);
    d.setProxyModel(new ArchivosEnCastellano(&d));
    columnasALaMedida(d);
    d.setAcceptMode(modo);
    d.setFileMode(modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    d.setDirectory(carpeta);
    if (d.exec() != QDialog::Accepted) return QString();
    return d.selectedFiles().value(0);
}

// The desktop writes a box's title in its title bar, beside the window's icon
// and its buttons. Qt sizes a box by its text and leaves a short title only 50
// pixels of room, so a short message under a longer title lost it ("Aviso…
// ador"): the box is made at least as wide as the title in a bold title-bar
// font, with room on either side of it (a title is often centred) for the
// icon and three buttons.
int anchoMinimoPorTitulo(const QString& titulo)
{
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    const QFontMetrics m(f);
    return m.horizontalAdvance(titulo) + 2 * 3 * (m.height() + 6);
}

void anchoParaElTitulo(QMessageBox& box)
{
    // The buttons' row spans the whole box: its minimum holds the box's width
    // through Qt's own sizing of the box when it is shown.
    auto* botones = box.findChild<QDialogButtonBox*>();
    if (!botones || !box.layout()) return;
    int ancho = anchoMinimoPorTitulo(box.windowTitle());
    if (const QScreen* pantalla = box.screen()) ancho = std::min(ancho, pantalla->availableGeometry().width());
    const QMargins margenes = box.layout()->contentsMargins();
    botones->setMinimumWidth(ancho - margenes.left() - margenes.right());
}

class DialogosQt : public Dialogos {
public:
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override
    {
        QMessageBox box(ventanaPrincipal());
        box.setText(texto);
        box.setWindowTitle(titulo.isEmpty() ? QApplication::applicationDisplayName() : titulo);
        switch (estilo & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        struct B { QString t; QMessageBox::ButtonRole r; int code; };
        QList<B> botones;
        switch (estilo & 0x7) {
        case vbOKCancel: botones = {{"Aceptar", QMessageBox::AcceptRole, vbOK}, {"Cancelar", QMessageBox::RejectRole, vbCancel}}; break;
        case vbAbortRetryIgnore: botones = {{"&Anular", QMessageBox::RejectRole, vbAbort}, {"&Reintentar", QMessageBox::AcceptRole, vbRetry}, {"&Omitir", QMessageBox::AcceptRole, vbIgnore}}; break;
        case vbYesNoCancel: botones = {{"&Sí", QMessageBox::YesRole, vbYes}, {"&No", QMessageBox::NoRole, vbNo}, {"Cancelar", QMessageBox::RejectRole, vbCancel}}; break;
        case vbYesNo: botones = {{"&Sí", QMessageBox::YesRole, vbYes}, {"&No", QMessageBox::NoRole, vbNo}}; break;
        case vbRetryCancel: botones = {{"&Reintentar", QMessageBox::AcceptRole, vbRetry}, {"Cancelar", QMessageBox::RejectRole, vbCancel}}; break;
        default: botones = {{"Aceptar", QMessageBox::AcceptRole, vbOK}}; break;
        }
        QList<QPushButton*> creados;
        for (const auto& b : botones) creados << box.addButton(b.t, b.r);
        anchoParaElTitulo(box);
        int def = (estilo & vbDefaultButton3) ? 2 : (estilo & vbDefaultButton2) ? 1 : 0;
        if (def < creados.size()) box.setDefaultButton(creados[def]);
        box.exec();
        for (int i = 0; i < creados.size(); ++i)
            if (box.clickedButton() == creados[i]) return botones[i].code;
        // Closed with Escape / close box: the cancel-like answer.
        switch (estilo & 0x7) {
        case vbYesNo: return vbNo;
        case vbAbortRetryIgnore: return vbAbort;
        case vbOKOnly: return vbOK;
        default: return vbCancel;
        }
    }
    QString ArchivoAbrir(const QString& titulo, const QString& carpeta, const QString& filtro) override
    {
        return elegirArchivo(QFileDialog::AcceptOpen, titulo, carpeta, filtro);
    }
    QString ArchivoGuardar(const QString& titulo, const QString& carpeta, const QString& filtro) override
    {
        return elegirArchivo(QFileDialog::AcceptSave, titulo, carpeta, filtro);
    }
    QString PedirTexto(const QString& titulo, const QString& etiqueta, const QString& inicial, bool* ok) override
    {
        return QInputDialog::getText(ventanaPrincipal(), titulo, etiqueta, QLineEdit::Normal, inicial, ok);
    }
    QDate PedirFecha(const QString& titulo, const QDate& inicial) override
    {
        QDialog d(ventanaPrincipal());
        d.setWindowTitle(titulo);
        auto* lay = new QVBoxLayout(&d);
        auto* cal = new QCalendarWidget(&d);
        cal->setSelectedDate(inicial.isValid() ? inicial : QDate::currentDate());
        lay->addWidget(cal);
        auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        lay->addWidget(bb);
        QObject::connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        QObject::connect(cal, &QCalendarWidget::activated, &d, &QDialog::accept);
        return d.exec() == QDialog::Accepted ? cal->selectedDate() : QDate();
    }
};


} // namespace

void setVentanaPrincipal(QWidget* w) { g_principal = w; }
QWidget* ventanaPrincipal() { return g_principal.data(); }

void usarDialogosQt()
{
    static DialogosQt d;
    fijarDialogosPorDefecto(&d);
}

void usarPlataformaQt()
{
    fijarIdiomaPrograma();
    instalarTraduccionQt();
    usarDialogosQt();
    usarReportesQt();
    usarListaConsultaQt();
    devolverActivacionAlCerrar();
    enterPulsaBotones();
    camposSinNulos();
}

} // namespace vexa::plataforma
