#pragma once

#include "wire/databaseurl.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh database of one kind with the schema, only for one test run, dropped at the end: an
// SQLite file in a temporary folder, or a new database on the PostgreSQL or Firebird server named
// by KRD_TEST_PG_URL / KRD_TEST_FB_URL (suites run in parallel, so each gets its own).
class TestDatabase
{
public:
    using Kind = wire::DatabaseUrl::Kind;

    // Whether the kind's server is named by its variable (SQLite needs none).
    static bool configured(Kind kind, QString *reason);
    // Nothing, with the reason, when the kind's server is not configured or cannot be used.
    static std::unique_ptr<TestDatabase> create(Kind kind, QString *failure);
    ~TestDatabase();

    Kind kind() const { return m_url.kind; }
    QString url() const { return m_url.toString(); }
    // The test's own connection to the database (open).
    QSqlDatabase &db() { return m_db; }

    static QString kindName(Kind kind);

private:
    TestDatabase() = default;

    QTemporaryDir m_dir;
    wire::DatabaseUrl m_url;
    wire::DatabaseUrl m_admin; // PostgreSQL: the server's database the new one is made from
    QString m_connection;
    QSqlDatabase m_db;
};
