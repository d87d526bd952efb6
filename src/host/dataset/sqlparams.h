#pragma once

#include <QString>
#include <QStringList>

namespace host {

// The named parameters (:NAME) of an SQL text, found outside string literals, quoted names and
// comments (a PostgreSQL cast such as ::text is no parameter).
struct SqlParams
{
    // The text with every parameter replaced by a positional '?'.
    QString positional;
    // The parameter of each '?', in order (a name used twice appears twice).
    QStringList occurrences;
    // Each name once, in order of first use.
    QStringList names;

    static SqlParams parse(const QString &sql);
};

} // namespace host
