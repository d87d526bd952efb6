// krd-appserver's automatic registration (CadAuto): what is copied onto which products, the
// count answered, the numbers given; and the server stopped in the middle of a large run, by
// SIGKILL (all or nothing stays) and by SIGTERM (the run is interrupted and nothing stays). Runs on
// SQLite, and on PostgreSQL and Firebird when their servers are configured.

#include "support/fixture.h"
#include "support/harness.h"
#include "support/packets.h"
#include "wire/fieldlists.h"

#include <QSqlQuery>
#include <QTest>

namespace {

const QString Model = QStringLiteral("0000000001"); // P1/00001, with notes and criteria
const QString Plain = QStringLiteral("0000000002"); // P2/00001, no detail rows
const QString Copy = QStringLiteral("0000000007");  // copied from 0000000001
// Large enough for a signal sent at the start to find the run still going. killedInTheMiddle()
// accepts a run that finished first; terminatedInTheMiddle() fails on it.
constexpr int Large = 40000;

// Limits wide enough for GetTesteProd to list the model and its copies together, which copies()
// needs to compare them.
QCborArray openFilter()
{
    return {"0", "ZZZZZZZZZZ", "", "", 0, 99999, ""};
}

} // namespace

// The tests check CadAuto's answers and also read the tables directly, so a right count over wrong
// rows does not pass. The last two stop the server themselves and have to start it again, the
// first to repeat the run and the second to leave a server for whatever follows.
class TstAppServerCadAuto : public QObject
{
    Q_OBJECT

public:
    explicit TstAppServerCadAuto(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_harness.showLogOnFailure(); }

    void counts_data();
    void counts();
    void copies();
    void refusedModels_data();
    void refusedModels();
    void killedInTheMiddle();
    void terminatedInTheMiddle();

private:
    Harness m_harness;
};

void TstAppServerCadAuto::initTestCase()
{
    QString failure;
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    qInfo("banco de dados: %s", qPrintable(TestDatabase::tag(m_harness.kind())));
}

void TstAppServerCadAuto::init()
{
    // Brings back the fixture's seven tests; the totals of 7 and Large + 7 further down depend on
    // it.
    m_harness.reset();
}

void TstAppServerCadAuto::counts_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("products");

    // Stocked products only (G1, G101 and P3 have no stock code), never the model's own product,
    // never one that has a test of the model's brand, codes compared as plain text.
    QStringList rs;
    // The zero padding (3 gives R03) makes text order the same as number order; without it R10
    // would sort before R2 and the comparison with the ORDER BY in counts() would fail.
    for (int i = 1; i <= 20; ++i)
        rs.append(QStringLiteral("R%1").arg(i, 2, 10, QChar(u'0')));
    // Both ends belong to the range: codes 001 to 010 give ten products, R01 to R10.
    QTest::newRow("a range of new products") << Model << "3.01.001"
                                             << "3.01.010" << rs.mid(0, 10);
    // Filling the upper end with Z up to ten characters takes in the whole group, since digits and
    // dots sort before Z.
    QTest::newRow("padded group") << Model << "3"
                                  << "3ZZZZZZZZZ" << rs;
    QTest::newRow("group with tests of the brand") << Model << "1"
                                                   << "1ZZZZZZZZZ" << QStringList{};
    // P4 is missing because it is the model's own product, and P7 because its lowercase code sorts
    // after the Z of the upper end.
    QTest::newRow("other brand over everything")
        << QStringLiteral("0000000003") << "0"
        << "ZZZZZZZZZZ" << QStringList{"P1", "P2", "P5", "P6"} + rs;
    QTest::newRow("lowercase codes") << Model << "a"
                                     << "aZZZZZZZZZ" << QStringList{"P7"};
    // Ends given in reverse are not an error: the run succeeds and answers 0.
    QTest::newRow("empty range") << Model << "3.01.010"
                                 << "3.01.001" << QStringList{};
}

void TstAppServerCadAuto::counts()
{
    QFETCH(QString, model);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QStringList, products);
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply reply = client->call("CadAuto", {model, first, last, true});
    QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
    QCOMPARE(reply.value().toInteger(), products.size());
    QSqlQuery query(m_harness.database().db());
    // NRTESPRDORIG holds the number of the test a copy was made from, so this finds the products
    // that really received one.
    query.prepare("SELECT CDPRODUTO FROM TESTEPROD WHERE NRTESPRDORIG = ? ORDER BY CDPRODUTO");
    query.addBindValue(model);
    QVERIFY(query.exec());
    QStringList made;
    while (query.next())
        made.append(query.value(0).toString());
    // The fixture's test 7 is already a copy of this model, on P4. It is removed only for this
    // model, so a P4 wrongly made from another one would still be noticed.
    if (model == Model)
        made.removeAll(QStringLiteral("P4")); // the fixture's own copy
    QCOMPARE(made, products);
    // Run again: every product has its test of the brand now.
    QCOMPARE(client->call("CadAuto", {model, first, last, true}).value().toInteger(), 0);
}

void TstAppServerCadAuto::copies()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply reply = client->call("CadAuto", {Model, "3.01.001", "3.01.003", false});
    QCOMPARE(reply.value().toInteger(), 3);
    const wire::Packet list = packets::of(client->call("GetTesteProd", openFilter()));
    const QCborArray model = packets::rowOf(list, Model);
    QStringList copies;
    const wire::FieldList fields = wire::testeProdFields();
    for (const QCborArray &row : list.rows) {
        const QString product = row.at(wire::fieldIndex(fields, u"CDPRODUTO")).toString();
        // Only the new products have codes starting with R, so this leaves the copies, in the
        // order the server lists them; the check for consecutive numbers relies on that order.
        if (!product.startsWith(u'R'))
            continue;
        const QString number = row.at(wire::fieldIndex(fields, u"NRTESTEPROD")).toString();
        copies.append(number);
        // The model's fields, but for the copy's own.
        for (const wire::FieldSpec &field : fields) {
            // Looked up by name in the same field list for both rows. NRTESPRDORIG and IDDISPREND
            // have fixed values in a copy, the number and the product's own columns are skipped,
            // and any other field must equal the model's, including one added to the list later.
            const qsizetype i = wire::fieldIndex(fields, field.name);
            if (field.name == u"NRTESPRDORIG")
                QCOMPARE(row.at(i).toString(), Model);
            else if (field.name == u"IDDISPREND")
                QCOMPARE(row.at(i).toString(), QStringLiteral("N"));
            else if (!QStringList{"NRTESTEPROD", "CDPRODUTO", "CDARVPROD", "NMPRODUTO"}.contains(
                         field.name))
                QVERIFY2(row.at(i) == model.at(i), qPrintable(field.name));
        }
        // With the model's detail rows.
        QCOMPARE(packets::column(packets::of(client->call("GetTipoPrato", {number})), "CDTIPOPRAT"),
                 (QStringList{"01", "02"}));
        QCOMPARE(packets::column(packets::of(client->call("GetMarcTest", {number})), "CDMARCA"),
                 (QStringList{"00002", "00003"}));
        // Compared as raw bytes, so the RTF escapes must arrive exactly as the model has them.
        QCOMPARE(
            packets::value(packets::of(client->call("GetObservacao", {number})), 0, "DSOBSTEST")
                .toByteArray(),
            QByteArray("{\\rtf1 observa\\'e7\\'e3o}"));
        QCOMPARE(packets::of(client->call("GetCustoBen", {number})).rows.size(), 1);
    }
    // Consecutive ten-digit numbers in product-code order, beyond every earlier one.
    QCOMPARE(copies.size(), 3);
    // The fixture's highest number is 7. Were the first copy 8, the next two would be 9 and 10,
    // and the test saved at the end 11.
    QVERIFY(copies[0].toLongLong() > 7);
    QCOMPARE(copies[1].toLongLong(), copies[0].toLongLong() + 1);
    QCOMPARE(copies[2].toLongLong(), copies[0].toLongLong() + 2);
    // A copy may not serve as a model; the list of models leaves it out.
    QVERIFY(!packets::column(packets::of(client->call("GetNrTeste")), "NRTESTEPROD")
                 .contains(copies[0]));
    QCOMPARE(client->call("CadAuto", {copies[0], "3", "3ZZZZZZZZZ", true}).errorCode,
             QStringLiteral("not-found"));
    // The copies' numbers come from the counter: the next new test gets the next one.
    const QCborArray fresh =
        packets::row(fields, {{"CDPRODUTO", "R10"}, {"CDMARCA", "00004"}, {"IDMARCAPRTES", "S"}});
    // The new test is sent without a number and the reply carries the one it was given. R10 lies
    // outside the range copied above, so it has no test of its own yet.
    const wire::Reply saved =
        client->call("GravaTesteProd", {packets::changes(fields, {packets::insert(fresh)}), "N"});
    QCOMPARE(saved.value().toString().toLongLong(), copies[2].toLongLong() + 1);
}

void TstAppServerCadAuto::refusedModels_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("code");
    QTest::newRow("a copy") << Copy << "not-found";
    QTest::newRow("no such test") << "0000009999"
                                  << "not-found";
    // An empty number is looked up and not found, whereas one longer than ten digits is refused
    // for its form.
    QTest::newRow("empty number") << ""
                                  << "not-found";
    QTest::newRow("number too long") << "00000000001"
                                     << "bad-args";
}

void TstAppServerCadAuto::refusedModels()
{
    QFETCH(QString, model);
    QFETCH(QString, code);
    auto client = m_harness.connect();
    QVERIFY(client);
    // The range covers nearly every product, so a model wrongly accepted would leave rows behind
    // and break the total checked at the end.
    const wire::Reply reply = client->call("CadAuto", {model, "0", "ZZZZZZZZZZ", true});
    QCOMPARE(reply.errorCode, code);
    if (code == u"not-found")
        QCOMPARE(reply.errorMessage,
                 QStringLiteral("Teste de produto não cadastrado ou possui teste de origem."));
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD"), 7);
}

void TstAppServerCadAuto::killedInTheMiddle()
{
    Fixture::addStockedProducts(m_harness.database().db(), QStringLiteral("8."), Large);
    {
        auto client = m_harness.connect();
        QVERIFY(client);
        // The log's length before the call makes the wait skip lines left by earlier runs.
        const qsizetype logged = m_harness.server().log().size();
        // Sent without waiting for the answer, so that the test is free to kill the server while
        // it works.
        client->sendCall("CadAuto", {Plain, "8", "8ZZZZZZZZZ", true});
        QVERIFY(m_harness.server().waitForLog(QStringLiteral("CadAuto começou"), 30000, logged));
        m_harness.server().kill();
        QVERIFY(m_harness.server().waitForExit());
        // An answer here means the run beat the signal. That only earns a warning, because the
        // all-or-nothing check holds either way.
        if (client->readReply(1000).ok)
            qWarning("o cadastramento terminou antes do SIGKILL; só o tudo-ou-nada foi visto");
    }
    // All of the run or nothing of it.
    const qint64 made =
        m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE NRTESPRDORIG = ?", {Plain});
    QVERIFY2(made == 0 || made == Large, qPrintable(QString::number(made)));
    QString failure;
    QVERIFY2(m_harness.restart(&failure), qPrintable(failure));
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply again = client->call("CadAuto", {Plain, "8", "8ZZZZZZZZZ", true});
    QVERIFY2(again.ok, qPrintable(again.errorMessage));
    // The second run makes just what is lacking: 40000 if nothing had stayed, 0 if everything had.
    QCOMPARE(again.value().toInteger() + made, Large);
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE NRTESPRDORIG = ?", {Plain}),
             Large);
    // The seven tests of the fixture and the copies must all have different numbers, even after a
    // run that was cut short.
    QCOMPARE(m_harness.count("SELECT COUNT(DISTINCT NRTESTEPROD) FROM TESTEPROD"), Large + 7);
}

void TstAppServerCadAuto::terminatedInTheMiddle()
{
    Fixture::addStockedProducts(m_harness.database().db(), QStringLiteral("8."), Large);
    auto client = m_harness.connect();
    // A second connection with no call in progress, to see that the shutdown closes it too.
    auto idle = m_harness.connect();
    QVERIFY(client && idle);
    const qsizetype logged = m_harness.server().log().size();
    client->sendCall("CadAuto", {Plain, "8", "8ZZZZZZZZZ", false});
    QVERIFY(m_harness.server().waitForLog(QStringLiteral("CadAuto começou"), 30000, logged));
    m_harness.server().terminate();
    // The call in progress is interrupted and rolled back, the client told so; then the server
    // ends, and well, saying which call it cancelled.
    const wire::Reply reply = client->readReply();
    QVERIFY2(!reply.ok, "o cadastramento terminou antes do SIGTERM");
    QCOMPARE(reply.errorCode, QStringLiteral("db"));
    QVERIFY2(reply.errorMessage.contains(QStringLiteral("cancelada e nada foi gravado")),
             qPrintable(reply.errorMessage));
    // The exit status and code mean something only once the process has ended, so this wait comes
    // first.
    QVERIFY(m_harness.server().waitForExit());
    QCOMPARE(m_harness.server().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_harness.server().exitCode(), 0);
    QVERIFY(idle->waitForClose());
    QVERIFY2(m_harness.server().log().indexOf(QStringLiteral("chamada cancelada: CadAuto de teste"),
                                              logged) >= 0,
             qPrintable(m_harness.server().log().mid(logged)));
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD WHERE NRTESPRDORIG = ?", {Plain}), 0);
    // The whole table is counted as well, which would reveal rows left without a link to the
    // model.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TESTEPROD"), 7);
    QString failure;
    QVERIFY2(m_harness.restart(&failure), qPrintable(failure));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return runForEveryKind<TstAppServerCadAuto>(argc, argv);
}

#include "tst_appserver_cadauto.moc"
