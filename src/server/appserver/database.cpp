/*
 * Keeps one lazily opened connection: the first statement after construction, or after forget(),
 * opens it through connection(). exec() and next() take a query already prepared and use m_db as
 * it stands, so no forget() may come between them and the prepare() or run() that made the query.
 * Opening also applies the SQLite settings and creates the session's code list table, so a
 * reopened connection has both again.
 */
#include "server/appserver/database.h"

#include "server/appserver/codelisttable.h"
#include "server/appserver/logging.h"
#include "server/storage/sqlexec.h"
#include "wire/databaseerror.h"
#include "wire/wireerror.h"

#include <QSqlError>
#include <sqlite3.h>

namespace server {

namespace {

// Per SQLite connection of the server: writers of other processes are waited for this long before
// a call fails. No memory map: its unmapping made the close of a connection slow enough for the
// lock of the next one to be lost.
const char *const SqliteSettings[] = {
    "PRAGMA busy_timeout = 60000",
};

} // namespace

void Database::prepareProcess()
{
    // SQLite accepts this only before it is initialized; later it answers with an error, which is
    // logged and otherwise ignored.
    if (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK)
        qCWarning(lcDb) << "as estatísticas de memória do SQLite não puderam ser desligadas";
}

Database::Database(const wire::DatabaseUrl &url, const QString &connectionName)
    : m_url(url), m_name(connectionName), m_dialect(url.kind)
{}

Database::~Database()
{
    forget();
}

QSqlDatabase &Database::connection()
{
    if (m_db.isValid() && m_db.isOpen())
        return m_db;
    // A handle that is valid but closed still occupies its connection name, so it is dropped
    // before the name is used again.
    forget();
    try {
        m_db = wire::openDatabase(m_url, m_name);
    } catch (const wire::DatabaseError &error) {
        // The driver's message goes to the log only; the client gets the general text below.
        qCWarning(lcDb).noquote() << error.message();
        throw wire::WireError(wire::errc::Db,
                              QStringLiteral("O servidor de aplicação não conseguiu conectar ao "
                                             "banco de dados. Tente de novo em instantes; se o "
                                             "erro continuar, avise o suporte."));
    }
    if (m_url.kind == wire::DatabaseUrl::Kind::Sqlite) {
        for (const char *setting : SqliteSettings)
            server::exec(m_db, QString::fromLatin1(setting));
    }
    CodeListTable::createForSession(m_db);
    return m_db;
}

QSqlQuery Database::prepare(const QString &sql)
{
    return server::prepare(connection(), sql);
}

void Database::exec(QSqlQuery &query)
{
    server::exec(m_db, query);
}

bool Database::next(QSqlQuery &query)
{
    return server::next(m_db, query);
}

void Database::execute(const QString &sql)
{
    server::exec(connection(), sql);
}

QSqlQuery Database::run(const QString &sql, const QVariantList &values)
{
    return server::run(connection(), sql, values);
}

int Database::change(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(sql, values);
    return query.numRowsAffected();
}

bool Database::exists(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = run(sql, values);
    return next(query);
}

void Database::forget()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    // Qt wants no handle of a connection left when its name is removed, so the member is emptied
    // first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace server
