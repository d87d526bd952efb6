#pragma once

#include "serverprocess.h"
#include "testclient.h"
#include "testdatabase.h"

#include <QString>
#include <QTest>
#include <memory>

// What the server suites share: a fresh database of one kind holding the fixture, and a real
// server on it.
class Harness
{
public:
    using Kind = TestDatabase::Kind;

    static const QString TesteProd; // "KRD00900.rdmTesteProd"
    static const QString QualidFornec;

    explicit Harness(Kind kind) : m_kind(kind) {}

    Kind kind() const { return m_kind; }
    // Makes the database and starts the server; false with the reason when the kind cannot run
    // here (skip) — a failure to start the server is reported through *failure instead.
    bool setUp(QString *skipReason, QString *failure, const QStringList &serverArguments = {});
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

private:
    Kind m_kind;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<ServerProcess> m_server;
};

// Runs the suite once per database kind (kinds without a server QSKIP in initTestCase).
template <typename Suite> int runForEveryKind(int argc, char **argv)
{
    int status = 0;
    for (const Harness::Kind kind :
         {Harness::Kind::Sqlite, Harness::Kind::PostgreSql, Harness::Kind::Firebird}) {
        Suite suite(kind);
        status |= QTest::qExec(&suite, argc, argv);
    }
    return status;
}
