// The preview tab of the three reception windows, as the operator meets it:
// the window opened by its menu command, the definition and the file typed,
// Alt+V, then the keys of the list.
#include "BaseDePrueba.h"
#include "Dialogos.h"
#include "FrmDatosVexa.h"
#include "FrmInterface.h"
#include "RegistroVentanas.h"
#include "Utilidades.h"
#include "VentanaPrincipalDePrueba.h"
#include "VentanaRecepcion.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vexa;
using namespace vexa::recepcion;
using namespace vexa::prueba;

namespace {

class VistaPreviaDesdeElMenu : public BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
    QTemporaryDir dir;
    plataforma::GuionDialogos dialogos;
};

// How many of the process's descriptors are open on the file.
int abiertos(const QString& ruta)
{
    int n = 0;
    const QString real = QFileInfo(ruta).canonicalFilePath();
    for (const QFileInfo& f : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System))
        n += f.symLinkTarget() == real;
    return n;
}

// A UTF-16 file with lone CR ends, one line too long to be shown (its problem
// is shown instead), more lines than the list shows at once: each window's
// preview shows every line as the reader reads it, the wait cursor on while
// the file is read; Ctrl+End brings the last line into sight; the file is
// open only while the preview shows it.
TEST_P(VistaPreviaDesdeElMenu, CadaLineaHastaLaUltimaYElArchivoSoloMientrasSeMuestra)
{
    QStringList lineas;
    for (int i = 1; i <= 300; ++i) lineas << QStringLiteral("Renglón %1 año € ñandú").arg(i, 3, 10, QLatin1Char('0'));
    lineas[150] = QString(65537, u'x');
    lineas[151] = QString();
    lineas.last() = QStringLiteral("Último renglón del archivo");
    const QString ruta = dir.filePath(QStringLiteral("vista.txt"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString texto = QChar(0xFEFF) + lineas.join(u'\r') + u'\r';
        f.write(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2); // little-endian here
    }
    QStringList contenido = lineas;
    contenido[150] = QStringLiteral("La línea tiene 65537 caracteres, más que el máximo de 65536");

    registrarVentanasRecepcion();
    VentanaPrincipalDePrueba principal;
    ASSERT_TRUE(principal.cargada);
    struct Caso {
        const char* item;
        const char* ventana;
        QString definicion; // empty: the window has the file's field only
    };
    const Caso casos[] = {
        {"MnuAsientosInterfaz", "FrmInterface", QStringLiteral("VENTAS")},
        {"MNU_Impota", "FrmImportacion", QStringLiteral("CLIENTES")},
        {"mnu_RecpVexa", "frmDatosVexa", QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        QWidget* w = principal.abrir<QWidget>(QString::fromLatin1(c.item), QString::fromLatin1(c.ventana));
        ASSERT_TRUE(w) << dialogos.ultimo().toStdString();
        QLineEdit* archivo = nullptr;
        QTabWidget* pestanas = nullptr;
        VistaPreviaArchivo* vista = nullptr;
        if (auto* r = qobject_cast<VentanaRecepcion*>(w)) {
            escribir(r->TxtFields[0], c.definicion);
            tecla(r->TxtFields[0], Qt::Key_Return, QStringLiteral("\r"));
            ASSERT_EQ(QApplication::focusWidget(), r->TxtFields[1]) << dialogos.ultimo().toStdString();
            archivo = r->TxtFields[1];
            pestanas = r->SSTab1;
            vista = r->LstV;
        } else {
            auto* v = qobject_cast<frmDatosVexa*>(w);
            ASSERT_TRUE(v);
            archivo = v->TxtFields[0];
            pestanas = v->SSTab1;
            vista = v->LstV;
        }
        ASSERT_EQ(QApplication::focusWidget(), archivo);
        tecla(archivo, Qt::Key_A, QString(), Qt::ControlModifier); // over the definition's own file
        escribir(archivo, ruta);
        tecla(archivo, Qt::Key_Return, QStringLiteral("\r"));
        ASSERT_EQ(archivo->text(), ruta);
        ASSERT_TRUE(pestanas->isTabEnabled(1)) << dialogos.ultimo().toStdString();

        bool esperaMientrasLee = false;
        const auto conexion = QObject::connect(vista->model(), &QAbstractItemModel::modelReset, [&] {
            if (vista->model()->rowCount() > 0)
                esperaMientrasLee = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
        QObject::disconnect(conexion);
        ASSERT_EQ(pestanas->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), vista);
        EXPECT_TRUE(esperaMientrasLee);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(abiertos(ruta), 1);

        const QAbstractItemModel* m = vista->model();
        EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Linea");
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Contenido");
        ASSERT_EQ(m->rowCount(), contenido.size());
        for (int i = 0; i < m->rowCount(); ++i) {
            EXPECT_EQ(m->index(i, 0).data().toString(), texto::str(qint64(i) + 1)) << "fila " << i;
            EXPECT_EQ(m->index(i, 1).data().toString(), contenido[i]) << "fila " << i;
        }

        // The list's keys (it has the keyboard): Ctrl+Home to the first line,
        // Ctrl+End to the last, in sight; Ctrl+Home back.
        QTest::keyClick(vista, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(vista->currentIndex().row(), 0);
        QTest::keyClick(vista, Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        const QModelIndex ultima = vista->currentIndex();
        ASSERT_EQ(ultima.row(), contenido.size() - 1);
        EXPECT_TRUE(vista->viewport()->rect().contains(vista->visualRect(ultima))) << "no está a la vista";
        EXPECT_EQ(vista->indexAt(vista->visualRect(ultima).center()).row(), ultima.row());
        EXPECT_EQ(ultima.siblingAtColumn(1).data().toString(), "Último renglón del archivo");
        EXPECT_FALSE(vista->viewport()->rect().contains(vista->visualRect(m->index(0, 0))));
        QTest::keyClick(vista, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(vista->currentIndex().row(), 0);
        EXPECT_EQ(vista->indexAt(QPoint(2, 2)).row(), 0);

        // Back to the first tab (Alt+S): the file is closed; the preview again reads it afresh.
        QTest::keyClick(vista, Qt::Key_S, Qt::AltModifier);
        ASSERT_EQ(pestanas->currentIndex(), 0);
        EXPECT_EQ(abiertos(ruta), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
        EXPECT_EQ(m->rowCount(), contenido.size());
        EXPECT_EQ(abiertos(ruta), 1);
        // Closed, the window goes, and the file with it.
        const QPointer<QWidget> cerrada(w);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(cerrada.isNull());
        EXPECT_EQ(abiertos(ruta), 0);
    }
}

VEXA_AMBOS_MOTORES(VistaPreviaDesdeElMenu);

} // namespace
