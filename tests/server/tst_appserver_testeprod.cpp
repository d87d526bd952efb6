// krd-appserver's product tests over a real socket and a real database: the test list and its
// filter, saving new and changed tests, conflicts and races between connections, deleting with
// its cascade, and the yield availability mark. Runs on SQLite, and on PostgreSQL and Firebird
// when their servers are configured.

#include "support/fixture.h"
#include "support/harness.h"
#include "support/packets.h"
#include "wire/fieldlists.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <thread>
#include <vector>

namespace {

// The two calls most of these functions make. Both names must match the server's method names to
// the letter, because they travel as text in the call.
const QString GetTesteProd = QStringLiteral("GetTesteProd");
const QString GravaTesteProd = QStringLiteral("GravaTesteProd");

// Builds the seven positional arguments of the list call, so their order here is the protocol's.
// Brands and numbers are comma-separated codes in one text, the days are day counts, and an empty
// brands, numbers or approval text sets no condition.
QCborArray filter(const QString &first, const QString &last, const QString &brands,
                  const QString &numbers, double firstDay, double lastDay, const QString &approval)
{
    return {first, last, brands, numbers, firstDay, lastDay, approval};
}

// The widest filter the list takes, though not every test passes it: product codes compare as
// text, so a lower-case code sorts past "ZZZZZZZZZZ" and test 6 stays out. With 0 and 99999 as
// days a test without a date, such as test 4, is listed too.
QCborArray openFilter()
{
    return filter("0", "ZZZZZZZZZZ", "", "", 0, 99999, "");
}

// Test numbers are ten-digit texts, so 4 becomes "0000000004". With equal widths, text order and
// numeric order agree, which the order checks below depend on.
QString number(int n)
{
    return QString::number(n).rightJustified(10, u'0');
}

// Keeps the order given. Results are compared as lists, so an expectation written with this also
// fixes the order in which the server must answer.
QStringList numbers(std::initializer_list<int> list)
{
    QStringList result;
    for (int n : list)
        result.append(number(n));
    return result;
}

// Turns a calendar day into the floating-point day count that date fields and filter limits use in
// the calls.
double day(int year, int month, int dayOfMonth)
{
    return Fixture::days(Fixture::day(year, month, dayOfMonth));
}

// A new test as the maintenance screen posts it, for one of the fixture's products and brands.
QCborArray newTest(const QString &product, const QString &brand)
{
    // The values are chosen for saveNewTest, which reads them back: invented joined names that
    // must not survive, a non-ASCII name, a fractional number and an empty text. The caller must
    // pick a pair that is still free, or the save is refused as a duplicate.
    return packets::row(wire::testeProdFields(),
                        {{"DTTESTE", day(2024, 6, 1)},
                         {"CDARVPROD", "9.99"}, // joined fields are never stored
                         {"NMMARCA", "Nome qualquer"},
                         {"NMPRODUTO", "Outro nome"},
                         {"IDMARCAPRTES", "S"},
                         {"CDPRODUTO", product},
                         {"CDMARCA", brand},
                         {"NMRESPTESTE", "João"},
                         {"DTVALAPRTEST", day(2024, 12, 1)},
                         {"VRRENDATUTES", 1.15},
                         {"IDTIPREN", "P"},
                         {"IDASPVISUAL", "A"},
                         {"IDLEGIVIGE", "S"},
                         {"IDDISPREND", ""}});
}

// Packs the changes in the order given. The server takes one packet as a unit: if one change is
// refused, none of them stays, as failedSaveChangesNothing shows.
QCborValue savePacket(const QList<wire::Change> &changes)
{
    return packets::changes(wire::testeProdFields(), changes);
}

} // namespace

// Drives the server through client connections and checks the outcome twice: in the answers, and
// with counts read straight from the database. The functions share one harness, whose data init()
// restores, so each starts from the same seven tests. Test 7 is a copy of test 1, and test 6 has a
// product code outside the usual range. The server keeps some state for each connection, above all
// the last list asked, so it matters which client makes a call and in what order.
class TstAppServerTesteProd : public QObject
{
    Q_OBJECT

public:
    // The kind of database is fixed for the object's life; main runs the whole class again for
    // each kind.
    explicit TstAppServerTesteProd(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_harness.showLogOnFailure(); }

    void listFilter_data();
    void listFilter();
    void listPacket();
    void longLists();

    void saveNewTest();
    void saveChange();
    void saveWithoutChanges();
    void duplicatePair();
    void raceForOnePair();
    void writersOfOtherColumns();
    void conflictBetweenConnections_data();
    void conflictBetweenConnections();
    void failedSaveChangesNothing();
    void deleteInSavePacket();
    void valuesOnlyTheServerSets_data();
    void valuesOnlyTheServerSets();
    void deleteWhileAnotherSaves();
    void numbersNeverReused();

    void deleteCascade_data();
    void deleteCascade();

    void yieldOfShownTests();
    void yieldOfOneTest();
    void yieldOfALongList();

    void numberLists();

private:
    // Both helpers fold an error answer into their ordinary result as a text starting "erro: ", so
    // that a failed comparison prints the server's error code.
    QStringList listed(TestClient &client, const QCborArray &args);
    QString saveNew(TestClient &client, const QString &product, const QString &brand);

    // Shared by all test functions of a run. A function that changes data need not clean up after
    // itself, but one that needs a prior change has to make it itself.
    Harness m_harness;
};

void TstAppServerTesteProd::initTestCase()
{
    QString failure;
    // A failure here makes Qt Test skip the test functions, so none of them runs against a server
    // that did not start.
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    qInfo("banco de dados: %s", qPrintable(TestDatabase::tag(m_harness.kind())));
}

// Qt Test calls this before each function and again before each data row, so a row that deletes or
// saves tests leaves nothing to the next. The fixed counts below, such as 7 tests, depend on it.
void TstAppServerTesteProd::init()
{
    m_harness.reset();
}

// Returns the test numbers in the order of the answer. The call has a lasting effect: the server
// remembers the list for this connection, and a later GravaRendSup marks the tests in it.
QStringList TstAppServerTesteProd::listed(TestClient &client, const QCborArray &args)
{
    const wire::Reply reply = client.call(GetTesteProd, args);
    if (!reply.ok)
        return {QStringLiteral("erro: ") + reply.errorCode};
    return packets::column(packets::of(reply), QStringLiteral("NRTESTEPROD"));
}

// Saves one new test and returns the number the server gave it. An error text converts to 0 as a
// number, so the comparisons the callers make with toLongLong() fail on it as well.
QString TstAppServerTesteProd::saveNew(TestClient &client, const QString &product,
                                       const QString &brand)
{
    const wire::Reply reply =
        client.call(GravaTesteProd, {savePacket({packets::insert(newTest(product, brand))}), "N"});
    return reply.ok ? reply.value().toString() : QStringLiteral("erro: ") + reply.errorCode;
}

void TstAppServerTesteProd::listFilter_data()
{
    // Each row is a set of arguments and the numbers they must give, in ascending order. The
    // fixture's dates, brands and approvals can be read off the single-condition rows, which helps
    // when adding a combined one.
    QTest::addColumn<QCborArray>("args");
    QTest::addColumn<QStringList>("expected");

    // Codes compare as plain text: "a.01.001" lies beyond "ZZZZZZZZZZ", "10.01.001" within "1".
    QTest::newRow("everything, as the first filter sends it")
        << openFilter() << numbers({1, 2, 3, 4, 5, 7});
    QTest::newRow("approved") << filter("0", "ZZZZZZZZZZ", "", "", 0, 99999, "S")
                              << numbers({1, 3, 4, 7});
    QTest::newRow("not approved") << filter("0", "ZZZZZZZZZZ", "", "", 0, 99999, "N")
                                  << numbers({2, 5});
    // The padding makes the last code cover everything under the prefix: "1.01.001" is below
    // "1ZZZZZZZZZ" because a dot sorts before Z.
    QTest::newRow("group 1 padded")
        << filter("1", "1ZZZZZZZZZ", "", "", 0, 99999, "") << numbers({1, 2, 3, 5, 7});
    // "1.01.002" is below "1.01ZZZZZZ", where the dot meets the first Z, while a code starting
    // "1.02" is above it because 2 follows 1. Only tests 1 and 2 remain.
    QTest::newRow("subgroup 1.01 padded")
        << filter("1.01", "1.01ZZZZZZ", "", "", 0, 99999, "") << numbers({1, 2});
    QTest::newRow("one product") << filter("1.01.002", "1.01.002ZZ", "", "", 0, 99999, "")
                                 << numbers({2});
    // A longer text sorts after its own prefix, so "1.01.001" is past "1.01" and even the products
    // of that subgroup are left out. The client has to pad the last code.
    QTest::newRow("unpadded last code stops at it")
        << filter("1", "1.01", "", "", 0, 99999, "") << QStringList{};
    QTest::newRow("range between groups")
        << filter("1.02", "2ZZZZZZZZZ", "", "", 0, 99999, "") << numbers({3, 4, 5, 7});
    QTest::newRow("lowercase codes above Z")
        << filter("a", "aZZZZZZZZZ", "", "", 0, 99999, "") << numbers({6});
    // A first code above the last is no error; it simply matches nothing.
    QTest::newRow("empty range") << filter("3", "2", "", "", 0, 99999, "") << QStringList{};
    // Both limits are inclusive, so the same day given twice selects that day.
    QTest::newRow("one day") << filter("0", "ZZZZZZZZZZ", "", "", day(2024, 1, 10),
                                       day(2024, 1, 10), "")
                             << numbers({1, 5, 7});
    // Only the whole day of a limit counts. Taken literally, a start at 18:00 on 10 January would
    // lose tests 1, 5 and 7, which are dated that day.
    QTest::newRow("day with time of day")
        << filter("0", "ZZZZZZZZZZ", "", "", day(2024, 1, 10) + 0.75, day(2024, 2, 15) + 0.25, "")
        << numbers({1, 2, 5, 7});
    // Test 4 has no date, so it drops out as soon as a real day limits the list. The next two rows
    // show that a limit at either end is enough.
    QTest::newRow("date range") << filter("0", "ZZZZZZZZZZ", "", "", day(2024, 2, 1),
                                          day(2024, 12, 31), "")
                                << numbers({2, 3});
    QTest::newRow("from a day on")
        << filter("0", "ZZZZZZZZZZ", "", "", day(2024, 2, 1), 99999, "") << numbers({2, 3});
    QTest::newRow("up to a day") << filter("0", "ZZZZZZZZZZ", "", "", 0, day(2024, 1, 31), "")
                                 << numbers({1, 5, 7});
    QTest::newRow("one brand") << filter("0", "ZZZZZZZZZZ", "00001", "", 0, 99999, "")
                               << numbers({1, 2, 5, 7});
    QTest::newRow("brands") << filter("0", "ZZZZZZZZZZ", "00002,00003", "", 0, 99999, "")
                            << numbers({3, 4});
    // A "T" in place of the codes means all of them, for brands and for numbers alike, and is not
    // looked up as a code.
    QTest::newRow("all brands as T")
        << filter("0", "ZZZZZZZZZZ", "T", "T", 0, 99999, "") << numbers({1, 2, 3, 4, 5, 7});
    // A repeated code must not repeat the test: 4 is expected once.
    QTest::newRow("brand listed twice")
        << filter("0", "ZZZZZZZZZZ", "00003,00003", "", 0, 99999, "") << numbers({4});
    QTest::newRow("unknown brand")
        << filter("0", "ZZZZZZZZZZ", "99999", "", 0, 99999, "") << QStringList{};
    // The codes are sent as 4 then 2 and the answer is 2 then 4: the list is sorted by number, not
    // by the order of the request.
    QTest::newRow("numbers") << filter("0", "ZZZZZZZZZZ", "", "0000000004,0000000002", 0, 99999, "")
                             << numbers({2, 4});
    // Conditions are combined with and. Test 3 is among the numbers but has another brand, so only
    // 2 passes both.
    QTest::newRow("numbers and brands")
        << filter("0", "ZZZZZZZZZZ", "00001", "0000000002,0000000003", 0, 99999, "")
        << numbers({2});
    // Naming a test by its number does not lift the product range, so test 6 stays hidden.
    QTest::newRow("number outside the range")
        << filter("0", "ZZZZZZZZZZ", "", "0000000006", 0, 99999, "") << QStringList{};
    // Every condition at once: of the four numbers, 2 falls out by its February date and 5 because
    // it is not approved, which leaves 1 and 7.
    QTest::newRow("everything at once")
        << filter("1", "1ZZZZZZZZZ", "00001,00002", "0000000001,0000000002,0000000005,0000000007",
                  day(2024, 1, 1), day(2024, 1, 31), "S")
        << numbers({1, 7});
}

void TstAppServerTesteProd::listFilter()
{
    QFETCH(QCborArray, args);
    QFETCH(QStringList, expected);
    auto client = m_harness.connect();
    QVERIFY(client);
    // Compares the order as well as the contents.
    QCOMPARE(listed(*client, args), expected);
}

void TstAppServerTesteProd::listPacket()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Packet packet = packets::of(client->call(GetTesteProd, openFilter()));
    // Checked before any value is read, since the positions used below are looked up in this field
    // list.
    QCOMPARE(packet.fields, wire::testeProdFields());
    const QCborArray first = packets::rowOf(packet, number(1));
    // Finds a value by field name rather than position, so a new field in the middle of the list
    // does not break these checks.
    const auto at = [&](const char *field) {
        return first.at(wire::fieldIndex(packet.fields, QString::fromLatin1(field)));
    };
    // Joined from PRODUTO, MARCA and FORNECEDOR.
    QCOMPARE(at("CDARVPROD").toString(), QStringLiteral("1.01.001"));
    QCOMPARE(at("NMPRODUTO").toString(), QStringLiteral("Arroz"));
    QCOMPARE(at("NMMARCA").toString(), QStringLiteral("Alfa"));
    QCOMPARE(at("NMRAZSOCFORN").toString(), QStringLiteral("Fornecedor Um Ltda"));
    QCOMPARE(at("NRINSJURFORN").toString(), QStringLiteral("11222333000181"));
    QCOMPARE(at("IDTPIJURFORN").toString(), QStringLiteral("J"));
    // Dates as day counts, numbers as floats.
    QCOMPARE(at("DTTESTE").toDouble(), day(2024, 1, 10));
    QCOMPARE(at("DTVALAPRTEST").toDouble(), day(2024, 12, 31));
    QCOMPARE(at("VRRENDATUTES").toDouble(), 0.85);
    QCOMPARE(at("NMFABROPCTES").toString(), QStringLiteral("Fábrica"));
    // Test 4 has no date and no supplier.
    const QCborArray fourth = packets::rowOf(packet, number(4));
    // A test without a supplier must still be in the list, with nulls in the supplier's fields; a
    // join that demanded a supplier would drop the row.
    QVERIFY(fourth.at(wire::fieldIndex(packet.fields, QStringLiteral("DTTESTE"))).isNull());
    QVERIFY(fourth.at(wire::fieldIndex(packet.fields, QStringLiteral("NMRAZSOCFORN"))).isNull());
    // Test 7 names test 1 as its origin. The deletion tests rely on this link when they expect 7
    // to go along with 1.
    QCOMPARE(packets::rowOf(packet, number(7))
                 .at(wire::fieldIndex(packet.fields, QStringLiteral("NRTESPRDORIG")))
                 .toString(),
             number(1));
}

void TstAppServerTesteProd::longLists()
{
    // Lists longer than any statement's parameter limit still arrive as bound values.
    QStringList brandCodes;
    // Makes the codes "10000" to "12999", which belong to no brand that has tests.
    for (int i = 0; i < 3000; ++i)
        brandCodes.append(QString::number(10000 + i));
    // The one useful brand comes last, so a list cut short at some limit would lose it and the
    // result would be empty.
    brandCodes.append(QStringLiteral("00003"));
    QStringList numberCodes;
    // These 5000 numbers lie above the fixture's seven and match nothing. The real ones, 4 and 3,
    // are again added at the end.
    for (int i = 100; i < 5100; ++i)
        numberCodes.append(number(i));
    numberCodes.append(number(4));
    numberCodes.append(number(3));
    auto client = m_harness.connect();
    QVERIFY(client);
    // Test 3 is among the numbers but its brand, 00002, is not among the brands; only 4 satisfies
    // both lists.
    QCOMPARE(listed(*client, filter("0", "ZZZZZZZZZZ", brandCodes.join(u','),
                                    numberCodes.join(u','), 0, 99999, "")),
             numbers({4}));
    // Brands alone, the listed ones among thousands without tests.
    brandCodes.append(QStringLiteral("00001"));
    QCOMPARE(listed(*client, filter("0", "ZZZZZZZZZZ", brandCodes.join(u','), "", 0, 99999, "")),
             numbers({1, 2, 4, 5, 7}));
    // The next list on the same connection starts from its own codes only.
    QCOMPARE(listed(*client, filter("0", "ZZZZZZZZZZ", "00002", "", 0, 99999, "")), numbers({3}));
}

void TstAppServerTesteProd::saveNewTest()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const QString given = saveNew(*client, "R01", "00004");
    QCOMPARE(given.size(), 10);
    // The fixture uses the numbers 1 to 7, so a new one must be higher. An error text reads as 0
    // and fails here even if it happens to be ten characters long.
    QVERIFY2(given.toLongLong() > 7, qPrintable(given));
    const wire::Packet packet =
        packets::of(client->call(GetTesteProd, filter("0", "ZZZZZZZZZZ", "", given, 0, 99999, "")));
    // Reading the test back by its number also shows that the given number is the stored one.
    QCOMPARE(packet.rows.size(), 1);
    // What the client sent for the joined fields was not stored: the names are the registered ones.
    QCOMPARE(packets::value(packet, 0, "CDARVPROD").toString(), QStringLiteral("3.01.001"));
    QCOMPARE(packets::value(packet, 0, "NMPRODUTO").toString(), QStringLiteral("Produto R01"));
    QCOMPARE(packets::value(packet, 0, "NMMARCA").toString(), QStringLiteral("Delta"));
    QCOMPARE(packets::value(packet, 0, "NMRESPTESTE").toString(), QStringLiteral("João"));
    QCOMPARE(packets::value(packet, 0, "VRRENDATUTES").toDouble(), 1.15);
    QCOMPARE(packets::value(packet, 0, "DTTESTE").toDouble(), day(2024, 6, 1));
    // An empty text is stored as empty: it comes back as null.
    QVERIFY(packets::value(packet, 0, "IDDISPREND").isNull());
    QVERIFY(m_harness.server().waitForLog(QStringLiteral("teste incluiu o teste ") + given));
}

// An update carries the row as the client read it and the row as it should become. The server
// finds what changed by comparing the two.
void TstAppServerTesteProd::saveChange()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Packet before = packets::of(client->call(GetTesteProd, openFilter()));
    const QCborArray old = packets::rowOf(before, number(2));
    // Covers a text, a float, a single-letter code, a date cleared with null, and a joined name
    // that must be ignored.
    const QCborArray changed = packets::with(wire::testeProdFields(), old,
                                             {{"NMRESPTESTE", "Outra Pessoa"},
                                              {"VRRENDATUTES", 3.0},
                                              {"IDTIPREN", "D"},
                                              {"DTVALAPRTEST", QCborValue(nullptr)},
                                              {"NMMARCA", "ignorado"}});
    const wire::Reply reply =
        client->call(GravaTesteProd, {savePacket({packets::update(old, changed)}), "N"});
    QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
    // Only an insert has a number to report; a save of updates alone answers with an empty text.
    QCOMPARE(reply.value().toString(), QString());
    const wire::Packet after = packets::of(client->call(GetTesteProd, openFilter()));
    const QCborArray stored = packets::rowOf(after, number(2));
    // Compares the whole row, so a column the client did not touch must also come back unchanged.
    // The brand's name is the registered one, not the text sent.
    QCOMPARE(stored, packets::with(wire::testeProdFields(), changed, {{"NMMARCA", "Alfa"}}));
}

// A save with nothing in it is valid in both forms a client may send, a null or a packet without
// changes, and gives the same empty text.
void TstAppServerTesteProd::saveWithoutChanges()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply none = client->call(GravaTesteProd, {QCborValue(nullptr), "N"});
    QVERIFY(none.ok);
    QCOMPARE(none.value().toString(), QString());
    const wire::Reply empty = client->call(GravaTesteProd, {savePacket({}), "N"});
    QVERIFY(empty.ok);
    QCOMPARE(empty.value().toString(), QString());
}

void TstAppServerTesteProd::duplicatePair()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // P1 with brand 00001 is already the pair of test 1.
    const wire::Reply reply =
        client->call(GravaTesteProd, {savePacket({packets::insert(newTest("P1", "00001"))}), "N"});
    QCOMPARE(reply.errorCode, QStringLiteral("duplicate"));
    QCOMPARE(reply.errorMessage, QStringLiteral("Produto e marca já cadastrados."));
    // Also when an existing test is moved onto a pair that has one.
    const wire::Packet list = packets::of(client->call(GetTesteProd, openFilter()));
    const QCborArray old = packets::rowOf(list, number(2));
    // Test 2 has the same brand as test 1, so changing its product to P1 alone is enough to
    // collide.
    const wire::Reply moved =
        client->call(GravaTesteProd,
                     {savePacket({packets::update(old, packets::with(wire::testeProdFields(), old,
                                                                     {{"CDPRODUTO", "P1"}}))}),
                      "N"});
    QCOMPARE(moved.errorCode, QStringLiteral("duplicate"));
    // A product or brand that does not exist.
    const wire::Reply unknown = client->call(
        GravaTesteProd, {savePacket({packets::insert(newTest("NADA", "00001"))}), "N"});
    QCOMPARE(unknown.errorCode, QStringLiteral("not-found"));
    // An empty brand is a malformed request and is told apart from a brand that is not registered.
    const wire::Reply incomplete =
        client->call(GravaTesteProd, {savePacket({packets::insert(newTest("R01", ""))}), "N"});
    QCOMPARE(incomplete.errorCode, QStringLiteral("bad-args"));
    // Four refused saves, and the table still holds just the fixture's tests.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD"), 7);
}

void TstAppServerTesteProd::raceForOnePair()
{
    // Two connections save a new test of the same product and brand at the same moment: exactly
    // one wins, the other is told so.
    for (int round = 1; round <= 10; ++round) {
        // A product of its own for each round, R01 to R10, so the pair is free whenever the two
        // connections start.
        const QString product = QStringLiteral("R%1").arg(round, 2, 10, QChar(u'0'));
        auto first = m_harness.connect();
        auto second = m_harness.connect();
        QVERIFY(first && second);
        const QCborArray args{savePacket({packets::insert(newTest(product, "00004"))}), "N"};
        // Both calls are sent before either answer is read. With a call that waits for its answer
        // the saves would run one after the other and never meet.
        first->sendCall(GravaTesteProd, args);
        second->sendCall(GravaTesteProd, args);
        wire::Reply replies[2];
        // One answer is read on a second thread so that neither connection waits for the other's.
        // Each thread writes its own element, and the join below comes before either is looked at.
        std::thread other([&] { replies[1] = second->readReply(); });
        replies[0] = first->readReply();
        other.join();
        QStringList outcomes;
        for (const wire::Reply &reply : replies)
            outcomes.append(reply.ok ? QStringLiteral("ok") : reply.errorCode);
        // Either connection may win, so the outcomes are sorted before they are compared.
        outcomes.sort();
        QCOMPARE(outcomes, (QStringList{"duplicate", "ok"}));
        // Asks the database too, in case both saves were stored while one client was told of a
        // duplicate.
        QCOMPARE(
            m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE CDPRODUTO = ? AND CDMARCA = ?",
                            {product, "00004"}),
            1);
    }
}

void TstAppServerTesteProd::writersOfOtherColumns()
{
    // Six users change one test at once, each a column of their own, again and again: changes
    // that do not overlap queue up and are all saved, whatever the engine's locking.
    const QStringList columns{"NMRESPTESTE", "NMFABROPCTES", "DSREGISTTEST",
                              "NMTIPOEMBAL", "DSRENDATUAL",  "IDASPVISUAL"};
    constexpr int Saves = 30;
    std::vector<std::unique_ptr<TestClient>> clients;
    // The connections are made and checked on the main thread. A QVERIFY inside a writer would
    // only return from the lambda and leave the test running.
    for (int i = 0; i < int(columns.size()); ++i) {
        clients.push_back(m_harness.connect());
        QVERIFY(clients.back());
    }
    // Sized before the threads start: each writer appends to its own element, so no lock is needed
    // as long as the vector itself does not grow.
    std::vector<QStringList> failures(columns.size());
    std::vector<std::thread> writers;
    for (int i = 0; i < int(columns.size()); ++i) {
        writers.emplace_back([&, i] {
            TestClient &client = *clients[size_t(i)];
            for (int save = 0; save < Saves; ++save) {
                // The row is read afresh before each save, yet other writers may change it before
                // the save arrives. That must not matter, because only the column this writer
                // changes has to match what it read.
                const QCborArray seen =
                    packets::rowOf(packets::of(client.call(GetTesteProd, openFilter())), number(2));
                // This column takes a letter instead of a counter: even saves write N and odd ones
                // S, so save 29, the last, leaves S.
                const QString value = columns[i] == u"IDASPVISUAL"
                                          ? QString(save % 2 ? u'S' : u'N')
                                          : QStringLiteral("v%1").arg(save);
                const wire::Reply reply = client.call(
                    GravaTesteProd,
                    {savePacket({packets::update(seen, packets::with(wire::testeProdFields(), seen,
                                                                     {{columns[i], value}}))}),
                     "N"});
                if (!reply.ok)
                    failures[size_t(i)].append(reply.errorCode + u' ' + reply.errorMessage);
            }
        });
    }
    // All threads must be joined before the first check. A failing check returns from the
    // function, and destroying a thread that is still joinable ends the program.
    for (std::thread &writer : writers)
        writer.join();
    for (const QStringList &failed : failures)
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(u'\n')));
    // The last of 30 saves is number 29, so the texts must be "v29" and the letter S. A save
    // overwritten with another writer's older row would leave an earlier value.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE NRTESTEPROD = ? AND NMRESPTESTE "
                             "= ? AND NMTIPOEMBAL = ? AND IDASPVISUAL = 'S'",
                             {number(2), QStringLiteral("v%1").arg(Saves - 1),
                              QStringLiteral("v%1").arg(Saves - 1)}),
             1);
}

void TstAppServerTesteProd::conflictBetweenConnections_data()
{
    // An empty otherField stands for a deletion of the test by the other connection instead of a
    // change.
    QTest::addColumn<QString>("otherField");
    QTest::addColumn<QCborValue>("otherValue");
    QTest::addColumn<QString>("ownField");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("same field") << "NMRESPTESTE" << QCborValue("Beatriz") << "NMRESPTESTE"
                                << "conflict";
    // Dates and floats have rows of their own because they are compared by value in the database's
    // own types, where a careless comparison could miss a difference or see one that is not there.
    QTest::newRow("same date field") << "DTTESTE" << QCborValue(day(2024, 2, 16)) << "DTTESTE"
                                     << "conflict";
    QTest::newRow("same float field") << "VRRENDATUTES" << QCborValue(1.5) << "VRRENDATUTES"
                                      << "conflict";
    // Changes to different columns of one test do not exclude each other; both must be stored.
    QTest::newRow("other field") << "NMFABROPCTES" << QCborValue("Outra") << "NMRESPTESTE"
                                 << "ok";
    QTest::newRow("deleted meanwhile") << QString() << QCborValue() << "NMRESPTESTE"
                                       << "conflict";
}

void TstAppServerTesteProd::conflictBetweenConnections()
{
    QFETCH(QString, otherField);
    QFETCH(QCborValue, otherValue);
    QFETCH(QString, ownField);
    QFETCH(QString, outcome);
    auto mine = m_harness.connect();
    auto theirs = m_harness.connect();
    QVERIFY(mine && theirs);
    // Both connections read test 2 before either saves. This makes the later save a stale one: its
    // old values date from before the other's change.
    const QCborArray seen =
        packets::rowOf(packets::of(mine->call(GetTesteProd, openFilter())), number(2));
    const QCborArray seenByThem =
        packets::rowOf(packets::of(theirs->call(GetTesteProd, openFilter())), number(2));
    if (otherField.isEmpty()) {
        QVERIFY(theirs->call("DeletaTesteProd", {number(2), "P2", "00001", false, false}).ok);
    } else {
        const wire::Reply saved = theirs->call(
            GravaTesteProd, {savePacket({packets::update(
                                 seenByThem, packets::with(wire::testeProdFields(), seenByThem,
                                                           {{otherField, otherValue}}))}),
                             "N"});
        QVERIFY2(saved.ok, qPrintable(saved.errorMessage));
    }
    // The new value must suit the field's type, hence the choice by name. Every row also sets
    // IDMARCAPRTES to S, a column nobody else touches, which later tells whether part of a refused
    // change was written.
    const QCborArray mineChanged =
        packets::with(wire::testeProdFields(), seen,
                      {{ownField, ownField == u"DTTESTE"        ? QCborValue(day(2024, 3, 1))
                                  : ownField == u"VRRENDATUTES" ? QCborValue(2.0)
                                                                : QCborValue("Carlos")},
                       {"IDMARCAPRTES", "S"}});
    const wire::Reply reply =
        mine->call(GravaTesteProd, {savePacket({packets::update(seen, mineChanged)}), "N"});
    QCOMPARE(reply.ok ? QStringLiteral("ok") : reply.errorCode, outcome);
    const QCborArray now =
        packets::rowOf(packets::of(mine->call(GetTesteProd, openFilter())), number(2));
    // After a refusal IDMARCAPRTES must still be the N of the fixture; if the test was deleted,
    // the save must not bring it back.
    if (outcome == u"conflict") {
        QVERIFY(reply.errorMessage.contains(u"outro usuário"));
        QVERIFY(reply.errorMessage.contains(u"Recarregue"));
        // Nothing of the refused change was written.
        if (!otherField.isEmpty())
            QCOMPARE(now.at(wire::fieldIndex(wire::testeProdFields(), u"IDMARCAPRTES")).toString(),
                     QStringLiteral("N"));
        else
            QVERIFY(now.isEmpty());
    } else {
        // The save that went through keeps both sides: this connection's text and the other's
        // value in the other column.
        QCOMPARE(now.at(wire::fieldIndex(wire::testeProdFields(), ownField)).toString(),
                 QStringLiteral("Carlos"));
        QCOMPARE(now.at(wire::fieldIndex(wire::testeProdFields(), otherField)), otherValue);
    }
}

void TstAppServerTesteProd::failedSaveChangesNothing()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const QCborArray seen =
        packets::rowOf(packets::of(client->call(GetTesteProd, openFilter())), number(3));
    // Claims an old value that was never stored, so the update built on it looks like one made
    // from an outdated list.
    QCborArray stale = packets::with(wire::testeProdFields(), seen, {{"NMRESPTESTE", "Antigo"}});
    // An insert, a good update and a stale one: the stale one refuses the whole packet.
    const wire::Reply reply = client->call(
        GravaTesteProd,
        {savePacket({packets::insert(newTest("R02", "00004")),
                     packets::update(seen, packets::with(wire::testeProdFields(), seen,
                                                         {{"NMTIPOEMBAL", "Caixa"}})),
                     packets::update(stale, packets::with(wire::testeProdFields(), stale,
                                                          {{"NMRESPTESTE", "Novo"}}))}),
         "N"});
    QCOMPARE(reply.errorCode, QStringLiteral("conflict"));
    // Neither the insert nor the good update before the stale one may remain. Both come earlier in
    // the packet, so they have to be undone rather than just not reached.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD"), 7);
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE NMTIPOEMBAL IS NOT NULL"), 0);
}

void TstAppServerTesteProd::deleteInSavePacket()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // Read before the deletion, so that the removed row is still at hand to be sent again in the
    // save.
    const wire::Packet list = packets::of(client->call(GetTesteProd, openFilter()));
    const QCborArray gone = packets::rowOf(list, number(5));
    QVERIFY(client->call("DeletaTesteProd", {number(5), "P5", "00001", false, false}).ok);
    // The removal stays in the client's log and comes with the next save: no error, and the
    // save's other changes are made.
    const QCborArray other = packets::rowOf(list, number(3));
    const wire::Reply reply = client->call(
        GravaTesteProd,
        {savePacket({packets::remove(gone),
                     packets::update(other, packets::with(wire::testeProdFields(), other,
                                                          {{"NMRESPTESTE", "Depois"}}))}),
         "N"});
    // A removal of a test that is already gone counts as done, while an update of one is a
    // conflict, as conflictBetweenConnections checks.
    QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE NMRESPTESTE = ?", {"Depois"}),
             1);
    // A removal of a test still there removes it, with its details and copies.
    const QCborArray model = packets::rowOf(list, number(1));
    QVERIFY(client->call(GravaTesteProd, {savePacket({packets::remove(model)}), "N"}).ok);
    // Seven tests, less 5 deleted by the direct call, less 1 and its copy 7, leaves 4.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD"), 4); // 1 and its copy 7 are gone
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TPPRATTEST"), 0);
}

void TstAppServerTesteProd::valuesOnlyTheServerSets_data()
{
    // insert chooses between a new test and a change of test 3; code is the expected error code,
    // or "ok".
    QTest::addColumn<bool>("insert");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QCborValue>("value");
    QTest::addColumn<QString>("code");

    // The origin links a copy to its model: a deletion of the model takes the copy along.
    QTest::newRow("origin of a new test")
        << true << "NRTESPRDORIG" << QCborValue("0000000002") << "bad-args";
    QTest::newRow("origin changed")
        << false << "NRTESPRDORIG" << QCborValue("0000000002") << "bad-args";
    // Times as the host stores them: six digits, minutes and seconds up to 59.
    QTest::newRow("time beyond the clock")
        << false << "HRTEMPOELAB" << QCborValue("999999") << "bad-args";
    QTest::newRow("time with colons")
        << false << "HRTEMPOELAB" << QCborValue("99:99:99") << "bad-args";
    QTest::newRow("time too short") << true << "HRTEMPOELAB" << QCborValue("0130") << "bad-args";
    // The hours are not held to a day: 99 hours, 59 minutes and 59 seconds is accepted.
    QTest::newRow("time of many hours") << false << "HRTEMPOELAB" << QCborValue("995959") << "ok";
    QTest::newRow("time of a new test") << true << "HRTEMPOELAB" << QCborValue("013000") << "ok";
    // An empty time is a valid value, so the six-digit rule applies only when there is one.
    QTest::newRow("no time") << false << "HRTEMPOELAB" << QCborValue("") << "ok";
}

void TstAppServerTesteProd::valuesOnlyTheServerSets()
{
    QFETCH(bool, insert);
    QFETCH(QString, field);
    QFETCH(QCborValue, value);
    QFETCH(QString, code);
    auto client = m_harness.connect();
    QVERIFY(client);
    wire::Change change;
    if (insert) {
        change = packets::insert(
            packets::with(wire::testeProdFields(), newTest("R01", "00004"), {{field, value}}));
    } else {
        const QCborArray seen =
            packets::rowOf(packets::of(client->call(GetTesteProd, openFilter())), number(3));
        change =
            packets::update(seen, packets::with(wire::testeProdFields(), seen, {{field, value}}));
    }
    const wire::Reply reply = client->call(GravaTesteProd, {savePacket({change}), "N"});
    QCOMPARE(reply.ok ? QStringLiteral("ok") : reply.errorCode, code);
    // The condition groups as (ok and insert), so only an accepted new test makes the count 8; an
    // accepted change leaves it at 7.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD"), code == u"ok" && insert ? 8 : 7);
    // Test 7 is the only copy in the fixture, so whatever was sent, the count of tests with an
    // origin stays 1.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE NRTESPRDORIG IS NOT NULL"), 1);
}

void TstAppServerTesteProd::deleteWhileAnotherSaves()
{
    // Another transaction changes the test and holds its row while the deletion comes: the
    // deletion waits for it, or meets the conflict (Firebird) and runs again. Either way the
    // answer is ok only once the test is gone, with the deletion in its history.
    QSqlDatabase &db = m_harness.database().db();
    // This transaction runs on the harness's own database connection, not through the server, so
    // the test decides exactly when the row is released.
    QVERIFY(db.transaction());
    QSqlQuery update(db);
    QVERIFY(update.prepare("UPDATE TESTEPROD SET NMRESPTESTE = 'Outro' WHERE NRTESTEPROD = ?"));
    update.addBindValue(number(3));
    QVERIFY2(update.exec(), qPrintable(update.lastError().text()));
    auto client = m_harness.connect();
    QVERIFY(client);
    // Marks where the log stands now, so that the wait below only accepts a line written after
    // this point.
    const qsizetype logged = m_harness.server().log().size();
    client->sendCall("DeletaTesteProd", {number(3), "P4", "00002", false, false});
    // The log line shows that the call has begun, not that it has reached the row. The short wait
    // after it gives the deletion time to get there before the commit; if it is slower, the test
    // still passes but without the two meeting.
    QVERIFY(m_harness.server().waitForLog("DeletaTesteProd começou", 30000, logged));
    QTest::qWait(300);
    QVERIFY(db.commit());
    // Read only after the commit: the deletion may be waiting for the row, and reading first would
    // leave both sides waiting.
    const wire::Reply reply = client->readReply();
    QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE NRTESTEPROD = ?", {number(3)}),
             0);
    // Exactly one record, so an attempt that failed and was run again must not leave a second one.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM HISTTESTPROD WHERE NRTESTEPROD = ? AND "
                             "NMMETODO = 'DeletaTesteProd' AND IDOPERACAO = 'E'",
                             {number(3)}),
             1);
}

// A number taken from the highest one in the table would be given out again after the newest test
// is deleted. The second save, made after the first test is gone, must therefore get a higher
// number.
void TstAppServerTesteProd::numbersNeverReused()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const QString first = saveNew(*client, "R03", "00004");
    QVERIFY(client->call("DeletaTesteProd", {first, "R03", "00004", false, false}).ok);
    const QString second = saveNew(*client, "R03", "00004");
    QVERIFY2(second.toLongLong() > first.toLongLong(), qPrintable(first + u' ' + second));
    const QString third = saveNew(*client, "R04", "00004");
    // With no deletion between them, two saves get consecutive numbers.
    QCOMPARE(third.toLongLong(), second.toLongLong() + 1);
}

void TstAppServerTesteProd::deleteCascade_data()
{
    // The flags ask for rows tied to the product and brand pair to be deleted too: the first for
    // PZNMARPROD, the second for MARCPROD. They are independent, so all four combinations are run.
    QTest::addColumn<bool>("qualification");
    QTest::addColumn<bool>("productBrand");
    QTest::newRow("test only") << false << false;
    QTest::newRow("with qualification") << true << false;
    QTest::newRow("with product brand") << false << true;
    QTest::newRow("with both") << true << true;
}

void TstAppServerTesteProd::deleteCascade()
{
    QFETCH(bool, qualification);
    QFETCH(bool, productBrand);
    auto client = m_harness.connect();
    QVERIFY(client);
    // The product and brand sent are not trusted: the test's own pair is what goes.
    const wire::Reply reply =
        client->call("DeletaTesteProd", {number(1), "P2", "00001", qualification, productBrand});
    QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
    QVERIFY(reply.value().isNull());
    QCOMPARE(listed(*client, openFilter()), numbers({2, 3, 4, 5})); // 7 was copied from 1
    // The fixture's rows in these detail tables belong to the tests that go, so the tables must
    // end up empty.
    for (const char *table : {"OBSTESTPROD", "CUSBENTEST", "TPPRATTEST", "MARCTESTPR"})
        QCOMPARE(m_harness.count(
                     QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1StringView(table))),
                 0);
    QCOMPARE(m_harness.count(
                 "SELECT COUNT(*) FROM PZNMARPROD WHERE CDPRODUTO = 'P1' AND CDMARCA = '00001'"),
             qualification ? 0 : 1);
    QCOMPARE(m_harness.count(
                 "SELECT COUNT(*) FROM MARCPROD WHERE CDPRODUTO = 'P1' AND CDMARCA = '00001'"),
             productBrand ? 0 : 1);
    // Other pairs keep theirs.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM PZNMARPROD"), qualification ? 2 : 3);
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM MARCPROD"), productBrand ? 2 : 3);
    // Deleting it again is no error and removes nothing more.
    QVERIFY(client->call("DeletaTesteProd", {number(1), "P1", "00001", true, true}).ok);
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM PZNMARPROD"), qualification ? 2 : 3);
}

// GravaRendSup marks the tests of the connection's last list, plus those saved on it since. The
// order of the list and save calls here is therefore part of the test.
void TstAppServerTesteProd::yieldOfShownTests()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    QCOMPARE(listed(*client, filter("0", "ZZZZZZZZZZ", "00001", "", 0, 99999, "")),
             numbers({1, 2, 5, 7}));
    // Brand 00004 does not pass the filter just used, so this test can only be marked because it
    // was saved on the same connection.
    const QString added = saveNew(*client, "R05", "00004"); // the user sees it in the list too
    // The number given is the current test's; the filtered tests are what is marked.
    QVERIFY(client->call("GravaRendSup", {number(2), "S"}).ok);
    // Four listed tests and the added one make 5.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = 'S'"), 5);
    QCOMPARE(
        m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = 'S' AND NRTESTEPROD IN "
                        "(?, ?, ?, ?, ?)",
                        {number(1), number(2), number(5), number(7), added}),
        5);
    // Another connection's list is its own.
    auto other = m_harness.connect();
    QVERIFY(other);
    QCOMPARE(listed(*other, filter("0", "ZZZZZZZZZZ", "00002", "", 0, 99999, "")), numbers({3}));
    QVERIFY(other->call("GravaRendSup", {number(3), "S"}).ok);
    // Clears the five tests of the first connection. Test 3 was marked through the other
    // connection's list and must keep its mark, hence the count of 1.
    QVERIFY(client->call("GravaRendSup", {number(1), "N"}).ok);
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = 'S'"), 1);
    QCOMPARE(
        m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = 'S' AND NRTESTEPROD = ?",
                        {number(3)}),
        1);
    // An empty list marks nothing.
    QCOMPARE(listed(*other, filter("0", "ZZZZZZZZZZ", "99999", "", 0, 99999, "")), QStringList{});
    QVERIFY(other->call("GravaRendSup", {QString(), "S"}).ok);
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = 'S'"), 1);
}

void TstAppServerTesteProd::yieldOfOneTest()
{
    // With no list asked on the connection only the given test is marked.
    auto client = m_harness.connect();
    QVERIFY(client);
    QVERIFY(client->call("GravaRendSup", {number(4), "S"}).ok);
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = 'S'"), 1);
    QCOMPARE(
        m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = 'S' AND NRTESTEPROD = ?",
                        {number(4)}),
        1);
    // Without a list the number given is what gets marked, so it must exist.
    QCOMPARE(client->call("GravaRendSup", {number(99), "S"}).errorCode,
             QStringLiteral("not-found"));
}

void TstAppServerTesteProd::yieldOfALongList()
{
    // A list of thousands of tests: the packet comes whole and in order, and the mark reaches
    // every test of it.
    constexpr int Made = 2500;
    // Adds the products directly to the database under the prefix "7.", a group the fixture's
    // tests do not use, so the range given to CadAuto below takes in just these.
    Fixture::addStockedProducts(m_harness.database().db(), QStringLiteral("7."), Made);
    auto client = m_harness.connect();
    QVERIFY(client);
    // CadAuto answers with how many tests it created, one for each of the 2500 products.
    QCOMPARE(client->call("CadAuto", {number(2), "7", "7ZZZZZZZZZ", false}).value().toInteger(),
             Made);
    const QStringList all = listed(*client, openFilter());
    // The open filter shows six of the fixture's seven tests, so 2506 numbers are expected.
    QCOMPARE(all.size(), Made + 6);
    QStringList sorted = all;
    // Sorting as text is enough to check the order, because all numbers have the same width.
    sorted.sort();
    QCOMPARE(all, sorted);
    QCOMPARE(all.mid(0, 6), numbers({1, 2, 3, 4, 5, 7}));
    QVERIFY(client->call("GravaRendSup", {number(1), "S"}).ok);
    // All 2506 listed tests are marked, however many statements that takes. Test 6 was not in the
    // list and must stay unmarked.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = 'S'"), Made + 6);
    QCOMPARE(
        m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE IDDISPREND = 'S' AND NRTESTEPROD = ?",
                        {number(6)}),
        0);
}

// These calls take no filter, so test 6 is included although the open filter hides it.
void TstAppServerTesteProd::numberLists()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    for (const char *method : {"GetTeste", "GetNumero"}) {
        const wire::Packet packet = packets::of(client->call(QLatin1StringView(method)));
        QCOMPARE(packet.fields, wire::numeroFields());
        QCOMPARE(packets::column(packet, "NRTESTEPROD"), numbers({1, 2, 3, 4, 5, 6, 7}));
        // The column is in the packet but holds nothing for any of the seven rows.
        QCOMPARE(packets::column(packet, "IDMARCADO"), QStringList(7, QString()));
    }
    const wire::Packet models = packets::of(client->call("GetNrTeste"));
    QCOMPARE(models.fields, wire::nrTesteFields());
    // Test 7 is missing because it is a copy: this call offers only tests that are not copied from
    // another.
    QCOMPARE(packets::column(models, "NRTESTEPROD"), numbers({1, 2, 3, 4, 5, 6}));
}

int main(int argc, char *argv[])
{
    // Made before the runs and kept until they have all ended, since Qt's event handling and
    // plugin loading rely on an application object.
    QCoreApplication app(argc, argv);
    return runForEveryKind<TstAppServerTesteProd>(argc, argv);
}

#include "tst_appserver_testeprod.moc"
