/*
 * Defines the server's log categories, which show info and above by default, and the function that
 * makes outside text fit for one log line.
 */
#include "server/appserver/logging.h"

namespace server {

Q_LOGGING_CATEGORY(lcServer, "krd.server", QtInfoMsg)
Q_LOGGING_CATEGORY(lcConnection, "krd.server.connection", QtInfoMsg)
Q_LOGGING_CATEGORY(lcChanges, "krd.server.changes", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDb, "krd.server.db", QtInfoMsg)

QString clipped(const QString &text, qsizetype limit)
{
    QString clean = text;
    if (clean.size() > limit) {
        // One place is kept for the "…": with a limit of 100, a text of 150 characters keeps 99
        // and ends at 100.
        clean.truncate(limit - 1);
        // The cut may fall inside a surrogate pair; the lone first half is dropped.
        if (!clean.isEmpty() && clean.back().isHighSurrogate())
            clean.chop(1);
        clean += u'…';
    }
    for (QChar &c : clean) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u'?';
    }
    return clean;
}

} // namespace server
