// krd-appserver: a save sent while a large automatic registration (CadAuto) writes. On SQLite
// there is one writer at a time, so the save waits for it, and a caller that takes notices is
// told why within a second; the save then goes through and is stored. A caller that did not ask
// hears of nothing but its answer. On PostgreSQL and Firebird the save does not wait behind the
// registration, so no notice comes at all.

#include "support/fixture.h"
#include "support/harness.h"
#include "support/packets.h"
#include "wire/fieldlists.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString Plain = QStringLiteral("0000000002"); // P2/00001, no detail rows
const QString Noted = QStringLiteral("0000000003"); // the test whose note is saved meanwhile
constexpr int Large = 40000;
const QString Waiting =
    QStringLiteral("Aguardando outra gravação em andamento (cadastro automático)");

// Until a writer holds the SQLite file (its BEGIN IMMEDIATE fails at once), or time is up.
bool waitForSqliteWriter(const QString &file, int timeoutMs)
{
    const QString name = QStringLiteral("writer-probe");
    bool held = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        probe.setDatabaseName(file);
        probe.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QElapsedTimer waited;
        waited.start();
        while (probe.open() && !held && waited.elapsed() < timeoutMs) {
            QSqlQuery begin(probe);
            held = !begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
            if (!held) {
                QSqlQuery(probe).exec(QStringLiteral("ROLLBACK"));
                QTest::qWait(10);
            }
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return held;
}

} // namespace

class TstAppServerWriterWait : public QObject
{
    Q_OBJECT

public:
    explicit TstAppServerWriterWait(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    void init() { m_harness.reset(); }
    void cleanup() { m_harness.showLogOnFailure(); }

    void saveDuringAutoRegistration_data();
    void saveDuringAutoRegistration();

private:
    Harness m_harness;
};

void TstAppServerWriterWait::initTestCase()
{
    QString failure;
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    qInfo("banco de dados: %s", qPrintable(TestDatabase::tag(m_harness.kind())));
}

void TstAppServerWriterWait::saveDuringAutoRegistration_data()
{
    QTest::addColumn<bool>("asksNotices");
    QTest::newRow("caller takes notices") << true;
    QTest::newRow("caller that knows none") << false;
}

void TstAppServerWriterWait::saveDuringAutoRegistration()
{
    QFETCH(bool, asksNotices);
    const bool queued = m_harness.kind() == Harness::Kind::Sqlite;
    Fixture::addStockedProducts(m_harness.database().db(), QStringLiteral("8."), Large);
    auto registering = m_harness.connect();
    auto saving = m_harness.connect();
    QVERIFY(registering && saving);
    const qsizetype logged = m_harness.server().log().size();
    registering->sendCall("CadAuto", {Plain, "8", "8ZZZZZZZZZ", false});
    QVERIFY(m_harness.server().waitForLog(QStringLiteral("CadAuto começou"), 30000, logged));
    // Its products are settled before its writing starts.
    if (queued)
        QVERIFY(waitForSqliteWriter(m_harness.database().db().databaseName(), 30000));
    else
        QTest::qWait(200);

    const QByteArray note("{\\rtf1 gravada durante o cadastro}");
    wire::Call save{
        77,
        QStringLiteral("GravaObsTestProd"),
        {packets::changes(wire::observacaoFields(), {packets::insert({Noted, note})}), false}};
    save.notices = asksNotices;
    saving->sendFrame(wire::encodeCall(save));
    const std::optional<QByteArray> first = saving->readFrame();
    QVERIFY(first);
    wire::Reply reply = wire::decodeReply(*first);
    QCOMPARE(reply.id, 77);
    const bool noticed = !reply.notice.isEmpty();
    if (noticed) {
        QCOMPARE(reply.notice, Waiting);
        reply = saving->readReply();
    }
    QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
    QCOMPARE(reply.id, 77);
    const wire::Reply registered = registering->readReply();
    QVERIFY2(registered.ok, qPrintable(registered.errorMessage));
    QCOMPARE(registered.value().toInteger(), Large);
    if (asksNotices && queued && !noticed)
        QFAIL("o cadastramento terminou antes que a gravação esperasse");
    QCOMPARE(noticed, asksNotices && queued);

    QSqlQuery stored(m_harness.database().db());
    QVERIFY(
        stored.prepare(QStringLiteral("SELECT DSOBSTEST FROM OBSTESTPROD WHERE NRTESTEPROD = ?")));
    stored.addBindValue(Noted);
    QVERIFY(stored.exec() && stored.next());
    QCOMPARE(stored.value(0).toByteArray(), note);
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE NRTESPRDORIG = ?", {Plain}),
             Large);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return runForEveryKind<TstAppServerWriterWait>(argc, argv);
}

#include "tst_appserver_writerwait.moc"
