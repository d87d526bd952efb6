#pragma once

#include <QList>
#include <QtGlobal>
#include <array>
#include <atomic>
#include <deque>
#include <mutex>

namespace server {

// The bytes of answers the server holds for its clients (waiting in the sockets' buffers, or a
// part of a list or a whole answer being written), counted across every connection, so that what
// clients that do not read cost stays the same however many they are. Lists in parts have a small
// limit of their own, so that whole answers waiting (a few large ones may) never keep them from
// going on. A limit never stops the only holder of its kind, but no whole answer is written past
// the limit of whole answers. Each connection holds its share through a Hold. A call that finds no
// room waits or is refused; meanwhile the client that has read nothing for the longest (past a
// grace) loses its share: its answer is given up and its connection closed. Every member may be
// called from any thread but a Hold's, which belongs to its connection.
class AnswerBudget
{
public:
    enum class Kind
    {
        Parts,
        Whole
    };
    // A client may read nothing for this long before its share may go to another.
    static constexpr qint64 StalledGraceMs = 10000;

    AnswerBudget(qint64 wholeLimit, qint64 partsLimit);
    AnswerBudget(const AnswerBudget &) = delete;
    AnswerBudget &operator=(const AnswerBudget &) = delete;

    qint64 held(Kind kind) const { return m_held[index(kind)]; }
    qint64 limit(Kind kind) const { return m_limit[index(kind)]; }
    bool full() const;

    class Hold
    {
    public:
        explicit Hold(AnswerBudget &budget);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

        // Room for a part about to be written, of this size; false while the limit of parts has
        // none.
        bool reserve(qint64 bytes);
        // Whether a whole answer of this size fits besides what waits.
        bool fits(qint64 bytes) const;
        // A whole answer being written, this size so far, held as it grows; false once it
        // passes the limit of whole answers, besides what others hold or alone.
        bool building(qint64 bytes);
        // Gives back what the answer being written held.
        void built();
        // A frame handed to the socket, in the order written (a part's takes its room first).
        void wrote(Kind kind, qint64 bytes);
        // What still waits in the socket: what went out is given back, oldest first.
        void settle(qint64 waiting);
        // Gives everything back: the socket is gone.
        void clear();
        // Since when (steady milliseconds) the client has read nothing of what waits; -1 while
        // it reads or nothing waits.
        void setStalledSince(qint64 sinceMs) { m_stalledSince = sinceMs; }
        AnswerBudget &budget() { return m_budget; }
        // Set once another call was given the room this client does not read.
        bool reclaimed() const { return m_reclaimed; }

    private:
        friend class AnswerBudget;
        struct Segment
        {
            Kind kind;
            qint64 bytes;
        };

        void add(Kind kind, qint64 bytes);
        qint64 total() const { return m_own[0] + m_own[1]; }

        AnswerBudget &m_budget;
        std::deque<Segment> m_segments; // what waits in the socket, oldest first
        qint64 m_queued = 0;            // their bytes
        qint64 m_room = 0;              // of parts, for the one being written
        qint64 m_building = 0;          // of a whole answer being written
        std::array<std::atomic<qint64>, 2> m_own = {0, 0};
        std::atomic<qint64> m_stalledSince = -1;
        std::atomic<bool> m_reclaimed = false;
    };

    // For a call that found no room: marks the share of the client stalled the longest, past the
    // grace, to be given up. False when none may go, or one marked before still holds its bytes.
    bool reclaim(qint64 nowMs);

private:
    static int index(Kind kind) { return kind == Kind::Parts ? 0 : 1; }
    // Takes bytes of the kind within its limit, or when the hold is its only holder.
    bool take(Kind kind, qint64 bytes, qint64 own);

    std::array<qint64, 2> m_limit;
    std::array<std::atomic<qint64>, 2> m_held = {0, 0};
    std::mutex m_mutex; // of m_holds
    QList<Hold *> m_holds;
};

} // namespace server
