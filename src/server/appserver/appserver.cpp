#include "server/appserver/appserver.h"

#include "server/appserver/connection.h"
#include "server/appserver/logging.h"
#include "server/appserver/runningcall.h"
#include "server/appserver/steadyclock.h"
#include "wire/frame.h"
#include "wire/message.h"
#include "wire/wireerror.h"

#include <QHostAddress>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

namespace server {

namespace {

// While the process has no file left for a new connection, accepting rests for this long.
constexpr int AcceptPauseMs = 200;
// A greeted connection may be closed for a new one only once idle this long.
constexpr qint64 GreetedGraceMs = 30000;
// Connections being closed for new ones at once, at most: each still holds its files meanwhile.
constexpr int MostEvicted = 8;
// While stopping, the running calls are interrupted again this often.
constexpr unsigned long CancelAgainMs = 100;

// Without a thread: the refusal is a few bytes, which the socket's buffer takes at once. On a TLS
// port the connection is only closed: a client there reads nothing in clear, and a handshake
// would cost the thread the refusal saves.
void refuseAtOnce(qintptr descriptor, const QString &message, bool inClear)
{
    const int fd = int(descriptor);
    if (inClear) {
        const QByteArray frame =
            wire::encodeFrame(wire::encodeGreetingRefusal(wire::errc::Protocol, message));
        [[maybe_unused]] const ssize_t sent =
            ::send(fd, frame.constData(), size_t(frame.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    ::shutdown(fd, SHUT_WR);
    // Bytes of the client left unread would turn the close into a reset, which may lose the
    // refusal on the client's side.
    char drop[4096];
    while (::recv(fd, drop, sizeof drop, MSG_DONTWAIT) > 0) {
    }
    ::close(fd);
}

QString peerAddressOf(qintptr descriptor)
{
    sockaddr_storage address = {};
    socklen_t length = sizeof address;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return {};
    return QHostAddress(reinterpret_cast<const sockaddr *>(&address)).toString();
}

} // namespace

AppServer::AppServer(ServerContext &context, QObject *parent)
    : QTcpServer(parent), m_context(context)
{
    connect(this, &QTcpServer::acceptError, this, &AppServer::acceptFailed);
}

AppServer::~AppServer()
{
    stop();
}

void AppServer::incomingConnection(qintptr descriptor)
{
    if (m_context.stopping) {
        refuse(descriptor, QStringLiteral("O servidor de aplicação está parando."));
        return;
    }
    const QString address = peerAddressOf(descriptor);
    // An address allowed the whole cap meets the cap instead, where idle connections make room.
    if (m_context.maxPerAddress < m_context.maxConnections &&
        connectionsFrom(address) >= m_context.maxPerAddress) {
        qCDebug(lcServer).noquote()
            << QStringLiteral("conexão de %1 recusada: limite por endereço").arg(address);
        refuse(descriptor,
               QStringLiteral("O servidor de aplicação já atende o máximo de %1 conexões "
                              "deste endereço. Feche outras ou tente de novo em instantes.")
                   .arg(m_context.maxPerAddress));
        return;
    }
    if (m_workers.size() >= m_context.maxConnections && !makeRoom()) {
        // Once per stretch at the cap, so that a flood of connections does not flood the log.
        if (m_refused++ == 0)
            qCWarning(lcServer).noquote()
                << QStringLiteral("limite de %1 conexões atingido: novas conexões são recusadas")
                       .arg(m_context.maxConnections);
        refuse(descriptor, QStringLiteral("O servidor de aplicação está atendendo o máximo de %1 "
                                          "conexões. Tente de novo em instantes.")
                               .arg(m_context.maxConnections));
        return;
    }
    auto *thread = new QThread;
    auto *connection = new Connection(descriptor, m_context, ++m_serial);
    connection->moveToThread(thread);
    connect(thread, &QThread::started, connection, &Connection::start);
    connect(thread, &QThread::finished, this, [this, thread] { reap(thread); });
    thread->start();
    if (!thread->isRunning() && !thread->isFinished()) {
        qCWarning(lcServer) << "conexão recusada: não foi possível iniciar uma thread";
        delete connection;
        delete thread;
        refuse(descriptor, QStringLiteral("O servidor de aplicação não tem recursos para "
                                          "mais uma conexão. Tente de novo em instantes."));
        return;
    }
    m_workers.append({thread, connection, address});
}

void AppServer::refuse(qintptr descriptor, const QString &message) const
{
    refuseAtOnce(descriptor, message, m_context.tls.isNull());
}

qsizetype AppServer::connectionsFrom(const QString &address) const
{
    return std::count_if(m_workers.cbegin(), m_workers.cend(),
                         [&](const Worker &worker) { return worker.address == address; });
}

bool AppServer::makeRoom()
{
    const qint64 now = steadyMs();
    Worker *longest = nullptr;
    qint64 longestIdle = -1;
    int evicted = 0;
    for (Worker &worker : m_workers) {
        if (worker.evicted) {
            ++evicted;
            continue;
        }
        const qint64 idle = worker.connection->idleMs(now);
        if (idle < 0 || (worker.connection->greeted() && idle < GreetedGraceMs))
            continue;
        if (idle > longestIdle) {
            longest = &worker;
            longestIdle = idle;
        }
    }
    if (!longest || evicted >= MostEvicted)
        return false;
    longest->evicted = true;
    // Beyond the cap until it is gone, by the few being closed at most.
    QMetaObject::invokeMethod(longest->connection, &Connection::evict, Qt::QueuedConnection);
    qCDebug(lcServer).noquote() << QStringLiteral("no limite de conexões: uma de %1, ociosa há %2 "
                                                  "ms, é fechada para atender outra")
                                       .arg(longest->address)
                                       .arg(longestIdle);
    return true;
}

// Qt stops accepting after a failed accept; once some files are free again it goes on.
void AppServer::acceptFailed(QAbstractSocket::SocketError error)
{
    if (!m_acceptWarned)
        qCWarning(lcServer).noquote()
            << QStringLiteral("uma conexão não pôde ser aceita (%1, erro %2); as próximas são "
                              "tentadas em instantes")
                   .arg(errorString())
                   .arg(int(error));
    m_acceptWarned = true;
    QTimer::singleShot(AcceptPauseMs, this, [this] {
        if (!m_context.stopping && isListening())
            resumeAccepting();
    });
}

// A worker's objects are deleted here, in the main thread, once its thread has ended: nothing of
// it runs any more, and the server may still post to it until then.
void AppServer::reap(QThread *thread)
{
    for (qsizetype i = 0; i < m_workers.size(); ++i) {
        if (m_workers[i].thread != thread)
            continue;
        thread->wait();
        delete m_workers[i].connection;
        delete thread;
        m_workers.removeAt(i);
        m_acceptWarned = false;
        if (m_refused > 0)
            qCInfo(lcServer).noquote()
                << QStringLiteral("abaixo do limite de novo; %1 conexões foram recusadas")
                       .arg(m_refused);
        m_refused = 0;
        return;
    }
}

void AppServer::stop()
{
    m_context.stopping = true;
    close();
    if (m_workers.isEmpty())
        return;
    qCInfo(lcServer) << "parando: esperando" << m_workers.size() << "conexões";
    for (const Worker &worker : std::as_const(m_workers))
        QMetaObject::invokeMethod(worker.connection, &Connection::finish, Qt::QueuedConnection);
    while (!m_workers.isEmpty()) {
        RunningCall::cancelAll();
        if (m_workers.first().thread->wait(CancelAgainMs))
            reap(m_workers.first().thread);
    }
}

} // namespace server
