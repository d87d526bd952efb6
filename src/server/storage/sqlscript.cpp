/*
 * Cuts a script into statements in one pass over its characters. At each position it tries
 * comments first, then quoted text, then the terminator, and otherwise copies the character into
 * the current statement. That order keeps a terminator inside a comment or a quoted text from
 * ending a statement.
 */
#include "server/storage/sqlscript.h"

#include <QRegularExpression>

namespace server {

namespace {

// "SET TERM x" (the statement in which a script changes its terminator), or nothing.
QString newTerminator(const QString &statement)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = setTerm.match(statement);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QStringList SqlScript::split(const QString &script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    // Ends the current statement. Blank ones are dropped, and a SET TERM only changes the
    // terminator and is not returned: after "SET TERM ^ ;" statements end at "^", until "SET TERM
    // ; ^" brings ";" back.
    const auto finish = [&] {
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty())
            return;
        const QString changed = newTerminator(statement);
        if (!changed.isEmpty())
            terminator = changed;
        else
            statements.append(statement);
    };

    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < n ? script.at(i + 1) : QChar();
        if (c == u'-' && next == u'-') {
            // Stops at the line break without consuming it, so the words on either side of the
            // comment stay apart.
            while (i < n && script.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            current += u' ';
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside the text is part of it and simply runs on.
            qsizetype end = script.indexOf(c, i + 1);
            // A quote that is never closed runs to the end of the script.
            end = end < 0 ? n : end + 1;
            current += QStringView(script).mid(i, end - i);
            i = end;
            continue;
        }
        if (QStringView(script).mid(i).startsWith(terminator)) {
            finish();
            i += terminator.size();
            continue;
        }
        current += c;
        ++i;
    }
    // The last statement may lack a terminator.
    finish();
    return statements;
}

} // namespace server
