#include "VistasDatos.h"

#include "Utilidades.h"

#include <QHash>
#include <QSet>

namespace vexa::vistas {

const std::vector<TipoVista>& TiposVista()
{
    static const std::vector<TipoVista> t{
        {QStringLiteral("Cliente"), QStringLiteral("CL")},
        {QStringLiteral("Proveedor"), QStringLiteral("PR")},
        {QStringLiteral("Banco"), QStringLiteral("BN")},
        {QStringLiteral("Ninguno"), QStringLiteral("NN")},
    };
    return t;
}

const QStringList& CamposOfrecidos()
{
    static const QStringList c{QStringLiteral("Condición de Compra Venta"), QStringLiteral("Limite de Crédito"),
                               QStringLiteral("Categoría")};
    return c;
}

bool EsVistaPredefinida(const QString& nombre)
{
    const QString n = texto::recortar(nombre);
    return texto::igual(n, QStringLiteral("Proveedores")) || texto::igual(n, QStringLiteral("Clientes")) ||
           texto::igual(n, QStringLiteral("Bancos"));
}

QString MensajeVistaPredefinida()
{
    return QStringLiteral("No se puede modificar la vista seleccionada, puesto que es una vista predefinida");
}

QString MensajeVistaNueva() { return QStringLiteral("La definicion ingresada no existe, Desea Agregarla?"); }

int AnchoNombre() { return 50; }

namespace {
// A view name as the list has always folded it (upper case, blanks around
// it left out), of one form however its accented letters are written.
QString clave(const QString& nombre) { return texto::recortar(nombre).normalized(QString::NormalizationForm_C).toUpper(); }
} // namespace

bool MismoNombre(const QString& a, const QString& b) { return clave(a) == clave(b); }

QString PreguntaReemplazarVista(const QString& nombre, qsizetype campos)
{
    const QString cuantos = campos == 1 ? QStringLiteral("1 campo") : QStringLiteral("%1 campos").arg(campos);
    return QStringLiteral("La vista %1 ya existe con %2. ¿Desea reemplazarla?").arg(nombre, cuantos);
}

// Other programs of the suite read and write TA_VISTAS, with blanks around a
// view's name at times (" Mayoristas") and in any case. A view's rows are
// found by MismoNombre over the table's rows (a small table), never by the
// engine's comparison, which on SQLite folds the letters a..z alone: "SEÑOR"
// and "Señor" are one name for the list, the read and the save, on both
// engines.
QStringList NombresVistas(Conexion& con)
{
    // One name however it is stored, in the place of its first form in the
    // list's order, shown as its first stored row has it.
    struct Nombre {
        QString texto;
        qint64 id;
    };
    std::vector<Nombre> nombres;
    QHash<QString, size_t> lugar; // by clave
    Recordset rs = con.ObtenerRecordset(QStringLiteral("SELECT ID, NOMBRE FROM TA_VISTAS ORDER BY UPPER(TRIM(NOMBRE)), ID"));
    for (; !rs.eof(); rs.siguiente()) {
        const QString n = texto::recortar(rs.texto(QStringLiteral("NOMBRE")));
        const qint64 id = rs.entero(QStringLiteral("ID"));
        const QString k = clave(n);
        const auto visto = lugar.constFind(k);
        if (visto == lugar.cend()) {
            lugar.insert(k, nombres.size());
            nombres.push_back({n, id});
        } else if (id < nombres[*visto].id) {
            nombres[*visto] = {n, id};
        }
    }
    QStringList r;
    for (const Nombre& n : nombres) r << n.texto;
    return r;
}

DefinicionVista LeerVista(Conexion& con, const QString& nombre)
{
    DefinicionVista d;
    Recordset rs = con.ObtenerRecordset(QStringLiteral("SELECT NOMBRE, CAMPO, TIPOVISTA FROM TA_VISTAS ORDER BY ID"));
    QSet<QString> leidos; // a field stored under two forms of the name is one field
    for (; !rs.eof(); rs.siguiente()) {
        if (!MismoNombre(rs.texto(QStringLiteral("NOMBRE")), nombre)) continue;
        if (d.nombre.isEmpty()) d.nombre = texto::recortar(rs.texto(QStringLiteral("NOMBRE")));
        const QString campo = texto::recortar(rs.texto(QStringLiteral("CAMPO")));
        if (!campo.isEmpty() && !leidos.contains(campo.toUpper())) {
            leidos.insert(campo.toUpper());
            d.campos << rs.texto(QStringLiteral("CAMPO"));
        }
        // The last row's type is the one that stays chosen.
        d.tipo = texto::recortar(rs.texto(QStringLiteral("TIPOVISTA")));
    }
    return d;
}

QStringList CamposDisponibles(const QStringList& seleccionados)
{
    const QString unidos = seleccionados.join(u'|');
    QStringList r;
    for (const QString& c : CamposOfrecidos())
        if (!texto::contiene(unidos, c)) r << c;
    return r;
}

void GuardarVista(Conexion& con, const QString& nombre, const QStringList& campos, const QString& tipo)
{
    const QString n = texto::recortar(nombre);
    if (n.isEmpty()) return;
    if (EsVistaPredefinida(n)) throw ErrorVexa(-2147217911, MensajeVistaPredefinida());
    if (n.size() > AnchoNombre())
        throw ErrorVexa(13, QStringLiteral("El nombre de la vista admite hasta %1 caracteres.").arg(AnchoNombre()));
    QStringList filas;
    for (const QString& c : campos)
        if (!texto::recortar(c).isEmpty()) filas << texto::recortar(c);
    if (filas.isEmpty()) filas << QStringLiteral(""); // an empty text, not NULL
    Transaccion t(con);
    // Every row of the view, whatever form of its name it is stored under.
    std::vector<qint64> viejas;
    Recordset rs = con.ObtenerRecordset(QStringLiteral("SELECT ID, NOMBRE FROM TA_VISTAS ORDER BY ID"));
    for (; !rs.eof(); rs.siguiente())
        if (MismoNombre(rs.texto(QStringLiteral("NOMBRE")), n)) viejas.push_back(rs.entero(QStringLiteral("ID")));
    rs.cerrar();
    for (qint64 id : viejas) con.EjecutarSQL(QStringLiteral("DELETE FROM TA_VISTAS WHERE ID = ?"), {id});
    for (const QString& c : filas)
        con.EjecutarSQL(QStringLiteral("INSERT INTO TA_VISTAS (NOMBRE, CAMPO, TIPOVISTA) VALUES (?, ?, ?)"), {n, c, tipo});
    t.confirmar();
}

} // namespace vexa::vistas
