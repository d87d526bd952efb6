/*
 * Keeps one entry per login with its failure count, the time of the first failure and the end of
 * its lock, all guarded by one mutex. Times come from the clock given to the constructor, or from
 * a steady one that changes of the system time do not move.
 */
#include "server/appserver/loginlock.h"

#include <QElapsedTimer>

namespace server {

namespace {

qint64 steadyNow()
{
    // Started once, on the first call, even when several threads arrive together; times count from
    // that moment.
    static const QElapsedTimer start = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return start.elapsed();
}

} // namespace

LoginLock::LoginLock(Clock clock) : m_clock(clock ? std::move(clock) : Clock(steadyNow)) {}

qint64 LoginLock::lockedFor(const QString &login)
{
    const qint64 now = m_clock();
    QMutexLocker locker(&m_mutex);
    const auto it = m_entries.constFind(login);
    if (it == m_entries.cend() || it->lockedUntil <= now)
        return 0;
    return it->lockedUntil - now;
}

bool LoginLock::failed(const QString &login)
{
    const qint64 now = m_clock();
    QMutexLocker locker(&m_mutex);
    // Done before the reference to the entry is taken, because erasing from the hash could leave
    // it dangling.
    if (m_entries.size() >= m_pruneAt)
        prune(now);
    Entry &entry = m_entries[login];
    if (entry.lockedUntil > now)
        return false; // refused while locked: the lock runs its time, no longer
    // Starts a new count for a new login, after the window has run out, or after a lock that is
    // over (a running one has returned above). The window is counted from the first failure, not
    // from the latest.
    if (entry.failures == 0 || now - entry.firstFailure >= WindowMs || entry.lockedUntil > 0)
        entry = Entry{0, now, 0};
    // With MaxFailures at 5, failures one to four return here and the fifth sets the lock.
    if (++entry.failures < MaxFailures)
        return false;
    entry.lockedUntil = now + LockMs;
    return true;
}

void LoginLock::succeeded(const QString &login)
{
    QMutexLocker locker(&m_mutex);
    m_entries.remove(login);
}

void LoginLock::prune(qint64 now)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // Both must be over: a lock set 14 minutes after the first failure runs until minute 29,
        // well past the 15-minute window.
        if (it->lockedUntil <= now && now - it->firstFailure >= WindowMs)
            it = m_entries.erase(it);
        else
            ++it;
    }
    // What is left is all recent: let it grow to twice that before looking again.
    m_pruneAt = qMax<qsizetype>(1024, m_entries.size() * 2);
}

} // namespace server
