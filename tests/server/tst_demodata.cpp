/*
 * Loads the demo set into a fresh database of each kind and reads it back with plain SQL, to pin
 * down what the set must contain. The first test checks the content table by table, the second
 * that loading happens once and only without other data, the third that the dates follow the day
 * of loading. Where whole rows matter they pass through the rows helper as joined strings, which
 * the tests split again by position, so column order in each SELECT counts.
 */
#include "../support/testdatabase.h"
#include "server/storage/demodata.h"
#include "server/storage/registrationnumber.h"
#include "server/storage/schema.h"
#include "server/storage/sqlexec.h"
#include "server/storage/testcounter.h"
#include "support/storagesuite.h"
#include "wire/databaseerror.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using testsupport::TestDatabase;
using Kind = wire::DatabaseUrl::Kind;
using storagesuite::addKinds;
using storagesuite::count;

namespace {

// Every row of a query, each row's columns joined by '|'; nulls as "-".
QStringList rows(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    // A failed query aborts the whole program: QVERIFY returns without a value and so cannot be
    // used in a function that returns a list.
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    QStringList result;
    while (query.next()) {
        QStringList columns;
        // The product '1.02.004' at level 3 without a stock code becomes "1.02.004|3|-". Callers
        // compare with "-" to tell a null from an empty text.
        for (int i = 0; i < query.record().count(); ++i)
            columns << (query.isNull(i) ? QStringLiteral("-") : query.value(i).toString());
        result << columns.join(u'|');
    }
    return result;
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name. The first two need just the
// database kind; the third adds a date column and so builds its own table.
class TstDemoData : public QObject
{
    Q_OBJECT

private slots:
    void loadsWhatItPromises_data() { addKinds(); }
    void loadsWhatItPromises();
    void loadsOnlyIntoAnEmptyDatabase_data() { addKinds(); }
    void loadsOnlyIntoAnEmptyDatabase();
    void datesOfTheDayItIsLoaded_data();
    void datesOfTheDayItIsLoaded();
};

void TstDemoData::loadsWhatItPromises()
{
    QFETCH(Kind, kind);
    TestDatabase test(kind);
    if (!test.isReady())
        QSKIP(qPrintable(test.skipReason()));
    QSqlDatabase db = test.open();

    QCOMPARE(server::DemoData::load(db), true);
    QCOMPARE(server::DemoData::state(db), server::DemoData::State::Loaded);

    // The product tree: three levels, codes with the literals of 9.99.999, every code's parent
    // present; groups and subgroups without stock code; stocked and unstocked products.
    static const QRegularExpression picture(QStringLiteral("^\\d(\\.\\d\\d(\\.\\d\\d\\d)?)?$"));
    QSet<QString> codes;
    QSet<QString> levels;
    int stocked = 0;
    int unstocked = 0;
    const QStringList products =
        rows(db, QStringLiteral("SELECT CDARVPROD, CDNVPRODUTO, CDPRODESTO FROM PRODUTO"));
    for (const QString &row : products) {
        const QStringList p = row.split(u'|');
        QVERIFY2(picture.match(p[0]).hasMatch(), qPrintable(row));
        // The level is the number of dots plus one: "1" is level 1, "1.02" level 2, "1.02.004"
        // level 3.
        QCOMPARE(p[1], QString::number(p[0].count(u'.') + 1));
        codes << p[0];
        levels << p[1];
        // Only level 3 may carry a stock code, and it is counted either way; the levels above must
        // have null there.
        if (p[1] == u"3")
            (p[2] == u"-" ? unstocked : stocked) += 1;
        else
            QCOMPARE(p[2], QStringLiteral("-"));
    }
    // A second pass, because the SELECT has no order and a child may come before its parent.
    // Cutting at the last dot turns "1.02.004" into "1.02" and that into "1"; codes without a dot
    // are roots.
    for (const QString &code : std::as_const(codes)) {
        if (code.contains(u'.'))
            QVERIFY2(codes.contains(code.left(code.lastIndexOf(u'.'))), qPrintable(code));
    }
    QCOMPARE(levels, (QSet<QString>{"1", "2", "3"}));
    QVERIFY(stocked >= 5);
    QVERIFY(unstocked >= 2);

    // Suppliers of all four registration types, with valid check digits where there are any.
    QSet<QString> types;
    for (const QString &row : rows(
             db, QStringLiteral("SELECT IDTPIJURFORN, NRINSJURFORN, CDFORNECED FROM FORNECEDOR"))) {
        const QStringList s = row.split(u'|');
        types << s[0];
        // The supplier code is the type letter followed directly by the registration number.
        QCOMPARE(s[2], s[0] + s[1]);
        if (s[0] != u"O")
            QVERIFY2(server::RegistrationNumber::isValid(s[0], s[1]), qPrintable(row));
    }
    QCOMPARE(types, (QSet<QString>{"F", "J", "O", "I"}));
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM MARCA")) >= 5);
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM TIPOPRAT")) >= 5);

    // Qualifications with and without validity; registered brands; the branch's parameters and
    // its barred products.
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM PZNMARPROD WHERE DTVALAPROVA IS NULL")) >
            0);
    QVERIFY(count(db, QStringLiteral(
                          "SELECT COUNT(*) FROM PZNMARPROD WHERE DTVALAPROVA IS NOT NULL")) > 0);
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM MARCPROD")) > 0);
    // Comparing the whole list also proves that there is exactly one parameter row.
    QCOMPARE(rows(db, QStringLiteral("SELECT CDFILIAL, IDBLPRCOMEST FROM PARAMPZN")),
             QStringList{"001|S"});
    // The join keeps only barred products that have a stock code, and there must be exactly two.
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM PRODBLOQ B JOIN PRODUTO P ON "
                                      "P.CDPRODUTO = B.CDPRODUTO WHERE B.CDFILIAL = '001' AND "
                                      "P.CDPRODESTO IS NOT NULL")),
             2);

    // Tests: of stocked products only; approved and not; every yield kind; with and without
    // supplier; numbered from the counter, which stands at the last one.
    const qint64 tests = count(db, QStringLiteral("SELECT COUNT(*) FROM TESTEPROD"));
    // The exact number is pinned, and the krd-dbtool test looks for the same 9 in the output of
    // demo, so a change to the set touches both.
    QCOMPARE(tests, 9);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM TESTEPROD T JOIN PRODUTO P ON "
                                      "P.CDPRODUTO = T.CDPRODUTO WHERE P.CDPRODESTO IS NULL")),
             0);
    // ORDER BY 1 makes the order of the distinct values certain, so the lists can be compared
    // directly.
    QCOMPARE(rows(db, QStringLiteral("SELECT DISTINCT IDMARCAPRTES FROM TESTEPROD ORDER BY 1")),
             (QStringList{"N", "S"}));
    QCOMPARE(rows(db, QStringLiteral("SELECT DISTINCT IDTIPREN FROM TESTEPROD ORDER BY 1")).size(),
             3);
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM TESTEPROD WHERE CDFORNECED IS NULL")) >
            0);
    // The inner join drops tests without a supplier, so these four types come from suppliers that
    // tests really use.
    QCOMPARE(rows(db, QStringLiteral("SELECT DISTINCT F.IDTPIJURFORN FROM TESTEPROD T JOIN "
                                     "FORNECEDOR F ON F.CDFORNECED = T.CDFORNECED ORDER BY 1")),
             (QStringList{"F", "I", "J", "O"}));
    // The counter and the highest number in use must both be 9 before take is called; take then
    // hands out the number after them, 10.
    QCOMPARE(server::TestCounter::last(db), tests);
    QCOMPARE(server::TestCounter::highestInUse(db), tests);
    QCOMPARE(server::TestCounter::take(db), server::TestCounter::format(tests + 1));

    // Copies: their origin exists, has the same brand, and its details were copied.
    const QStringList copies = rows(
        db, QStringLiteral("SELECT C.NRTESTEPROD, C.CDMARCA, O.CDMARCA, C.CDPRODUTO, O.CDPRODUTO "
                           "FROM TESTEPROD C JOIN TESTEPROD O ON O.NRTESTEPROD = C.NRTESPRDORIG"));
    QCOMPARE(copies.size(), 3);
    for (const QString &row : copies) {
        const QStringList c = row.split(u'|');
        QCOMPARE(c[1], c[2]);
        // A copy keeps the brand of its origin but belongs to another product.
        QVERIFY(c[3] != c[4]);
        // Each copy needs at least one row in every one of these detail tables; the table name
        // serves as the failure message.
        for (const char *table : {"OBSTESTPROD", "TPPRATTEST", "MARCTESTPR", "CUSBENTEST"})
            QVERIFY2(count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NRTESTEPROD = '%2'")
                                   .arg(QLatin1String(table), c[0])) > 0,
                     table);
    }
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM TESTEPROD WHERE NRTESPRDORIG IS NULL")),
             6);

    // Notes are RTF; tests with dish types and reference brands.
    QSqlQuery notes(db);
    // Read through a query of its own so that the value can be taken as bytes and its opening
    // compared directly.
    QVERIFY(notes.exec(QStringLiteral("SELECT DSOBSTEST FROM OBSTESTPROD")));
    int noteCount = 0;
    while (notes.next()) {
        ++noteCount;
        QVERIFY(notes.value(0).toByteArray().startsWith("{\\rtf1"));
    }
    QVERIFY(noteCount >= 3);
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM CUSBENTEST")) >= 2);
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(DISTINCT NRTESTEPROD) FROM TPPRATTEST")) >= 3);
    QVERIFY(count(db, QStringLiteral("SELECT COUNT(DISTINCT NRTESTEPROD) FROM MARCTESTPR")) >= 3);

    // Portuguese names come back as written.
    QCOMPARE(server::scalar(db, QStringLiteral("SELECT NMPRODUTO FROM PRODUTO WHERE CDARVPROD = "
                                               "'1.02.004'"))
                 .toString(),
             QStringLiteral("Vinagre de Maçã 750 ml"));
}

void TstDemoData::loadsOnlyIntoAnEmptyDatabase()
{
    QFETCH(Kind, kind);
    TestDatabase test(kind);
    if (!test.isReady())
        QSKIP(qPrintable(test.skipReason()));
    QSqlDatabase db = test.open();

    QVERIFY(server::DemoData::load(db));
    // Taken between the two loads: equal row counts and an equal counter afterwards show that the
    // second one added nothing.
    const QMap<QString, qint64> before = server::Schema::rowCounts(db);
    const qint64 counter = server::TestCounter::last(db);
    QCOMPARE(server::DemoData::load(db), false); // already there: nothing changes
    QCOMPARE(server::Schema::rowCounts(db), before);
    QCOMPARE(server::TestCounter::last(db), counter);

    TestDatabase otherTest(kind);
    QVERIFY(otherTest.isReady());
    QSqlDatabase other = otherTest.open();
    server::Schema::create(other);
    // One brand of the user's own is enough to make the state Other, even with every other table
    // left alone.
    server::exec(
        other, QStringLiteral("INSERT INTO MARCA (CDMARCA, NMMARCA) VALUES ('00001', 'Própria')"));
    QCOMPARE(server::DemoData::state(other), server::DemoData::State::Other);
    try {
        // Over other data load must throw, unlike the repeated load above, which returns false.
        // QFAIL is reached only if it does not throw.
        server::DemoData::load(other);
        QFAIL("the demo set was loaded over other data");
    } catch (const wire::DatabaseError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("vazio")), qPrintable(e.message()));
    }
    // The refusal must leave the database as it was: the one brand is still there and no product
    // was added.
    QCOMPARE(count(other, QStringLiteral("SELECT COUNT(*) FROM MARCA")), 1);
    QCOMPARE(count(other, QStringLiteral("SELECT COUNT(*) FROM PRODUTO")), 0);
}

void TstDemoData::datesOfTheDayItIsLoaded_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QDate>("today");
    for (Kind kind : {Kind::Sqlite, Kind::PostgreSql, Kind::Firebird}) {
        // addRow formats its name in printf style and needs a char pointer, so the bytes are kept
        // in a variable while both rows are added.
        const QByteArray name = testsupport::TestDatabase::tag(kind).toUtf8();
        QTest::addRow("%s, hoje", name.constData()) << kind << QDate::currentDate();
        // A fixed day far from the current one shows that the dates follow the argument of load
        // and not the clock.
        QTest::addRow("%s, em 2031", name.constData()) << kind << QDate(2031, 2, 28);
    }
}

// On the day it is loaded the set has approvals expired, approvals within the 30 days of the
// warning colour and, most of all, valid ones.
void TstDemoData::datesOfTheDayItIsLoaded()
{
    QFETCH(Kind, kind);
    QFETCH(QDate, today);
    TestDatabase test(kind);
    if (!test.isReady())
        QSKIP(qPrintable(test.skipReason()));
    QSqlDatabase db = test.open();
    QVERIFY(server::DemoData::load(db, today));
    // Sorts the dates in the first column of a query into expired, expiring and valid. With today
    // at 2031-02-28, the 27th is expired, the 28th up to 30 March is expiring, and 31 March is
    // valid. The counts are reset first, so the same three variables serve both calls.
    const auto conta = [&](const QString &sql, int &vencidas, int &aVencer, int &validas) {
        vencidas = aVencer = validas = 0;
        for (const QString &row : rows(db, sql)) {
            // Ten characters are the length of an ISO date, so a time that a driver adds after it
            // is cut off.
            const QDate validade = QDate::fromString(row.left(10), Qt::ISODate);
            QVERIFY2(validade.isValid(), qPrintable(row));
            if (validade < today)
                ++vencidas;
            else if (validade <= today.addDays(30))
                ++aVencer;
            else
                ++validas;
        }
    };
    int vencidas = 0, aVencer = 0, validas = 0;
    conta(QStringLiteral("SELECT DTVALAPRTEST FROM TESTEPROD WHERE IDMARCAPRTES = 'S' AND "
                         "DTVALAPRTEST IS NOT NULL"),
          vencidas, aVencer, validas);
    // Valid approvals must outnumber the other two groups together: with 1 expired and 1 expiring,
    // at least 3 valid ones are needed. Unapproved tests and those without a date are left out by
    // the query.
    QVERIFY2(vencidas >= 1 && aVencer >= 1 && validas > vencidas + aVencer,
             qPrintable(QStringLiteral("testes: %1 vencidos, %2 a vencer, %3 válidos")
                            .arg(vencidas)
                            .arg(aVencer)
                            .arg(validas)));
    // The qualifications that a new test takes its validity from move alike.
    conta(QStringLiteral("SELECT DTVALAPROVA FROM PZNMARPROD WHERE IDAPRMARPRO = 'S' AND "
                         "DTVALAPROVA IS NOT NULL"),
          vencidas, aVencer, validas);
    // Unlike the tests, approved qualifications may not include an expired one on the day of
    // loading.
    QVERIFY2(vencidas == 0 && aVencer >= 1 && validas > aVencer,
             qPrintable(QStringLiteral("qualificações: %1 vencidas, %2 a vencer, %3 válidas")
                            .arg(vencidas)
                            .arg(aVencer)
                            .arg(validas)));
    // The tests were made before that day, and their history moved with them.
    const QStringList datas = rows(db, QStringLiteral("SELECT MAX(DTTESTE) FROM TESTEPROD"));
    // The newest test is compared, so all the others are earlier than the day of loading too.
    QVERIFY(QDate::fromString(datas.value(0).left(10), Qt::ISODate) < today);
    const QStringList historico = rows(
        db, QStringLiteral("SELECT MIN(DTHISTORICO) FROM HISTTESTPROD WHERE NRTESTEPROD = "
                           "'0000000001'"));
    const QStringList primeiro = rows(
        db, QStringLiteral("SELECT DTTESTE FROM TESTEPROD WHERE NRTESTEPROD = '0000000001'"));
    // The oldest history entry of the first test must fall on the day of that test; only the date
    // parts are compared, so a time of day does not matter.
    QCOMPARE(historico.value(0).left(10), primeiro.value(0).left(10));
}

QTEST_GUILESS_MAIN(TstDemoData)
#include "tst_demodata.moc"
