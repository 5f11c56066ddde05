#pragma once
// The SQLite company file as a file: what stops it being opened (permissions,
// a damaged or foreign file), the messages for the operator, and the files
// that connections of this process hold open.
//
// Nothing in the process but the database engine may open the company's files
// (the database, its -wal, -shm and -journal): SQLite keeps its locks as POSIX
// record locks, and closing any other descriptor of one of those files drops
// every lock the process holds on it, so that another program believes the
// database unused. Code that opens a file the operator names asks
// esArchivoDeBaseAbierta first.
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace vexa::archivo_sqlite {

// The integrity check of a company file (PRAGMA quick_check: every page of the
// file read and its structure checked), run on a connection of its own in a
// thread of its own, so that the program starts without waiting for it.
// Conexion waits for its result before the first statement that writes.
class RevisionIntegridad {
public:
    explicit RevisionIntegridad(const QString& archivo);
    // Stops a check still running (nothing is known then) and waits for its thread.
    ~RevisionIntegridad();
    RevisionIntegridad(const RevisionIntegridad&) = delete;
    RevisionIntegridad& operator=(const RevisionIntegridad&) = delete;
    // Waits for the check: "" when the file is sound (or could not be read to
    // the end for a reason other than damage, which the statements will meet
    // themselves), else the message for a damaged file.
    QString resultado();
    // What the engine found, in its words (after resultado()): for the error log.
    QString hallazgos();

private:
    void correr();
    QString archivo_;
    std::mutex m_;
    std::condition_variable fin_;
    bool terminada_ = false;
    bool detener_ = false;
    sqlite3* bd_ = nullptr; // while the check runs (to interrupt it)
    QString resultado_;
    QString hallazgos_;
    std::thread hilo_;
};

// Checks that need no descriptor of the file (only its metadata), before the
// engine opens it: "" when it may be opened, else the message. A file nobody
// may write and a folder where the engine cannot create the -wal and -shm
// files are refused here, so that the engine leaves nothing behind.
QString comprobarAntesDeAbrir(const QString& archivo);

// The message for an error the engine gave while the file was being opened
// (primary or extended result code): names the file and the cause.
QString mensajeAlAbrir(const QString& archivo, int codigo);

// The message for a file found damaged (by the check at start-up or by an
// error met later): names the file and says what to do.
QString mensajeDaniado(const QString& archivo);

// Whether a result code says the file is damaged or is no database.
bool esCodigoDeArchivoDaniado(int codigo);

// The registry of open company files: one entry per connection, from its
// opening to its closing (the number registrarAbierto gives; 0: not kept,
// the file could not be found).
quint64 registrarAbierto(const QString& archivo);
void olvidarAbierto(quint64 registro);
// True when ruta is a database file a connection of this process has open, or
// its -wal, -shm or -journal file, whatever the name it is reached by: the
// path's links are followed and the file it leads to is compared by device and
// inode with the database and with those of its work files that exist, and by
// its resolved name with the names they have or would have (a link to a work
// file not created yet, which writing would create). Only metadata is read:
// no descriptor of the file is opened. Every place that opens a file the
// operator names asks this first.
bool esArchivoDeBaseAbierta(const QString& ruta);

// Opens a file the operator named, for reading, without a descriptor of a
// company file ever being opened, even when the name is changed meanwhile to
// lead to one: the name is looked up once, into a descriptor that only names
// the file (O_PATH, whose closing drops no lock); the file it reached is
// compared by device and inode with the open databases and their work files;
// and only a file that is none of them is opened for reading, through that
// descriptor, not through its name again. A name that leads to nothing is
// judged by name (a work file not created yet is the company's).
// Only an ordinary file is opened, and never by a call that can wait: a FIFO
// would wait for a writer, a device may never end. What the name leads to is
// told from the descriptor that only names it, and the file opened without
// waiting is checked again to be that same ordinary file.
// Returns the descriptor (close-on-exec, blocking reads), or -1: *esDeLaBase
// is true for a company file; for what is no ordinary file nor folder, *queEs
// says what it is ("una tubería con nombre (FIFO)", "un socket", "un
// dispositivo de caracteres", ...) and errno is ENXIO; otherwise errno says
// why (EISDIR for a folder).
int abrirParaLeer(const QString& ruta, bool* esDeLaBase, QString* queEs);

} // namespace vexa::archivo_sqlite
