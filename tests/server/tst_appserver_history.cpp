// krd-appserver's history of the tests (HISTTESTPROD, GetHistTeste): what each kind of change
// writes down, in the same transaction, and that refused and conflicting calls write nothing.
// Runs on SQLite, and on PostgreSQL and Firebird when their servers are configured.

#include "support/fixture.h"
#include "support/harness.h"
#include "support/packets.h"
#include "wire/fieldlists.h"
#include "wire/followupfields.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString First = QStringLiteral("0000000001");
const QString Second = QStringLiteral("0000000002");
const QString Copy = QStringLiteral("0000000007");

QCborValue savePacket(const QList<wire::Change> &changes)
{
    return packets::changes(wire::testeProdFields(), changes);
}

QCborArray openFilter()
{
    return {"0", "ZZZZZZZZZZ", "", "", 0, 99999, ""};
}

// One line of history as "operation table.field: before -> after".
QStringList lines(const wire::Packet &packet)
{
    QStringList result;
    for (int row = 0; row < packet.rows.size(); ++row) {
        const auto text = [&](const char *field) {
            return packets::value(packet, row, QString::fromLatin1(field)).toString();
        };
        result << QStringLiteral("%1 %2.%3: %4 -> %5")
                      .arg(text("IDOPERACAO"), text("NMTABELA"), text("NMCAMPO"),
                           text("DSVALORANT"), text("DSVALORNOV"));
    }
    return result;
}

} // namespace

class TstAppServerHistory : public QObject
{
    Q_OBJECT

public:
    explicit TstAppServerHistory(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_harness.showLogOnFailure(); }

    void insertion();
    void updateOfTwoFields();
    void deletion();
    void copies();
    void detailsAndMark();
    void refusedCallsWriteNothing();
    void readChecks();

private:
    wire::Packet history(TestClient &client, const QString &test);
    qint64 lineCount();

    Harness m_harness;
};

void TstAppServerHistory::initTestCase()
{
    QString failure;
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    qInfo("banco de dados: %s", qPrintable(TestDatabase::tag(m_harness.kind())));
}

void TstAppServerHistory::init()
{
    m_harness.reset();
}

wire::Packet TstAppServerHistory::history(TestClient &client, const QString &test)
{
    const wire::Reply reply = client.call(QStringLiteral("GetHistTeste"), {test});
    if (!reply.ok)
        qWarning("GetHistTeste: %s", qPrintable(reply.errorMessage));
    return packets::of(reply);
}

qint64 TstAppServerHistory::lineCount()
{
    QSqlQuery query(m_harness.database().db());
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM HISTTESTPROD")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

void TstAppServerHistory::insertion()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const QCborArray row =
        packets::row(wire::testeProdFields(), {{"DTTESTE", Fixture::days(Fixture::day(2024, 6, 1))},
                                               {"NMMARCA", "não é guardado"},
                                               {"CDPRODUTO", "R01"},
                                               {"CDMARCA", "00004"},
                                               {"NMRESPTESTE", "João"},
                                               {"VRRENDATUTES", 1.15}});
    const wire::Reply saved =
        client->call(QStringLiteral("GravaTesteProd"), {savePacket({packets::insert(row)}), "N"});
    QVERIFY2(saved.ok, qPrintable(saved.errorMessage));
    const QString number = saved.value().toString();
    const wire::Packet packet = history(*client, number);
    QCOMPARE(packet.fields, wire::histTesteFields());
    QStringList written = lines(packet);
    written.sort();
    QCOMPARE(written, (QStringList{
                          "I TESTEPROD.CDMARCA:  -> 00004",
                          "I TESTEPROD.CDPRODUTO:  -> R01",
                          "I TESTEPROD.DTTESTE:  -> 2024-06-01",
                          "I TESTEPROD.NMRESPTESTE:  -> João",
                          "I TESTEPROD.NRTESTEPROD:  -> " + number,
                          "I TESTEPROD.VRRENDATUTES:  -> 1.15",
                      }));
    for (int row = 0; row < packet.rows.size(); ++row) {
        QCOMPARE(packets::value(packet, row, "NMUSUARIO").toString(), QStringLiteral("teste"));
        QCOMPARE(packets::value(packet, row, "NMMETODO").toString(),
                 QStringLiteral("GravaTesteProd"));
        const QDateTime when = QDateTime::fromString(
            packets::value(packet, row, "DTHISTORICO").toString(), Qt::ISODateWithMs);
        QVERIFY(when.isValid());
        QCOMPARE(when.timeSpec(), Qt::UTC);
        QVERIFY(when >= before && when <= QDateTime::currentDateTimeUtc().addSecs(1));
    }
}

void TstAppServerHistory::updateOfTwoFields()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const QCborArray old = packets::rowOf(
        packets::of(client->call(QStringLiteral("GetTesteProd"), openFilter())), Second);
    const QCborArray changed = packets::with(wire::testeProdFields(), old,
                                             {{"NMRESPTESTE", "Outra Pessoa"},
                                              {"DTVALAPRTEST", QCborValue(nullptr)},
                                              {"NMMARCA", "ignorado"}});
    QVERIFY(client
                ->call(QStringLiteral("GravaTesteProd"),
                       {savePacket({packets::update(old, changed)}), "N"})
                .ok);
    // A second save, newer: it comes first.
    const QCborArray again = packets::with(wire::testeProdFields(), changed, {{"IDLEGIVIGE", "N"}});
    QVERIFY(client
                ->call(QStringLiteral("GravaTesteProd"),
                       {savePacket({packets::update(changed, again)}), "N"})
                .ok);
    QCOMPARE(lines(history(*client, Second)),
             (QStringList{"A TESTEPROD.IDLEGIVIGE: S -> N",
                          "A TESTEPROD.DTVALAPRTEST: "
                          "2024-12-31 -> ",
                          "A TESTEPROD.NMRESPTESTE: Maria -> Outra Pessoa"}));
}

void TstAppServerHistory::deletion()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    QVERIFY(
        client->call(QStringLiteral("DeletaTesteProd"), {First, "P1", "00001", false, false}).ok);
    // The test and its copy, gone with it; their history stays.
    QCOMPARE(lines(history(*client, First)), QStringList{"E TESTEPROD.:  -> "});
    QCOMPARE(lines(history(*client, Copy)), QStringList{"E TESTEPROD.:  -> "});
    QCOMPARE(packets::value(history(*client, First), 0, "NMMETODO").toString(),
             QStringLiteral("DeletaTesteProd"));
    // Through a save as well.
    const QCborArray old = packets::rowOf(
        packets::of(client->call(QStringLiteral("GetTesteProd"), openFilter())), Second);
    QVERIFY(
        client->call(QStringLiteral("GravaTesteProd"), {savePacket({packets::remove(old)}), "N"})
            .ok);
    QCOMPARE(lines(history(*client, Second)), QStringList{"E TESTEPROD.:  -> "});
}

void TstAppServerHistory::copies()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    Fixture::addStockedProducts(m_harness.database().db(), QStringLiteral("8.01."), 3);
    const wire::Reply made =
        client->call(QStringLiteral("CadAuto"), {First, "8.01.", "8.01.ZZZZZ", false});
    QVERIFY2(made.ok, qPrintable(made.errorMessage));
    QCOMPARE(made.value().toInteger(), 3);
    QSqlQuery query(m_harness.database().db());
    query.prepare(QStringLiteral("SELECT NRTESTEPROD FROM TESTEPROD WHERE NRTESPRDORIG = ? AND "
                                 "NRTESTEPROD <> ?"));
    query.addBindValue(First);
    query.addBindValue(Copy);
    QVERIFY(query.exec());
    int count = 0;
    while (query.next()) {
        const wire::Packet packet = history(*client, query.value(0).toString());
        QCOMPARE(lines(packet), QStringList{"I TESTEPROD.NRTESPRDORIG:  -> " + First});
        QCOMPARE(packets::value(packet, 0, "NMMETODO").toString(), QStringLiteral("CadAuto"));
        ++count;
    }
    QCOMPARE(count, 3);
    QCOMPARE(history(*client, First).rows.size(), 0);
}

void TstAppServerHistory::detailsAndMark()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // Notes: that they changed and their size, never their text.
    const QCborArray note =
        packets::row(wire::observacaoFields(),
                     {{"NRTESTEPROD", Second}, {"DSOBSTEST", QByteArray("{\\rtf1 x}")}});
    QVERIFY(client
                ->call(QStringLiteral("GravaObsTestProd"),
                       {packets::changes(wire::observacaoFields(), {packets::insert(note)}), false})
                .ok);
    const QCborArray dish =
        packets::row(wire::tipoPratoFields(), {{"CDTIPOPRAT", "03"}, {"NRTESTEPROD", Second}});
    QVERIFY(client
                ->call(QStringLiteral("GravaTipoPrat"),
                       {packets::changes(wire::tipoPratoFields(), {packets::insert(dish)})})
                .ok);
    QVERIFY(client->call(QStringLiteral("DeletaTipoPrato"), {Second, "03"}).ok);
    // The mark, on the one test given (no list asked on this connection): it was "N".
    QVERIFY(client->call(QStringLiteral("GravaRendSup"), {Second, "S"}).ok);
    // The same mark again changes nothing and writes nothing.
    QVERIFY(client->call(QStringLiteral("GravaRendSup"), {Second, "S"}).ok);
    QCOMPARE(
        lines(history(*client, Second)),
        (QStringList{"A TESTEPROD.IDDISPREND: N -> S", "E TPPRATTEST.CDTIPOPRAT: 03 -> ",
                     "I TPPRATTEST.CDTIPOPRAT:  -> 03", "I OBSTESTPROD.DSOBSTEST:  -> 9 bytes"}));
}

void TstAppServerHistory::refusedCallsWriteNothing()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // A duplicate: product and brand of test 1, after a first valid change in the same packet.
    const QCborArray old = packets::rowOf(
        packets::of(client->call(QStringLiteral("GetTesteProd"), openFilter())), Second);
    const QCborArray changed =
        packets::with(wire::testeProdFields(), old, {{"NMRESPTESTE", "Alguém"}});
    const QCborArray duplicate = packets::row(
        wire::testeProdFields(), {{"CDPRODUTO", "P1"}, {"CDMARCA", "00001"}, {"NMRESPTESTE", "X"}});
    const wire::Reply refused = client->call(
        QStringLiteral("GravaTesteProd"),
        {savePacket({packets::update(old, changed), packets::insert(duplicate)}), "N"});
    QCOMPARE(refused.errorCode, QStringLiteral("duplicate"));
    // A conflict: the old values are not the stored ones any more.
    const QCborArray stale =
        packets::with(wire::testeProdFields(), old, {{"NMRESPTESTE", "Outro antes"}});
    const wire::Reply conflict = client->call(QStringLiteral("GravaTesteProd"),
                                              {savePacket({packets::update(stale, changed)}), "N"});
    QCOMPARE(conflict.errorCode, QStringLiteral("conflict"));
    // A copy from a copied test is refused.
    QCOMPARE(client->call(QStringLiteral("CadAuto"), {Copy, "3.", "3.ZZZZZ", false}).errorCode,
             QStringLiteral("not-found"));
    QCOMPARE(lineCount(), 0);
}

void TstAppServerHistory::readChecks()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    QCOMPARE(history(*client, QStringLiteral("9999999999")).rows.size(), 0);
    QCOMPARE(client->call(QStringLiteral("GetHistTeste"), {"00000000001"}).errorCode,
             QStringLiteral("bad-args"));
    QCOMPARE(client->call(QStringLiteral("GetHistTeste"), {}).errorCode,
             QStringLiteral("bad-args"));
    // No method changes or deletes history.
    for (const char *method : {"GravaHistTeste", "DeletaHistTeste"})
        QCOMPARE(client->call(QString::fromLatin1(method), {First}).errorCode,
                 QStringLiteral("unknown-method"));
}

int main(int argc, char **argv)
{
    return runForEveryKind<TstAppServerHistory>(argc, argv);
}

#include "tst_appserver_history.moc"
