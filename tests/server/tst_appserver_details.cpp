// krd-appserver's detail data of a test and its lookups: the two rich-text notes, the dish types
// and reference brands, the brand's qualification, the duplicate check and the branch parameters.
// Runs on SQLite, and on PostgreSQL and Firebird when their servers are configured.

#include "support/harness.h"
#include "support/packets.h"
#include "wire/fieldlists.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Has a row in both note tables, dish types 01 and 02, reference brands 00002 and 00003, and one
// copy. The expected counts and lists below depend on exactly this data.
const QString First = QStringLiteral("0000000001");
// Exists but has no note, no dish type and no copies, so inserts for it start from nothing, while
// an unknown number such as 9999999999 is refused.
const QString Second = QStringLiteral("0000000002");

// The doubled backslashes leave plain ASCII RTF escapes in the value, so the comparison with the
// database does not depend on the encoding of this source.
const QByteArray FirstNote("{\\rtf1 observa\\'e7\\'e3o}");

} // namespace

// Each slot opens its own client, calls the server by method name and checks the reply. Saves are
// also checked in the database, through storedNote() or a row count, so a wrong write is not
// hidden by a read with the same mistake. The rows the tests start from come back before every
// slot, which lets one slot delete what another one expects.
class TstAppServerDetails : public QObject
{
    Q_OBJECT

public:
    // The kind fixes the database for the life of the object: m_harness is built once here and
    // shared by all slots.
    explicit TstAppServerDetails(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    void init();
    // QtTest calls this after every test function and data row, failed ones included, so the log
    // belongs to the row that has just run.
    void cleanup() { m_harness.showLogOnFailure(); }

    void notesRead();
    void noteSaved_data();
    void noteSaved();
    void noteConflict();
    void blankNote_data();
    void blankNote();

    void criteriaRead();
    void criteriaChecks();
    void copyCount_data();
    void copyCount();
    void criteriaSaved();
    void criteriaRefused_data();
    void criteriaRefused();
    void criteriaDeleted();

    void qualification();
    void duplicateCheck();
    void branchParameters();

private:
    // Reads a note straight from its table, past the server.
    QByteArray storedNote(const QString &table, const QString &column, const QString &test);

    Harness m_harness;
};

// Runs once, before the first test. A failure here makes QtTest skip all the tests, so none of
// them runs on a database that was not set up.
void TstAppServerDetails::initTestCase()
{
    QString failure;
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    qInfo("banco de dados: %s", qPrintable(TestDatabase::tag(m_harness.kind())));
}

// Runs before each data row too, not just before each function. Without it the second row of
// noteSaved() would find what the first one left, and the fixed totals in criteriaRefused() would
// drift.
void TstAppServerDetails::init()
{
    m_harness.reset();
}

// A failed query and a missing row both give "(nenhuma)", which no test stores as a note, so the
// comparison fails with a readable value. Table and column go into the SQL text because
// placeholders can stand for values only; the test number is bound.
QByteArray TstAppServerDetails::storedNote(const QString &table, const QString &column,
                                           const QString &test)
{
    QSqlQuery query(m_harness.database().db());
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE NRTESTEPROD = ?").arg(column, table));
    query.addBindValue(test);
    if (!query.exec() || !query.next())
        return QByteArray("(nenhuma)");
    return query.value(0).toByteArray();
}

// The field list is compared as a whole, so a field added, dropped or moved on one side shows up
// here.
void TstAppServerDetails::notesRead()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Packet observation = packets::of(client->call("GetObservacao", {First}));
    QCOMPARE(observation.fields, wire::observacaoFields());
    QCOMPARE(observation.rows.size(), 1);
    // toByteArray() gives an empty array for a CBOR value that is not a byte string, so this also
    // proves that the note does not travel as text.
    QCOMPARE(packets::value(observation, 0, "DSOBSTEST").toByteArray(), FirstNote);
    const wire::Packet cost = packets::of(client->call("GetCustoBen", {First}));
    QCOMPARE(cost.fields, wire::custoBenFields());
    QCOMPARE(packets::value(cost, 0, "DSCUSBENTEST").toByteArray(), QByteArray("{\\rtf1 custo}"));
    // Reading does not tell a test without a note from a test that does not exist: both give a
    // packet with no rows and no error. Only saving answers not-found.
    QCOMPARE(packets::of(client->call("GetObservacao", {Second})).rows.size(), 0);
    QCOMPARE(packets::of(client->call("GetCustoBen", {"9999999999"})).rows.size(), 0);
}

// Both notes are saved through calls of the same shape, so one test body serves them. Table and
// column are there for storedNote(), which must look where the method writes.
void TstAppServerDetails::noteSaved_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("observation") << "GravaObsTestProd"
                                 << "OBSTESTPROD"
                                 << "DSOBSTEST";
    QTest::newRow("cost-benefit") << "GravaCustoBen"
                                  << "CUSBENTEST"
                                  << "DSCUSBENTEST";
}

void TstAppServerDetails::noteSaved()
{
    QFETCH(QString, method);
    QFETCH(QString, table);
    QFETCH(QString, column);
    // Any method other than GravaObsTestProd takes the cost-benefit fields, so a third data row
    // would need its own case here and in blankNote().
    const wire::FieldList fields =
        method == u"GravaObsTestProd" ? wire::observacaoFields() : wire::custoBenFields();
    auto client = m_harness.connect();
    QVERIFY(client);
    // A new note for a test without one.
    QByteArray text("{\\rtf1 nova nota \\u8364? com bytes \x01\x02}");
    // The text mixes an RTF escape with the raw bytes 1 and 2; it must come back unchanged, which
    // a conversion to text on the way could break.
    const QCborArray fresh{Second, text};
    QVERIFY(client->call(method, {packets::changes(fields, {packets::insert(fresh)}), false}).ok);
    QCOMPARE(storedNote(table, column, Second), text);
    // A change of it.
    const QByteArray changed("{\\rtf1 alterada}");
    // An update carries the row as the client last saw it and the row it wants. The old half has
    // to be what is stored, here the note just inserted, or the server answers conflict as in
    // noteConflict().
    QVERIFY(client
                ->call(method, {packets::changes(
                                    fields, {packets::update(fresh, QCborArray{Second, changed})}),
                                false})
                .ok);
    QCOMPARE(storedNote(table, column, Second), changed);
    // Nothing to save.
    QVERIFY(client->call(method, {QCborValue(nullptr), false}).ok);
    // A note for a test that does not exist.
    QCOMPARE(client
                 ->call(method,
                        {packets::changes(fields, {packets::insert({"9999999999", text})}), false})
                 .errorCode,
             QStringLiteral("not-found"));
}

// Two clients start from the same note and the first to save wins. The check rests on the old row
// sent with each update, not on a lock, so the loser learns of it only when saving.
void TstAppServerDetails::noteConflict()
{
    auto mine = m_harness.connect();
    auto theirs = m_harness.connect();
    QVERIFY(mine && theirs);
    const wire::FieldList fields = wire::observacaoFields();
    const QCborArray seen{First, FirstNote};
    QVERIFY(theirs
                ->call("GravaObsTestProd",
                       {packets::changes(
                            fields, {packets::update(seen, {First, QByteArray("{\\rtf1 b}")})}),
                        false})
                .ok);
    // This old row still holds FirstNote, but the table already holds the other client's text, so
    // the update is refused.
    const wire::Reply reply = mine->call(
        "GravaObsTestProd",
        {packets::changes(fields, {packets::update(seen, {First, QByteArray("{\\rtf1 a}")})}),
         false});
    QCOMPARE(reply.errorCode, QStringLiteral("conflict"));
    // The refused save must also leave the winner's text alone; the error code by itself would not
    // show that.
    QCOMPARE(storedNote("OBSTESTPROD", "DSOBSTEST", First), QByteArray("{\\rtf1 b}"));
    // Someone else wrote the first note of a test while this user wrote one too.
    const QCborArray fresh{Second, QByteArray("{\\rtf1 x}")};
    QVERIFY(
        theirs
            ->call("GravaObsTestProd", {packets::changes(fields, {packets::insert(fresh)}), false})
            .ok);
    // Both clients believed there was no note, so both send an insert. The second one gets
    // conflict, not the duplicate that a repeated dish type gets.
    QCOMPARE(
        mine->call("GravaObsTestProd",
                   {packets::changes(fields, {packets::insert({Second, QByteArray("{\\rtf1 y}")})}),
                    false})
            .errorCode,
        QStringLiteral("conflict"));
    QCOMPARE(storedNote("OBSTESTPROD", "DSOBSTEST", Second), QByteArray("{\\rtf1 x}"));
}

void TstAppServerDetails::blankNote_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("observation") << "GravaObsTestProd"
                                 << "OBSTESTPROD"
                                 << "DSOBSTEST";
    QTest::newRow("cost-benefit") << "GravaCustoBen"
                                  << "CUSBENTEST"
                                  << "DSCUSBENTEST";
}

// The flag that follows the packet decides, not the bytes: an empty RTF document still has bytes,
// so it would look like a note. With the flag set, an update deletes the row and an insert stores
// nothing.
void TstAppServerDetails::blankNote()
{
    QFETCH(QString, method);
    QFETCH(QString, table);
    QFETCH(QString, column);
    const wire::FieldList fields =
        method == u"GravaObsTestProd" ? wire::observacaoFields() : wire::custoBenFields();
    auto client = m_harness.connect();
    QVERIFY(client);
    // Read from the table because the two notes differ in text, and the old half of the update
    // must match the stored one in either row.
    const QCborArray stored{First, storedNote(table, column, First)};
    // The editor's text was cleared: what it posts is an empty document, the flag says blank.
    const QCborArray emptied{First, QByteArray("{\\rtf1 }")};
    QVERIFY(
        client->call(method, {packets::changes(fields, {packets::update(stored, emptied)}), true})
            .ok);
    // The whole table is counted, which works because First's note is the only one in it after a
    // reset.
    QCOMPARE(m_harness.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0);
    // A blank new note is not stored either.
    QVERIFY(client
                ->call(method, {packets::changes(
                                    fields, {packets::insert({Second, QByteArray("{\\rtf1 }")})}),
                                true})
                .ok);
    QCOMPARE(m_harness.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0);
}

// The codes come back in ascending order with their names beside them, and the test number is
// repeated in every row. The lists are compared in order, so a change of sorting fails here.
void TstAppServerDetails::criteriaRead()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Packet dishes = packets::of(client->call("GetTipoPrato", {First}));
    QCOMPARE(dishes.fields, wire::tipoPratoFields());
    QCOMPARE(packets::column(dishes, "CDTIPOPRAT"), (QStringList{"01", "02"}));
    QCOMPARE(packets::column(dishes, "NMTIPOPRAT"), (QStringList{"Sopa", "Salada"}));
    QCOMPARE(packets::column(dishes, "NRTESTEPROD"), (QStringList{First, First}));
    const wire::Packet brands = packets::of(client->call("GetMarcTest", {First}));
    QCOMPARE(brands.fields, wire::marcTestFields());
    QCOMPARE(packets::column(brands, "CDMARCA"), (QStringList{"00002", "00003"}));
    QCOMPARE(packets::column(brands, "NMMARCA"), (QStringList{"Beta", "Gama"}));
    QCOMPARE(packets::of(client->call("GetTipoPrato", {Second})).rows.size(), 0);
}

void TstAppServerDetails::criteriaChecks()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // The answer is a number: 2 for a dish type the test has, 0 for one it lacks. The 2 is not the
    // number of dish types of the test, since criteriaDeleted() still gets it after 02 is gone.
    QCOMPARE(client->call("GetTpPratTeste", {First, "01"}).value().toInteger(), 2);
    QCOMPARE(client->call("GetTpPratTeste", {First, "03"}).value().toInteger(), 0);
    QCOMPARE(client->call("GetTpPratTeste", {Second, "01"}).value().toInteger(), 0);
    // Here the text reports a clash: "ERRO" when the test already has the brand, nothing when the
    // brand is still free to add.
    QCOMPARE(client->call("GetPesqMarcTestPr", {First, "00002"}).value().toString(),
             QStringLiteral("ERRO"));
    QCOMPARE(client->call("GetPesqMarcTestPr", {First, "00004"}).value().toString(), QString());
    // A code of three characters is refused as a bad argument instead of being looked up and
    // answered with 0.
    QCOMPARE(client->call("GetTpPratTeste", {First, "011"}).errorCode, QStringLiteral("bad-args"));
}

// The counts are written as qint64 because QtTest requires the type of each value to match its
// column, and a plain 0 or 1 is an int.
void TstAppServerDetails::copyCount_data()
{
    QTest::addColumn<QString>("test");
    QTest::addColumn<qint64>("copies");
    QTest::newRow("model of one copy") << First << qint64(1);
    QTest::newRow("entered by hand, no copies") << Second << qint64(0);
    QTest::newRow("a copy itself") << QStringLiteral("0000000007") << qint64(0);
    QTest::newRow("no such test") << QStringLiteral("9999999999") << qint64(0);
}

void TstAppServerDetails::copyCount()
{
    QFETCH(QString, test);
    QFETCH(qint64, copies);
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply reply = client->call("GetCopiasTeste", {test});
    // Three of the four rows expect 0, which toInteger() also gives for a value that is not a
    // number. An error therefore has to be ruled out before the count is compared.
    QVERIFY2(reply.errorCode.isEmpty(), qPrintable(reply.errorMessage));
    QCOMPARE(reply.value().toInteger(), copies);
}

void TstAppServerDetails::criteriaSaved()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::FieldList dishes = wire::tipoPratoFields();
    // Rows as the grid posts them: code, name (not stored), test.
    QVERIFY(client
                ->call("GravaTipoPrat",
                       {packets::changes(dishes, {packets::insert({"03", "Grelhado", First}),
                                                  packets::insert({"01", "Sopa", Second}),
                                                  packets::remove({"02", "Salada", First})})})
                .ok);
    // One packet held changes for two tests, and each row went to the test named in it. First had
    // 01 and 02, gained 03 and lost 02, which leaves 01 and 03.
    QCOMPARE(packets::column(packets::of(client->call("GetTipoPrato", {First})), "CDTIPOPRAT"),
             (QStringList{"01", "03"}));
    QCOMPARE(packets::column(packets::of(client->call("GetTipoPrato", {Second})), "CDTIPOPRAT"),
             (QStringList{"01"}));
    const wire::FieldList brands = wire::marcTestFields();
    QVERIFY(client
                ->call("GravaMarcTest",
                       {packets::changes(brands, {packets::insert({"00001", "Alfa", First})})})
                .ok);
    // 00001 was added last but is listed first: the order is by code, not by insertion.
    QCOMPARE(packets::column(packets::of(client->call("GetMarcTest", {First})), "CDMARCA"),
             (QStringList{"00001", "00002", "00003"}));
    // A null in place of the packet means nothing to save and is accepted, as it is for the notes.
    QVERIFY(client->call("GravaMarcTest", {QCborValue(nullptr)}).ok);
}

// Each row is one packet that must be refused as a whole, with its code and its message. Several
// causes share a code, so the message is what tells an unknown dish type from an unknown test.
void TstAppServerDetails::criteriaRefused_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QList<wire::Change>>("changes");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("dish type already there")
        << "GravaTipoPrat" << QList<wire::Change>{packets::insert({"01", "Sopa", First})}
        << "duplicate"
        << "Tipo de prato já cadastrado.";
    // The second insert collides with the first one of the same packet, not with a stored row. The
    // first must be undone too, which the row count in criteriaRefused() checks.
    QTest::newRow("dish type twice in one packet")
        << "GravaTipoPrat"
        << QList<wire::Change>{packets::insert({"03", "", First}),
                               packets::insert({"03", "", First})}
        << "duplicate"
        << "Tipo de prato já cadastrado.";
    QTest::newRow("unknown dish type")
        << "GravaTipoPrat" << QList<wire::Change>{packets::insert({"99", "", First})} << "not-found"
        << "Tipo de prato não cadastrado.";
    QTest::newRow("empty dish type")
        << "GravaTipoPrat" << QList<wire::Change>{packets::insert({"", "", First})} << "bad-args"
        << "Tipo de prato deve ser informado.";
    // Dish types of a test are added and removed, never changed: an update from 01 to 03 is
    // refused even though 03 on its own could be inserted.
    QTest::newRow("dish type changed")
        << "GravaTipoPrat"
        << QList<wire::Change>{packets::update({"01", "Sopa", First}, {"03", "Grelhado", First})}
        << "bad-args"
        << "";
    // 01 is a known dish type, so the missing test is all that is left to refuse.
    QTest::newRow("dish type of no test")
        << "GravaTipoPrat" << QList<wire::Change>{packets::insert({"01", "", "9999999999"})}
        << "not-found"
        << "Teste de produto não cadastrado.";
    QTest::newRow("reference brand already there")
        << "GravaMarcTest" << QList<wire::Change>{packets::insert({"00003", "Gama", First})}
        << "duplicate"
        << "Marca de referência já cadastrada.";
    QTest::newRow("unknown reference brand")
        << "GravaMarcTest" << QList<wire::Change>{packets::insert({"77777", "", First})}
        << "not-found"
        << "Marca de referência não cadastrada.";
}

void TstAppServerDetails::criteriaRefused()
{
    QFETCH(QString, method);
    QFETCH(QList<wire::Change>, changes);
    QFETCH(QString, code);
    QFETCH(QString, message);
    const wire::FieldList fields =
        method == u"GravaTipoPrat" ? wire::tipoPratoFields() : wire::marcTestFields();
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply reply = client->call(method, {packets::changes(fields, changes)});
    QCOMPARE(reply.errorCode, code);
    // A data row that gives no message has only its code compared.
    if (!message.isEmpty())
        QCOMPARE(reply.errorMessage, message);
    // Nothing of the packet was written.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TPPRATTEST"), 3);
    // Both tables are counted whichever method ran. After a reset they hold 3 and 2 rows, so one
    // row more or less means that part of a refused packet was kept.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM MARCTESTPR"), 2);
}

// Deleting goes by the test and the code alone, with no old row to compare, so it can be repeated:
// what is already gone counts as done.
void TstAppServerDetails::criteriaDeleted()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    QVERIFY(client->call("DeletaTipoPrato", {First, "02"}).ok);
    QCOMPARE(client->call("GetTpPratTeste", {First, "02"}).value().toInteger(), 0);
    QCOMPARE(client->call("GetTpPratTeste", {First, "01"}).value().toInteger(), 2);
    QVERIFY(client->call("DeletaMarcTest", {First, "00002"}).ok);
    QCOMPARE(client->call("GetPesqMarcTestPr", {First, "00002"}).value().toString(), QString());
    // Already gone: no error.
    QVERIFY(client->call("DeletaTipoPrato", {First, "02"}).ok);
    QVERIFY(client->call("DeletaMarcTest", {"9999999999", "00002"}).ok);
    // The deletes that found nothing removed nothing else: 3 dish type rows less one, and below 2
    // brand rows less one.
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM TPPRATTEST"), 2);
    QCOMPARE(m_harness.count("SELECT COUNT(*) FROM MARCTESTPR"), 1);
}

void TstAppServerDetails::qualification()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Packet found = packets::of(client->call("GetPznMarProd", {"P1", "00001"}));
    QCOMPARE(found.fields, wire::pznMarProdFields());
    QCOMPARE(found.rows.size(), 1);
    QCOMPARE(packets::value(found, 0, "IDAPRMARPRO").toString(), QStringLiteral("S"));
    // The date travels as the number of days since 30 December 1899, the day count of OLE and
    // Delphi dates. For 30 June 2025 that is 45838.
    QCOMPARE(packets::value(found, 0, "DTVALAPROVA").toDouble(),
             double(QDate(1899, 12, 30).daysTo(QDate(2025, 6, 30))));
    const wire::Packet undated = packets::of(client->call("GetPznMarProd", {"P1", "00002"}));
    QCOMPARE(packets::value(undated, 0, "IDAPRMARPRO").toString(), QStringLiteral("N"));
    // A missing date must be null and not 0, because 0 would read as 30 December 1899.
    QVERIFY(packets::value(undated, 0, "DTVALAPROVA").isNull());
    QCOMPARE(packets::of(client->call("GetPznMarProd", {"P4", "00001"})).rows.size(), 0);
    // Empty codes match nothing and are no error, so a form not yet filled in can ask.
    QCOMPARE(packets::of(client->call("GetPznMarProd", {"", ""})).rows.size(), 0);
}

// Looks for tests of the same product and brand. The pair P4 and 00001 belongs to test 0000000007,
// and its number is what comes back; a pair without a test gives no rows.
void TstAppServerDetails::duplicateCheck()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Packet found = packets::of(client->call("GetPesqTesteProd", {"P4", "00001"}));
    QCOMPARE(found.fields, wire::pesqTesteProdFields());
    QCOMPARE(packets::column(found, "NRTESTEPROD"), QStringList{"0000000007"});
    QCOMPARE(packets::of(client->call("GetPesqTesteProd", {"P4", "00004"})).rows.size(), 0);
    QCOMPARE(packets::of(client->call("GetPesqTesteProd", {"", ""})).rows.size(), 0);
}

void TstAppServerDetails::branchParameters()
{
    // These parameters are asked for as QualidFornec, not as the default client of the other
    // tests. The last check shows that GetTesteProd is not among the methods this client can call.
    auto client = m_harness.connect(Harness::QualidFornec);
    QVERIFY(client);
    const wire::Packet branch = packets::of(client->call("GetParamPZN", {"001"}));
    QCOMPARE(branch.fields, wire::paramPznFields());
    QCOMPARE(packets::column(branch, "IDBLPRCOMEST"), QStringList{"S"});
    QCOMPARE(packets::of(client->call("GetParamPZN", {"999"})).rows.size(), 0);
    QCOMPARE(client->call("GetTesteProd", {}).errorCode, QStringLiteral("unknown-method"));
}

int main(int argc, char *argv[])
{
    // Must exist before the harness does any work: Qt loads its SQL drivers and runs its event
    // loop through the application object.
    QCoreApplication app(argc, argv);
    return runForEveryKind<TstAppServerDetails>(argc, argv);
}

#include "tst_appserver_details.moc"
