/*
 * Runs framed request and answer traffic over one socket while the caller blocks in a local event
 * loop. Each blocked opening or call has a Waiter on its own stack, registered in m_opening or
 * m_pending; the socket handlers fill it in and finish it, and the blocked method then turns the
 * outcome into a result or an exception. Answers in parts have no Waiter and go to the handlers in
 * m_streams. A break finishes the waiters first and then calls dropSocket, which puts the phase
 * back to Closed. The event loops may nest, and the connection object may be destroyed during a
 * wait.
 */
#include "host/net/netconnection.h"

#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/base/showavi.h"
#include "host/net/loginsession.h"
#include "host/net/serverlist.h"
#include "wire/message.h"
#include "wire/wireerror.h"

#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <utility>

namespace host {

// One caller waiting: an opening for the server's welcome, or a call for its answer.
struct TNetConnection::Waiter
{
    enum class Failure
    {
        None,
        Lost,     // the connection broke
        Invalid,  // the server sent something unreadable
        Refused,  // the server refused the greeting
        Closed,   // closed on this side
        TimedOut, // no answer in time
    };

    // Loops nest when a timer starts another call during a wait. If call 5 waits and call 6 starts
    // inside it, an answer to 5 marks it done at once, but 5 resumes only after the loop of 6 has
    // returned.
    QEventLoop loop;
    bool done = false;
    Failure failure = Failure::None;
    QString reason;
    QString login; // a refused greeting: why the server wants a login
    wire::Reply reply;
    bool noticed = false; // the server told why the call waits: the busy text says it

    void finish(Failure why, const QString &text)
    {
        // The first outcome wins: a timeout followed by failAll stays TimedOut instead of turning
        // into Lost.
        if (done)
            return;
        done = true;
        failure = why;
        reason = text;
        // quit has no effect on a loop not yet started, which is why wait looks at done before
        // exec.
        loop.quit();
    }
};

namespace {

// Tries of the login dialog before the opening gives up.
constexpr int LoginTries = 3;

// Up to four significant digits with the Brazilian decimal comma: 30000 gives "30" and 1500 gives
// "1,5".
QString seconds(int ms)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(ms / 1000.0, 'g', 4);
}

// Ends a message with its reason, which may or may not bring its own full stop.
QString sentence(const QString &text)
{
    return text.endsWith(u'.') ? text : text + u'.';
}

QString socketReason(const QTcpSocket &socket)
{
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("conexão recusada");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("o servidor fechou a conexão");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("endereço não encontrado");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("tempo de rede esgotado");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("erro de rede");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("acesso à rede negado");
    case QAbstractSocket::SocketResourceError:
        return QStringLiteral("recursos de rede esgotados");
    case QAbstractSocket::SslHandshakeFailedError:
        return QStringLiteral("a negociação TLS falhou (%1); server/tls deve ser como o "
                              "servidor")
            .arg(socket.errorString());
    default:
        return QStringLiteral("erro de comunicação (%1)").arg(socket.errorString());
    }
}

} // namespace

TNetConnection::TNetConnection(QObject *parent) : QObject(parent), m_reader(m_maxAnswer) {}

TNetConnection::~TNetConnection()
{
    m_streams.clear(); // their owners may be going too
    // A wait still on the stack is only told to quit here; it resumes after the destructor and
    // finds its QPointer null.
    failAll(QStringLiteral("a conexão foi encerrada"), true);
    dropSocket(false);
}

QString TNetConnection::address() const
{
    return m_host + u':' + QString::number(m_port);
}

void TNetConnection::useConfiguredServer()
{
    const QList<ServerAddress> servers = parseServerList(WebURL(), WebPort());
    // At least 1, because moveToNextServer divides by it.
    m_serverCount = qMax(1, int(servers.size()));
    if (servers.isEmpty()) {
        setHost(QString());
        setPort(WebPort());
        return;
    }
    // The list is read anew each time and may have shrunk: index 2 with two servers left picks the
    // first.
    const ServerAddress &server = servers[m_serverIndex % servers.size()];
    setHost(server.host);
    setPort(server.port);
}

// The new address takes effect only when useConfiguredServer runs again, for example from the
// handler given to setBeforeConnect. With two servers the index goes 0, 1, 0.
void TNetConnection::moveToNextServer()
{
    close();
    m_serverIndex = (m_serverIndex + 1) % m_serverCount;
}

bool TNetConnection::connected() const
{
    return m_phase == Phase::Open && m_socket &&
           m_socket->state() == QAbstractSocket::ConnectedState;
}

void TNetConnection::setConnected(bool connected)
{
    if (connected)
        open();
    else
        close();
}

// The connection's own token file goes before the configured one. No path at all means an empty
// token; a read error stops the opening instead of greeting without a token.
QString TNetConnection::readToken() const
{
    const QString path = m_tokenFile.isEmpty() ? hostConfig().tokenFile : m_tokenFile;
    if (path.isEmpty())
        return {};
    QString error;
    const QString token = HostConfig::readTokenFile(path, &error);
    if (!error.isEmpty())
        throw Error(QStringLiteral("Não foi possível conectar ao servidor de aplicação em %1: %2")
                        .arg(address(), error));
    return token;
}

void TNetConnection::open()
{
    if (m_phase == Phase::Open) {
        if (connected())
            return;
        dropSocket(); // lost while idle, and not noticed yet
    }
    // Reached when something run by the waiting event loop, such as a timer, makes a call while
    // the opening is under way. A second opening would replace m_socket and m_opening under the
    // first.
    if (m_phase != Phase::Closed)
        throw Error(QStringLiteral("A conexão com o servidor de aplicação em %1 ainda está sendo "
                                   "aberta.")
                        .arg(address()));

    if (m_beforeConnect)
        m_beforeConnect(*this);

    const QString where = address();
    const auto refuse = [&where](const QString &reason) {
        return Error(
            sentence(QStringLiteral("Não foi possível conectar ao servidor de aplicação em %1: %2")
                         .arg(where, reason)));
    };
    QString hostName = m_host.trimmed();
    // A URL gives only its host; a port written in it is ignored in favour of m_port.
    if (hostName.contains(QStringLiteral("://")))
        hostName = QUrl(hostName).host();
    if (hostName.isEmpty())
        throw refuse(QStringLiteral("o endereço do servidor não está configurado (WebURL)"));
    // greet narrows the port to quint16, where 65536 would turn into 0.
    if (m_port < 1 || m_port > 65535)
        throw refuse(
            QStringLiteral("a porta %1 não é válida (WebPort)").arg(QString::number(m_port)));
    if (m_serverName.trimmed().isEmpty())
        throw refuse(QStringLiteral("o módulo do servidor não foi informado"));

    const ServerSocket transport = ServerSocket::fromConfig(hostConfig());
    LoginSession &session = LoginSession::instance();
    wire::Greeting greeting;
    greeting.module = m_serverName;
    greeting.token = readToken();
    for (int tries = 0;;) {
        // Credentials the session holds go before the name set on this connection, and that before
        // the configured one. Without a password the greeting still carries that name.
        greeting.user = session.hasCredentials()
                            ? session.login()
                            : (m_userName.isEmpty() ? hostConfig().userName : m_userName);
        greeting.password = session.password();
        const Greeted greeted = greet(greeting, transport, hostName);
        if (greeted.login.isEmpty()) {
            if (!greeting.password.isEmpty())
                session.accepted();
            emit connectedChanged(true);
            return;
        }
        // greet has left both flags as this socket had them. Checked before the dialog, so the
        // user is not asked for a password that onConnected would then refuse to send.
        if (!m_encrypted && !m_peerLoopback)
            throw refuse(QStringLiteral("o servidor pede usuário e senha, mas a conexão não é "
                                        "cifrada e a senha não é enviada às claras para fora do "
                                        "endereço local. Configure server/tls=true no arquivo de "
                                        "configuração (com server/caFile ou server/fingerprint, "
                                        "se o certificado do servidor não for de uma autoridade "
                                        "do sistema)"));
        // Forgets the password, so that other connections do not greet with it again.
        if (!greeting.password.isEmpty())
            session.refused();
        // tries counts dialogs, not greetings: one greeting before the first dialog and one after
        // each of the three make four at most.
        if (tries == LoginTries)
            throw refuse(greeted.message);
        // With LoginRequired the dialog opens without a message; any other value brings the
        // server's words into it, as the reason to ask again.
        const bool first = greeted.login == wire::LoginRequired;
        if (!session.ask(first ? QString() : greeted.message))
            throw Abort();
        ++tries;
    }
}

TNetConnection::Greeted TNetConnection::greet(const wire::Greeting &greeting,
                                              const ServerSocket &transport,
                                              const QString &hostName)
{
    // Copied here since the messages are built after the wait, when the object may be gone.
    const QString where = address();
    const auto refuse = [&where](const QString &reason) {
        return Error(
            sentence(QStringLiteral("Não foi possível conectar ao servidor de aplicação em %1: %2")
                         .arg(where, reason)));
    };
    // Encoded before connecting but sent by onConnected, once the peer's address and the transport
    // have been checked.
    m_greetingFrame = wire::encodeFrame(wire::encodeGreeting(greeting));
    m_greetingSecret = !greeting.token.isEmpty() || !greeting.password.isEmpty();
    m_transport = transport;
    m_encrypted = transport.encrypted();
    m_peerLoopback = true;

    m_reader = wire::FrameReader(m_maxAnswer);
    m_socket = transport.create(this);
    transport.watch(
        m_socket, this, [this] { onConnected(); },
        [this](const QString &reason) {
            failAll(reason);
            dropSocket();
        },
        hostName);
    connect(m_socket, &QTcpSocket::readyRead, this, &TNetConnection::onReadyRead);
    // TLS tells of the close before it has decrypted the last bytes (a refusal, say): the break
    // is looked at once those are read.
    const Qt::ConnectionType breaks =
        transport.encrypted() ? Qt::QueuedConnection : Qt::AutoConnection;
    // A queued break may arrive after this socket was dropped and another one opened; comparing
    // pointers keeps it from closing the new one.
    const auto broken = [this, socket = m_socket] {
        if (m_socket == socket)
            onSocketError();
    };
    connect(m_socket, &QTcpSocket::errorOccurred, this, broken, breaks);
    connect(m_socket, &QTcpSocket::disconnected, this, broken, breaks);

    Waiter waiter;
    const QPointer<TNetConnection> self(this);
    // The waiter lives on this stack frame, so m_opening must not outlive it, whether greet
    // returns or throws.
    const auto unregister = qScopeGuard([&] {
        if (self) {
            m_opening = nullptr;
            m_greetingFrame.clear();
        }
    });
    m_opening = &waiter;
    m_phase = Phase::Connecting;
    transport.connectTo(m_socket, hostName, quint16(m_port));
    // False means the connection object was destroyed during the wait: no member may be used from
    // here.
    if (!wait(waiter, m_connectTimeout))
        throw refuse(QStringLiteral("a conexão foi encerrada"));

    switch (waiter.failure) {
    case Waiter::Failure::None:
        return {};
    case Waiter::Failure::TimedOut:
        throw refuse(QStringLiteral("o servidor não respondeu em %1 segundos")
                         .arg(seconds(m_connectTimeout)));
    case Waiter::Failure::Refused:
        if (!waiter.login.isEmpty())
            return {waiter.login, waiter.reason};
        throw refuse(waiter.reason);
    default:
        throw refuse(waiter.reason);
    }
}

void TNetConnection::close()
{
    failAll(QStringLiteral("a conexão foi fechada"), true);
    dropSocket();
}

CallResult TNetConnection::call(const QString &method, const QCborArray &args)
{
    return m_failover ? m_failover->call(*this, method, args) : callHere(method, args);
}

CallResult TNetConnection::callHere(const QString &method, const QCborArray &args)
{
    // Stands while open runs, so whatever it throws, a cancelled login too, leaves NotReached
    // behind.
    m_lastFailure = Failure::NotReached;
    if (!connected())
        open();
    m_lastFailure = Failure::None;
    const QString where = address();
    const qint64 id = m_nextId++;
    QByteArray frame;
    try {
        // The last two flags: no answer in parts, but notices while the call waits.
        frame = wire::encodeFrame(wire::encodeCall({id, method, args, false, true}));
    } catch (const wire::WireError &e) {
        throw Error(sentence(QStringLiteral("Não foi possível enviar a chamada de %1 ao servidor "
                                            "de aplicação em %2: %3")
                                 .arg(method, where, e.message())));
    }

    Waiter waiter;
    const QPointer<TNetConnection> self(this);
    // Takes the waiter, which lives on this stack frame, out of m_pending on every exit. The busy
    // text is reset only if a notice changed it.
    const auto unregister = qScopeGuard([&] {
        if (self)
            m_pending.remove(id);
        if (waiter.noticed)
            setBusyReason({});
    });
    m_pending.insert(id, &waiter);
    m_socket->write(frame);
    // The frame has been handed over, so the server may have run the call even if no answer comes.
    m_lastFailure = Failure::AnswerLost;
    if (!wait(waiter, m_timeout))
        throw Error(QStringLiteral("A conexão com o servidor de aplicação em %1 foi encerrada "
                                   "durante a chamada de %2.")
                        .arg(where, method));

    switch (waiter.failure) {
    case Waiter::Failure::None:
        break;
    case Waiter::Failure::TimedOut:
        m_lastFailure = Failure::TimedOut;
        throw Error(QStringLiteral("O servidor de aplicação em %1 não respondeu à chamada de %2 "
                                   "em %3 segundos.")
                        .arg(where, method, seconds(m_timeout)));
    case Waiter::Failure::Invalid:
        m_lastFailure = Failure::None; // a server that garbles answers is no reason to move
        throw Error(sentence(QStringLiteral("Resposta inválida do servidor de aplicação em %1 à "
                                            "chamada de %2: %3")
                                 .arg(where, method, waiter.reason)));
    case Waiter::Failure::Closed:
        m_lastFailure = Failure::None; // closed on this side
        throw Error(QStringLiteral("A conexão com o servidor de aplicação em %1 foi fechada "
                                   "durante a chamada de %2.")
                        .arg(where, method));
    default:
        throw Error(sentence(QStringLiteral("A conexão com o servidor de aplicação em %1 foi "
                                            "perdida durante a chamada de %2: %3")
                                 .arg(where, method, waiter.reason)));
    }
    m_lastFailure = Failure::None;
    // An error the server answered with is a completed call: m_lastFailure stays None and the
    // caller gets a result to check.
    if (waiter.reply.ok)
        return CallResult::success(method, where, waiter.reply.result);
    return CallResult::failure(method, where, waiter.reply.errorCode, waiter.reply.errorMessage);
}

qint64 TNetConnection::startStream(const QString &method, const QCborArray &args,
                                   FrameHandler onFrame, LostHandler onLost)
{
    if (!connected())
        open();
    const qint64 id = m_nextId++;
    QByteArray frame;
    try {
        frame = wire::encodeFrame(wire::encodeCall({id, method, args, true}));
    } catch (const wire::WireError &e) {
        throw Error(sentence(QStringLiteral("Não foi possível enviar a chamada de %1 ao servidor "
                                            "de aplicação em %2: %3")
                                 .arg(method, address(), e.message())));
    }
    m_streams.insert(id, {std::move(onFrame), std::move(onLost)});
    m_socket->write(frame);
    return id;
}

void TNetConnection::cancelStream(qint64 id)
{
    // Removed first, so failAll does not call its onLost. An id already finished or unknown leaves
    // the connection alone.
    if (m_streams.remove(id) == 0)
        return;
    failAll(QStringLiteral("a lista em curso foi interrompida"), true);
    dropSocket();
}

bool TNetConnection::wait(Waiter &waiter, int ms)
{
    const QPointer<TNetConnection> self(this);
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this, &waiter] {
        // Finished first, so this call reports TimedOut while the others that failAll reaches
        // report Lost.
        waiter.finish(Waiter::Failure::TimedOut, {});
        // A late answer would put the stream out of step: start again with a new connection.
        failAll(QStringLiteral("outra chamada não foi respondida a tempo"));
        dropSocket();
    });
    // Zero or a negative time waits without limit.
    if (ms > 0)
        timer.start(ms);
    // Painting and timers go on; the user's keys and clicks wait for the answer.
    if (!waiter.done)
        waiter.loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !self.isNull();
}

// Finishing a waiter only sets its fields and asks its loop to quit; its caller goes on once the
// loops unwind. The stream handlers run at once, so they come last, after m_pending is emptied.
void TNetConnection::failAll(const QString &reason, bool closedByUs)
{
    const auto why = closedByUs ? Waiter::Failure::Closed : Waiter::Failure::Lost;
    if (m_opening)
        m_opening->finish(why, reason);
    for (Waiter *waiter : std::as_const(m_pending))
        waiter->finish(why, reason);
    m_pending.clear();
    loseStreams(reason);
}

void TNetConnection::loseStreams(const QString &reason)
{
    // The handlers may start anything, a new stream too: the ones lost here go first.
    const QMap<qint64, Stream> lost = std::exchange(m_streams, {});
    for (const Stream &stream : lost)
        stream.onLost(reason);
}

void TNetConnection::dropSocket(bool notify)
{
    if (!m_socket)
        return;
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    // abort may emit disconnected; unhooked first, it cannot bring onSocketError back in here.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater(); // may be inside one of its own signals
    // Read before the phase changes: connectedChanged(false) is due only if the opening had been
    // completed. It goes out last, when connected() already says false.
    const bool wasOpen = m_phase == Phase::Open;
    m_phase = Phase::Closed;
    m_reader = wire::FrameReader(m_maxAnswer);
    if (notify && wasOpen)
        emit connectedChanged(false);
}

void TNetConnection::onConnected()
{
    // Known only now: the host name may resolve to an address beyond the loopback.
    m_peerLoopback = m_socket->peerAddress().isLoopback();
    QString problem = m_transport.check(m_socket);
    // A greeting with only a user name may go out in clear; a token or password needs TLS or a
    // loopback peer.
    if (problem.isEmpty() && !m_encrypted && !m_peerLoopback && m_greetingSecret)
        problem = QStringLiteral("o token e a senha não são enviados às claras para fora do "
                                 "endereço local; configure server/tls=true no arquivo de "
                                 "configuração");
    if (!problem.isEmpty()) {
        m_greetingFrame.clear();
        failAll(problem);
        dropSocket();
        return;
    }
    m_phase = Phase::Greeting;
    m_socket->write(m_greetingFrame);
    m_greetingFrame.clear();
}

void TNetConnection::onReadyRead()
{
    m_reader.feed(m_socket->readAll());
    // One read may bring several frames or part of one. A handler may drop the socket, and then
    // frames left over are not looked at.
    while (m_socket) {
        if (m_reader.failed()) {
            const QString reason = m_reader.error();
            // failAll is not used because it would report Lost, and callHere tells the two apart.
            if (m_opening)
                m_opening->finish(Waiter::Failure::Invalid, reason);
            for (Waiter *waiter : std::as_const(m_pending))
                waiter->finish(Waiter::Failure::Invalid, reason);
            m_pending.clear();
            loseStreams(reason);
            dropSocket();
            return;
        }
        std::optional<QByteArray> frame = m_reader.next();
        if (!frame)
            return;
        if (m_phase == Phase::Greeting)
            onGreetingAnswer(*frame);
        else
            onReply(std::move(*frame));
    }
}

void TNetConnection::onGreetingAnswer(const QByteArray &frame)
{
    wire::GreetingAnswer answer;
    try {
        answer = wire::decodeGreetingAnswer(frame);
    } catch (const wire::WireError &e) {
        if (m_opening)
            m_opening->finish(Waiter::Failure::Invalid, e.message());
        dropSocket();
        return;
    }
    if (!answer.ok) {
        const QString said = answer.errorMessage.isEmpty() ? answer.errorCode : answer.errorMessage;
        if (m_opening) {
            // A refused login goes back to the dialog in the server's own words.
            m_opening->login = answer.login;
            m_opening->finish(Waiter::Failure::Refused,
                              answer.login.isEmpty()
                                  ? QStringLiteral("o servidor recusou o acesso ao módulo %1: %2")
                                        .arg(m_serverName, said)
                                  : said);
        }
        dropSocket();
        return;
    }
    // connectedChanged(true) is left to open, which emits it after the session has been updated.
    m_phase = Phase::Open;
    if (m_opening)
        m_opening->finish(Waiter::Failure::None, {});
}

void TNetConnection::onReply(QByteArray frame)
{
    const auto invalid = [this](const QString &reason) {
        for (Waiter *waiter : std::as_const(m_pending))
            waiter->finish(Waiter::Failure::Invalid, reason);
        m_pending.clear();
        loseStreams(reason);
        dropSocket();
    };
    wire::Reply reply;
    try {
        reply = wire::decodeReply(std::move(frame)); // a big result stays where it came
    } catch (const wire::WireError &e) {
        invalid(e.message());
        return;
    }
    if (!reply.notice.isEmpty()) {
        // Only calls ask for notices; one for anything else is of no use and harms nothing.
        if (Waiter *waiter = m_pending.value(reply.id)) {
            // The waiter is not finished: the answer itself is still to come, and the timeout goes
            // on running.
            waiter->noticed = true;
            setBusyReason(reply.notice);
        }
        return;
    }
    if (const auto stream = m_streams.find(reply.id); stream != m_streams.end()) {
        // A part, or the last frame, which ends the stream before its handler runs.
        const FrameHandler onFrame = stream->onFrame;
        // The handler was copied out first, since erase destroys the entry that holds it. A
        // negative part marks the last frame.
        if (reply.part < 0)
            m_streams.erase(stream);
        onFrame(std::move(reply));
        return;
    }
    // Id -1: the server could not read the call's id. Answers come in order, so it is the
    // oldest call's.
    const auto it = reply.id == -1 ? m_pending.begin() : m_pending.find(reply.id);
    // Ids grow, so with calls 4 and 7 waiting an id of -1 goes to 4. With none waiting begin()
    // equals end() and the answer counts as invalid.
    if (it == m_pending.end()) {
        invalid(
            QStringLiteral("resposta a uma chamada que não foi feita (número %1)").arg(reply.id));
        return;
    }
    Waiter *waiter = it.value();
    m_pending.erase(it);
    waiter->reply = std::move(reply);
    waiter->finish(Waiter::Failure::None, {});
}

void TNetConnection::onSocketError()
{
    // What came before the break is still to be read: a refusal is sent just before the close.
    if (m_socket && m_socket->bytesAvailable() > 0)
        onReadyRead();
    // Reading may have ended the connection itself, as a refused greeting does.
    if (!m_socket)
        return;
    const QString reason = socketReason(*m_socket);
    failAll(reason);
    dropSocket();
}

} // namespace host
