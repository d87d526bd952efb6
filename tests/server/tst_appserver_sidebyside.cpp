// Two krd-appserver processes on one database, as behind a load balancer: what one saves the other
// reads at once, a change that crosses another server's change is refused as a conflict, and the
// yield mark follows the list of the connection that asked for it, whichever server holds it.

#include "support/fixture.h"
#include "support/harness.h"
#include "support/packets.h"
#include "wire/fieldlists.h"

#include <QTest>

namespace {

const QString GetTesteProd = QStringLiteral("GetTesteProd");
const QString GravaTesteProd = QStringLiteral("GravaTesteProd");

// The arguments of GetTesteProd by position. Only brands and numbers vary between the tests; one
// left out does not narrow the list, so filter("00001") lists a brand and filter({}, nr) finds a
// single test.
QCborArray filter(const QString &brands, const QString &numbers = {})
{
    return {"0", "ZZZZZZZZZZ", brands, numbers, 0, 99999, ""};
}

// The key as the table stores it, ten digits with zeros in front: number(2) is "0000000002".
QString number(int n)
{
    return QString::number(n).rightJustified(10, u'0');
}

QCborValue savePacket(const QList<wire::Change> &changes)
{
    return packets::changes(wire::testeProdFields(), changes);
}

// The row as this client's server gives it now, empty when the test is not found. The tests also
// use it as the "before" side of an update, so it must be read before the change it is meant to
// precede.
QCborArray testRow(TestClient &client, const QString &nr)
{
    return packets::rowOf(packets::of(client.call(GetTesteProd, filter({}, nr))), nr);
}

} // namespace

class TstAppServerSideBySide : public QObject
{
    Q_OBJECT

public:
    explicit TstAppServerSideBySide(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    // The tests count rows and name them by number, so each has to start from the harness's own
    // data and not from what the previous one saved. The second server keeps running across
    // resets.
    void init() { m_harness.reset(); }
    void cleanup() { m_harness.showLogOnFailure(); }

    void savedThroughOneReadThroughTheOther();
    void conflictAcrossServers_data();
    void conflictAcrossServers();
    void yieldListStaysWithItsConnection();

private:
    // A greeted client of the second server, or null when the greeting is refused; callers check
    // it before use.
    std::unique_ptr<TestClient> connectOther();

    Harness m_harness;
    // Started once for the whole suite. Being declared after m_harness, it is destroyed first,
    // while the harness and its database still exist.
    ServerProcess m_other;
};

void TstAppServerSideBySide::initTestCase()
{
    QString failure;
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    // Comes after setUp(), because the second server is given the address of the database the
    // harness has prepared.
    QVERIFY2(m_other.start(m_harness.database().url()), qPrintable(m_other.error()));
    qInfo("banco de dados: %s", qPrintable(TestDatabase::tag(m_harness.kind())));
}

std::unique_ptr<TestClient> TstAppServerSideBySide::connectOther()
{
    auto client = std::make_unique<TestClient>(m_other.port());
    if (!client->greet(Harness::TesteProd).ok)
        return nullptr;
    return client;
}

void TstAppServerSideBySide::savedThroughOneReadThroughTheOther()
{
    auto first = m_harness.connect();
    auto second = connectOther();
    QVERIFY(first && second);
    // The row carries no NRTESTEPROD: the number comes back as the value of the reply, and the
    // reads below go by it.
    QCborArray fresh = packets::row(wire::testeProdFields(), {{"DTTESTE", 45444.0},
                                                              {"IDMARCAPRTES", "S"},
                                                              {"CDPRODUTO", "R02"},
                                                              {"CDMARCA", "00004"},
                                                              {"NMRESPTESTE", "Ana"}});
    const wire::Reply added =
        first->call(GravaTesteProd, {savePacket({packets::insert(fresh)}), "N"});
    QVERIFY2(added.ok, qPrintable(added.errorMessage));
    const QString nr = added.value().toString();
    // Read through the second server and then sent back to it as the "before" row of the update,
    // so the change starts from what that server itself showed.
    const QCborArray seen = testRow(*second, nr);
    QVERIFY2(!seen.isEmpty(), "o outro servidor não vê o teste incluído");
    QCOMPARE(
        packets::value(packets::of(second->call(GetTesteProd, filter({}, nr))), 0, "NMRESPTESTE")
            .toString(),
        QStringLiteral("Ana"));

    // And back: a change through the second is what the first reads next.
    const QCborArray changed =
        packets::with(wire::testeProdFields(), seen, {{"NMRESPTESTE", "Bruno"}});
    const wire::Reply saved =
        second->call(GravaTesteProd, {savePacket({packets::update(seen, changed)}), "N"});
    QVERIFY2(saved.ok, qPrintable(saved.errorMessage));
    QCOMPARE(
        packets::value(packets::of(first->call(GetTesteProd, filter({}, nr))), 0, "NMRESPTESTE")
            .toString(),
        QStringLiteral("Bruno"));
    // Still one row with this number: the update changed the test and did not add a copy.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE NRTESTEPROD = ?", {nr}), 1);
}

void TstAppServerSideBySide::conflictAcrossServers_data()
{
    // The field the other client changes first; this client changes NMRESPTESTE in both rows. The
    // outcome is the reply this client should get, "ok" or the error code.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("same field") << "NMRESPTESTE"
                                << "conflict";
    QTest::newRow("other field") << "NMFABROPCTES"
                                 << "ok";
}

void TstAppServerSideBySide::conflictAcrossServers()
{
    QFETCH(QString, field);
    QFETCH(QString, outcome);
    auto mine = m_harness.connect();
    auto theirs = connectOther();
    QVERIFY(mine && theirs);
    // Both clients read before either writes, so the second save is built on a row that is out of
    // date by then.
    const QCborArray seen = testRow(*mine, number(2));
    const QCborArray seenByThem = testRow(*theirs, number(2));
    QVERIFY(!seen.isEmpty() && seen == seenByThem);
    const wire::Reply theirSave = theirs->call(
        GravaTesteProd,
        {savePacket({packets::update(
             seenByThem, packets::with(wire::testeProdFields(), seenByThem, {{field, "Deles"}}))}),
         "N"});
    QVERIFY2(theirSave.ok, qPrintable(theirSave.errorMessage));
    // Sends the row as read before their save. In "same field" NMRESPTESTE now holds "Deles", no
    // longer the value in `seen`, and the save is refused. In "other field" only NMFABROPCTES has
    // moved, so "Meu" goes in.
    const wire::Reply mySave =
        mine->call(GravaTesteProd,
                   {savePacket({packets::update(seen, packets::with(wire::testeProdFields(), seen,
                                                                    {{"NMRESPTESTE", "Meu"}}))}),
                    "N"});
    QCOMPARE(mySave.ok ? QStringLiteral("ok") : mySave.errorCode, outcome);
    const QString stored = outcome == u"ok" ? QStringLiteral("Meu") : QStringLiteral("Deles");
    // Looks in the table itself, since the reply alone would not show whether a refused save left
    // "Deles" in place.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE NRTESTEPROD = ? AND "
                             "NMRESPTESTE = ?",
                             {number(2), stored}),
             1);
}

void TstAppServerSideBySide::yieldListStaysWithItsConnection()
{
    auto first = m_harness.connect();
    auto second = connectOther();
    QVERIFY(first && second);
    // The order matters: the second connection asks for its list after the first. A mark that
    // followed the latest list asked would touch test 3 instead of these four.
    QCOMPARE(
        packets::column(packets::of(first->call(GetTesteProd, filter("00001"))), "NRTESTEPROD"),
        QStringList({number(1), number(2), number(5), number(7)}));
    QCOMPARE(
        packets::column(packets::of(second->call(GetTesteProd, filter("00002"))), "NRTESTEPROD"),
        QStringList({number(3)}));
    // Each marks its own list, not the other's, nor the last list asked anywhere.
    QVERIFY(first->call("GravaRendSup", {number(2), "S"}).ok);
    // The call names only test 2, yet the four tests of the first connection's list, 1, 2, 5 and
    // 7, are marked. The total also shows that no other test carried the mark.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = 'S'"), 4);
    // Adds test 3, the whole of the second list: 4 + 1 = 5.
    QVERIFY(second->call("GravaRendSup", {number(3), "S"}).ok);
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = 'S'"), 5);
    // Another number of the same list clears it as a whole: 5 - 4 = 1. The two counts that follow
    // show that the mark left is the one on test 3, set through the other server.
    QVERIFY(first->call("GravaRendSup", {number(1), "N"}).ok);
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = 'S' AND "
                             "NRTESTEPROD = ?",
                             {number(3)}),
             1);
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = 'S'"), 1);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runForEveryKind<TstAppServerSideBySide>(argc, argv);
}

#include "tst_appserver_sidebyside.moc"
