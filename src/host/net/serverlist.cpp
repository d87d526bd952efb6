/*
 * Splits the configured text at commas into hosts and ports, keeping their order. A port that
 * can't be read becomes -1 rather than the default, so a typing error is not taken for a missing
 * port.
 */
#include "host/net/serverlist.h"

#include <QUrl>

namespace host {

namespace {

ServerAddress parseOne(QString text, int defaultPort)
{
    if (text.contains(QStringLiteral("://"))) {
        const QUrl url(text);
        return {url.host(), url.port(defaultPort)};
    }
    // A bare IPv6 address has colons of its own; in brackets it may carry a port.
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close > 0) {
            const QString host = text.mid(1, close - 1);
            const QString rest = text.mid(close + 1);
            bool ok = false;
            const int port = rest.startsWith(u':') ? rest.mid(1).toInt(&ok) : 0;
            // "[::1]:7090" gives 7090, "[::1]" the default, and "[::1]x" gives -1.
            return {host, ok ? port : (rest.isEmpty() ? defaultPort : -1)};
        }
    }
    const qsizetype colon = text.lastIndexOf(u':');
    // Exactly one colon separates a port; "::1" has more and is taken whole as the host.
    if (colon > 0 && text.indexOf(u':') == colon) {
        bool ok = false;
        const int port = text.mid(colon + 1).trimmed().toInt(&ok);
        return {text.left(colon).trimmed(), ok ? port : -1};
    }
    return {text, defaultPort};
}

} // namespace

QList<ServerAddress> parseServerList(const QString &webUrl, int defaultPort)
{
    QList<ServerAddress> list;
    const QStringList entries = webUrl.split(u',');
    for (const QString &entry : entries) {
        const QString text = entry.trimmed();
        if (!text.isEmpty())
            list.append(parseOne(text, defaultPort));
    }
    return list;
}

} // namespace host
