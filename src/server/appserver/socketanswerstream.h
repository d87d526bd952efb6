#pragma once

#include "server/appserver/answerstream.h"

#include <QtGlobal>
#include <atomic>

class QTcpSocket;

namespace server {

// The parts of one call's answer written to the connection's socket. What waits to go out is
// kept under a small bound: past it the call waits for the client to read, so a client that
// stops reading holds its query, not its answer. While it waits, the socket's signals are held
// back: the connection hears of nothing before the call is over.
class SocketAnswerStream : public AnswerStream
{
public:
    // Bytes of parts waiting to go out past which the call waits.
    static constexpr qint64 Backlog = 512 * 1024;

    SocketAnswerStream(QTcpSocket &socket, qint64 callId, qint64 patienceMs,
                       const std::atomic<bool> &stopping);

    void send(QByteArray packet, qint64 total) override;
    qint64 partsSent() const override { return m_parts; }

private:
    void drain();

    QTcpSocket &m_socket;
    qint64 m_callId;
    qint64 m_patienceMs;
    const std::atomic<bool> &m_stopping;
    qint64 m_parts = 0;
};

} // namespace server
