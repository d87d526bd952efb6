#include "server/appserver/testlist.h"

#include "server/appserver/calltransaction.h"
#include "server/appserver/codelisttable.h"
#include "server/appserver/packetrows.h"
#include "server/appserver/pgstatement.h"
#include "server/appserver/sqlitestatement.h"
#include "server/appserver/testeprodquery.h"
#include "wire/fieldlists.h"
#include "wire/packetwriter.h"

namespace server {

QByteArray TestList::run(CallContext &context, const TesteProdFilter &filter)
{
    Database &db = context.db;
    CallTransaction transaction(db, CallTransaction::Mode::Read);
    if (filter.brands)
        CodeListTable::fill(db, CodeListTable::Brands, *filter.brands);
    if (filter.numbers)
        CodeListTable::fill(db, CodeListTable::Numbers, *filter.numbers);
    wire::PacketWriter writer(wire::testeProdFields());
    TestNumberList shown;
    const QString sql = TesteProdQuery::sql(db.dialect(), filter);
    const QVariantList values = TesteProdQuery::values(db.dialect(), filter);
    // SQLite and PostgreSQL are read through their own interfaces, Firebird through Qt SQL.
    const auto read = [&](auto &rows) {
        while (rows.next()) {
            PacketRows::add(rows, writer);
            shown.append(rows.text(0)); // NRTESTEPROD, the first field
        }
    };
    switch (db.dialect().kind()) {
    case SqlDialect::Kind::Sqlite: {
        SqliteStatement rows(db.connection(), sql, values);
        read(rows);
        break;
    }
    case SqlDialect::Kind::PostgreSql: {
        PgStatement rows(db.connection(), sql, values);
        read(rows);
        break;
    }
    case SqlDialect::Kind::Firebird: {
        QSqlQuery query = db.run(sql, values);
        while (query.next()) {
            PacketRows::add(query, writer);
            shown.append(query.value(0).toString());
        }
        break;
    }
    }
    transaction.commit();
    context.session.shownTests = std::move(shown);
    return writer.finish();
}

} // namespace server
