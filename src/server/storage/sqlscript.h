#pragma once

#include <QString>
#include <QStringList>

namespace server {

// Splits an SQL script into its statements, as isql and psql read one: statements end at the
// terminator (";" unless "SET TERM x ;" changed it, as Firebird scripts do around procedure
// bodies); "--" and "/* */" comments are dropped; terminators inside quotes ('...', "...") do not
// count. Dollar quoting is not understood.
class SqlScript
{
public:
    static QStringList split(const QString &script);
};

} // namespace server
