#include "server/appserver/socketanswerstream.h"

#include "wire/frame.h"
#include "wire/streamreply.h"

#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <poll.h>

namespace server {

namespace {

constexpr int PollMs = 100;

} // namespace

SocketAnswerStream::SocketAnswerStream(QTcpSocket &socket, qint64 callId, qint64 patienceMs,
                                       const std::atomic<bool> &stopping)
    : m_socket(socket), m_callId(callId), m_patienceMs(patienceMs), m_stopping(stopping)
{}

void SocketAnswerStream::send(QByteArray packet, qint64 total)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        throw StreamAbandoned(QStringLiteral("o cliente fechou a conexão durante a resposta"));
    const QSignalBlocker quiet(m_socket);
    m_socket.write(
        wire::encodeFrame(wire::encodePart(m_callId, m_parts, std::move(packet), total)));
    ++m_parts;
    drain();
}

// Writes what the socket takes until no more than the backlog waits; the time without progress
// is the client's patience spent.
void SocketAnswerStream::drain()
{
    QElapsedTimer stalled;
    stalled.start();
    qint64 waiting = m_socket.bytesToWrite();
    m_socket.flush();
    while (m_socket.bytesToWrite() > Backlog) {
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            throw StreamAbandoned(QStringLiteral("o cliente fechou a conexão durante a resposta"));
        if (m_stopping)
            throw StreamAbandoned(QStringLiteral("o servidor está parando"));
        if (m_socket.bytesToWrite() < waiting) {
            waiting = m_socket.bytesToWrite();
            stalled.restart();
        } else if (stalled.elapsed() >= m_patienceMs) {
            throw StreamAbandoned(QStringLiteral("o cliente não lê a resposta"));
        }
        pollfd ready{int(m_socket.socketDescriptor()), POLLOUT, 0};
        ::poll(&ready, 1, PollMs);
        m_socket.flush();
    }
}

} // namespace server
