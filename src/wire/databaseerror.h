#pragma once

#include <QString>
#include <stdexcept>

namespace wire {

// A database that cannot be named, reached or used. The message is Portuguese and meant for the
// user: it says which database, where, and what to check. It never holds a password.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message);

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace wire
