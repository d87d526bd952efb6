#pragma once

#include <QList>
#include <QString>

namespace host {

// One application server of the configuration.
struct ServerAddress
{
    QString host;
    int port = 0;
};

// WebURL as the host configuration gives it: one server ("srv1", "srv1:7090", "[::1]:7090",
// "http://srv1:7090"), or several tried in order, separated by commas
// ("srv1:7090,srv2:7090"). An entry without a port takes defaultPort; blank entries are skipped.
QList<ServerAddress> parseServerList(const QString &webUrl, int defaultPort);

} // namespace host
