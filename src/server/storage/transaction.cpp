/*
 * Ties a database transaction to the lifetime of an object and, for writers, to a turn in
 * WriterQueue. The constructor takes the turn and then begins; commit() or the destructor ends the
 * transaction and then gives the turn back.
 */
#include "server/storage/transaction.h"

#include "server/storage/dbfailure.h"
#include "server/storage/sqlexec.h"
#include "wire/databaseurl.h"

#include <QLoggingCategory>
#include <QSqlError>

namespace server {

namespace {

// The server's category of database messages.
Q_LOGGING_CATEGORY(lcTransaction, "krd.server.db", QtInfoMsg)

bool queues(wire::DatabaseUrl::Kind kind, Transaction::Mode mode)
{
    using Kind = wire::DatabaseUrl::Kind;
    switch (mode) {
    case Transaction::Mode::Read:
        return false;
    case Transaction::Mode::Write:
        return kind != Kind::PostgreSql;
    case Transaction::Mode::WriteUnqueued:
        return kind == Kind::Sqlite;
    }
    return true;
}

} // namespace

Transaction::Transaction(QSqlDatabase &db, Mode mode)
    : m_db(db), m_sqlite(wire::kindOf(db) == wire::DatabaseUrl::Kind::Sqlite)
{
    // Queuing comes before BEGIN, so a waiting writer holds no transaction, and on Firebird its
    // snapshot starts after the writer before it has finished.
    if (queues(wire::kindOf(db), mode))
        m_writer = WriterQueue::enter();
    if (m_sqlite)
        exec(m_db,
             mode == Mode::Read ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    else if (!m_db.transaction())
        throw DbFailure(m_db, m_db.lastError(), QStringLiteral("BEGIN"));
    // If BEGIN throws, the destructor does not run, but the member m_writer is still destroyed and
    // gives the turn back.
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    // SQLite's ROLLBACK is sent as a statement, like its BEGIN, past the driver's own bookkeeping.
    if (m_sqlite) {
        QSqlQuery query(m_db);
        // A failure is only logged, since a destructor must not throw.
        if (!query.exec(QStringLiteral("ROLLBACK")))
            qCWarning(lcTransaction).noquote() << "ROLLBACK falhou:" << query.lastError().text();
    } else if (!m_db.rollback()) {
        qCWarning(lcTransaction).noquote() << "ROLLBACK falhou:" << m_db.lastError().text();
    }
}

void Transaction::commit()
{
    if (m_sqlite)
        exec(m_db, QStringLiteral("COMMIT"));
    else if (!m_db.commit())
        throw DbFailure(m_db, m_db.lastError(), QStringLiteral("COMMIT"));
    // Reached only after a successful commit; when it throws, m_open stays true and the destructor
    // rolls back.
    m_open = false;
    m_writer.release();
}

} // namespace server
