/*
 * Sends a call to the application server and, when the connection fails, decides whether it can go
 * to the next one. call() enters send() with no moves counted; send() itself steps past servers it
 * can't reach and hands a lost answer to afterLostAnswer(), which may come back to send() with the
 * count raised. Both mark the session stale after a move, and restoreSession() then replays the
 * last successful session call before a method that depends on it.
 */
#include "host/net/serverfailover.h"

#include "host/net/netconnection.h"

#include <QtDebug>

namespace host {

namespace {

// The test is case-sensitive and goes by the name alone: "GetX" is repeated without a check,
// "getX" is not. A method that changes data must not start with "Get".
bool isRead(const QString &method)
{
    return method.startsWith(QStringLiteral("Get"));
}

} // namespace

void ServerFailover::setCheck(const QString &method, Check check)
{
    m_checks.insert(method, std::move(check));
}

void ServerFailover::setRepeatable(const QStringList &methods)
{
    for (const QString &method : methods)
        setCheck(method, [](TNetConnection &, const QString &, const QCborArray &) {
            // An empty answer tells afterLostAnswer() that the call was not done, so it is sent
            // again.
            return std::optional<CallResult>();
        });
}

void ServerFailover::setSession(const QString &method, const QStringList &dependents)
{
    m_sessionMethod = method;
    m_sessionDependents = QSet<QString>(dependents.begin(), dependents.end());
}

CallResult ServerFailover::call(TNetConnection &net, const QString &method, const QCborArray &args)
{
    return send(net, method, args, 0);
}

CallResult ServerFailover::send(TNetConnection &net, const QString &method, const QCborArray &args,
                                int moves)
{
    // This stands outside the try: if the replay fails for good, the call itself is not made.
    restoreSession(net, method);
    int unreachable = 0;
    for (;;) {
        try {
            CallResult result = net.callHere(method, args);
            // Only a session call that succeeded is remembered; an error result leaves the earlier
            // arguments in place for the next replay.
            if (method == m_sessionMethod && !result.isError()) {
                m_sessionArgs = args;
                m_sessionStale = false;
            }
            return result;
        } catch (const Error &error) {
            switch (net.lastFailure()) {
            case TNetConnection::Failure::NotReached:
                // Each server of the list once; the last one's reason is the user's.
                if (++unreachable >= net.serverCount())
                    throw;
                qInfo("host: %s; tentando o próximo servidor", qPrintable(error.message()));
                net.moveToNextServer();
                m_sessionStale = m_sessionArgs.has_value();
                restoreSession(net, method);
                continue;
            case TNetConnection::Failure::AnswerLost:
                // Every other server had its turn at this call: the servers are all going.
                if (net.serverCount() < 2 || moves >= net.serverCount())
                    throw;
                return afterLostAnswer(net, method, args, error, moves + 1);
            default:
                throw;
            }
        }
    }
}

CallResult ServerFailover::afterLostAnswer(TNetConnection &net, const QString &method,
                                           const QCborArray &args, const Error &error, int moves)
{
    const QString failure = error.message();
    qInfo("host: %s; passando ao próximo servidor", qPrintable(failure));
    // The move comes before the check is looked up, so even a call that is not repeated leaves the
    // connection on the next server.
    net.moveToNextServer();
    m_sessionStale = m_sessionArgs.has_value();
    if (!isRead(method)) {
        // The iterator points into m_checks while the check runs, so a check must not register
        // others.
        const auto check = m_checks.constFind(method);
        if (check == m_checks.cend())
            throw Error(QStringLiteral("%1\nNão é possível saber se o servidor de aplicação chegou "
                                       "a fazer %2 antes de a conexão cair, por isso não foi "
                                       "repetido. Confira os dados antes de fazer de novo.")
                            .arg(failure, method));
        // The check reads through this same failover: a server that fails it moves on too.
        if (std::optional<CallResult> done = (*check)(net, method, args))
            return *std::move(done);
    }
    return send(net, method, args, moves);
}

void ServerFailover::restoreSession(TNetConnection &net, const QString &method)
{
    if (!m_sessionStale || !m_sessionDependents.contains(method) || !m_sessionArgs)
        return;
    // Cleared before the call, because call() comes back here through send(). If the replay has to
    // change servers too, send() sets the mark again.
    m_sessionStale = false;
    // A copy, because send() assigns m_sessionArgs from its own args when the replay succeeds.
    const QCborArray args = *m_sessionArgs;
    call(net, m_sessionMethod, args);
}

} // namespace host
