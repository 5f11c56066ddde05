// vexa-empresa: creates a company database with the schema and, optionally, the demo data.
//   vexa-empresa --archivo demo.db [--demo] [--reemplazar]
//   vexa-empresa --server host:port --dbname NOMBRE --usuario U --password P [--demo] [--reemplazar]
#include "Esquema.h"
#include "Conexion.h"
#include "Empresa.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Crea la base de datos de una empresa"));
    p.addHelpOption();
    p.addOption({QStringLiteral("archivo"), QStringLiteral("Archivo SQLite"), QStringLiteral("archivo")});
    p.addOption({QStringLiteral("server"), QStringLiteral("Servidor PostgreSQL host[:puerto]"), QStringLiteral("server")});
    p.addOption({QStringLiteral("dbname"), QStringLiteral("Base de datos PostgreSQL"), QStringLiteral("dbname")});
    p.addOption({QStringLiteral("usuario"), QStringLiteral("Usuario"), QStringLiteral("usuario")});
    p.addOption({QStringLiteral("password"), QStringLiteral("Contraseña"), QStringLiteral("password")});
    p.addOption({QStringLiteral("demo"), QStringLiteral("Carga la empresa de demostración")});
    p.addOption({QStringLiteral("reemplazar"), QStringLiteral("Reemplaza una base existente")});
    // Well-known QCommandLineParser behaviour: process() prints the help and exits on --help, and
    // stops with an error on an unknown option, so the code below only sees valid options.
    p.process(app);
    vexa::DatosConexion d;
    d.server = p.value(QStringLiteral("server"));
    // With --server given, the name comes from --dbname and --archivo is ignored; without it, the
    // SQLite file path is the name, e.g. "--archivo demo.db" alone gives dbName "demo.db".
    d.dbName = d.server.isEmpty() ? p.value(QStringLiteral("archivo")) : p.value(QStringLiteral("dbname"));
    d.usuario = p.value(QStringLiteral("usuario"));
    d.password = p.value(QStringLiteral("password"));
    QTextStream err(stderr);
    // Exit codes tell a calling script the outcome: 2 when no database name was given, 1 when
    // creation failed, 0 on success.
    if (d.dbName.isEmpty()) {
        err << "Falta --archivo o --dbname\n";
        return 2;
    }
    QString error;
    const bool demo = p.isSet(QStringLiteral("demo"));
    if (!vexa::crearEmpresa(d, demo, p.isSet(QStringLiteral("reemplazar")), &error, demo)) {
        // The reason printed is whatever crearEmpresa left in 'error' when it returned false.
        err << "No se pudo crear la empresa: " << error << "\n";
        return 1;
    }
    // The version reported is the schema version this program builds (a static value of
    // EsquemaEmpresa), not a value read back from the new database.
    QTextStream(stdout) << "Empresa creada: " << d.dbName << " (versión " << vexa::EsquemaEmpresa::versionEsquemaPrograma()
                        << " de la base de datos)\n";
    return 0;
}
