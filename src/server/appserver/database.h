#pragma once

#include "server/appserver/sqldialect.h"
#include "wire/databaseurl.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace server {

// The database connection of one worker thread, opened on first use and used by that thread only.
// Statements run through the statement helpers of the storage code and throw DbFailure; a
// connection that cannot be opened, or was lost, throws wire::WireError("db") and is opened again
// by the next call.
class Database
{
public:
    // Once, before the process opens its first connection: turns SQLite's memory statistics off.
    // Every allocation of every connection took their one global mutex, which made threads
    // reading at once slower together than one after another.
    static void prepareProcess();

    Database(const wire::DatabaseUrl &url, const QString &connectionName);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const SqlDialect &dialect() const { return m_dialect; }
    QSqlDatabase &connection();

    QSqlQuery prepare(const QString &sql);
    // Runs a prepared query with its values bound.
    void exec(QSqlQuery &query);
    // The query's next row; false after the last. A row lock refused while fetching (Firebird
    // reports it then, not when the query runs) throws DbFailure like a failed statement.
    bool next(QSqlQuery &query);
    // Runs a statement without values unprepared (PostgreSQL prepares no DDL).
    void execute(const QString &sql);
    // Prepares, binds the values in order and runs.
    QSqlQuery run(const QString &sql, const QVariantList &values = {});
    // The number of rows a prepared query with these values changes.
    int change(const QString &sql, const QVariantList &values);
    // Whether a query with these values yields a row.
    bool exists(const QString &sql, const QVariantList &values);

    // Closes the connection, after a failure that may have broken it; the next use opens it
    // again. No query of it may be alive.
    void forget();

private:
    wire::DatabaseUrl m_url;
    QString m_name;
    SqlDialect m_dialect;
    QSqlDatabase m_db;
};

} // namespace server
