#include "server/appserver/testeprodquery.h"

#include "server/appserver/codelisttable.h"
#include "server/appserver/testeprodcolumns.h"

#include <optional>

namespace server {

QString TesteProdQuery::sql(const SqlDialect &dialect, const TesteProdFilter &filter)
{
    // Listed numbers pick few tests: the plan starts from the list and reads them by key. Listed
    // brands pick many. SQLite and PostgreSQL probe the list once per test of the product range,
    // which costs the same for five codes as for ten thousand (SQLite, joined, walked every
    // product against every code); Firebird probes no faster than it scans, so there the brands
    // lead and their tests are read through the brand's index.
    std::optional<QChar> lead;
    QString leadColumn;
    if (filter.numbers) {
        lead = CodeListTable::Numbers;
        leadColumn = QStringLiteral("T.NRTESTEPROD");
    } else if (filter.brands && dialect.kind() == SqlDialect::Kind::Firebird) {
        lead = CodeListTable::Brands;
        leadColumn = QStringLiteral("T.CDMARCA");
    }
    const QString table = QStringLiteral("TESTEPROD T");
    QString sql =
        QStringLiteral("SELECT %1 FROM %2 %3 WHERE %4 >= ? AND %4 <= ?")
            .arg(TesteProdColumns::selectList(),
                 lead ? CodeListTable::leading(*lead, table, leadColumn) : table,
                 TesteProdColumns::joins(), dialect.byCode(QStringLiteral("P.CDARVPROD")));
    if (lead)
        sql += QStringLiteral(" AND ") + CodeListTable::leadingKind(*lead);
    if (filter.hasFirstDay())
        sql += QStringLiteral(" AND T.DTTESTE >= ?");
    if (filter.hasLastDay())
        sql += QStringLiteral(" AND T.DTTESTE <= ?");
    if (!filter.approval.isEmpty())
        sql += QStringLiteral(" AND T.IDMARCAPRTES = ?");
    if (filter.brands && lead != CodeListTable::Brands)
        sql += QStringLiteral(" AND ") +
               CodeListTable::listed(CodeListTable::Brands, QStringLiteral("T.CDMARCA"));
    sql += QStringLiteral(" ORDER BY T.NRTESTEPROD");
    return sql;
}

QString TesteProdQuery::countSql(const SqlDialect &dialect, const TesteProdFilter &filter)
{
    QString rows = sql(dialect, filter);
    rows.truncate(rows.lastIndexOf(QStringLiteral(" ORDER BY ")));
    return QStringLiteral("SELECT COUNT(*) FROM (%1) C").arg(rows);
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
