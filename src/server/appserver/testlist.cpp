/*
 * Runs a test list from its filter to the finished packet, inside one read transaction. The code
 * lists are stored first, then the statement is built and its rows go one by one to the ListParts
 * writer, through the reader that suits the database. The numbers of the rows are gathered on the
 * way and handed to the session at the end.
 */
#include "server/appserver/testlist.h"

#include "server/appserver/codelisttable.h"
#include "server/appserver/listparts.h"
#include "server/appserver/packetrows.h"
#include "server/appserver/pgcursor.h"
#include "server/appserver/sqlitestatement.h"
#include "server/appserver/sqlitetableorder.h"
#include "server/appserver/testeprodcount.h"
#include "server/appserver/testeprodquery.h"
#include "server/storage/transaction.h"
#include "wire/fieldlists.h"

namespace server {

QByteArray TestList::run(CallContext &context, const TesteProdFilter &filter)
{
    Database &db = context.db;
    Transaction transaction(db.connection(), Transaction::Mode::Read);
    // Both the list's statement and its count read the codes from this table, so it must be filled
    // before either runs.
    if (filter.brands)
        CodeListTable::fill(db, CodeListTable::Brands, *filter.brands);
    if (filter.numbers)
        CodeListTable::fill(db, CodeListTable::Numbers, *filter.numbers);
    TestNumberList shown;
    // canWalkTable() is true only on SQLite, and being asked first it keeps the table order check
    // from running on another database.
    const bool rowsInNumberOrder = TesteProdQuery::canWalkTable(db.dialect(), filter) &&
                                   SqliteTableOrder::testsInNumberOrder(db.connection());
    const QString sql = TesteProdQuery::sql(db.dialect(), filter, rowsInNumberOrder);
    const QVariantList values = TesteProdQuery::values(db.dialect(), filter);
    // Counted in the call's own transaction, so the total is that of the rows read.
    ListParts parts(
        wire::testeProdFields(), context.stream, [&] { return TesteProdCount::run(db, filter); },
        context.room);
    // SQLite and PostgreSQL are read through their own interfaces, Firebird through Qt SQL.
    switch (db.dialect().kind()) {
    case SqlDialect::Kind::Sqlite: {
        SqliteStatement rows(db.connection(), sql, values);
        while (rows.next()) {
            // In all three loops rowDone() comes after the row is written and its number is noted,
            // closing one row before the next is read.
            PacketRows::add(rows, parts.writer());
            shown.append(rows.text(0)); // NRTESTEPROD, the first field
            parts.rowDone();
        }
        break;
    }
    case SqlDialect::Kind::PostgreSql: {
        PgCursor rows(db.connection(), sql, values);
        while (rows.next()) {
            PacketRows::add(rows.row(), parts.writer());
            shown.append(rows.row().text(0));
            parts.rowDone();
        }
        break;
    }
    case SqlDialect::Kind::Firebird: {
        QSqlQuery query = db.run(sql, values);
        while (db.next(query)) {
            PacketRows::add(query, parts.writer());
            shown.append(query.value(0).toString());
            parts.rowDone();
        }
        break;
    }
    }
    QByteArray result = parts.finish();
    transaction.commit();
    // Replaced only after the commit: a list that fails midway throws before this, and the session
    // keeps the numbers it had.
    context.session.shownTests = std::move(shown);
    return result;
}

} // namespace server
