#pragma once

#include "wire/wireerror.h"

#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace server {

// A statement the database refused. Carries the database's error so that a caller can tell a
// refused duplicate or a concurrent change from other failures; the statement is kept for the log
// (its text only, never the values bound).
class DbFailure : public std::runtime_error
{
public:
    DbFailure(const QSqlError &error, const QString &statement);

    const QSqlError &error() const noexcept { return m_error; }
    const QString &statement() const noexcept { return m_statement; }

private:
    QSqlError m_error;
    QString m_statement;
};

// Another transaction changed the same rows at that very moment: an update conflict of Firebird's
// snapshot transactions, a deadlock, a serialization failure. Not yet the user's conflict: the
// call runs again in a new transaction, which then judges the old values the client read; only
// when that keeps failing does the client get "conflict" with this message.
class ConcurrentChange : public wire::WireError
{
public:
    explicit ConcurrentChange(const QString &message);
};

} // namespace server
