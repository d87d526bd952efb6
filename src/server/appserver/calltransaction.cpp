/*
 * Begins and ends a transaction with SQL text on SQLite, since Qt's transaction() cannot ask for
 * BEGIN IMMEDIATE, and through the driver elsewhere. m_open, set once the begin succeeded, tells
 * the destructor whether to roll back.
 */
#include "server/appserver/calltransaction.h"

#include "server/appserver/dbfailure.h"
#include "server/appserver/logging.h"

#include <QSqlError>

namespace server {

namespace {

bool isSqlite(const Database &db)
{
    return db.dialect().kind() == SqlDialect::Kind::Sqlite;
}

// The writers of this process, one at a time, on SQLite and Firebird (the server opens one
// database).
std::mutex writers;

bool queuesWriters(const Database &db)
{
    return db.dialect().kind() != SqlDialect::Kind::PostgreSql;
}

} // namespace

CallTransaction::CallTransaction(Database &db, Mode mode) : m_db(db)
{
    // Locked before BEGIN. If that throws, the member's own destructor frees the mutex, though
    // ~CallTransaction() does not run.
    if (mode == Mode::Write && queuesWriters(m_db))
        m_writer = std::unique_lock(writers);
    if (isSqlite(m_db)) {
        m_db.execute(mode == Mode::Write ? QStringLiteral("BEGIN IMMEDIATE")
                                         : QStringLiteral("BEGIN"));
    } else if (!m_db.connection().transaction()) {
        throw DbFailure(m_db.connection().lastError(), QStringLiteral("BEGIN"));
    }
    m_open = true;
}

CallTransaction::~CallTransaction()
{
    // Still open after a COMMIT that threw, which is then rolled back. m_writer is released after
    // this body, so the next writer starts after the rollback.
    if (!m_open)
        return;
    if (isSqlite(m_db)) {
        QSqlQuery query(m_db.connection());
        if (!query.exec(QStringLiteral("ROLLBACK")))
            qCWarning(lcDb).noquote() << "ROLLBACK falhou:" << query.lastError().text();
    } else if (!m_db.connection().rollback()) {
        qCWarning(lcDb).noquote() << "ROLLBACK falhou:" << m_db.connection().lastError().text();
    }
}

void CallTransaction::commit()
{
    if (isSqlite(m_db)) {
        m_db.execute(QStringLiteral("COMMIT"));
    } else if (!m_db.connection().commit()) {
        throw DbFailure(m_db.connection().lastError(), QStringLiteral("COMMIT"));
    }
    m_open = false;
    // Readers and PostgreSQL hold no lock, and unlock() would throw for them.
    if (m_writer.owns_lock())
        m_writer.unlock();
}

} // namespace server
