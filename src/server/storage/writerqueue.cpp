/*
 * Lets one writer of the process work at a time, by a mutex that a Turn object stands for. The
 * listener and the name of the work belong to the thread; enter() publishes the name for others to
 * read while the turn is held. A Turn has to be released on the thread that took it, as the mutex
 * demands.
 */
#include "server/storage/writerqueue.h"

#include <utility>

namespace server {

namespace {

// A process opens one database.
std::timed_mutex turns;
// What the writer holding the turn does; guarded by its own mutex, since the waiting read it.
std::mutex holderGuard;
QString holderWork;

thread_local WriterQueue::Listener threadListener;
thread_local QString threadWork;

QString currentHolderWork()
{
    const std::lock_guard lock(holderGuard);
    return holderWork;
}

void setHolderWork(const QString &work)
{
    const std::lock_guard lock(holderGuard);
    holderWork = work;
}

} // namespace

WriterQueue::Turn::Turn(Turn &&other) noexcept : m_held(std::exchange(other.m_held, false)) {}

WriterQueue::Turn &WriterQueue::Turn::operator=(Turn &&other) noexcept
{
    if (this != &other) {
        release();
        m_held = std::exchange(other.m_held, false);
    }
    return *this;
}

void WriterQueue::Turn::release()
{
    if (!m_held)
        return;
    // Cleared while the turn is still held; after the unlock it could wipe out the name set by the
    // next writer.
    setHolderWork({});
    m_held = false;
    turns.unlock();
}

WriterQueue::Turn WriterQueue::enter()
{
    if (!turns.try_lock_for(NoticeAfter)) {
        // The mutex is not held here, so a listener that throws leaves nothing to unlock.
        if (threadListener)
            threadListener(currentHolderWork());
        turns.lock();
    }
    setHolderWork(threadWork);
    Turn turn;
    turn.m_held = true;
    return turn;
}

WriterQueue::Listen::Listen(Listener listener)
    : m_previous(std::exchange(threadListener, std::move(listener)))
{}

WriterQueue::Listen::~Listen()
{
    // Putting the previous listener back lets these objects nest.
    threadListener = std::move(m_previous);
}

WriterQueue::Work::Work(QString work) : m_previous(std::exchange(threadWork, std::move(work))) {}

WriterQueue::Work::~Work()
{
    threadWork = std::move(m_previous);
}

} // namespace server
