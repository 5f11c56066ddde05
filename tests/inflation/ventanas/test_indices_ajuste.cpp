// The index table: the typed year, the coefficients to the closing month, the
// months in their rows, the save as one transaction, the grid's editing in the
// window, the report and the exit stamp. Closing month: December 2026 (the
// demo company's active fiscal year); the clock says June 2026.
#include "BaseDePrueba.h"
#include "ContextoEmpresa.h"
#include "Dialogos.h"
#include "DespachoMenu.h"
#include "Entorno.h"
#include "GrillaEditable.h"
#include "IndicesAjuste.h"
#include "UtilTeb.h"
#include "Utilidades.h"
#include "VentanaPrincipalDePrueba.h"
#include "frmMA_INDAJUSTE.h"

#include <QApplication>
#include <QImage>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <cmath>
#include <mutex>
#include <thread>

using namespace vexa;
using namespace vexa::prueba;
using namespace vexa::plataforma;

namespace {

class IndicesAjuste : public BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        fijarAhora(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        ctx = std::make_unique<ContextoEmpresa>(con());
        CargarValoresContables(*ctx);
        if (vaciarIndices()) con().EjecutarSQL(QStringLiteral("DELETE FROM MA_INDAJUSTE"));
    }
    virtual bool vaciarIndices() const { return true; }
    void TearDown() override
    {
        fijarAhora(QDateTime());
        BaseDePrueba::TearDown();
    }
    // One stored month: series 1..4.
    void fila(int anio, int mes, std::array<double, 4> v, std::array<double, 4> ind = {})
    {
        con().EjecutarSQL(QStringLiteral("INSERT INTO MA_INDAJUSTE (Anio, MES, Importe1, Importe2, Importe3, Importe4, "
                                         "Indice1, Indice2, Indice3, Indice4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {anio, mes, v[0], v[1], v[2], v[3], ind[0], ind[1], ind[2], ind[3]});
    }
    // Stored rows of a year: month -> (Importe1, Indice1).
    std::map<int, std::pair<double, double>> guardado(int anio, int serie = 1)
    {
        std::map<int, std::pair<double, double>> r;
        Recordset rs = con().ObtenerRecordset(QStringLiteral("SELECT MES, Importe%1 AS I, Indice%1 AS C FROM MA_INDAJUSTE WHERE Anio = ?").arg(serie), {anio});
        for (; !rs.eof(); rs.siguiente()) r[int(rs.entero("MES"))] = {rs.fila().doble("I"), rs.fila().doble("C")};
        return r;
    }
    qint64 filas(int anio)
    {
        return con().Escalar(QStringLiteral("SELECT COUNT(*) FROM MA_INDAJUSTE WHERE Anio = ?"), {anio}).toLongLong();
    }
    // Accepts a year in the window as the operator does.
    static void anio(frmMA_INDAJUSTE& w, const QString& texto)
    {
        w.TxtFields[0]->setText(texto);
        tecla(w.TxtFields[0], Qt::Key_Return);
    }
    // Types into the grid: the first character opens the editor, the rest go to it.
    static void teclear(frmMA_INDAJUSTE& w, const QString& v)
    {
        escribir(w.FgAsiento, v.left(1));
        escribir(w.BrwTxt, v.mid(1));
    }
    // Types a value into a cell and leaves it with Enter.
    static void valor(frmMA_INDAJUSTE& w, int mes, int serie, const QString& v)
    {
        w.FgAsiento->setCurrentCell(mes - 1, frmMA_INDAJUSTE::columnaValor(serie));
        if (v.isEmpty()) {
            tecla(w.FgAsiento, Qt::Key_Space, QStringLiteral(" "));
            w.BrwTxt->clear();
        } else {
            teclear(w, v);
        }
        tecla(w.BrwTxt, Qt::Key_Return);
    }
    static QString coef(frmMA_INDAJUSTE& w, int mes, int serie) { return w.FgAsiento->texto(mes - 1, frmMA_INDAJUSTE::columnaCoeficiente(serie)); }
    static double coefValor(frmMA_INDAJUSTE& w, int mes, int serie)
    {
        return w.FgAsiento->valor(mes - 1, frmMA_INDAJUSTE::columnaCoeficiente(serie)).toDouble();
    }

    std::unique_ptr<ContextoEmpresa> ctx;
    GuionDialogos dlg;
};

TEST(IndicesAjusteReglas, AnioValoresYFormatos)
{
    struct CasoAnio {
        const char* texto;
        int anio;
        const QString* mensaje;
    };
    const CasoAnio anios[] = {
        {"02", 0, &ajuste::kMensajeFormatoAnio},   {"20021", 0, &ajuste::kMensajeFormatoAnio},
        {"abcd", 0, &ajuste::kMensajeFormatoAnio}, {"", 0, &ajuste::kMensajeFormatoAnio},
        {"2026.5", 0, &ajuste::kMensajeFormatoAnio}, {"1990", 0, &ajuste::kMensajeRangoAnio},
        {"2090", 0, &ajuste::kMensajeRangoAnio},   {"-999", 0, &ajuste::kMensajeRangoAnio},
        {"1991", 1991, nullptr},                   {" 2089 ", 2089, nullptr},
    };
    for (const CasoAnio& c : anios) {
        SCOPED_TRACE(c.texto);
        const ajuste::AnioValidado v = ajuste::ValidarAnio(QString::fromUtf8(c.texto));
        EXPECT_EQ(v.anio, c.anio);
        EXPECT_EQ(v.mensaje, c.mensaje ? *c.mensaje : QString());
    }

    struct CasoValor {
        const char* texto;
        std::optional<double> valor;
    };
    const CasoValor valores[] = {{"", 0.0}, {"  ", 0.0}, {"120", 120.0}, {"1,5", 1.5}, {"1.5", 1.5}, {".5", 0.5},
                                 {"7.", 7.0}, {".", std::nullopt}, {"1.2.3", std::nullopt}, {"-1", std::nullopt},
                                 {"1e3", std::nullopt}, {"abc", std::nullopt},
                                 // thousands marks, every decimal kept
                                 {"1.480,50", 1480.5}, {"1,480.50", 1480.5}, {"1.234.567,89", 1234567.89},
                                 {"1.234.567", 1234567.0}, {"1.480", 1.48}, {"1.234,56789", 1234.56789},
                                 {"1.48.0", std::nullopt}, {"1.4800,5", std::nullopt}, {"-1.480,5", std::nullopt}};
    for (const CasoValor& c : valores) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(ajuste::LeerValor(QString::fromUtf8(c.texto)), c.valor);
    }
    EXPECT_EQ(ajuste::LeerValor(QString(400, u'9')), std::nullopt); // beyond a double

    EXPECT_EQ(ajuste::TextoCoeficiente(1.2), " 1.2");
    EXPECT_EQ(ajuste::TextoCoeficiente(1.0), " 1.");
    EXPECT_EQ(ajuste::TextoCoeficiente(1.0 / 3.0), " 0.333");
    EXPECT_EQ(ajuste::TextoCoeficiente(0.0), "");
    EXPECT_EQ(ajuste::TextoValor(105.3), "105.3");
    EXPECT_EQ(ajuste::TextoValor(100.0), "100");
    EXPECT_EQ(ajuste::TextoValor(0.0), "");
    EXPECT_EQ(ajuste::Coeficiente(120, 0), 0.0);
    EXPECT_EQ(ajuste::Coeficiente(120, 1e-320), 0.0); // the quotient overflows: no coefficient
    EXPECT_EQ(ajuste::Coeficiente(120, 60), 2.0);
}

TEST_P(IndicesAjuste, ElAnioIngresado)
{
    fila(2024, 3, {50, 0, 0, 0});
    struct Caso {
        const char* texto;
        const QString* mensaje;
        bool edita;
    };
    const Caso casos[] = {
        {"02", &ajuste::kMensajeFormatoAnio, false},
        {"abcd", &ajuste::kMensajeFormatoAnio, false}, {"1990", &ajuste::kMensajeRangoAnio, false},
        {"2090", &ajuste::kMensajeRangoAnio, false},   {"1991", nullptr, true},
        {"2089", nullptr, true},                        {"2024", nullptr, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        dlg.mostrados.clear();
        frmMA_INDAJUSTE w(*ctx);
        EXPECT_EQ(w.TxtFields[0]->text(), "2026"); // the clock's year
        EXPECT_FALSE(w.FgAsiento->isEnabled());
        anio(w, QString::fromUtf8(c.texto));
        if (c.mensaje) {
            ASSERT_EQ(dlg.mostrados.size(), 1);
            EXPECT_EQ(dlg.mostrados[0].texto, *c.mensaje);
            EXPECT_EQ(dlg.mostrados[0].titulo, "Aviso al operador...");
            EXPECT_EQ(dlg.mostrados[0].estilo, vbInformation);
        } else {
            EXPECT_TRUE(dlg.mostrados.isEmpty()) << dlg.ultimo().toStdString();
        }
        EXPECT_EQ(w.ErrorCampo, !c.edita);
        EXPECT_EQ(w.DatosModificados, c.edita);
        EXPECT_EQ(w.FgAsiento->isEnabled(), c.edita);
        EXPECT_EQ(w.TxtFields[0]->isEnabled(), !c.edita);
        for (const char* k : {"GRABAR", "BORRAR", "CANCELAR"}) EXPECT_EQ(w.UtilTeb1->habilitado(k), c.edita) << k;
        EXPECT_EQ(w.UtilTeb1->habilitado("NUEVO"), !c.edita);
        for (const char* k : {"REPORTE", "CERRAR"}) EXPECT_TRUE(w.UtilTeb1->habilitado(k)) << k;
        for (const char* k : {"PLANILLA", "CONSULTAR"}) EXPECT_FALSE(w.UtilTeb1->habilitado(k)) << k;
        if (!c.edita) continue;
        const bool existe = QString(c.texto) == "2024";
        EXPECT_EQ(w.Nuevo, !existe);
        EXPECT_EQ(w.anioGrilla(), QString(c.texto).toInt());
        for (int m = 1; m <= 12; ++m) {
            EXPECT_EQ(w.FgAsiento->texto(m - 1, 0), Utilidades::NombreMes(m));
            EXPECT_EQ(w.FgAsiento->texto(m - 1, 1), existe && m == 3 ? "50" : "");
        }
        EXPECT_EQ(qMakePair(w.FgAsiento->currentRow(), w.FgAsiento->currentColumn()), qMakePair(0, 1));
    }
}

TEST_P(IndicesAjuste, CoeficientesAlMesDeCierre)
{
    // Series 1 closes at 120, series 2 at 100; series 3 has no closing value.
    fila(2026, 1, {100, 300, 50, 0});
    fila(2026, 2, {0, 100, 0, 0});
    fila(2026, 12, {120, 100, 0, 0});
    fila(2025, 6, {60, 200, 0, 0});
    const auto antes2026 = guardado(2026);
    frmMA_INDAJUSTE w(*ctx);
    ASSERT_TRUE(w.mesCierre());
    EXPECT_EQ(w.mesCierre()->mes, 12);
    EXPECT_EQ(w.mesCierre()->anio, 2026);
    struct Caso {
        int mes, serie;
        const char* texto;
        double valor;
    };
    const Caso casos[] = {
        {1, 1, " 1.2", 1.2},   {1, 2, " 0.333", 100.0 / 300.0}, {12, 1, " 1.", 1.0}, {12, 2, " 1.", 1.0},
        {2, 1, "", 0.0},       {3, 1, "", 0.0},                 {1, 3, "", 0.0},     {2, 2, " 1.", 1.0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.mes << "/" << c.serie);
        EXPECT_EQ(coef(w, c.mes, c.serie), c.texto);
        EXPECT_EQ(coefValor(w, c.mes, c.serie), c.valor); // the figure itself, to double precision
    }
    // Another year: coefficients still to December 2026, read from the table.
    anio(w, "2025");
    EXPECT_EQ(coef(w, 6, 1), " 2.");
    EXPECT_EQ(coef(w, 6, 2), " 0.5");
    w.UtilTeb1_ButtonClick("CANCELAR"); // Yes (the default answer)

    // Editing the closing month of the closing year recomputes every row and writes nothing.
    anio(w, "2026");
    valor(w, 12, 1, "240");
    EXPECT_EQ(coef(w, 1, 1), " 2.4");
    EXPECT_EQ(coef(w, 12, 1), " 1.");
    valor(w, 12, 1, "");
    EXPECT_EQ(coef(w, 1, 1), "");
    EXPECT_EQ(guardado(2026), antes2026);
    dlg.respuestas.enqueue(vbNo);
    w.UtilTeb1_ButtonClick("CANCELAR");
    EXPECT_EQ(dlg.ultimo(), "Esta seguro de abandonar la carga de datos?");
    EXPECT_EQ(dlg.mostrados.last().titulo, "Atención!");
    EXPECT_EQ(dlg.mostrados.last().estilo, vbYesNo + vbExclamation + vbDefaultButton2);
    EXPECT_TRUE(w.DatosModificados); // No: still editing
    EXPECT_EQ(w.FgAsiento->texto(11, 1), "");
    dlg.respuestas.enqueue(vbYes);
    w.UtilTeb1_ButtonClick("CANCELAR");
    EXPECT_FALSE(w.DatosModificados);
    EXPECT_TRUE(w.TxtFields[0]->isEnabled());
    EXPECT_EQ(guardado(2026), antes2026);

    // Saved: each coefficient at full precision.
    anio(w, "2026");
    valor(w, 3, 2, "300");
    w.UtilTeb1_ButtonClick("GRABAR");
    const auto s2 = guardado(2026, 2);
    EXPECT_EQ(s2.size(), 12u);
    EXPECT_EQ(s2.at(1).second, 100.0 / 300.0);
    EXPECT_EQ(s2.at(3), std::make_pair(300.0, 100.0 / 300.0));
    EXPECT_EQ(s2.at(5), std::make_pair(0.0, 0.0)); // blank is 0
    EXPECT_EQ(guardado(2026).at(1), std::make_pair(100.0, 1.2));
    // After the save: the current year in the field, an empty grid, idle.
    EXPECT_EQ(w.TxtFields[0]->text(), "2026");
    EXPECT_EQ(w.FgAsiento->texto(0, 1), "");
    EXPECT_FALSE(w.FgAsiento->isEnabled());
}

TEST_P(IndicesAjuste, SinMesDeCierreNoHayCoeficientes)
{
    fila(2026, 1, {100, 100, 100, 100});
    frmMA_INDAJUSTE w(*ctx);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(coef(w, 1, k), "");
    w.close();
    // No fiscal year at all: told once, coefficients blank (saved as 0).
    con().EjecutarSQL(QStringLiteral("DELETE FROM MV_EJERCICIOS"));
    frmMA_INDAJUSTE sin(*ctx);
    EXPECT_EQ(dlg.mostrados.size(), 1);
    EXPECT_TRUE(dlg.ultimo().startsWith("No se han creado Ejercicios"));
    EXPECT_FALSE(sin.mesCierre());
    anio(sin, "2026");
    valor(sin, 12, 1, "120");
    EXPECT_EQ(coef(sin, 1, 1), "");
    sin.UtilTeb1_ButtonClick("GRABAR");
    EXPECT_EQ(guardado(2026).at(1), std::make_pair(100.0, 0.0));
    EXPECT_EQ(dlg.mostrados.size(), 1);
}

TEST_P(IndicesAjuste, CadaMesEnSuFila)
{
    fila(2024, 5, {55, 0, 0, 0});
    fila(2024, 1, {11, 0, 0, 0});
    fila(2024, 2, {22, 0, 0, 0});
    frmMA_INDAJUSTE w(*ctx);
    anio(w, "2024");
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(w.FgAsiento->texto(m - 1, 1), m == 1 ? "11" : m == 2 ? "22" : m == 5 ? "55" : "") << m;
    w.UtilTeb1_ButtonClick("GRABAR");
    const auto g = guardado(2024);
    ASSERT_EQ(g.size(), 12u);
    for (const auto& [mes, v] : g) EXPECT_EQ(v.first, mes == 1 ? 11.0 : mes == 2 ? 22.0 : mes == 5 ? 55.0 : 0.0) << mes;
}

TEST_P(IndicesAjuste, GrabarYBorrar)
{
    fila(2024, 1, {10, 0, 0, 0});
    fila(2024, 7, {70, 0, 0, 0});
    frmMA_INDAJUSTE w(*ctx);
    // A failing insert (month 7 refused) leaves the stored year and the grid as they were.
    if (motor() == Motor::SQLite) {
        con().EjecutarSQL("CREATE TRIGGER NO_JULIO BEFORE INSERT ON MA_INDAJUSTE WHEN NEW.MES = 7 "
                          "BEGIN SELECT RAISE(ABORT, 'julio vetado'); END");
    } else {
        con().EjecutarSQL("CREATE FUNCTION no_julio() RETURNS trigger AS $$ BEGIN IF NEW.mes = 7 THEN "
                          "RAISE EXCEPTION 'julio vetado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        con().EjecutarSQL("CREATE TRIGGER no_julio BEFORE INSERT ON ma_indajuste FOR EACH ROW EXECUTE FUNCTION no_julio()");
    }
    anio(w, "2024");
    valor(w, 1, 1, "15");
    w.UtilTeb1_ButtonClick("GRABAR");
    ASSERT_EQ(dlg.mostrados.size(), 1);
    // The program's message; the engine's text (the trigger's) goes to the error log only.
    EXPECT_TRUE(dlg.ultimo().contains("La base de datos ")) << dlg.ultimo().toStdString();
    EXPECT_FALSE(dlg.ultimo().contains("julio vetado")) << dlg.ultimo().toStdString();
    EXPECT_EQ(dlg.mostrados[0].estilo & 7, vbOKOnly); // no "go on" inside a save
    EXPECT_EQ(guardado(2024), (std::map<int, std::pair<double, double>>{{1, {10, 0}}, {7, {70, 0}}}));
    EXPECT_FALSE(con().enTransaccion());
    EXPECT_TRUE(w.DatosModificados);
    EXPECT_EQ(w.FgAsiento->texto(0, 1), "15");
    EXPECT_EQ(w.FgAsiento->texto(6, 1), "70");
    EXPECT_TRUE(w.FgAsiento->isEnabled());

    con().EjecutarSQL(motor() == Motor::SQLite ? "DROP TRIGGER NO_JULIO" : "DROP TRIGGER no_julio ON ma_indajuste");
    w.UtilTeb1_ButtonClick("GRABAR");
    EXPECT_EQ(filas(2024), 12);
    EXPECT_EQ(guardado(2024).at(1).first, 15.0);

    // BORRAR: No keeps the year; Yes deletes it and shows the current year again.
    fila(2026, 4, {44, 0, 0, 0});
    anio(w, "2024");
    dlg.mostrados.clear();
    dlg.respuestas.enqueue(vbNo);
    w.UtilTeb1_ButtonClick("BORRAR");
    EXPECT_EQ(dlg.ultimo(), "Confirma la baja de este registro?");
    EXPECT_EQ(dlg.mostrados.last().titulo, "Atención!");
    EXPECT_EQ(dlg.mostrados.last().estilo, vbYesNo + vbExclamation + vbDefaultButton2);
    EXPECT_EQ(filas(2024), 12);
    dlg.respuestas.enqueue(vbYes);
    w.UtilTeb1_ButtonClick("BORRAR");
    EXPECT_EQ(filas(2024), 0);
    EXPECT_EQ(w.TxtFields[0]->text(), "2026");
    EXPECT_EQ(w.FgAsiento->texto(3, 1), "44");
    EXPECT_FALSE(w.FgAsiento->isEnabled());
}

TEST_P(IndicesAjuste, DosEstacionesGrabanUnAnio)
{
    for (int vuelta = 0; vuelta < 5; ++vuelta) {
        std::mutex m;
        std::vector<std::string> errores(2);
        auto estacion = [&](int k) {
            std::unique_ptr<Conexion> c;
            {
                std::lock_guard<std::mutex> l(m);
                c = otraConexion();
            }
            ajuste::AnioIndices d{};
            for (int mes = 0; mes < 12; ++mes) d[size_t(mes)].importe[0] = 100 * (k + 1) + mes;
            try {
                ProgresoNulo p;
                ajuste::GrabarAnio(*c, 2027, d, p);
            } catch (const std::exception& e) {
                errores[size_t(k)] = e.what();
            }
            std::lock_guard<std::mutex> l(m);
            c.reset();
        };
        std::thread a(estacion, 0), b(estacion, 1);
        a.join();
        b.join();
        EXPECT_EQ(errores[0] + errores[1], "") << "vuelta " << vuelta;
        ASSERT_EQ(filas(2027), 12) << "vuelta " << vuelta;
        // One station's whole set.
        const auto g = guardado(2027);
        const double base = g.at(1).first;
        for (const auto& [mes, v] : g) EXPECT_EQ(v.first, base + mes - 1);
    }
}

TEST_P(IndicesAjuste, EdicionDeLaGrilla)
{
    fila(2026, 3, {80, 0, 0, 0});
    fila(2026, 12, {120, 0, 0, 0});
    frmMA_INDAJUSTE w(*ctx);
    w.show();
    anio(w, "2026");
    GrillaEditable* g = w.FgAsiento;

    g->setCurrentCell(0, 1);
    escribir(g, "1");
    EXPECT_TRUE(g->editando());
    EXPECT_EQ(w.BrwTxt->text(), "1");
    EXPECT_EQ(w.BrwTxt->cursorPosition(), 1);
    escribir(w.BrwTxt, "x.0,5,"); // the letter refused, every mark taken
    EXPECT_EQ(w.BrwTxt->text(), "1.0,5,");
    w.FgAsiento->MSFlex_EditKeyCode(Qt::Key_Escape);
    EXPECT_EQ(g->texto(0, 1), ""); // Escape keeps the old text

    for (int col : {0, 2}) { // the month and a coefficient open nothing
        g->setCurrentCell(1, col);
        escribir(g, "5");
        EXPECT_FALSE(g->editando()) << col;
    }
    g->setCurrentCell(0, 1);
    escribir(g, "A");
    EXPECT_FALSE(g->editando());

    // Enter walks the value columns, then column 1 of the next row.
    g->setCurrentCell(2, 1);
    tecla(g, Qt::Key_Space, " ");
    EXPECT_EQ(w.BrwTxt->text(), "80");
    QList<int> columnas;
    for (int i = 0; i < 4; ++i) {
        tecla(g->editor()->isVisible() ? static_cast<QWidget*>(w.BrwTxt) : g, Qt::Key_Return);
        columnas << g->currentColumn() + 10 * g->currentRow();
    }
    EXPECT_EQ(columnas, (QList<int>{23, 25, 27, 31}));

    // A click elsewhere commits (and recomputes).
    g->setCurrentCell(0, 1);
    teclear(w, "60");
    g->setCurrentCell(5, 5);
    EXPECT_EQ(g->texto(0, 1), "60");
    EXPECT_EQ(coef(w, 1, 1), " 2.");

    // A value typed and saved with GRABAR (F3) without leaving its cell is stored.
    g->setCurrentCell(1, 3);
    teclear(w, "2,5");
    ASSERT_TRUE(g->editando());
    tecla(w.BrwTxt, Qt::Key_F3);
    EXPECT_FALSE(w.DatosModificados);
    EXPECT_EQ(guardado(2026, 2).at(2).first, 2.5);
    EXPECT_EQ(guardado(2026).at(1), std::make_pair(60.0, 2.0));

    // The window goes away with an edit open: nothing answers for the part already gone.
    anio(w, "2026");
    g->setCurrentCell(6, 3);
    teclear(w, "13");
    QApplication::processEvents();
    ASSERT_TRUE(g->editando());
}

// A stored year that cannot be read is not offered for editing (saving the
// empty grid would replace its rows): the error is shown and the window stays idle.
TEST_P(IndicesAjuste, AnioQueNoSePuedeLeerNoSeEdita)
{
    fila(2024, 1, {10, 0, 0, 0});
    frmMA_INDAJUSTE w(*ctx);
    con().EjecutarSQL(QStringLiteral("ALTER TABLE MA_INDAJUSTE RENAME COLUMN Importe2 TO Otro2"));
    anio(w, "2024");
    con().EjecutarSQL(QStringLiteral("ALTER TABLE MA_INDAJUSTE RENAME COLUMN Otro2 TO Importe2"));
    ASSERT_EQ(dlg.mostrados.size(), 1);
    EXPECT_TRUE(dlg.ultimo().contains("CargaFlexGrid")) << dlg.ultimo().toStdString();
    EXPECT_TRUE(w.ErrorCampo);
    EXPECT_FALSE(w.DatosModificados);
    EXPECT_FALSE(w.FgAsiento->isEnabled());
    EXPECT_FALSE(w.UtilTeb1->habilitado("GRABAR"));
    EXPECT_EQ(filas(2024), 1);
}

// A value that is no number (a figure too large for a double, a mark alone)
// is refused as Enter leaves its cell, with the value's message titled as the
// window's other notices: the edit stays open on its cell holding what was
// typed, the cell and the coefficients keep what they held. A cell holding
// such a text past the editor's check is still refused by the save, with the
// grid's conversion message, and nothing is written.
TEST_P(IndicesAjuste, ValorQueNoEsNumeroNoSeGraba)
{
    fila(2026, 12, {120, 0, 120, 0});
    fila(2024, 2, {100, 0, 0, 0});
    fila(2024, 4, {0, 0, 60, 0});
    const auto antes = guardado(2024);
    frmMA_INDAJUSTE w(*ctx);
    anio(w, "2024");
    GrillaEditable* g = w.FgAsiento;
    struct Caso { int mes, serie; QString texto, celda, coeficiente; };
    const Caso casos[] = {{4, 3, QString(400, u'9'), "60", " 2."}, {2, 1, ".", "100", " 1.2"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.left(5).toStdString());
        const int col = frmMA_INDAJUSTE::columnaValor(c.serie);
        dlg.mostrados.clear();
        valor(w, c.mes, c.serie, c.texto);
        ASSERT_EQ(dlg.mostrados.size(), 1);
        EXPECT_EQ(dlg.mostrados[0].texto, "El campo índice debe ser numérico");
        EXPECT_EQ(dlg.mostrados[0].titulo, "Aviso al operador...");
        EXPECT_EQ(dlg.mostrados[0].estilo, vbInformation);
        ASSERT_TRUE(g->editando());
        EXPECT_EQ(qMakePair(g->filaEditor(), g->columnaEditor()), qMakePair(c.mes - 1, col));
        EXPECT_EQ(qMakePair(g->currentRow(), g->currentColumn()), qMakePair(c.mes - 1, col));
        EXPECT_EQ(w.BrwTxt->text(), c.texto);
        EXPECT_EQ(w.BrwTxt->selectedText(), c.texto);
        EXPECT_EQ(g->texto(c.mes - 1, col), c.celda);
        EXPECT_EQ(coef(w, c.mes, c.serie), c.coeficiente);
        g->MSFlex_EditKeyCode(Qt::Key_Escape);
        EXPECT_FALSE(g->editando());
        EXPECT_EQ(g->texto(c.mes - 1, col), c.celda);
    }

    // The same texts put into their cells past the editor: the save's own check.
    g->setCelda(3, 5, QVariant(), QString(400, u'9'));
    g->setCelda(1, 1, QVariant(), ".");
    dlg.mostrados.clear();
    w.UtilTeb1_ButtonClick("GRABAR");
    ASSERT_EQ(dlg.mostrados.size(), 1);
    EXPECT_EQ(dlg.mostrados[0].titulo, "Error en conversion de datos");
    EXPECT_EQ(dlg.mostrados[0].estilo, vbCritical);
    EXPECT_TRUE(dlg.ultimo().startsWith("Verifique las siguientes opciones: \r\n\r\n1) Ha ingresado letras"));
    EXPECT_TRUE(dlg.ultimo().endsWith("En el campo: Febrero/IMPORTE1")) << dlg.ultimo().toStdString();
    EXPECT_EQ(guardado(2024), antes);
    EXPECT_TRUE(w.DatosModificados);
    EXPECT_EQ(qMakePair(w.FgAsiento->currentRow(), w.FgAsiento->currentColumn()), qMakePair(1, 1));
}

// The save refuses a cell that holds no number (put there past the editor's
// check): the operator is put back on its cell with its text selected, and
// what is typed next replaces it there; the next save finds the next such
// cell the same way, then stores the year.
TEST_P(IndicesAjuste, UnValorRechazadoSeCorrigeEnSuCelda)
{
    frmMA_INDAJUSTE w(*ctx);
    w.show();
    QApplication::setActiveWindow(&w);
    anio(w, "2024");
    GrillaEditable* g = w.FgAsiento;
    g->setCelda(3, 5, QVariant(), QString(400, u'9'));
    g->setCelda(1, 1, QVariant(), ".");
    struct Caso { int fila, col; QString rechazado, correccion; };
    const Caso casos[] = {{1, 1, ".", "128,3"}, {3, 5, QString(400, u'9'), "150"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.correccion.toStdString());
        dlg.mostrados.clear();
        tecla(w.BrwTxt->isVisible() ? static_cast<QWidget*>(w.BrwTxt) : g, Qt::Key_F3); // GRABAR
        ASSERT_EQ(dlg.mostrados.size(), 1);
        EXPECT_EQ(dlg.mostrados[0].titulo, "Error en conversion de datos");
        EXPECT_TRUE(g->editando());
        EXPECT_EQ(qMakePair(g->currentRow(), g->currentColumn()), qMakePair(c.fila, c.col));
        EXPECT_EQ(qMakePair(g->filaEditor(), g->columnaEditor()), qMakePair(c.fila, c.col));
        EXPECT_EQ(QApplication::focusWidget(), w.BrwTxt);
        EXPECT_EQ(w.BrwTxt->selectedText(), c.rechazado);
        escribir(QApplication::focusWidget(), c.correccion);
        tecla(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(g->texto(c.fila, c.col), c.correccion);
        EXPECT_EQ(filas(2024), 0);
    }
    dlg.mostrados.clear();
    tecla(g, Qt::Key_F3);
    EXPECT_TRUE(dlg.mostrados.isEmpty());
    EXPECT_EQ(guardado(2024).at(2).first, 128.3);
    EXPECT_EQ(guardado(2024, 3).at(4).first, 150.0);
    EXPECT_EQ(filas(2024), 12);
}

TEST_P(IndicesAjuste, ReporteCerrarYMenu)
{
    LanzadorGuion lanzador;
    instalarLanzador(&lanzador);
    ctx->usuario = QStringLiteral("OPERADOR");
    const QString maquina =
        ingresoEnAccesos("OPERADOR", "frmMA_INDAJUSTE", "Indices de Ajustes", QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    {
        CarpetaProgramas carpeta({"RZ731R.EXE"});
        ASSERT_TRUE(carpeta.creada());
        registrarVentanasAjuste();
        QMdiArea mdi;
        mdi.show();
        ServiciosMenu s;
        s.contexto = ctx.get();
        s.areaMdi = &mdi;
        DespachoMenu d(s);
        ASSERT_TRUE(d.ejecutar(QStringLiteral("MNU_IndiceDeAjustes")));
        auto* w = qobject_cast<frmMA_INDAJUSTE*>(s.ventanaAbierta(QStringLiteral("frmMA_INDAJUSTE")));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), "Indices de Ajustes");
        EXPECT_FALSE(w->isModal());
        EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        w->UtilTeb1_ButtonClick("REPORTE");
        ASSERT_EQ(lanzador.iniciados.size(), 1);
        EXPECT_TRUE(lanzador.iniciados[0].argumentos.join(' ').startsWith("@Menu=IndicesDeAjuste|2026;"))
            << lanzador.iniciados[0].argumentos.join(' ').toStdString();
        fijarAhora(QDateTime(QDate(2026, 6, 15), QTime(9, 30)));
        anio(*w, "2026");
        dlg.respuestas.enqueue(vbNo);
        w->UtilTeb1_ButtonClick("CERRAR"); // unsaved data: asked, No keeps it open
        EXPECT_EQ(dlg.ultimo(), "Esta seguro de abandonar la carga de datos?");
        EXPECT_TRUE(w->isVisible());
        dlg.respuestas.enqueue(vbYes);
        w->UtilTeb1_ButtonClick("CERRAR");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(s.ventanaAbierta(QStringLiteral("frmMA_INDAJUSTE")));
    }
    instalarLanzador(nullptr);
    const auto f = con().PrimeraFila("SELECT EGRESO FROM CONTROL_ACCESO WHERE USUARIO = ? AND FORMULARIO = ? AND MAQUINA = ?",
                                     {"OPERADOR", "frmMA_INDAJUSTE", maquina});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->fechaHora("EGRESO").toString("yyyy-MM-dd HH:mm"), "2026-06-15 09:30");
}

// Index values typed with thousands marks, key by key where the keyboard is
// in the window its menu command opened, each left with Enter and saved with
// F3 (GRABAR): one mark alone is the decimal mark; with both, the last one is
// and the other groups thousands; one mark written more than once groups
// thousands; every decimal is kept. Marks out of their groups of three are
// refused as the edit leaves its cell, with the value's message once each
// time: by Enter, by a click on another cell (a real click: the grid takes
// the focus before the click reaches it) and by F3, which saves nothing then.
// The operator stays on the cell, its text kept and selected, and the cell
// and its coefficient keep what they held; a good value typed over it is
// saved. Nothing typed is dropped.
TEST_P(IndicesAjuste, MilesYDecimalesAlTeclear)
{
    // December's value: January's coefficient follows what its cell holds.
    fila(2026, 12, {1480.5, 0, 0, 0});
    registrarVentanasAjuste();
    QMdiArea mdi;
    mdi.show();
    QApplication::setActiveWindow(&mdi);
    ServiciosMenu s;
    s.contexto = ctx.get();
    s.areaMdi = &mdi;
    DespachoMenu d(s);
    ASSERT_TRUE(d.ejecutar(QStringLiteral("MNU_IndiceDeAjustes")));
    auto* w = qobject_cast<frmMA_INDAJUSTE*>(s.ventanaAbierta(QStringLiteral("frmMA_INDAJUSTE")));
    ASSERT_TRUE(w);
    QApplication::processEvents();
    GrillaEditable* g = w->FgAsiento;
    const auto foco = [] { return QApplication::focusWidget(); };
    const auto teclear = [&](const QString& t) {
        for (QChar c : t) {
            ASSERT_TRUE(foco());
            escribir(foco(), QString(c));
        }
    };
    const auto pulsar = [&](int k) {
        ASSERT_TRUE(foco());
        tecla(foco(), k, k == Qt::Key_Return ? QStringLiteral("\r") : QString());
    };
    const auto clicReal = [g](int f, int c) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(f, c)).center());
    };
    // January's first series as stored.
    const auto enero = [this] {
        const auto filas = guardado(2026);
        return filas.count(1) ? std::optional<double>(filas.at(1).first) : std::nullopt;
    };

    struct Caso { QString texto; std::optional<double> valor; };
    const Caso casos[] = {
        {"1480,5", 1480.5},       {"1.234.567", 1234567.0}, {"1480.5", 1480.5},   {"1.48.0", std::nullopt},
        {"1.234.567,89", 1234567.89}, {"1.480,50", 1480.5}, {"1,4,8", std::nullopt}, {"1.480", 1.48},
        {"1,480.50", 1480.5},     {"1.4800,5", std::nullopt}, {"1,480", 1.48},     {"1,480,50.5,1", std::nullopt},
        {"12,3456789", 12.3456789},
    };
    int correccion = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        prueba::CajasRespondidasConEnter cajas;
        // The year in the field (the clock's) accepted with Enter: on to January's first series.
        ASSERT_EQ(foco(), w->TxtFields[0]);
        EXPECT_EQ(w->TxtFields[0]->text(), "2026");
        pulsar(Qt::Key_Return);
        ASSERT_EQ(foco(), g);
        ASSERT_EQ(qMakePair(g->currentRow(), g->currentColumn()), qMakePair(0, 1));
        const auto antes = guardado(2026);
        const QString celda = g->texto(0, 1), coeficiente = g->texto(0, 2);
        teclear(c.texto);
        ASSERT_TRUE(g->editando());
        EXPECT_EQ(w->BrwTxt->text(), c.texto);
        pulsar(Qt::Key_Return);
        if (c.valor) {
            EXPECT_TRUE(cajas.textos.isEmpty()) << cajas.textos.join('|').toStdString();
            EXPECT_FALSE(g->editando());
            EXPECT_EQ(g->texto(0, 1), c.texto);
            pulsar(Qt::Key_F3);
            EXPECT_TRUE(cajas.textos.isEmpty()) << cajas.textos.join('|').toStdString();
            EXPECT_EQ(filas(2026), 12);
            EXPECT_EQ(enero(), c.valor);
            continue;
        }
        // Refused (once more each time), the operator kept on the cell.
        const auto rechazado = [&](int veces) {
            EXPECT_EQ(cajas.textos, QStringList(veces, QStringLiteral("El campo índice debe ser numérico")));
            EXPECT_TRUE(cajas.conTeclado);
            ASSERT_TRUE(g->editando());
            EXPECT_EQ(qMakePair(g->filaEditor(), g->columnaEditor()), qMakePair(0, 1));
            EXPECT_EQ(qMakePair(g->currentRow(), g->currentColumn()), qMakePair(0, 1));
            EXPECT_EQ(foco(), w->BrwTxt);
            EXPECT_EQ(w->BrwTxt->text(), c.texto);
            EXPECT_EQ(w->BrwTxt->selectedText(), c.texto);
            EXPECT_EQ(g->texto(0, 1), celda);
            EXPECT_EQ(g->texto(0, 2), coeficiente);
            EXPECT_FALSE(coeficiente.isEmpty());
            EXPECT_EQ(guardado(2026), antes);
            EXPECT_TRUE(w->DatosModificados);
        };
        rechazado(1);
        clicReal(5, 3);
        rechazado(2);
        pulsar(Qt::Key_F3);
        rechazado(3);
        // A good value typed over it is saved.
        ++correccion;
        teclear(QString::number(correccion));
        pulsar(Qt::Key_Return);
        EXPECT_FALSE(g->editando());
        pulsar(Qt::Key_F3);
        EXPECT_EQ(cajas.textos.size(), 3);
        EXPECT_EQ(enero(), double(correccion));
    }
}

// The demo company as a new user finds it: 2026 with its series' names, values
// and coefficients to December 2026, as stored.
class IndicesDemo : public IndicesAjuste {
protected:
    bool vaciarIndices() const override { return false; }
};

// The coefficients' cyan cells show their figures in dark text, readable
// whether the grid is idle (disabled) or being edited.
TEST_P(IndicesDemo, LosCoeficientesSeLeenSobreElCian)
{
    frmMA_INDAJUSTE w(*ctx);
    w.resize(900, 500);
    w.show();
    GrillaEditable* g = w.FgAsiento;
    // The darkest pixel of a cell as shown, and how many are dark.
    const auto oscuros = [g](int fila, int col) {
        const QRect r = g->visualRect(g->model()->index(fila, col)).adjusted(2, 2, -2, -2);
        const QImage img = g->viewport()->grab(r).toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 80;
        return n;
    };
    for (bool editando : {false, true}) {
        SCOPED_TRACE(editando ? "editando" : "en reposo");
        if (editando) anio(w, "2026");
        ASSERT_EQ(g->isEnabled(), editando);
        for (int k = 1; k <= 4; ++k) {
            const int col = frmMA_INDAJUSTE::columnaCoeficiente(k);
            ASSERT_FALSE(g->texto(0, col).trimmed().isEmpty());
            EXPECT_EQ(g->item(0, col)->background().color(), QColor(0, 255, 255));
            EXPECT_GT(oscuros(0, col), 5) << col;
        }
    }
}

TEST_P(IndicesDemo, DosMilVeintiseis)
{
    frmMA_INDAJUSTE w(*ctx);
    EXPECT_EQ(w.windowTitle(), "Indices de Ajustes");
    EXPECT_EQ(w.lblAnio->text(), "AÑO:");
    QStringList titulos;
    for (int c = 1; c <= 8; ++c) titulos << w.FgAsiento->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titulos, (QStringList{"Mayoristas", "Coef.", "Consumidor", "Coef.", "Construcción", "Coef.", "Salarios", "Coef."}));
    EXPECT_EQ(filas(2025), 12);
    EXPECT_EQ(filas(2026), 12);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(coef(w, 12, k), " 1.");
        const auto g = guardado(2026, k);
        for (int m = 1; m <= 12; ++m) {
            EXPECT_EQ(w.FgAsiento->valor(m - 1, frmMA_INDAJUSTE::columnaValor(k)).toDouble(), g.at(m).first);
            EXPECT_DOUBLE_EQ(coefValor(w, m, k), g.at(m).second);
            EXPECT_GT(m > 1 ? g.at(m).first : 1e9, m > 1 ? g.at(m - 1).first : 0.0); // rising
        }
    }
}

} // namespace

VEXA_AMBOS_MOTORES(IndicesAjuste);
VEXA_AMBOS_MOTORES(IndicesDemo);
