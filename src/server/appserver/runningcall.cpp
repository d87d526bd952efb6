/*
 * Keeps a process-wide list of the running calls: the constructor enters a call, the destructor
 * takes it out, and cancelAll walks the list from another thread.
 */
#include "server/appserver/runningcall.h"

#include "server/appserver/logging.h"

#include <QList>
#include <mutex>

namespace server {

namespace {

std::mutex runningMutex;
QList<RunningCall *> running; // guarded by runningMutex

} // namespace

const QString RunningCall::CancelledText =
    QStringLiteral("O servidor de aplicação está parando: a chamada foi cancelada e nada foi "
                   "gravado. Tente de novo em instantes.");

RunningCall::RunningCall(Database &db, const QString &description)
    : m_description(description), m_interrupt(db.connection())
{
    const std::lock_guard lock(runningMutex);
    running.append(this);
}

RunningCall::~RunningCall()
{
    // Waits for a cancelAll under way, which therefore cannot touch a call that is already gone.
    const std::lock_guard lock(runningMutex);
    running.removeOne(this);
}

int RunningCall::cancelAll()
{
    const std::lock_guard lock(runningMutex);
    for (RunningCall *call : std::as_const(running)) {
        if (!call->m_interrupt.possible())
            continue;
        // Set before the interrupt, so a statement that fails from it finds cancelled() true.
        if (!call->m_cancelled.exchange(true))
            qCInfo(lcServer).noquote()
                << QStringLiteral("parando: chamada cancelada: %1").arg(call->m_description);
        call->m_interrupt.interrupt();
    }
    // Includes calls that could not be interrupted, since they too are still running.
    return int(running.size());
}

} // namespace server
