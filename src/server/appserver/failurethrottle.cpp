/*
 * Counts failures per address under one mutex and turns the count into a delay and a logging
 * decision. failed() makes room in a full table before it adds an address, restarts the count
 * after a quiet stretch, and takes the wait from delayFor().
 */
#include "server/appserver/failurethrottle.h"

#include <algorithm>

namespace server {

int FailureThrottle::delayFor(qint64 count)
{
    if (count <= FreeFailures)
        return 0;
    // 125 ms for the first failure past the free ones, doubling up to the longest.
    const qint64 steps = std::min<qint64>(count - FreeFailures - 1, 10);
    // Failure 3 waits 125 ms, failure 4 waits 250 and failure 8 reaches 4000. The limit on steps
    // keeps the shift from overflowing at high counts.
    return int(std::min<qint64>(LongestDelayMs, qint64(125) << steps));
}

FailureThrottle::Verdict FailureThrottle::failed(const QString &address, qint64 nowMs)
{
    const std::lock_guard lock(m_mutex);
    if (!m_entries.contains(address) && m_entries.size() >= MostAddresses)
        forgetQuiet(nowMs);
    Entry &entry = m_entries[address];
    Verdict verdict;
    if (entry.count == 0 || nowMs - entry.lastMs >= StretchMs) {
        verdict.logIt = true;
        // A single earlier failure was already logged itself, so only larger counts are reported.
        verdict.earlierCount = entry.count > 1 ? entry.count : 0;
        entry.count = 0;
    }
    ++entry.count;
    entry.lastMs = nowMs;
    verdict.delayMs = delayFor(entry.count);
    return verdict;
}

// Quiet addresses first; when all are in a stretch, the half quiet the longest.
void FailureThrottle::forgetQuiet(qint64 nowMs)
{
    m_entries.removeIf(
        [nowMs](const auto &item) { return nowMs - item.value().lastMs >= StretchMs; });
    if (m_entries.size() < MostAddresses)
        return;
    QList<qint64> times;
    times.reserve(m_entries.size());
    for (const Entry &entry : std::as_const(m_entries))
        times.append(entry.lastMs);
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    const qint64 median = times.at(times.size() / 2);
    // Entries equal to the median go too, so equal times can remove more than half.
    m_entries.removeIf([median](const auto &item) { return item.value().lastMs <= median; });
}

} // namespace server
