#pragma once

#include <QHash>
#include <QString>
#include <mutex>

namespace server {

// Failed attempts to get in (a wrong token, a broken greeting, a wrong password) counted per
// client address, so that one address cannot try fast: the answer to each further failure waits
// longer, and the log names the first failure of a stretch only, with the count of the stretch
// before. A stretch ends after a minute without failures from the address. Shared by every
// connection; all of it may be called from any thread.
class FailureThrottle
{
public:
    struct Verdict
    {
        int delayMs = 0;         // wait this long before answering the failure
        bool logIt = false;      // the first failure of a stretch
        qint64 earlierCount = 0; // when logged: failures of the address's stretch before
    };

    // One more failure of the address, at the time given (milliseconds of a steady clock).
    Verdict failed(const QString &address, qint64 nowMs);
    static constexpr qint64 StretchMs = 60 * 1000;
    static constexpr int FreeFailures = 2;
    static constexpr int LongestDelayMs = 4000;
    // Addresses remembered at most; beyond, those quiet the longest are forgotten.
    static constexpr qsizetype MostAddresses = 10000;

private:
    struct Entry
    {
        qint64 count = 0;  // failures of the current stretch
        qint64 lastMs = 0; // the last failure
    };

    static int delayFor(qint64 count);
    void forgetQuiet(qint64 nowMs);

    std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
};

} // namespace server
