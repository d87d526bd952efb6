#pragma once

#include "server/appserver/database.h"
#include "server/appserver/remotemodule.h"
#include "server/appserver/session.h"
#include "wire/message.h"

#include <QByteArray>

namespace server {

// Runs the calls of one connection against its remote module and turns every outcome into an
// answer: the result, or an error with its code and a Portuguese message. Database details go to
// the log only.
class CallDispatcher
{
public:
    CallDispatcher(const RemoteModule &module, Database &db, Session &session);

    // The encoded answer (not framed). Never throws.
    QByteArray answer(const wire::Call &call);

private:
    QByteArray fail(const wire::Call &call, const QString &code, const QString &message);
    // After a failed statement: a connection that no longer answers is opened anew next time.
    void checkConnection();

    const RemoteModule &m_module;
    Database &m_db;
    Session &m_session;
};

} // namespace server
