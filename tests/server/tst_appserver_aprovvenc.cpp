// krd-appserver's approvals that expire (GetAprovVenc): which approved tests it lists for a
// period, in which order, with how many days left, and the period's checks. Runs on SQLite, and
// on PostgreSQL and Firebird when their servers are configured.

#include "server/storage/sqlvalue.h"
#include "support/harness.h"
#include "support/packets.h"
#include "wire/followupfields.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

class TstAppServerAprovVenc : public QObject
{
    Q_OBJECT

public:
    explicit TstAppServerAprovVenc(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_harness.showLogOnFailure(); }

    void listed_data();
    void listed();
    void daysLeft();
    void expiredPeriod_data();
    void expiredPeriod();
    void badPeriod_data();
    void badPeriod();

private:
    // The validity of a test, days from today (no date at all when empty).
    void setValidity(const QString &test, std::optional<int> days);

    Harness m_harness;
};

void TstAppServerAprovVenc::initTestCase()
{
    QString failure;
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    qInfo("banco de dados: %s", qPrintable(TestDatabase::tag(m_harness.kind())));
}

void TstAppServerAprovVenc::setValidity(const QString &test, std::optional<int> days)
{
    const QDate date = days ? QDate::currentDate().addDays(*days) : QDate();
    QSqlQuery query(m_harness.database().db());
    query.prepare(QStringLiteral("UPDATE TESTEPROD SET DTVALAPRTEST = ? WHERE NRTESTEPROD = ?"));
    query.addBindValue(server::dateValue(date, m_harness.kind()));
    query.addBindValue(test);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

// Approved: 1 (F1 "Fornecedor Um Ltda", Alfa), 3 (no supplier, Beta), 4 (no date), 6 (no
// supplier, Beta), 7 (no supplier, Alfa); 2 is not approved.
void TstAppServerAprovVenc::init()
{
    m_harness.reset();
    for (const char *test : {"0000000001", "0000000002", "0000000003", "0000000004", "0000000005",
                             "0000000006", "0000000007"})
        setValidity(QString::fromLatin1(test), 400);
    setValidity(QStringLiteral("0000000001"), -1); // lapsed yesterday
    setValidity(QStringLiteral("0000000002"), -1); // not approved: never listed
    setValidity(QStringLiteral("0000000003"), 10);
    setValidity(QStringLiteral("0000000004"), std::nullopt);
    setValidity(QStringLiteral("0000000006"), 60);
    setValidity(QStringLiteral("0000000007"), 0); // ends today
}

void TstAppServerAprovVenc::listed_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("tests");
    // By supplier (none first), brand and product.
    QTest::newRow("30 days") << 30 << QStringList{"0000000007", "0000000003", "0000000001"};
    QTest::newRow("60 days") << 60
                             << QStringList{"0000000007", "0000000003", "0000000006", "0000000001"};
    QTest::newRow("59 days") << 59 << QStringList{"0000000007", "0000000003", "0000000001"};
    QTest::newRow("0 days") << 0 << QStringList{"0000000007", "0000000001"};
}

void TstAppServerAprovVenc::listed()
{
    QFETCH(int, period);
    QFETCH(QStringList, tests);
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply reply = client->call(QStringLiteral("GetAprovVenc"), {period});
    QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
    const wire::Packet packet = packets::of(reply);
    QCOMPARE(packet.fields, wire::aprovVencFields());
    QCOMPARE(packets::column(packet, QStringLiteral("NRTESTEPROD")), tests);
}

void TstAppServerAprovVenc::daysLeft()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Packet packet = packets::of(client->call(QStringLiteral("GetAprovVenc"), {60.0}));
    QList<qint64> left;
    for (int row = 0; row < packet.rows.size(); ++row)
        left.append(packets::value(packet, row, QStringLiteral("NRDIASVENC")).toInteger());
    QCOMPARE(left, (QList<qint64>{0, 10, 60, -1}));
    QCOMPARE(packets::column(packet, QStringLiteral("NMRAZSOCFORN")),
             (QStringList{"", "", "", "Fornecedor Um Ltda"}));
    QCOMPARE(packets::column(packet, QStringLiteral("NMMARCA")),
             (QStringList{"Alfa", "Beta", "Beta", "Alfa"}));
    QCOMPARE(packets::column(packet, QStringLiteral("NMPRODUTO")),
             (QStringList{"Macarrão", "Macarrão", "Vinagre", "Arroz"}));
    const QDate yesterday = QDate::currentDate().addDays(-1);
    QCOMPARE(packets::value(packet, 3, QStringLiteral("DTVALAPRTEST")).toDouble(),
             double(QDate(1899, 12, 30).daysTo(yesterday)));
}

// Test 1 ended 100 days ago: out of the default 90 days of ended approvals, in with more, and in
// when every ended one is asked for.
void TstAppServerAprovVenc::expiredPeriod_data()
{
    QTest::addColumn<QCborArray>("args");
    QTest::addColumn<QStringList>("tests");
    const QStringList without{"0000000007", "0000000003"};
    const QStringList with{"0000000007", "0000000003", "0000000001"};
    QTest::newRow("default 90") << QCborArray{30} << without;
    QTest::newRow("99 days") << QCborArray{30, 99} << without;
    QTest::newRow("100 days") << QCborArray{30, 100} << with;
    QTest::newRow("every one") << QCborArray{30, -1} << with;
    QTest::newRow("none ended") << QCborArray{30, 0} << without;
}

void TstAppServerAprovVenc::expiredPeriod()
{
    QFETCH(QCborArray, args);
    QFETCH(QStringList, tests);
    setValidity(QStringLiteral("0000000001"), -100);
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply reply = client->call(QStringLiteral("GetAprovVenc"), args);
    QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
    QCOMPARE(packets::column(packets::of(reply), QStringLiteral("NRTESTEPROD")), tests);
}

void TstAppServerAprovVenc::badPeriod_data()
{
    QTest::addColumn<QCborValue>("period");
    QTest::newRow("negative") << QCborValue(-1);
    QTest::newRow("fraction") << QCborValue(1.5);
    QTest::newRow("too long") << QCborValue(3651);
    QTest::newRow("text") << QCborValue(QStringLiteral("30"));
    QTest::newRow("null") << QCborValue(nullptr);
}

void TstAppServerAprovVenc::badPeriod()
{
    QFETCH(QCborValue, period);
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply reply = client->call(QStringLiteral("GetAprovVenc"), {period});
    QVERIFY(!reply.ok);
    QCOMPARE(reply.errorCode, QStringLiteral("bad-args"));
    QVERIFY(reply.errorMessage.contains(u"GetAprovVenc"));
    // No argument at all is refused the same way, and the same values as the period of the
    // ended ones (where -1 means every one), and a third argument.
    QCOMPARE(client->call(QStringLiteral("GetAprovVenc"), {}).errorCode,
             QStringLiteral("bad-args"));
    if (period != QCborValue(-1))
        QCOMPARE(client->call(QStringLiteral("GetAprovVenc"), {30, period}).errorCode,
                 QStringLiteral("bad-args"));
    QCOMPARE(client->call(QStringLiteral("GetAprovVenc"), {30, -2}).errorCode,
             QStringLiteral("bad-args"));
    QCOMPARE(client->call(QStringLiteral("GetAprovVenc"), {30, 90, 1}).errorCode,
             QStringLiteral("bad-args"));
}

int main(int argc, char **argv)
{
    return runForEveryKind<TstAppServerAprovVenc>(argc, argv);
}

#include "tst_appserver_aprovvenc.moc"
