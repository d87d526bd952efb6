#include "server/appserver/testlist.h"

#include "server/appserver/calltransaction.h"
#include "server/appserver/codelisttable.h"
#include "server/appserver/packetrows.h"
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
    if (db.dialect().kind() == SqlDialect::Kind::Sqlite) {
        SqliteStatement rows(db.connection(), sql, values);
        while (rows.next()) {
            PacketRows::add(rows, writer);
            shown.append(rows.text(0)); // NRTESTEPROD, the first field
        }
    } else {
        QSqlQuery query = db.run(sql, values);
        while (query.next()) {
            PacketRows::add(query, writer);
            shown.append(query.value(0).toString());
        }
    }
    transaction.commit();
    context.session.shownTests = std::move(shown);
    return writer.finish();
}

} // namespace server
