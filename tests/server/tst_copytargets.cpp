// The products a CadAuto copies onto, found before its write transaction: what another writer
// commits in between (a test of the brand, a product's stock code, the model itself) is seen once
// the write transaction is open, and the targets stay numbered 1, 2, … in product-code order.
// Runs on SQLite, and on PostgreSQL and Firebird when their servers are configured.

#include "server/appserver/copytargets.h"
#include "server/storage/sqlexec.h"
#include "server/storage/transaction.h"
#include "support/fixture.h"
#include "support/harness.h"
#include "wire/wireerror.h"

#include <QTest>

namespace {

const QString Plain = QStringLiteral("0000000002"); // P2/00001, no detail rows

// R01..R20, the stocked products "3.01.001".."3.01.020" without tests, but those left out.
QStringList products(const QStringList &without)
{
    // Built in product-code order, which is the order the targets must be numbered in, so the
    // lists can be compared element by element.
    QStringList all;
    for (int i = 1; i <= 20; ++i) {
        const QString product = QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'));
        if (!without.contains(product))
            all.append(product);
    }
    return all;
}

} // namespace

// Holds just the kind: each case makes and loads a database of its own, so a change made in one
// can't reach the next.
class TstCopyTargets : public QObject
{
    Q_OBJECT

public:
    explicit TstCopyTargets(Harness::Kind kind) : m_kind(kind) {}

private slots:
    void changesInBetween_data();
    void changesInBetween();
    void modelGoneInBetween();

private:
    Harness::Kind m_kind;
};

// Each row is one statement another writer commits, with the products that must remain as targets
// afterwards.
void TstCopyTargets::changesInBetween_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("nothing") << QString() << products({});
    QTest::newRow("a target given a test of the brand")
        << QStringLiteral("INSERT INTO TESTEPROD (NRTESTEPROD, CDPRODUTO, CDMARCA) "
                          "VALUES ('0000000050', 'R05', '00001')")
        << products({"R05"});
    // Only a test of the model's own brand, 00001, rules a product out, so R05 stays.
    QTest::newRow("a test of another brand")
        << QStringLiteral("INSERT INTO TESTEPROD (NRTESTEPROD, CDPRODUTO, CDMARCA) "
                          "VALUES ('0000000050', 'R05', '00002')")
        << products({});
    // Takes away the first and the last target. The numbers must close up: R02 becomes 1 and R19
    // becomes 18.
    QTest::newRow("two targets no longer stocked")
        << QStringLiteral("UPDATE PRODUTO SET CDPRODESTO = NULL WHERE CDPRODUTO IN ('R01', 'R20')")
        << products({"R01", "R20"});
    // "4.01.001" sorts after the upper limit "3ZZZZZZZZZ".
    QTest::newRow("a target's code moved out of the range")
        << QStringLiteral("UPDATE PRODUTO SET CDARVPROD = '4.01.001' WHERE CDPRODUTO = 'R10'")
        << products({"R10"});
    // The model itself now is R03's test of the brand, so R03 drops out. The product it left is
    // not gained as a target.
    QTest::newRow("the model moved onto a target")
        << QStringLiteral("UPDATE TESTEPROD SET CDPRODUTO = 'R03' WHERE NRTESTEPROD = '0000000002'")
        << products({"R03"});
}

// Two connections play the two users: test->db() is the other writer, db the one that copies. The
// order is the point: search, change by the other, write transaction, settle().
void TstCopyTargets::changesInBetween()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    QString failure;
    std::unique_ptr<TestDatabase> test = Harness::makeDatabase(m_kind, &failure);
    QVERIFY2(test, qPrintable(failure));
    Fixture::load(test->db());

    server::Database db(test->url(), QStringLiteral("copytargets"));
    // The search happens with the data as loaded. The limits take in codes such as "3.01.005".
    server::CopyTargets targets(db, Plain, QStringLiteral("3"), QStringLiteral("3ZZZZZZZZZ"));
    if (!change.isEmpty())
        server::exec(test->db(), change);

    // Opened after the change, so what the other writer committed falls between the search and
    // this transaction.
    server::Transaction transaction(db.connection(), server::Transaction::Mode::WriteUnqueued);
    // settle() comes before source() and values() are used, as the query below must see the
    // corrected targets.
    QCOMPARE(targets.settle(), expected.size());
    QStringList found;
    {
        // source() goes into the FROM clause and values() fills its placeholders, so the two must
        // be passed together. The block ends the query before the transaction closes.
        QSqlQuery query = db.run(
            QStringLiteral("SELECT S.CDPRODUTO, S.RN FROM %1 ORDER BY S.RN").arg(targets.source()),
            targets.values());
        while (db.next(query)) {
            found.append(query.value(0).toString());
            // The product has just been appended, so the size is its place counted from 1: the
            // third row must carry number 3.
            QCOMPARE(query.value(1).toLongLong(), found.size());
        }
    }
    QCOMPARE(found, expected);
}

void TstCopyTargets::modelGoneInBetween()
{
    QString failure;
    std::unique_ptr<TestDatabase> test = Harness::makeDatabase(m_kind, &failure);
    QVERIFY2(test, qPrintable(failure));
    Fixture::load(test->db());

    server::Database db(test->url(), QStringLiteral("copytargets"));
    server::CopyTargets targets(db, Plain, QStringLiteral("3"), QStringLiteral("3ZZZZZZZZZ"));
    // Possible in one statement because this test has no detail rows that refer to it.
    server::exec(test->db(),
                 QStringLiteral("DELETE FROM TESTEPROD WHERE NRTESTEPROD = '%1'").arg(Plain));
    server::Transaction transaction(db.connection(), server::Transaction::Mode::WriteUnqueued);
    // The model still existed when the targets were searched, so it falls to settle() to notice
    // the loss and report it as not found, rather than return 0 targets.
    try {
        targets.settle();
        QFAIL("a model deleted meanwhile was copied");
    } catch (const wire::WireError &error) {
        QCOMPARE(error.code(), wire::errc::NotFound);
    }
}

int main(int argc, char *argv[])
{
    return runForEveryKind<TstCopyTargets>(argc, argv);
}

#include "tst_copytargets.moc"
