#pragma once

#include "server/appserver/answerbudget.h"
#include "server/appserver/database.h"
#include "server/appserver/remotemodule.h"
#include "server/appserver/session.h"
#include "server/storage/dbfailure.h"
#include "wire/message.h"

#include <QByteArray>

namespace server {

// Runs the calls of one connection against its remote module and turns every outcome into an
// answer: the result, or an error with its code and a Portuguese message. Database details go to
// the log only. A call that meets a concurrent change of the same rows runs again, so that the
// kinds of database agree: two users changing different columns of one test both succeed.
class CallDispatcher
{
public:
    // answers: the connection's share of the server's answer bytes, which whole answers take
    // as they are written; null for none.
    CallDispatcher(const RemoteModule &module, Database &db, Session &session,
                   AnswerBudget::Hold *answers = nullptr);

    // The encoded answer (not framed). A list the call asked for in parts goes to the stream,
    // and the answer is then the last frame. Throws only StreamAbandoned.
    QByteArray answer(const wire::Call &call, AnswerStream *stream = nullptr);

private:
    QByteArray run(const wire::Call &call, const RemoteModule::Method &method,
                   AnswerStream *stream);
    QByteArray fail(const wire::Call &call, const QString &code, const QString &message);
    QByteArray failed(const wire::Call &call, const DbFailure &failure);
    // After a failed statement: a connection that no longer answers is opened anew next time.
    void checkConnection();

    const RemoteModule &m_module;
    Database &m_db;
    Session &m_session;
    AnswerBudget::Hold *m_answers;
};

} // namespace server
