// A station that opens a company, in a process of its own, for the tests that
// open an older company from two stations at once or stop its opening half-way:
//   estacion_esquema <server or ""> <database> <user> <password> [waiting mark] [file size limit]
// Opens the database and does what start-up does with it (verificarEsquema).
// The waiting mark, when given (not "-"), is a file created as soon as the
// station waits for another connection's lock on a SQLite file. The file size
// limit, when given, is the most bytes the process may write to any file: a
// write past it ends the process (SIGXFSZ), as a power cut would.
// Exit code 0 when the company can be used; otherwise its message goes to stderr.
#include "Conexion.h"
#include "Esquema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

int main(int argc, char** argv)
{
    QTemporaryDir config;
    if (qEnvironmentVariableIsEmpty("VEXA_CONFIG_DIR")) qputenv("VEXA_CONFIG_DIR", config.path().toUtf8());
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "uso: estacion_esquema server base usuario password [marca de espera] [límite de archivo]\n");
        return 2;
    }
    const QString marca = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    vexa::Conexion c;
    c.setDatos({QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                QString::fromLocal8Bit(argv[4])});
    if (!c.Abrir()) {
        std::fprintf(stderr, "%s\n", qPrintable(c.ultimoError()));
        return 3;
    }
    if (!marca.isEmpty() && marca != QLatin1String("-")) {
        c.setAlEsperar([&marca](int) {
            if (!QFile::exists(marca)) QFile(marca).open(QIODevice::WriteOnly);
        });
    }
    if (argc > 6) {
        const rlim_t limite = rlim_t(QByteArray(argv[6]).toULongLong());
        const rlimit r{limite, limite}, sinVolcado{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &r) != 0 || setrlimit(RLIMIT_CORE, &sinVolcado) != 0) return 4;
    }
    const QString m = vexa::EsquemaEmpresa(c).verificarEsquema();
    if (!m.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(m));
    c.Cerrar();
    return m.isEmpty() ? 0 : 1;
}
