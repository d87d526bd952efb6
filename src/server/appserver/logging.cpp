#include "server/appserver/logging.h"

namespace server {

Q_LOGGING_CATEGORY(lcServer, "krd.server", QtInfoMsg)
Q_LOGGING_CATEGORY(lcConnection, "krd.server.connection", QtInfoMsg)
Q_LOGGING_CATEGORY(lcChanges, "krd.server.changes", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDb, "krd.server.db", QtInfoMsg)

} // namespace server
