#include "server/appserver/sqlitetableorder.h"

#include "server/appserver/sqlitestatement.h"

namespace server {

// A walk of the key alone (it holds the number and the row), which stops at the first row out of
// order: about a tenth of a second for a million tests in order.
bool SqliteTableOrder::testsInNumberOrder(QSqlDatabase &db)
{
    SqliteStatement rows(db, QStringLiteral("SELECT ROWID FROM TESTEPROD ORDER BY NRTESTEPROD"),
                         {});
    qint64 last = 0;
    bool first = true;
    while (rows.next()) {
        const qint64 row = rows.integer(0);
        if (!first && row <= last)
            return false;
        last = row;
        first = false;
    }
    return true;
}

} // namespace server
