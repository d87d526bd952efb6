/*
 * Translates a driver's error into a Refusal, so that callers need not know each database's codes.
 * SQLite is recognised by its message text, PostgreSQL by SQLSTATE and Firebird by number.
 */
#include "server/storage/refusal.h"

namespace server {

Refusal classify(const QSqlError &error, wire::DatabaseUrl::Kind kind)
{
    using Kind = wire::DatabaseUrl::Kind;
    if (error.type() == QSqlError::NoError)
        return Refusal::None;
    const QString code = error.nativeErrorCode();
    // Both texts are searched, so it does not matter which of them carries the engine's message.
    const QString text = error.databaseText() + u' ' + error.driverText();
    switch (kind) {
    case Kind::Sqlite:
        if (text.contains(u"UNIQUE constraint failed"))
            return Refusal::Duplicate;
        if (text.contains(u"FOREIGN KEY constraint failed"))
            return Refusal::MissingRow;
        break;
    case Kind::PostgreSql:
        if (code == u"23505")
            return Refusal::Duplicate;
        if (code == u"23503")
            return Refusal::MissingRow;
        // Serialization failure and deadlock.
        if (code == u"40001" || code == u"40P01")
            return Refusal::Concurrent;
        break;
    case Kind::Firebird:
        // SQL codes as the driver reports them, or the engine's own codes: unique key, foreign
        // key, update conflict and deadlock.
        if (code == u"-803" || code == u"335544665" || code == u"335544349")
            return Refusal::Duplicate;
        if (code == u"-530" || code == u"335544466")
            return Refusal::MissingRow;
        if (code == u"-913" || code == u"335544336" || code == u"335544451" || code == u"335545096")
            return Refusal::Concurrent;
        break;
    }
    // An error outside these groups also ends here, so None does not mean that the statement
    // succeeded.
    return Refusal::None;
}

} // namespace server
