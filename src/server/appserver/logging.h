#pragma once

#include <QLoggingCategory>
#include <QString>

namespace server {

// krd.server: start, stop and listening; krd.server.connection: connections and protocol errors;
// krd.server.changes: every change with the user who made it; krd.server.db: database failures.
Q_DECLARE_LOGGING_CATEGORY(lcServer)
Q_DECLARE_LOGGING_CATEGORY(lcConnection)
Q_DECLARE_LOGGING_CATEGORY(lcDb)
Q_DECLARE_LOGGING_CATEGORY(lcChanges)

// A text from a client as the log and the answers show it: one line without control characters,
// cut to `limit` characters (a cut text ends in "…").
QString clipped(const QString &text, qsizetype limit = 100);

} // namespace server
