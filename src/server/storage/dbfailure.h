#pragma once

#include "wire/databaseerror.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace server {

// A statement the database refused. Carries the database's error so that a caller can tell a
// refused duplicate or a concurrent change from other failures (see classify); the statement is
// kept for the log (its text only, never the values bound). As a DatabaseError its message names
// the database, the database's own error and the start of the statement.
class DbFailure : public wire::DatabaseError
{
public:
    DbFailure(const QSqlDatabase &db, const QSqlError &error, const QString &statement);
    // Where the connection is not at hand: the message names no database.
    DbFailure(const QSqlError &error, const QString &statement);

    const QSqlError &error() const noexcept { return m_error; }
    const QString &statement() const noexcept { return m_statement; }

private:
    QSqlError m_error;
    QString m_statement;
};

} // namespace server
