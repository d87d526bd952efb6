/*
 * Drives ClientDataSet in memory, with no GUI and no server: packets go in through loadPacket, and
 * the rows, cursor, state and change log are checked afterwards. makeDataSet supplies the dataset,
 * either holding rows A, B and C or declared but still closed. Short scripts passed to run edit
 * it, while column and describe turn rows and logged changes into string lists that are easy to
 * compare. The log is read both directly through changes() and from the encoded delta(), so the
 * wire format is covered too.
 */
#include "data/clientdataset.h"
#include "host/base/abort.h"
#include "host/dataset/dataseterror.h"
#include "wire/changepacket.h"
#include "wire/datetime.h"
#include "wire/packet.h"
#include "wire/packetwriter.h"
#include "wire/wireerror.h"

#include <QCborArray>
#include <QCborMap>
#include <QTest>
#include <memory>

using data::ClientDataSet;
using host::DataSetState;
using wire::FieldType;

namespace {

// NRTESTEPROD must stay first, because describe reads value 0 of each change. Rows written as
// arrays in the tests are matched to this list by position, so a new field means a new value in
// each of them.
const wire::FieldList kFields = {
    {"NRTESTEPROD", FieldType::String, 10}, {"DTTESTE", FieldType::Date, 0},
    {"VALOR", FieldType::Float, 0},         {"QTD", FieldType::Integer, 0},
    {"OK", FieldType::Boolean, 0},          {"DOC", FieldType::Blob, 0}};

QByteArray packetOf(const wire::FieldList &fields, const QList<QCborArray> &rows)
{
    return wire::encodePacket({fields, rows});
}

// Rows A, B, C with QTD 1, 2, 3 and the other fields null.
QByteArray threeRows()
{
    QList<QCborArray> rows;
    int qtd = 1;
    for (const char *nr : {"A", "B", "C"})
        rows.append(QCborArray{QString::fromLatin1(nr), nullptr, nullptr, qtd++, nullptr, nullptr});
    return packetOf(kFields, rows);
}

// The object name set here is part of the error texts that columnsMapByName expects. With load
// false the fields are declared but the dataset stays closed, which the tests of a first load or
// of opening need.
std::unique_ptr<ClientDataSet> makeDataSet(bool load = true)
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->setObjectName("cdsTeste");
    ds->addFields(kFields);
    if (load)
        ds->loadPacket(threeRows());
    return ds;
}

// Reads through atDisplayRow instead of moving the cursor: mergeChangeLog calls this and then
// expects recNo to be still 3. A null field comes out as an empty string, so use isNull where null
// and empty text must be told apart.
QStringList column(ClientDataSet &ds, const char *field)
{
    QStringList values;
    for (int row = 0; row < ds.displayCount(); ++row)
        values << ds.atDisplayRow(
            row, [&] { return ds.fieldByName(QString::fromLatin1(field)).asString(); });
    return values;
}

// edit insert append post cancel delete first next last, set=V (NRTESTEPROD := V).
void run(ClientDataSet &ds, const QString &script)
{
    // The script is split at blanks, so a value after set= cannot contain one. QFAIL returns from
    // this function only: after an unknown op the test is marked as failed, but its caller goes
    // on.
    for (const QString &op : script.split(u' ', Qt::SkipEmptyParts)) {
        if (op == u"edit")
            ds.edit();
        else if (op == u"insert")
            ds.insert();
        else if (op == u"append")
            ds.append();
        else if (op == u"post")
            ds.post();
        else if (op == u"cancel")
            ds.cancel();
        else if (op == u"delete")
            ds.deleteRecord();
        else if (op == u"first")
            ds.first();
        else if (op == u"next")
            ds.next();
        else if (op == u"last")
            ds.last();
        else if (op.startsWith(u"set="))
            ds.fieldByName(u"NRTESTEPROD").setAsString(op.mid(4));
        else
            QFAIL(qPrintable("unknown op " + op));
    }
}

// "update A>X": the op, the old and the new NRTESTEPROD.
QStringList describe(const wire::ChangePacket &packet)
{
    QStringList list;
    for (const wire::Change &change : packet.changes) {
        // An insert has no old values, and at(0) beyond the end of a QCborArray gives an undefined
        // value whose text is empty. That is why an insert reads "insert >N".
        list << QStringLiteral("%1 %2>%3")
                    .arg(wire::opName(change.op), change.oldValues.at(0).toString(),
                         change.newValues.at(0).toString());
    }
    return list;
}

} // namespace

// Each test function builds its own datasets, so none depends on what another left behind. Those
// with a _data partner run once for each row it adds.
class TestClientDataSet : public QObject
{
    Q_OBJECT

private slots:
    void loadRoundTripThroughPacketWriter();
    void columnsMapByName_data();
    void columnsMapByName();
    void undeclaredDataSetTakesPacketFields();
    void malformedPacketKeepsPreviousContent_data();
    void malformedPacketKeepsPreviousContent();
    void refusedOpenKeepsPreviousContent();
    void reloadDropsEditAndLog();
    void createDataSet();
    void changeLog_data();
    void changeLog();
    void deltaCarriesOldAndNewValues();
    void mergeChangeLog();
    void logChangesOff();
};

// Row 1 fills each field, row 2 holds the edge values (empty text, day 0, false, an empty blob)
// and row 3 has only QTD. Values are written in the order of kFields, six to a row.
void TestClientDataSet::loadRoundTripThroughPacketWriter()
{
    wire::PacketWriter writer(kFields);
    const double day = wire::toDays(QDate(2024, 5, 17));
    writer.addString(u"Ação ☕");
    writer.addDate(day);
    writer.addFloat(0.85);
    writer.addInteger(-7);
    writer.addBoolean(true);
    // The explicit length of 9 keeps the zero byte and the x behind it; without it the QByteArray
    // would end at the zero.
    writer.addBlob(QByteArray("{\\rtf1}\0x", 9));
    writer.endRow();
    writer.addString(u"");
    writer.addDate(0);
    writer.addInteger(3); // a whole number in a Float field
    writer.addNull();
    writer.addBoolean(false);
    writer.addBlob({});
    writer.endRow();
    // Three nulls pass over NRTESTEPROD, DTTESTE and VALOR, so the 9 lands in QTD.
    for (int i = 0; i < 3; ++i)
        writer.addNull();
    writer.addInteger(9);
    writer.addNull();
    writer.addNull();
    writer.endRow();

    auto ds = makeDataSet(false);
    QStringList events;
    ds->AfterOpen = [&](host::DataSet &) { events << "AfterOpen"; };
    ds->AfterScroll = [&](host::DataSet &) { events << "AfterScroll"; };
    ds->loadPacket(writer.finish());
    // Comparing the whole list checks the order and also that each event fired exactly once.
    QCOMPARE(events, QStringList({"AfterOpen", "AfterScroll"}));
    QCOMPARE(ds->state(), DataSetState::Browse);
    QCOMPARE(ds->recordCount(), 3);
    QCOMPARE(ds->recNo(), 1);
    QCOMPARE(ds->changeCount(), 0);

    QCOMPARE(ds->fieldByName(u"NRTESTEPROD").asString(), QString("Ação ☕"));
    QCOMPARE(ds->fieldByName(u"DTTESTE").asDate(), QDate(2024, 5, 17));
    QCOMPARE(ds->fieldByName(u"VALOR").asFloat(), 0.85);
    QCOMPARE(ds->fieldByName(u"QTD").asInteger(), -7);
    QCOMPARE(ds->fieldByName(u"OK").asBoolean(), true);
    QCOMPARE(ds->fieldByName(u"DOC").asBytes(), QByteArray("{\\rtf1}\0x", 9));
    ds->next();
    QVERIFY(!ds->fieldByName(u"NRTESTEPROD").isNull()); // the empty text is kept as such
    QCOMPARE(ds->fieldByName(u"NRTESTEPROD").asString(), QString());
    QVERIFY(ds->fieldByName(u"DTTESTE").isNull()); // day 0 is the empty date
    QCOMPARE(ds->fieldByName(u"VALOR").asFloat(), 3.0);
    QVERIFY(ds->fieldByName(u"QTD").isNull());
    QCOMPARE(ds->fieldByName(u"OK").value(), QVariant(false));
    ds->next();
    QVERIFY(ds->fieldByName(u"NRTESTEPROD").isNull());
    QCOMPARE(ds->fieldByName(u"QTD").asInteger(), 9);
}

void TestClientDataSet::columnsMapByName_data()
{
    QTest::addColumn<QByteArray>("packet");
    // A row that expects an error leaves the three lists empty, since the test returns before it
    // reads any column.
    QTest::addColumn<QString>("error"); // empty: accepted
    QTest::addColumn<QStringList>("nr");
    QTest::addColumn<QStringList>("qtd");
    QTest::addColumn<QStringList>("valor");

    // Matching goes by name, ignoring case, and not by position: qtd comes first in the packet,
    // yet its 5 must reach QTD.
    QTest::newRow("other order, lower case")
        << packetOf({{"qtd", FieldType::Integer, 0}, {"nrtesteprod", FieldType::String, 10}},
                    {{5, "X"}})
        << "" << QStringList{"X"} << QStringList{"5"} << QStringList{""};
    QTest::newRow("declared field missing is null")
        << packetOf({{"NRTESTEPROD", FieldType::String, 10}}, {{"X"}, {"Y"}}) << ""
        << QStringList{"X", "Y"} << QStringList{"", ""} << QStringList{"", ""};
    QTest::newRow("column nobody declared is skipped")
        << packetOf({{"EXTRA", FieldType::Blob, 0}, {"NRTESTEPROD", FieldType::String, 10}},
                    {{QByteArray("zz"), "X"}})
        << "" << QStringList{"X"} << QStringList{""} << QStringList{""};
    // An integer widens to a float without loss, so this type difference is accepted, unlike the
    // two that follow.
    QTest::newRow("integer column into a float field")
        << packetOf({{"VALOR", FieldType::Integer, 0}}, {{2}}) << "" << QStringList{""}
        << QStringList{""} << QStringList{"2"};
    // The text "1" would convert to a number, but the column's type decides, not its content.
    QTest::newRow("text column into an integer field")
        << packetOf({{"QTD", FieldType::String, 5}}, {{"1"}})
        << "Pacote de dados inválido para cdsTeste: o campo QTD chegou como string, mas é integer."
        << QStringList{} << QStringList{} << QStringList{};
    // Dates travel as a number of days too, yet a column typed as float is still refused for a
    // date field.
    QTest::newRow("float column into a date field")
        << packetOf({{"DTTESTE", FieldType::Float, 0}}, {{1.5}})
        << "Pacote de dados inválido para cdsTeste: o campo DTTESTE chegou como float, mas é date."
        << QStringList{} << QStringList{} << QStringList{};
}

void TestClientDataSet::columnsMapByName()
{
    QFETCH(QByteArray, packet);
    QFETCH(QString, error);
    QFETCH(QStringList, nr);
    QFETCH(QStringList, qtd);
    QFETCH(QStringList, valor);

    auto ds = makeDataSet(false);
    try {
        ds->loadPacket(packet);
        // Reached only when loadPacket did not throw, so a row that expects an error fails here.
        // In the opposite case, an unexpected WireError fails below, where its message is compared
        // with the empty text.
        QVERIFY2(error.isEmpty(), "the packet was accepted");
    } catch (const wire::WireError &e) {
        QCOMPARE(e.code(), wire::errc::Protocol);
        QCOMPARE(e.message(), error);
        // A refused first load must leave the dataset closed, not open with no rows.
        QVERIFY(!ds->isActive());
        return;
    }
    QCOMPARE(column(*ds, "NRTESTEPROD"), nr);
    QCOMPARE(column(*ds, "QTD"), qtd);
    QCOMPARE(column(*ds, "VALOR"), valor);
    // An extra column adds no field and a missing one removes none, so the declared six remain.
    QCOMPARE(ds->fieldCount(), kFields.size());
}

void TestClientDataSet::undeclaredDataSetTakesPacketFields()
{
    ClientDataSet ds;
    ds.setObjectName("cdsParamPzn");
    // With neither declared fields nor a packet there is nothing to open.
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, ds.open());
    ds.loadPacket(packetOf({{"IDBLPRCOMEST", FieldType::String, 1}, {"N", FieldType::Integer, 0}},
                           {{"S", 4}}));
    QCOMPARE(ds.fieldCount(), 2);
    // The pointer is kept across the next load to check that the field object itself survives it.
    host::Field *flag = &ds.fieldByName(u"IDBLPRCOMEST");
    QCOMPARE(flag->asString(), QString("S"));
    QCOMPARE(ds.fieldByName(u"N").asInteger(), 4);

    // The next packet brings its own fields; a field of the same name stays the same object.
    ds.loadPacket(packetOf({{"OUTRO", FieldType::Date, 0}, {"IDBLPRCOMEST", FieldType::String, 1}},
                           {{nullptr, "N"}, {nullptr, "S"}}));
    QCOMPARE(ds.fieldCount(), 2);
    QCOMPARE(&ds.fieldByName(u"IDBLPRCOMEST"), flag);
    QCOMPARE(flag->asString(), QString("N"));
    // The object stays but its position follows the new packet: index 0 before, 1 now.
    QCOMPARE(flag->index(), 1);
    // N was not in the second packet, so its field is gone; FindField reports that with a null
    // pointer.
    QCOMPARE(ds.FindField(u"N"), nullptr);
    QCOMPARE(ds.recordCount(), 2);
    // A packet without rows is valid and replaces the two rows loaded before.
    ds.loadPacket(packetOf({{"IDBLPRCOMEST", FieldType::String, 1}}, {}));
    QVERIFY(ds.isEmpty());
}

void TestClientDataSet::malformedPacketKeepsPreviousContent_data()
{
    QTest::addColumn<QByteArray>("packet");

    const QByteArray good = threeRows();
    // Losing the last three bytes leaves the final row incomplete.
    QTest::newRow("truncated") << good.left(good.size() - 3);
    // The packet itself is complete here; the one byte left over after it must be enough to refuse
    // it.
    QTest::newRow("trailing bytes") << good + QByteArray(1, '\0');
    // Well-formed CBOR, but an array where the packet's map is expected.
    QTest::newRow("not a map") << QCborValue(QCborArray{1, 2}).toCbor();
    QTest::newRow("empty") << QByteArray();
    // Written directly as CBOR, with a row of two values against six fields.
    QTest::newRow("row of the wrong width")
        << QCborValue(QCborMap{{"fields", wire::fieldListToCbor(kFields)},
                               {"rows", QCborArray{QCborArray{"A", nullptr}}}})
               .toCbor();
    QTest::newRow("unknown type")
        << QCborValue(QCborMap{{"fields", QCborArray{QCborMap{{"name", "X"}, {"type", "money"}}}},
                               {"rows", QCborArray{}}})
               .toCbor();
    // Row A is valid and only QTD of row B is wrong. A load that replaced the rows while still
    // reading them would have lost the old content by then.
    QTest::newRow("value that does not fit, late in the rows")
        << QCborValue(QCborMap{{"fields", wire::fieldListToCbor(kFields)},
                               {"rows", QCborArray{QCborArray{"A", 1.0, 1.0, 1, true, nullptr},
                                                   QCborArray{"B", 1.0, 1.0, "x", true, nullptr}}}})
               .toCbor();
}

void TestClientDataSet::malformedPacketKeepsPreviousContent()
{
    QFETCH(QByteArray, packet);

    // Prepares everything a failed load could damage: the cursor on row 2, one posted change (B to
    // X) and an edit to Y not yet posted.
    auto ds = makeDataSet();
    ds->next();
    ds->edit();
    run(*ds, "set=X post");
    ds->edit();
    run(*ds, "set=Y");
    QVERIFY_THROWS_EXCEPTION(wire::WireError, ds->loadPacket(packet));
    QCOMPARE(ds->state(), DataSetState::Edit);
    QCOMPARE(ds->fieldByName(u"NRTESTEPROD").asString(), QString("Y"));
    QCOMPARE(ds->recNo(), 2);
    QCOMPARE(ds->changeCount(), 1);
    // Cancel drops only the pending Y. The row goes back to the posted X, not to the loaded B.
    ds->cancel();
    QCOMPARE(column(*ds, "NRTESTEPROD"), QStringList({"A", "X", "C"}));
}

void TestClientDataSet::refusedOpenKeepsPreviousContent()
{
    auto ds = makeDataSet();
    ds->last();
    // Set after the first load, so it stops only the second one. The empty packet is itself valid,
    // which leaves the handler as the sole reason for the refusal.
    ds->BeforeOpen = [](host::DataSet &) { throw host::Abort(); };
    QVERIFY_THROWS_EXCEPTION(host::Abort, ds->loadPacket(packetOf(kFields, {})));
    QCOMPARE(ds->recordCount(), 3);
    // The cursor was moved to the last row beforehand, so a reset to row 1 would show here.
    QCOMPARE(ds->recNo(), 3);
}

void TestClientDataSet::reloadDropsEditAndLog()
{
    auto ds = makeDataSet();
    // Deleting A logs one change and moves to B, whose edit to Z is left unposted and therefore
    // does not count.
    run(*ds, "delete edit set=Z");
    QCOMPARE(ds->changeCount(), 1);
    ds->loadPacket(packetOf(kFields, {{"N", nullptr, nullptr, nullptr, nullptr, nullptr}}));
    QCOMPARE(ds->state(), DataSetState::Browse);
    QCOMPARE(ds->changeCount(), 0);
    QCOMPARE(column(*ds, "NRTESTEPROD"), QStringList({"N"}));
}

void TestClientDataSet::createDataSet()
{
    auto ds = makeDataSet(false);
    // Declared fields alone are not enough for open; createDataSet is what opens a dataset without
    // a packet.
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, ds->open());
    ds->createDataSet();
    QCOMPARE(ds->state(), DataSetState::Browse);
    QVERIFY(ds->isEmpty());
    run(*ds, "append set=N post");
    QCOMPARE(ds->changeCount(), 1);
    ds->createDataSet(); // empties an open dataset too
    QVERIFY(ds->isEmpty());
    QCOMPARE(ds->changeCount(), 0);

    // Without declared fields createDataSet has no structure to build from and throws.
    ClientDataSet none;
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, none.createDataSet());
}

void TestClientDataSet::changeLog_data()
{
    // Each script starts on row A of the loaded A, B, C. The expected list is the net effect
    // against the loaded rows, not a history of the steps.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("changes");

    QTest::newRow("nothing") << "" << QStringList{};
    QTest::newRow("edit") << "edit set=X post" << QStringList{"update A>X"};
    QTest::newRow("edit then cancel") << "edit set=X cancel" << QStringList{};
    QTest::newRow("edit without a change") << "edit set=A post" << QStringList{};
    QTest::newRow("second edit keeps the original old values")
        << "edit set=X post edit set=Y post" << QStringList{"update A>Y"};
    // Once the value is A again the row equals its loaded state, so the entry logged for X must
    // disappear.
    QTest::newRow("edit back to the original")
        << "edit set=X post edit set=A post" << QStringList{};
    QTest::newRow("insert") << "insert set=N post" << QStringList{"insert >N"};
    QTest::newRow("insert then cancel") << "insert set=N cancel" << QStringList{};
    // After the post the cursor is on the new row, so delete removes that one. As it was never
    // loaded, nothing remains to report.
    QTest::newRow("insert then delete") << "insert set=N post delete" << QStringList{};
    QTest::newRow("insert, edit") << "insert set=N post edit set=M post"
                                  << QStringList{"insert >M"};
    QTest::newRow("insert, edit, delete")
        << "insert set=N post edit set=M post delete" << QStringList{};
    QTest::newRow("delete a loaded row") << "next delete" << QStringList{"delete B>"};
    // The old value is the loaded A and not the X posted in between.
    QTest::newRow("delete an edited row keeps the original")
        << "edit set=X post delete" << QStringList{"delete A>"};
    // C is changed first, then A is deleted, then N inserted. The log keeps that order even though
    // A stands before C in the rows.
    QTest::newRow("order of first change") << "last edit set=Z post first delete insert set=N post"
                                           << QStringList{"update C>Z", "delete A>", "insert >N"};
    QTest::newRow("two rows edited")
        << "edit set=X post next edit set=Y post" << QStringList{"update A>X", "update B>Y"};
}

void TestClientDataSet::changeLog()
{
    QFETCH(QString, script);
    QFETCH(QStringList, changes);

    auto ds = makeDataSet();
    run(*ds, script);
    // The count, the list of changes and the decoded delta must agree, so an error in only one of
    // the three shows up.
    QCOMPARE(ds->changeCount(), changes.size());
    QCOMPARE(describe(ds->changes()), changes);
    QCOMPARE(describe(wire::decodeChangePacket(ds->delta())), changes);
}

void TestClientDataSet::deltaCarriesOldAndNewValues()
{
    auto ds = makeDataSet(false);
    ds->addCalculatedField({"RESUMO", FieldType::String, 30}, "DTTESTE");
    // RESUMO is calculated from NRTESTEPROD, giving "A - " for the loaded row. It is here so that
    // the delta can be seen to leave it out.
    ds->OnCalcFields = [](host::DataSet &d) {
        d.fieldByName(u"RESUMO").setAsString(d.fieldByName(u"NRTESTEPROD").asString() + " - ");
    };
    const double day = wire::toDays(QDate(2020, 1, 2));
    ds->loadPacket(packetOf(kFields, {{"A", day, 1.5, 2, true, QByteArray("rtf")}}));
    QCOMPARE(ds->fieldByName(u"RESUMO").asString(), QString("A - "));
    ds->edit();
    ds->fieldByName(u"VALOR").setAsFloat(0.85);
    // A cleared field must travel as null, which the new values of the update check.
    ds->fieldByName(u"DOC").clear();
    ds->post();
    ds->append();
    ds->fieldByName(u"NRTESTEPROD").setAsString("N");
    ds->fieldByName(u"OK").setAsBoolean(false);
    ds->post();

    const wire::ChangePacket delta = wire::decodeChangePacket(ds->delta());
    QCOMPARE(delta.fields, kFields); // stored fields only, in declared order
    QCOMPARE(delta.changes.size(), 2);
    const wire::Change &update = delta.changes[0];
    QCOMPARE(update.op, wire::Change::Op::Update);
    // The old values hold the complete row, including the fields that the edit did not touch.
    QCOMPARE(update.oldValues, (QCborArray{"A", day, 1.5, 2, true, QCborValue(QByteArray("rtf"))}));
    QCOMPARE(update.newValues, (QCborArray{"A", day, 0.85, 2, true, nullptr}));
    const wire::Change &insert = delta.changes[1];
    QCOMPARE(insert.op, wire::Change::Op::Insert);
    QVERIFY(insert.oldValues.isEmpty());
    // OK was set to false and must stay distinct from the fields never set, which are null.
    QCOMPARE(insert.newValues, (QCborArray{"N", nullptr, nullptr, nullptr, false, nullptr}));
}

void TestClientDataSet::mergeChangeLog()
{
    auto ds = makeDataSet();
    // A becomes X, B is deleted and N is appended, which leaves X, C, N with the cursor on the
    // third row.
    run(*ds, "edit set=X post next delete append set=N post");
    QCOMPARE(ds->changeCount(), 3);
    ds->mergeChangeLog();
    QCOMPARE(ds->changeCount(), 0);
    QVERIFY(wire::decodeChangePacket(ds->delta()).changes.isEmpty());
    QCOMPARE(column(*ds, "NRTESTEPROD"), QStringList({"X", "C", "N"}));
    QCOMPARE(ds->recNo(), 3);
    // Later changes are relative to the merged values.
    run(*ds, "first edit set=Y post");
    QCOMPARE(describe(ds->changes()), QStringList({"update X>Y"}));

    // Many rewrites, then a merge that compacts the rows.
    ds->mergeChangeLog();
    // Each pass posts a new value on the first row, V0 to V199, so that superseded values pile up
    // in storage before the merge.
    for (int i = 0; i < 200; ++i)
        run(*ds, QStringLiteral("first edit set=V%1 post").arg(i));
    const std::size_t before = ds->storageBytes();
    ds->mergeChangeLog();
    QVERIFY(ds->storageBytes() < before);
    QCOMPARE(column(*ds, "NRTESTEPROD"), QStringList({"V199", "C", "N"}));
    // Compacting must carry the other fields along: 1 and 3 stay with their rows, the 2 went with
    // the deleted B, and N never had a QTD.
    QCOMPARE(column(*ds, "QTD"), QStringList({"1", "3", ""}));
    run(*ds, "last edit set=W post");
    QCOMPARE(describe(ds->changes()), QStringList({"update N>W"}));
}

void TestClientDataSet::logChangesOff()
{
    auto ds = makeDataSet();
    ds->setLogChanges(false);
    // A is edited to X and then deleted, and N is appended. The rows change as usual while the log
    // stays empty.
    run(*ds, "edit set=X post delete append set=N post");
    QCOMPARE(ds->changeCount(), 0);
    QCOMPARE(column(*ds, "NRTESTEPROD"), QStringList({"B", "C", "N"}));
    // Turning the log on again does not bring in the earlier changes; the rows as they stand now
    // are the new starting point, so only the delete of B is reported.
    ds->setLogChanges(true);
    run(*ds, "first delete");
    QCOMPARE(describe(ds->changes()), QStringList({"delete B>"}));
}

QTEST_GUILESS_MAIN(TestClientDataSet)
#include "tst_clientdataset.moc"
