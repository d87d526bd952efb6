/*
 * Checks the storage layer against real databases: splitting SQL scripts, creating the schema, its
 * unique and reference rules, the test counter and the storing of dates. Apart from the script
 * splitting, which needs no database, each test runs once per database kind, opens its own
 * TestDatabase and creates the schema before touching a table. Most of them then add the same few
 * reference rows, because a TESTEPROD row must point to an existing product. Expected failures are
 * read from the driver's error and passed through server::classify, so the tests see the same
 * refusal whatever the database kind.
 */
#include "../support/testdatabase.h"
#include "server/storage/refusal.h"
#include "server/storage/schema.h"
#include "server/storage/sqlexec.h"
#include "server/storage/sqlscript.h"
#include "server/storage/sqlvalue.h"
#include "server/storage/testcounter.h"
#include "server/storage/transaction.h"
#include "support/storagesuite.h"
#include "wire/databaseerror.h"

#include <QSqlQuery>
#include <QtTest>

using testsupport::TestDatabase;
using Kind = wire::DatabaseUrl::Kind;
using storagesuite::addKinds;
using storagesuite::count;

namespace {

// The reference rows one test needs: a product and two brands.
void addReferenceRows(QSqlDatabase &db)
{
    server::exec(db, QStringLiteral("INSERT INTO PRODUTO (CDPRODUTO, CDARVPROD, CDNVPRODUTO, "
                                    "NMPRODUTO, CDPRODESTO) VALUES ('0000000001', '1.01.001', "
                                    "'3', 'Arroz', 'E101001')"));
    server::exec(db,
                 QStringLiteral("INSERT INTO MARCA (CDMARCA, NMMARCA) VALUES ('00001', 'Alfa')"));
    server::exec(db,
                 QStringLiteral("INSERT INTO MARCA (CDMARCA, NMMARCA) VALUES ('00002', 'Beta')"));
    // The dish type is needed by the TPPRATTEST details, not by the test row itself.
    server::exec(
        db, QStringLiteral("INSERT INTO TIPOPRAT (CDTIPOPRAT, NMTIPOPRAT) VALUES ('01', 'Sopas')"));
}

// Inserts a test of the one reference product, so a caller varies only number, brand and origin.
// Failure comes back as false with the driver's error in *error, which lets a test examine a
// refusal it expects.
bool insertTest(QSqlDatabase &db, const QString &number, const QString &brand,
                const QString &origin = {}, QSqlError *error = nullptr)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO TESTEPROD (NRTESTEPROD, CDPRODUTO, CDMARCA, "
                                 "NRTESPRDORIG) VALUES (?, '0000000001', ?, ?)"));
    query.addBindValue(number);
    query.addBindValue(brand);
    // An origin left out or empty goes to textValue as a null QString.
    query.addBindValue(server::textValue(origin.isEmpty() ? QString() : origin));
    const bool ok = query.exec();
    // The error is written after success too, so a caller's variable does not keep the one from an
    // earlier call.
    if (error)
        *error = query.lastError();
    return ok;
}

} // namespace

class TstSchema : public QObject
{
    Q_OBJECT

private slots:
    void scriptSplits_data();
    void scriptSplits();

    void createIsIdempotent_data() { addKinds(); }
    void createIsIdempotent();
    void oneTestPerProductAndBrand_data() { addKinds(); }
    void oneTestPerProductAndBrand();
    void deletingATestTakesItsDetailsAndCopies_data() { addKinds(); }
    void deletingATestTakesItsDetailsAndCopies();
    void counterNumbersGoOnlyUp_data() { addKinds(); }
    void counterNumbersGoOnlyUp();
    void datesAreStoredAsTheKindKeepsThem_data() { addKinds(); }
    void datesAreStoredAsTheKindKeepsThem();
};

void TstSchema::scriptSplits_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");

    // Terminators and the blank space between statements are not part of the result.
    QTest::newRow("plain") << "CREATE TABLE A (X INT);\n\nCREATE TABLE B (Y INT);"
                           << QStringList{"CREATE TABLE A (X INT)", "CREATE TABLE B (Y INT)"};
    // The end of the script closes the last statement as a terminator would.
    QTest::newRow("last without terminator")
        << "SELECT 1;\nSELECT 2" << QStringList{"SELECT 1", "SELECT 2"};
    // Semicolons inside comments, single quotes and double quotes do not split, and the doubled
    // quote in 'it''s' does not end the text.
    QTest::newRow("comments dropped, quotes kept")
        << "-- a; comment\nINSERT INTO T VALUES ('a;b', 'it''s'); /* x; y */ SELECT \"c;d\" FROM T;"
        << QStringList{"INSERT INTO T VALUES ('a;b', 'it''s')", "SELECT \"c;d\" FROM T"};
    // The reverse case: inside quotes, comment marks are plain characters and must survive.
    QTest::newRow("comment marks inside a text")
        << "INSERT INTO T VALUES ('--x', '/*y*/');"
        << QStringList{"INSERT INTO T VALUES ('--x', '/*y*/')"};
    // After SET TERM ^ the semicolons inside the block are ordinary text and ^ ends the statement.
    // The directive that switches back is itself closed by ^, the terminator still in force, and
    // neither directive appears in the result.
    QTest::newRow("set term")
        << "SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN X = 1; Y = 2; END^\nSET TERM ; ^\nSELECT 3;"
        << QStringList{"EXECUTE BLOCK AS BEGIN X = 1; Y = 2; END", "SELECT 3"};
    // An empty list, not a list with an empty statement that a database would reject.
    QTest::newRow("only comments") << "-- nothing\n/* at all */\n" << QStringList{};
}

void TstSchema::scriptSplits()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(server::SqlScript::split(script), statements);
}

void TstSchema::createIsIdempotent()
{
    QFETCH(Kind, kind);
    TestDatabase test(kind);
    if (!test.isReady())
        QSKIP(qPrintable(test.skipReason()));
    QSqlDatabase db = test.open();

    // A new test database has no schema, so what exists later was made by create.
    QVERIFY(!server::Schema::exists(db));
    server::Schema::create(db);
    QVERIFY(server::Schema::exists(db));
    addReferenceRows(db);
    QVERIFY(insertTest(db, QStringLiteral("0000000001"), QStringLiteral("00001")));
    // The row above was numbered by hand and did not move the counter: the first number taken is
    // still 1.
    QCOMPARE(server::TestCounter::take(db), QStringLiteral("0000000001"));

    // A second run finds everything there and leaves rows and counter alone.
    server::Schema::create(db);
    QVERIFY(server::Schema::exists(db));
    // value() gives 0 for a table the map lacks, so the non-zero counts below also show that the
    // tables are listed.
    const QMap<QString, qint64> counts = server::Schema::rowCounts(db);
    QCOMPARE(counts.value(QStringLiteral("PRODUTO")), 1);
    QCOMPARE(counts.value(QStringLiteral("MARCA")), 2);
    QCOMPARE(counts.value(QStringLiteral("TESTEPROD")), 1);
    // Had the second create reset the counter, last would be 0 and the next take would hand out
    // number 1 again.
    QCOMPARE(server::TestCounter::last(db), 1);
    QCOMPARE(server::TestCounter::take(db), QStringLiteral("0000000002"));

    // The lookup helpers of the InterBase texts are there on Firebird.
    if (kind == Kind::Firebird) {
        // RDB$DATABASE is Firebird's system table with a single row, used to evaluate an
        // expression. With NULL first, NVLSTR yields its second argument.
        QCOMPARE(server::scalar(db, QStringLiteral("SELECT NVLSTR(NULL, 'b') FROM RDB$DATABASE"))
                     .toString(),
                 QStringLiteral("b"));
        // PARAM is selected from like a table and returns its argument in a column of the same
        // name.
        QCOMPARE(server::scalar(db, QStringLiteral("SELECT P.PARAM FROM PARAM('x') P")).toString(),
                 QStringLiteral("x"));
    }
}

void TstSchema::oneTestPerProductAndBrand()
{
    QFETCH(Kind, kind);
    TestDatabase test(kind);
    if (!test.isReady())
        QSKIP(qPrintable(test.skipReason()));
    QSqlDatabase db = test.open();
    server::Schema::create(db);
    addReferenceRows(db);

    QVERIFY(insertTest(db, QStringLiteral("0000000001"), QStringLiteral("00001")));
    QSqlError error;
    // The number is new, so only the pair of product and brand can cause this refusal.
    QVERIFY(!insertTest(db, QStringLiteral("0000000002"), QStringLiteral("00001"), {}, &error));
    QVERIFY2(server::classify(error, kind) == server::Refusal::Duplicate, qPrintable(error.text()));
    // The same number twice is a duplicate too; another brand for the product is not.
    QVERIFY(!insertTest(db, QStringLiteral("0000000001"), QStringLiteral("00002"), {}, &error));
    QVERIFY2(server::classify(error, kind) == server::Refusal::Duplicate, qPrintable(error.text()));
    // Tests 1 and 3 are stored and both refused inserts left nothing behind, which makes two rows.
    QVERIFY(insertTest(db, QStringLiteral("0000000003"), QStringLiteral("00002")));
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM TESTEPROD")), 2);

    // A test of a product that does not exist is refused, and it is no duplicate.
    QSqlQuery orphan(db);
    // The number is unused and brand 00001 exists, so the missing product is the only reason to
    // refuse.
    QVERIFY(!orphan.exec(QStringLiteral("INSERT INTO TESTEPROD (NRTESTEPROD, CDPRODUTO, CDMARCA) "
                                        "VALUES ('0000000009', '9999999999', '00001')")));
    QCOMPARE(server::classify(orphan.lastError(), kind), server::Refusal::MissingRow);
}

void TstSchema::deletingATestTakesItsDetailsAndCopies()
{
    QFETCH(Kind, kind);
    TestDatabase test(kind);
    if (!test.isReady())
        QSKIP(qPrintable(test.skipReason()));
    QSqlDatabase db = test.open();
    server::Schema::create(db);
    addReferenceRows(db);
    QVERIFY(insertTest(db, QStringLiteral("0000000001"), QStringLiteral("00001")));
    // Test 2 is a copy of test 1 and must come after it, since its origin has to exist.
    QVERIFY(insertTest(db, QStringLiteral("0000000002"), QStringLiteral("00002"),
                       QStringLiteral("0000000001")));
    // Both tests get a row in each detail table, so the counts after the delete cover the copy's
    // details as well as the origin's.
    for (const QString &number : {QStringLiteral("0000000001"), QStringLiteral("0000000002")}) {
        QSqlQuery query(db);
        query.prepare(
            QStringLiteral("INSERT INTO OBSTESTPROD (NRTESTEPROD, DSOBSTEST) VALUES (?, ?)"));
        query.addBindValue(number);
        // The note is bound as bytes, so the RTF backslashes and braces need no SQL quoting.
        query.addBindValue(QByteArray(R"({\rtf1 nota\par})"));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        server::exec(db, QStringLiteral("INSERT INTO TPPRATTEST (NRTESTEPROD, CDTIPOPRAT) VALUES "
                                        "('%1', '01')")
                             .arg(number));
        server::exec(db, QStringLiteral("INSERT INTO MARCTESTPR (NRTESTEPROD, CDMARCA) VALUES "
                                        "('%1', '00002')")
                             .arg(number));
        server::exec(db, QStringLiteral("INSERT INTO CUSBENTEST (NRTESTEPROD, DSCUSBENTEST) VALUES "
                                        "('%1', NULL)")
                             .arg(number));
    }
    // A detail of a test that does not exist is refused.
    QSqlQuery orphan(db);
    QVERIFY(!orphan.exec(QStringLiteral("INSERT INTO TPPRATTEST (NRTESTEPROD, CDTIPOPRAT) VALUES "
                                        "('0000000099', '01')")));

    // Only the origin is deleted. Its details go, the copy goes because it names test 1 as origin,
    // and the copy's own details follow: each of the five tables falls from two rows to none.
    server::exec(db, QStringLiteral("DELETE FROM TESTEPROD WHERE NRTESTEPROD = '0000000001'"));
    for (const char *table : {"TESTEPROD", "OBSTESTPROD", "TPPRATTEST", "MARCTESTPR", "CUSBENTEST"})
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0);
    // Deletion runs from a test down to what depends on it; the brands that the tests refer to
    // stay.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM MARCA")), 2);
}

void TstSchema::counterNumbersGoOnlyUp()
{
    QFETCH(Kind, kind);
    TestDatabase test(kind);
    if (!test.isReady())
        QSKIP(qPrintable(test.skipReason()));
    QSqlDatabase db = test.open();
    server::Schema::create(db);

    // Zero means that no number has been taken yet.
    QCOMPARE(server::TestCounter::last(db), 0);
    {
        // The block ends the transaction before the counter is used outside it; both numbers are
        // taken within one write transaction.
        server::Transaction transaction(db, server::Transaction::Mode::Write);
        QCOMPARE(server::TestCounter::take(db), QStringLiteral("0000000001"));
        QCOMPARE(server::TestCounter::take(db), QStringLiteral("0000000002"));
        transaction.commit();
    }
    // advanceTo raises the counter to at least the given number: 40 lifts it from 2, 7 changes
    // nothing, and the next take gives 41.
    server::TestCounter::advanceTo(db, 40);
    QCOMPARE(server::TestCounter::last(db), 40);
    server::TestCounter::advanceTo(db, 7); // never back
    QCOMPARE(server::TestCounter::take(db), QStringLiteral("0000000041"));

    // A second connection sees the same counter and goes on from it.
    QSqlDatabase other = test.open();
    QCOMPARE(server::TestCounter::take(other), QStringLiteral("0000000042"));
    // Turns between the two connections yield 42 and 43, so the position is kept in the database
    // and not in a connection.
    QCOMPARE(server::TestCounter::take(db), QStringLiteral("0000000043"));

    QCOMPARE(server::TestCounter::format(1), QStringLiteral("0000000001"));
    // Numbers are ten digits, padded with zeros. One beyond Highest is refused, and so is 0, the
    // value of an unused counter.
    QVERIFY_THROWS_EXCEPTION(wire::DatabaseError,
                             server::TestCounter::format(server::TestCounter::Highest + 1));
    QVERIFY_THROWS_EXCEPTION(wire::DatabaseError, server::TestCounter::format(0));
}

void TstSchema::datesAreStoredAsTheKindKeepsThem()
{
    QFETCH(Kind, kind);
    TestDatabase test(kind);
    if (!test.isReady())
        QSKIP(qPrintable(test.skipReason()));
    QSqlDatabase db = test.open();
    server::Schema::create(db);
    addReferenceRows(db);

    const QDate first(2025, 9, 30);
    const QDate second(2025, 10, 2);
    int n = 0;
    // The later date is inserted first, so the ascending order read back must come from ORDER BY
    // and not from the order of insertion.
    for (const QDate &date : {second, first}) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO TESTEPROD (NRTESTEPROD, CDPRODUTO, CDMARCA, "
                                     "DTTESTE, DTVALAPRTEST) VALUES (?, '0000000001', ?, ?, ?)"));
        query.addBindValue(server::TestCounter::format(++n));
        // n was raised in the line above: the first pass uses brand 00001, the second 00002. The
        // same brand twice would break the unique pair.
        query.addBindValue(n == 1 ? QStringLiteral("00001") : QStringLiteral("00002"));
        query.addBindValue(server::dateValue(date, kind));
        // An invalid QDate stands for no date and must be stored as NULL.
        query.addBindValue(server::dateValue(QDate(), kind));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }

    // Dates compare and sort as dates (in SQLite, as their ISO texts).
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT DTTESTE, DTVALAPRTEST FROM TESTEPROD WHERE DTTESTE >= ? "
                                 "ORDER BY DTTESTE"));
    // Both dates lie after 1 September, so the filter keeps both rows.
    query.addBindValue(server::dateValue(QDate(2025, 9, 1), kind));
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    QVERIFY(query.next());
    QCOMPARE(server::dateFrom(query.value(0)), first);
    QVERIFY(query.value(1).isNull());
    QVERIFY(server::dateFrom(query.value(1)).isNull());
    // SQLite has no date type and keeps year-first text of fixed width, so '2025-09-30' sorts
    // before '2025-10-02'. The other kinds must return a real QDate.
    if (kind == Kind::Sqlite)
        QCOMPARE(query.value(0).toString(), QStringLiteral("2025-09-30"));
    else
        QCOMPARE(query.value(0).metaType(), QMetaType::fromType<QDate>());
    QVERIFY(query.next());
    QCOMPARE(server::dateFrom(query.value(0)), second);
    // Exactly two rows: the filter neither lost nor repeated one.
    QVERIFY(!query.next());
}

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
