/*
 * Creates accounts from a text file under a parent account, as a named definition stored in
 * TA_IMPORTACUENTAS and TA_IMPORTACUENTASDETALLE describes. DefinicionImportacion loads the
 * definition, splits each line into its fields and looks up condition equivalences and origin
 * codes already linked to an account. Corredor keeps the numbering over the whole run: it finds
 * the width of the level below the parent, gives each new origin code the next free number at that
 * level and writes the rows for MA_CUENTAS, MA_CUENTASADIC and TESTIGO_EXPORTACION. LoteCuentas
 * groups lines into transactions of about kMsLote milliseconds and marks Corredor at the start of
 * each batch, so a batch that fails to commit gives its numbers back and is replayed one line at a
 * time. RecibirCuentas checks the definition, the parent account and the file, then runs
 * LoteCuentas; MensajeFinCuentas words the closing message from the counts it returns.
 */
#include "ImportacionCuentas.h"

#include "Conexion.h"
#include "ContextoEmpresa.h"
#include "CodigosDialogo.h"
#include "DivisorLineas.h"
#include "Entorno.h"
#include "LectorInterfaz.h"
#include "Lectores.h"
#include "Progreso.h"
#include "Utilidades.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <tuple>

namespace vexa::recepcion {

namespace {
// A batch is committed once it has been open this long. The check runs before each line, so a
// batch can run past this by the time one line takes.
constexpr qint64 kMsLote = 250;
// Definitions are written into the database by hand: a name is found whatever
// blanks surround it, without regard to case (the statements bind it trimmed).
const QString kNombreDefinicion = QStringLiteral("UPPER(TRIM(NOMBRE)) = UPPER(?)");
// CodigoOrigenValido tests every character of a code against this set.
const QString kCaracteresCodigo = QStringLiteral("0123456789.ABCDEFGHIJKLMNÑOPQRSTUVWXYZ.abcdefghijklmnñopqrstuvwxyz");

// True only for a non-empty run of ASCII digits: "0012" is true, while "", "-1" and "1 2" are
// false.
bool esEntero(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Both whole numbers: compared as numbers; else trimmed, ignoring case.
bool mismaCondicion(const QString& a, const QString& b)
{
    // Leading zeros are skipped, but the last digit is always kept, so "0004" and "4" both compare
    // as "4", and "000" and "0" both compare as "0".
    const QString x = texto::recortar(a), y = texto::recortar(b);
    if (esEntero(x) && esEntero(y)) {
        qsizetype i = 0, j = 0;
        while (i < x.size() - 1 && x[i] == QLatin1Char('0')) ++i;
        while (j < y.size() - 1 && y[j] == QLatin1Char('0')) ++j;
        return QStringView(x).mid(i) == QStringView(y).mid(j);
    }
    // Any other pair is compared as trimmed text without regard to case.
    return texto::igual(x, y);
}
} // namespace

bool ExisteDefinicion(Conexion& con, const QString& nombre)
{
    // Binds the trimmed name, which kNombreDefinicion compares against the stored name after
    // trimming and upper-casing it.
    return con.PrimeraFila(QStringLiteral("SELECT 1 FROM TA_IMPORTACUENTAS WHERE ") + kNombreDefinicion + QStringLiteral(" LIMIT 1"),
                           {texto::recortar(nombre)})
        .has_value();
}

// An empty code passes this check. Corredor::procesar rejects an empty code with a separate
// message.
bool CodigoOrigenValido(const QString& codigo)
{
    for (QChar c : codigo)
        if (!kCaracteresCodigo.contains(c)) return false;
    return true;
}

QString CondicionIvaNormalizada(const QString& condicion)
{
    // A number longer than four digits loses its leading zeros, but never below four digits:
    // "000012" gives "0012" and "123456" stays as it is. Any other value goes to CompletaCeros
    // with a width of 4.
    const QString c = texto::recortar(condicion);
    if (esEntero(c) && c.size() > 4) {
        qsizetype i = 0;
        while (i < c.size() - 4 && c[i] == QLatin1Char('0')) ++i;
        return c.mid(i);
    }
    return Utilidades::CompletaCeros(c, 4);
}

// ---------------------------------------------------------------------------

bool DefinicionImportacion::ObtieneDatosImp(const QString& nombre)
{
    // Resets the fields and the equivalence cache, so the same object can load another definition.
    // The equivalences are read again on their next lookup.
    Nombre = texto::recortar(nombre);
    // Campos always keeps at least one entry. The loop below fills this first entry and then
    // appends one entry for each further detail row.
    Campos.assign(1, CampoImportacion{});
    equivalencias_.clear();
    equivalenciasLeidas_ = false;
    const auto cab = con_.PrimeraFila(
        QStringLiteral("SELECT CUENTA, TIPO_ARCHIVO, SEPARADOR, CALIFICADOR, CAMPO_CODIGO, CAMPO_DESCRIPCION, "
                       "CAMPO_CUIT, CAMPO_CONDIVA FROM TA_IMPORTACUENTAS WHERE ") + kNombreDefinicion,
        {Nombre});
    // Without a header row, CuentaMadre and the other header fields keep whatever values they held
    // before.
    if (cab) {
        CuentaMadre = texto::recortar(cab->texto(0));
        TipoArchivo = cab->texto(1);
        Separador = cab->texto(2);
        Calificador = cab->texto(3);
        CampoCodigo = cab->texto(4);
        CampoDescripcion = cab->texto(5);
        CampoCuit = cab->texto(6);
        CampoCondIva = cab->texto(7);
    }
    Recordset rs = con_.ObtenerRecordset(
        QStringLiteral("SELECT NOMBRE_CAMPO, LONGITUD FROM TA_IMPORTACUENTASDETALLE WHERE ") + kNombreDefinicion +
            QStringLiteral(" ORDER BY SECUENCIA"),
        {Nombre});
    bool primero = true;
    for (; !rs.eof(); rs.siguiente()) {
        if (!primero) Campos.emplace_back();
        primero = false;
        CampoImportacion& c = Campos.back();
        c.Nombre = rs.texto(QStringLiteral("NOMBRE_CAMPO")).left(100);
        // Clamps stored lengths to the qint16 range instead of letting them wrap.
        c.Longitud = qint16(std::clamp<qint64>(rs.entero(QStringLiteral("LONGITUD")), -32768, 32767));
    }
    // The result says only whether a header row exists. The detail rows are read in either case.
    return cab.has_value();
}

// Returns a 1-based position, or 0 when no field matches. Both names are trimmed and compared
// without regard to case.
qint16 DefinicionImportacion::PosicionCampo(const QString& nombre) const
{
    const QString n = texto::recortar(nombre);
    for (size_t i = 0; i < Campos.size(); ++i)
        if (texto::igual(texto::recortar(Campos[i].Nombre), n)) return qint16(i + 1);
    return 0;
}

QString DefinicionImportacion::ValorCampo(const QString& nombre) const
{
    const qint16 i = PosicionCampo(nombre);
    return i > 0 ? Campos[size_t(i - 1)].Valor : QString();
}

void DefinicionImportacion::dividir(const QString& linea)
{
    // The widths are passed in field order, for a fixed-width layout.
    QList<int> anchos;
    anchos.reserve(qsizetype(Campos.size()));
    for (const auto& c : Campos) anchos << c.Longitud;
    const QStringList valores = DivisorLineas(TipoArchivo, Separador, Calificador).dividir(linea, anchos);
    // Fields beyond the values returned are emptied, so a short line never keeps values left over
    // from the line before it.
    for (size_t i = 0; i < Campos.size(); ++i) Campos[i].Valor = qsizetype(i) < valores.size() ? valores[qsizetype(i)] : QString();
}

QString DefinicionImportacion::BuscaEquivalenciaCONDIVA(const QString& codigo)
{
    // The table is read once for each loaded definition, in ID order. The first matching origin
    // code, trimmed and compared without regard to case, wins.
    if (!equivalenciasLeidas_) {
        Recordset rs = con_.ObtenerRecordset(
            QStringLiteral("SELECT CODIGO_ORIGEN, CODIGO_SISTEMA FROM EQ_CONDIVA_IMPORTACION WHERE ") + kNombreDefinicion +
                QStringLiteral(" ORDER BY ID"),
            {Nombre});
        for (; !rs.eof(); rs.siguiente())
            equivalencias_.emplace_back(texto::recortar(rs.texto(QStringLiteral("CODIGO_ORIGEN"))),
                                        texto::recortar(rs.texto(QStringLiteral("CODIGO_SISTEMA"))));
        equivalenciasLeidas_ = true;
    }
    const QString c = texto::recortar(codigo);
    for (const auto& [origen, sistema] : equivalencias_)
        if (texto::igual(origen, c)) return sistema;
    // With no match, the code comes back exactly as passed in, without trimming.
    return codigo;
}

bool DefinicionImportacion::Valida_Codigo(const QString& codigo, QString& cuentaAsignada)
{
    // True means the origin code is still free under this parent. False means it is already
    // linked, and cuentaAsignada then holds the system code it was given.
    const QVariant v = con_.Escalar(
        QStringLiteral("SELECT CODIGO_SISTEMA FROM TESTIGO_EXPORTACION WHERE CODIGO_ORIGEN = ? AND CUENTA = ?"),
        {texto::recortar(codigo), CuentaMadre});
    // An invalid result is taken as no linking row.
    if (!v.isValid()) return true;
    cuentaAsignada = Utilidades::NuloATexto(v);
    return false;
}

// ---------------------------------------------------------------------------

namespace {

// The run's state over its lines.
class Corredor {
public:
    // Finds the parent's level by matching its length against e.fin. The width of the next level
    // is then e.digitos[i + 1]. If no level matches, ancho_ stays 0.
    Corredor(ContextoEmpresa& ctx, DefinicionImportacion& def) : con_(ctx.con()), def_(def)
    {
        // The level below the parent, from the structure read for this run.
        const EstructuraCuentas& e = ctx.cuentas;
        const auto largo = def_.CuentaMadre.size();
        for (size_t i = 0; i < 5; ++i)
            if (largo == e.fin[i]) {
                ancho_ = e.digitos[i + 1];
                break;
            }
        // The width is capped at 18 so that maximo_ fits in qint64. A width of 3 gives a maximo_
        // of 999. A width of 0 gives 0, so every line is then refused with the "Ya no puede
        // asignar" message.
        ancho_ = qBound<int>(0, ancho_, 18);
        maximo_ = 0;
        for (int i = 0; i < ancho_; ++i) maximo_ = maximo_ * 10 + 9;
        // The numbers already in use are read only when a level below the parent exists.
        if (ancho_ > 0) leerTomados();
        // The valid VAT conditions are read once for the whole run.
        Recordset rs = con_.ObtenerRecordset(QStringLiteral("SELECT CODIGO FROM TA_CONDIVA"));
        for (; !rs.eof(); rs.siguiente()) condiciones_ << texto::recortar(rs.texto(QStringLiteral("CODIGO")));
        // The widths the columns written from the file declare.
        anchoCodigo_ = con_.CatalogoColumna(QStringLiteral("TESTIGO_EXPORTACION"), QStringLiteral("CODIGO_ORIGEN")).ancho;
        anchoDescripcion_ = con_.CatalogoColumna(QStringLiteral("MA_CUENTAS"), QStringLiteral("DESCRIPCION")).ancho;
        anchoCuit_ = con_.CatalogoColumna(QStringLiteral("MA_CUENTASADIC"), QStringLiteral("NUMERO_DOCUMENTO")).ancho;
        anchoCondicion_ = con_.CatalogoColumna(QStringLiteral("MA_CUENTASADIC"), QStringLiteral("IVA")).ancho;
    }

    // A batch begins: what its lines take may have to be given back.
    void marcar()
    {
        // Remembers the counter and clears the list of numbers taken since the mark, so that
        // volverAMarca can undo exactly this batch.
        contadorMarca_ = contador_;
        agregados_.clear();
    }
    // The batch was rolled back: its numbers are free again.
    void volverAMarca()
    {
        // Only numbers taken since the mark are freed. Numbers read from the database at start
        // stay taken.
        for (qint64 c : agregados_) tomados_.remove(c);
        agregados_.clear();
        contador_ = contadorMarca_;
    }

    // One line inside the open batch; its writes in a savepoint. The message
    // (empty: created without remark). Throws on an unexpected error, the line's
    // work rolled back and the counter as it was.
    QString procesar(const QString& linea)
    {
        // The fields are filled from this line first. Every message return below leaves contador_
        // and tomados_ as they were.
        def_.dividir(linea);
        const QString codigo = texto::recortar(def_.ValorCampo(def_.CampoCodigo));
        // The character check runs first, so an empty code passes it and receives the emptiness
        // message on the next line.
        if (!CodigoOrigenValido(codigo)) return QStringLiteral("El Código de de origen contiene caracteres no válidos");
        if (codigo.isEmpty()) return QStringLiteral("El Código de de origen no contiene un valor");
        if (const QString m = excedeAncho(def_.CampoCodigo, codigo, anchoCodigo_); !m.isEmpty()) return m;
        // Holds the number whose insert clashed, so the next attempt marks it taken and moves past
        // it.
        qint64 choque = -1; // a number whose insert clashed: taken by another station
        for (;;) {
            Transaccion punto(con_);
            QString asignada;
            // The origin code is checked again on every attempt. A clash caused by another station
            // linking the same origin code meanwhile therefore comes back here as this message.
            if (!def_.Valida_Codigo(codigo, asignada))
                return QStringLiteral("El código ") + codigo + QStringLiteral(" ya fue Asignado a la Cuenta (") + asignada +
                       QLatin1Char(')');
            if (choque >= 0) tomar(choque);
            // Takes the next free number above the counter. With contador_ 4 and tomados_ holding
            // {5, 6}, c becomes 7.
            qint64 c = contador_;
            do ++c;
            while (tomados_.contains(c));
            // With a width of 3, reaching 1000 exceeds maximo_ 999 and stops the assignment for
            // this parent.
            if (c > maximo_) return QStringLiteral("Ya no puede asignar codigos a la cuenta ") + def_.CuentaMadre;
            // The number is padded to the level width: parent "1101", c 7 and width 3 give
            // "1101007".
            const QString nuevo = def_.CuentaMadre + QString::number(c).rightJustified(ancho_, QLatin1Char('0'));

            const QString descripcion = texto::recortar(def_.ValorCampo(def_.CampoDescripcion));
            if (descripcion.isEmpty() || Utilidades::EsVacio(descripcion))
                return QStringLiteral("La Descripcion no puede ser un valor vacío");
            // The CUIT is "0" when the definition maps no CUIT field or when the line's value is
            // blank.
            QString cuit = QStringLiteral("0");
            if (!texto::recortar(def_.CampoCuit).isEmpty()) {
                cuit = texto::recortar(def_.ValorCampo(def_.CampoCuit));
                if (cuit.isEmpty() || Utilidades::EsVacio(cuit)) cuit = QStringLiteral("0");
            }
            QString condicion = QStringLiteral("1");
            if (!texto::recortar(def_.CampoCondIva).isEmpty()) {
                const qint16 p = def_.PosicionCampo(def_.CampoCondIva);
                const QString valor = def_.BuscaEquivalenciaCONDIVA(texto::recortar(def_.ValorCampo(def_.CampoCondIva)));
                // The mapped value is written back into its field, so later reads of that field
                // see the system code.
                if (p > 0) def_.Campos[size_t(p - 1)].Valor = valor;
                // A line without a condition is listed with the warning: only a
                // definition that maps no condition field takes "1" silently.
                condicion = texto::recortar(valor);
            }
            // A value longer than its column is the line's error, told before anything is written.
            for (const auto& [campo, valor, ancho] : {std::tuple{def_.CampoDescripcion, descripcion, anchoDescripcion_},
                                                      std::tuple{def_.CampoCuit, cuit, anchoCuit_},
                                                      std::tuple{def_.CampoCondIva, CondicionIvaNormalizada(condicion),
                                                                 anchoCondicion_}})
                if (const QString m = excedeAncho(campo, valor, ancho); !m.isEmpty()) return m;
            // A condition that is not in TA_CONDIVA does not stop the account from being created.
            // The line only carries an <AVISO> message, which LoteCuentas counts through EsAviso.
            QString mensaje;
            bool valida = false;
            for (const QString& k : condiciones_)
                if (mismaCondicion(k, condicion)) {
                    valida = true;
                    break;
                }
            if (!valida)
                mensaje = QStringLiteral("<AVISO>La condicion de IVA de ") + codigo + QStringLiteral("  ") + descripcion +
                          QStringLiteral(" no es valida o las equivalencias no son correctas");
            try {
                // One timestamp is used for both MA_CUENTAS and TESTIGO_EXPORTACION.
                const QDateTime ahora = plataforma::ahora();
                con_.EjecutarSQL(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DV, DESCRIPCION, TITULO, FECHAHORA_GRABACION) "
                                                "VALUES (?, ?, ?, 0, ?)"),
                                 {nuevo, int(Configuracion::DigitoVerificador(nuevo)), descripcion, ahora});
                con_.EjecutarSQL(QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, NUMERO_DOCUMENTO, IVA) VALUES (?, ?, ?)"),
                                 {nuevo, cuit, CondicionIvaNormalizada(condicion)});
                con_.EjecutarSQL(QStringLiteral("INSERT INTO TESTIGO_EXPORTACION (CODIGO_ORIGEN, CUENTA, CODIGO_SISTEMA, "
                                                "FH_GRABACION) VALUES (?, ?, ?, ?)"),
                                 {codigo, def_.CuentaMadre, nuevo, ahora});
                punto.confirmar();
            } catch (const ErrorBD& e) {
                // Only a duplicate key is retried. Any other database error propagates to
                // LoteCuentas::unaLinea.
                if (!e.esClaveDuplicada()) throw;
                // Another station took the code or the origin code meanwhile:
                // the next attempt tells which.
                punto.deshacer();
                choque = c;
                continue;
            }
            // The counter moves to the number just used, so the next line searches above it.
            tomar(c);
            contador_ = c;
            return mensaje;
        }
    }

private:
    // "El campo X admite como máximo N caracteres" when the value is longer than
    // the column's declared width (characters, as the database counts them).
    static QString excedeAncho(const QString& campo, const QString& valor, int ancho)
    {
        // Checking the UTF-16 length first is enough in the common case. Otherwise code points are
        // counted, so a value of 11 UTF-16 units but 10 code points passes a width of 10. A width
        // of 0 or less is never checked.
        if (ancho <= 0 || valor.size() <= ancho || valor.toUcs4().size() <= ancho) return QString();
        return QStringLiteral("El campo %1 admite como máximo %2 caracteres").arg(texto::recortar(campo)).arg(ancho);
    }
    void tomar(qint64 c)
    {
        // A number is recorded in agregados_ only when it is newly taken, so undoing a batch never
        // frees a number that was read from the database.
        if (!tomados_.contains(c)) {
            tomados_.insert(c);
            agregados_.push_back(c);
        }
    }
    // The numbers of the level below the parent that MA_CUENTAS or
    // MA_CUENTASADIC already use, read once.
    void leerTomados()
    {
        const auto largo = def_.CuentaMadre.size();
        for (const char* tabla : {"MA_CUENTAS", "MA_CUENTASADIC"}) {
            // SUBSTR selects codes by prefix, binding the parent's length and the parent's text.
            Recordset rs = con_.ObtenerRecordset(QStringLiteral("SELECT CODIGO FROM ") + QLatin1String(tabla) +
                                                     QStringLiteral(" WHERE SUBSTR(CODIGO, 1, ?) = ?"),
                                                 {int(largo), def_.CuentaMadre});
            for (; !rs.eof(); rs.siguiente()) {
                const QString k = texto::recortarDerecha(rs.texto(QStringLiteral("CODIGO")));
                // A code is kept only when it is exactly the parent plus ancho_ characters, after
                // dropping trailing blanks. With parent "11" and width 3, "11007" yields 7, while
                // "1100" and "11A07" are skipped.
                if (k.size() != largo + ancho_ || !texto::igual(k.left(largo), def_.CuentaMadre)) continue;
                const QString resto = k.mid(largo);
                if (esEntero(resto)) tomados_.insert(lectura::entero(resto).o(0));
            }
        }
    }

    Conexion& con_;
    DefinicionImportacion& def_;
    int ancho_ = 0;
    // The largest number the level width can hold, for example 999 for a width of 3.
    qint64 maximo_ = 0;
    // Starts at 0, so the first search begins at 1 and skips every number already taken.
    qint64 contador_ = 0, contadorMarca_ = 0;
    QSet<qint64> tomados_;
    std::vector<qint64> agregados_; // taken since the mark
    QSet<QString> condiciones_;
    int anchoCodigo_ = 0, anchoDescripcion_ = 0, anchoCuit_ = 0, anchoCondicion_ = 0;
};

// The open batch of a run: its lines and their results, committed every
// kMsLote milliseconds. A batch that fails at its commit gives its numbers back
// and is replayed line by line.
class LoteCuentas {
public:
    // Keeps references to the caller's objects. r_ grows as each batch is delivered.
    LoteCuentas(Conexion& con, Corredor& corredor, const OpcionesCuentas& op, ResultadoCorrida& r)
        : con_(con), corredor_(corredor), op_(op), r_(r)
    {
    }

    // Every line of the file through the batches; false when the operator stopped the run.
    bool recorrer(LectorInterfaz& lector, Progreso& progreso)
    {
        LineaLeida linea;
        while (lector.siguiente(linea)) {
            // The open batch is committed before the next line once it has lasted kMsLote.
            if (tx_ && reloj_.elapsed() >= kMsLote) confirmar();
            const QString paso = QStringLiteral("Registro: ") + texto::str(linea.numero) + linea.texto.left(30);
            // The progress receives the line's starting offset. A false answer means the operator
            // asked to stop.
            if (!progreso.Actualizar(linea.posicion, paso)) {
                // The batch is committed before the question, so no transaction stays open while
                // the operator answers. The window is hidden meanwhile. Without confirmarCancelar
                // the run stops at once. If the operator declines, the current line is still
                // processed.
                confirmar();
                progreso.MostrarVentana(false);
                const bool parar = op_.confirmarCancelar ? op_.confirmarCancelar() : true;
                progreso.MostrarVentana(true);
                if (parar) return false;
            }
            procesar(linea);
        }
        // Also reached after a read error. The caller checks lector->error() once this returns.
        confirmar();
        return true;
    }

    void confirmar()
    {
        // With no open batch, there is nothing to commit or deliver.
        if (!tx_) return;
        try {
            tx_->confirmar();
        } catch (const ErrorBD& e) {
            // The transaction is dropped before any rethrow. On impideSeguir, the batch's lines
            // are neither delivered nor counted.
            tx_.reset();
            if (e.impideSeguir()) throw;
            // A single-line batch, or an error that cannot be retried, rejects every line of the
            // batch with the error's text.
            if (lineas_.size() <= 1 || !e.esReintentable()) {
                rechazarLote(e);
                return;
            }
            // Replayed one line per transaction, from the numbers the batch began with.
            corredor_.volverAMarca();
            auto repetir = std::move(lineas_);
            lineas_.clear();
            resultados_.clear();
            for (const auto& l : repetir) {
                procesar(l);
                confirmar();
            }
            return;
        }
        tx_.reset();
        lineas_.clear();
        // The results are moved out before delivery, so the next batch starts with an empty list.
        auto rs = std::move(resultados_);
        resultados_.clear();
        entregar(rs);
    }

private:
    static LoteRecepcion::Resultado resultado(const LineaLeida& l, const QString& mensaje)
    {
        return LoteRecepcion::Resultado{int(l.numero), l.posicion, l.largo, mensaje};
    }
    void entregar(const std::vector<LoteRecepcion::Resultado>& rs)
    {
        for (const auto& x : rs) {
            (x.mensaje.isEmpty() ? r_.grabados : r_.rechazados)++;
            if (EsAviso(x.mensaje)) ++r_.avisos;
        }
        if (op_.alConfirmar && !rs.empty()) op_.alConfirmar(rs);
    }
    // Every line of a batch that cannot be committed nor replayed is rejected with the error.
    void rechazarLote(const ErrorBD& e)
    {
        std::vector<LoteRecepcion::Resultado> rs;
        // Every line of the batch receives the same error text.
        const QString lista = Utilidades::LineaDeLista(e, QStringLiteral("Procesa_Registro"));
        for (const auto& l : lineas_) rs.push_back(resultado(l, lista));
        corredor_.volverAMarca();
        lineas_.clear();
        resultados_.clear();
        entregar(rs);
    }
    void abrirLote()
    {
        // Opens a batch only if none is open, and marks Corredor at the batch's start.
        if (tx_) return;
        tx_.emplace(con_);
        reloj_.start();
        corredor_.marcar();
    }
    // One line in the open batch; an unexpected error comes back as its text.
    QString unaLinea(const LineaLeida& l, bool& repetir)
    {
        abrirLote();
        // A line the reader flagged is not processed. The reader's problem becomes its result.
        if (!l.problema.isEmpty()) return l.problema;
        try {
            return corredor_.procesar(l.texto);
        } catch (const std::exception& e) {
            // A database that can't go on stops the run: the open batch is dropped, no line rejected for it.
            if (ErrorBD::impideSeguir(e)) throw;
            const QString lista = Utilidades::LineaDeLista(e, QStringLiteral("Procesa_Registro"));
            if (!op_.alFallar) return lista;
            // Nothing of the line stays; the batch's earlier lines are
            // committed before the operator is asked.
            confirmar();
            // Only the vbRetry answer repeats the line. The repeat runs in a fresh batch, since
            // confirmar closed the old one.
            repetir = op_.alFallar(numeroDeError(e), descripcionDeError(e)) == plataforma::vbRetry;
            return lista;
        }
    }
    void procesar(const LineaLeida& l)
    {
        for (;;) {
            bool repetir = false;
            const QString mensaje = unaLinea(l, repetir);
            if (repetir) continue;
            // After unaLinea's confirmar no batch may be open, so the result joins a new batch and
            // is delivered at that batch's commit.
            abrirLote(); // the line's result waits for a commit like any other
            lineas_.push_back(l);
            resultados_.push_back(resultado(l, mensaje));
            return;
        }
    }

    Conexion& con_;
    Corredor& corredor_;
    const OpcionesCuentas& op_;
    ResultadoCorrida& r_;
    std::optional<Transaccion> tx_;
    QElapsedTimer reloj_;
    std::vector<LineaLeida> lineas_;
    std::vector<LoteRecepcion::Resultado> resultados_;
};

} // namespace

QString MensajeFinCuentas(const ResultadoCorrida& r)
{
    // Lines created with a warning move from the rejected count to the created count. For example,
    // grabados 5, rechazados 3 and avisos 1 give creadas 6 and rechazadas 2.
    const int creadas = r.grabados + r.avisos, rechazadas = r.rechazados - r.avisos;
    const QString lista = QStringLiteral(" (ver la lista de errores detectados).");
    const QString cuentas = creadas == 0   ? QStringLiteral("No se creó ninguna cuenta")
                            : creadas == 1 ? QStringLiteral("Se creó 1 cuenta")
                                           : QStringLiteral("Se crearon %1 cuentas").arg(creadas);
    const QString avisos = r.avisos > 0 ? QStringLiteral(" (%1 con aviso)").arg(r.avisos) : QString();
    const QString lineas = rechazadas == 1 ? QStringLiteral("1 línea fue rechazada")
                                           : QStringLiteral("%1 líneas fueron rechazadas").arg(rechazadas);
    if (r.fin == ResultadoCorrida::Fin::Cancelada) {
        // Lower-cases the first letter so the count reads on from the cancellation prefix.
        QString m = QStringLiteral("Recepción cancelada por el operador: ") + cuentas.left(1).toLower() + cuentas.mid(1) + avisos;
        if (rechazadas > 0) m += QStringLiteral("; ") + lineas;
        // The pointer to the error list is added only when a warning or a rejected line exists.
        return m + (r.avisos > 0 || rechazadas > 0 ? lista : QStringLiteral("."));
    }
    if (rechazadas <= 0) {
        const QString exito = QStringLiteral("Ha finalizado el proceso con éxito");
        // A run with no rejected lines and no warnings gets the plain success text only.
        if (r.avisos == 0) return exito;
        return exito + u'\r' + cuentas + QStringLiteral(", %1 con aviso").arg(r.avisos) + lista;
    }
    // With the figures above: "Se crearon 6 cuentas (1 con aviso); 2 líneas fueron rechazadas (ver
    // la lista de errores detectados)."
    return cuentas + avisos + QStringLiteral("; ") + lineas + lista;
}

ResultadoCorrida RecibirCuentas(ContextoEmpresa& ctx, const QString& definicion, const QString& archivo,
                                Progreso& progreso, const OpcionesCuentas& op)
{
    ResultadoCorrida r;
    // Only one run is allowed at this station. A second run is refused before anything is read.
    std::optional<ContextoEmpresa::Corrida> corrida;
    try {
        corrida.emplace(ctx);
    } catch (const std::exception&) {
        r.fin = ResultadoCorrida::Fin::Rechazada;
        r.error = MensajeOtraRecepcion();
        return r;
    }
    Conexion& con = ctx.con();
    bool iniciado = false;
    try {
        DefinicionImportacion def(con);
        // An unknown definition is thrown and ends in Fin::Error with number 3021.
        if (!def.ObtieneDatosImp(definicion)) throw ErrorVexa(3021, QStringLiteral("El nombre informado no es correcto"));
        // A parent account missing from the chart refuses the run before the file is opened and
        // before anything is written.
        if (!ctx.configuracion().ExisteCuenta(def.CuentaMadre)) {
            r.fin = ResultadoCorrida::Fin::Rechazada;
            r.error = QStringLiteral("La cuenta madre (") + def.CuentaMadre + QStringLiteral(") de la interfaz no existe");
            return r;
        }
        auto lector = std::make_shared<LectorInterfaz>(archivo);
        lector->setOmitirVacias(true);
        if (!AbrirParaRecibir(*lector, r.error)) {
            r.fin = ResultadoCorrida::Fin::Rechazada;
            return r;
        }
        // alLeer receives the reader before any line is read.
        if (op.alLeer) op.alLeer(lector);
        // The account-code structure as it is now, not as it was at start-up.
        LeerDigitosCuentas(ctx);
        CalcularPosicionesCuentas(ctx);
        Corredor corredor(ctx, def);

        // The progress starts only after every check has passed. iniciado makes sure Cerrar runs
        // only for a progress that was started.
        progreso.Iniciar(QStringLiteral("ACTUALIZANDO DATOS"), QFileInfo(archivo).size());
        iniciado = true;
        LoteCuentas lote(con, corredor, op, r);
        const bool completa = lote.recorrer(*lector, progreso);
        // A read error is reported only after the lines read before it were committed. The counts
        // in r keep those lines.
        if (!lector->error().isEmpty()) throw ErrorVexa(53, lector->error());
        r.fin = completa ? ResultadoCorrida::Fin::Completa : ResultadoCorrida::Fin::Cancelada;
    } catch (const std::exception& e) {
        // grabados, rechazados and avisos keep the counts of the batches committed before the
        // error.
        r.fin = ResultadoCorrida::Fin::Error;
        r.errorNumero = numeroDeError(e);
        r.error = descripcionDeError(e);
        Utilidades::registrarDetalle(e, QStringLiteral("Recepción de cuentas"));
    }
    if (iniciado) progreso.Cerrar();
    return r;
}

} // namespace vexa::recepcion
