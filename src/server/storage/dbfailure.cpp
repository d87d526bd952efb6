/*
 * Composes the message of a database exception from the place, the driver's error text and a
 * shortened statement, while the full error and statement stay in the object.
 */
#include "server/storage/dbfailure.h"

namespace server {

namespace {

QString clippedStatement(const QString &sql)
{
    // Line breaks and runs of spaces fold first, then the length counts: 120 characters stay
    // whole, 121 become 117 plus three dots.
    QString statement = sql.simplified();
    if (statement.size() > 120)
        statement = statement.left(117) + QStringLiteral("...");
    return statement;
}

QString place(const QSqlDatabase &db)
{
    // SQLite has no host to name.
    if (db.driverName() == u"QSQLITE")
        return QStringLiteral(" SQLite \"%1\"").arg(db.databaseName());
    return QStringLiteral(" %1 \"%2\" em %3")
        .arg(db.driverName() == u"QPSQL" ? QStringLiteral("PostgreSQL")
                                         : QStringLiteral("Firebird"),
             db.databaseName(), db.hostName());
}

// The place brings its own leading space, so an empty one leaves no gap before the colon.
QString describe(const QString &where, const QSqlError &error, const QString &statement)
{
    return QStringLiteral("Erro no banco de dados%1: %2 (comando: %3)")
        .arg(where, error.text().trimmed(), clippedStatement(statement));
}

} // namespace

DbFailure::DbFailure(const QSqlDatabase &db, const QSqlError &error, const QString &statement)
    : wire::DatabaseError(describe(place(db), error, statement)), m_error(error),
      m_statement(statement)
{}

DbFailure::DbFailure(const QSqlError &error, const QString &statement)
    : wire::DatabaseError(describe(QString(), error, statement)), m_error(error),
      m_statement(statement)
{}

} // namespace server
