// Values at the edges, the same on every kind of database: every refusal is readable Portuguese in
// UTF-8; non-finite numbers, dates outside the range all kinds store and texts with a NUL are
// refused before any SQL; two users changing different columns of one test at the same moment
// both succeed.

#include "support/fixture.h"
#include "support/harness.h"
#include "support/packets.h"
#include "wire/fieldlists.h"

#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

const QString GetTesteProd = QStringLiteral("GetTesteProd");
const QString GravaTesteProd = QStringLiteral("GravaTesteProd");

// Arguments go by position: the two dates sit fifth and sixth of seven. The other five never
// change, so when two calls answer differently the dates are the cause.
QCborArray filter(double firstDay, double lastDay)
{
    return {QStringLiteral("0"),
            QStringLiteral("ZZZZZZZZZZ"),
            QString(),
            QString(),
            firstDay,
            lastDay,
            QString()};
}

// A first day of 0 lets the test without a date through. filterDates() relies on that: it expects
// one row more from here than from a range with a real first date.
QCborArray openFilter()
{
    return filter(0, 99999);
}

// Accepted when sent as it is; badValuesInPackets_data() and filterDates_data() send one day less
// as the nearest value to be refused.
double firstDay()
{
    return Fixture::days(QDate(100, 1, 1));
}

double lastDay()
{
    return Fixture::days(QDate(9999, 12, 31));
}

// A new test for a product and brand the fixture has no test of.
QCborArray newTest(const QHash<QString, QCborValue> &values)
{
    // Defaults that make a complete, acceptable test, so that a refusal can be laid to the value
    // the caller put in.
    QHash<QString, QCborValue> all{
        {"CDPRODUTO", "P3"},     {"CDMARCA", "00004"},  {"DTTESTE", 45000}, {"IDMARCAPRTES", "S"},
        {"NMRESPTESTE", "João"}, {"VRRENDATUTES", 1.0}, {"IDTIPREN", "P"}};
    // Inserting a hash replaces the values of keys already there: {"DTTESTE", 1e9} takes the place
    // of 45000, and a column without a default, such as DTVALAPRTEST, is added.
    all.insert(values);
    return packets::row(wire::testeProdFields(), all);
}

QCborValue savePacket(const QList<wire::Change> &changes)
{
    return packets::changes(wire::testeProdFields(), changes);
}

// The NUL is added as a QChar because a plain C string would end at it. With both parts empty the
// result is one character long, not an empty text.
QString withNul(const QString &before, const QString &after)
{
    return before + QChar(u'\0') + after;
}

// What a message from the server must never look like: UTF-8 read as Latin-1, or lost bytes.
bool misencoded(const QString &message)
{
    // "ã" is the bytes C3 A3 in UTF-8, which read as Latin-1 show as "Ã£"; U+FFFD is what a
    // decoder puts for bytes it can't read. A correct message with "NÃO" in capitals would be
    // taken for a broken one, so the server's messages must keep clear of those two letters.
    return message.contains(u'Ã') || message.contains(u'Â') || message.contains(QChar(0xFFFD));
}

} // namespace

class TstAppServerValues : public QObject
{
    Q_OBJECT

public:
    explicit TstAppServerValues(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    // QTest calls this before each data row as well, so a row doesn't start from what the row
    // before it saved.
    void init() { m_harness.reset(); }
    void cleanup() { m_harness.showLogOnFailure(); }

    void refusalsReadable();
    void badValuesInPackets_data();
    void badValuesInPackets();
    void datesAtTheEdges();
    void filterDates_data();
    void filterDates();
    void nulInTextArguments();
    void differentColumnsAtOnce();

private:
    Harness m_harness;
};

void TstAppServerValues::initTestCase()
{
    // Printed before the set-up, so that a failure there already stands under the kind of database
    // it belongs to. A failure here keeps the tests of the class from running.
    qInfo("banco de dados: %s", qPrintable(TestDatabase::tag(m_harness.kind())));
    QString failure;
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
}

// The server's own messages drive the test. A call with too many arguments yields the right count;
// a call with that many maps then has its arguments refused one at a time, and each is replaced by
// a value of the kind the message asks for. A method that gains an argument is followed without a
// change here, but rewording "esperados N" or "o argumento N (nome)" breaks the test.
void TstAppServerValues::refusalsReadable()
{
    // Every method, every argument: a value of the wrong kind is refused naming the argument, and
    // each refusal reads right. Each refusal tells the kind wanted, which the next try then sends.
    const QStringList methods{
        "GetTesteProd",   "GetTeste",         "GetNumero",        "GetNrTeste",
        "GetObservacao",  "GetTipoPrato",     "GetMarcTest",      "GetCustoBen",
        "GetPznMarProd",  "GetPesqTesteProd", "GetTpPratTeste",   "GetPesqMarcTestPr",
        "GetCopiasTeste", "GravaTesteProd",   "GravaObsTestProd", "GravaCustoBen",
        "GravaTipoPrat",  "GravaMarcTest",    "DeletaTesteProd",  "DeletaTipoPrato",
        "DeletaMarcTest", "GravaRendSup",     "CadAuto"};
    const QRegularExpression expected(QStringLiteral("esperados (\\d+)"));
    const QRegularExpression named(QStringLiteral("o argumento (\\d+) \\(([^)]+)\\)"));
    auto client = m_harness.connect();
    QVERIFY(client);
    int refusals = 0;
    for (const QString &method : methods) {
        // 40 must stay above the argument count of every method listed, or the call would not be
        // refused for its size and no count could be read.
        QCborArray tooMany;
        for (int i = 0; i < 40; ++i)
            tooMany.append(QCborMap());
        const wire::Reply count = client->call(method, tooMany);
        QVERIFY2(!misencoded(count.errorMessage), qPrintable(count.errorMessage));
        const QRegularExpressionMatch size = expected.match(count.errorMessage);
        QVERIFY2(count.errorCode == u"bad-args" && size.hasMatch(),
                 qPrintable(method + QStringLiteral(": ") + count.errorMessage));
        QCborArray args;
        for (int i = 0; i < size.captured(1).toInt(); ++i)
            args.append(QCborMap());
        // A pass either replaces one map or leaves the loop, so the bound is there just to end it
        // for certain. With no arguments at all the method is still called once.
        for (int tries = 0; tries <= 2 * args.size(); ++tries) {
            const wire::Reply reply = client->call(method, args);
            QVERIFY2(!misencoded(reply.errorMessage), qPrintable(reply.errorMessage));
            const QRegularExpressionMatch match = named.match(reply.errorMessage);
            // Ends the loop when the call went through, failed for another reason, or was refused
            // without naming an argument.
            if (reply.errorCode != u"bad-args" || !match.hasMatch())
                break;
            ++refusals;
            // Messages count arguments from 1, the array from 0.
            const int index = match.captured(1).toInt() - 1;
            if (!args.at(index).isMap())
                break; // a value of the right kind the method still refuses
            const QString &message = reply.errorMessage;
            // The kind wanted is picked by words in the message; null stands in for the kinds not
            // named here. None of the replacements is a map, so a second refusal of the same
            // argument stops at the isMap() check above instead of going round again.
            args[index] = message.contains(u"deve ser texto")           ? QCborValue(QString())
                          : message.contains(u"verdadeiro ou falso")    ? QCborValue(false)
                          : message.contains(u"deve ser uma data (núm") ? QCborValue(0)
                                                                        : QCborValue(nullptr);
        }
    }
    // Guards against passing without having tested anything: if the pattern for named arguments
    // stopped matching, the loops would end quietly with no refusals. It is a total, so methods
    // with several arguments make up for one that has none.
    QVERIFY(refusals >= methods.size());
}

void TstAppServerValues::badValuesInPackets_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QCborValue>("value");
    QTest::addColumn<bool>("inOld"); // in the old values of an update rather than a new test

    // NaN is unequal to and unordered with every number, so a plain comparison with a lower and an
    // upper limit can let it pass; the infinities fail such a comparison in one direction each.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("yield NaN") << "VRRENDATUTES" << QCborValue(nan) << false;
    QTest::newRow("yield +Inf") << "VRRENDATUTES" << QCborValue(inf) << false;
    QTest::newRow("yield -Inf") << "VRRENDATUTES" << QCborValue(-inf) << false;
    QTest::newRow("yield NaN, old value") << "VRRENDATUTES" << QCborValue(nan) << true;
    QTest::newRow("date 1e9") << "DTTESTE" << QCborValue(1e9) << false;
    QTest::newRow("date -1e9") << "DTTESTE" << QCborValue(-1e9) << false;
    // 3e6 days are some 8200 years and -1e6 some 2700 years back, days that QDate can still
    // represent, so failing to convert is not what refuses them. 1e9 still fits a 32-bit integer,
    // 1e15 does not.
    QTest::newRow("date 3e6") << "DTTESTE" << QCborValue(3e6) << false;
    QTest::newRow("date -1e6") << "DTTESTE" << QCborValue(-1e6) << false;
    QTest::newRow("date 1e15") << "DTTESTE" << QCborValue(1e15) << false;
    // CBOR keeps integers and doubles apart, so a whole number reaches the server as another type
    // than the rows above and must meet the same limits.
    QTest::newRow("date as integer far out") << "DTTESTE" << QCborValue(qint64(3000000)) << false;
    // One day outside either end, in the second date column; datesAtTheEdges() shows that the ends
    // themselves are accepted.
    QTest::newRow("date before year 100") << "DTVALAPRTEST" << QCborValue(firstDay() - 1) << false;
    QTest::newRow("date after 9999") << "DTVALAPRTEST" << QCborValue(lastDay() + 1) << false;
    QTest::newRow("date out, old value") << "DTTESTE" << QCborValue(-1e6) << true;
    QTest::newRow("text with NUL") << "NMRESPTESTE" << QCborValue(withNul("Jo", "ão")) << false;
    // Exactly one character, as long as the usual code "P", so its length gives no ground to
    // refuse it.
    QTest::newRow("code with NUL") << "IDTIPREN" << QCborValue(QString(QChar(u'\0'))) << false;
}

// The rows are read before and after the refused save and must be equal, which shows that nothing
// of the packet was stored.
void TstAppServerValues::badValuesInPackets()
{
    QFETCH(QString, field);
    QFETCH(QCborValue, value);
    QFETCH(bool, inOld);
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Packet before = packets::of(client->call(GetTesteProd, openFilter()));
    QCborValue packet;
    if (inOld) {
        // The bad value goes into the old values alone. The new values come from the row as read,
        // with another name, so the update has a real change to make and can be faulted just for
        // what it claims was there before.
        const QCborArray seen = packets::rowOf(before, QStringLiteral("0000000002"));
        const QCborArray old = packets::with(wire::testeProdFields(), seen, {{field, value}});
        packet = savePacket({packets::update(
            old, packets::with(wire::testeProdFields(), seen, {{"NMRESPTESTE", "Outra"}}))});
    } else {
        packet = savePacket({packets::insert(newTest({{field, value}}))});
    }
    const wire::Reply reply = client->call(GravaTesteProd, {packet, "N"});
    QCOMPARE(reply.errorCode, QStringLiteral("bad-args"));
    // The user must be able to tell which column to correct, so the message has to carry its name.
    QVERIFY2(reply.errorMessage.contains(field), qPrintable(reply.errorMessage));
    QCOMPARE(packets::of(client->call(GetTesteProd, openFilter())).rows, before.rows);
}

void TstAppServerValues::datesAtTheEdges()
{
    // The first and the last day of the range are stored and read back as they were.
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply saved = client->call(
        GravaTesteProd, {savePacket({packets::insert(
                             newTest({{"DTTESTE", firstDay()}, {"DTVALAPRTEST", lastDay()}}))}),
                         "N"});
    QVERIFY2(saved.ok, qPrintable(saved.errorMessage));
    // A save of a new test answers with the number the server gave it, which is how the row is
    // found again.
    const QString number = saved.value().toString();
    const wire::Packet after = packets::of(client->call(GetTesteProd, openFilter()));
    const QCborArray row = packets::rowOf(after, number);
    QVERIFY(!row.isEmpty());
    // QCOMPARE allows doubles a relative difference of about 1e-12, far less than one day at this
    // size, so a date that shifts by a day still fails.
    QCOMPARE(row.at(wire::fieldIndex(wire::testeProdFields(), u"DTTESTE")).toDouble(), firstDay());
    QCOMPARE(row.at(wire::fieldIndex(wire::testeProdFields(), u"DTVALAPRTEST")).toDouble(),
             lastDay());
}

void TstAppServerValues::filterDates_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");
    QTest::addColumn<QString>("outcome"); // "all": the rows of the open filter

    // Both limits belong to the range: filtering from the first to the last storable day must not
    // be refused.
    QTest::newRow("range ends") << firstDay() << lastDay() << "all";
    QTest::newRow("first -1e6") << -1e6 << 99999.0 << "bad-args";
    QTest::newRow("first -1e9") << -1e9 << 99999.0 << "bad-args";
    QTest::newRow("last 3e6") << 0.0 << 3e6 << "bad-args";
    QTest::newRow("last 1e15") << 0.0 << 1e15 << "bad-args";
    QTest::newRow("before year 100") << firstDay() - 1 << 99999.0 << "bad-args";
}

// The outcome column is either "all" or the very error code expected, which is why it can be
// compared with the reply directly.
void TstAppServerValues::filterDates()
{
    QFETCH(double, first);
    QFETCH(double, last);
    QFETCH(QString, outcome);
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply reply = client->call(GetTesteProd, filter(first, last));
    if (outcome == u"all") {
        QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
        // The test without a date is left out by any first date.
        QCOMPARE(packets::of(reply).rows.size(),
                 packets::of(client->call(GetTesteProd, openFilter())).rows.size() - 1);
    } else {
        QCOMPARE(reply.errorCode, outcome);
        QVERIFY2(reply.errorMessage.contains(u"data"), qPrintable(reply.errorMessage));
    }
}

// The NUL comes in the middle, at the end and alone. The first text is 5 + 1 + 4 = 10 characters,
// as long as a real test number, so a check of the length would not catch it.
void TstAppServerValues::nulInTextArguments()
{
    auto client = m_harness.connect();
    QVERIFY(client);

    for (const auto &[method, args] :
         {std::pair<QString, QCborArray>{"GetObservacao", {withNul("00000", "0001")}},
          {"GetPznMarProd", {withNul("P", ""), "00001"}},
          {"GravaRendSup", {"0000000001", withNul("", "")}}}) {
        const wire::Reply reply = client->call(method, args);
        QCOMPARE(reply.errorCode, QStringLiteral("bad-args"));
        QVERIFY2(reply.errorMessage.contains(u"nulo"), qPrintable(reply.errorMessage));
    }
}

// Both updates start from the same row as read, so whichever is applied second carries an old
// value for the column the other has just changed. It must still succeed, and must not write that
// old value back.
void TstAppServerValues::differentColumnsAtOnce()
{
    // Two users change different columns of the same test at the same moment, again and again:
    // both changes apply, on every kind of database.
    auto mine = m_harness.connect();
    auto theirs = m_harness.connect();
    QVERIFY(mine && theirs);
    const QString number = QStringLiteral("0000000002");
    for (int round = 0; round < 20; ++round) {
        // Read anew in each round: the old values sent have to be those the round before left
        // behind.
        const QCborArray seen =
            packets::rowOf(packets::of(mine->call(GetTesteProd, openFilter())), number);
        // The round number makes each value new. If a change were lost in round 3, the row would
        // still say "Nome 2" and the comparison would fail.
        const QString name = QStringLiteral("Nome %1").arg(round);
        const QString maker = QStringLiteral("Fábrica %1").arg(round);
        // sendCall() doesn't wait for the answer. Both calls must be on their way before either
        // reply is read, or the saves would run one after the other and never meet.
        mine->sendCall(
            GravaTesteProd,
            {savePacket({packets::update(
                 seen, packets::with(wire::testeProdFields(), seen, {{"NMRESPTESTE", name}}))}),
             "N"});
        theirs->sendCall(
            GravaTesteProd,
            {savePacket({packets::update(
                 seen, packets::with(wire::testeProdFields(), seen, {{"NMFABROPCTES", maker}}))}),
             "N"});
        // Each reply waits on its own connection, so the order of reading says nothing about which
        // save was applied first.
        const wire::Reply first = mine->readReply();
        const wire::Reply second = theirs->readReply();
        QVERIFY2(first.ok, qPrintable(first.errorCode + u' ' + first.errorMessage));
        QVERIFY2(second.ok, qPrintable(second.errorCode + u' ' + second.errorMessage));
        const QCborArray now =
            packets::rowOf(packets::of(mine->call(GetTesteProd, openFilter())), number);
        QCOMPARE(now.at(wire::fieldIndex(wire::testeProdFields(), u"NMRESPTESTE")).toString(),
                 name);
        QCOMPARE(now.at(wire::fieldIndex(wire::testeProdFields(), u"NMFABROPCTES")).toString(),
                 maker);
    }
}

int main(int argc, char **argv)
{
    return runForEveryKind<TstAppServerValues>(argc, argv);
}

#include "tst_appserver_values.moc"
