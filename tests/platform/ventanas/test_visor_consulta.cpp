// The grid viewer over any query, as the lookups' sheets and the listings
// open it: headings from the result, each kind of value shown as the windows
// show it, and a sort by value over the whole result, empty cells first,
// stable from one sort to the next.
#include "BaseDePrueba.h"
#include "Dialogos.h"
#include "GrillaConsulta.h"
#include "VisorConsulta.h"

#include <QHeaderView>
#include <QTableView>

#include <memory>

using namespace vexa;

namespace {

class VisorConsultaBD : public prueba::BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const bool lite = motor() == Motor::SQLite;
        con().EjecutarSQL(QStringLiteral("CREATE TABLE LISTA (ID INTEGER, CODIGO %1, NOMBRE TEXT, CANTIDAD INTEGER, TASA %2, "
                                         "IMPORTE %3, FECHA DATE)")
                              .arg(lite ? "VARCHAR(15) COLLATE NOCASE" : "BPCHAR COLLATE vexa_ci", lite ? "REAL" : "DOUBLE PRECISION",
                                   lite ? "MONEDA" : "NUMERIC(19,4)"));
        const auto fila = [&](int id, const QVariant& codigo, const QVariant& nombre, const QVariant& cantidad, const QVariant& tasa,
                              const char* importe, const QVariant& fecha) {
            con().Insertar("LISTA", {{"ID", id}, {"CODIGO", codigo}, {"NOMBRE", nombre}, {"CANTIDAD", cantidad}, {"TASA", tasa},
                                     {"IMPORTE", importe ? QVariant::fromValue(*Moneda::parsear(QString::fromLatin1(importe))) : QVariant()},
                                     {"FECHA", fecha}});
        };
        const QVariant nulo;
        fila(1, "B", "Beta dos", 10, 2.5, "1234.5", QDate(2026, 3, 1));
        fila(2, "A", nulo, 9, nulo, "-3", nulo);
        fila(3, nulo, "Alfa", nulo, 10.25, nullptr, QDate(2025, 12, 31));
        fila(4, "D", "", 100, 0.5, "100000.0049", QDate(2026, 1, 15));
        fila(5, "C", "Gamma", 10, 0.5, "1500000.25", QDate(2026, 1, 15));
    }

    plataforma::GuionDialogos dlg;
};

TEST_P(VisorConsultaBD, MuestraCadaValorComoLasVentanasYOrdenaPorValor)
{
    std::unique_ptr<QWidget> visor(
        VisorConsulta::Mostrar(con(), "SELECT CODIGO, NOMBRE, CANTIDAD, TASA, IMPORTE, FECHA FROM LISTA ORDER BY ID", {}, "Lista"));
    ASSERT_TRUE(visor);
    EXPECT_EQ(visor->windowTitle(), "Lista");
    QTableView* t = prueba::grillaDe(visor.get());
    ASSERT_TRUE(t);
    EXPECT_EQ(prueba::cabecerasGrilla(t), (QStringList{"CODIGO", "NOMBRE", "CANTIDAD", "TASA", "IMPORTE", "FECHA"}));
    // The query's order until a heading is clicked; amounts with two decimals
    // on the right, dates dd/mm/aaaa, NULL empty.
    ASSERT_EQ(prueba::filasGrilla(t), 5);
    EXPECT_EQ(prueba::columnaGrilla(t, 0), (QStringList{"B", "A", "", "D", "C"}));
    EXPECT_EQ(prueba::columnaGrilla(t, 4), (QStringList{"1234.50", "-3.00", "", "100000.00", "1500000.25"}));
    EXPECT_EQ(prueba::columnaGrilla(t, 5), (QStringList{"01/03/2026", "", "31/12/2025", "15/01/2026", "15/01/2026"}));
    EXPECT_EQ(t->horizontalHeader()->sortIndicatorSection(), -1);
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(t->model()->index(f, 4).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight)) << f;
        EXPECT_EQ(t->model()->index(f, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, 0) << f;
    }
    EXPECT_EQ(t->model()->index(0, 4).data(Qt::UserRole).value<Moneda>(), *Moneda::parsear("1234.5"));
    EXPECT_EQ(t->model()->index(3, 4).data(Qt::UserRole).value<Moneda>(), *Moneda::parsear("100000.0049"));
    EXPECT_EQ(t->model()->index(4, 4).data(Qt::UserRole).value<Moneda>(), *Moneda::parsear("1500000.25")); // past 32 bits
    EXPECT_EQ(t->model()->index(0, 5).data(Qt::UserRole).toDate(), QDate(2026, 3, 1));
    EXPECT_TRUE(t->model()->index(2, 4).data(Qt::UserRole).isNull());

    // Each column by its values, ascending and then descending: empty cells
    // first, then last.
    struct Caso {
        int columna;
        QStringList ascendente;
    };
    const Caso casos[] = {
        {0, {"", "A", "B", "C", "D"}},
        {1, {"", "", "Alfa", "Beta dos", "Gamma"}}, // NULL, then the empty text
        {2, {"", "9", "10", "10", "100"}},
        {3, {"", "0.5", "0.5", "2.5", "10.25"}},
        {4, {"", "-3.00", "1234.50", "100000.00", "1500000.25"}},
        {5, {"", "31/12/2025", "15/01/2026", "15/01/2026", "01/03/2026"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.columna);
        t->sortByColumn(c.columna, Qt::AscendingOrder);
        EXPECT_EQ(prueba::columnaGrilla(t, c.columna), c.ascendente);
        t->sortByColumn(c.columna, Qt::DescendingOrder);
        QStringList descendente = c.ascendente;
        std::reverse(descendente.begin(), descendente.end());
        EXPECT_EQ(prueba::columnaGrilla(t, c.columna), descendente);
    }
    // Stable: by code, then by quantity, the two tens stay in code order, and
    // the other way round after sorting by code descending.
    t->sortByColumn(0, Qt::AscendingOrder);
    t->sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(prueba::columnaGrilla(t, 0), (QStringList{"", "A", "B", "C", "D"}));
    t->sortByColumn(0, Qt::DescendingOrder);
    t->sortByColumn(2, Qt::AscendingOrder);
    EXPECT_EQ(prueba::columnaGrilla(t, 0), (QStringList{"", "A", "C", "B", "D"}));
    // The current cell stays on its line through a sort.
    t->setCurrentIndex(t->model()->index(1, 1)); // A: no name
    t->sortByColumn(4, Qt::DescendingOrder);
    EXPECT_EQ(prueba::celdaGrilla(t, t->currentIndex().row(), 0), "A");
    EXPECT_EQ(t->currentIndex().row(), 3);
    EXPECT_TRUE(dlg.mostrados.isEmpty()) << dlg.ultimo().toStdString();
}

// SQLite lets one column hold values of several kinds (another program's
// rows, a union): numbers still sort by value among themselves, a number and a
// text by their texts, empty first.
TEST_P(VisorConsultaBD, ColumnaDeValoresDeVariasClasesOrdenaPorValor)
{
    if (motor() != Motor::SQLite) GTEST_SKIP() << "PostgreSQL gives each column one type";
    std::unique_ptr<QWidget> visor(VisorConsulta::Mostrar(
        con(), "SELECT 10 AS V UNION ALL SELECT 'x' UNION ALL SELECT 9.5 UNION ALL SELECT NULL UNION ALL SELECT 100", {}, "Mezcla"));
    ASSERT_TRUE(visor);
    QTableView* t = prueba::grillaDe(visor.get());
    ASSERT_TRUE(t);
    EXPECT_EQ(prueba::columnaGrilla(t, 0), (QStringList{"10", "x", "9.5", "", "100"}));
    t->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(prueba::columnaGrilla(t, 0), (QStringList{"", "9.5", "10", "100", "x"}));
    t->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(prueba::columnaGrilla(t, 0), (QStringList{"x", "100", "10", "9.5", ""}));
}

} // namespace

VEXA_AMBOS_MOTORES(VisorConsultaBD);
