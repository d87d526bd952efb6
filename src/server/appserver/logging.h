#pragma once

#include <QLoggingCategory>

namespace server {

// krd.server: start, stop and listening; krd.server.connection: connections and protocol errors;
// krd.server.changes: every change with the user who made it; krd.server.db: database failures.
Q_DECLARE_LOGGING_CATEGORY(lcServer)
Q_DECLARE_LOGGING_CATEGORY(lcConnection)
Q_DECLARE_LOGGING_CATEGORY(lcChanges)
Q_DECLARE_LOGGING_CATEGORY(lcDb)

} // namespace server
