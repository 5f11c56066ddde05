/*
 * Starts the external report, form and program executables found in the program's folder and
 * passes them the connection details as a "@Key=value;" text. EjecutarReporte and
 * EjecutarFormulario go through ejecutarEjecutor, which builds the arguments, finds a fixed
 * executable with buscarArchivoCarpeta and starts it with iniciar. EjecutarPrograma finds the
 * named program itself. Each returns a notice for the operator, which is empty when the start went
 * through.
 */
#include "EjecutarProgramas.h"

#include "Conexion.h"
#include "Entorno.h"
#include "LBM_Common.h"
#include "Utilidades.h"

#include <QDir>
#include <QFileInfo>

namespace vexa {

namespace {

const QString kAviso = QStringLiteral("Aviso al operador");

// Starts a program; a refused start is the notice for the operator.
plataforma::AvisoOperador iniciar(const QString& ruta, const QString& argumentos)
{
    QString error;
    // The program runs with its own folder as the working folder.
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (plataforma::lanzador().iniciar(ruta, {argumentos}, carpeta, &error)) return {};
    // When the launcher gave an error text, it follows on a second line.
    return {QStringLiteral("No se pudo iniciar el programa ") + ruta +
                (error.isEmpty() ? QString() : QStringLiteral("\n") + error),
            plataforma::vbCritical, kAviso};
}

plataforma::AvisoOperador ejecutarEjecutor(const Conexion& con, const QString& nombre, const QString& archivo,
                                           const QString& sigla, bool avisarEstado)
{
    // A blank name starts nothing and gives an empty notice.
    if (texto::recortar(nombre).isEmpty()) return {};
    const QString argumentos = argumentosEjecutor(nombre, con.datos());
    const QString carpeta = Utilidades::AgregaBarra(plataforma::carpetaPrograma());
    const QString ruta = buscarArchivoCarpeta(carpeta, archivo);
    if (ruta.isEmpty())
        return {QStringLiteral("Error de integridad en los Archivos del sistema (") + sigla +
                    QStringLiteral("), copie este mensaje y comuniquese con su proveedor de software"),
                plataforma::vbCritical + plataforma::vbOKOnly, kAviso};
    // Only the form path passes true; the status line shows the loading message before the start
    // and is cleared after it, whether or not the start succeeded.
    if (avisarEstado) MensajeEstado(QStringLiteral("Cargando Objetos del sistema "), true);
    plataforma::AvisoOperador aviso = iniciar(ruta, argumentos);
    if (avisarEstado) MensajeEstado(QStringLiteral("..."), false);
    return aviso;
}

} // namespace


QString argumentosEjecutor(const QString& nombre, const DatosConexion& c)
{
    // The keys come in the order @Menu, @Server, @DbName, @Usuario, @Password, each closed by ";",
    // then MarcaFinComando and a last ";". These are keys that cortarClaves cuts, each value
    // running to the next ";".
    return QStringLiteral("@Menu=") + nombre + u';' + QStringLiteral("@Server=") + c.server + u';' +
           QStringLiteral("@DbName=") + c.dbName + u';' + QStringLiteral("@Usuario=") + c.usuario + u';' +
           QStringLiteral("@Password=") + c.password + u';' + MarcaFinComando + u';';
}

QString argumentosPrograma(const QString& parametroAdicional, const DatosConexion& c)
{
    return QStringLiteral("; @server=") + c.server + QStringLiteral("; @dbname=") + c.dbName +
           QStringLiteral("; @usuario=") + c.usuario + QStringLiteral("; @Password=") + c.password +
           QStringLiteral("; @ParametroAdicional=") + parametroAdicional + QStringLiteral("; ") + MarcaFinComando +
           QStringLiteral(" ;");
}

QString comandoEjecutor(const QString& ruta, const QString& argumentos)
{
    // A path with a space is quoted, so C:\Mis Programas\x.exe becomes "C:\Mis Programas\x.exe",
    // then a space and the arguments.
    const QString r = ruta.contains(u' ') ? u'"' + ruta + u'"' : ruta;
    return r + u' ' + argumentos;
}

QString buscarArchivoCarpeta(const QString& carpeta, const QString& nombre)
{
    // An empty name, or one holding "/", gives an empty result, so only a plain file name inside
    // the folder is looked up.
    if (nombre.isEmpty() || nombre.contains(u'/')) return QString();
    const QDir dir(carpeta);
    const QFileInfo exacto(dir.filePath(nombre));
    if (exacto.isFile()) return exacto.filePath();
    // With no exact match, every file entry, hidden and system ones included, is compared through
    // texto::igual, and the first match's path is returned.
    const QStringList entradas = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entradas)
        if (texto::igual(e, nombre)) return dir.filePath(e);
    return QString();
}

plataforma::AvisoOperador EjecutarReporte(const Conexion& con, const QString& reporte)
{
    return ejecutarEjecutor(con, reporte, QStringLiteral("RZ731R.EXE"), QStringLiteral("RZ731R"), false);
}

plataforma::AvisoOperador EjecutarFormulario(const Conexion& con, const QString& formulario)
{
    return ejecutarEjecutor(con, formulario, QStringLiteral("RZ731CF.EXE"), QStringLiteral("RZ731CF"), true);
}

plataforma::AvisoOperador EjecutarPrograma(const Conexion& con, const QString& programa, const QString& parametroAdicional,
                                           qint64& tareaId)
{
    tareaId = 0;
    const QString argumentos = argumentosPrograma(parametroAdicional, con.datos());
    const QString carpeta = Utilidades::AgregaBarra(plataforma::carpetaPrograma());
    // The file looked up is the program name after its first six characters.
    const QString ruta = buscarArchivoCarpeta(carpeta, programa.mid(6));
    if (!ruta.isEmpty()) {
        QString error;
        // tareaId becomes 1 only when the start succeeded; a missing file and a refused start both
        // give the same notice.
        if (plataforma::lanzador().iniciar(ruta, {argumentos}, QFileInfo(ruta).absolutePath(), &error)) tareaId = 1;
    }
    if (tareaId != 0) return {};
    return {QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"),
            plataforma::vbCritical + plataforma::vbOKOnly, QStringLiteral("Atención")};
}

} // namespace vexa
