#pragma once

class QSqlDatabase;

namespace server {

// Whether the tests' rows lie in the table in test-number order, as tests numbered one after
// another are added. Then a walk of the table gives the list in number order with no lookup
// through the key for each row. Read in the caller's transaction, so the answer holds for its
// reads; kept per connection until the database changes.
class SqliteTableOrder
{
public:
    static bool testsInNumberOrder(QSqlDatabase &db);
};

} // namespace server
