#pragma once

#include "server/appserver/sqldialect.h"
#include "server/appserver/testeprodfilter.h"

#include <QString>
#include <QVariantList>

namespace server {

// The SELECT of a test list: every field of cdsTesteProd in field order, the tests of the filter,
// ordered by number. Lists are read from CodeListTable, which must hold them.
class TesteProdQuery
{
public:
    // rowsInNumberOrder: the table holds the tests in number order (see SqliteTableOrder).
    static QString sql(const SqlDialect &dialect, const TesteProdFilter &filter,
                       bool rowsInNumberOrder = false);
    // True when the plan of sql() walks the whole table if its rows are in number order.
    static bool canWalkTable(const SqlDialect &dialect, const TesteProdFilter &filter);
    // The count of the same rows, with the same values.
    static QString countSql(const SqlDialect &dialect, const TesteProdFilter &filter);
    // The values to bind, in the order of the text's placeholders.
    static QVariantList values(const SqlDialect &dialect, const TesteProdFilter &filter);

private:
    static QString build(const SqlDialect &dialect, const TesteProdFilter &filter, bool counting,
                         bool rowsInNumberOrder);
};

} // namespace server
