// The reception windows' preview of a large interface file. For each size
// (default 100,000 and 1,000,000 lines) a file for the demo definition
// "VENTAS" (line ends CR LF, LF and a lone CR in turn) is written, then, in the
// same run, the median of VEXA_BENCH_REPETICIONES (default 3) of:
//   - the preview: the commercial-system window (frmDatosVexa, offscreen) with
//     the file checked in its field, from the turn to "&Vista Previa" until the
//     window has painted it (what the operator waits for);
//   - the model's load alone (ModeloVistaPrevia::cargar, no window);
//   - the reader's own pass over the same file (LectorInterfaz, every line).
//   preview <lines> open_s=<T> model_s=<M> read_s=<R> ratio=<T/R> index_bytes_per_line=<B>
// At 1,000,000 lines the preview is opened once more in a process of its own
// (the benchmark started again with --memoria), whose peak resident memory
// (VmHWM: everything the program holds with the preview painted) is
//   preview <lines> rss_mb=<P> rss_mb_before=<A>
// Bars, printed last ("bar ... ok|BROKEN", exit status 2 when one is broken):
// ratio <= 3 at every size; rss_mb <= 150 at 1,000,000 lines.
#include "BaseBench.h"
#include "Barras.h"
#include "ContextoEmpresa.h"
#include "Dialogos.h"
#include "FrmDatosVexa.h"
#include "LectorInterfaz.h"
#include "ModeloVistaPrevia.h"
#include "PiezasRecepcion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vexa;
using namespace vexa::recepcion;

namespace {

bench::Barras g_barras;

bool escribir(const QString& ruta, qint64 lineas)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const char* fines[] = {"\r\n", "\n", "\r"};
    QByteArray buf;
    for (qint64 n = 1; n <= lineas; ++n) {
        buf += QByteArray("01/03/2026;FC;0001-") + QByteArray::number(n).rightJustified(8, '0') +
               "-A;CLI001;1000.00;210.00;1210.00;31/03/2026;\"Mercadería según remito\"" + fines[n % 3];
        if (buf.size() > 1 << 20) {
            f.write(buf);
            buf.clear();
        }
    }
    f.write(buf);
    return f.error() == QFileDevice::NoError;
}

// The reader's pass: every line. Seconds; 'lineas' the lines read.
double leer(const QString& ruta, qint64* lineas)
{
    QElapsedTimer t;
    t.start();
    LectorInterfaz l(ruta);
    qint64 n = 0;
    if (l.abrir()) {
        LineaLeida x;
        while (l.siguiente(x)) ++n;
    }
    *lineas = n;
    return double(t.nsecsElapsed()) / 1e9;
}

// The model's load alone. Seconds.
double cargarModelo(const QString& ruta)
{
    QElapsedTimer t;
    t.start();
    ModeloVistaPrevia m;
    m.cargar(ruta);
    const double s = double(t.nsecsElapsed()) / 1e9;
    return m.rowCount() > 0 ? s : -1;
}

// Counts the paints of the preview's rows.
class Pintadas : public QObject {
public:
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++n;
        return false;
    }
};

// The window with the file checked in its field, shown, on its first tab.
struct Ventana {
    explicit Ventana(ContextoEmpresa& ctx, const QString& ruta) : w(ctx)
    {
        w.show();
        QApplication::processEvents();
        w.TxtFields[0]->setText(ruta);
        w.CampoValida(0);
        w.LstV->viewport()->installEventFilter(&pintadas);
    }
    // From the turn to the preview until it is painted. Seconds; 'filas' the rows it shows.
    double vistaPrevia(qint64* filas)
    {
        pintadas.n = 0;
        QElapsedTimer t;
        t.start();
        w.SSTab1->setCurrentIndex(1);
        w.repaint();
        const double s = double(t.nsecsElapsed()) / 1e9;
        *filas = pintadas.n > 0 ? w.LstV->model()->rowCount() : -1;
        return s;
    }
    Pintadas pintadas; // made before the window and gone after it
    frmDatosVexa w;
};

// Started again with --memoria: the preview in a process of its own.
//   bench_vista_previa --memoria <file>
// prints "<peak MB before the preview> <peak MB with it painted> <rows>".
int memoriaHija(char** argv)
{
    bench::BaseBench empresa;
    if (!empresa.crear(Motor::SQLite, QStringLiteral("vexa_bench_vista"), false)) return 3;
    Conexion c;
    if (!c.Abrir(empresa.datos())) return 3;
    ContextoEmpresa ctx(c);
    Ventana v(ctx, QString::fromLocal8Bit(argv[2]));
    const double antes = bench::picoRssMb();
    qint64 filas = 0;
    v.vistaPrevia(&filas);
    std::printf("%.0f %.0f %lld\n", antes, bench::picoRssMb(), filas);
    return 0;
}

bool medirMemoria(const QString& ruta, qint64 lineas)
{
    double antes = 0, pico = 0;
    if (!bench::picoEnOtroProceso({QStringLiteral("--memoria"), ruta}, lineas, &antes, &pico)) return false;
    std::printf("preview %lld rss_mb=%.0f rss_mb_before=%.0f\n", lineas, pico, antes);
    std::fflush(stdout);
    if (lineas >= 1000000) g_barras.agregar(QStringLiteral("preview %1 rss_mb").arg(lineas), pico, 150);
    return true;
}

bool correr(const std::vector<qint64>& tamanos, int repeticiones)
{
    bench::BaseBench empresa;
    if (!empresa.crear(Motor::SQLite, QStringLiteral("vexa_bench_vista"), false)) return false;
    Conexion c;
    if (!c.Abrir(empresa.datos())) {
        std::fprintf(stderr, "no se pudo abrir la base: %s\n", qPrintable(c.ultimoError()));
        return false;
    }
    ContextoEmpresa ctx(c);
    for (qint64 n : tamanos) {
        const QString ruta = QDir(empresa.carpeta()).filePath(QStringLiteral("ventas_%1.txt").arg(n));
        if (!escribir(ruta, n)) {
            std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(ruta));
            return false;
        }
        qint64 filas = 0;
        leer(ruta, &filas); // the system's cache warmed
        if (filas != n) {
            std::fprintf(stderr, "se leyeron %lld líneas de %lld\n", filas, n);
            return false;
        }
        std::vector<double> vista, modelo, lectura;
        qint64 bytes = 0;
        for (int r = 0; r < repeticiones; ++r) {
            lectura.push_back(leer(ruta, &filas));
            modelo.push_back(cargarModelo(ruta));
            Ventana v(ctx, ruta);
            vista.push_back(v.vistaPrevia(&filas));
            bytes = v.w.LstV->modelo()->bytesOcupados();
            if (filas != n) {
                std::fprintf(stderr, "la vista previa mostró %lld líneas de %lld\n", filas, n);
                return false;
            }
        }
        const double a = bench::mediana(vista), l = bench::mediana(lectura);
        std::printf("preview %lld open_s=%.3f model_s=%.3f read_s=%.3f ratio=%.2f index_bytes_per_line=%.1f\n", n, a,
                    bench::mediana(modelo), l, a / l, double(bytes) / double(n));
        std::fflush(stdout);
        g_barras.agregar(QStringLiteral("preview %1 ratio").arg(n), a / l, 3);
        if (n >= 1000000 && !medirMemoria(ruta, n)) return false;
        QFile::remove(ruta);
    }
    c.Cerrar();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A message would stop the run: counted instead.
    plataforma::DialogosGuion dlg;
    plataforma::instalarDialogos(&dlg);
    if (argc >= 3 && qstrcmp(argv[1], "--memoria") == 0) return memoriaHija(argv);
    const std::vector<qint64> tamanos = bench::tamanosPedidos(argc, argv, {100000, 1000000});
    const int repeticiones = bench::repeticionesPedidas();
    bool bien = correr(tamanos, repeticiones);
    plataforma::instalarDialogos(nullptr);
    if (!dlg.mostrados.isEmpty()) {
        std::fprintf(stderr, "mensajes: %s\n", qPrintable(dlg.ultimo()));
        bien = false;
    }
    const bool rotas = g_barras.imprimir(3);
    if (!bien) return 1;
    return rotas ? 2 : 0;
}
