#pragma once

#include "wire/databaseurl.h"

#include <QMap>
#include <QSqlDatabase>
#include <QStringList>

namespace server {

// The shared database's schema, one script per kind (db/<kind>/schema.sql, built into this
// library). Creating it is idempotent: only what is missing is made.
class Schema
{
public:
    static QString script(wire::DatabaseUrl::Kind kind);
    // SQLite and PostgreSQL in one transaction; Firebird statement by statement, as its DDL
    // wants. Throws wire::DatabaseError.
    static void create(QSqlDatabase &db);
    // True when the database holds every table of the schema.
    static bool exists(const QSqlDatabase &db);

    // The schema's tables, parents before children.
    static QStringList tables();
    // Rows per table of the schema.
    static QMap<QString, qint64> rowCounts(QSqlDatabase &db);
};

} // namespace server
