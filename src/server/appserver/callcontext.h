#pragma once

#include "server/appserver/answerroom.h"
#include "server/appserver/answerstream.h"
#include "server/appserver/database.h"
#include "server/appserver/session.h"

#include <QStringList>

namespace server {

// What a remote method works with: the worker's database connection and the caller's session.
struct CallContext
{
    Database &db;
    Session &session;
    // What the call changed, one line each; logged with the user once the call succeeded.
    QStringList changes = {};
    // The remote method called, for the history of the tests.
    QString method = {};
    // Where a list goes in parts when the caller asked for them; null for a whole answer.
    AnswerStream *stream = nullptr;
    // The room a whole answer takes as its rows are written; null when it is not bounded.
    AnswerRoom *room = nullptr;
};

} // namespace server
