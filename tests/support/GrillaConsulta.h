#pragma once
// The grid viewer's window (VisorConsulta) read the way the operator sees it:
// its headings, and each cell's text in the order shown.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTableView>

namespace vexa::prueba {

// The viewer's table inside its window (nullptr when there is none).
inline QTableView* grillaDe(QWidget* ventana) { return ventana ? ventana->findChild<QTableView*>() : nullptr; }

// The table of the viewer shown with that title (nullptr when none is).
inline QTableView* grillaVisible(const QString& titulo)
{
    QTableView* t = nullptr;
    for (QWidget* x : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(x); d && d->isVisible() && d->windowTitle() == titulo) t = grillaDe(d);
    return t;
}

inline int filasGrilla(const QTableView* t) { return t->model()->rowCount(); }

inline QStringList cabecerasGrilla(const QTableView* t)
{
    QStringList r;
    for (int c = 0; c < t->model()->columnCount(); ++c) r << t->model()->headerData(c, Qt::Horizontal).toString();
    return r;
}

inline QString celdaGrilla(const QTableView* t, int fila, int columna)
{
    return t->model()->index(fila, columna).data().toString();
}

inline QStringList columnaGrilla(const QTableView* t, int columna)
{
    QStringList r;
    for (int f = 0; f < filasGrilla(t); ++f) r << celdaGrilla(t, f, columna);
    return r;
}

} // namespace vexa::prueba
