#include "server/appserver/connection.h"

#include "server/appserver/logging.h"
#include "wire/cbor.h"
#include "wire/message.h"
#include "wire/wireerror.h"

#include <QCborMap>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>
#include <limits>
#include <sys/socket.h>

namespace server {

namespace {

// Answers waiting to go out beyond this make the connection wait for the client to read them.
constexpr qint64 WriteBacklog = 16 * 1024 * 1024;
constexpr int WriteTimeoutMs = 60000;
constexpr int LingerMs = 2000;

// The id of a call that could not be decoded as a whole, when it can be made out; else -1.
qint64 idOf(const QByteArray &frame)
{
    try {
        const QCborValue value = wire::decodeCbor(frame, wire::errc::Protocol, QString());
        const QCborValue id = value.toMap().value(QStringLiteral("id"));
        return id.isInteger() ? id.toInteger() : -1;
    } catch (const wire::WireError &) {
        return -1;
    }
}

// A user name as the log shows it: no line breaks or other control characters, not too long.
QString loggedUser(const QString &user)
{
    if (user.isEmpty())
        return QStringLiteral("(sem usuário)");
    QString clean = user.left(64);
    for (QChar &c : clean) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u'?';
    }
    return clean;
}

// Closing a socket whose client sent bytes not read yet resets the connection, and a reset can
// make the client lose the answers it has not read. So the sending side is shut first and the
// client's bytes are read and dropped until it closes too, for a short while at most.
void lingerAndAbort(QTcpSocket &socket)
{
    if (socket.state() == QAbstractSocket::ConnectedState) {
        ::shutdown(int(socket.socketDescriptor()), SHUT_WR);
        QElapsedTimer timer;
        timer.start();
        while (socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < LingerMs) {
            socket.waitForReadyRead(100);
            socket.readAll();
        }
    }
    socket.abort();
}

} // namespace

Connection::Connection(qintptr descriptor, ServerContext &context, int serial)
    : m_descriptor(descriptor), m_context(context), m_serial(serial), m_reader(context.frameLimit)
{}

Connection::~Connection() = default;

void Connection::start()
{
    m_socket = new QTcpSocket(this);
    if (!m_socket->setSocketDescriptor(m_descriptor)) {
        qCWarning(lcConnection).noquote() << "conexão recusada:" << m_socket->errorString();
        close(QStringLiteral("socket inválido"));
        return;
    }
    m_peer =
        QStringLiteral("%1:%2").arg(m_socket->peerAddress().toString()).arg(m_socket->peerPort());
    m_db = std::make_unique<Database>(m_context.database,
                                      QStringLiteral("krd-appserver-%1").arg(m_serial));
    connect(m_socket, &QTcpSocket::readyRead, this, &Connection::readFrames);
    connect(m_socket, &QTcpSocket::disconnected, this,
            [this] { close(QStringLiteral("o cliente fechou a conexão")); });
    qCDebug(lcConnection).noquote() << "conexão de" << m_peer;
    readFrames(); // bytes that came with the connection
}

void Connection::finish()
{
    close(QStringLiteral("o servidor está parando"));
}

void Connection::readFrames()
{
    if (m_closed)
        return;
    m_reader.feed(m_socket->readAll());
    while (!m_closed) {
        if (m_context.stopping) {
            close(QStringLiteral("o servidor está parando"));
            return;
        }
        const std::optional<QByteArray> frame = m_reader.next();
        if (!frame)
            break;
        handleFrame(*frame);
    }
    if (!m_closed && m_reader.failed()) {
        const QString message = QStringLiteral("Quadro recusado: %1").arg(m_reader.error());
        if (m_dispatcher)
            send(wire::encodeError(-1, wire::errc::Protocol, message));
        else
            send(wire::encodeGreetingRefusal(wire::errc::Protocol, message));
        close(message);
    }
}

void Connection::handleFrame(const QByteArray &frame)
{
    if (!m_dispatcher) {
        greet(frame);
        return;
    }
    wire::Call call;
    try {
        call = wire::decodeCall(frame);
    } catch (const wire::WireError &error) {
        send(wire::encodeError(idOf(frame), error.code(), error.message()));
        close(error.message());
        return;
    }
    send(m_dispatcher->answer(call));
}

void Connection::refuseGreeting(const QString &code, const QString &message)
{
    send(wire::encodeGreetingRefusal(code, message));
    close(message);
}

void Connection::greet(const QByteArray &frame)
{
    wire::Greeting greeting;
    try {
        greeting = wire::decodeGreeting(frame);
    } catch (const wire::WireError &error) {
        refuseGreeting(error.code(), error.message());
        return;
    }
    m_session.user = loggedUser(greeting.user);
    if (!m_context.token.isEmpty() && !sameToken(m_context.token, greeting.token.toUtf8())) {
        qCWarning(lcConnection).noquote()
            << QStringLiteral("token recusado de %1 (usuário %2)").arg(m_peer, m_session.user);
        refuseGreeting(
            wire::errc::Auth,
            QStringLiteral("Acesso negado: o token de acesso ao servidor de aplicação "
                           "não confere. Verifique o arquivo de token da configuração."));
        return;
    }
    const RemoteModule *module = m_context.modules->find(greeting.module);
    if (!module) {
        refuseGreeting(wire::errc::UnknownModule,
                       QStringLiteral("O servidor de aplicação não tem o módulo remoto \"%1\".")
                           .arg(greeting.module.left(100)));
        return;
    }
    m_session.module = module->name();
    m_dispatcher = std::make_unique<CallDispatcher>(*module, *m_db, m_session);
    send(wire::encodeGreetingOk());
    qCInfo(lcConnection).noquote() << QStringLiteral("%1 conectou-se de %2 ao módulo %3")
                                          .arg(m_session.user, m_peer, module->name());
}

void Connection::send(QByteArray message)
{
    if (m_closed)
        return;
    try {
        m_socket->write(wire::encodeFrame(std::move(message)));
    } catch (const wire::WireError &error) {
        qCWarning(lcConnection).noquote() << "resposta não enviada:" << error.message();
        close(error.message());
        return;
    }
    m_socket->flush();
    // A client that does not read its answers makes this connection wait, not the server's
    // memory grow. (Waiting may report the client gone, which closes the connection.)
    while (m_socket && m_socket->bytesToWrite() > WriteBacklog) {
        if (!m_socket->waitForBytesWritten(WriteTimeoutMs)) {
            close(QStringLiteral("o cliente não lê as respostas"));
            return;
        }
    }
}

void Connection::close(const QString &reason)
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_socket) {
        // What was answered still goes out.
        while (m_socket->state() == QAbstractSocket::ConnectedState &&
               m_socket->bytesToWrite() > 0) {
            if (!m_socket->waitForBytesWritten(WriteTimeoutMs))
                break;
        }
        m_socket->disconnect(this);
        lingerAndAbort(*m_socket);
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_dispatcher.reset();
    m_db.reset();
    qCDebug(lcConnection).noquote()
        << QStringLiteral("conexão de %1 encerrada: %2").arg(m_peer, reason);
    QThread::currentThread()->quit();
}

} // namespace server
