#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <functional>

namespace server {

// Failed greetings per login: after MaxFailures within Window, the login is refused for LockTime,
// even with the right password, whether or not the login exists (so a lock tells nothing about
// which logins do). Other logins are not affected. Shared by every connection of the server.
class LoginLock
{
public:
    static constexpr int MaxFailures = 5;
    static constexpr qint64 WindowMs = 15 * 60 * 1000;
    static constexpr qint64 LockMs = 15 * 60 * 1000;

    // Milliseconds on a steady clock; tests give their own.
    using Clock = std::function<qint64()>;

    explicit LoginLock(Clock clock = {});

    // Milliseconds the login stays refused; 0 when it may try.
    qint64 lockedFor(const QString &login);
    // Counts a failure; true when it is the one that locks the login (for the log, once).
    bool failed(const QString &login);
    // A right password before the lock clears the login's failures.
    void succeeded(const QString &login);

private:
    struct Entry
    {
        int failures = 0;
        qint64 firstFailure = 0;
        qint64 lockedUntil = 0;
    };

    // Entries whose window and lock are over, dropped once the table grows, so that a flood of
    // made-up logins cannot fill the memory.
    void prune(qint64 now);

    Clock m_clock;
    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    qsizetype m_pruneAt = 1024;
};

} // namespace server
