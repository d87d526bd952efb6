#include "server/appserver/database.h"

#include "server/appserver/codelisttable.h"
#include "server/appserver/dbfailure.h"
#include "server/appserver/logging.h"
#include "wire/databaseerror.h"
#include "wire/wireerror.h"

#include <QSqlError>
#include <sqlite3.h>

namespace server {

namespace {

// Per SQLite connection of the server: writers of other processes are waited for this long before
// a call fails. No memory map: it made the close of a connection slow enough for the lock of the
// next one to be lost, and reading through it gained little.
const char *const SqliteSettings[] = {
    "PRAGMA busy_timeout = 60000",
};

} // namespace

void Database::prepareProcess()
{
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
    forget();
    try {
        m_db = wire::openDatabase(m_url, m_name);
    } catch (const wire::DatabaseError &error) {
        qCWarning(lcDb).noquote() << error.message();
        throw wire::WireError(wire::errc::Db,
                              QStringLiteral("O servidor de aplicação não conseguiu conectar ao "
                                             "banco de dados. Tente de novo em instantes; se o "
                                             "erro continuar, avise o suporte."));
    }
    if (m_url.kind == wire::DatabaseUrl::Kind::Sqlite) {
        QSqlQuery query(m_db);
        for (const char *setting : SqliteSettings) {
            if (!query.exec(QString::fromLatin1(setting)))
                fail(query.lastError(), QString::fromLatin1(setting));
        }
    }
    CodeListTable::createForSession(m_db);
    return m_db;
}

QSqlQuery Database::prepare(const QString &sql)
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query.lastError(), sql);
    return query;
}

void Database::exec(QSqlQuery &query)
{
    if (!query.exec())
        fail(query.lastError(), query.lastQuery());
}

bool Database::next(QSqlQuery &query)
{
    if (query.next())
        return true;
    if (query.lastError().type() != QSqlError::NoError)
        fail(query.lastError(), query.lastQuery());
    return false;
}

void Database::execute(const QString &sql)
{
    QSqlQuery query(connection());
    if (!query.exec(sql))
        fail(query.lastError(), sql);
}

QSqlQuery Database::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    exec(query);
    return query;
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
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void Database::fail(const QSqlError &error, const QString &statement)
{
    throw DbFailure(error, statement);
}

} // namespace server
