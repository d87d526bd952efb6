#include "host/net/netconnection.h"

#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/net/serverlist.h"
#include "wire/message.h"
#include "wire/wireerror.h"

#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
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

    QEventLoop loop;
    bool done = false;
    Failure failure = Failure::None;
    QString reason;
    wire::Reply reply;

    void finish(Failure why, const QString &text)
    {
        if (done)
            return;
        done = true;
        failure = why;
        reason = text;
        loop.quit();
    }
};

namespace {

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
    default:
        return QStringLiteral("erro de comunicação (%1)").arg(socket.errorString());
    }
}

} // namespace

TNetConnection::TNetConnection(QObject *parent) : QObject(parent), m_reader(m_maxAnswer) {}

TNetConnection::~TNetConnection()
{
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
    m_serverCount = qMax(1, int(servers.size()));
    if (servers.isEmpty()) {
        setHost(QString());
        setPort(WebPort());
        return;
    }
    const ServerAddress &server = servers[m_serverIndex % servers.size()];
    setHost(server.host);
    setPort(server.port);
}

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

QString TNetConnection::readToken() const
{
    const QString path = m_tokenFile.isEmpty() ? hostConfig().tokenFile : m_tokenFile;
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Não foi possível conectar ao servidor de aplicação em %1: o "
                                   "arquivo do token '%2' não pode ser lido (%3).")
                        .arg(address(), path, file.errorString()));
    return QString::fromUtf8(file.readLine()).trimmed();
}

void TNetConnection::open()
{
    if (m_phase == Phase::Open) {
        if (connected())
            return;
        dropSocket(); // lost while idle, and not noticed yet
    }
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
    if (hostName.contains(QStringLiteral("://")))
        hostName = QUrl(hostName).host();
    if (hostName.isEmpty())
        throw refuse(QStringLiteral("o endereço do servidor não está configurado (WebURL)"));
    if (m_port < 1 || m_port > 65535)
        throw refuse(
            QStringLiteral("a porta %1 não é válida (WebPort)").arg(QString::number(m_port)));
    if (m_serverName.trimmed().isEmpty())
        throw refuse(QStringLiteral("o módulo do servidor não foi informado"));

    wire::Greeting greeting;
    greeting.module = m_serverName;
    greeting.token = readToken();
    greeting.user = m_userName.isEmpty() ? hostConfig().userName : m_userName;
    m_greetingFrame = wire::encodeFrame(wire::encodeGreeting(greeting));

    m_reader = wire::FrameReader(m_maxAnswer);
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &TNetConnection::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &TNetConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TNetConnection::onSocketError);
    connect(m_socket, &QTcpSocket::disconnected, this, &TNetConnection::onSocketError);

    Waiter waiter;
    const QPointer<TNetConnection> self(this);
    const auto unregister = qScopeGuard([&] {
        if (self) {
            m_opening = nullptr;
            m_greetingFrame.clear();
        }
    });
    m_opening = &waiter;
    m_phase = Phase::Connecting;
    m_socket->connectToHost(hostName, quint16(m_port));
    if (!wait(waiter, m_connectTimeout))
        throw refuse(QStringLiteral("a conexão foi encerrada"));

    switch (waiter.failure) {
    case Waiter::Failure::None:
        break;
    case Waiter::Failure::TimedOut:
        throw refuse(QStringLiteral("o servidor não respondeu em %1 segundos")
                         .arg(seconds(m_connectTimeout)));
    default:
        throw refuse(waiter.reason);
    }
    emit connectedChanged(true);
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
    m_lastFailure = Failure::NotReached;
    if (!connected())
        open();
    m_lastFailure = Failure::None;
    const QString where = address();
    const qint64 id = m_nextId++;
    QByteArray frame;
    try {
        frame = wire::encodeFrame(wire::encodeCall({id, method, args}));
    } catch (const wire::WireError &e) {
        throw Error(sentence(QStringLiteral("Não foi possível enviar a chamada de %1 ao servidor "
                                            "de aplicação em %2: %3")
                                 .arg(method, where, e.message())));
    }

    Waiter waiter;
    const QPointer<TNetConnection> self(this);
    const auto unregister = qScopeGuard([&] {
        if (self)
            m_pending.remove(id);
    });
    m_pending.insert(id, &waiter);
    m_socket->write(frame);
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
    if (waiter.reply.ok)
        return CallResult::success(method, where, waiter.reply.result);
    return CallResult::failure(method, where, waiter.reply.errorCode, waiter.reply.errorMessage);
}

bool TNetConnection::wait(Waiter &waiter, int ms)
{
    const QPointer<TNetConnection> self(this);
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this, &waiter] {
        waiter.finish(Waiter::Failure::TimedOut, {});
        // A late answer would put the stream out of step: start again with a new connection.
        failAll(QStringLiteral("outra chamada não foi respondida a tempo"));
        dropSocket();
    });
    if (ms > 0)
        timer.start(ms);
    // Painting and timers go on; the user's keys and clicks wait for the answer.
    if (!waiter.done)
        waiter.loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !self.isNull();
}

void TNetConnection::failAll(const QString &reason, bool closedByUs)
{
    const auto why = closedByUs ? Waiter::Failure::Closed : Waiter::Failure::Lost;
    if (m_opening)
        m_opening->finish(why, reason);
    for (Waiter *waiter : std::as_const(m_pending))
        waiter->finish(why, reason);
    m_pending.clear();
}

void TNetConnection::dropSocket(bool notify)
{
    if (!m_socket)
        return;
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater(); // may be inside one of its own signals
    const bool wasOpen = m_phase == Phase::Open;
    m_phase = Phase::Closed;
    m_reader = wire::FrameReader(m_maxAnswer);
    if (notify && wasOpen)
        emit connectedChanged(false);
}

void TNetConnection::onConnected()
{
    m_phase = Phase::Greeting;
    m_socket->write(m_greetingFrame);
    m_greetingFrame.clear();
}

void TNetConnection::onReadyRead()
{
    m_reader.feed(m_socket->readAll());
    while (m_socket) {
        if (m_reader.failed()) {
            const QString reason = m_reader.error();
            if (m_opening)
                m_opening->finish(Waiter::Failure::Invalid, reason);
            for (Waiter *waiter : std::as_const(m_pending))
                waiter->finish(Waiter::Failure::Invalid, reason);
            m_pending.clear();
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
        if (m_opening)
            m_opening->finish(Waiter::Failure::Refused,
                              QStringLiteral("o servidor recusou o acesso ao módulo %1: %2")
                                  .arg(m_serverName, said));
        dropSocket();
        return;
    }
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
        dropSocket();
    };
    wire::Reply reply;
    try {
        reply = wire::decodeReply(std::move(frame)); // a big result stays where it came
    } catch (const wire::WireError &e) {
        invalid(e.message());
        return;
    }
    // Id -1: the server could not read the call's id. Answers come in order, so it is the
    // oldest call's.
    const auto it = reply.id == -1 ? m_pending.begin() : m_pending.find(reply.id);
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
    if (!m_socket)
        return;
    const QString reason = socketReason(*m_socket);
    failAll(reason);
    dropSocket();
}

} // namespace host
