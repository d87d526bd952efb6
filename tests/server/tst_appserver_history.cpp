// krd-appserver's history of the tests (HISTTESTPROD, GetHistTeste): what each kind of change
// writes down, in the same transaction, and that refused and conflicting calls write nothing.
// Runs on SQLite, and on PostgreSQL and Firebird when their servers are configured.

#include "support/fixture.h"
#include "support/harness.h"
#include "support/packets.h"
#include "wire/fieldlists.h"
#include "wire/followupfields.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// Test numbers are ten-character, zero-padded strings. The fixture's Copy was made from First: its
// NRTESPRDORIG holds 0000000001, so deleting First takes Copy with it and a search for copies of
// First must exclude it.
const QString First = QStringLiteral("0000000001");
const QString Second = QStringLiteral("0000000002");
const QString Copy = QStringLiteral("0000000007");

// Lays the changes out with the full testeProdFields() list, so each row passed in must follow
// that same field order. packets::row and packets::with, given that list, produce such rows.
QCborValue savePacket(const QList<wire::Change> &changes)
{
    return packets::changes(wire::testeProdFields(), changes);
}

// Bounds wide enough for GetTesteProd's reply to contain test Second, which the callers then pick
// out with packets::rowOf. The server's own row is needed as the old side of an update or a
// removal.
QCborArray openFilter()
{
    return {"0", "ZZZZZZZZZZ", "", "", 0, 99999, ""};
}

// One line of history as "operation table.field: before -> after".
QStringList lines(const wire::Packet &packet)
{
    // Keeps the packet's row order, so a caller can check newest first by comparing directly, or
    // sort when order does not matter. A null value becomes empty text, which is why an insertion
    // reads "I TESTEPROD.CDMARCA:  -> 00004" with two spaces after the colon.
    QStringList result;
    for (int row = 0; row < packet.rows.size(); ++row) {
        const auto text = [&](const char *field) {
            return packets::value(packet, row, QString::fromLatin1(field)).toString();
        };
        // The five texts go through one arg() call, which replaces all the markers in a single
        // pass. With chained calls, a value that itself contained "%1" would be taken for a
        // marker.
        result << QStringLiteral("%1 %2.%3: %4 -> %5")
                      .arg(text("IDOPERACAO"), text("NMTABELA"), text("NMCAMPO"),
                           text("DSVALORANT"), text("DSVALORNOV"));
    }
    return result;
}

} // namespace

// One harness serves the whole run on one kind of database, while each test opens its own client
// connection. Qt Test finds the private slots by name and calls them, so renaming initTestCase,
// init, cleanup or a _data slot silently unhooks it.
class TstAppServerHistory : public QObject
{
    Q_OBJECT

public:
    // Only stores the kind. The setup that can fail waits for initTestCase(), where QFAIL can
    // report it.
    explicit TstAppServerHistory(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    void init();
    // Qt Test calls this after a failed test too, and once for each data row, so the log shown
    // belongs to the row that has just run.
    void cleanup() { m_harness.showLogOnFailure(); }

    void insertion();
    void updateOfTwoFields();
    void deletion();
    void copies();
    void noteVersionsByteForByte();
    // Qt Test pairs this with pointsOfChange() by the name and the _data suffix. Every row it adds
    // is a separate run, with init() before it and cleanup() after it.
    void pointsOfChange_data();
    void pointsOfChange();
    void search_data();
    void search();
    void detailsAndMark();
    void refusedCallsWriteNothing();
    void readChecks();

private:
    // Both readers only log a refused call as a warning and go on to return a packet. The failure
    // therefore shows in the caller's next comparison, with the warning above it giving the
    // server's message.
    wire::Packet history(TestClient &client, const QString &test);
    wire::Packet noteVersions(TestClient &client, const QString &test);
    qint64 lineCount();

    // Declared with the kind given to the constructor and used by every test for connections, for
    // direct SQL and for the reset between tests.
    Harness m_harness;
};

void TstAppServerHistory::initTestCase()
{
    QString failure;
    // A failure here makes Qt Test skip all the test functions, so none of them needs to check
    // that the server or the database is there.
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    qInfo("banco de dados: %s", qPrintable(TestDatabase::tag(m_harness.kind())));
}

void TstAppServerHistory::init()
{
    // The tests are not independent without this: deletion() removes First and Second, which
    // copies() and detailsAndMark() expect to find, and refusedCallsWriteNothing() expects a
    // history with no lines at all.
    m_harness.reset();
}

wire::Packet TstAppServerHistory::history(TestClient &client, const QString &test)
{
    const wire::Reply reply = client.call(QStringLiteral("GetHistTeste"), {test});
    if (!reply.ok)
        qWarning("GetHistTeste: %s", qPrintable(reply.errorMessage));
    return packets::of(reply);
}

wire::Packet TstAppServerHistory::noteVersions(TestClient &client, const QString &test)
{
    const wire::Reply reply = client.call(QStringLiteral("GetHistNota"), {test});
    if (!reply.ok)
        qWarning("GetHistNota: %s", qPrintable(reply.errorMessage));
    return packets::of(reply);
}

qint64 TstAppServerHistory::lineCount()
{
    // Counts in the table itself, over the harness's connection and not through the server, and
    // for all tests at once. A line written under an unexpected test number is therefore counted
    // as well.
    QSqlQuery query(m_harness.database().db());
    // The failure value -1 can never equal an expected count, so a broken query fails the
    // comparison instead of passing as an empty history.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM HISTTESTPROD")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

void TstAppServerHistory::insertion()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // One second of slack here and one at the upper bound below let a time that was rounded when
    // stored still fall inside the range.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    // The row leaves out NRTESTEPROD, which the server assigns and returns, and includes NMMARCA,
    // a field whose value must leave no trace in the history.
    const QCborArray row =
        packets::row(wire::testeProdFields(), {{"DTTESTE", Fixture::days(Fixture::day(2024, 6, 1))},
                                               {"NMMARCA", "não é guardado"},
                                               {"CDPRODUTO", "R01"},
                                               {"CDMARCA", "00004"},
                                               {"NMRESPTESTE", "João"},
                                               {"VRRENDATUTES", 1.15}});
    const wire::Reply saved =
        client->call(QStringLiteral("GravaTesteProd"), {savePacket({packets::insert(row)}), "N"});
    QVERIFY2(saved.ok, qPrintable(saved.errorMessage));
    // The reply's value is the number given to the new test, the only key by which its history can
    // be read back.
    const QString number = saved.value().toString();
    const wire::Packet packet = history(*client, number);
    QCOMPARE(packet.fields, wire::histTesteFields());
    // The lines of one save are sorted before comparing, so this test does not depend on the order
    // in which the fields were written.
    QStringList written = lines(packet);
    written.sort();
    // Five of the six values sent, plus the assigned number, make six lines; fields left unfilled
    // make none. The date, sent as a count of days, is written as 2024-06-01, and the real number
    // 1.15 as "1.15", without binary rounding digits.
    QCOMPARE(written, (QStringList{
                          "I TESTEPROD.CDMARCA:  -> 00004",
                          "I TESTEPROD.CDPRODUTO:  -> R01",
                          "I TESTEPROD.DTTESTE:  -> 2024-06-01",
                          "I TESTEPROD.NMRESPTESTE:  -> João",
                          "I TESTEPROD.NRTESTEPROD:  -> " + number,
                          "I TESTEPROD.VRRENDATUTES:  -> 1.15",
                      }));
    for (int row = 0; row < packet.rows.size(); ++row) {
        QCOMPARE(packets::value(packet, row, "NMUSUARIO").toString(), QStringLiteral("teste"));
        QCOMPARE(packets::value(packet, row, "NMMETODO").toString(),
                 QStringLiteral("GravaTesteProd"));
        // The text must carry its UTC mark. Without one, Qt would parse it as local time, and the
        // timeSpec check below would fail even on a machine whose clock runs on UTC.
        const QDateTime when = QDateTime::fromString(
            packets::value(packet, row, "DTHISTORICO").toString(), Qt::ISODateWithMs);
        QVERIFY(when.isValid());
        QCOMPARE(when.timeSpec(), Qt::UTC);
        QVERIFY(when >= before && when <= QDateTime::currentDateTimeUtc().addSecs(1));
    }
}

// Three fields are altered in the first save but only two lines are expected from it, because
// NMMARCA is not recorded.
void TstAppServerHistory::updateOfTwoFields()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // The old side of the update has to be the row as the server sends it: a save whose old values
    // differ from the stored ones is answered with "conflict", as refusedCallsWriteNothing()
    // shows.
    const QCborArray old = packets::rowOf(
        packets::of(client->call(QStringLiteral("GetTesteProd"), openFilter())), Second);
    const QCborArray changed = packets::with(wire::testeProdFields(), old,
                                             {{"NMRESPTESTE", "Outra Pessoa"},
                                              {"DTVALAPRTEST", QCborValue(nullptr)},
                                              {"NMMARCA", "ignorado"}});
    QVERIFY(client
                ->call(QStringLiteral("GravaTesteProd"),
                       {savePacket({packets::update(old, changed)}), "N"})
                .ok);
    // A second save, newer: it comes first.
    const QCborArray again = packets::with(wire::testeProdFields(), changed, {{"IDLEGIVIGE", "N"}});
    // The old row here still carries the made-up NMMARCA "ignorado", so this save passes only if
    // that field stays out of the check against the stored values.
    QVERIFY(client
                ->call(QStringLiteral("GravaTesteProd"),
                       {savePacket({packets::update(changed, again)}), "N"})
                .ok);
    // Not sorted, because the order is part of what is tested: the newer save comes first, and the
    // two lines of the first save have a fixed order too. The cleared date has its old value
    // before the arrow and nothing after it.
    QCOMPARE(lines(history(*client, Second)),
             (QStringList{"A TESTEPROD.IDLEGIVIGE: S -> N",
                          "A TESTEPROD.DTVALAPRTEST: "
                          "2024-12-31 -> ",
                          "A TESTEPROD.NMRESPTESTE: Maria -> Outra Pessoa"}));
}

// Every filled field of the test and of its copy, their criteria and notes, the qualification
// and the registered brand: what a deleted test was, read back from its history alone.
void TstAppServerHistory::deletion()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // The two flags ask for the qualification and the registered brand to go as well; they account
    // for the PZNMARPROD and MARCPROD lines expected below.
    QVERIFY(client->call(QStringLiteral("DeletaTesteProd"), {First, "P1", "00001", true, true}).ok);
    // These eleven lines are expected for both tests, since the fixture's copy holds the same
    // values as its model in these fields.
    const QStringList common{
        "E TESTEPROD.DTTESTE: 2024-01-10 -> ", "E TESTEPROD.DTVALAPRTEST: 2024-12-31 -> ",
        "E TESTEPROD.IDASPVISUAL: A -> ",      "E TESTEPROD.IDDISPREND: N -> ",
        "E TESTEPROD.IDLEGIVIGE: S -> ",       "E TESTEPROD.IDMARCAPRTES: S -> ",
        "E TESTEPROD.IDTIPREN: P -> ",         "E TESTEPROD.NMFABROPCTES: Fábrica -> ",
        "E TESTEPROD.NMRESPTESTE: Maria -> ",  "E TESTEPROD.VRRENDATUTES: 0.85 -> ",
        "E TESTEPROD.CDMARCA: 00001 -> "};
    // Fifteen lines join the eleven common ones. Repeated criteria give one line each, and a note
    // gives only its size: "{\rtf1 observa\'e7\'e3o}" is 24 bytes and "{\rtf1 custo}" is 13.
    QStringList first = common;
    first << "E TESTEPROD.NRTESTEPROD: 0000000001 -> "
          << "E TESTEPROD.CDPRODUTO: P1 -> "
          << "E TESTEPROD.CDFORNECED: F1 -> "
          << "E TPPRATTEST.CDTIPOPRAT: 01 -> "
          << "E TPPRATTEST.CDTIPOPRAT: 02 -> "
          << "E MARCTESTPR.CDMARCA: 00002 -> "
          << "E MARCTESTPR.CDMARCA: 00003 -> "
          << "E OBSTESTPROD.DSOBSTEST: 24 bytes -> "
          << "E CUSBENTEST.DSCUSBENTEST: 13 bytes -> "
          << "E PZNMARPROD.IDAPRMARPRO: S -> "
          << "E PZNMARPROD.DTVALAPROVA: 2025-06-30 -> "
          << "E PZNMARPROD.CDMARCA: 00001 -> "
          << "E PZNMARPROD.CDPRODUTO: P1 -> "
          << "E MARCPROD.CDPRODUTO: P1 -> "
          << "E MARCPROD.CDMARCA: 00001 -> ";
    // The copy has its own number and product, the link to its model and a single criterion. The
    // qualification and brand lines are expected under First alone, the test named in the call.
    QStringList copy = common;
    copy << "E TESTEPROD.NRTESTEPROD: 0000000007 -> "
         << "E TESTEPROD.CDPRODUTO: P4 -> "
         << "E TESTEPROD.NRTESPRDORIG: 0000000001 -> "
         << "E TPPRATTEST.CDTIPOPRAT: 01 -> ";
    first.sort();
    copy.sort();
    // Both tests are gone by now, so this also shows that history is read by number without the
    // test having to exist. The call named only First, yet Copy must have a full set of lines of
    // its own.
    QStringList written = lines(history(*client, First));
    written.sort();
    QCOMPARE(written, first);
    written = lines(history(*client, Copy));
    written.sort();
    QCOMPARE(written, copy);
    QCOMPARE(packets::value(history(*client, First), 0, "NMMETODO").toString(),
             QStringLiteral("DeletaTesteProd"));
    // The notes' texts, in full.
    const wire::Packet notes = noteVersions(*client, First);
    QCOMPARE(notes.rows.size(), 2);
    // Two versions are expected, one for each kind of note. The table name decides which text to
    // compare with, so the order of the two does not matter. In a deletion the text stands on the
    // old side and the new side is null, not empty.
    for (int row = 0; row < notes.rows.size(); ++row) {
        QCOMPARE(packets::value(notes, row, "IDOPERACAO").toString(), QStringLiteral("E"));
        QVERIFY(packets::value(notes, row, "DSNOTANOV").isNull());
        const QByteArray text = packets::value(notes, row, "DSNOTAANT").toByteArray();
        QCOMPARE(text, packets::value(notes, row, "NMTABELA").toString() == u"OBSTESTPROD"
                           ? QByteArray("{\\rtf1 observa\\'e7\\'e3o}")
                           : QByteArray("{\\rtf1 custo}"));
    }
    // Through a save as well; without the flags the qualification and the brand stay, unwritten.
    const QCborArray old = packets::rowOf(
        packets::of(client->call(QStringLiteral("GetTesteProd"), openFilter())), Second);
    QVERIFY(
        client->call(QStringLiteral("GravaTesteProd"), {savePacket({packets::remove(old)}), "N"})
            .ok);
    // One line is enough here, as the full set was checked above. It shows that a removal inside a
    // saved packet writes its history just as DeletaTesteProd does.
    QVERIFY(lines(history(*client, Second)).contains("E TESTEPROD.CDFORNECED: F2 -> "));
    // Asked in SQL and limited to the two tables, so the result is 0 only if neither the
    // qualification nor the brand left a line under this test.
    QCOMPARE(m_harness.count(QStringLiteral("SELECT COUNT(*) FROM HISTTESTPROD WHERE NRTESTEPROD = "
                                            "? AND NMTABELA IN ('PZNMARPROD', 'MARCPROD')"),
                             {Second}),
             0);
}

// Each copy: what it got; the model: the range and the count.
void TstAppServerHistory::copies()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // Adds the three products that fall between the bounds "8.01." and "8.01.ZZZZZ" used in the
    // next call, hence the 3 expected as its result.
    Fixture::addStockedProducts(m_harness.database().db(), QStringLiteral("8.01."), 3);
    const wire::Reply made =
        client->call(QStringLiteral("CadAuto"), {First, "8.01.", "8.01.ZZZZZ", true});
    QVERIFY2(made.ok, qPrintable(made.errorMessage));
    QCOMPARE(made.value().toInteger(), 3);
    QSqlQuery query(m_harness.database().db());
    // Copies are recognised by the number of their model. The fixture's Copy also points to First
    // and was not made by this call, so it is left out. Ordering by number lets first() and last()
    // give the range quoted in the model's own line.
    query.prepare(QStringLiteral("SELECT NRTESTEPROD, CDPRODUTO FROM TESTEPROD WHERE "
                                 "NRTESPRDORIG = ? AND NRTESTEPROD <> ? ORDER BY NRTESTEPROD"));
    query.addBindValue(First);
    query.addBindValue(Copy);
    QVERIFY(query.exec());
    QStringList numbers;
    while (query.next()) {
        numbers << query.value(0).toString();
        const wire::Packet packet = history(*client, query.value(0).toString());
        QStringList written = lines(packet);
        written.sort();
        // A copy's history lists its product, the link to its model, the brand, the criteria and
        // the notes, but not the model's date or responsible person. IDDISPREND is S here although
        // First holds N, so it is not a value taken from the model.
        QCOMPARE(
            written,
            (QStringList{"I CUSBENTEST.DSCUSBENTEST:  -> 13 bytes",
                         "I MARCTESTPR.CDMARCA:  -> 00002", "I MARCTESTPR.CDMARCA:  -> 00003",
                         "I OBSTESTPROD.DSOBSTEST:  -> 24 bytes", "I TESTEPROD.CDMARCA:  -> 00001",
                         "I TESTEPROD.CDPRODUTO:  -> " + query.value(1).toString(),
                         "I TESTEPROD.IDDISPREND:  -> S", "I TESTEPROD.NRTESPRDORIG:  -> " + First,
                         "I TPPRATTEST.CDTIPOPRAT:  -> 01", "I TPPRATTEST.CDTIPOPRAT:  -> 02"}));
        QCOMPARE(packets::value(packet, 0, "NMMETODO").toString(), QStringLiteral("CadAuto"));
        const wire::Packet notes = noteVersions(*client, query.value(0).toString());
        // One version for the observation and one for the cost note. Both are new to the copy, so
        // neither has an old text.
        QCOMPARE(notes.rows.size(), 2);
        for (int row = 0; row < 2; ++row)
            QVERIFY(packets::value(notes, row, "DSNOTAANT").isNull());
        QCOMPARE(packets::column(notes, "DSNOTANOV").size(), 2);
    }
    // Must come before the next check: first() and last() may not be called on an empty list, and
    // QCOMPARE leaves the function when the count is wrong.
    QCOMPARE(numbers.size(), 3);
    // The model gets a single line of operation C, however many copies were made. It belongs to no
    // field, so the name after "TESTEPROD." is empty.
    QCOMPARE(lines(history(*client, First)),
             QStringList{QStringLiteral("C TESTEPROD.:  -> 3 cópias nos produtos de 8.01. a "
                                        "8.01.ZZZZZ (testes %1 a %2)")
                             .arg(numbers.first(), numbers.last())});
}

// Every version of a note, byte for byte (bytes that are no text included); a restore is a save
// like any other.
void TstAppServerHistory::noteVersionsByteForByte()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // Built to break any path that treats a note as text: a zero byte would end a C string, and FF
    // FE 80 is not valid UTF-8. The explicit length 3 and the single-character append keep these
    // bytes exact. The whole is 35 bytes.
    QByteArray first("{\\rtf1\\ansi primeira vers\\'e3o}");
    first.append('\0').append("\xff\xfe\x80", 3);
    // With the 7 bytes put in front and the closing brace this is 70008 bytes, more than a 16-bit
    // length can hold.
    QByteArray second(70000, 'x');
    second.prepend("{\\rtf1 ").append('}');
    const auto note = [](const QByteArray &text) {
        return packets::row(wire::observacaoFields(),
                            {{"NRTESTEPROD", Second}, {"DSOBSTEST", text}});
    };
    // Returns the result instead of checking it inside, so that a failing QVERIFY names the line
    // of the save that was refused. The final false means the note is kept; true removes it, as at
    // the end of this test.
    const auto save = [&](const wire::Change &change) {
        const wire::Reply reply =
            client->call(QStringLiteral("GravaObsTestProd"),
                         {packets::changes(wire::observacaoFields(), {change}), false});
        if (!reply.ok)
            qWarning("GravaObsTestProd: %s", qPrintable(reply.errorMessage));
        return reply.ok;
    };
    QVERIFY(save(packets::insert(note(first))));
    QVERIFY(save(packets::update(note(first), note(second))));
    // The first version put back: the stored text as the old value, as the screen sends it.
    QVERIFY(save(packets::update(note(second), note(first))));
    const wire::Packet versions = noteVersions(*client, Second);
    QCOMPARE(versions.fields, wire::histNotaFields());
    // Three saves make three versions, newest first: row 0 is the restore, row 1 the change to the
    // long text and row 2 the insertion. Each version's old text equals the new text of the row
    // below it.
    QCOMPARE(versions.rows.size(), 3);
    // toByteArray() gives an empty array for null, so null is turned into a marker of its own.
    // Otherwise a missing old text and an empty one would compare as equal.
    const auto text = [&](int row, const char *field) {
        const QCborValue value = packets::value(versions, row, QString::fromLatin1(field));
        return value.isNull() ? QByteArray("<nula>") : value.toByteArray();
    };
    QCOMPARE(text(0, "DSNOTAANT"), second);
    QCOMPARE(text(0, "DSNOTANOV"), first);
    QCOMPARE(text(1, "DSNOTAANT"), first);
    QCOMPARE(text(1, "DSNOTANOV"), second);
    QCOMPARE(text(2, "DSNOTAANT"), QByteArray("<nula>"));
    QCOMPARE(text(2, "DSNOTANOV"), first);
    QCOMPARE(packets::column(versions, "IDOPERACAO"), (QStringList{"A", "A", "I"}));
    QCOMPARE(packets::value(versions, 0, "NMMETODO").toString(),
             QStringLiteral("GravaObsTestProd"));
    QCOMPARE(packets::value(versions, 0, "NMTABELA").toString(), QStringLiteral("OBSTESTPROD"));
    // The ordinary history keeps just the sizes of the same restore: "70008 bytes -> 35 bytes".
    QCOMPARE(lines(history(*client, Second)).first(),
             QStringLiteral("A OBSTESTPROD.DSOBSTEST: %1 bytes -> %2 bytes")
                 .arg(second.size())
                 .arg(first.size()));
    // Removed: the last text stays among the versions.
    QVERIFY(client
                ->call(QStringLiteral("GravaObsTestProd"),
                       {packets::changes(wire::observacaoFields(),
                                         {packets::update(note(first), note(first))}),
                        true})
                .ok);
    // The old and new texts sent were identical, so the fourth version comes from the flag alone.
    // It is recorded as E, with the removed text on the old side.
    const wire::Packet after = noteVersions(*client, Second);
    QCOMPARE(after.rows.size(), 4);
    QCOMPARE(packets::value(after, 0, "IDOPERACAO").toString(), QStringLiteral("E"));
    QCOMPARE(packets::value(after, 0, "DSNOTAANT").toByteArray(), first);
}

void TstAppServerHistory::detailsAndMark()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // Notes: that they changed and their size, never their text.
    const QCborArray note =
        packets::row(wire::observacaoFields(),
                     {{"NRTESTEPROD", Second}, {"DSOBSTEST", QByteArray("{\\rtf1 x}")}});
    QVERIFY(client
                ->call(QStringLiteral("GravaObsTestProd"),
                       {packets::changes(wire::observacaoFields(), {packets::insert(note)}), false})
                .ok);
    // This criterion is added and then taken away, so that both lines must remain: the history
    // keeps what happened, not the net difference.
    const QCborArray dish =
        packets::row(wire::tipoPratoFields(), {{"CDTIPOPRAT", "03"}, {"NRTESTEPROD", Second}});
    QVERIFY(client
                ->call(QStringLiteral("GravaTipoPrat"),
                       {packets::changes(wire::tipoPratoFields(), {packets::insert(dish)})})
                .ok);
    QVERIFY(client->call(QStringLiteral("DeletaTipoPrato"), {Second, "03"}).ok);
    // The mark, on the one test given (no list asked on this connection): it was "N".
    QVERIFY(client->call(QStringLiteral("GravaRendSup"), {Second, "S"}).ok);
    // The same mark again changes nothing and writes nothing.
    QVERIFY(client->call(QStringLiteral("GravaRendSup"), {Second, "S"}).ok);
    // Five calls, four lines, newest first. The repeated mark adds nothing, and the note "{\rtf1
    // x}" shows as its 9 bytes.
    QCOMPARE(
        lines(history(*client, Second)),
        (QStringList{"A TESTEPROD.IDDISPREND: N -> S", "E TPPRATTEST.CDTIPOPRAT: 03 -> ",
                     "I TPPRATTEST.CDTIPOPRAT:  -> 03", "I OBSTESTPROD.DSOBSTEST:  -> 9 bytes"}));
}

void TstAppServerHistory::refusedCallsWriteNothing()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // A duplicate: product and brand of test 1, after a first valid change in the same packet.
    const QCborArray old = packets::rowOf(
        packets::of(client->call(QStringLiteral("GetTesteProd"), openFilter())), Second);
    // Valid by itself. It comes first in the packet so that its line would already be written when
    // the duplicate after it is refused; the final count proves that this line was undone as well.
    const QCborArray changed =
        packets::with(wire::testeProdFields(), old, {{"NMRESPTESTE", "Alguém"}});
    const QCborArray duplicate = packets::row(
        wire::testeProdFields(), {{"CDPRODUTO", "P1"}, {"CDMARCA", "00001"}, {"NMRESPTESTE", "X"}});
    const wire::Reply refused = client->call(
        QStringLiteral("GravaTesteProd"),
        {savePacket({packets::update(old, changed), packets::insert(duplicate)}), "N"});
    // The error code is compared, not just the failure, so a call refused for some other reason
    // does not pass as the case meant here.
    QCOMPARE(refused.errorCode, QStringLiteral("duplicate"));
    // A conflict: the old values are not the stored ones any more.
    const QCborArray stale =
        packets::with(wire::testeProdFields(), old, {{"NMRESPTESTE", "Outro antes"}});
    // Only the old side is wrong: it claims "Outro antes" where the stored name is another. The
    // new side is the same valid row as before.
    const wire::Reply conflict = client->call(QStringLiteral("GravaTesteProd"),
                                              {savePacket({packets::update(stale, changed)}), "N"});
    QCOMPARE(conflict.errorCode, QStringLiteral("conflict"));
    // A copy from a copied test is refused.
    QCOMPARE(client->call(QStringLiteral("CadAuto"), {Copy, "3.", "3.ZZZZZ", false}).errorCode,
             QStringLiteral("not-found"));
    // One count over the whole table covers the three refusals together. It would also catch a
    // line written under Copy or under a number assigned to the rejected insertion.
    QCOMPARE(lineCount(), 0);
}

// Each point of change of a test's details, and what the history must hold after it: the lines
// (newest first) and the note versions (operation, and the texts' sizes before and after).
void TstAppServerHistory::pointsOfChange_data()
{
    // The call is a method name with an optional sign that pointsOfChange() decodes: + inserts, -
    // removes, ~ changes the text, 0 blanks the note and = sends the stored text again.
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("expected");
    // Each version is written as operation, old size and new size. "A 13 4" is a change from
    // "{\rtf1 custo}" to "{\b}". Changes to criteria have no note versions, so their lists are
    // empty.
    QTest::addColumn<QStringList>("versions");
    QTest::newRow("GravaMarcTest inclusão")
        << "GravaMarcTest+" << QStringList{"I MARCTESTPR.CDMARCA:  -> 00004"} << QStringList{};
    QTest::newRow("GravaMarcTest exclusão")
        << "GravaMarcTest-" << QStringList{"E MARCTESTPR.CDMARCA: 00002 -> "} << QStringList{};
    QTest::newRow("DeletaMarcTest")
        << "DeletaMarcTest" << QStringList{"E MARCTESTPR.CDMARCA: 00003 -> "} << QStringList{};
    QTest::newRow("GravaTipoPrat exclusão")
        << "GravaTipoPrat-" << QStringList{"E TPPRATTEST.CDTIPOPRAT: 01 -> "} << QStringList{};
    QTest::newRow("GravaCustoBen alteração")
        << "GravaCustoBen~" << QStringList{"A CUSBENTEST.DSCUSBENTEST: 13 bytes -> 4 bytes"}
        << QStringList{"A 13 4"};
    // The same new text "{\b}" is sent as in the row above, but the blank flag wins: the history
    // shows a removal, and the new size is 0 because a null text is read as empty.
    QTest::newRow("GravaCustoBen em branco")
        << "GravaCustoBen0" << QStringList{"E CUSBENTEST.DSCUSBENTEST: 13 bytes -> "}
        << QStringList{"E 13 0"};
    // The call succeeds but must leave neither a line nor a version, since old and new texts are
    // equal.
    QTest::newRow("GravaCustoBen sem mudança")
        << "GravaCustoBen=" << QStringList{} << QStringList{};
}

void TstAppServerHistory::pointsOfChange()
{
    QFETCH(QString, call);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, versions);
    auto client = m_harness.connect();
    QVERIFY(client);
    // Builds a criterion row for either table; the field list and the column name have to match.
    // The test is always First, whose criteria and cost note are the ones the expected lines name.
    const auto criterion = [](const wire::FieldList &fields, const char *column, const char *code) {
        return packets::row(fields, {{QString::fromLatin1(column), QString::fromLatin1(code)},
                                     {"NRTESTEPROD", First}});
    };
    const auto note = [](const QByteArray &text) {
        return packets::row(wire::custoBenFields(),
                            {{"NRTESTEPROD", First}, {"DSCUSBENTEST", text}});
    };
    // Must equal the cost note in the fixture byte for byte, because it is sent as the old value
    // of the update.
    const QByteArray stored("{\\rtf1 custo}");
    wire::Reply reply;
    // chopped(1) drops the sign, so "GravaMarcTest+" calls GravaMarcTest. A new data row with
    // another method needs a branch of its own here, otherwise no call is made and the reply stays
    // as constructed.
    if (call == u"GravaMarcTest+")
        reply = client->call(call.chopped(1),
                             {packets::changes(wire::marcTestFields(),
                                               {packets::insert(criterion(wire::marcTestFields(),
                                                                          "CDMARCA", "00004"))})});
    else if (call == u"GravaMarcTest-")
        reply = client->call(call.chopped(1),
                             {packets::changes(wire::marcTestFields(),
                                               {packets::remove(criterion(wire::marcTestFields(),
                                                                          "CDMARCA", "00002"))})});
    else if (call == u"DeletaMarcTest")
        reply = client->call(call, {First, "00003"});
    else if (call == u"GravaTipoPrat-")
        reply = client->call(call.chopped(1),
                             {packets::changes(wire::tipoPratoFields(),
                                               {packets::remove(criterion(wire::tipoPratoFields(),
                                                                          "CDTIPOPRAT", "01"))})});
    else if (call.startsWith(u"GravaCustoBen"))
        reply = client->call(
            QStringLiteral("GravaCustoBen"),
            {packets::changes(
                 wire::custoBenFields(),
                 {packets::update(note(stored),
                                  note(call.endsWith(u'=') ? stored : QByteArray("{\\b}")))}),
             call.endsWith(u'0')});
    QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
    QCOMPARE(lines(history(*client, First)), expected);
    QStringList written;
    const wire::Packet notes = noteVersions(*client, First);
    // Sizes are enough here, as noteVersionsByteForByte() compares the contents. A null text
    // counts as 0, so a removal reads "E 13 0".
    for (int row = 0; row < notes.rows.size(); ++row)
        written << QStringLiteral("%1 %2 %3")
                       .arg(packets::value(notes, row, "IDOPERACAO").toString())
                       .arg(packets::value(notes, row, "DSNOTAANT").toByteArray().size())
                       .arg(packets::value(notes, row, "DSNOTANOV").toByteArray().size());
    QCOMPARE(written, versions);
}

// Lines of every test by user, period, table and field, and operation.
void TstAppServerHistory::search_data()
{
    // Six arguments in the order user, start, end, table, field and operation. An empty one does
    // not restrict the search, as the first row shows with all six empty.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("expected"); // test and field, newest first

    const QStringList all{"0000000003 IDMARCAPRTES", "0000000002 IDMARCAPRTES",
                          "0000000002 NMRESPTESTE", "0000000001 NMRESPTESTE"};
    QTest::newRow("tudo") << QStringList{"", "", "", "", "", ""} << all;
    QTest::newRow("usuário") << QStringList{"ana", "", "", "", "", ""}
                             << QStringList{"0000000003 IDMARCAPRTES", "0000000002 IDMARCAPRTES"};
    QTest::newRow("campo") << QStringList{"", "", "", "TESTEPROD", "IDMARCAPRTES", ""}
                           << QStringList{"0000000003 IDMARCAPRTES", "0000000002 IDMARCAPRTES"};
    // The start is included and the end is not: the line at 2025-03-31T23:59:59.999Z is found and
    // the one at exactly 2025-04-01T00:00:00.000Z is left out. Consecutive months therefore never
    // share a line.
    QTest::newRow("período")
        << QStringList{"", "2025-03-01T00:00:00.000Z", "2025-04-01T00:00:00.000Z", "", "", ""}
        << QStringList{"0000000002 IDMARCAPRTES", "0000000002 NMRESPTESTE"};
    // All the conditions apply together. Of the two lines by "ana" on this field, only the one in
    // March remains.
    QTest::newRow("usuário, campo e mês") << QStringList{"ana",
                                                         "2025-03-01T00:00:00.000Z",
                                                         "2025-04-01T00:00:00.000Z",
                                                         "TESTEPROD",
                                                         "IDMARCAPRTES",
                                                         "A"}
                                          << QStringList{"0000000002 IDMARCAPRTES"};
    QTest::newRow("operação") << QStringList{"", "", "", "", "", "I"}
                              << QStringList{"0000000001 NMRESPTESTE"};
    // A user without lines gives a successful reply with no rows, not an error.
    QTest::newRow("ninguém") << QStringList{"beto", "", "", "", "", ""} << QStringList{};
}

void TstAppServerHistory::search()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, expected);
    QSqlQuery query(m_harness.database().db());
    // Written straight into the table because a call through the server would record the
    // connection's own user and the current time, while this test needs chosen ones.
    QVERIFY(query.prepare(QStringLiteral(
        "INSERT INTO HISTTESTPROD (DTHISTORICO, NMUSUARIO, NMMETODO, IDOPERACAO, NMTABELA, "
        "NMCAMPO, NRTESTEPROD, DSVALORANT, DSVALORNOV) VALUES (?, ?, 'GravaTesteProd', ?, "
        "'TESTEPROD', ?, ?, 'a', 'b')")));
    // The columns follow the question marks above: time, user, operation, field, test. The rows go
    // in oldest first, so the expected order, newest first, cannot come from reading them back in
    // insertion order.
    const char *const rows[][5] = {
        {"2025-02-27T10:00:00.000Z", "rui", "I", "NMRESPTESTE", "0000000001"},
        {"2025-03-05T10:00:00.000Z", "rui", "A", "NMRESPTESTE", "0000000002"},
        {"2025-03-31T23:59:59.999Z", "ana", "A", "IDMARCAPRTES", "0000000002"},
        {"2025-04-01T00:00:00.000Z", "ana", "A", "IDMARCAPRTES", "0000000003"},
    };
    for (const auto &row : rows) {
        // The query is prepared once and bound again for each row. The bound of 5 must match both
        // the row width and the number of question marks.
        for (int i = 0; i < 5; ++i)
            query.bindValue(i, QString::fromLatin1(row[i]));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
    auto client = m_harness.connect();
    QVERIFY(client);
    QCborArray values;
    for (const QString &arg : args)
        values.append(arg);
    const wire::Reply reply = client->call(QStringLiteral("GetPesqHist"), values);
    QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
    const wire::Packet packet = packets::of(reply);
    // Search results have a field list of their own, as they span several tests and each row must
    // name the test it belongs to.
    QCOMPARE(packet.fields, wire::pesqHistFields());
    QStringList found;
    for (int row = 0; row < packet.rows.size(); ++row)
        found << packets::value(packet, row, "NRTESTEPROD").toString() + u' ' +
                     packets::value(packet, row, "NMCAMPO").toString();
    QCOMPARE(found, expected);
}

void TstAppServerHistory::readChecks()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    // A well-formed number that no test has is an empty history, not an error.
    QCOMPARE(history(*client, QStringLiteral("9999999999")).rows.size(), 0);
    // Eleven characters, one more than a test number has, so the call is refused before it can be
    // mistaken for a test without history.
    QCOMPARE(client->call(QStringLiteral("GetHistTeste"), {"00000000001"}).errorCode,
             QStringLiteral("bad-args"));
    QCOMPARE(client->call(QStringLiteral("GetHistTeste"), {}).errorCode,
             QStringLiteral("bad-args"));
    // Only the start of the period is wrong here: "ontem" is no date, while the empty texts around
    // it are accepted as no restriction.
    QCOMPARE(client->call(QStringLiteral("GetPesqHist"), {"", "ontem", "", "", "", ""}).errorCode,
             QStringLiteral("bad-args"));
    QCOMPARE(client->call(QStringLiteral("GetHistNota"), {}).errorCode, QStringLiteral("bad-args"));
    // No method changes or deletes history.
    for (const char *method : {"GravaHistTeste", "DeletaHistTeste"})
        QCOMPARE(client->call(QString::fromLatin1(method), {First}).errorCode,
                 QStringLiteral("unknown-method"));
}

// Takes the place of Qt's own main macro, because the test class needs a database kind in its
// constructor and is run for more than one of them. The returned value becomes the exit code.
int main(int argc, char **argv)
{
    return runForEveryKind<TstAppServerHistory>(argc, argv);
}

#include "tst_appserver_history.moc"
