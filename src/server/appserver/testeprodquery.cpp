#include "server/appserver/testeprodquery.h"

#include "server/appserver/codelisttable.h"
#include "server/appserver/testeprodcolumns.h"

namespace server {

QString TesteProdQuery::sql(const SqlDialect &dialect, const TesteProdFilter &filter)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %3 <= ?")
                      .arg(TesteProdColumns::selectList(), TesteProdColumns::from(),
                           dialect.byCode(QStringLiteral("P.CDARVPROD")));
    if (filter.hasFirstDay())
        sql += QStringLiteral(" AND T.DTTESTE >= ?");
    if (filter.hasLastDay())
        sql += QStringLiteral(" AND T.DTTESTE <= ?");
    if (!filter.approval.isEmpty())
        sql += QStringLiteral(" AND T.IDMARCAPRTES = ?");
    if (filter.brands)
        sql += QStringLiteral(" AND T.CDMARCA IN (%1)")
                   .arg(CodeListTable::codes(CodeListTable::Brands));
    if (filter.numbers)
        sql += QStringLiteral(" AND T.NRTESTEPROD IN (%1)")
                   .arg(CodeListTable::codes(CodeListTable::Numbers));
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
