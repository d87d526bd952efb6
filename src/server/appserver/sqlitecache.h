#pragma once

#include <QtGlobal>

class QSqlDatabase;

namespace server {

// Lets the page cache of an SQLite connection go, but for the pages a running statement holds:
// a connection whose call waits for its client keeps no copy of the file meanwhile. Nothing for
// the other engines.
void releaseSqliteCache(QSqlDatabase &db);

// While it lives, the page cache of an SQLite connection is kept to a few pages: a list read
// once from start to end, in parts, gains nothing from more, and many of them at once would
// hold many caches. Nothing for the other engines.
class SmallSqliteCache
{
public:
    static constexpr qint64 Bytes = 256 * 1024;

    explicit SmallSqliteCache(QSqlDatabase &db);
    ~SmallSqliteCache();
    SmallSqliteCache(const SmallSqliteCache &) = delete;
    SmallSqliteCache &operator=(const SmallSqliteCache &) = delete;

private:
    QSqlDatabase &m_db;
    qint64 m_before = 0; // the setting to restore; 0: none
};

} // namespace server
