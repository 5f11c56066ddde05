/*
 * Reads and changes TA_USUARIOS for the user windows. Every by-name filter is kPorNombre with the
 * parameters porNombre supplies, so lookups, password changes and deletions all find the same
 * rows. Each write opens a Transaccion and confirms it only after its statements return.
 * CreaUsuario calls GrabaTareas, which opens a further Transaccion inside its own. Passwords go in
 * through CodificaClave and come back through DecodificaClave.
 */
#include "Usuarios.h"

#include "Seguridad.h"
#include "Utilidades.h"
#include "Windows1252.h"

#include <QSet>

namespace vexa {

namespace {
// The users of this program: other programs of the suite write the table
// too, with blanks around the program's name at times (" Rz731p").
const QString kDeEsteSistema = QStringLiteral("UPPER(TRIM(SISTEMA)) = UPPER(?)");
// The row of this program's user, found by its trimmed name in any case (the
// stored name may carry the blanks it was typed with).
// Both sides folded by the database itself, so that they fold alike.
const QString kPorNombre = QStringLiteral("UPPER(TRIM(NOMBRE)) = UPPER(?) AND ") + kDeEsteSistema;
// The parameters follow the order of kPorNombre's placeholders: the trimmed name first, then this
// program's name.
Params porNombre(const QString& nombre) { return {texto::recortar(nombre), NombreSistema()}; }
} // namespace

QString UsuarioSupervisor() { return QString::fromLatin1(USUARIO_SUPERVISOR); }

bool EsUsuarioSupervisor(const QString& usuario) { return texto::igual(texto::recortar(usuario), UsuarioSupervisor()); }

QStringList UsuariosDelSistema(Conexion& con)
{
    QStringList r;
    // The supervisor is matched against the unfolded constant, which is written in capitals, so
    // the stored name folded by UPPER can equal it. The names returned keep any blanks they were
    // stored with.
    Recordset rs = con.ObtenerRecordset(
        QStringLiteral("SELECT NOMBRE FROM TA_USUARIOS WHERE UPPER(TRIM(NOMBRE)) <> ? AND ") + kDeEsteSistema +
            QStringLiteral(" ORDER BY UPPER(TRIM(NOMBRE))"),
        {UsuarioSupervisor(), NombreSistema()});
    for (; !rs.eof(); rs.siguiente()) r << rs.texto(QStringLiteral("NOMBRE"));
    return r;
}

QStringList UsuariosDeTodosLosSistemas(Conexion& con)
{
    QStringList r;
    QSet<QString> vistos;
    Recordset rs = con.ObtenerRecordset(
        QStringLiteral("SELECT NOMBRE FROM TA_USUARIOS WHERE UPPER(TRIM(NOMBRE)) <> ? ORDER BY UPPER(TRIM(NOMBRE))"),
        {UsuarioSupervisor()});
    // The same user may have a row under several programs. Only the first spelling met in name
    // order is kept, so "ana " and "ANA" give one entry, "ana".
    for (; !rs.eof(); rs.siguiente()) {
        const QString n = texto::recortar(rs.texto(QStringLiteral("NOMBRE")));
        if (n.isEmpty() || vistos.contains(n.toUpper())) continue;
        vistos.insert(n.toUpper());
        r << n;
    }
    return r;
}

bool ExisteUsuario(Conexion& con, const QString& nombre)
{
    return con.PrimeraFila(QStringLiteral("SELECT 1 FROM TA_USUARIOS WHERE ") + kPorNombre, porNombre(nombre))
        .has_value();
}

bool ClaveRepresentable(const QString& clave)
{
    // The character is sent through the code page and back. A character the encoding lacks does
    // not come back as itself.
    for (const QChar c : clave)
        if (windows1252::caracter(windows1252::codigo(c)) != c) return false;
    return true;
}

bool ClaveAnteriorCorrecta(const QString& codificada, const QString& tecleada)
{
    // The stored text is trimmed before decoding because DecodificaClave reads groups of three
    // from the end. A trailing blank would make the last group fail its digit check. Unlike
    // ClaveCoincide, this comparison ignores case and blanks.
    const auto clave = DecodificaClave(texto::recortar(codificada));
    return clave && texto::igual(texto::recortar(*clave), texto::recortar(tecleada));
}

void CreaUsuario(Conexion& con, const QString& nombre, const QString& clave, const QStringList& tareas)
{
    Transaccion t(con);
    // The password is encoded untrimmed here, while CambiaClave trims it first.
    con.Insertar(QStringLiteral("TA_USUARIOS"), {{QStringLiteral("NOMBRE"), nombre},
                                                {QStringLiteral("PASSWORD"), CodificaClave(clave)},
                                                {QStringLiteral("SISTEMA"), NombreSistema()}});
    GrabaTareas(con, nombre, tareas);
    t.confirmar();
}

std::optional<QString> ClaveGuardada(Conexion& con, const QString& nombre)
{
    const auto f = con.PrimeraFila(QStringLiteral("SELECT PASSWORD FROM TA_USUARIOS WHERE ") + kPorNombre,
                                   porNombre(nombre));
    if (!f) return std::nullopt;
    // A NULL password becomes text, so an existing user without one still gives a value and not
    // nullopt.
    return Utilidades::NuloATexto(f->valor(QStringLiteral("PASSWORD")));
}

bool CambiaClave(Conexion& con, const QString& nombre, const QString& clave)
{
    Transaccion t(con);
    // Every row matching the trimmed, folded name gets the new password. n counts them.
    const int n = con.Actualizar(QStringLiteral("TA_USUARIOS"),
                                 {{QStringLiteral("PASSWORD"), CodificaClave(texto::recortar(clave))}},
                                 kPorNombre, porNombre(nombre));
    t.confirmar();
    return n > 0;
}

bool EliminaUsuario(Conexion& con, const QString& nombre)
{
    Transaccion t(con);
    const int n = con.Eliminar(QStringLiteral("TA_USUARIOS"), kPorNombre, porNombre(nombre));
    t.confirmar();
    return n > 0;
}

} // namespace vexa
