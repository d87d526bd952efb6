#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <mutex>

namespace server {

// The writers of this process, one at a time (see Transaction). A writer that waits long for its
// turn tells the listener of its thread why, once: what the writer holding the turn does, as
// that one's thread named it, or nothing when it named nothing. The caller can then tell its
// user what the save waits for.
class WriterQueue
{
public:
    // How long a writer waits before it tells: past this a user notices the pause.
    static constexpr std::chrono::milliseconds NoticeAfter{500};

    using Listener = std::function<void(const QString &holderWork)>;

    // One writer's turn; given back on release or destruction.
    class Turn
    {
    public:
        Turn() = default;
        ~Turn() { release(); }
        Turn(Turn &&other) noexcept;
        Turn &operator=(Turn &&other) noexcept;
        bool held() const { return m_held; }
        void release();

    private:
        friend class WriterQueue;
        bool m_held = false;
    };

    // Waits for the turn.
    static Turn enter();

    // For its lifetime, the writers of this thread tell the listener when they wait long. It runs
    // before the writer waits on; what it throws fails the writer's transaction.
    class Listen
    {
    public:
        explicit Listen(Listener listener);
        ~Listen();
        Listen(const Listen &) = delete;
        Listen &operator=(const Listen &) = delete;

    private:
        Listener m_previous;
    };

    // For its lifetime, what the writers of this thread do, for those that wait behind them
    // ("cadastro automático").
    class Work
    {
    public:
        explicit Work(QString work);
        ~Work();
        Work(const Work &) = delete;
        Work &operator=(const Work &) = delete;

    private:
        QString m_previous;
    };
};

} // namespace server
