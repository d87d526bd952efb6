#pragma once

#include "server/appserver/database.h"
#include "wire/fieldtype.h"

#include <QString>
#include <QVariantList>

// The floor of a list: a query run through the engine's own interface on the connection's handle
// (SQLite's C API; libpq for PostgreSQL), every cell of every row read as the engine gives it,
// nothing converted. Firebird has none here: its floor is Qt SQL.
namespace bench {

bool hasRawLoop(const server::Database &db);
// The rows read; the bytes of every cell are touched.
qint64 rawLoop(server::Database &db, const QString &sql, const QVariantList &values,
               const wire::FieldList &fields);
QString rawLoopName(const server::Database &db);

} // namespace bench
