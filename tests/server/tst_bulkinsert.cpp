/*
 * Feeds rows through BulkInsert into real databases and checks that child rows never reach the
 * server before the parents they refer to, and that a row with too few values is refused. The
 * child's inserter is given the parent's, so flushing the child can send waiting parents first.
 * The large test runs for SQLite, PostgreSQL and Firebird inside one write transaction and counts
 * what is stored after the commit; the width test needs SQLite alone. Both flush at the end,
 * because rows added may still be held back.
 */
#include "../support/testdatabase.h"
#include "server/storage/bulkinsert.h"
#include "server/storage/schema.h"
#include "server/storage/sqlexec.h"
#include "server/storage/transaction.h"
#include "wire/databaseerror.h"

#include <QSqlQuery>
#include <QtTest>

using testsupport::TestDatabase;
using Kind = wire::DatabaseUrl::Kind;

class TstBulkInsert : public QObject
{
    Q_OBJECT

private slots:
    void childrenNeverGoBeforeTheirParents_data();
    void childrenNeverGoBeforeTheirParents();
    void refusesARowOfTheWrongWidth();
};

void TstBulkInsert::childrenNeverGoBeforeTheirParents_data()
{
    QTest::addColumn<Kind>("kind");
    for (Kind kind : {Kind::Sqlite, Kind::PostgreSql, Kind::Firebird})
        QTest::newRow(qPrintable(TestDatabase::tag(kind))) << kind;
}

// Three dish types per test: the child rows fill their statements faster than the tests fill
// theirs, and a flush comes in the middle of a statement's worth. Every foreign key is checked as
// each statement runs (SQLite too: our connections have foreign keys on).
void TstBulkInsert::childrenNeverGoBeforeTheirParents()
{
    QFETCH(Kind, kind);
    TestDatabase test(kind);
    // A kind whose server can't be used here is skipped with its reason, not failed.
    if (!test.isReady())
        QSKIP(qPrintable(test.skipReason()));
    QSqlDatabase db = test.open();
    server::Schema::create(db);
    // One product serves all the tests, since the brand is what differs between them.
    server::exec(db,
                 QStringLiteral("INSERT INTO PRODUTO (CDPRODUTO, CDARVPROD) VALUES ('P1', '1')"));
    for (const char *code : {"01", "02", "03"})
        server::exec(db, QStringLiteral("INSERT INTO TIPOPRAT (CDTIPOPRAT) VALUES ('%1')")
                             .arg(QLatin1String(code)));

    constexpr int Tests = 1000;
    {
        // Declared before the two inserters, so it outlives them: locals are destroyed in reverse
        // order.
        server::Transaction transaction(db, server::Transaction::Mode::Write);
        server::BulkInsert tests(db, QStringLiteral("TESTEPROD"),
                                 {QStringLiteral("NRTESTEPROD"), QStringLiteral("CDPRODUTO"),
                                  QStringLiteral("CDMARCA"), QStringLiteral("NMRESPTESTE"),
                                  QStringLiteral("NMFABROPCTES"), QStringLiteral("NMTIPOEMBAL"),
                                  QStringLiteral("DSREGISTTEST"), QStringLiteral("DSRENDATUAL")});
        // The child holds on to the address of the parent's inserter, so that one has to be
        // declared first and live longer.
        server::BulkInsert dishes(db, QStringLiteral("TPPRATTEST"),
                                  {QStringLiteral("NRTESTEPROD"), QStringLiteral("CDTIPOPRAT")},
                                  &tests);
        for (int i = 1; i <= Tests; ++i) {
            // Each test needs a brand of its own: one test per product and brand.
            const QString brand = QString::number(i + 1).rightJustified(5, u'0');
            // Runs at once, not in bulk, so the brand is there whenever the test that refers to it
            // is sent.
            server::exec(db,
                         QStringLiteral("INSERT INTO MARCA (CDMARCA) VALUES ('%1')").arg(brand));
            const QString number = QString::number(i).rightJustified(10, u'0');
            tests.add({number, QStringLiteral("P1"), brand, QStringLiteral("Responsável"),
                       QStringLiteral("Fabricante"), QStringLiteral("Embalagem"),
                       QStringLiteral("Registro"), QStringLiteral("Rendimento")});
            for (const char *code : {"01", "02", "03"})
                dishes.add({number, QLatin1String(code)});
            // By now 333 tests and 999 dish rows have been added, leaving 667 and 2001 for after
            // the flush.
            if (i == 333)
                dishes.flush(); // takes the tests along first
        }
        // The tests are not flushed by name anywhere. Their last rows get stored because flushing
        // the dishes sends them too, and the counts below depend on it.
        dishes.flush();
        QCOMPARE(tests.count(), Tests);
        QCOMPARE(dishes.count(), 3 * Tests);
        transaction.commit();
    }
    QCOMPARE(server::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TESTEPROD")).toInt(), Tests);
    QCOMPARE(server::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TPPRATTEST")).toInt(),
             3 * Tests);
    // Test 777 was added after the flush in the middle. Reading one of its texts shows that values
    // land in their own columns and that the accent survives.
    QCOMPARE(server::scalar(db, QStringLiteral("SELECT NMRESPTESTE FROM TESTEPROD WHERE "
                                               "NRTESTEPROD = '0000000777'"))
                 .toString(),
             QStringLiteral("Responsável"));
}

// The inserter must stay usable after a refusal, and the refused row must leave nothing behind: of
// two calls to add(), one row is counted.
void TstBulkInsert::refusesARowOfTheWrongWidth()
{
    TestDatabase test(Kind::Sqlite);
    QSqlDatabase db = test.open();
    server::Schema::create(db);
    server::BulkInsert brands(db, QStringLiteral("MARCA"),
                              {QStringLiteral("CDMARCA"), QStringLiteral("NMMARCA")});
    // One value for two columns. Refusing it in add() points at the faulty row, where a shifted
    // list of values would surface later or not at all.
    QVERIFY_THROWS_EXCEPTION(wire::DatabaseError, brands.add({QStringLiteral("00001")}));
    brands.add({QStringLiteral("00001"), QStringLiteral("Alfa")});
    brands.flush();
    QCOMPARE(brands.count(), 1);
}

QTEST_GUILESS_MAIN(TstBulkInsert)
#include "tst_bulkinsert.moc"
