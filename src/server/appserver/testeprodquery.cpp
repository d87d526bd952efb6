#include "server/appserver/testeprodquery.h"

#include "server/appserver/codelisttable.h"
#include "server/appserver/testeprodcolumns.h"

#include <optional>

namespace server {

QString TesteProdQuery::sql(const SqlDialect &dialect, const TesteProdFilter &filter,
                            bool rowsInNumberOrder)
{
    return build(dialect, filter, false, rowsInNumberOrder);
}

bool TesteProdQuery::canWalkTable(const SqlDialect &dialect, const TesteProdFilter &filter)
{
    return dialect.kind() == SqlDialect::Kind::Sqlite && !filter.numbers && !filter.brands &&
           filter.openProductRange();
}

// The count needs no order and no names: the planner is left free, and only the product's join,
// which can drop a test, is kept.
QString TesteProdQuery::countSql(const SqlDialect &dialect, const TesteProdFilter &filter)
{
    return build(dialect, filter, true, false);
}

QString TesteProdQuery::build(const SqlDialect &dialect, const TesteProdFilter &filter,
                              bool counting, bool rowsInNumberOrder)
{
    // Listed numbers pick few tests: the plan starts from the list and reads them by key. Listed
    // brands pick many. SQLite and PostgreSQL probe the list once per test of the product range,
    // which costs the same for five codes as for ten thousand (SQLite, joined, walked every
    // product against every code); Firebird probes no faster than it scans, so there the brands
    // lead and their tests are read through the brand's index.
    //
    // On SQLite an open product range (every product) is read from the tests, not the products:
    // by the listed brands when there are some (their tests through the brand's index, a list of
    // one brand then costing a fifth of five), else in number order through the key, which needs
    // no sort, so the first rows come at once. CROSS JOIN is SQLite's way of fixing that order.
    // When the table holds the tests in number order, the table itself is walked, without the
    // key's lookup for each row.
    const bool sqlite = dialect.kind() == SqlDialect::Kind::Sqlite;
    const bool fromTests = sqlite && !counting && !filter.numbers && filter.openProductRange();
    std::optional<QChar> lead;
    QString leadColumn;
    if (filter.numbers) {
        lead = CodeListTable::Numbers;
        leadColumn = QStringLiteral("T.NRTESTEPROD");
    } else if (filter.brands && (dialect.kind() == SqlDialect::Kind::Firebird || fromTests)) {
        lead = CodeListTable::Brands;
        leadColumn = QStringLiteral("T.CDMARCA");
    }
    const QString table = QStringLiteral("TESTEPROD T");
    QString from = lead ? CodeListTable::leading(*lead, table, leadColumn) : table;
    QString joins = counting ? TesteProdColumns::productJoin() : TesteProdColumns::joins();
    if (fromTests) {
        from.replace(QStringLiteral(" LEFT JOIN "), QStringLiteral(" CROSS JOIN "));
        joins.replace(QStringLiteral("JOIN PRODUTO P"), QStringLiteral("CROSS JOIN PRODUTO P"));
    }
    const bool walk = !counting && rowsInNumberOrder && canWalkTable(dialect, filter);
    if (walk)
        from += QStringLiteral(" NOT INDEXED");
    QString sql = QStringLiteral("SELECT %1 FROM %2 %3 WHERE %4 >= ? AND %4 <= ?")
                      .arg(counting ? QStringLiteral("COUNT(*)") : TesteProdColumns::selectList(),
                           from, joins, dialect.byCode(QStringLiteral("P.CDARVPROD")));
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
    if (!counting)
        sql +=
            walk ? QStringLiteral(" ORDER BY T.ROWID") : QStringLiteral(" ORDER BY T.NRTESTEPROD");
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
