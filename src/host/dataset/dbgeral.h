#pragma once

#include "wire/databaseurl.h"

#include <QSqlDatabase>
#include <QString>

namespace host {

// The host's shared database connection dtmDBGeral: the Qt SQL connection named "dtmDBGeral"
// on which the host queries read products, brands, suppliers and dish types. Its kind tells a
// query which of its SQL texts to run. One instance per process, held in this library so that
// the host program and the module share it.
class DbGeral
{
public:
    static const QString ConnectionName; // "dtmDBGeral"

    // Opens the connection, closing one opened before. Throws wire::DatabaseError (which says
    // which database, where and what to check); the connection is then closed.
    void open(const wire::DatabaseUrl &url, const QString &passwordFile = {});
    // Closes the connection; no query on it may still be alive.
    void close();

    bool isOpen() const { return m_open; }
    // The kind and URL of the open connection; throws wire::DatabaseError when it is closed.
    wire::DatabaseUrl::Kind kind() const;
    const wire::DatabaseUrl &url() const;
    QSqlDatabase database() const;

private:
    void requireOpen() const;

    wire::DatabaseUrl m_url;
    bool m_open = false;
};

DbGeral &dtmDBGeral();

} // namespace host
