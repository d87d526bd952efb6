#pragma once

#include "server/appserver/database.h"

#include <QSqlQuery>
#include <QString>

namespace server {

// The one row of a locking read (SELECT … FOR UPDATE / WITH LOCK), prepared with its values bound.
// A lock refused because another transaction holds the row is a concurrent change, thrown as
// ConcurrentChange with the message for the user, so that the call runs again; Firebird reports it
// only when the row is fetched, where it would otherwise look like a row that is not there.
class LockedRow
{
public:
    // Runs the query; true with the query on the row, false when there is no such row.
    static bool fetch(Database &db, QSqlQuery &query, const QString &conflictText);
};

} // namespace server
