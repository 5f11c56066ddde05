#pragma once
// The connection's statements kept between uses (the connection's own files
// only: Conexion.cpp and ConexionTransacciones.cpp).
#include "Conexion.h"
#include "MotorBD.h"

#include <QSqlQuery>

#include <sqlite3.h>

#include <map>
#include <memory>
#include <vector>

namespace vexa {

struct Conexion::Cache {
    std::map<QString, std::vector<std::unique_ptr<QSqlQuery>>> libres;
    size_t total = 0;
    // PostgreSQL: statements that failed inside a transaction, kept until it is
    // rolled back (freeing one in a failed transaction would fail with a warning).
    std::vector<std::unique_ptr<QSqlQuery>> apartadas;
    // SQLite: action statements prepared once on the database handle itself.
    std::map<QString, sqlite3_stmt*> acciones;
    // SQLite: the bulk inserts' statements (InsercionMasiva), by table, columns and rows.
    std::map<QString, sqlite3_stmt*> masivas;
    // Columns of each statement's placeholders (see AnalisisSQL.h).
    std::map<QString, std::vector<QString>> marcas;
    void finalizarAcciones()
    {
        motor_sqlite::finalizar(acciones);
        motor_sqlite::finalizar(masivas);
    }
    ~Cache() { finalizarAcciones(); }
};

} // namespace vexa
