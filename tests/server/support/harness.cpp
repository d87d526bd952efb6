/*
 * Builds the surroundings of a server suite: a database with schema and fixture, a server process
 * on it, and clients greeted on a module. setUp() must come first, since the other methods use the
 * database and server it creates. Failures come back as a false or null result with a reason, so
 * the suite can report them.
 */
#include "harness.h"

#include "fixture.h"
#include "server/storage/schema.h"
#include "wire/databaseerror.h"

#include <QSqlQuery>

const QString Harness::TesteProd = QStringLiteral("KRD00900.rdmTesteProd");
const QString Harness::QualidFornec = QStringLiteral("KRD.rdmQualidFornec");

std::unique_ptr<TestDatabase> Harness::makeDatabase(Kind kind, QString *failure)
{
    auto database = std::make_unique<TestDatabase>(kind);
    if (!database->isReady()) {
        *failure = database->skipReason();
        return nullptr;
    }
    // A database error becomes a reason text here, so callers need no exception handling.
    try {
        server::Schema::create(database->db());
    } catch (const wire::DatabaseError &error) {
        *failure = error.message();
        return nullptr;
    }
    return database;
}

bool Harness::setUp(QString *failure, const QStringList &serverArguments)
{
    m_database = makeDatabase(m_kind, failure);
    if (!m_database)
        return false;
    // The data is loaded directly, before the server starts on the same database.
    Fixture::load(m_database->db());
    return restart(failure, serverArguments);
}

// The server keeps running while the rows are replaced underneath it.
void Harness::reset()
{
    Fixture::clear(m_database->db());
    Fixture::load(m_database->db());
}

bool Harness::restart(QString *failure, const QStringList &serverArguments)
{
    // The assignment destroys the previous process object, whose destructor kills a server that is
    // still running, before the new one starts.
    m_server = std::make_unique<ServerProcess>();
    if (!m_server->start(m_database->url(), serverArguments)) {
        *failure = m_server->error();
        return false;
    }
    return true;
}

std::unique_ptr<TestClient> Harness::connect(const QString &module)
{
    auto client = std::make_unique<TestClient>(m_server->port());
    if (!client->isConnected() || !client->greet(module).ok)
        return nullptr;
    return client;
}

void Harness::showLogOnFailure()
{
    // Only the last 4000 characters are shown, to keep the report readable.
    if (QTest::currentTestFailed() && m_server)
        qInfo("log do servidor:\n%s", qPrintable(m_server->log().right(4000)));
}

qint64 Harness::count(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_database->db());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toLongLong();
}
