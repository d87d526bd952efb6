#pragma once

#include "server/appserver/answerbudget.h"

#include <QString>
#include <QtGlobal>

namespace server {

// The room a whole answer takes in the server's budget of answer bytes while its rows are
// written, so that a large answer is stopped on the way instead of being built whole first: the
// call ends with "busy" (its transaction rolled back) once the answer finds no more room. The
// room is given back when this ends; the answer is then counted as it waits in the socket.
class AnswerRoom
{
public:
    // Answers up to this size go out whatever the budget.
    static constexpr qint64 Small = 64 * 1024;

    explicit AnswerRoom(AnswerBudget::Hold &hold) : m_hold(hold) {}
    ~AnswerRoom() { m_hold.built(); }
    AnswerRoom(const AnswerRoom &) = delete;
    AnswerRoom &operator=(const AnswerRoom &) = delete;

    // After each row, with the answer's size so far; throws wire::WireError "busy" once the
    // answer has no room.
    void check(qint64 bytes)
    {
        if (bytes > m_next)
            grow(bytes);
    }

    // The refusal of an answer of this size (at least, while it was written) without room.
    static QString busyText(qint64 bytes, bool atLeast = false);

private:
    void grow(qint64 bytes);

    AnswerBudget::Hold &m_hold;
    qint64 m_next = Small; // the size at which room is asked for next
};

} // namespace server
