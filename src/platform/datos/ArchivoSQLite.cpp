#include "ArchivoSQLite.h"

#include "MotorBD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <map>
#include <mutex>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa::archivo_sqlite {

namespace {

QString nombre(const QString& archivo) { return QDir::toNativeSeparators(QFileInfo(archivo).absoluteFilePath()); }
QString carpeta(const QString& archivo) { return QDir::toNativeSeparators(QFileInfo(archivo).absolutePath()); }

// Permissions as they apply to this process (effective ids and capabilities).
bool permite(const QString& ruta, int modo)
{
    const QByteArray r = QFile::encodeName(ruta);
    return ::faccessat(AT_FDCWD, r.constData(), modo, AT_EACCESS) == 0;
}

QString mensajeSoloLecturaArchivo(const QString& archivo)
{
    return QStringLiteral("El archivo de la empresa %1 es de solo lectura y el programa necesita escribir en él: "
                          "pida permiso de escritura sobre el archivo (o quítele la marca de solo lectura).")
        .arg(nombre(archivo));
}

QString mensajeSoloLecturaCarpeta(const QString& archivo)
{
    const QString base = QFileInfo(archivo).fileName();
    return QStringLiteral("La carpeta %1 de la empresa %2 es de solo lectura y el programa necesita crear en ella "
                          "los archivos de trabajo de la base de datos (%3-wal y %3-shm): pida permiso de escritura "
                          "sobre la carpeta o copie la empresa a una carpeta donde pueda escribir.")
        .arg(carpeta(archivo), nombre(archivo), base);
}

struct Clave {
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    bool operator==(const Clave& o) const { return dispositivo == o.dispositivo && nodo == o.nodo; }
};

// The file's identity, its links followed (only its metadata is read).
bool claveDe(const QString& ruta, Clave* c)
{
    struct stat st;
    const QByteArray r = QFile::encodeName(ruta);
    if (::stat(r.constData(), &st) != 0) return false;
    *c = {st.st_dev, st.st_ino};
    return true;
}

// The path a name leads to once every symbolic link is followed, also when the
// last one leads to a file that does not exist (yet): its folder resolved, its
// name kept. Only metadata is read: no descriptor of the file is opened.
QString destinoDe(const QString& ruta)
{
    QByteArray r = QFile::encodeName(QFileInfo(ruta).absoluteFilePath());
    // Up to 40 hops. realpath answers when the whole chain exists; otherwise a link is read by
    // hand and a relative target joined to the link's folder, and anything that is not a link ends
    // the loop.
    for (int saltos = 0; saltos < 40; ++saltos) {
        if (char* real = ::realpath(r.constData(), nullptr)) {
            const QString d = QFile::decodeName(real);
            ::free(real);
            return d;
        }
        struct stat st;
        if (::lstat(r.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        // Links that report size 0 get a PATH_MAX buffer; a read that fills the buffer stops the
        // loop.
        QByteArray destino(qsizetype(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(r.constData(), destino.data(), size_t(destino.size()));
        if (n <= 0 || n >= destino.size()) break;
        destino.truncate(n);
        if (!destino.startsWith('/')) {
            const qsizetype barra = r.lastIndexOf('/');
            destino = r.left(barra + 1) + destino;
        }
        r = destino;
    }
    // Here the name does not exist: its folder is resolved and the last name kept. Example: /a/lnk
    // points to x.db, which is missing, and /a links to /b: the hop gives /a/x.db, realpath and
    // lstat then fail, and the result is /b/x.db.
    const QString absoluta = QFileInfo(QFile::decodeName(r)).absoluteFilePath();
    const qsizetype barra = absoluta.lastIndexOf(u'/');
    const QByteArray carpeta = QFile::encodeName(barra > 0 ? absoluta.left(barra) : QStringLiteral("/"));
    if (char* real = ::realpath(carpeta.constData(), nullptr)) {
        QString d = QFile::decodeName(real);
        ::free(real);
        if (!d.endsWith(u'/')) d += u'/';
        return d + absoluta.mid(barra + 1);
    }
    return absoluta;
}

// A company file a connection of this process holds open: its identity and
// the names the engine gives its work files (beside the name it was opened by
// and beside the name with every link resolved).
struct Abierto {
    Clave clave;
    QStringList nombres;
};

// The endings the engine adds to a database name for its work files.
const QString kSufijos[] = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

std::mutex g_mutex;
std::map<quint64, Abierto>& abiertos()
{
    static std::map<quint64, Abierto> m; // registration -> the file it holds open
    return m;
}
// Numbers start at 1, so registrarAbierto can return 0 for failure.
quint64 g_ultimo = 0;

} // namespace

// Returns the first reason found, in this order: reading, writing, then writing and searching the
// folder, where the engine creates its -wal and -shm files; empty when all three are allowed.
QString comprobarAntesDeAbrir(const QString& archivo)
{
    if (!permite(archivo, R_OK))
        return QStringLiteral("No se puede leer el archivo de la empresa %1: permiso denegado.").arg(nombre(archivo));
    if (!permite(archivo, W_OK)) return mensajeSoloLecturaArchivo(archivo);
    if (!permite(QFileInfo(archivo).absolutePath(), W_OK | X_OK)) return mensajeSoloLecturaCarpeta(archivo);
    return QString();
}

QString mensajeDaniado(const QString& archivo)
{
    return QStringLiteral("El archivo de la empresa %1 está dañado y no se puede seguir trabajando con él: restaure la "
                          "última copia de seguridad de la empresa o pida a soporte técnico que repare el archivo antes "
                          "de volver a usarlo.")
        .arg(nombre(archivo));
}

bool esCodigoDeArchivoDaniado(int codigo)
{
    // The low byte of an extended code is its primary code, so every SQLITE_CORRUPT or
    // SQLITE_NOTADB variant counts.
    const int primario = codigo & 0xff;
    return primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB;
}

QString mensajeAlAbrir(const QString& archivo, int codigo)
{
    QString primera;
    switch (codigo & 0xff) {
    case SQLITE_NOTADB:
        primera = QStringLiteral("El archivo %1 no es una base de datos de la empresa o su encabezado está dañado: "
                                 "verifique que es el archivo de la empresa y, si lo es, restaure la última copia de "
                                 "seguridad.")
                      .arg(nombre(archivo));
        break;
    case SQLITE_CORRUPT:
        primera = QStringLiteral("El archivo de la empresa %1 está dañado o incompleto (por ejemplo, cortado por una "
                                 "copia que no terminó): restaure la última copia de seguridad de la empresa o pida a "
                                 "soporte técnico que repare el archivo.")
                      .arg(nombre(archivo));
        break;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        // The permissions may have changed since they were checked: say which one stops it now.
        if (!permite(archivo, W_OK)) primera = mensajeSoloLecturaArchivo(archivo);
        else if (!permite(QFileInfo(archivo).absolutePath(), W_OK | X_OK)) primera = mensajeSoloLecturaCarpeta(archivo);
        else if ((codigo & 0xff) == SQLITE_READONLY)
            primera = QStringLiteral("El archivo de la empresa %1 quedó abierto solo para lectura: el programa necesita "
                                     "escribir en él y en su carpeta.")
                          .arg(nombre(archivo));
        else
            primera = QStringLiteral("No se pudo abrir el archivo de la empresa %1.").arg(nombre(archivo));
        break;
    case SQLITE_IOERR:
        primera = QStringLiteral("Error de lectura o escritura del disco al abrir el archivo de la empresa %1: revise el "
                                 "disco o la unidad de red donde está.")
                      .arg(nombre(archivo));
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        primera = QStringLiteral("Otro programa tiene bloqueado el archivo de la empresa %1 y no lo liberó a tiempo: "
                                 "espere a que termine o ciérrelo, y vuelva a abrir la empresa.")
                      .arg(nombre(archivo));
        break;
    case SQLITE_FULL:
        primera = QStringLiteral("El disco donde está el archivo de la empresa %1 está lleno: libere espacio y vuelva a "
                                 "abrirla.")
                      .arg(nombre(archivo));
        break;
    default:
        primera = QStringLiteral("No se pudo abrir el archivo de la empresa %1.").arg(nombre(archivo));
        break;
    }
    return primera;
}

RevisionIntegridad::RevisionIntegridad(const QString& archivo) : archivo_(archivo)
{
    // The thread starts in the body, after every member has been constructed, so correr never
    // reads an unbuilt member.
    hilo_ = std::thread([this] { correr(); });
}

RevisionIntegridad::~RevisionIntegridad()
{
    {
        // correr stores bd_ and reads detener_ under this same lock, so either it sees detener_
        // and skips the check or this sees bd_ and interrupts it; the join keeps the members alive
        // until correr returns.
        std::lock_guard<std::mutex> g(m_);
        detener_ = true;
        if (bd_) sqlite3_interrupt(bd_);
    }
    if (hilo_.joinable()) hilo_.join();
}

QString RevisionIntegridad::resultado()
{
    std::unique_lock<std::mutex> g(m_);
    // Blocks until correr has published; empty when no damage was found.
    fin_.wait(g, [this] { return terminada_; });
    return resultado_;
}

QString RevisionIntegridad::hallazgos()
{
    std::unique_lock<std::mutex> g(m_);
    fin_.wait(g, [this] { return terminada_; });
    return hallazgos_;
}

void RevisionIntegridad::correr()
{
    QStringList hallado;
    int problemas = 0;
    QString errorMotor;
    sqlite3* bd = nullptr;
    const QByteArray ruta = QFile::encodeName(archivo_);
    if (sqlite3_open_v2(ruta.constData(), &bd, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        motor_sqlite::registrarColacion(bd);
        sqlite3_busy_timeout(bd, 60000);
        bool seguir;
        {
            std::lock_guard<std::mutex> g(m_);
            bd_ = bd;
            seguir = !detener_;
        }
        sqlite3_stmt* st = nullptr;
        // quick_check returns the single row ok when it finds nothing; every other row is a
        // problem, of which the first five are kept and the rest only counted.
        if (seguir && sqlite3_prepare_v2(bd, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK) {
            int r;
            while ((r = sqlite3_step(st)) == SQLITE_ROW) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                const QString linea = QString::fromUtf8(t ? t : "").trimmed();
                if (linea.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0) continue;
                if (++problemas <= 5) hallado << linea;
            }
            // Only damage codes count as engine errors: an interruption from the destructor or a
            // busy file leaves no message.
            if (r != SQLITE_DONE && esCodigoDeArchivoDaniado(sqlite3_extended_errcode(bd)))
                errorMotor = QString::fromUtf8(sqlite3_errmsg(bd));
        } else if (esCodigoDeArchivoDaniado(sqlite3_extended_errcode(bd))) {
            errorMotor = QString::fromUtf8(sqlite3_errmsg(bd));
        }
        sqlite3_finalize(st);
        std::lock_guard<std::mutex> g(m_);
        // bd_ is cleared under the lock before the close, so the destructor never interrupts a
        // closed handle.
        bd_ = nullptr;
    }
    // Also run when opening failed, as the engine may hand back a handle even then; closing a null
    // one does nothing.
    sqlite3_close(bd);
    QString mensaje, detalle;
    if (!errorMotor.isEmpty()) {
        mensaje = mensajeDaniado(archivo_);
        detalle = errorMotor;
    } else if (problemas > 0) {
        // With 8 problems and 5 lines kept, this adds (y 3 problemas más).
        if (problemas > hallado.size()) hallado << QStringLiteral("(y %1 problemas más)").arg(problemas - hallado.size());
        mensaje = mensajeDaniado(archivo_);
        detalle = hallado.join(u'\n');
    }
    std::lock_guard<std::mutex> g(m_);
    resultado_ = mensaje;
    hallazgos_ = detalle;
    terminada_ = true;
    fin_.notify_all();
}

quint64 registrarAbierto(const QString& archivo)
{
    // Returns 0 and registers nothing when the file cannot be stat'ed. Both the name given and the
    // fully resolved one are kept, once if equal, since the work files are looked for beside each.
    Abierto a;
    if (!claveDe(archivo, &a.clave)) return 0;
    a.nombres << QFileInfo(archivo).absoluteFilePath();
    const QString real = destinoDe(archivo);
    if (!a.nombres.contains(real)) a.nombres << real;
    std::lock_guard<std::mutex> g(g_mutex);
    abiertos()[++g_ultimo] = std::move(a);
    return g_ultimo;
}

void olvidarAbierto(quint64 registro)
{
    std::lock_guard<std::mutex> g(g_mutex);
    abiertos().erase(registro);
}

namespace {

// Whether the file of that identity is a database a connection holds open or
// one of its work files (the caller holds g_mutex).
bool esClaveDeBaseAbierta(const Clave& k)
{
    // Work-file identities are looked up afresh on each call by stat-ing each name with each
    // ending; endings with no file there are passed over.
    for (const auto& [registro, abierto] : abiertos()) {
        if (k == abierto.clave) return true;
        for (const QString& nombre : abierto.nombres)
            for (const QString& sufijo : kSufijos) {
                Clave kt;
                if (claveDe(nombre + sufijo, &kt) && kt == k) return true;
            }
    }
    return false;
}

} // namespace

bool esArchivoDeBaseAbierta(const QString& ruta)
{
    // Three tests: the name's identity against the open files and their work files; its resolved
    // path against their names with or without an ending, which also catches work files not
    // created yet; and a name with an ending whose stem is the database by identity. Blank names
    // and an empty registry give false.
    const QString r = ruta.trimmed();
    if (r.isEmpty()) return false;
    std::lock_guard<std::mutex> g(g_mutex);
    if (abiertos().empty()) return false;
    // What the name is (its links followed) and where it leads, whether it exists or not.
    Clave k;
    if (claveDe(r, &k) && esClaveDeBaseAbierta(k)) return true;
    const QString destino = destinoDe(r);
    for (const auto& [registro, abierto] : abiertos()) {
        for (const QString& nombre : abierto.nombres) {
            if (destino == nombre) return true;
            for (const QString& sufijo : kSufijos)
                if (destino == nombre + sufijo) return true;
        }
        // Another name of the database with a work file's ending.
        for (const QString& sufijo : kSufijos) {
            Clave kb;
            if (r.endsWith(sufijo) && claveDe(r.left(r.size() - sufijo.size()), &kb) && kb == abierto.clave) return true;
        }
    }
    return false;
}

namespace {

// What a file that is no ordinary file nor folder is, for the operator.
QString queEsElArchivo(mode_t modo)
{
    if (S_ISFIFO(modo)) return QStringLiteral("una tubería con nombre (FIFO)");
    if (S_ISSOCK(modo)) return QStringLiteral("un socket");
    if (S_ISCHR(modo)) return QStringLiteral("un dispositivo de caracteres");
    if (S_ISBLK(modo)) return QStringLiteral("un dispositivo de bloques");
    return QStringLiteral("un archivo especial");
}

} // namespace

// Returns a read-only descriptor of a regular file that is no file of an open database, or -1 with
// errno set. The name is opened once with O_PATH, which reads nothing and never waits, and every
// check is made on that descriptor.
int abrirParaLeer(const QString& ruta, bool* esDeLaBase, QString* queEs)
{
    *esDeLaBase = false;
    queEs->clear();
    const QByteArray r = QFile::encodeName(ruta);
    int nombre;
    do nombre = ::open(r.constData(), O_PATH | O_CLOEXEC);
    while (nombre < 0 && errno == EINTR);
    if (nombre < 0) {
        // Nothing there (yet): a name of a work file the engine has not
        // created is still the company's.
        const int e = errno;
        *esDeLaBase = esArchivoDeBaseAbierta(ruta);
        // errno is restored after the registry lookup, which makes system calls of its own.
        errno = e;
        return -1;
    }
    const auto cerrar = [](int fd) {
        const int e = errno;
        ::close(fd); // of no company file: no lock goes with it
        errno = e;
    };
    // The identity comes from the descriptor, so renaming the name after the open cannot swap the
    // file being checked.
    struct stat st;
    if (::fstat(nombre, &st) != 0) {
        cerrar(nombre);
        return -1;
    }
    {
        std::lock_guard<std::mutex> g(g_mutex);
        if (esClaveDeBaseAbierta({st.st_dev, st.st_ino})) {
            cerrar(nombre);
            *esDeLaBase = true;
            return -1;
        }
    }
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        cerrar(nombre);
        return -1;
    }
    // A FIFO, a socket or a device is never opened: opening a FIFO waits for
    // a writer, and reading a device may never end.
    if (!S_ISREG(st.st_mode)) {
        *queEs = queEsElArchivo(st.st_mode);
        errno = ENXIO;
        cerrar(nombre);
        return -1;
    }
    // The same file, reached through the descriptor and not through the name,
    // and opened without waiting whatever it turned out to be.
    const QByteArray porDescriptor = "/proc/self/fd/" + QByteArray::number(nombre);
    int fd;
    do fd = ::open(porDescriptor.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    cerrar(nombre);
    if (fd < 0) return -1;
    struct stat abierto;
    if (::fstat(fd, &abierto) != 0) {
        cerrar(fd);
        return -1;
    }
    // Type and identity are checked again on the descriptor actually opened; a device or inode
    // different from the O_PATH one gives ESTALE.
    if (!S_ISREG(abierto.st_mode)) {
        *queEs = queEsElArchivo(abierto.st_mode);
        errno = ENXIO;
        cerrar(fd);
        return -1;
    }
    if (abierto.st_dev != st.st_dev || abierto.st_ino != st.st_ino) {
        errno = ESTALE;
        cerrar(fd);
        return -1;
    }
    // Reads wait for the disk as usual.
    const int banderas = ::fcntl(fd, F_GETFL);
    if (banderas < 0 || ::fcntl(fd, F_SETFL, banderas & ~O_NONBLOCK) != 0) {
        cerrar(fd);
        return -1;
    }
    return fd;
}

} // namespace vexa::archivo_sqlite
