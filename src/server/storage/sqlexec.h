#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

namespace server {

// Statements of the server and of krd-dbtool. Every statement the database refuses throws
// DbFailure, which carries the database's error (for classify) and whose message names the
// database, that error and the start of the statement (never the values bound).

QSqlQuery prepare(QSqlDatabase &db, const QString &sql);
void exec(const QSqlDatabase &db, QSqlQuery &query); // a prepared query of db, values bound
// The query's next row; false after the last. A row lock refused while fetching (Firebird reports
// it then, not when the query runs) throws like a failed statement.
bool next(const QSqlDatabase &db, QSqlQuery &query);
// A statement without values, unprepared (PostgreSQL prepares no DDL).
void exec(QSqlDatabase &db, const QString &sql);
// Prepares, binds the values in order and runs.
QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// The first column of the first row; an invalid QVariant when there is no row.
QVariant scalar(QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

} // namespace server
