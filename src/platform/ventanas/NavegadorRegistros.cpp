/*
 * Builds the navigator toolbar from the kBotones table, in table order. Each action carries its
 * key as both object name and data, so boton() finds it by name and a click re-emits the key
 * through ButtonClick. claves() lists the same keys, built once.
 */
#include "NavegadorRegistros.h"

#include <QAction>

namespace vexa {

namespace {
struct Boton {
    const char* clave;
    const char* texto;
    const char* ayuda;
};
const Boton kBotones[] = {
    {"PRIMERO", "|<", "Primero"}, {"ANTERIOR", "<", "Anterior"}, {"SIGUIENTE", ">", "Siguiente"},
    {"ULTIMO", ">|", "Último"},   {"FILTRAR", "Filtrar", "Filtrar"},
};
} // namespace

NavegadorRegistros::NavegadorRegistros(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("Util0011"));
    for (const Boton& b : kBotones) {
        QAction* a = addAction(QString::fromUtf8(b.texto));
        a->setObjectName(QString::fromLatin1(b.clave));
        a->setData(QString::fromLatin1(b.clave));
        a->setToolTip(QString::fromUtf8(b.ayuda));
        connect(a, &QAction::triggered, this, [this, a] { emit ButtonClick(a->data().toString()); });
    }
}

const QStringList& NavegadorRegistros::claves()
{
    static const QStringList c = [] {
        QStringList l;
        for (const Boton& b : kBotones) l << QString::fromLatin1(b.clave);
        return l;
    }();
    return c;
}

// The table's keys are upper case, so the lookup upper-cases its argument; an unknown key gives
// null.
QAction* NavegadorRegistros::boton(const QString& clave) const { return findChild<QAction*>(clave.toUpper()); }

} // namespace vexa
