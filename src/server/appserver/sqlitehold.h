#pragma once

#include "wire/databaseurl.h"

#include <QString>

namespace server {

// On SQLite, a connection of the process to the database file for as long as the object lives
// (the whole life of the server: opened after the start-up checks, closed after the last client).
//
// POSIX locks belong to the process, and closing any descriptor of a file drops all of them. While
// this connection holds its shared lock, SQLite closes the descriptors of the connections that
// clients open and close only once the process holds no lock, that is never while the server runs.
// Without it, the close of the last client's connection could drop the lock of the next one being
// opened, another program would then take itself for the file's last user and delete the write-
// ahead log the server still writes into: answered writes lost. On other kinds it does nothing.
class SqliteHold
{
public:
    // Throws wire::DatabaseError when the file cannot be opened or read.
    explicit SqliteHold(const wire::DatabaseUrl &url);
    ~SqliteHold();
    SqliteHold(const SqliteHold &) = delete;
    SqliteHold &operator=(const SqliteHold &) = delete;

private:
    QString m_name;
};

} // namespace server
