// The user wizard, the task checklist and the access-log report window, on a
// fixture menu, on both backends.
#include "BaseDePrueba.h"
#include "CNStuffContable.h"
#include "ContextoEmpresa.h"
#include "Dialogos.h"
#include "Entorno.h"
#include "FrmTareas.h"
#include "ListaConsulta.h"
#include "RP_Acceso.h"
#include "RegistroVentanas.h"
#include "ReporteAcceso.h"
#include "Reportes.h"
#include "ReportesQt.h"
#include "TBarRep.h"
#include "Usuarios.h"
#include "UtilTeb.h"
#include "Utilidades.h"
#include "VentanasSeguridad.h"
#include "frmTA_Usuarios.h"
#include "lbm_Seguridad.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace vexa;

namespace {

// A main window's menu in miniature: levels, a hidden parent, a hidden item,
// a separator and an item without a code.
struct MenuFijo {
    QWidget form;
    QList<QAction*> items;
    // The extra captions become level-1 entries under "&Registraciones". Each is inserted at index
    // 11, before "Seguridad ** 99", so several extras end up in reverse order.
    MenuFijo(QStringList extra = {})
    {
        struct D { int nivel; QString caption; bool visible; };
        QList<D> d{
            {0, "&Archivos ** 01", true},
            {1, "Usuarios ** 0107", true},
            {1, "Autorización de Tareas ** 0108", true},
            {1, "&Tablas ** 0102", true},
            {2, "&Cuentas ** 010201", true},
            {2, "-", true},
            {2, "Sin código", true},
            {1, "Cerrar Sesión ... **0111", false},
            {1, "&Salir ** 0112", true},
            {0, "&Registraciones ** 02", true},
            {1, "&Directas ** 0201", true},
            {0, "Seguridad ** 99", false},
            {1, "Usuarios del sistema ** 9901", true},
        };
        // Index 11 is the position of "Seguridad ** 99" in the list above, so these entries follow
        // "&Directas".
        for (const QString& e : extra) d.insert(11, {1, e, true}); // under "&Registraciones"
        std::vector<QMenu*> menus;
        // menus holds the open submenu for each level. Resizing it to the item's level drops
        // deeper ones, so back() is the parent. Levels may rise by only one per entry, or back()
        // would be a null entry.
        for (int i = 0; i < d.size(); ++i) {
            auto* a = new QAction(d[i].caption, &form);
            // The design order is kept as a property; InicializaTareasMenu and the task window
            // read the items in that order.
            a->setProperty(PROPIEDAD_ORDEN_MENU, i);
            if (d[i].caption == "-") a->setSeparator(true);
            a->setVisible(d[i].visible);
            // These two captions are marked always enabled, as the main window marks its own Salir
            // and Cerrar Sesión.
            if (d[i].caption.startsWith("&Salir") || d[i].caption.startsWith("Cerrar Sesión"))
                a->setProperty(PROPIEDAD_SIEMPRE_HABILITADO, true);
            menus.resize(d[i].nivel);
            if (d[i].nivel > 0) menus.back()->addAction(a);
            // An item gets its own submenu only when the next entry is deeper. For example,
            // "&Tablas ** 0102" at level 1 is followed by level 2, so "&Cuentas" is added to the
            // menu of Tablas.
            if (i + 1 < d.size() && d[i + 1].nivel > d[i].nivel) {
                auto* m = new QMenu(&form);
                a->setMenu(m);
                menus.push_back(m);
            }
            items << a;
        }
        // After this call the captions no longer carry their " ** code" part, which is why item()
        // is called with "&Salir" rather than the design text.
        InicializaTareasMenu(form);
    }
    // Matches the caption left by InicializaTareasMenu exactly and returns nullptr when no item
    // has it.
    QAction* item(const QString& caption) const
    {
        for (QAction* a : items)
            if (a->text() == caption) return a;
        return nullptr;
    }
    // The tags come in design order and include hidden items and everything under the hidden
    // Seguridad menu. Empty tags are skipped.
    QStringList tags() const
    {
        QStringList r;
        for (QAction* a : items)
            if (!tagDe(a).isEmpty()) r << tagDe(a);
        return r;
    }
};

class VentanasSeguridad : public prueba::BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        // The context needs the connection opened by the base SetUp; CONTADOR is the logged-in
        // user, which GrabarTareasDelUsuarioActual relies on.
        ctx = std::make_unique<ContextoEmpresa>(con());
        ctx->usuario = QStringLiteral("CONTADOR");
        // Lookups and report output go to scripted doubles, so tests can queue answers and read
        // what was requested or emitted.
        plataforma::instalarListaConsulta(&lista);
        plataforma::instalarReportes(&reportes);
        // The error log goes into the temporary directory, which registro() reads.
        Utilidades::ArchivoLog = dir.filePath(QStringLiteral("TbErr.Log"));
    }
    void TearDown() override
    {
        // The doubles are uninstalled before the members lista and reportes are destroyed, so no
        // pointer to them stays installed.
        plataforma::instalarListaConsulta(nullptr);
        plataforma::instalarReportes(nullptr);
        Utilidades::ArchivoLog.clear();
        BaseDePrueba::TearDown();
    }
    void usuario(const QString& nombre, const QString& clave, const QString& sistema = QStringLiteral("Rz731p"))
    {
        // The password is stored already encoded by CodificaClave, which is the form the windows
        // compare against.
        con().Insertar(QStringLiteral("TA_USUARIOS"), {{"NOMBRE", nombre}, {"PASSWORD", CodificaClave(clave)}, {"SISTEMA", sistema}});
    }
    void tarea(const QString& u, const QString& t, const QString& sistema = QStringLiteral("Rz731p"))
    {
        con().Insertar(QStringLiteral("TA_TAREAS"), {{"USUARIO", u}, {"TAREA", t}, {"SISTEMA", sistema}});
    }
    QStringList tareasDe(const QString& u)
    {
        QStringList r;
        // USUARIO and SISTEMA must match exactly, so rows with blanks around their keys or from
        // another program are not returned. The rows are sorted by TAREA, so expectations must be
        // sorted too.
        Recordset rs = con().ObtenerRecordset("SELECT TAREA FROM TA_TAREAS WHERE USUARIO = ? AND SISTEMA = ? ORDER BY TAREA", {u, "Rz731p"});
        for (; !rs.eof(); rs.siguiente()) r << rs.texto("TAREA");
        return r;
    }
    int cuenta(const QString& sql, const Params& p = {}) { return con().Escalar("SELECT COUNT(*) FROM " + sql, p).toInt(); }
    static QStringList textos(const QListWidget* l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
        return r;
    }
    QString registro()
    {
        QFile f(Utilidades::archivoLog());
        // When nothing was logged the file does not exist and the result is empty, so "does not
        // contain" checks still pass.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<ContextoEmpresa> ctx;
    plataforma::GuionDialogos dialogos;
    plataforma::ListaConsultaGuion lista;
    plataforma::ReportesGuion reportes;
    QTemporaryDir dir;
};

// ---- frmTA_Usuarios ----

void escribir(frmTA_Usuarios& w, const char* campo, const QString& t) { w.campo(QString::fromLatin1(campo))->setText(t); }

TEST_P(VentanasSeguridad, PrimerUsuarioConTodasLasTareas)
{
    // The supervisor's row does not count as a user, so the wizard still starts at the name step
    // and grants every task.
    usuario(UsuarioSupervisor(), "x"); // the built-in one does not count
    MenuFijo menu;
    frmTA_Usuarios w(*ctx, &menu.form);
    EXPECT_EQ(w.windowTitle(), "Asistente para crear nuevos Usuarios");
    EXPECT_EQ(w.paso(), 0);
    EXPECT_FALSE(w.CmdAnterior->isEnabled());
    EXPECT_EQ(w.CmdSiguiente->text(), "&Siguiente >>");
    EXPECT_EQ(w.campo("Usuario")->maxLength(), 50);
    EXPECT_EQ(w.campo("PASSWORD")->maxLength(), 10);
    EXPECT_EQ(w.campo("PASSWORD")->echoMode(), QLineEdit::Password);

    // The leading blank is kept in the list, but the grants are written under the trimmed name, as
    // the lookup by "Juan Perez" shows.
    escribir(w, "Usuario", " Juan Perez");
    w.CmdSiguiente_Click();
    ASSERT_EQ(w.paso(), 1);
    EXPECT_EQ(w.CmdSiguiente->text(), "Finalizar");
    EXPECT_EQ(w.lblPass->text(), "Escriba una Contraseña para Juan Perez en el primer cuadro, y luego confirmelo en el segundo");
    escribir(w, "PASSWORD", " Clave1");
    // The confirmation is compared ignoring case and edge blanks, yet the password is stored
    // exactly as typed, " Clave1".
    escribir(w, "confirmacion", "CLAVE1 "); // other case, blank-edged: accepted
    w.CmdSiguiente_Click();
    EXPECT_EQ(dialogos.mostrados.size(), 0) << dialogos.ultimo().toStdString();
    EXPECT_EQ(w.paso(), 2);
    EXPECT_EQ(textos(w.LstUsuarios), QStringList{" Juan Perez"}); // as typed
    // The supervisor's row is left out so that only the new user's stored password is read.
    const auto guardada = con().PrimeraFila("SELECT PASSWORD FROM TA_USUARIOS WHERE SISTEMA = ? AND NOMBRE <> ?", {"Rz731p", UsuarioSupervisor()});
    ASSERT_TRUE(guardada);
    EXPECT_EQ(guardada->texto("PASSWORD"), CodificaClave(" Clave1")); // as typed, blanks kept
    // Sorted to match the ORDER BY TAREA in tareasDe.
    QStringList esperadas = menu.tags();
    esperadas.sort();
    EXPECT_EQ(tareasDe("Juan Perez"), esperadas); // every coded item, hidden ones too
    // After a successful creation every field of the wizard is cleared.
    for (QLineEdit* c : w.TxtFields) EXPECT_TRUE(c->text().isEmpty());

    // The same name again, in other case and with blanks: refused.
    w.CmdCrearNuevo_Click();
    ASSERT_EQ(w.paso(), 0);
    // A name that differs only in case and blanks counts as the same user.
    escribir(w, "Usuario", "  juan perez ");
    w.CmdSiguiente_Click();
    EXPECT_EQ(w.paso(), 0);
    EXPECT_EQ(dialogos.ultimo(), "El Nombre de Usuario Ingresado ya Existe, escriba otro y Vuelva a Intentarlo");
    EXPECT_EQ(dialogos.mostrados.last().estilo, plataforma::vbCritical);
    EXPECT_EQ(dialogos.mostrados.last().titulo, "Aviso al operador");
}

TEST_P(VentanasSeguridad, ValidacionDeLosPasos)
{
    // A user of another program, Rz731r, does not make the name "OTRO" taken here.
    usuario("OTRO", "x", "Rz731r"); // another program's user: its name is free here
    MenuFijo menu;
    frmTA_Usuarios w(*ctx, &menu.form);
    struct Caso { const char* nombre; const char* clave; const char* confirmacion; int paso; const char* mensaje; };
    const Caso casos[] = {
        {"   ", "", "", 0, "Es necesario que ingrese un nombre de Usuario"},
        {"OTRO", "  ", "", 1, "Debe informar una Contraseña"},
        {"OTRO", "abc", "abd", 1, "La confirmación de la Contraseña no coincide"},
        {"OTRO", "año✓", "año✓", 1, "La Contraseña contiene caracteres no permitidos"},
    };
    // Each case restarts at the name step; the password step runs only when the name was accepted.
    for (const Caso& c : casos) {
        dialogos.mostrados.clear();
        w.CmdCrearNuevo_Click();
        escribir(w, "Usuario", QString::fromUtf8(c.nombre));
        w.CmdSiguiente_Click();
        if (w.paso() == 1) {
            escribir(w, "PASSWORD", QString::fromUtf8(c.clave));
            escribir(w, "confirmacion", QString::fromUtf8(c.confirmacion));
            w.CmdSiguiente_Click();
        }
        EXPECT_EQ(w.paso(), c.paso) << c.mensaje;
        EXPECT_EQ(dialogos.textosMostrados(), QStringList{QString::fromUtf8(c.mensaje)});
        // Every refusal shows exactly one message and sets HayError.
        EXPECT_TRUE(w.HayError);
    }
    EXPECT_EQ(cuenta("TA_USUARIOS WHERE SISTEMA = ?", {"Rz731p"}), 0);
    EXPECT_EQ(cuenta("TA_TAREAS"), 0);
    // "€" is a Windows-1252 character; an apostrophe is just a character.
    escribir(w, "PASSWORD", "€'x");
    escribir(w, "confirmacion", "€'X");
    w.CmdSiguiente_Click();
    EXPECT_EQ(w.paso(), 2);
    EXPECT_TRUE(ClaveAnteriorCorrecta(*ClaveGuardada(con(), "OTRO"), "€'x"));
}

TEST_P(VentanasSeguridad, CambioDeContrasena)
{
    usuario("O'BRIEN", "Secreto");
    usuario("ROTO", "x");
    // The stored text contains a letter, so it cannot decode as a password, and any old password
    // must be refused.
    con().EjecutarSQL("UPDATE TA_USUARIOS SET PASSWORD = ? WHERE NOMBRE = ?", {"12x456", "ROTO"});
    MenuFijo menu;
    frmTA_Usuarios w(*ctx, &menu.form);
    // Users already exist, so the wizard opens at the list step.
    ASSERT_EQ(w.paso(), 2);
    EXPECT_EQ(textos(w.LstUsuarios), (QStringList{"O'BRIEN", "ROTO"}));
    w.LstUsuarios->setCurrentRow(-1);
    // With no row selected the click does nothing and the step stays at 2.
    w.CmdEstablecer_Click(); // no selection: nothing
    EXPECT_EQ(w.paso(), 2);

    struct Caso { const char* usuario; const char* anterior; const char* nueva; const char* confirmacion; const char* mensaje; };
    const Caso casos[] = {
        {"O'BRIEN", "malo", "nueva", "nueva", "La Contraseña anterior no es correcta"},
        {"O'BRIEN", "secreto", "", "", "Debe informar una contraseña"},
        {"O'BRIEN", "secreto", "nueva", "otra", "La confirmación de la Contraseña no coincide"},
        {"O'BRIEN", "secreto", "ñu✓", "ñu✓", "La Contraseña contiene caracteres no permitidos"},
        {"ROTO", "", "nueva", "nueva", "La Contraseña anterior no es correcta"}, // a stored text that does not decode
        {"O'BRIEN", "  SECRETO ", " Nueva ", "NUEVA", ""},                       // other case, blank-edged
    };
    for (const Caso& c : casos) {
        dialogos.mostrados.clear();
        // The user is selected by its exact text. Each case enters the change step 3; a refusal
        // keeps it there, and CmdAnterior goes back to the list for the next case.
        w.LstUsuarios->setCurrentItem(w.LstUsuarios->findItems(QString::fromUtf8(c.usuario), Qt::MatchExactly).value(0));
        w.CmdEstablecer_Click();
        ASSERT_EQ(w.paso(), 3);
        EXPECT_EQ(w.lblEstablecer->text(), QStringLiteral("Escriba la Contraseña Anterior de ") + QString::fromUtf8(c.usuario) +
                                               " en el primer cuadro, en el segundo escriba la nueva, y luego confirmelo en el tercero");
        escribir(w, "PASSWORDant", QString::fromUtf8(c.anterior));
        escribir(w, "PASSWORD1", QString::fromUtf8(c.nueva));
        escribir(w, "confirmacion1", QString::fromUtf8(c.confirmacion));
        w.CmdSiguiente_Click();
        // An empty message marks the case that must succeed and return to the list.
        if (*c.mensaje) {
            EXPECT_EQ(dialogos.textosMostrados(), QStringList{QString::fromUtf8(c.mensaje)});
            EXPECT_EQ(w.paso(), 3);
            w.CmdAnterior_Click();
        } else {
            EXPECT_TRUE(dialogos.mostrados.isEmpty()) << dialogos.ultimo().toStdString();
            EXPECT_EQ(w.paso(), 2);
        }
    }
    // The lookup ignores case. The new password " Nueva " is stored trimmed, unlike at creation,
    // and the old one "  SECRETO " matched "Secreto".
    EXPECT_EQ(*ClaveGuardada(con(), "o'brien"), CodificaClave("Nueva")); // trimmed first
    // Every refused attempt left ROTO's stored text untouched.
    EXPECT_EQ(*ClaveGuardada(con(), "ROTO"), "12x456");
}

TEST_P(VentanasSeguridad, EliminarUsuario)
{
    usuario("ANA", "a");
    usuario("BETO", "b");
    tarea("ANA", "0107");
    MenuFijo menu;
    frmTA_Usuarios w(*ctx, &menu.form);
    w.LstUsuarios->setCurrentRow(-1);
    w.CmdEliminar_Click();
    EXPECT_EQ(dialogos.ultimo(), "Debe Seleccionar Primero  un Usuario!!!");

    w.LstUsuarios->setCurrentRow(0);
    // The queued answer replies to the next question; vbNo must keep both users.
    dialogos.respuestas.enqueue(plataforma::vbNo);
    w.CmdEliminar_Click();
    EXPECT_EQ(dialogos.ultimo(), "Realmente Desea eliminar a este usuario");
    EXPECT_EQ(cuenta("TA_USUARIOS"), 2);
    dialogos.respuestas.enqueue(plataforma::vbYes);
    w.CmdEliminar_Click();
    EXPECT_EQ(textos(w.LstUsuarios), QStringList{"BETO"});
    // Deleting a user leaves its grants in TA_TAREAS.
    EXPECT_EQ(tareasDe("ANA"), QStringList{"0107"}); // its grants stay

    // Deleted meanwhile by someone else: told so, the list read again.
    con().EjecutarSQL("DELETE FROM TA_USUARIOS WHERE NOMBRE = ?", {"BETO"});
    dialogos.mostrados.clear();
    dialogos.respuestas.enqueue(plataforma::vbYes);
    w.CmdEliminar_Click();
    EXPECT_EQ(dialogos.textosMostrados(), (QStringList{"Realmente Desea eliminar a este usuario", "El Usuario especificado no Existe!!!"}));
    EXPECT_EQ(w.LstUsuarios->count(), 0);
}

// Users written by another program carry blanks around this program's name
// (" Rz731p ", in any case): they are this program's users in the users
// window and in the task window, and the password change and the deletion
// reach them; another program's user stays out of both.
TEST_P(VentanasSeguridad, UsuariosConElSistemaEntreBlancos)
{
    // Another program's writes may put blanks, in any case, around this program's name. ANA and
    // BETO are this program's users; CARLA's " Rz731r " belongs to another.
    usuario("ANA", "a", " Rz731p");
    usuario("BETO", "b", " rz731p ");
    usuario("CARLA", "c", "Rz731r ");
    MenuFijo menu;
    {
        frmTA_Usuarios w(*ctx, &menu.form);
        ASSERT_EQ(w.paso(), 2); // users exist: no first-user set-up
        EXPECT_EQ(textos(w.LstUsuarios), (QStringList{"ANA", "BETO"}));
        w.LstUsuarios->setCurrentRow(1);
        dialogos.respuestas.enqueue(plataforma::vbYes);
        w.CmdEliminar_Click();
        EXPECT_EQ(dialogos.textosMostrados(), QStringList{"Realmente Desea eliminar a este usuario"});
        EXPECT_EQ(textos(w.LstUsuarios), QStringList{"ANA"});
    }
    EXPECT_EQ(cuenta("TA_USUARIOS WHERE NOMBRE = ?", {"BETO"}), 0);
    // The name matches despite the blanks and lower case.
    EXPECT_TRUE(CambiaClave(con(), " ana ", "nueva"));
    EXPECT_EQ(*ClaveGuardada(con(), "ANA"), CodificaClave("nueva"));
    EXPECT_FALSE(ClaveGuardada(con(), "CARLA").has_value());
    // CARLA belongs to another program: deleting her fails and her row stays.
    EXPECT_FALSE(EliminaUsuario(con(), "CARLA"));
    EXPECT_EQ(cuenta("TA_USUARIOS WHERE NOMBRE = ?", {"CARLA"}), 1);

    FrmTareas t(*ctx, &menu.form);
    struct Caso { const char* nombre; bool existe; };
    for (const Caso& c : {Caso{"ANA", true}, {" ana ", true}, {"CARLA", false}}) {
        dialogos.mostrados.clear();
        t.TxtFields->setText(QString::fromLatin1(c.nombre));
        // Return in the user box triggers the lookup of the typed name.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(t.TxtFields, &enter);
        EXPECT_EQ(dialogos.textosMostrados(), c.existe ? QStringList{} : QStringList{"El Usuario especificado no Existe!!!"}) << c.nombre;
        EXPECT_EQ(t.usuarioCargado().isEmpty(), !c.existe) << c.nombre;
        // CANCELAR returns the window to idle before the next name.
        t.UtilTeb1_ButtonClick("CANCELAR");
    }
}

// A grant that cannot be written leaves no user and no task; the entries stay;
// neither the password nor its stored form reaches a message or the error log.
TEST_P(VentanasSeguridad, AltaFallidaNoDejaNada)
{
    // The grant insert fails and takes the new user with it, so the save is all or nothing.
    MenuFijo menu({"Tarea imposible ** 012345678901234567890"}); // longer than TAREA's 20 characters
    frmTA_Usuarios w(*ctx, &menu.form);
    escribir(w, "Usuario", "NUEVO");
    w.CmdSiguiente_Click();
    escribir(w, "PASSWORD", "Zq9#kw");
    escribir(w, "confirmacion", "Zq9#kw");
    w.CmdSiguiente_Click();
    // The wizard stays at the password step with its entries, so the operator can retry.
    EXPECT_EQ(w.paso(), 1);
    ASSERT_EQ(dialogos.mostrados.size(), 1);
    EXPECT_EQ(dialogos.mostrados[0].titulo, "Error de datos!");
    EXPECT_EQ(cuenta("TA_USUARIOS"), 0);
    EXPECT_EQ(cuenta("TA_TAREAS"), 0);
    EXPECT_EQ(w.campo("PASSWORD")->text(), "Zq9#kw");
    EXPECT_TRUE(w.CmdSiguiente->isEnabled());
    // The messages shown and the log text are checked together, so neither may hold the password
    // or its encoded form.
    const QStringList vistos = dialogos.textosMostrados() << registro();
    for (const QString& t : vistos) {
        EXPECT_FALSE(t.contains("Zq9#kw"));
        EXPECT_FALSE(t.contains(CodificaClave("Zq9#kw")));
    }
}

// Another station saves the same name after this one checked it: the save is
// refused with the name's own message, not the engine's, nothing of this one
// is written, and the wizard goes back to the name.
TEST_P(VentanasSeguridad, OtraEstacionCreaElMismoNombreAlMismoTiempo)
{
    MenuFijo menu;
    frmTA_Usuarios w(*ctx, &menu.form);
    escribir(w, "Usuario", "Ana");
    w.CmdSiguiente_Click();
    ASSERT_EQ(w.paso(), 1);
    // The second connection saves the same name in upper case after the name step has already
    // accepted "Ana".
    otraConexion()->Insertar(QStringLiteral("TA_USUARIOS"), {{"NOMBRE", "ANA"}, {"PASSWORD", CodificaClave("otra")}, {"SISTEMA", "Rz731p"}});
    escribir(w, "PASSWORD", "Clave1");
    escribir(w, "confirmacion", "Clave1");
    w.CmdSiguiente_Click();
    ASSERT_EQ(dialogos.mostrados.size(), 1);
    EXPECT_EQ(dialogos.ultimo(), "El Nombre de Usuario Ingresado ya Existe, escriba otro y Vuelva a Intentarlo");
    EXPECT_EQ(dialogos.mostrados.last().titulo, "Aviso al operador");
    // The wizard goes back to the name step and keeps the typed name.
    EXPECT_EQ(w.paso(), 0);
    EXPECT_EQ(w.campo("Usuario")->text(), "Ana");
    EXPECT_EQ(cuenta("TA_USUARIOS"), 1);
    EXPECT_EQ(cuenta("TA_TAREAS"), 0);
    // The row written by the other station keeps its own password.
    EXPECT_EQ(con().Escalar("SELECT PASSWORD FROM TA_USUARIOS").toString(), CodificaClave("otra"));
}

// ---- FrmTareas ----

TEST_P(VentanasSeguridad, ListaDeTareasDelMenu)
{
    MenuFijo menu;
    FrmTareas w(*ctx, &menu.form);
    EXPECT_EQ(w.windowTitle(), "Autorización de Tareas ");
    EXPECT_TRUE(w.LstTareas->font().fixedPitch());
    // Hidden items and everything under a hidden menu, separators and items
    // without a code are not listed.
    EXPECT_EQ(textos(w.LstTareas), (QStringList{"Archivos", "  Usuarios", "  Autorización de Tareas", "  Tablas", "    Cuentas",
                                                 "  Salir", "Registraciones", "  Directas"}));
    // CodigosTareas runs in step with the list rows: row 4, "    Cuentas", is "010201", which
    // later tests use to check rows by index.
    EXPECT_EQ(w.CodigosTareas, (QStringList{"01", "0107", "0108", "0102", "010201", "0112", "02", "0201"}));
    // With nobody loaded, the top-level menus and Salir are checked.
    EXPECT_EQ(w.tareasMarcadas(), (QStringList{"01", "0112", "02"}));
    // Idle: only CONSULTAR and CERRAR; the checklist off.
    EXPECT_FALSE(w.FrmDetalle->isEnabled());
    EXPECT_TRUE(w.UtilTeb1->habilitado("CONSULTAR"));
    EXPECT_TRUE(w.UtilTeb1->habilitado("CERRAR"));
    EXPECT_FALSE(w.UtilTeb1->habilitado("GRABAR"));
    EXPECT_FALSE(w.UtilTeb1->habilitado("CANCELAR"));
    // The always-checked items come back.
    w.LstTareas->item(0)->setCheckState(Qt::Unchecked);
    w.LstTareas->item(5)->setCheckState(Qt::Unchecked);
    w.CmdMarcarTodos_Click();
    EXPECT_EQ(w.tareasMarcadas(), w.CodigosTareas);
    w.CmdDesmarcarTodo_Click();
    EXPECT_EQ(w.tareasMarcadas(), (QStringList{"01", "0112", "02"}));
}

TEST_P(VentanasSeguridad, UsuarioDesconocidoNoCargaNada)
{
    usuario("OTRO", "x", "Rz731r");
    MenuFijo menu;
    FrmTareas w(*ctx, &menu.form);
    // An unknown name and another program's user get the same message and leave the window idle.
    for (const char* nombre : {"NADIE", "OTRO"}) {
        dialogos.mostrados.clear();
        w.TxtFields->setText(nombre);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w.TxtFields, &enter);
        EXPECT_EQ(dialogos.textosMostrados(), QStringList{"El Usuario especificado no Existe!!!"}) << nombre;
        EXPECT_EQ(dialogos.mostrados.value(0).titulo, "Aviso al operador");
        EXPECT_TRUE(w.usuarioCargado().isEmpty());
        EXPECT_FALSE(w.FrmDetalle->isEnabled());
    }
    // GRABAR is disabled while idle and nobody is loaded, so no row may be written.
    w.UtilTeb1_ButtonClick("GRABAR"); // disabled in the idle state and nothing loaded anyway
    EXPECT_EQ(cuenta("TA_TAREAS"), 0);
}

// A NUL typed or pasted into the user box is refused as any other invalid
// character: the user is looked up by what is left, with the window's own
// message when there is none, never an engine error, and nothing is written.
TEST_P(VentanasSeguridad, NulTecleadoOPegadoEnElUsuario)
{
    usuario("ANA", "a");
    MenuFijo menu;
    FrmTareas w(*ctx, &menu.form);
    w.show();
    QLineEdit* caja = w.TxtFields;
    // The key event carries its text, so characters the box can filter, such as NUL, reach it as
    // typing would.
    auto tecla = [&](int k, const QString& texto, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, m, texto);
        QCoreApplication::sendEvent(caja, &e);
    };
    const QString nul(QChar(u'\0'));
    struct Caso { QString tecleado, pegado, queda; const char* mensaje; };
    // tecleado is typed one key at a time and pegado is pasted. queda is the box text with every
    // NUL dropped, in the order typed then pasted; the first case gives "A" plus "NA", which is
    // "ANA".
    const Caso casos[] = {
        {QStringLiteral("A") + nul, QStringLiteral("N") + nul + QStringLiteral("A"), QStringLiteral("ANA"), nullptr},
        {nul + QStringLiteral("a"), nul + QStringLiteral("na") + nul, QStringLiteral("ana"), nullptr},
        {nul, nul + nul, QString(), nullptr},
        {QStringLiteral("X") + nul, QStringLiteral("Y"), QStringLiteral("XY"), "El Usuario especificado no Existe!!!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.queda.toStdString());
        dialogos.mostrados.clear();
        caja->clear();
        caja->setFocus();
        // Letters map to their key codes, e.g. 'a' to Qt::Key_A; any other character is sent as
        // Key_unknown with the character as text.
        for (QChar ch : c.tecleado) tecla(ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - u'A') : Qt::Key_unknown, QString(ch));
        QApplication::clipboard()->setText(c.pegado);
        // Ctrl+V pastes the clipboard into the focused box.
        tecla(Qt::Key_V, QString(), Qt::ControlModifier);
        EXPECT_EQ(caja->text(), c.queda);
        tecla(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(dialogos.textosMostrados(), c.mensaje ? QStringList{QString::fromLatin1(c.mensaje)} : QStringList{});
        // A found user is loaded with the text exactly as left in the box, e.g. "ana".
        EXPECT_EQ(w.usuarioCargado(), c.mensaje ? QString() : c.queda);
        w.UtilTeb1_ButtonClick("CANCELAR");
    }
    EXPECT_FALSE(registro().contains(QStringLiteral("-2147217900"))) << registro().toStdString();
    EXPECT_EQ(cuenta("TA_TAREAS"), 0);
    EXPECT_EQ(cuenta("TA_USUARIOS"), 1);
}

TEST_P(VentanasSeguridad, GrabarTareasDeOtroUsuario)
{
    usuario("CONTADOR", "c");
    usuario("PEDRO", "p");
    usuario("PEDRO", "p", "Rz731r");
    usuario(UsuarioSupervisor(), "s");
    tarea("PEDRO", "0107");
    tarea("PEDRO", "0201");
    tarea("PEDRO", "0108", "Rz731r"); // another program's grant: not shown, not touched
    MenuFijo menu;
    FrmTareas w(*ctx, &menu.form);
    // The scripted lookup answers "pedro", and that lower-case text becomes the loaded user.
    lista.respuestas.enqueue("pedro");
    w.UtilTeb1_ButtonClick("CONSULTAR");
    ASSERT_EQ(w.usuarioCargado(), "pedro");
    // The lookup is the users' table's, by NOMBRE, and its query runs.
    ASSERT_EQ(lista.pedidos.size(), 1);
    // The lookup runs against the users' table keyed by NOMBRE. Running its SQL must list every
    // program's users, the supervisor included, so PEDRO appears twice.
    EXPECT_EQ(lista.pedidos[0].columnaClave.toUpper(), "NOMBRE");
    QStringList ofrecidos;
    for (Recordset rs = con().ObtenerRecordset(lista.pedidos[0].sql); !rs.eof(); rs.siguiente())
        ofrecidos << texto::recortar(rs.texto(lista.pedidos[0].columnaClave));
    ofrecidos.sort();
    EXPECT_EQ(ofrecidos, (QStringList{"CONTADOR", "PEDRO", "PEDRO", UsuarioSupervisor()}));
    // Closing the list without a choice leaves the window idle.
    w.UtilTeb1_ButtonClick("CANCELAR");
    // The answer queue is now empty, so the lookup closes without a choice.
    w.UtilTeb1_ButtonClick("CONSULTAR");
    EXPECT_TRUE(w.usuarioCargado().isEmpty());
    EXPECT_FALSE(w.FrmDetalle->isEnabled());
    lista.respuestas.enqueue("pedro");
    w.UtilTeb1_ButtonClick("CONSULTAR");
    ASSERT_EQ(w.usuarioCargado(), "pedro");
    EXPECT_TRUE(w.FrmDetalle->isEnabled());
    EXPECT_TRUE(w.UtilTeb1->habilitado("GRABAR"));
    // Loaded grants 0107 and 0201 plus the always-checked 01, 0112 and 02.
    EXPECT_EQ(w.tareasMarcadas(), (QStringList{"01", "0107", "0112", "02", "0201"}));
    // Row 4 is 010201 and row 1 is 0107.
    w.LstTareas->item(4)->setCheckState(Qt::Checked); // 010201
    w.LstTareas->item(1)->setCheckState(Qt::Unchecked); // 0107
    // The box is edited after loading, but the save still goes to the user loaded earlier.
    w.TxtFields->setText("CONTADOR"); // edited after loading: the loaded user is saved
    const bool antes = menu.item("Usuarios")->isEnabled();
    w.UtilTeb1_ButtonClick("GRABAR");
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{"Los cambios Realizados se aplicarán la proxima vez que se ingrese al sistema"});
    // The grants are written under PEDRO, though the user was loaded as "pedro".
    EXPECT_EQ(tareasDe("PEDRO"), (QStringList{"01", "010201", "0112", "02", "0201"}));
    EXPECT_EQ(tareasDe("CONTADOR"), QStringList{});
    // The Rz731r grant of the other program is still there.
    EXPECT_EQ(cuenta("TA_TAREAS WHERE SISTEMA = ?", {"Rz731r"}), 1);
    EXPECT_EQ(menu.item("Usuarios")->isEnabled(), antes); // another user's grants never touch the menu
    EXPECT_TRUE(w.usuarioCargado().isEmpty());            // back to idle
    EXPECT_FALSE(w.FrmDetalle->isEnabled());
}

TEST_P(VentanasSeguridad, GrabarTareasDelUsuarioActual)
{
    usuario("CONTADOR", "c");
    tarea("CONTADOR", "0107");
    // Each run uses a fresh menu and window, so the menu state after a "no" does not leak into the
    // "yes" run.
    for (const int respuesta : {plataforma::vbNo, plataforma::vbYes}) {
        MenuFijo menu;
        FrmTareas w(*ctx, &menu.form);
        dialogos.mostrados.clear();
        w.TxtFields->setText("contador");
        // Campo_Valida loads the typed user without a key event.
        w.Campo_Valida();
        // Row 2 is 0108 and row 1 is 0107.
        w.LstTareas->item(2)->setCheckState(Qt::Checked); // 0108
        w.LstTareas->item(1)->setCheckState(Qt::Unchecked); // 0107
        dialogos.respuestas.enqueue(respuesta);
        // The button name is matched regardless of case.
        w.UtilTeb1_ButtonClick("grabar");
        ASSERT_GE(dialogos.mostrados.size(), 1);
        EXPECT_EQ(dialogos.mostrados[0].texto, "Desea aplicar los cambios Realizados?");
        EXPECT_EQ(dialogos.mostrados[0].estilo, plataforma::vbQuestion | plataforma::vbYesNo);
        EXPECT_TRUE(dialogos.mostrados[0].titulo.isEmpty());
        // Yes applies the new grants to the live menu at once: Usuarios (0107) goes off,
        // Autorización (0108) comes on, and Salir stays on as always enabled.
        if (respuesta == plataforma::vbYes) {
            EXPECT_EQ(dialogos.mostrados.size(), 1);
            EXPECT_FALSE(menu.item("Usuarios")->isEnabled());
            EXPECT_TRUE(menu.item("Autorización de Tareas")->isEnabled());
            EXPECT_TRUE(menu.item("&Salir")->isEnabled());
        } else {
            // No leaves the menu as it was and only announces that the changes apply at the next
            // login.
            EXPECT_EQ(dialogos.textosMostrados().value(1), "Los cambios Realizados se aplicarán la proxima vez que se ingrese al sistema");
            EXPECT_TRUE(menu.item("Usuarios")->isEnabled());
        }
    }
}

TEST_P(VentanasSeguridad, GrabarTareasFallidoNoCambiaNada)
{
    usuario("PEDRO", "p");
    tarea("PEDRO", "0107");
    MenuFijo menu({"Tarea imposible ** 012345678901234567890"});
    FrmTareas w(*ctx, &menu.form);
    w.TxtFields->setText("PEDRO");
    w.Campo_Valida();
    // Marking all includes the task whose code is too long, so the write fails part way.
    w.CmdMarcarTodos_Click();
    w.UtilTeb1_ButtonClick("GRABAR");
    ASSERT_EQ(dialogos.mostrados.size(), 1);
    EXPECT_EQ(dialogos.mostrados[0].titulo, "Error de datos!");
    // The old grants survive, so the rewrite is all or nothing; the window keeps the user and the
    // checks for another try.
    EXPECT_EQ(tareasDe("PEDRO"), QStringList{"0107"});
    EXPECT_TRUE(w.HayError);
    EXPECT_EQ(w.usuarioCargado(), "PEDRO"); // still loaded, the checks as they were
    EXPECT_EQ(w.tareasMarcadas(), w.CodigosTareas);
    EXPECT_TRUE(w.isEnabled());
}

// ---- RP_Acceso ----

class ReporteAccesoBD : public VentanasSeguridad {
protected:
    void SetUp() override
    {
        VentanasSeguridad::SetUp();
        // The report must be registered before the window is built.
        registrarReportesSeguridad();
        usuario(UsuarioSupervisor(), "s");
        usuario("ana", "a");
        usuario("BETO", "b");
        usuario("BETO", "b", "Rz731r");
        usuario("CARLA", "c", "Rz731r");
        // The company name with an apostrophe becomes the report's first heading line.
        con().EjecutarSQL("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (?, ?)", {"NOMBRE", "Casa O'Neill S.A."});
        // The entries sit on the date edges: 28 February 23:59 and 1 March 00:00, 15 March
        // 23:59:59, and 1 April, plus a supervisor visit the report must leave out.
        const std::vector<std::pair<QString, QDateTime>> visitas{
            {"ANA", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
            {"BETO", QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59))},
            {UsuarioSupervisor(), QDateTime(QDate(2026, 3, 10), QTime(9, 0))},
            {"CARLA", QDateTime(QDate(2026, 4, 1), QTime(0, 0))},
            {"ANA", QDateTime(QDate(2026, 2, 28), QTime(23, 59))},
        };
        // Each visit ends 60 seconds after it begins, so exits read one minute after entries.
        for (const auto& [u, t] : visitas)
            con().Insertar("CONTROL_ACCESO", {{"USUARIO", u}, {"MAQUINA", "PUESTO"}, {"FORMULARIO", "FrmX"}, {"TAREA", "Ventana"},
                                              {"INGRESO", t}, {"EGRESO", t.addSecs(60)}, {"NombreUsuario", u}});
    }
    // The report's (user, entry) rows.
    QStringList filas()
    {
        QStringList r;
        // Column 0 is the user and the first ten characters of column 4 are the entry date, e.g.
        // "ANA 01/03/2026".
        for (const QStringList& f : reportes.emitidos.value(0).filas) r << f.value(0) + " " + f.value(4).left(10);
        return r;
    }
};

TEST_P(ReporteAccesoBD, ListasDeUsuarios)
{
    RP_Acceso w(*ctx);
    EXPECT_EQ(w.windowTitle(), "Reporte Control de Acceso Usuarios");
    // estado1 starts off; ConsultarSoloEnLasFechas shows it turns on only while a date box has
    // focus.
    EXPECT_FALSE(w.TBarRep1->estado1());
    for (QComboBox* c : w.Cmb_U) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
        // The user names are shown as stored ("ana" in lower case), each once, across programs.
        EXPECT_EQ(items, (QStringList{"ana", "BETO", "CARLA"})); // every program's, each once, no supervisor
    }
}

TEST_P(ReporteAccesoBD, CriteriosDelReporte)
{
    RP_Acceso w(*ctx);
    struct Caso { const char* ud; const char* uh; const char* fd; const char* fh; QStringList esperado; };
    // A closing date covers its whole day (15 March 23:59:59 is in). User bounds are upper-cased
    // before comparing, so "beto" starts at BETO and "a" to "BETO" takes ANA in. A supervisor-only
    // range yields no rows.
    const Caso casos[] = {
        {"", "", "", "", {"ANA 28/02/2026", "ANA 01/03/2026", "BETO 15/03/2026", "CARLA 01/04/2026"}}, // supervisor out
        {"", "", "01/03/2026", "15/03/2026", {"ANA 01/03/2026", "BETO 15/03/2026"}},                  // whole days
        {"", "", "01/03/2026", "", {"ANA 01/03/2026", "BETO 15/03/2026", "CARLA 01/04/2026"}},         // open end
        {"beto", "", "", "", {"BETO 15/03/2026", "CARLA 01/04/2026"}},                                 // upper-cased
        {"a", "BETO", "", "31/03/2026", {"ANA 28/02/2026", "ANA 01/03/2026", "BETO 15/03/2026"}},
        {"SUPERVISOR", "SUPERVISOR TEBRINO KD", "", "", {}},
    };
    for (const Caso& c : casos) {
        reportes.emitidos.clear();
        w.Cmb_U[0]->setEditText(c.ud);
        w.Cmb_U[1]->setEditText(c.uh);
        w.TxtFields[0]->setText(c.fd);
        w.TxtFields[1]->setText(c.fh);
        w.TBarRep1_Event9("PANTALLA");
        ASSERT_EQ(reportes.emitidos.size(), 1) << dialogos.ultimo().toStdString();
        EXPECT_EQ(filas(), c.esperado) << c.ud << " " << c.fd;
        EXPECT_EQ(reportes.emitidos[0].destino, plataforma::DestinoReporte::Pantalla);
    }
    // The last case produced no rows, yet its title, heading and column heads must still be set.
    const auto& e = reportes.emitidos[0];
    EXPECT_EQ(e.titulo, "Reporte Control de Acceso Usuarios");
    EXPECT_EQ(e.encabezado.value(0), "Casa O'Neill S.A.");
    EXPECT_EQ(e.cabeceras, (QStringList{"Usuario", "Máquina", "Formulario", "Tarea", "Ingreso", "Egreso"}));
    reportes.emitidos.clear();
    // The destination name is matched regardless of case.
    w.TBarRep1_Event9("impresora");
    ASSERT_EQ(reportes.emitidos.size(), 1);
    EXPECT_EQ(reportes.emitidos[0].destino, plataforma::DestinoReporte::Impresora);
}

TEST_P(ReporteAccesoBD, MensajesDeLosCamposYDelMotor)
{
    RP_Acceso w(*ctx);
    struct Caso { const char* desde; const char* hasta; const char* mensaje; };
    const Caso casos[] = {
        {"31/02/2026", "", "La fecha ingresada no es correcta!!"},
        {"", "hoy", "La fecha ingresada no es correcta!!"},
        {"10/03/2026", "09/03/2026", "La fecha desde es mayor que la fecha Hasta"},
        {"10/03/2026", "10/03/2026", nullptr},
    };
    for (const Caso& c : casos) {
        // Enter in the box, and the run itself: both refuse.
        dialogos.mostrados.clear();
        reportes.emitidos.clear();
        w.TxtFields[0]->setText(c.desde);
        w.TxtFields[1]->setText(c.hasta);
        // The box tested is the one holding the text under test: the closing date when one is
        // given, else the opening date.
        QLineEdit* caja = *c.hasta ? w.TxtFields[1] : w.TxtFields[0];
        EXPECT_EQ(w.CampoValida(caja), c.mensaje == nullptr);
        w.TBarRep1_Event9("PANTALLA");
        if (c.mensaje) {
            // Each refusal is shown twice, once by the box check and once by the run, and no
            // report is emitted.
            EXPECT_EQ(dialogos.textosMostrados(), (QStringList{c.mensaje, c.mensaje}));
            EXPECT_EQ(dialogos.mostrados.value(0).estilo, plataforma::vbInformation);
            EXPECT_EQ(dialogos.mostrados.value(0).titulo, "Aviso al operador...");
            EXPECT_TRUE(reportes.emitidos.isEmpty());
        } else {
            EXPECT_TRUE(dialogos.mostrados.isEmpty());
            EXPECT_EQ(reportes.emitidos.size(), 1);
        }
    }
    // The engine's failure: its text, critical icon; the window goes on.
    dialogos.mostrados.clear();
    // Setting an error makes the scripted engine fail with that text, which is shown with the
    // critical icon.
    reportes.error = QStringLiteral("No hay un sistema de impresión disponible.");
    w.TBarRep1_Event9("IMPRESORA");
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{"No hay un sistema de impresión disponible."});
    EXPECT_EQ(dialogos.mostrados.value(0).estilo, plataforma::vbCritical);
    EXPECT_EQ(dialogos.mostrados.value(0).titulo, "Aviso al operador");
    EXPECT_TRUE(w.TBarRep1->isEnabled());
}

TEST_P(ReporteAccesoBD, ConsultarSoloEnLasFechas)
{
    RP_Acceso w(*ctx);
    // Index -1 stands for a user box, where consult stays off.
    w.campoConFoco(-1); // a user box
    EXPECT_FALSE(w.TBarRep1->estado1());
    // ConsultaCampo runs with a user box in focus, before any date is queued.
    w.ConsultaCampo();
    dialogos.fechas.enqueue(QDate(2026, 3, 5));
    // Focus on the closing-date box turns consult on. The date queued just before it is what
    // CONSULTAR picks, written as dd/MM/yyyy into that box only.
    w.campoConFoco(1);
    EXPECT_TRUE(w.TBarRep1->estado1());
    w.TBarRep1_Event9("CONSULTAR");
    EXPECT_EQ(w.TxtFields[1]->text(), "05/03/2026");
    EXPECT_TRUE(w.TxtFields[0]->text().isEmpty());
}

// The registered windows open by name; closing the report ends only it.
TEST_P(ReporteAccesoBD, VentanasRegistradas)
{
    registrarVentanasSeguridad();
    for (const char* n : {"frmTA_Usuarios", "FrmTareas", "RP_Acceso"}) {
        // Each window is created by its registered name and deleted when the pointer goes out of
        // scope.
        std::unique_ptr<QWidget> w(crearVentana(QString::fromLatin1(n), *ctx));
        ASSERT_TRUE(w) << n;
        EXPECT_EQ(w->objectName(), n);
    }
    bool salio = false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { salio = true; });
    auto* w = crearVentana("RP_Acceso", *ctx);
    // With WA_DeleteOnClose the close schedules deletion. processEvents runs it, and aboutToQuit
    // must not fire.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(salio);
}

// The real report read back from its PDF: company, title, heads, rows by user
// and entry, no supervisor.
TEST_P(ReporteAccesoBD, PdfDelReporte)
{
    // The scripted reports are replaced by the real Qt engine, which writes a PDF file.
    plataforma::instalarReportes(nullptr);
    plataforma::usarReportesQt();
    const QString pdf = dir.filePath("acceso.pdf");
    MotorReportes motor;
    motor.Destino = MotorReportes::DestinoArchivo;
    motor.ArchivoDestino = pdf;
    plataforma::ResultadoReporte r;
    // An empty string means success. From 1 March with no end, the rows are ANA 1 March, BETO and
    // CARLA; 28 February and the supervisor are out.
    EXPECT_EQ(EmitirReporteAcceso(*ctx, motor, {"", "", "01/03/2026", ""}, &r), QString());
    EXPECT_EQ(r.filas, 3);
    QProcess p;
    // pdftotext with -layout keeps the columns side by side, so the row can be matched as one
    // line.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString t = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(t.contains("Casa O'Neill S.A.")) << t.toStdString();
    EXPECT_TRUE(t.contains("Reporte Control de Acceso Usuarios"));
    EXPECT_TRUE(t.contains(QRegularExpression("Usuario\\s+Máquina\\s+Formulario\\s+Tarea\\s+Ingreso\\s+Egreso")));
    EXPECT_TRUE(t.contains(QRegularExpression("ANA\\s+PUESTO\\s+FrmX\\s+Ventana\\s+01/03/2026 00:00\\s+01/03/2026 00:01")));
    // The rows are ordered by user.
    EXPECT_LT(t.indexOf("ANA "), t.indexOf("BETO "));
    EXPECT_LT(t.indexOf("BETO "), t.indexOf("CARLA "));
    EXPECT_FALSE(t.contains("SUPERVISOR"));
    EXPECT_FALSE(t.contains("28/02/2026"));
}

// The report is printed landscape: the longest task and window names fit
// whole on their line; a longer text goes on below, within its column.
TEST_P(ReporteAccesoBD, PdfConTareasLargas)
{
    const QDateTime t(QDate(2026, 3, 20), QTime(9, 0));
    const QString larga = QStringLiteral("Asignación de Cuentas al Libro de I.V.A. Compras");
    const QString masLarga = larga + QStringLiteral(" y Ventas del ejercicio en curso");
    con().Insertar("CONTROL_ACCESO", {{"USUARIO", "BETO"}, {"MAQUINA", "PUESTO"}, {"FORMULARIO", "FrmMa_BienesUsoModif"},
                                      {"TAREA", larga}, {"INGRESO", t}, {"EGRESO", t.addSecs(60)}, {"NombreUsuario", "BETO"}});
    con().Insertar("CONTROL_ACCESO", {{"USUARIO", "BETO"}, {"MAQUINA", "PUESTO"}, {"FORMULARIO", "Frm_LibrosIva"},
                                      {"TAREA", masLarga}, {"INGRESO", t.addSecs(120)}, {"EGRESO", t.addSecs(180)},
                                      {"NombreUsuario", "BETO"}});
    plataforma::instalarReportes(nullptr);
    plataforma::usarReportesQt();
    const QString pdf = dir.filePath("acceso.pdf");
    MotorReportes motor;
    motor.Destino = MotorReportes::DestinoArchivo;
    motor.ArchivoDestino = pdf;
    plataforma::ResultadoReporte r;
    // A one-day range selects only the two visits inserted above.
    EXPECT_EQ(EmitirReporteAcceso(*ctx, motor, {"", "", "20/03/2026", "20/03/2026"}, &r), QString());
    EXPECT_EQ(r.filas, 2);
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // The shorter task name must fit on its row, with the line ending right after the exit time.
    EXPECT_TRUE(texto.contains(QRegularExpression("BETO\\s+PUESTO\\s+FrmMa_BienesUsoModif\\s+" + QRegularExpression::escape(larga) +
                                                  "\\s+20/03/2026 09:00\\s+20/03/2026 09:01\\s*\\n")))
        << texto.toStdString();
    // The longer name wraps: "del ejercicio en curso" must continue on the next line within the
    // task column.
    EXPECT_TRUE(texto.contains(QRegularExpression("Frm_LibrosIva\\s+Asignación de Cuentas al Libro de I\\.V\\.A\\. Compras y Ventas\\s+"
                                                  "20/03/2026 09:02\\s+20/03/2026 09:03\\s*\\n\\s+del ejercicio en curso\\s*\\n")))
        << texto.toStdString();
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QRegularExpressionMatch m =
        QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(m.hasMatch());
    // A page wider than it is high confirms landscape.
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble()) << "landscape";
}

VEXA_AMBOS_MOTORES(VentanasSeguridad);
VEXA_AMBOS_MOTORES(ReporteAccesoBD);

} // namespace
