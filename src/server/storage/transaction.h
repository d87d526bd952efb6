#pragma once

#include <QSqlDatabase>

namespace server {

// One database transaction: begun on construction, rolled back on destruction unless committed,
// so that a failure on any way out changes nothing.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    QSqlDatabase &m_db;
    bool m_open = false;
};

} // namespace server
