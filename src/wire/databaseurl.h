#pragma once

#include <QSqlDatabase>
#include <QString>

namespace wire {

// Where the shared database lives, written as a URL:
//
//   sqlite:PATH                         a database file (":memory:" for a private one)
//   postgresql://USER@HOST:PORT/DB      a PostgreSQL database ("postgres://" is taken too)
//   firebird://USER@HOST:PORT/PATH      a Firebird database: PATH is handed to the server as
//                                       written, an alias or a path; an absolute path therefore
//                                       starts with a second slash:
//                                       firebird://SYSDBA@h:3050//srv/krd.fdb
//
// USER@ and :PORT may be left out (the driver's default user and port). HOST may be an IPv6
// address in brackets. A password is never part of a URL: it comes from PGPASSWORD or
// ISC_PASSWORD, or from a password file; a URL that carries one is refused.
struct DatabaseUrl
{
    enum class Kind
    {
        Sqlite,
        PostgreSql,
        Firebird
    };

    Kind kind = Kind::Sqlite;
    QString host;
    int port = -1; // -1: the driver's default
    QString user;
    QString database; // SQLite file, PostgreSQL database name, Firebird path or alias

    // Throws DatabaseError with a Portuguese message naming what is wrong; the message never
    // repeats the whole text, which might hold a password.
    static DatabaseUrl parse(const QString &text);

    QString toString() const;
    // "PostgreSQL \"krd\" em 127.0.0.1:5432 (usuário krd)", for messages.
    QString describe() const;

    bool operator==(const DatabaseUrl &) const = default;
};

// "SQLite", "PostgreSQL", "Firebird".
QString kindName(DatabaseUrl::Kind kind);
// The kind of an open connection, from its Qt driver; throws DatabaseError for other drivers.
DatabaseUrl::Kind kindOf(const QSqlDatabase &db);

enum class OpenMode
{
    Existing,      // an SQLite file that does not exist is an error, not a new empty database
    CreateMissing, // an SQLite file that does not exist is created (krd-dbtool init)
};

// Opens the database as the named Qt SQL connection: QSQLITE in WAL mode with a busy timeout and
// foreign keys on, QPSQL, or QIBASE in UTF-8. The password comes from the password file when one
// is named (its first line), else from PGPASSWORD or ISC_PASSWORD. A connection of that name must
// not exist yet. On failure nothing is left registered and DatabaseError says which database,
// where, and what to check.
QSqlDatabase openDatabase(const DatabaseUrl &url, const QString &connectionName,
                          const QString &passwordFile = {}, OpenMode mode = OpenMode::Existing);

} // namespace wire
