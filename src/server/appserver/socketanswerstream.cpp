#include "server/appserver/socketanswerstream.h"

#include "server/appserver/steadyclock.h"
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

SocketAnswerStream::SocketAnswerStream(QTcpSocket &socket, AnswerBudget &budget,
                                       AnswerBudget::Hold &hold, qint64 callId, qint64 patienceMs,
                                       const std::atomic<bool> &stopping,
                                       std::function<void()> whileStalled)
    : m_socket(socket), m_budget(budget), m_hold(hold), m_callId(callId), m_patienceMs(patienceMs),
      m_stopping(stopping), m_whileStalled(std::move(whileStalled))
{}

SocketAnswerStream::~SocketAnswerStream()
{
    m_hold.reserve(0);
    m_hold.settle(m_socket.bytesToWrite());
}

void SocketAnswerStream::begin()
{
    waitForRoom();
}

void SocketAnswerStream::send(QByteArray packet, qint64 total)
{
    check();
    const QSignalBlocker quiet(m_socket);
    const QByteArray frame =
        wire::encodeFrame(wire::encodePart(m_callId, m_parts, std::move(packet), total));
    // Its room was taken before its rows were read; a last row may pass it by a little.
    m_hold.wrote(AnswerBudget::Kind::Parts, frame.size());
    m_socket.write(frame);
    ++m_parts;
    drain();
    waitForRoom();
}

void SocketAnswerStream::check() const
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        throw StreamAbandoned(QStringLiteral("o cliente fechou a conexão durante a resposta"));
    if (m_stopping)
        throw StreamAbandoned(QStringLiteral("o servidor está parando"));
    if (m_hold.reclaimed())
        throw StreamAbandoned(QStringLiteral("o cliente não lê a resposta, e outras conexões "
                                             "precisam da memória que ela ocupa"));
}

// Writes what the socket takes until no more than the backlog waits; the time without progress
// is the client's patience spent.
void SocketAnswerStream::drain()
{
    QElapsedTimer stalled;
    stalled.start();
    bool told = false;
    qint64 waiting = m_socket.bytesToWrite();
    m_socket.flush();
    while (m_socket.bytesToWrite() > Backlog) {
        check();
        if (m_socket.bytesToWrite() < waiting) {
            waiting = m_socket.bytesToWrite();
            m_hold.settle(waiting);
            m_hold.setStalledSince(-1);
            stalled.restart();
            told = false;
        } else if (stalled.elapsed() >= m_patienceMs) {
            throw StreamAbandoned(QStringLiteral("o cliente não lê a resposta"));
        } else if (stalled.elapsed() >= StalledMs && !told) {
            m_hold.setStalledSince(steadyMs() - stalled.elapsed());
            if (m_whileStalled)
                m_whileStalled();
            told = true;
        }
        pause();
    }
    m_hold.settle(m_socket.bytesToWrite());
    m_hold.setStalledSince(-1);
}

// The room of the next part, besides what the socket holds. While the budget has none, the
// call waits; once it has waited past the grace of stalled clients, the one stalled the longest
// is asked to give its share up.
void SocketAnswerStream::waitForRoom()
{
    QElapsedTimer waited;
    waited.start();
    while (!m_hold.reserve(PartRoom + QueryRoom)) {
        check();
        if (waited.elapsed() >= m_patienceMs)
            throw StreamAbandoned(QStringLiteral("sem memória para a resposta por %1 s")
                                      .arg(waited.elapsed() / 1000));
        m_budget.reclaim(steadyMs());
        pause();
        m_hold.settle(m_socket.bytesToWrite());
    }
}

// Until the socket can take more of what waits, for a short while at most.
void SocketAnswerStream::pause()
{
    if (m_socket.bytesToWrite() > 0) {
        pollfd ready{int(m_socket.socketDescriptor()), POLLOUT, 0};
        ::poll(&ready, 1, PollMs);
    } else {
        // Nothing to write would tell of a client gone meanwhile: its hang-up does.
        pollfd gone{int(m_socket.socketDescriptor()), POLLRDHUP, 0};
        if (::poll(&gone, 1, PollMs) > 0 && (gone.revents & (POLLRDHUP | POLLHUP | POLLERR)))
            throw StreamAbandoned(QStringLiteral("o cliente fechou a conexão enquanto a resposta "
                                                 "esperava memória"));
    }
    m_socket.flush();
}

} // namespace server
