/*
 * Tests how reports, forms and maintenance programs are launched: each launcher finds an
 * executable in the folder named by VEXA_CARPETA_PROGRAMA, builds one argument text from the
 * connection's details, and hands it to a scripted launcher that records the start instead of
 * running a process. SetUp creates a temporary folder, installs the LanzadorGuion and fills in the
 * connection. TearDown removes the launcher and the environment variable, so each test starts from
 * the same state. Every returned notice goes through plataforma::mostrarAviso, and the
 * GuionDialogos in scope records it, so an empty g.mostrados means the launch raised no notice.
 */
#include "EjecutarProgramas.h"

#include "Conexion.h"
#include "Dialogos.h"
#include "Entorno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;
using plataforma::GuionDialogos;
using plataforma::LanzadorGuion;

namespace {

class Companeros : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary root could not be created the test stops here, before any folder or
        // file is made under it.
        ASSERT_TRUE(raiz.isValid());
        usarCarpeta(QStringLiteral("programa"));
        // The tests read lanzador.iniciados to see what would have started. TearDown installs
        // nullptr so no later test reaches this fixture's launcher after it is destroyed.
        plataforma::instalarLanzador(&lanzador);
        Conexion& c = con_;
        c.setDatos({QStringLiteral("srv:5432"), QStringLiteral("EMPRESA"), QStringLiteral("sa"), QStringLiteral("clave")});
    }
    void TearDown() override
    {
        plataforma::instalarLanzador(nullptr);
        qunsetenv("VEXA_CARPETA_PROGRAMA");
    }
    // The connection whose details the companion programs get (not opened).
    const Conexion& con() const { return con_; }
    void usarCarpeta(const QString& nombre)
    {
        // The trailing "/" lets carpeta + file name form a full path, which is what the tests
        // compare programa against.
        carpeta = raiz.filePath(nombre) + u'/';
        QDir().mkpath(carpeta);
        qputenv("VEXA_CARPETA_PROGRAMA", carpeta.toUtf8());
    }
    void crear(const QString& archivo)
    {
        QFile f(carpeta + archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file stays empty: only its name and its owner-execute permission matter to the
        // lookup.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    // The whole command as a single text: program, a blank, the argument.
    QString comando(int i = 0) const
    {
        const auto& x = lanzador.iniciados.at(i);
        // The arguments are joined with blanks. When there is a single argument, the result is
        // program, one blank, argument.
        return x.programa + u' ' + x.argumentos.join(u' ');
    }

    QTemporaryDir raiz;
    QString carpeta;
    LanzadorGuion lanzador;
    Conexion con_;
};

TEST_F(Companeros, ReporteConSuLineaExacta)
{
    // Only the report executable exists, so only EjecutarReporte can start something in this test.
    crear("RZ731R.EXE");
    GuionDialogos g;
    plataforma::mostrarAviso(EjecutarReporte(con(), "Rp_Mayor"));
    ASSERT_EQ(lanzador.iniciados.size(), 1);
    EXPECT_EQ(lanzador.iniciados[0].programa, carpeta + "RZ731R.EXE");
    EXPECT_EQ(lanzador.iniciados[0].argumentos.size(), 1); // one argument: nothing is split or quoted
    // The argument is "@Menu=" plus the name, then server, database, user and password, each
    // ending in ";", and then the fixed closing token.
    EXPECT_EQ(comando(), carpeta + "RZ731R.EXE @Menu=Rp_Mayor;@Server=srv:5432;@DbName=EMPRESA;@Usuario=sa;@Password=clave;qorn@;");
    EXPECT_TRUE(g.mostrados.isEmpty());

    // Parameters after "|" and a leading blank travel unchanged; an empty password keeps its field.
    con_.setDatos({con_.datos().server, con_.datos().dbName, con_.datos().usuario, QString()});
    plataforma::mostrarAviso(EjecutarReporte(con(), " IndicesDeAjuste|2003"));
    EXPECT_EQ(lanzador.iniciados[1].argumentos[0], "@Menu= IndicesDeAjuste|2003;@Server=srv:5432;@DbName=EMPRESA;@Usuario=sa;@Password=;qorn@;");
}

TEST_F(Companeros, FormularioYNombresEnBlanco)
{
    crear("rz731cf.exe"); // found without regard to letter case
    GuionDialogos g;
    // A name made only of blanks, and an empty name, start nothing and show no notice.
    plataforma::mostrarAviso(EjecutarFormulario(con(), "   "));
    plataforma::mostrarAviso(EjecutarReporte(con(), ""));
    EXPECT_TRUE(lanzador.iniciados.isEmpty());
    EXPECT_TRUE(g.mostrados.isEmpty());
    plataforma::mostrarAviso(EjecutarFormulario(con(), "FrmTA_Interface"));
    ASSERT_EQ(lanzador.iniciados.size(), 1);
    EXPECT_EQ(comando(), carpeta + "rz731cf.exe @Menu=FrmTA_Interface;@Server=srv:5432;@DbName=EMPRESA;@Usuario=sa;@Password=clave;qorn@;");
}

TEST_F(Companeros, EjecutorQueFaltaORechazado)
{
    // No executable is created, so both calls fail. Each message names its program in upper case
    // and uses the critical style.
    GuionDialogos g;
    plataforma::mostrarAviso(EjecutarReporte(con(), "Rp_Mayor"));
    plataforma::mostrarAviso(EjecutarFormulario(con(), "frmAnulPlanilla"));
    EXPECT_TRUE(lanzador.iniciados.isEmpty());
    ASSERT_EQ(g.mostrados.size(), 2);
    EXPECT_EQ(g.mostrados[0].texto, "Error de integridad en los Archivos del sistema (RZ731R), copie este mensaje y comuniquese con su proveedor de software");
    EXPECT_EQ(g.mostrados[1].texto, "Error de integridad en los Archivos del sistema (RZ731CF), copie este mensaje y comuniquese con su proveedor de software");
    EXPECT_EQ(g.mostrados[0].estilo, plataforma::vbCritical);
    EXPECT_EQ(g.mostrados[0].titulo, "Aviso al operador");

    // A refused start is told, not swallowed.
    crear("RZ731R.EXE");
    // With aceptar false the scripted launcher refuses the start. The notice then begins with "No
    // se pudo iniciar el programa" followed by the full path.
    lanzador.aceptar = false;
    plataforma::mostrarAviso(EjecutarReporte(con(), "Rp_Mayor"));
    ASSERT_EQ(g.mostrados.size(), 3);
    EXPECT_TRUE(g.mostrados[2].texto.startsWith("No se pudo iniciar el programa " + carpeta + "RZ731R.EXE"));
}

TEST_F(Companeros, CarpetaConBlancoVaEntreComillasEnElComando)
{
    // comandoEjecutor wraps the path in double quotes only when the path contains a blank.
    EXPECT_EQ(comandoEjecutor("/opt/mi vexa/RZ731R.EXE", "@Menu=x;"), "\"/opt/mi vexa/RZ731R.EXE\" @Menu=x;");
    EXPECT_EQ(comandoEjecutor("/opt/vexa/RZ731R.EXE", "@Menu=x;"), "/opt/vexa/RZ731R.EXE @Menu=x;");
    // The folder name has a blank, but the launcher receives the program and its argument
    // separately, so the path stays unquoted.
    usarCarpeta("mi vexa");
    crear("RZ731R.EXE");
    plataforma::mostrarAviso(EjecutarReporte(con(), "Rp_Mayor"));
    ASSERT_EQ(lanzador.iniciados.size(), 1);
    EXPECT_EQ(lanzador.iniciados[0].programa, carpeta + "RZ731R.EXE"); // started directly: no quoting needed
}

TEST_F(Companeros, ProgramaDeMantenimiento)
{
    crear("MA_CUENTAS");
    crear("MV_Cancelacion");
    GuionDialogos g;
    qint64 tarea = 0;
    // The text after the "shell:" prefix names the program, and the fourth argument fills
    // @ParametroAdicional. On success tarea becomes nonzero. This argument has a different layout
    // from the report's: it starts with "; ", uses lower-case keys and separates items with "; ".
    plataforma::mostrarAviso(EjecutarPrograma(con(), "shell:MA_CUENTAS", "MA_CUENTASADIC", tarea));
    EXPECT_NE(tarea, 0);
    ASSERT_EQ(lanzador.iniciados.size(), 1);
    EXPECT_EQ(comando(), carpeta + "MA_CUENTAS ; @server=srv:5432; @dbname=EMPRESA; @usuario=sa; @Password=clave; "
                                   "@ParametroAdicional=MA_CUENTASADIC; qorn@ ;");

    plataforma::mostrarAviso(EjecutarPrograma(con(), "shell:ma_cuentas", "", tarea)); // the same program, any case
    plataforma::mostrarAviso(EjecutarPrograma(con(), "SHELL:MV_Cancelacion", "", tarea));
    ASSERT_EQ(lanzador.iniciados.size(), 3);
    EXPECT_EQ(lanzador.iniciados[1].programa, carpeta + "MA_CUENTAS");
    // An empty extra parameter still keeps its "@ParametroAdicional=" field.
    EXPECT_EQ(lanzador.iniciados[1].argumentos[0], "; @server=srv:5432; @dbname=EMPRESA; @usuario=sa; @Password=clave; @ParametroAdicional=; qorn@ ;");
    EXPECT_EQ(lanzador.iniciados[2].programa, carpeta + "MV_Cancelacion");
    EXPECT_TRUE(g.mostrados.isEmpty());
}

TEST_F(Companeros, ProgramaQueNoArrancaSeInforma)
{
    GuionDialogos g;
    // tarea starts at 99 so the final check shows that a failed start resets it to 0.
    qint64 tarea = 99;
    plataforma::mostrarAviso(EjecutarPrograma(con(), "Shell:RZ_CONFIG", "", tarea)); // not installed
    plataforma::mostrarAviso(EjecutarPrograma(con(), "shell", "", tarea));           // shorter than seven characters
    crear("MA_CUENTAS");
    lanzador.aceptar = false;
    plataforma::mostrarAviso(EjecutarPrograma(con(), "shell:MA_CUENTAS", "", tarea));
    EXPECT_EQ(tarea, 0);
    ASSERT_EQ(g.mostrados.size(), 3);
    for (const auto& m : g.mostrados) {
        // All three failures show this same message: a program that is not installed, a text that
        // is too short, and a refused start.
        EXPECT_EQ(m.texto, "Opcion no Implementada!\rComuniquese con su proveedor de sistemas");
        EXPECT_EQ(m.titulo, "Atención");
        EXPECT_EQ(m.estilo, plataforma::vbCritical);
    }
}

} // namespace
