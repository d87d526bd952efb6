/*
 * Takes a decoded call to its encoded answer. answer() finds the method, registers the call as
 * running and loops over run(), which makes one attempt with a context of its own.
 * ConcurrentChange and DbFailure leave run() so that the loop can choose between another attempt
 * and an error; other failures but an abandoned stream become an error answer inside run(). After
 * a database error that ends the call, checkConnection() probes the connection and drops it when
 * it is dead.
 */
#include "server/appserver/calldispatcher.h"

#include "server/appserver/concurrentchange.h"
#include "server/appserver/logging.h"
#include "server/appserver/retrypause.h"
#include "server/appserver/runningcall.h"
#include "server/storage/dbfailure.h"
#include "wire/databaseerror.h"
#include "wire/streamreply.h"
#include "wire/wireerror.h"

#include <QCborValue>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>
#include <optional>

namespace server {

namespace {

// A call that meets a concurrent change of the same rows runs again this many times at most,
// after a pause (RetryPause).
constexpr int Attempts = 8;

// The text promises that nothing was written, so a handler has to make its writes in one
// transaction that rolls back when it throws.
const QString DatabaseFailed =
    QStringLiteral("Erro no banco de dados; nada foi gravado. Tente de novo; se o erro continuar, "
                   "avise o suporte.");

} // namespace

CallDispatcher::CallDispatcher(const RemoteModule &module, Database &db, Session &session,
                               AnswerBudget::Hold *answers)
    : m_module(module), m_db(db), m_session(session), m_answers(answers)
{}

// A refusal, not a breakdown: logged as information, its message cut to 500 characters in the log
// but sent whole.
QByteArray CallDispatcher::fail(const wire::Call &call, const QString &code, const QString &message)
{
    qCInfo(lcConnection).noquote()
        << QStringLiteral("%1: %2 recusado (%3): %4")
               .arg(m_session.user, clipped(call.method), code, clipped(message, 500));
    return wire::encodeError(call.id, code, message);
}

QByteArray CallDispatcher::answer(const wire::Call &call, AnswerStream *stream)
{
    const RemoteModule::Method *method = m_module.find(call.method);
    if (!method)
        return fail(call, wire::errc::UnknownMethod,
                    QStringLiteral("O método %1 não existe no módulo %2.")
                        .arg(clipped(call.method), m_module.name()));
    // An optional, so that a failure to register is answered here while the object still outlives
    // the try block: it spans all attempts, and a cancellation during any of them is seen.
    std::optional<RunningCall> running;
    try {
        running.emplace(m_db, QStringLiteral("%1 de %2").arg(clipped(call.method), m_session.user));
    } catch (const wire::WireError &error) {
        return fail(call, error.code(), error.message());
    }
    // Parts already sent cannot be taken back: a list that met a change is not read again.
    const auto sent = [stream] { return stream && stream->partsSent() > 0; };
    // No end condition: a pass returns, throws or pauses for the next. With 8 attempts there are
    // at most 7 pauses, as the eighth failure is answered.
    for (int attempt = 1;; ++attempt) {
        try {
            return run(call, *method, stream);
        } catch (const ConcurrentChange &change) {
            // Asked first, so that a cancelled call is not started again as if it had met a
            // conflict.
            if (running->cancelled())
                return fail(call, wire::errc::Db, RunningCall::CancelledText);
            if (attempt == Attempts || sent())
                return fail(call, change.code(), change.message());
        } catch (const DbFailure &failure) {
            if (running->cancelled())
                return fail(call, wire::errc::Db, RunningCall::CancelledText);
            // Only what the dialect classifies as concurrent is worth repeating; another database
            // error ends the call at its first attempt.
            if (attempt == Attempts || sent() ||
                m_db.dialect().classify(failure.error()) != Refusal::Concurrent)
                return failed(call, failure);
        }
        qCDebug(lcConnection).noquote()
            << QStringLiteral("%1: %2 encontrou uma alteração simultânea; tentativa %3")
                   .arg(m_session.user, call.method)
                   .arg(attempt + 1);
        // Blocks the calling thread; the failed attempt's transaction is already unwound, so no
        // lock of it is held meanwhile.
        QThread::msleep(RetryPause::ms(attempt));
    }
}

QByteArray CallDispatcher::failed(const wire::Call &call, const DbFailure &failure)
{
    qCWarning(lcDb).noquote() << QStringLiteral("%1: %2 falhou no banco de dados: %3 "
                                                "(comando: %4)")
                                     .arg(m_session.user, call.method,
                                          failure.error().text().trimmed(),
                                          failure.statement().simplified().left(200));
    // Comes after the handler's stack is unwound: PostgreSQL refuses even a probe inside a failed
    // transaction until that is rolled back.
    checkConnection();
    return wire::encodeError(call.id, wire::errc::Db, DatabaseFailed);
}

// One attempt of the call. A concurrent change of the same rows is left to the caller.
QByteArray CallDispatcher::run(const wire::Call &call, const RemoteModule::Method &method,
                               AnswerStream *stream)
{
    qCDebug(lcConnection).noquote()
        << QStringLiteral("%1: %2 começou").arg(m_session.user, call.method);
    QElapsedTimer timer;
    timer.start();
    try {
        const Arguments args(call.method, method.args, call.args);
        // Only whole answers are charged to the budget here. Declared before the context, which
        // keeps a bare pointer to it.
        std::optional<AnswerRoom> room;
        if (m_answers && !stream)
            room.emplace(*m_answers);
        // Made anew for each attempt, so changes noted by one that failed are never logged.
        CallContext context{m_db, m_session, {}, call.method, stream, room ? &*room : nullptr};
        QByteArray result = method.handler(context, args);
        for (const QString &change : std::as_const(context.changes))
            qCInfo(lcChanges).noquote() << QStringLiteral("%1 %2").arg(m_session.user, change);
        qCDebug(lcConnection).noquote() << QStringLiteral("%1: %2 terminou em %3 ms")
                                               .arg(m_session.user, call.method)
                                               .arg(timer.elapsed());
        // Once parts went out, the handler's result is read as a CBOR integer for the closing
        // frame. A stream that sent no part is answered with an ordinary result.
        if (stream && stream->partsSent() > 0)
            return wire::encodeComplete(call.id, QCborValue::fromCbor(result).toInteger());
        return wire::encodeResult(call.id, std::move(result));
    } catch (const ConcurrentChange &) {
        // Must stand before the WireError handler: ConcurrentChange derives from it and would
        // otherwise be answered at once instead of retried.
        throw;
    } catch (const StreamAbandoned &) {
        throw;
    } catch (const wire::WireError &error) {
        return fail(call, error.code(), error.message());
    } catch (const DbFailure &) {
        // Left to answer(), which needs the driver's error to classify it.
        throw;
    } catch (const wire::DatabaseError &error) {
        qCWarning(lcDb).noquote() << QStringLiteral("%1: %2 falhou: %3")
                                         .arg(m_session.user, call.method, error.message());
        checkConnection();
        return wire::encodeError(call.id, wire::errc::Db, DatabaseFailed);
    } catch (const std::exception &error) {
        qCCritical(lcServer).noquote()
            << QStringLiteral("%1: %2 falhou: %3")
                   .arg(m_session.user, call.method, QString::fromLocal8Bit(error.what()));
        return wire::encodeError(call.id, wire::errc::Internal,
                                 QStringLiteral("Erro interno do servidor de aplicação."));
    }
}

void CallDispatcher::checkConnection()
{
    bool alive = false;
    try {
        // Firebird has no SELECT without FROM; RDB$DATABASE is its system table of one row.
        const QString probe = m_db.dialect().kind() == SqlDialect::Kind::Firebird
                                  ? QStringLiteral("SELECT 1 FROM RDB$DATABASE")
                                  : QStringLiteral("SELECT 1");
        alive = m_db.exists(probe, {});
    } catch (const std::exception &) {
        // A probe that throws is itself the sign of a dead connection, not an error to report.
        alive = false;
    }
    if (!alive) {
        qCWarning(lcDb) << "a conexão com o banco de dados não responde; será aberta de novo";
        m_db.forget();
    }
}

} // namespace server
