/*
 * Runs the statement and steps to its first row inside one try, so that a lock refusal raised by
 * either call becomes ConcurrentChange, while other failures pass on unchanged.
 */
#include "server/appserver/lockedrow.h"

#include "server/appserver/concurrentchange.h"
#include "server/storage/dbfailure.h"

namespace server {

bool LockedRow::fetch(Database &db, QSqlQuery &query, const QString &conflictText)
{
    try {
        db.exec(query);
        return db.next(query);
    } catch (const DbFailure &failure) {
        if (db.dialect().classify(failure.error()) == Refusal::Concurrent)
            throw ConcurrentChange(conflictText);
        throw;
    }
}

} // namespace server
