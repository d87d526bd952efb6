#include "server/appserver/sqlitehold.h"

#include "server/storage/sqlexec.h"

#include <QSqlDatabase>

namespace server {

SqliteHold::SqliteHold(const wire::DatabaseUrl &url)
{
    if (url.kind != wire::DatabaseUrl::Kind::Sqlite)
        return;
    const QString name = QStringLiteral("krd-appserver-hold");
    QSqlDatabase db = wire::openDatabase(url, name);
    try {
        // A first read in WAL mode takes the shared lock on the file, which the connection keeps
        // until it closes.
        scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    m_name = name;
}

SqliteHold::~SqliteHold()
{
    if (m_name.isEmpty())
        return;
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace server
