#include "server/appserver/testlist.h"

#include "server/appserver/calltransaction.h"
#include "server/appserver/codelisttable.h"
#include "server/appserver/packetrows.h"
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
    {
        QSqlQuery query = db.run(TesteProdQuery::sql(db.dialect(), filter),
                                 TesteProdQuery::values(db.dialect(), filter));
        while (query.next()) {
            PacketRows::add(query, writer);
            shown.append(query.value(0).toString()); // NRTESTEPROD, the first field
        }
    }
    transaction.commit();
    context.session.shownTests = std::move(shown);
    return writer.finish();
}

} // namespace server
