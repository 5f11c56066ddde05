#pragma once
// Boxes answered by script that note any box shown while the connection is
// inside a transaction (the operator would be looking at it while the run
// holds the database's write lock).
#include "Conexion.h"
#include "Dialogos.h"

#include <QStringList>

namespace vexa::prueba {

class DialogosVigilados : public plataforma::GuionDialogos {
public:
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override
    {
        if (Conexion::instancia().enTransaccion()) conTransaccion << texto;
        return GuionDialogos::MsgBox(texto, estilo, titulo);
    }
    QStringList conTransaccion;
};

} // namespace vexa::prueba
