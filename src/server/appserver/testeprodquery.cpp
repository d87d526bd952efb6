#include "server/appserver/testeprodquery.h"

#include "server/appserver/codelisttable.h"
#include "server/appserver/testeprodcolumns.h"

namespace server {

QString TesteProdQuery::sql(const SqlDialect &dialect, const TesteProdFilter &filter)
{
    // Listed numbers pick few tests: joined, the plan starts from the list and reads those tests
    // by key. Listed brands pick many: an EXISTS probe per test of the product range costs the
    // same for five codes as for ten thousand (joined, SQLite walked every product against every
    // code).
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(TesteProdColumns::selectList(), TesteProdColumns::from());
    if (filter.numbers)
        sql +=
            u' ' + CodeListTable::joined(CodeListTable::Numbers, QStringLiteral("T.NRTESTEPROD"));
    sql += QStringLiteral(" WHERE %1 >= ? AND %1 <= ?")
               .arg(dialect.byCode(QStringLiteral("P.CDARVPROD")));
    if (filter.hasFirstDay())
        sql += QStringLiteral(" AND T.DTTESTE >= ?");
    if (filter.hasLastDay())
        sql += QStringLiteral(" AND T.DTTESTE <= ?");
    if (!filter.approval.isEmpty())
        sql += QStringLiteral(" AND T.IDMARCAPRTES = ?");
    if (filter.brands)
        sql += QStringLiteral(" AND ") +
               CodeListTable::listed(CodeListTable::Brands, QStringLiteral("T.CDMARCA"));
    sql += QStringLiteral(" ORDER BY T.NRTESTEPROD");
    return sql;
}

QVariantList TesteProdQuery::values(const SqlDialect &dialect, const TesteProdFilter &filter)
{
    // Product bounds are bound as given, also when empty: the empty text is a bound too.
    QVariantList values{filter.firstProduct, filter.lastProduct};
    // Dates have no time of day: the fraction of a bound is dropped.
    if (filter.hasFirstDay())
        values.append(dialect.date(filter.firstDay));
    if (filter.hasLastDay())
        values.append(dialect.date(filter.lastDay));
    if (!filter.approval.isEmpty())
        values.append(filter.approval);
    return values;
}

} // namespace server
