#pragma once

#include "server/appserver/database.h"
#include "server/appserver/statementinterrupt.h"

#include <QString>
#include <atomic>

namespace server {

// One call while it runs, known to the process so that a stopping server can interrupt it:
// its statement fails, its transaction is rolled back, nothing of it stays, and the client is
// told so. Lives in the worker thread for the length of the call.
class RunningCall
{
public:
    RunningCall(Database &db, const QString &description);
    ~RunningCall();
    RunningCall(const RunningCall &) = delete;
    RunningCall &operator=(const RunningCall &) = delete;

    // Whether the stop interrupted the call (it then answers so, and is not run again).
    bool cancelled() const { return m_cancelled; }

    // From any thread: interrupts every running call, logging each the first time. Again and
    // again while the server waits, since an interrupt that comes between two statements of a
    // call is lost. Gives how many calls were running.
    static int cancelAll();

    // The answer's message for a cancelled call.
    static const QString CancelledText;

private:
    QString m_description;
    StatementInterrupt m_interrupt;
    std::atomic<bool> m_cancelled = false;
};

} // namespace server
