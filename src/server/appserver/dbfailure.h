#pragma once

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

} // namespace server
