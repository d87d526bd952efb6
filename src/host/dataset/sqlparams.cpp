/*
 * Scans the SQL once from left to right, copying it to the positional text and swapping each named
 * parameter for a question mark. Quoted runs, comments and double colons are tested before the
 * parameter case and copied whole, so a colon inside them never starts a name. Each branch leaves
 * the index just past what it consumed.
 */
#include "host/dataset/sqlparams.h"

namespace host {

namespace {

bool startsName(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool inName(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

SqlParams SqlParams::parse(const QString &sql)
{
    SqlParams result;
    QString &out = result.positional;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A literal or a quoted name runs to its closing quote; a doubled quote is an escape.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // In 'it''s' the pair is skipped and the scan goes on to the last quote; an
                    // unclosed literal runs to the end of the text.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            // Both colons go at once; otherwise the second one in ::text would start a parameter.
            out += QStringLiteral("::");
            i += 2;
        } else if (c == u':' && i + 1 < n && startsName(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && inName(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            result.occurrences.append(name);
            // With :Id and later :ID, occurrences gets both spellings while names keeps only Id.
            if (!result.names.contains(name, Qt::CaseInsensitive))
                result.names.append(name);
            out += u'?';
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return result;
}

} // namespace host
