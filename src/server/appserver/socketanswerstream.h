#pragma once

#include "server/appserver/answerbudget.h"
#include "server/appserver/answerstream.h"

#include <QtGlobal>
#include <atomic>
#include <functional>

class QTcpSocket;

namespace server {

// The parts of one call's answer written to the connection's socket. What waits to go out is
// kept under a small bound: past it the call waits for the client to read, so a client that
// stops reading holds its query, not its answer. Every part is written within the server's
// budget of answer bytes, the room for the next one taken before its rows are read: with no room,
// the call waits before reading them. While it waits, the socket's signals are held back: the
// connection hears of nothing before the call is over.
class SocketAnswerStream : public AnswerStream
{
public:
    // Bytes of parts waiting to go out past which the call waits.
    static constexpr qint64 Backlog = 256 * 1024;
    // The room taken for the part being written: a part closes once past its size (ListParts),
    // with a row of some kilobytes at most beyond.
    static constexpr qint64 PartRoom = 160 * 1024;
    // Besides, what the query reading the rows holds while the call runs (a small database
    // cache): the budget then also bounds how many such queries run at once.
    static constexpr qint64 QueryRoom = 256 * 1024;
    // A client that reads nothing for this long makes its connection let its database cache go.
    static constexpr qint64 StalledMs = 1000;

    // whileStalled: called once each time the client has read nothing for StalledMs.
    SocketAnswerStream(QTcpSocket &socket, AnswerBudget &budget, AnswerBudget::Hold &hold,
                       qint64 callId, qint64 patienceMs, const std::atomic<bool> &stopping,
                       std::function<void()> whileStalled);
    // Gives back the room of a part not written; what the socket holds stays held.
    ~SocketAnswerStream() override;

    // Takes the room of the first part; throws StreamAbandoned as send() does.
    void begin();
    void send(QByteArray packet, qint64 total) override;
    qint64 partsSent() const override { return m_parts; }

private:
    void drain();
    void waitForRoom();
    void check() const;
    void pause();

    QTcpSocket &m_socket;
    AnswerBudget &m_budget;
    AnswerBudget::Hold &m_hold;
    qint64 m_callId;
    qint64 m_patienceMs;
    const std::atomic<bool> &m_stopping;
    std::function<void()> m_whileStalled;
    qint64 m_parts = 0;
};

} // namespace server
