/*
 * Opens, closes and hands out one Qt SQL connection under a fixed name. The accessors first pass
 * requireOpen(), which throws while the connection is closed.
 */
#include "host/dataset/dbgeral.h"

#include "wire/databaseerror.h"

namespace host {

const QString DbGeral::ConnectionName = QStringLiteral("dtmDBGeral");

void DbGeral::open(const wire::DatabaseUrl &url, const QString &passwordFile)
{
    // Frees the name for the new connection; if opening throws, m_open stays false.
    close();
    wire::openDatabase(url, ConnectionName, passwordFile);
    m_url = url;
    m_open = true;
}

void DbGeral::close()
{
    m_open = false;
    if (!QSqlDatabase::contains(ConnectionName))
        return;
    // The handle is a temporary and is gone before removeDatabase(), which wants none left in use.
    QSqlDatabase::database(ConnectionName, false).close();
    QSqlDatabase::removeDatabase(ConnectionName);
}

void DbGeral::requireOpen() const
{
    if (!m_open)
        throw wire::DatabaseError(
            QStringLiteral("A conexão com o banco de dados geral (dtmDBGeral) não está aberta."));
}

wire::DatabaseUrl::Kind DbGeral::kind() const
{
    requireOpen();
    return m_url.kind;
}

const wire::DatabaseUrl &DbGeral::url() const
{
    requireOpen();
    return m_url;
}

QSqlDatabase DbGeral::database() const
{
    requireOpen();
    // With false, Qt does not try to open the connection itself.
    return QSqlDatabase::database(ConnectionName, false);
}

DbGeral &dtmDBGeral()
{
    static DbGeral instance;
    return instance;
}

} // namespace host
