#pragma once

#include "../../support/serverprocess.h"
#include "../../support/testdatabase.h"
#include "testclient.h"

#include <QString>
#include <QTest>
#include <QVariantList>
#include <memory>

// What the server suites share: a fresh database of one kind holding the fixture, and a real
// server on it.
using testsupport::ServerProcess;
using testsupport::TestDatabase;

class Harness
{
public:
    using Kind = TestDatabase::Kind;

    static const QString TesteProd; // "KRD00900.rdmTesteProd"
    static const QString QualidFornec;

    explicit Harness(Kind kind) : m_kind(kind) {}

    Kind kind() const { return m_kind; }
    // A fresh database of the kind with the schema (null, with the reason, when it cannot be made).
    static std::unique_ptr<TestDatabase> makeDatabase(Kind kind, QString *failure);
    // Makes the database and starts the server; false with the reason when either failed.
    bool setUp(QString *failure, const QStringList &serverArguments = {});
    // Back to the fixture alone.
    void reset();
    // The server again, on the same database (after a kill, say).
    bool restart(QString *failure, const QStringList &serverArguments = {});

    TestDatabase &database() { return *m_database; }
    ServerProcess &server() { return *m_server; }
    // For a failed test: the end of the server's log, to see why.
    void showLogOnFailure();
    // A client greeted on the module (null when the greeting failed).
    std::unique_ptr<TestClient> connect(const QString &module = TesteProd);
    // The first column of the first row that the query, run straight on the database, answers
    // (a count, say); -1 when it fails or answers no row.
    qint64 count(const QString &sql, const QVariantList &values = {});

private:
    Kind m_kind;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<ServerProcess> m_server;
};

// Runs the suite once per database kind configured here: SQLite always, PostgreSQL and Firebird
// when KRD_TEST_PG_URL / KRD_TEST_FB_URL name a server (a kind not configured is reported and
// left out; one configured but not usable fails).
template <typename Suite> int runForEveryKind(int argc, char **argv)
{
    int status = 0;
    for (const Harness::Kind kind :
         {Harness::Kind::Sqlite, Harness::Kind::PostgreSql, Harness::Kind::Firebird}) {
        QString reason;
        if (!TestDatabase::configured(kind, &reason)) {
            qInfo("%s: %s; a suíte não roda nele.", qPrintable(TestDatabase::tag(kind)),
                  qPrintable(reason));
            continue;
        }
        Suite suite(kind);
        status |= QTest::qExec(&suite, argc, argv);
    }
    return status;
}
