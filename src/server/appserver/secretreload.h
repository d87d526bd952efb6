#pragma once

#include "server/appserver/serveroptions.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace server {

// Reads the command line (and with it the configuration file) again and hands the secrets it
// names to whoever uses them, while every connection stays open: the access token today; the
// certificate and key files join with a reader of their own. A reload that fails (a file gone, a
// line wrong) changes nothing and says why. Options that only a restart changes (database,
// address, limits) are reported when they differ, and left as they run.
class SecretReload
{
public:
    using Apply = std::function<void(const ServerOptions &)>;

    SecretReload(const QStringList &commandLine, const ServerOptions &running);

    // A reader of the reloaded options: it takes what it needs from them.
    void add(Apply apply);
    // False, with the reason in the log, when the files could not be read.
    bool reload();

private:
    void reportRestartOnly(const ServerOptions &next) const;

    QStringList m_commandLine;
    ServerOptions m_running;
    QList<Apply> m_appliers;
};

} // namespace server
