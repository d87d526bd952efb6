/*
 * Loads a generated data set into an empty database of each kind supplied by addKinds and checks
 * with SQL that the rows agree with each other and with the options. The counter, the SQLite and
 * PostgreSQL indexes and a refused second run are then checked on that same loaded database, so
 * the order of these steps matters. A separate test passes options that cannot be met to a SQLite
 * database and expects them to be refused with nothing written.
 */
#include "../support/testdatabase.h"
#include "server/storage/generator.h"
#include "server/storage/schema.h"
#include "server/storage/sqlexec.h"
#include "server/storage/testcounter.h"
#include "support/storagesuite.h"
#include "wire/databaseerror.h"

#include <QtTest>

using testsupport::TestDatabase;
using Kind = wire::DatabaseUrl::Kind;
using storagesuite::addKinds;
using storagesuite::count;

class TstGenerator : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the _data slot first and then runs the test once per row; QFETCH finds the
    // value by its column name, "kind".
    void generatesAConsistentSet_data() { addKinds(); }
    void generatesAConsistentSet();
    void refusesWhatItCannotDo();
};

void TstGenerator::generatesAConsistentSet()
{
    QFETCH(Kind, kind);
    TestDatabase test(kind);
    // QSKIP leaves the function, so only this kind's row is skipped.
    if (!test.isReady())
        QSKIP(qPrintable(test.skipReason()));
    QSqlDatabase db = test.open();

    // More tests than products, over several transactions on the server kinds; more products
    // than one subgroup holds.
    server::GeneratorOptions options;
    options.tests = 5100;
    options.products = 2500;
    options.testsPerTransaction = 2000;
    QStringList steps;
    // The callback gathers the progress texts. 5100 tests at 2000 per transaction report 2000,
    // 4000 and, after a last part of 1100, 5100.
    server::Generator::run(db, options, [&](const QString &step) { steps << step; });
    for (const char *step : {"2000 testes", "4000 testes", "5100 testes"})
        QVERIFY2(steps.contains(QLatin1String(step)), qPrintable(steps.join(u", ")));

    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM TESTEPROD")), options.tests);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM PRODUTO WHERE CDNVPRODUTO = '3'")),
             options.products);
    // 2500 products at up to 999 per subgroup need three subgroups, all under one group.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM PRODUTO WHERE CDNVPRODUTO = '2'")), 3);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM PRODUTO WHERE CDNVPRODUTO = '1'")), 1);
    // Two full subgroups take 1998 products, which leaves 502 for the third: 1.03.502. MAX works
    // on the text because the parts are zero-padded to a fixed width.
    QCOMPARE(server::scalar(db, QStringLiteral("SELECT MAX(CDARVPROD) FROM PRODUTO")).toString(),
             QStringLiteral("1.03.502"));
    // Tests only on stocked products, the unique pair held, every copy's origin there.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM TESTEPROD T JOIN PRODUTO P ON "
                                      "P.CDPRODUTO = T.CDPRODUTO WHERE P.CDPRODESTO IS NULL")),
             0);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM TESTEPROD C WHERE C.NRTESPRDORIG IS "
                                      "NOT NULL AND NOT EXISTS (SELECT 1 FROM TESTEPROD O WHERE "
                                      "O.NRTESTEPROD = C.NRTESPRDORIG)")),
             0);
    // One test in ten is a copy that names its origin: 510 of 5100.
    QCOMPARE(
        count(db, QStringLiteral("SELECT COUNT(*) FROM TESTEPROD WHERE NRTESPRDORIG IS NOT NULL")),
        options.tests / 10);
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM OBSTESTPROD")) > 0);
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM TPPRATTEST")) > 0);
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM MARCTESTPR")) > 0);
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM PZNMARPROD")) > 0);
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM PRODBLOQ")) > 0);
    // The load must leave the counter at the highest number used, or the next test saved would
    // collide with a generated one. The next number here is 5101.
    QCOMPARE(server::TestCounter::last(db), options.tests);
    QCOMPARE(server::TestCounter::take(db), server::TestCounter::format(options.tests + 1));

    // The filter's indexes are there again after the load; the database is ready for use.
    server::Schema::create(db);
    if (kind == Kind::Sqlite) {
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                          "'index' AND name LIKE 'IX_TESTEPROD_%'")),
                 5);
        // SQLite keeps this setting per connection, so it is read on the connection that did the
        // load.
        QCOMPARE(server::scalar(db, QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    } else if (kind == Kind::PostgreSql) {
        // PostgreSQL folds unquoted names to lower case and its LIKE minds the case, hence the
        // lower-case pattern.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname LIKE "
                                          "'ix_testeprod_%'")),
                 5);
    }

    // A second run refuses: the database holds data now.
    try {
        server::Generator::run(db, options);
        QFAIL("generated over existing data");
    } catch (const wire::DatabaseError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("vazio")), qPrintable(e.message()));
    }
    // The refused run has neither added nor removed tests.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM TESTEPROD")), options.tests);
}

void TstGenerator::refusesWhatItCannotDo()
{
    TestDatabase test(Kind::Sqlite);
    QSqlDatabase db = test.open();

    server::GeneratorOptions tooMany;
    tooMany.products = 1;
    tooMany.tests = 100000; // one product, at most 99999 brands
    // A product and brand pair may occur once, so one product allows 99999 tests, one fewer than
    // asked.
    QVERIFY_THROWS_EXCEPTION(wire::DatabaseError, server::Generator::run(db, tooMany));
    server::GeneratorOptions noProducts;
    noProducts.products = 0;
    QVERIFY_THROWS_EXCEPTION(wire::DatabaseError, server::Generator::run(db, noProducts));
    server::GeneratorOptions beyondPicture;
    // The limit is asked of the generator, so this case follows it if it changes.
    beyondPicture.products = server::Generator::maxProducts() + 1;
    QVERIFY_THROWS_EXCEPTION(wire::DatabaseError, server::Generator::run(db, beyondPicture));
    // Nothing was written by the refused runs.
    QVERIFY(!server::Schema::exists(db) ||
            server::Schema::rowCounts(db).value(QStringLiteral("PRODUTO")) == 0);
}

QTEST_GUILESS_MAIN(TstGenerator)
#include "tst_generator.moc"
