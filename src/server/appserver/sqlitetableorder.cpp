#include "server/appserver/sqlitetableorder.h"

#include "server/appserver/sqlitestatement.h"
#include "server/storage/dbfailure.h"

#include <QSqlError>
#include <sqlite3.h>

namespace server {

namespace {

// What the last walk on one connection found, and the state of the database it saw: what other
// connections had committed (data_version) and what this one had changed (total_changes).
struct Seen
{
    qint64 dataVersion = -1;
    qint64 ownChanges = -1;
    bool inOrder = false;
};

constexpr char SeenFunction[] = "krd_tests_order_seen";

void seenAddress(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3_result_int64(context, qint64(reinterpret_cast<quintptr>(sqlite3_user_data(context))));
}

void forget(void *seen)
{
    delete static_cast<Seen *>(seen);
}

[[noreturn]] void fail(sqlite3 *handle)
{
    throw DbFailure(
        QSqlError(QString::fromUtf8(sqlite3_errmsg(handle)), {}, QSqlError::StatementError), {});
}

// The connection's own record. A function registered on the connection holds it, so it goes when
// the connection closes, and a connection opened again (even at the same address) has none.
Seen &seenOn(QSqlDatabase &db)
{
    sqlite3 *handle = SqliteStatement::handleOf(db);
    sqlite3_stmt *statement = nullptr;
    const QByteArray sql = QByteArray("SELECT ") + SeenFunction + "()";
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr) ==
        SQLITE_OK) {
        Seen *seen = nullptr;
        if (sqlite3_step(statement) == SQLITE_ROW)
            seen = reinterpret_cast<Seen *>(quintptr(sqlite3_column_int64(statement, 0)));
        sqlite3_finalize(statement);
        if (seen)
            return *seen;
        fail(handle);
    }
    auto *seen = new Seen;
    if (sqlite3_create_function_v2(handle, SeenFunction, 0, SQLITE_UTF8 | SQLITE_DIRECTONLY, seen,
                                   seenAddress, nullptr, nullptr, forget) != SQLITE_OK)
        fail(handle); // the function's destructor has freed seen
    return *seen;
}

qint64 single(QSqlDatabase &db, const QString &sql)
{
    SqliteStatement value(db, sql, {});
    return value.next() ? value.integer(0) : -1;
}

// A walk of the key alone (it holds the number and the row), which stops at the first row out of
// order: about a tenth of a second for a million tests in order.
bool walkInNumberOrder(QSqlDatabase &db)
{
    SqliteStatement rows(db, QStringLiteral("SELECT ROWID FROM TESTEPROD ORDER BY NRTESTEPROD"),
                         {});
    qint64 last = 0;
    bool first = true;
    while (rows.next()) {
        const qint64 row = rows.integer(0);
        if (!first && row <= last)
            return false;
        last = row;
        first = false;
    }
    return true;
}

} // namespace

// The walk is made again only when the database may have changed since the last one on this
// connection: a commit by any other connection, or any change by this one.
bool SqliteTableOrder::testsInNumberOrder(QSqlDatabase &db)
{
    Seen &seen = seenOn(db);
    // Read in the caller's transaction: the version is that of the rows it reads.
    const qint64 dataVersion = single(db, QStringLiteral("PRAGMA data_version"));
    const qint64 ownChanges = single(db, QStringLiteral("SELECT total_changes()"));
    if (dataVersion >= 0 && dataVersion == seen.dataVersion && ownChanges == seen.ownChanges)
        return seen.inOrder;
    const bool inOrder = walkInNumberOrder(db);
    seen = {dataVersion, ownChanges, inOrder};
    return inOrder;
}

} // namespace server
