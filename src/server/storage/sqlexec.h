#pragma once

#include "wire/databaseurl.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace server {

// Statement helpers that turn a failed statement into wire::DatabaseError, whose message names
// the database, the database's own error and the start of the statement (never the values bound).

QSqlQuery prepare(QSqlDatabase &db, const QString &sql);
void exec(const QSqlDatabase &db, QSqlQuery &query); // a prepared query of db, values bound
void exec(QSqlDatabase &db, const QString &sql);
// The first column of the first row; an invalid QVariant when there is no row.
QVariant scalar(QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// The failure of a statement as a DatabaseError.
[[noreturn]] void fail(const QSqlDatabase &db, const QSqlError &error, const QString &sql);

// True when the error is a refused duplicate of a primary key or unique constraint, on any kind.
bool isUniqueViolation(const QSqlError &error, wire::DatabaseUrl::Kind kind);

} // namespace server
