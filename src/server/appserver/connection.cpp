#include "server/appserver/connection.h"

#include "server/appserver/logging.h"
#include "server/appserver/logincheck.h"
#include "server/appserver/socketanswerstream.h"
#include "server/appserver/sqlitecache.h"
#include "server/appserver/steadyclock.h"
#include "server/appserver/waitnotice.h"
#include "wire/cbor.h"
#include "wire/message.h"
#include "wire/wireerror.h"

#include <QCborMap>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <sys/socket.h>

namespace server {

namespace {

// Answers waiting to go out beyond this stop the reading of further calls.
constexpr qint64 WriteBacklog = 4 * 1024 * 1024;
// A whole answer up to this size goes out whatever the server's budget of answer bytes; a larger
// one without room is refused.
constexpr qint64 SmallAnswer = 64 * 1024;
// Answers not read for this long count the client as stalled, for the budget.
constexpr qint64 StalledMs = 1000;
// What the socket itself buffers of the client's bytes; the frame being read comes on top.
constexpr qint64 ReadBuffer = 1024 * 1024;
// A greeting is a few short texts.
constexpr qint64 GreetingLimit = 8 * 1024;
constexpr qint64 GreetingTimeoutMs = 10000;
constexpr qint64 FrameTimeoutMs = 30000;
constexpr qint64 WriteTimeoutMs = 60000;
constexpr qint64 ShutdownFlushMs = 2000;
constexpr int LingerMs = 2000;
constexpr int ClockMs = 250;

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

QString loggedUser(const QString &user)
{
    return user.isEmpty() ? QStringLiteral("(sem usuário)") : clipped(user, 64);
}

// Closing a socket whose client sent bytes not read yet resets the connection, and a reset can
// make the client lose the answers it has not read. So the sending side is shut first and the
// client's bytes are read and dropped until it closes too, for a short while at most.
void lingerAndAbort(QTcpSocket &socket)
{
    if (auto *tls = qobject_cast<QSslSocket *>(&socket);
        tls && tls->isEncrypted() && socket.state() == QAbstractSocket::ConnectedState) {
        // What is encrypted may still wait in TLS's own buffers: its close sends that first,
        // then the close notice, and the client's last bytes are read and dropped meanwhile.
        tls->flush();
        tls->disconnectFromHost();
        QElapsedTimer timer;
        timer.start();
        while (tls->state() != QAbstractSocket::UnconnectedState && timer.elapsed() < LingerMs) {
            tls->waitForReadyRead(100);
            tls->readAll();
        }
    } else if (socket.state() == QAbstractSocket::ConnectedState) {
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
    : m_descriptor(descriptor), m_context(context), m_serial(serial), m_reader(context.frameLimit),
      m_answers(*context.answers)
{}

Connection::~Connection() = default;

void Connection::start()
{
    m_since.start();
    QSslSocket *tls = nullptr;
    if (m_context.tls.isNull()) {
        m_socket = new QTcpSocket(this);
    } else {
        tls = new QSslSocket(this);
        tls->setSslConfiguration(m_context.tls);
        m_socket = tls;
    }
    if (!m_socket->setSocketDescriptor(m_descriptor)) {
        qCWarning(lcConnection).noquote() << "conexão recusada:" << m_socket->errorString();
        m_closeReason = QStringLiteral("socket inválido");
        closeNow();
        return;
    }
    m_socket->setReadBufferSize(ReadBuffer);
    m_address = m_socket->peerAddress().toString();
    m_peer = QStringLiteral("%1:%2").arg(m_address).arg(m_socket->peerPort());
    m_db = std::make_unique<Database>(m_context.database,
                                      QStringLiteral("krd-appserver-%1").arg(m_serial));
    connect(m_socket, &QTcpSocket::readyRead, this, &Connection::readFrames);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &Connection::written);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        m_closeReason = QStringLiteral("o cliente fechou a conexão");
        closeNow();
    });
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &Connection::checkTimes);
    m_clock->start(ClockMs);
    qCDebug(lcConnection).noquote() << "conexão de" << m_peer;
    m_idleSinceMs = steadyMs();
    if (tls) {
        connect(tls, &QSslSocket::encrypted, this, [this] {
            m_encrypted = true;
            readFrames();
        });
        connect(tls, &QSslSocket::errorOccurred, this, &Connection::tlsFailed);
        connect(tls, &QSslSocket::encryptedBytesWritten, this, &Connection::written);
        tls->startServerEncryption();
        return;
    }
    m_encrypted = true;
    readFrames(); // bytes that came with the connection
}

void Connection::evict()
{
    // Nothing is owed to an idle client: no linger, its place is wanted now.
    m_evicted = true;
    close(QStringLiteral("ociosa, encerrada para atender uma nova conexão"), WriteTimeoutMs);
}

qint64 Connection::idleMs(qint64 nowMs) const
{
    const qint64 since = m_idleSinceMs;
    return since < 0 ? -1 : nowMs - since;
}

// A client that does not speak TLS (a plain greeting, say) gets no answer: one in clear would be
// the very thing TLS is there to prevent, and it could not read one in TLS.
void Connection::tlsFailed()
{
    if (m_encrypted || m_closed)
        return;
    qCInfo(lcConnection).noquote() << QStringLiteral("conexão de %1 sem TLS válido recusada: %2")
                                          .arg(m_peer, clipped(m_socket->errorString(), 200));
    m_closeReason = QStringLiteral("TLS não negociado");
    closeNow();
}

void Connection::finish()
{
    if (m_closing.isValid())
        m_flushMs = qMin(m_flushMs, ShutdownFlushMs + m_closing.elapsed());
    else
        close(QStringLiteral("o servidor está parando"), ShutdownFlushMs);
}

// With TLS, what is encrypted already but not sent yet waits in a buffer of its own.
qint64 Connection::bytesToWrite() const
{
    const auto *tls = qobject_cast<const QSslSocket *>(m_socket);
    return m_socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
}

// With the server's budget of answer bytes spent, a client does not get more before it takes
// what waits for it.
bool Connection::backlogged() const
{
    const qint64 waiting = bytesToWrite();
    return waiting > WriteBacklog || (waiting > 0 && m_context.answers->full());
}

qint64 Connection::patience(qint64 limitMs) const
{
    return qMin(limitMs, m_context.idleTimeoutMs);
}

// Frames already read go first; the socket is read only when none is left, so that a client
// sending faster than its answers go out waits in its own socket, not in this reader.
void Connection::readFrames()
{
    if (!m_encrypted)
        return;
    while (!m_closed && !m_closing.isValid() && !m_refusing && !backlogged()) {
        if (m_context.stopping) {
            close(QStringLiteral("o servidor está parando"), ShutdownFlushMs);
            return;
        }
        const std::optional<QByteArray> frame = m_reader.next();
        if (!frame) {
            if (m_reader.failed())
                break;
            const QByteArray bytes = m_socket->readAll();
            if (bytes.isEmpty())
                break;
            if (m_reader.pendingBytes() == 0)
                m_frame.start();
            m_reader.feed(bytes);
            continue;
        }
        m_idleSinceMs = -1;
        handleFrame(*frame);
        // The time of the call itself is not the client's: its clocks start after it.
        m_since.start();
        if (!m_closing.isValid())
            m_idleSinceMs = steadyMs();
        if (m_reader.pendingBytes() > 0)
            m_frame.start();
        else
            m_frame.invalidate();
    }
    if (m_closed || m_closing.isValid() || m_refusing)
        return;
    if (m_reader.failed())
        refuse(wire::errc::Protocol, QStringLiteral("Quadro recusado: %1").arg(m_reader.error()));
    else if (!m_dispatcher && m_reader.pendingBytes() > GreetingLimit)
        refuse(wire::errc::Protocol,
               QStringLiteral("Saudação recusada: mais de %1 bytes.").arg(GreetingLimit));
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
        close(error.message(), WriteTimeoutMs);
        return;
    }
    QByteArray answer = answerCall(call);
    if (!call.stream && answer.size() > SmallAnswer && !m_answers.fits(answer.size())) {
        m_context.answers->reclaim(steadyMs());
        qCInfo(lcConnection).noquote()
            << QStringLiteral("%1: resposta de %2 KiB a %3 recusada: sem memória livre para "
                              "respostas")
                   .arg(m_session.user)
                   .arg(answer.size() / 1024)
                   .arg(clipped(call.method));
        answer = wire::encodeError(
            call.id, wire::errc::Busy,
            QStringLiteral("O servidor de aplicação não tem memória livre agora para esta "
                           "resposta de %1 KiB: outras conexões ocupam a memória das respostas. "
                           "Tente de novo em instantes.")
                .arg(answer.size() / 1024));
    }
    if (!answer.isEmpty())
        send(answer);
}

// The answer of a call, its parts sent on the way when it asked for them; empty when the client
// gave up a list half-way, which ends the connection.
QByteArray Connection::answerCall(const wire::Call &call)
{
    if (!call.stream) {
        // A notice goes out at once: the call goes on waiting, the event loop with it.
        std::optional<WriterQueue::Listen> notices;
        if (call.notices)
            notices.emplace(WaitNotice::to(call.id, [this](QByteArray notice) {
                send(std::move(notice));
                m_socket->flush();
            }));
        return m_dispatcher->answer(call);
    }
    SocketAnswerStream stream(*m_socket, *m_context.answers, m_answers, call.id,
                              patience(WriteTimeoutMs), m_context.stopping,
                              [this] { releaseSqliteCache(m_db->connection()); });
    try {
        stream.begin();
        const SmallSqliteCache cache(m_db->connection());
        QByteArray answer = m_dispatcher->answer(call, &stream);
        if (m_socket->state() == QAbstractSocket::ConnectedState)
            return answer;
        m_closeReason = QStringLiteral("o cliente fechou a conexão");
    } catch (const wire::WireError &error) {
        // No database connection to be had: the call is answered so, as it would be.
        return wire::encodeError(call.id, error.code(), error.message());
    } catch (const StreamAbandoned &abandoned) {
        qCInfo(lcConnection).noquote()
            << QStringLiteral("%1: %2 interrompido: %3")
                   .arg(m_session.user, clipped(call.method), abandoned.reason());
        m_closeReason = abandoned.reason();
    }
    closeNow();
    return {};
}

// An answer with the error, then the end of the connection: a greeting refusal before the
// greeting was accepted, an error without a call's id after.
void Connection::refuse(const QString &code, const QString &message)
{
    if (!m_dispatcher) {
        refuseGreeting(code, message);
        return;
    }
    send(wire::encodeError(-1, code, message));
    close(message, WriteTimeoutMs);
}

void Connection::refuseGreeting(const QString &code, const QString &message, const QString &logLine)
{
    refuseLater(wire::encodeGreetingRefusal(code, message), message, logLine);
}

void Connection::refuseLater(const QByteArray &refusal, const QString &message,
                             const QString &logLine)
{
    if (m_refusing)
        return;
    m_refusing = true;
    const FailureThrottle::Verdict verdict = m_context.failures->failed(m_address, steadyMs());
    if (!logLine.isEmpty() && verdict.logIt) {
        QString line = logLine;
        if (verdict.earlierCount > 0)
            line += QStringLiteral("; %1 recusas deste endereço no período anterior")
                        .arg(verdict.earlierCount);
        qCWarning(lcConnection).noquote()
            << line + QStringLiteral("; novas recusas deste endereço são atrasadas e só "
                                     "registradas após um minuto sem elas");
    }
    QTimer::singleShot(verdict.delayMs, this, [this, refusal, message] {
        send(refusal);
        close(message, WriteTimeoutMs);
    });
}

void Connection::greet(const QByteArray &frame)
{
    if (frame.size() > GreetingLimit) {
        refuse(wire::errc::Protocol,
               QStringLiteral("Saudação recusada: mais de %1 bytes.").arg(GreetingLimit));
        return;
    }
    wire::Greeting greeting;
    try {
        greeting = wire::decodeGreeting(frame);
    } catch (const wire::WireError &error) {
        refuse(error.code(), error.message());
        return;
    }
    m_session.user = loggedUser(greeting.user);
    const QByteArray token = m_context.token.get();
    if (!token.isEmpty() && !sameToken(token, greeting.token.toUtf8())) {
        refuseGreeting(
            wire::errc::Auth,
            QStringLiteral("Acesso negado: o token de acesso ao servidor de aplicação "
                           "não confere. Verifique o arquivo de token da configuração."),
            QStringLiteral("token recusado de %1 (usuário %2)").arg(m_peer, m_session.user));
        return;
    }
    const RemoteModule *module = m_context.modules->find(greeting.module);
    if (!module) {
        refuse(wire::errc::UnknownModule,
               QStringLiteral("O servidor de aplicação não tem o módulo remoto \"%1\".")
                   .arg(clipped(greeting.module)));
        return;
    }
    if (!authenticate(greeting))
        return;
    m_session.module = module->name();
    m_dispatcher = std::make_unique<CallDispatcher>(*module, *m_db, m_session);
    m_greeted = true;
    send(wire::encodeGreetingOk());
    qCInfo(lcConnection).noquote() << QStringLiteral("%1 conectou-se de %2 ao módulo %3")
                                          .arg(m_session.user, m_peer, module->name());
}

bool Connection::authenticate(const wire::Greeting &greeting)
{
    LoginCheck::Outcome outcome;
    try {
        outcome = LoginCheck(*m_context.loginLock, *m_context.passwordGate)
                      .check(greeting, m_db->connection(), m_peer);
    } catch (const wire::WireError &error) {
        refuse(error.code(), error.message());
        return false;
    } catch (const std::exception &error) {
        // A database error or, rarely, no memory for the password check.
        qCWarning(lcConnection).noquote() << "contas não lidas:" << error.what();
        m_db->forget();
        refuse(wire::errc::Db, QStringLiteral("O servidor de aplicação não conseguiu ler as contas "
                                              "do banco de dados. Tente de novo em instantes."));
        return false;
    }
    if (!outcome.ok) {
        refuseLater(wire::encodeLoginRefusal(outcome.login, outcome.message), outcome.message,
                    outcome.logLine);
        return false;
    }
    m_session.user = outcome.authenticated ? outcome.user : loggedUser(outcome.user);
    return true;
}

void Connection::send(QByteArray message)
{
    if (m_closed || m_closing.isValid())
        return;
    QByteArray frame;
    try {
        frame = wire::encodeFrame(std::move(message));
    } catch (const wire::WireError &error) {
        qCWarning(lcConnection).noquote() << "resposta não enviada:" << error.message();
        close(error.message(), WriteTimeoutMs);
        return;
    }
    if (bytesToWrite() == 0)
        m_lastWrite.start();
    m_answers.wrote(AnswerBudget::Kind::Whole, frame.size());
    m_socket->write(frame);
}

void Connection::written()
{
    m_lastWrite.start();
    m_answers.settle(bytesToWrite());
    m_answers.setStalledSince(-1);
    if (m_closing.isValid()) {
        if (bytesToWrite() == 0)
            closeNow();
        return;
    }
    if (!backlogged())
        readFrames();
}

void Connection::checkTimes()
{
    if (m_closed)
        return;
    if (m_closing.isValid()) {
        if (m_closing.elapsed() >= m_flushMs) {
            m_closeReason += QStringLiteral(" (respostas não lidas descartadas)");
            closeNow();
        }
        return;
    }
    if (bytesToWrite() > 0) {
        if (m_lastWrite.elapsed() >= patience(WriteTimeoutMs)) {
            m_closeReason = QStringLiteral("o cliente não lê as respostas");
            closeNow();
        } else if (m_answers.reclaimed()) {
            m_closeReason = QStringLiteral("o cliente não lê as respostas, e outras conexões "
                                           "precisam da memória que elas ocupam");
            closeNow();
        } else if (m_lastWrite.elapsed() >= StalledMs) {
            m_answers.setStalledSince(steadyMs() - m_lastWrite.elapsed());
        }
        return;
    }
    if (m_refusing)
        return;
    if (!m_encrypted && m_since.elapsed() >= patience(GreetingTimeoutMs)) {
        m_closeReason = QStringLiteral("TLS não negociado a tempo");
        closeNow();
    } else if (!m_dispatcher && m_since.elapsed() >= patience(GreetingTimeoutMs)) {
        refuse(wire::errc::Protocol, QStringLiteral("Saudação não recebida a tempo."));
    } else if (m_frame.isValid() && m_reader.pendingBytes() > 0 &&
               m_frame.elapsed() >= patience(FrameTimeoutMs)) {
        refuse(wire::errc::Protocol, QStringLiteral("Quadro incompleto: o cliente parou de "
                                                    "enviá-lo."));
    } else if (m_dispatcher && m_since.elapsed() >= m_context.idleTimeoutMs) {
        close(QStringLiteral("sem chamadas por %1 s").arg(m_context.idleTimeoutMs / 1000),
              WriteTimeoutMs);
    }
}

void Connection::close(const QString &reason, qint64 flushMs)
{
    if (m_closed || m_closing.isValid())
        return;
    m_closeReason = clipped(reason, 200);
    m_closing.start();
    m_idleSinceMs = -1;
    m_flushMs = flushMs;
    // What was answered still goes out, as fast as the client reads it.
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState && bytesToWrite() > 0)
        return; // written() or checkTimes() ends it
    closeNow();
}

void Connection::closeNow()
{
    if (m_closed)
        return;
    m_closed = true;
    m_idleSinceMs = -1;
    if (m_clock)
        m_clock->stop();
    if (m_socket) {
        m_socket->disconnect(this);
        if (m_evicted)
            m_socket->abort();
        else
            lingerAndAbort(*m_socket);
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_answers.clear();
    m_dispatcher.reset();
    m_db.reset();
    qCDebug(lcConnection).noquote()
        << QStringLiteral("conexão de %1 encerrada: %2").arg(m_peer, m_closeReason);
    QThread::currentThread()->quit();
}

} // namespace server
