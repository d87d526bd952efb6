// The module's calls when their server goes away, against two real servers on one demo database
// (the first behind a relay that loses calls or answers): each save done exactly once, with the
// answer the screens rely on, and the yield mark on the list the user sees.

#include "../support/appserverfixture.h"
#include "../support/recordingproxy.h"
#include "data/testeprodfailover.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/field.h"
#include "host/net/netconnection.h"
#include "wire/changepacket.h"
#include "wire/fieldlists.h"
#include "wire/packet.h"

#include <QTest>
#include <memory>

namespace {

// A change's rows hold values by position, so the field list sent beside them must be the one the
// rows were built from.
QCborValue changes(const wire::FieldList &fields, const wire::Change &change)
{
    return wire::toCbor(wire::ChangePacket{fields, {change}});
}

// The SQL must name its only parameter P_VALOR and return the count as its first column. It is
// read by a query of its own, not through m_net, so it tells what the database holds whatever the
// client was told.
int countOf(const QString &sql, const QString &value)
{
    host::TADOIBQuery q;
    q.setSql(sql);
    q.ParamByName(QStringLiteral("P_VALOR")).setAsString(value);
    q.open();
    return q.field(0)->asInteger();
}

} // namespace

// init() renews the connection and resets the relay before each data row, but the database lasts
// for the whole run. What one case saves is there for the next, so the cases pick their records by
// query instead of by fixed codes.
class TestFailover : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void lostSaveDoneOnce_data();
    void lostSaveDoneOnce();
    void lostAutomaticRegistrationNotRepeated();
    void yieldMarkAfterMoveKeepsTheList();

private:
    wire::Packet list(const QCborArray &filter);
    // A test of the demo set, read whole.
    QCborArray firstTest();

    // Members are destroyed in reverse order, so the connection goes first, then the relay, then
    // the two servers.
    testsupport::AppServerFixture m_first;
    testsupport::ServerProcess m_second;
    testsupport::RecordingProxy m_proxy;
    std::unique_ptr<host::TNetConnection> m_net;
};

void TestFailover::initTestCase()
{
    // A skip here skips every test of the class, as none of them can do without the first server.
    if (!m_first.start(testsupport::TestDatabase::Kind::Sqlite))
        QSKIP(qPrintable(m_first.skipReason()));
    // The second server works on the first one's database and token file, so a save it answers
    // shows up in the same tables that countOf() reads.
    QVERIFY(m_second.start(m_first.databaseUrl(), {"--token-file", m_first.tokenFile()}));
    QVERIFY(m_proxy.listen(m_first.host(), m_first.port()));
    m_first.configureHost();
    // The order matters: the relay comes first and the second server is listed by its own port. A
    // call that moves over therefore bypasses the relay and is missing from its records.
    host::hostConfig().webUrl =
        QStringLiteral("127.0.0.1:%1,127.0.0.1:%2").arg(m_proxy.port()).arg(m_second.port());
}

void TestFailover::init()
{
    // The relay outlives the cases, so faults armed and calls recorded by the previous one must
    // go, or the checks for exactly one recorded call would count too many.
    m_proxy.cutCalls({});
    m_proxy.loseAnswers({});
    m_proxy.clear();
    // Each case starts on the relayed first server.
    m_net = std::make_unique<host::TNetConnection>();
    m_net->setServerName(QStringLiteral("KRD00900.rdmTesteProd"));
    // The address is chosen in the hook, as the connection is about to be made, so nothing is
    // fixed when the object is set up.
    m_net->setBeforeConnect([](host::TNetConnection &n) { n.useConfiguredServer(); });
    // This is the module's own failover setup, the thing under test, not one made up for the test.
    m_net->setFailover(data::testeProdFailover());
}

wire::Packet TestFailover::list(const QCborArray &filter)
{
    return wire::decodePacket(m_net->call(QStringLiteral("GetTesteProd"), filter).packet());
}

QCborArray TestFailover::firstTest()
{
    // The first two values are the ends of a range of test numbers wide enough for the demo set,
    // and the last is the approval mark, left blank here and "S" in the yield test. With no rows
    // the result is an empty array, which the caller has to check.
    const wire::Packet tests = list({"0", "ZZZZZZZZZZ", "", "", 0, 99999, ""});
    return tests.rows.isEmpty() ? QCborArray() : tests.rows.first();
}

void TestFailover::lostSaveDoneOnce_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("reachesServer"); // the call went through, only its answer was lost
    QTest::newRow("new test, answer lost") << "GravaTesteProd" << true;
    QTest::newRow("new test, call lost") << "GravaTesteProd" << false;
    // The part after the slash only tells this case from the plain insert. It is cut off before
    // the call is made.
    QTest::newRow("changed test, answer lost") << "GravaTesteProd/update" << true;
    QTest::newRow("dish type, answer lost") << "GravaTipoPrat" << true;
    QTest::newRow("observation, answer lost") << "GravaObsTestProd" << true;
    QTest::newRow("deletion, answer lost") << "DeletaTipoPrato" << true;
}

void TestFailover::lostSaveDoneOnce()
{
    QFETCH(QString, method);
    QFETCH(bool, reachesServer);
    const QCborArray test = firstTest();
    QVERIFY(!test.isEmpty());
    const wire::FieldList fields = wire::testeProdFields();
    const QString number = test.at(wire::fieldIndex(fields, u"NRTESTEPROD")).toString();
    // "GravaTesteProd/update" gives "GravaTesteProd", and a name without a slash comes back whole.
    // The relay and the server must get this short name, while the branches below go by the full
    // one.
    const QString call = method.section(u'/', 0, 0);
    QCborArray args;
    QString check;
    QString checkValue;
    if (method == u"GravaTesteProd") {
        // A copy of the test for a product that has none of that brand.
        host::TADOIBQuery q;
        // A product without tests makes the count start at 0, so 1 afterwards means one save and 2
        // would mean a repeated one. The second insert case finds another product, because the
        // first one has a test by then.
        q.setSql(QStringLiteral("SELECT P.CDPRODUTO, P.CDARVPROD FROM PRODUTO P WHERE NOT EXISTS "
                                "(SELECT 1 FROM TESTEPROD T WHERE T.CDPRODUTO = P.CDPRODUTO) "
                                "ORDER BY P.CDARVPROD DESC"));
        q.open();
        QCborArray fresh = test;
        // The copied number must not be sent, or the insert would carry the key of an existing
        // test. The server gives the new one, which the last check of this test looks for in the
        // answer.
        fresh[wire::fieldIndex(fields, u"NRTESTEPROD")] = QCborValue(nullptr);
        fresh[wire::fieldIndex(fields, u"CDPRODUTO")] = q.field(0)->asString();
        fresh[wire::fieldIndex(fields, u"CDARVPROD")] = q.field(1)->asString();
        fresh[wire::fieldIndex(fields, u"NRTESPRDORIG")] = QCborValue(nullptr);
        args = {changes(fields, {wire::Change::Op::Insert, {}, fresh}), "N"};
        check = QStringLiteral("SELECT COUNT(*) FROM TESTEPROD WHERE CDPRODUTO = :P_VALOR");
        checkValue = q.field(0)->asString();
    } else if (method == u"GravaTesteProd/update") {
        QCborArray changed = test;
        changed[wire::fieldIndex(fields, u"NMRESPTESTE")] = QStringLiteral("Outra Pessoa");
        // An update carries the row as it was read as well as the changed one, so the unchanged
        // copy in test has to be kept.
        args = {changes(fields, {wire::Change::Op::Update, test, changed}), "N"};
        check = QStringLiteral("SELECT COUNT(*) FROM TESTEPROD WHERE NMRESPTESTE = 'Outra Pessoa' "
                               "AND NRTESTEPROD = :P_VALOR");
        checkValue = number;
    } else if (method == u"GravaTipoPrat" || method == u"DeletaTipoPrato") {
        host::TADOIBQuery q;
        // The lowest dish type not yet linked to this test is taken, so the deletion case does not
        // trip over the link that the dish type case left behind.
        q.setSql(QStringLiteral("SELECT MIN(CDTIPOPRAT) FROM TIPOPRAT D WHERE NOT EXISTS (SELECT 1 "
                                "FROM TPPRATTEST T WHERE T.CDTIPOPRAT = D.CDTIPOPRAT AND "
                                "T.NRTESTEPROD = :P_NR)"));
        q.ParamByName(QStringLiteral("P_NR")).setAsString(number);
        q.open();
        const QString dish = q.field(0)->asString();
        const QCborValue added =
            changes(wire::tipoPratoFields(), {wire::Change::Op::Insert, {}, {dish, "", number}});
        if (method == u"DeletaTipoPrato") {
            // The link to delete is made before the fault is armed and before the first count, so
            // that count includes it and the lost call is the deletion alone.
            QVERIFY(!m_net->call(QStringLiteral("GravaTipoPrat"), {added}).isError());
            args = {number, dish};
            check = QStringLiteral("SELECT COUNT(*) FROM TPPRATTEST WHERE CDTIPOPRAT = :P_VALOR");
        } else {
            args = {added};
            check = QStringLiteral("SELECT COUNT(*) FROM TPPRATTEST WHERE CDTIPOPRAT = :P_VALOR");
        }
        checkValue = dish;
    } else {
        const QCborValue note = QCborValue(QByteArray("{\\rtf1 nota}"));
        const wire::Packet stored =
            wire::decodePacket(m_net->call(QStringLiteral("GetObservacao"), {number}).packet());
        // Whether the test already has an observation decides between insert and update, and an
        // update needs the stored row as its old value. Either way one row must remain.
        const wire::Change change =
            stored.rows.isEmpty()
                ? wire::Change{wire::Change::Op::Insert, {}, {number, note}}
                : wire::Change{wire::Change::Op::Update, stored.rows.first(), {number, note}};
        args = {changes(wire::observacaoFields(), change), false};
        check = QStringLiteral("SELECT COUNT(*) FROM OBSTESTPROD WHERE NRTESTEPROD = :P_VALOR");
        checkValue = number;
    }
    // This count has to come before the faulty call, since the deletion is judged by the
    // difference.
    const int before = countOf(check, checkValue);
    // With a lost answer the save is already in the database when the client turns to the second
    // server, so a blind repeat would do it twice. With a cut call nothing was saved, and giving
    // up would lose it.
    if (reachesServer)
        m_proxy.loseAnswers(call);
    else
        m_proxy.cutCalls(call);
    host::CallResult result;
    // The move to the other server must be invisible to the caller, so an exception fails the case
    // with its message.
    try {
        result = m_net->call(call, args);
    } catch (const host::Error &e) {
        QFAIL(qPrintable(e.message()));
    }
    QVERIFY2(!result.isError(), qPrintable(result.errorMessage()));
    // The answer must come from the second server, recognised by its port at the end of the
    // address.
    QVERIFY2(result.address().endsWith(QString::number(m_second.port())),
             qPrintable(result.address()));
    // The relay saw the call once: the client did not try the first server again.
    QCOMPARE(m_proxy.calls(call).size(), 1);
    // A deletion takes one from the earlier count, for example from 1 to 0. The others must end at
    // 1 whatever the count was, as an updated observation goes from 1 to 1.
    const int expected = method == u"DeletaTipoPrato" ? before - 1 : 1;
    QCOMPARE(countOf(check, checkValue), expected);
    if (method == u"GravaTesteProd")
        QCOMPARE(result.toText().size(), 10); // the new test's number, as the screen takes it
}

void TestFailover::lostAutomaticRegistrationNotRepeated()
{
    const QCborArray test = firstTest();
    const QString number = test.at(0).toString();
    // The server receives this call and only its answer is lost, so the client cannot know whether
    // the registration was done.
    m_proxy.loseAnswers(QStringLiteral("CadAuto"));
    try {
        m_net->call(QStringLiteral("CadAuto"), {number, "9", "9ZZZZZZZZZ", false});
        QFAIL("a chamada perdida foi dada como feita");
    } catch (const host::Error &e) {
        // Unlike the saves above, this call must end in an error that tells the user it was not
        // repeated.
        QVERIFY2(e.message().contains(QStringLiteral("não foi repetido")), qPrintable(e.message()));
    }
    QCOMPARE(m_proxy.calls(QStringLiteral("CadAuto")).size(), 1);
}

void TestFailover::yieldMarkAfterMoveKeepsTheList()
{
    const wire::Packet shown = list({"0", "ZZZZZZZZZZ", "", "", 0, 99999, "S"});
    // With a single row, marking just the current record would look the same as marking the whole
    // list.
    QVERIFY(shown.rows.size() > 1);
    // The first server goes away between the list and the mark.
    m_proxy.cutCalls(QStringLiteral("GravaRendSup"));
    const QString current = shown.rows.first().at(0).toString();
    // The call names only the current test, and the server now answering is not the one that gave
    // this connection its list. The mark must still reach all the rows shown.
    QVERIFY(!m_net->call(QStringLiteral("GravaRendSup"), {current, "S"}).isError());
    // The P_VALOR here is the yield mark, not a test number. The count covers the approved tests
    // of the whole table, so it equals the list's size only if each approved test shown was
    // marked.
    QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = :P_VALOR "
                                    "AND IDMARCAPRTES = 'S'"),
                     QStringLiteral("S")),
             int(shown.rows.size()));
}

// No widgets are used, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestFailover)
#include "tst_failover.moc"
