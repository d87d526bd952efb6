/*
 * Speaks length-prefixed frames to a server over a blocking IPv4 socket. A failed connect leaves
 * the descriptor at -1, which senders and frame readers check before touching the socket. Calls
 * are encoded, framed and pushed out whole; answers come back through a reader that waits with
 * poll under a deadline, then get decoded. Failures are not thrown: a send that breaks simply
 * stops, and the next read reports the missing answer as code "closed".
 */
#include "testclient.h"

#include "wire/frame.h"
#include "wire/wireerror.h"

#include <QDeadlineTimer>
#include <QtEndian>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TestClient::TestClient(quint16 port, const QString &host, int receiveBuffer)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The receive buffer has to be set before connecting, because TCP settles its window scaling
    // during the handshake.
    if (receiveBuffer > 0)
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, host.toLatin1().constData(), &address.sin_addr);
    if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

TestClient::~TestClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

wire::GreetingAnswer TestClient::greet(const QString &module, const QString &token,
                                       const QString &user, const QString &password)
{
    wire::Greeting greeting;
    greeting.module = module;
    greeting.token = token;
    greeting.user = user;
    greeting.password = password;
    sendFrame(wire::encodeGreeting(greeting));
    const std::optional<QByteArray> frame = readFrame();
    if (!frame)
        return {false, QStringLiteral("closed"), QStringLiteral("sem resposta"), {}};
    return wire::decodeGreetingAnswer(*frame);
}

void TestClient::sendRaw(const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; a SIGPIPE would
        // end the whole test program.
        const ssize_t n =
            ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        sent += n;
    }
}

qint64 TestClient::flood(const QByteArray &bytes, qint64 most, int stallMs)
{
    qint64 sent = 0;
    while (m_fd >= 0 && sent < most) {
        pollfd ready = {m_fd, POLLOUT, 0};
        if (::poll(&ready, 1, stallMs) <= 0 || !(ready.revents & POLLOUT))
            break;
        // Resumes inside the pattern after a partial send: with 10 bytes and 14 already sent, the
        // offset is 4. The last round may pass `most` by less than one pattern.
        const qsizetype offset = qsizetype(sent % bytes.size());
        // The socket is blocking and POLLOUT promises only some room, so without MSG_DONTWAIT a
        // large send could hang past stallMs.
        const ssize_t n = ::send(m_fd, bytes.constData() + offset, size_t(bytes.size() - offset),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        sent += n;
    }
    return sent;
}

void TestClient::sendFrame(const QByteArray &payload)
{
    sendRaw(wire::encodeFrame(payload));
}

void TestClient::sendCall(const QString &method, const QCborArray &args)
{
    sendFrame(wire::encodeCall({m_nextId++, method, args}));
}

bool TestClient::readExactly(char *into, qsizetype size, int timeoutMs)
{
    // One deadline covers all the pieces, so bytes that trickle in do not restart the wait.
    QDeadlineTimer deadline(timeoutMs);
    qsizetype got = 0;
    while (got < size) {
        pollfd poller{m_fd, POLLIN, 0};
        const int ready = ::poll(&poller, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = ::recv(m_fd, into + got, size_t(size - got), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += n;
    }
    return true;
}

std::optional<QByteArray> TestClient::readFrame(int timeoutMs)
{
    if (m_fd < 0)
        return std::nullopt;
    char header[4];
    if (!readExactly(header, 4, timeoutMs))
        return std::nullopt;
    // The length is big-endian and excludes the header: 00 00 01 02 announces 258 bytes. A length
    // of 0 yields an empty frame, which differs from nothing. Header and payload each get the full
    // timeout.
    const quint32 length = qFromBigEndian<quint32>(header);
    QByteArray payload(qsizetype(length), Qt::Uninitialized);
    if (!readExactly(payload.data(), payload.size(), timeoutMs))
        return std::nullopt;
    return payload;
}

wire::Reply TestClient::readReply(int timeoutMs)
{
    const std::optional<QByteArray> frame = readFrame(timeoutMs);
    if (!frame) {
        wire::Reply none;
        none.errorCode = QStringLiteral("closed");
        return none;
    }
    return wire::decodeReply(*frame);
}

// The reply's id is not compared with the call's: the next frame is taken as the answer, so
// replies to earlier sendCall calls must be read first.
wire::Reply TestClient::call(const QString &method, const QCborArray &args, int timeoutMs)
{
    sendCall(method, args);
    return readReply(timeoutMs);
}

bool TestClient::waitForClose(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    char buffer[4096];
    while (!deadline.hasExpired()) {
        pollfd poller{m_fd, POLLIN, 0};
        const int ready = ::poll(&poller, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (ready <= 0)
            return false;
        // Pending data is read and dropped until the end of the stream; a reset connection counts
        // as closed too.
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return true;
    }
    return false;
}
