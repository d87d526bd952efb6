#include "server/storage/transaction.h"

#include "server/storage/sqlexec.h"

namespace server {

Transaction::Transaction(QSqlDatabase &db) : m_db(db)
{
    if (!m_db.transaction())
        fail(m_db, m_db.lastError(), QStringLiteral("BEGIN"));
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit())
        fail(m_db, m_db.lastError(), QStringLiteral("COMMIT"));
    m_open = false;
}

} // namespace server
