/*
 * Counts the bytes that answers hold in memory, in two kinds with a limit each: parts at index 0
 * and whole answers at index 1. Each Hold adds its share to the common atomic totals, takes bytes
 * before they are made, queues them as segments once written and gives them back as they leave.
 * The mutex guards only the list of holds, which reclaim() searches for the one stalled longest.
 */
#include "server/appserver/answerbudget.h"

namespace server {

AnswerBudget::AnswerBudget(qint64 wholeLimit, qint64 partsLimit) : m_limit{partsLimit, wholeLimit}
{}

bool AnswerBudget::full() const
{
    return m_held[0] >= m_limit[0] || m_held[1] >= m_limit[1];
}

AnswerBudget::Hold::Hold(AnswerBudget &budget) : m_budget(budget)
{
    const std::lock_guard lock(m_budget.m_mutex);
    m_budget.m_holds.append(this);
}

AnswerBudget::Hold::~Hold()
{
    clear();
    const std::lock_guard lock(m_budget.m_mutex);
    m_budget.m_holds.removeOne(this);
}

void AnswerBudget::Hold::add(Kind kind, qint64 bytes)
{
    m_own[index(kind)] += bytes;
    m_budget.m_held[index(kind)] += bytes;
}

bool AnswerBudget::Hold::reserve(qint64 bytes)
{
    // Only the increase is taken: with a room of 100, asking for 250 takes 150.
    const qint64 more = bytes - m_room;
    if (more <= 0)
        return true;
    if (!m_budget.take(Kind::Parts, more, m_own[0]))
        return false;
    m_own[0] += more;
    m_room = bytes;
    return true;
}

bool AnswerBudget::Hold::fits(qint64 bytes) const
{
    // Takes nothing. A hold with no others beside it fits at any size.
    const qint64 others = m_budget.m_held[1] - m_own[1];
    return others <= 0 || m_budget.m_held[1] + bytes <= m_budget.m_limit[1];
}

bool AnswerBudget::Hold::building(qint64 bytes)
{
    const qint64 more = bytes - m_building;
    if (more <= 0)
        return true;
    // Alone too: however quiet the server, one call does not take more than all answers may.
    if (bytes > m_budget.m_limit[1] || !m_budget.take(Kind::Whole, more, m_own[1]))
        return false;
    m_own[1] += more;
    m_building = bytes;
    return true;
}

void AnswerBudget::Hold::built()
{
    add(Kind::Whole, -m_building);
    m_building = 0;
}

void AnswerBudget::Hold::wrote(Kind kind, qint64 bytes)
{
    if (kind == Kind::Parts) {
        // The room becomes the part's.
        const qint64 fromRoom = qMin(m_room, bytes);
        m_room -= fromRoom;
        m_own[0] -= fromRoom;
        m_budget.m_held[0] -= fromRoom;
    }
    add(kind, bytes);
    m_segments.push_back({kind, bytes});
    m_queued += bytes;
}

void AnswerBudget::Hold::settle(qint64 waiting)
{
    // Bytes leave in the order written: 300 queued with 120 waiting means 180 are given back, from
    // the front.
    qint64 gone = m_queued - qMax<qint64>(0, waiting);
    while (gone > 0 && !m_segments.empty()) {
        Segment &front = m_segments.front();
        const qint64 part = qMin(gone, front.bytes);
        add(front.kind, -part);
        front.bytes -= part;
        m_queued -= part;
        gone -= part;
        if (front.bytes == 0)
            m_segments.pop_front();
    }
}

void AnswerBudget::Hold::clear()
{
    settle(0);
    built();
    add(Kind::Parts, -m_room);
    m_room = 0;
}

bool AnswerBudget::take(Kind kind, qint64 bytes, qint64 own)
{
    std::atomic<qint64> &held = m_held[index(kind)];
    qint64 now = held;
    do {
        // A hold that is alone may pass the limit. When another thread changes the total first,
        // the exchange reloads it and this test runs again.
        if (now - own > 0 && now + bytes > m_limit[index(kind)])
            return false;
    } while (!held.compare_exchange_weak(now, now + bytes));
    return true;
}

bool AnswerBudget::reclaim(qint64 nowMs)
{
    const std::lock_guard lock(m_mutex);
    Hold *longest = nullptr;
    for (Hold *hold : std::as_const(m_holds)) {
        if (hold->total() <= 0)
            continue;
        if (hold->m_reclaimed)
            return false; // its bytes are on their way back
        // A negative value means not stalled.
        const qint64 since = hold->m_stalledSince;
        if (since >= 0 && nowMs - since >= StalledGraceMs &&
            (!longest || since < longest->m_stalledSince))
            longest = hold;
    }
    if (!longest)
        return false;
    // Only a mark; the bytes stay counted until the hold gives them back.
    longest->m_reclaimed = true;
    return true;
}

} // namespace server
