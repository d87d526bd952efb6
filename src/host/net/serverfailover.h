#pragma once

#include "host/base/abort.h"
#include "host/net/callresult.h"

#include <QCborArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace host {

class TNetConnection;

// Moving a connection to the next application server of the configuration when its server goes
// away, so that the user's work goes on where it stands.
//
// A call whose connection could not be opened never reached a server: it goes to the next one
// (each server of the list is tried once). A call whose answer was lost may or may not have been
// done: a read (a method named Get…) is simply asked again of the next server; any other method
// is repeated only through the check registered for it, which looks at the records first and
// either answers for the call (it was done) or lets it go again (it was not). A method without a
// check is not repeated: the user is told to look before doing it again. A call that timed out
// stays a failure: its server may still be working on it.
//
// What the server keeps per connection (the last test list, which the yield mark applies to) is
// asked again of the new server before the first call that relies on it.
class ServerFailover
{
public:
    // Answers for a call whose answer was lost, on the connection now open on another server:
    // the result the call had when it was done, or nothing when it must be sent again. What it
    // throws ends the call.
    using Check = std::function<std::optional<CallResult>(
        TNetConnection &net, const QString &method, const QCborArray &args)>;

    void setCheck(const QString &method, Check check);
    // Methods that may be sent again as they are: doing them twice is doing them once.
    void setRepeatable(const QStringList &methods);
    // `method` leaves state on the server's connection that the `dependents` rely on; after a
    // move its last call is made again (its answer dropped) before the first dependent.
    void setSession(const QString &method, const QStringList &dependents);

    CallResult call(TNetConnection &net, const QString &method, const QCborArray &args);

private:
    // moves: how often this call has gone to another server after a lost answer.
    CallResult send(TNetConnection &net, const QString &method, const QCborArray &args, int moves);
    CallResult afterLostAnswer(TNetConnection &net, const QString &method, const QCborArray &args,
                               const Error &failure, int moves);
    void restoreSession(TNetConnection &net, const QString &method);

    QHash<QString, Check> m_checks;
    QString m_sessionMethod;
    QSet<QString> m_sessionDependents;
    std::optional<QCborArray> m_sessionArgs;
    bool m_sessionStale = false;
};

} // namespace host
