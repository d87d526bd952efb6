// krd-appserver's analyses over many tests: the yield of every test of a product
// (GetRendProduto) and the performance of each supplier over a period (GetDesempFornec), from a
// known data set. Runs on SQLite, and on PostgreSQL and Firebird when their servers are configured.

#include "server/storage/sqlvalue.h"
#include "support/harness.h"
#include "support/packets.h"
#include "wire/analisefields.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// A column as text whatever its type (numbers by their digits, null as "").
QStringList texts(const wire::Packet &packet, const QString &field)
{
    QStringList out;
    for (int row = 0; row < packet.rows.size(); ++row) {
        const QCborValue value = packets::value(packet, row, field);
        out << (value.isInteger() ? QString::number(value.toInteger()) : value.toString());
    }
    return out;
}

} // namespace

// Each test function, and each row of a data-driven one, starts from the data init() lays down,
// then asks the server through a client of its own. The expected figures all follow from that
// data, so a change in init() has to be carried into the expectations of every test below.
class TstAppServerAnalises : public QObject
{
    Q_OBJECT

public:
    explicit TstAppServerAnalises(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_harness.showLogOnFailure(); }

    void yieldOfProduct();
    void yieldOfUnknownProduct();
    void performance_data();
    void performance();
    void performanceFigures();
    void warningPeriod();
    void badPeriod();

private:
    void set(const QString &test, const QString &assignments, const QVariantList &values = {});
    // Dates go to and from the server as days counted from 30 December 1899: day(1900, 1, 1) is 2
    // and day(2024, 1, 1) is 45292.
    double day(int y, int m, int d) { return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

    Harness m_harness;
};

void TstAppServerAnalises::initTestCase()
{
    QString failure;
    // A failure here makes Qt Test skip the test functions, so none of them runs against a harness
    // that did not start.
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    qInfo("banco de dados: %s", qPrintable(TestDatabase::tag(m_harness.kind())));
}

// Changes one test's row straight in the database. The assignments are pasted into the SQL as they
// stand, so they may only be literals from this code; values fill their question marks from left
// to right. A failed check returns from this helper alone: the caller goes on, though the test is
// already marked as failed.
void TstAppServerAnalises::set(const QString &test, const QString &assignments,
                               const QVariantList &values)
{
    QSqlQuery query(m_harness.database().db());
    query.prepare(QStringLiteral("UPDATE TESTEPROD SET %1 WHERE NRTESTEPROD = ?").arg(assignments));
    for (const QVariant &value : values)
        query.addBindValue(value);
    // Bound last because the question mark of the WHERE clause follows those of the assignments.
    query.addBindValue(test);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

// In 2024: F1 has 1 (approved, expiring in 10 days), 3 (approved, bad package) and 5 (refused,
// laboratory refused); F2 has 2 (refused, bad taste, laboratory refused) and 7 (approved,
// lapsed yesterday); 6 has no supplier; 4 has no date.
void TstAppServerAnalises::init()
{
    m_harness.reset();
    // Validity is counted from today since the server compares it with the current date; a fixed
    // date would change the expected counts as time passes.
    const auto validity = [this](int days) {
        return server::dateValue(QDate::currentDate().addDays(days), m_harness.kind());
    };
    // Every test first gets the same good marks and 400 days of validity, so the lines after the
    // loop state only what differs. They must stay after it, as the loop writes the same columns.
    for (const char *test : {"0000000001", "0000000002", "0000000003", "0000000004", "0000000005",
                             "0000000006", "0000000007"})
        set(QString::fromLatin1(test),
            QStringLiteral("IDASPVISUAL = 'A', IDASPODOR = 'A', IDASPCOR = 'A', IDASPSABOR = 'A', "
                           "IDASPTEXT = 'A', IDPRATEMB = 'B', IDPRATMANIP = 'B', IDTESTBROM = 'A', "
                           "DTVALAPRTEST = ?"),
            {validity(400)});
    set("0000000001", "CDFORNECED = 'F1', IDMARCAPRTES = 'S', DTVALAPRTEST = ?", {validity(10)});
    set("0000000002", "CDFORNECED = 'F2', IDMARCAPRTES = 'N', IDASPSABOR = 'I', IDTESTBROM = 'R'");
    set("0000000003", "CDFORNECED = 'F1', IDMARCAPRTES = 'S', IDPRATEMB = 'R'");
    set("0000000005", "CDFORNECED = 'F1', IDMARCAPRTES = 'N', IDTESTBROM = 'R'");
    set("0000000006", "CDFORNECED = NULL, IDMARCAPRTES = 'S'");
    set("0000000007", "CDFORNECED = 'F2', IDMARCAPRTES = 'S', DTVALAPRTEST = ?", {validity(-1)});
    set("0000000003", "VRRENDATUTES = 1.1, IDTIPREN = 'P'");
    set("0000000007", "VRRENDATUTES = 3, IDTIPREN = 'D'");
}

void TstAppServerAnalises::yieldOfProduct()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // P4 has two tests, 3 and 7, of different brands; init() gave each its own yield and yield
    // type, so swapped rows or columns would show.
    const wire::Reply reply = client->call(QStringLiteral("GetRendProduto"), {"P4"});
    QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
    const wire::Packet packet = packets::of(reply);
    QCOMPARE(packet.fields, wire::rendProdutoFields());
    // By brand name: Alfa (7), Beta (3).
    QCOMPARE(packets::column(packet, QStringLiteral("NRTESTEPROD")),
             (QStringList{"0000000007", "0000000003"}));
    QCOMPARE(packets::column(packet, QStringLiteral("NMMARCA")), (QStringList{"Alfa", "Beta"}));
    QCOMPARE(packets::column(packet, QStringLiteral("IDTIPREN")), (QStringList{"D", "P"}));
    QCOMPARE(packets::value(packet, 0, QStringLiteral("VRRENDATUTES")).toDouble(), 3.0);
    QCOMPARE(packets::value(packet, 1, QStringLiteral("VRRENDATUTES")).toDouble(), 1.1);
    QCOMPARE(packets::value(packet, 1, QStringLiteral("DTTESTE")).toDouble(), day(2024, 3, 20));
    QCOMPARE(packets::column(packet, QStringLiteral("IDMARCAPRTES")), (QStringList{"S", "S"}));
}

void TstAppServerAnalises::yieldOfUnknownProduct()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply reply = client->call(QStringLiteral("GetRendProduto"), {"NENHUM"});
    QVERIFY(reply.ok);
    QCOMPARE(packets::of(reply).rows.size(), 0);
    // A code nobody uses is a valid question with no rows for an answer, while one of eleven
    // characters is refused as a bad argument.
    QCOMPARE(client->call(QStringLiteral("GetRendProduto"), {QString(11, 'x')}).errorCode,
             QStringLiteral("bad-args"));
}

// The suppliers and tests columns run in parallel: the first count belongs to the first supplier,
// and so on.
void TstAppServerAnalises::performance_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QStringList>("suppliers");
    QTest::addColumn<QStringList>("tests");
    // Six of the seven tests are counted, 1 + 3 + 2, because test 4 has no date. The supplier ""
    // stands for test 6, which has none, and comes first.
    QTest::newRow("the year") << QDate(2024, 1, 1) << QDate(2024, 12, 31)
                              << QStringList{"", "F1", "F2"} << QStringList{"1", "3", "2"};
    QTest::newRow("February and March") << QDate(2024, 2, 1) << QDate(2024, 3, 31)
                                        << QStringList{"F1", "F2"} << QStringList{"1", "1"};
    // With the same day at both ends, leaving out either end would empty the answer.
    QTest::newRow("one day, both ends in") << QDate(2024, 1, 10) << QDate(2024, 1, 10)
                                           << QStringList{"F1", "F2"} << QStringList{"2", "1"};
    QTest::newRow("nothing") << QDate(2023, 1, 1) << QDate(2023, 12, 31) << QStringList{}
                             << QStringList{};
}

void TstAppServerAnalises::performance()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QStringList, suppliers);
    QFETCH(QStringList, tests);
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply reply = client->call(QStringLiteral("GetDesempFornec"),
                                           {day(first.year(), first.month(), first.day()),
                                            day(last.year(), last.month(), last.day())});
    QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
    const wire::Packet packet = packets::of(reply);
    QCOMPARE(packet.fields, wire::desempFornecFields());
    QCOMPARE(packets::column(packet, QStringLiteral("CDFORNECED")), suppliers);
    QCOMPARE(texts(packet, QStringLiteral("NRTESTES")), tests);
}

void TstAppServerAnalises::performanceFigures()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Packet packet = packets::of(
        client->call(QStringLiteral("GetDesempFornec"), {day(2024, 1, 1), day(2024, 12, 31)}));
    QCOMPARE(packet.rows.size(), 3);
    // Joins a supplier's name and counts in the order of the field list, so one comparison covers
    // the row and a failure shows all of it.
    const auto figures = [&](int row) {
        QStringList out;
        for (const char *field : {"NMRAZSOCFORN", "NRTESTES", "NRAPROVADOS", "NRREPROVADOS",
                                  "NRREPSENSOR", "NRREPPRATIC", "NRREPLABOR", "NRAVENCER"})
            out << texts(packet, QString::fromLatin1(field)).at(row);
        return out.join(u'|');
    };
    QCOMPARE(figures(0), QStringLiteral("|1|1|0|0|0|0|0"));
    // Tests 1, 3 and 5: two approved and one refused. Test 3 counts under NRREPPRATIC for its
    // package although it was approved, test 5 under NRREPLABOR, and only test 1 is about to
    // expire.
    QCOMPARE(figures(1), QStringLiteral("Fornecedor Um Ltda|3|2|1|0|1|1|1"));
    // Test 2 is one refusal but counts under both NRREPSENSOR and NRREPLABOR, so the reasons may
    // add up to more than the refusals.
    QCOMPARE(figures(2), QStringLiteral("Fulano de Tal|2|1|1|1|0|1|0"));
    QCOMPARE(packets::value(packet, 0, QStringLiteral("VRTAXAAPROV")).toDouble(), 100.0);
    // Two approved out of three; QCOMPARE allows doubles a tiny relative difference, which a
    // repeating fraction needs.
    QCOMPARE(packets::value(packet, 1, QStringLiteral("VRTAXAAPROV")).toDouble(), 200.0 / 3);
    QCOMPARE(packets::value(packet, 2, QStringLiteral("VRTAXAAPROV")).toDouble(), 50.0);
    QCOMPARE(packets::value(packet, 0, QStringLiteral("DTULTTESTE")).toDouble(), day(2024, 5, 1));
    // F1 also has two tests on 10 January, so this is the latest date and not just any of them.
    QCOMPARE(packets::value(packet, 1, QStringLiteral("DTULTTESTE")).toDouble(), day(2024, 3, 20));
    QCOMPARE(packets::value(packet, 2, QStringLiteral("DTULTTESTE")).toDouble(), day(2024, 2, 15));
}

// The optional third argument is how many days ahead an approval counts as about to expire;
// performanceFigures() leaves it out and gets the default.
void TstAppServerAnalises::warningPeriod()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const auto expiring = [&](const QCborArray &args) {
        return texts(packets::of(client->call(QStringLiteral("GetDesempFornec"), args)),
                     QStringLiteral("NRAVENCER"));
    };
    const double a = day(2024, 1, 1), b = day(2024, 12, 31);
    // Test 1 ends in 10 days, 3 in 400; 7 ended yesterday and counts no more.
    QCOMPARE(expiring({a, b, 9}), (QStringList{"0", "0", "0"}));
    // The last day is included: 10 days reach test 1, while 9 did not.
    QCOMPARE(expiring({a, b, 10}), (QStringList{"0", "1", "0"}));
    // At 400 days test 6 joins the first row and test 3 joins test 1 under F1. Tests 2 and 5 have
    // the same 400 days but were refused, so they stay out.
    QCOMPARE(expiring({a, b, 400}), (QStringList{"1", "2", "0"}));
}

void TstAppServerAnalises::badPeriod()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // No dates, one date, a date as text, then a warning period that is negative or fractional,
    // and one argument too many. Where the dates are 1.0 and 2.0 they are in order, which leaves
    // the rest of the arguments as the reason for refusal.
    for (const QCborArray &args :
         {QCborArray{}, QCborArray{1.0}, QCborArray{"2024-01-01", 2.0}, QCborArray{1.0, 2.0, -1},
          QCborArray{1.0, 2.0, 1.5}, QCborArray{1.0, 2.0, 30, 4}})
        QCOMPARE(client->call(QStringLiteral("GetDesempFornec"), args).errorCode,
                 QStringLiteral("bad-args"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runForEveryKind<TstAppServerAnalises>(argc, argv);
}

#include "tst_appserver_analises.moc"
