/*
 * Declares a PostgreSQL cursor for a SELECT and walks its rows in fetched batches; the fixed name
 * allows one open cursor per connection.
 */
#include "server/appserver/pgcursor.h"

namespace server {

namespace {

const QString CursorName = QStringLiteral("KRD_LISTA");

} // namespace

PgCursor::PgCursor(QSqlDatabase &db, const QString &sql, const QVariantList &values) : m_db(db)
{
    PgStatement(db, QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR %2").arg(CursorName, sql),
                values);
}

bool PgCursor::next()
{
    if (m_batch && m_batch->next())
        return true;
    if (m_last)
        return false;
    m_batch.reset(); // the batch before is freed before the next one is fetched
    m_batch = std::make_unique<PgStatement>(
        m_db, QStringLiteral("FETCH %1 FROM %2").arg(BatchRows).arg(CursorName), QVariantList());
    // A short batch ends the result: 4500 rows come as 2000, 2000 and 500; exactly 4000 need a
    // third, empty fetch.
    m_last = m_batch->rowCount() < BatchRows;
    return m_batch->next();
}

} // namespace server
