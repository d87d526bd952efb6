#include "server/appserver/testeprodcount.h"

#include "server/appserver/database.h"
#include "server/appserver/testeprodquery.h"

#include <QSqlQuery>

namespace server {

namespace {

qint64 firstNumber(QSqlQuery query)
{
    return query.next() ? query.value(0).toLongLong() : qint64(-1);
}

// Bounded by nothing but products and approval.
bool byProductsAndApprovalOnly(const TesteProdFilter &filter)
{
    return !filter.brands && !filter.numbers && !filter.hasFirstDay() && !filter.hasLastDay();
}

} // namespace

// Every test has its product (a declared key, enforced by every connection), so when no product
// lies outside the range the join drops no test and the tests are counted alone, through the
// approval's index: a few milliseconds, where the join reads every test's row. The products
// outside the range are found through their code's index.
qint64 TesteProdCount::run(Database &db, const TesteProdFilter &filter)
{
    const SqlDialect &dialect = db.dialect();
    if (byProductsAndApprovalOnly(filter)) {
        const QString code = dialect.byCode(QStringLiteral("P.CDARVPROD"));
        const QString outside =
            QStringLiteral("SELECT COUNT(*) FROM PRODUTO P WHERE %1 < ? OR %1 > ?").arg(code);
        if (firstNumber(db.run(outside, {filter.firstProduct, filter.lastProduct})) == 0) {
            if (filter.approval.isEmpty())
                return firstNumber(db.run(QStringLiteral("SELECT COUNT(*) FROM TESTEPROD")));
            return firstNumber(
                db.run(QStringLiteral("SELECT COUNT(*) FROM TESTEPROD WHERE IDMARCAPRTES = ?"),
                       {filter.approval}));
        }
    }
    return firstNumber(
        db.run(TesteProdQuery::countSql(dialect, filter), TesteProdQuery::values(dialect, filter)));
}

} // namespace server
