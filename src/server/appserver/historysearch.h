#pragma once

#include "server/appserver/arguments.h"
#include "server/appserver/callcontext.h"

#include <QByteArray>
#include <QList>

namespace server {

// GetPesqHist: the history lines of every test that match a search, newest first: by user, by a
// period of the server's times (UTC, ISO texts: from inclusive, to exclusive), by table and field
// and by operation; an empty argument does not restrict. At most wire::MaxLinhasPesqHist + 1
// lines, the last telling that there are more. A month of one user reads the index on the user
// and the time.
class HistorySearch
{
public:
    static QByteArray run(CallContext &context, const Arguments &args);
};

} // namespace server
