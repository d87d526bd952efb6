#pragma once

#include "server/appserver/pgstatement.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <memory>

namespace server {

// A SELECT read through a PostgreSQL cursor a batch at a time, inside the call's transaction
// (which closes it): the client library then holds one batch, never the whole result, and the
// planner favours plans whose first rows come fast.
class PgCursor
{
public:
    static constexpr int BatchRows = 2000;

    PgCursor(QSqlDatabase &db, const QString &sql, const QVariantList &values);

    bool next();
    // The current row, in the batch that holds it.
    const PgStatement &row() const { return *m_batch; }

private:
    QSqlDatabase &m_db;
    std::unique_ptr<PgStatement> m_batch;
    bool m_last = false;
};

} // namespace server
