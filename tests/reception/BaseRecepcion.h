#pragma once
// A demo company with the context a reception run takes: its accounting
// values loaded, user PEPE at station "EQUIPO|PEPE".
#include "BaseDePrueba.h"
#include "ContextoEmpresa.h"

#include <memory>

namespace vexa::prueba {

class BaseRecepcion : public BaseDePrueba {
protected:
    bool conDemo() const override { return true; }
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        ctx = std::make_unique<ContextoEmpresa>(con());
        CargarValoresContables(*ctx);
        ctx->usuario = QStringLiteral("PEPE");
        ctx->seccionEquipo = QStringLiteral("EQUIPO|PEPE");
    }
    void TearDown() override
    {
        ctx.reset();
        BaseDePrueba::TearDown();
    }
    std::unique_ptr<ContextoEmpresa> ctx;
};

} // namespace vexa::prueba
