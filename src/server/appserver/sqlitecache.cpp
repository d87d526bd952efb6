/*
 * Reaches through Qt to the SQLite handle of a connection to shrink its page cache, either at once
 * or for the lifetime of a guard object. Both ways ask sqliteOf() first, and a null from it, for a
 * closed connection or another engine, makes them do nothing.
 */
#include "server/appserver/sqlitecache.h"

#include "server/appserver/logging.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>
#include <malloc.h>
#include <sqlite3.h>

namespace server {

namespace {

sqlite3 *sqliteOf(QSqlDatabase &db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant stores the pointer itself, so constData() points to a pointer.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

void releaseSqliteCache(QSqlDatabase &db)
{
    sqlite3 *sqlite = sqliteOf(db);
    if (!sqlite)
        return;
    sqlite3_db_release_memory(sqlite);
    // The pages freed lie among the thread's other memory, which the allocator would keep.
    malloc_trim(0);
}

SmallSqliteCache::SmallSqliteCache(QSqlDatabase &db) : m_db(db)
{
    if (!sqliteOf(m_db))
        return;
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA cache_size")) || !query.next()) {
        qCWarning(lcDb) << "o tamanho do cache do SQLite não pôde ser lido";
        return;
    }
    // Kept for the destructor: with -2000 read here, -256 is in force meanwhile and -2000 comes
    // back. Zero doubles as the mark for nothing to restore, also after a failure.
    m_before = query.value(0).toLongLong();
    // A negative size is in KiB.
    if (m_before == 0 || !query.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(Bytes / 1024))) {
        qCWarning(lcDb) << "o cache do SQLite não pôde ser reduzido para a lista em partes";
        m_before = 0;
    }
}

SmallSqliteCache::~SmallSqliteCache()
{
    // The connection may have been closed while this object lived.
    if (m_before == 0 || !sqliteOf(m_db))
        return;
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_before)))
        qCWarning(lcDb) << "o cache do SQLite não pôde voltar ao tamanho de antes";
}

} // namespace server
