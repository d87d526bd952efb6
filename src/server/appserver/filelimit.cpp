#include "server/appserver/filelimit.h"

#include <QtGlobal>
#include <sys/resource.h>

namespace server {

namespace {

// Socket, thread wake-up, an SQLite database and its write-ahead log (four, as measured), plus one
// to spare; the client libraries of PostgreSQL and Firebird need fewer.
constexpr rlim_t FilesPerConnection = 5;
// The listening socket, the log, the startup check, libraries and plug-ins.
constexpr rlim_t ReservedFiles = 48;
// Beyond this many threads the machine, not the file limit, is what runs short.
constexpr rlim_t MostConnections = 4096;

} // namespace

int FileLimit::connectionsThatFit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 64;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    const rlim_t files =
        limit.rlim_cur == RLIM_INFINITY ? MostConnections * FilesPerConnection : limit.rlim_cur;
    const rlim_t fit = files > ReservedFiles ? (files - ReservedFiles) / FilesPerConnection : 1;
    return int(qBound<rlim_t>(1, fit, MostConnections));
}

} // namespace server
