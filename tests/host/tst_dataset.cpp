/*
 * Drives host::DataSet, its fields and host::DataSource through edits, moves, event handlers and
 * signals, and checks the state, record number and row contents left behind. Each test builds its
 * own dataset, usually with makeDataSet, so no state passes from one test to the next. The
 * table-driven tests take their cases from the slot of the same name ending in _data; several of
 * them describe the steps as a small script that run executes and then read the rows back with
 * names. Refusals are exceptions: handlers throw host::Abort, while the dataset and its fields
 * throw host::DataSetError.
 */
#include "host/base/abort.h"
#include "host/dataset/dataset.h"
#include "host/dataset/dataseterror.h"
#include "host/dataset/datasource.h"
#include "widgetfixture.h"
#include "wire/datetime.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using host::DataSet;
using host::DataSetState;
using host::Field;
using wire::FieldType;

// QFETCH and addColumn carry the state through the meta-type system, which needs this declaration.
// It has to stand at global scope, before the first use in a test table.
Q_DECLARE_METATYPE(host::DataSetState)

namespace {

// NOME, DATA, VALOR, QTD, ATIVO, DOC; open, with the rows Ana, Bruno, Carla unless told.
std::unique_ptr<DataSet> makeDataSet(const QStringList &names = {"Ana", "Bruno", "Carla"})
{
    // A new dataset has no rows when opened, so the rows come from ordinary append and post calls.
    // An empty name list gives an open dataset without records.
    auto ds = std::make_unique<DataSet>();
    // The name shows up in the error text that writingOutsideEditIsRefused compares, so the two
    // must change together.
    ds->setObjectName("cdsTeste");
    // Order and number matter to calculatedFields: it expects DATA right after NOME, at index 1
    // until a field is put before it, and six stored fields. The length of 10 on NOME is the limit
    // that setText exceeds with 11 characters.
    ds->addFields({{"NOME", FieldType::String, 10},
                   {"DATA", FieldType::Date, 0},
                   {"VALOR", FieldType::Float, 0},
                   {"QTD", FieldType::Integer, 0},
                   {"ATIVO", FieldType::Boolean, 0},
                   {"DOC", FieldType::Blob, 0}});
    ds->open();
    // QTD counts from 1, so in a fresh dataset it equals the record number; locate relies on this
    // when it searches by QTD.
    qint64 qtd = 1;
    for (const QString &name : names) {
        ds->append();
        ds->fieldByName(u"NOME").setAsString(name);
        ds->fieldByName(u"QTD").setAsInteger(qtd++);
        ds->post();
    }
    // The last append leaves the last row current. Going back to the first makes every script
    // start at record 1, and the call is also accepted when there are no rows.
    ds->first();
    return ds;
}

// Joins NOME over the displayed rows, which include a row still being inserted and show the edit
// buffer for the row being edited. An unposted insert before Bruno therefore gives
// "Ana,,Bruno,Carla". Display rows count from 0, unlike recNo. One unnamed row and no rows both
// give an empty string, so tests tell them apart by recNo.
QString names(DataSet &ds)
{
    QStringList list;
    for (int row = 0; row < ds.displayCount(); ++row)
        list << ds.atDisplayRow(row, [&] { return ds.fieldByName(u"NOME").asString(); });
    return list.join(u',');
}

// Words of a script: open close insert append edit post cancel delete first next prior last
// set (NOME := "X").
void run(DataSet &ds, const QString &script)
{
    // Words are executed from left to right, and an exception from the dataset leaves the loop at
    // once and reaches the caller, which refusedHandlerLeavesDataSetAsItWas depends on. An empty
    // script does nothing. QFAIL returns from this helper alone: the calling test is marked as
    // failed but goes on to its next statement.
    for (const QString &op : script.split(u' ', Qt::SkipEmptyParts)) {
        if (op == u"open")
            ds.open();
        else if (op == u"close")
            ds.close();
        else if (op == u"insert")
            ds.insert();
        else if (op == u"append")
            ds.append();
        else if (op == u"edit")
            ds.edit();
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
        else if (op == u"prior")
            ds.prior();
        else if (op == u"last")
            ds.last();
        else if (op == u"set")
            ds.fieldByName(u"NOME").setAsString("X");
        else
            QFAIL(qPrintable("unknown op " + op));
    }
}

} // namespace

// Qt Test runs the private slots as tests in the order of declaration and pairs each with the
// _data slot of the same name, so a renamed test needs its table renamed too.
class TestDataSet : public QObject
{
    Q_OBJECT

private slots:
    void stateMachine_data();
    void stateMachine();
    void eventOrder_data();
    void eventOrder();
    void newRowsOfAnOpenDataSet_data();
    void newRowsOfAnOpenDataSet();
    void refusedHandlerLeavesDataSetAsItWas_data();
    void refusedHandlerLeavesDataSetAsItWas();
    void validateRefusalRestoresValue();
    void writingOutsideEditIsRefused();
    void valuesOfEveryType();
    void defaultText_data();
    void defaultText();
    void setText_data();
    void setText();
    void textHandlers();
    void editMaskFormatsDisplayText();
    void calculatedFields();
    void navigation();
    void locate_data();
    void locate();
    void closedDataSetReadsEmpty();
    void fieldDeclaration();
    void dataSourceAutoEdit();
    void dataSourceEditorsWriteBeforePost();
    void dataSourceSignals();
    void disableControlsHoldsNotices();
    void manyRowsKeepOrderThroughEdits();
};

// Each case gives a script for the rows Ana, Bruno, Carla and the state, 1-based record number and
// displayed names expected after it. Record number 0 means there is no current record.
void TestDataSet::stateMachine_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<DataSetState>("state");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<QString>("rows");

    const auto B = DataSetState::Browse;
    const auto E = DataSetState::Edit;
    const auto I = DataSetState::Insert;
    QTest::newRow("loaded") << "" << B << 1 << "Ana,Bruno,Carla";
    QTest::newRow("edit") << "edit" << E << 1 << "Ana,Bruno,Carla";
    // The edit buffer is dropped, so the name goes back from X to Ana.
    QTest::newRow("edit set cancel") << "edit set cancel" << B << 1 << "Ana,Bruno,Carla";
    // Posting writes the buffer into the same row: the position stays at 1 and the row count at 3.
    QTest::newRow("edit set post") << "edit set post" << B << 1 << "X,Bruno,Carla";
    // next makes Bruno current at 2; the new row takes position 2 and pushes Bruno to 3. The new
    // row stays current after the post.
    QTest::newRow("insert goes before the current")
        << "next insert set post" << B << 2 << "Ana,X,Bruno,Carla";
    QTest::newRow("append goes last") << "append set post" << B << 4 << "Ana,Bruno,Carla,X";
    QTest::newRow("insert shows the new row") << "next insert" << I << 2 << "Ana,,Bruno,Carla";
    QTest::newRow("insert cancel") << "next insert set cancel" << B << 2 << "Ana,Bruno,Carla";
    // Cancelling comes back to the record that was current before the new one.
    QTest::newRow("append cancel") << "next append cancel" << B << 2 << "Ana,Bruno,Carla";
    // The new row is posted as record 1, ahead of Ana, and the move then goes from there to record
    // 2, which is Ana.
    QTest::newRow("moving posts an insert") << "insert set next" << B << 2 << "X,Ana,Bruno,Carla";
    QTest::newRow("moving posts an edit") << "edit set last" << B << 3 << "X,Bruno,Carla";
    // The pending X is posted to row 1 first. The empty new row then takes position 1 and X shifts
    // to 2, hence the leading comma.
    QTest::newRow("insert posts an edit first") << "edit set insert" << I << 1 << ",X,Bruno,Carla";
    // The row after the deleted one takes its place, so the record number stays at 1 and now means
    // Bruno.
    QTest::newRow("delete") << "delete" << B << 1 << "Bruno,Carla";
    // No row follows the deleted one, so the position falls back from 3 to 2.
    QTest::newRow("delete the last") << "last delete" << B << 2 << "Ana,Bruno";
    // The pending edit goes away with its row: X does not reach the stored rows, and Carla moves
    // up to position 2.
    QTest::newRow("delete while editing") << "next edit set delete" << B << 2 << "Ana,Carla";
    // The unposted row is discarded and no stored record is removed, so all three names remain
    // with Ana current again.
    QTest::newRow("delete while inserting cancels")
        << "insert set delete" << B << 1 << "Ana,Bruno,Carla";
    QTest::newRow("delete all") << "delete delete delete" << B << 0 << "";
    QTest::newRow("post in browse does nothing") << "post" << B << 1 << "Ana,Bruno,Carla";
    QTest::newRow("close") << "close" << DataSetState::Inactive << 0 << "";
    // Closing discards the rows of a plain DataSet, and opening it again does not bring them back.
    QTest::newRow("close open") << "close open" << B << 0 << "";
    // With no record to edit, the dataset goes to Insert instead. The new row counts as record 1,
    // and its empty name makes the joined text empty.
    QTest::newRow("edit of an empty dataset inserts") << "close open edit" << I << 1 << "";
}

// The state and the record number are compared before names reads through the rows, so they
// reflect the script alone.
void TestDataSet::stateMachine()
{
    QFETCH(QString, script);
    QFETCH(DataSetState, state);
    QFETCH(int, recNo);
    QFETCH(QString, rows);

    auto ds = makeDataSet();
    run(*ds, script);
    QCOMPARE(ds->state(), state);
    QCOMPARE(ds->recNo(), recNo);
    QCOMPARE(names(*ds), rows);
}

// Each case lists, in order, the dataset events and the state changes heard by a data source. A
// state entry between a Before and an After event fixes the moment at which the state switches.
void TestDataSet::eventOrder_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("edit post") << "edit set post"
                               << QStringList{"BeforeEdit", "state Edit",   "AfterEdit",
                                              "BeforePost", "state Browse", "AfterPost"};
    // Both Before events come ahead of the state change, so a handler that throws in either one
    // can still stop the insert with nothing altered.
    QTest::newRow("insert") << "insert"
                            << QStringList{"BeforeInsert", "BeforeScroll", "state Insert",
                                           "AfterInsert", "AfterScroll"};
    // Inserting and cancelling each change the current record, so each brings its own pair of
    // scroll events. Cancelling an edit stays on the same record and brings none.
    QTest::newRow("insert cancel")
        << "insert cancel"
        << QStringList{"BeforeInsert", "BeforeScroll", "state Insert", "AfterInsert",
                       "AfterScroll",  "BeforeCancel", "BeforeScroll", "state Browse",
                       "AfterCancel",  "AfterScroll"};
    QTest::newRow("edit cancel") << "edit cancel"
                                 << QStringList{"BeforeEdit",   "state Edit",   "AfterEdit",
                                                "BeforeCancel", "state Browse", "AfterCancel"};
    // The dataset is in Browse before and after, so no state change is logged.
    QTest::newRow("delete") << "delete"
                            << QStringList{"BeforeDelete", "BeforeScroll", "AfterDelete",
                                           "AfterScroll"};
    QTest::newRow("next") << "next" << QStringList{"BeforeScroll", "AfterScroll"};
    // The single pair of scroll events belongs to last, which moves from record 1 to 3. The
    // following next finds no further record and adds nothing to the log.
    QTest::newRow("next at the end moves nothing")
        << "last next" << QStringList{"BeforeScroll", "AfterScroll"};
    // The post is complete, with its AfterPost, before BeforeScroll is raised, so scroll handlers
    // find the dataset back in Browse.
    QTest::newRow("moving posts first")
        << "edit set next"
        << QStringList{"BeforeEdit",   "state Edit", "AfterEdit",    "BeforePost",
                       "state Browse", "AfterPost",  "BeforeScroll", "AfterScroll"};
    // The state is already Browse when AfterOpen runs, and opening ends with an AfterScroll that
    // has no BeforeScroll.
    QTest::newRow("reopen") << "close open"
                            << QStringList{"state Inactive", "BeforeOpen", "state Browse",
                                           "AfterOpen", "AfterScroll"};
}

void TestDataSet::eventOrder()
{
    QFETCH(QString, script);
    QFETCH(QStringList, events);

    // The handlers are attached after makeDataSet has filled the rows, so its own inserts and
    // posts stay out of the log.
    auto ds = makeDataSet();
    QStringList log;
    // Builds a handler that appends its own name to the shared log. The log is captured by
    // reference; the name pointer is copied, which is enough because it points to a string
    // literal.
    const auto record = [&log](const char *name) {
        return [&log, name](DataSet &) { log << QString::fromLatin1(name); };
    };
    ds->BeforeOpen = record("BeforeOpen");
    ds->AfterOpen = record("AfterOpen");
    ds->BeforeInsert = record("BeforeInsert");
    ds->AfterInsert = record("AfterInsert");
    ds->BeforeEdit = record("BeforeEdit");
    ds->AfterEdit = record("AfterEdit");
    ds->BeforePost = record("BeforePost");
    ds->AfterPost = record("AfterPost");
    ds->BeforeCancel = record("BeforeCancel");
    ds->AfterCancel = record("AfterCancel");
    ds->BeforeDelete = record("BeforeDelete");
    ds->AfterDelete = record("AfterDelete");
    ds->BeforeScroll = record("BeforeScroll");
    ds->AfterScroll = record("AfterScroll");
    host::DataSource source(ds.get());
    // State changes come through the data source but go into the same log as the dataset events,
    // which makes their relative order visible.
    source.OnStateChange = [&log](host::DataSource &s) {
        // Indexed by the numeric value of the state, so the texts must follow the order of the
        // DataSetState enumerators.
        static const char *const names[] = {"Inactive", "Browse", "Edit", "Insert"};
        log << QStringLiteral("state %1").arg(QLatin1String(names[int(s.state())]));
    };
    run(*ds, script);
    QCOMPARE(log, events);
}

// The start state varies while the expected log stays the same: a pending edit or insert must make
// no difference to how new rows arrive.
void TestDataSet::newRowsOfAnOpenDataSet_data()
{
    QTest::addColumn<QString>("script");

    QTest::newRow("browsing") << "";
    QTest::newRow("editing") << "edit set";
    QTest::newRow("inserting") << "insert set";
}

void TestDataSet::newRowsOfAnOpenDataSet()
{
    QFETCH(QString, script);

    // Unlike a plain DataSet, TableDataSet is given its rows up front, so opening it already shows
    // Ana and Bruno.
    TableDataSet ds;
    ds.addField({"NOME", FieldType::String, 10});
    ds.rows = {{"Ana"}, {"Bruno"}};
    ds.open();
    run(ds, script);
    QStringList log;
    const auto record = [&log](const char *name) {
        return [&log, name](DataSet &) { log << QString::fromLatin1(name); };
    };
    // Attached after the opening and the script, so the log holds nothing but what load causes.
    ds.BeforeOpen = record("BeforeOpen");
    ds.AfterOpen = record("AfterOpen");
    ds.AfterScroll = record("AfterScroll");
    host::DataSource source(&ds);
    source.OnStateChange = [&log](host::DataSource &s) {
        log << QStringLiteral("state %1").arg(s.state() == DataSetState::Browse ? "Browse" : "?");
    };
    QSignalSpy state(&source, &host::DataSource::stateChanged);
    QSignalSpy rows(&source, &host::DataSource::rowsChanged);

    // The rows are replaced while open: the data sources hear it as a close and an open.
    ds.load({{"Carla"}, {"Davi"}, {"Edu"}});
    // One state change is expected in all three cases, even when the dataset was already browsing.
    // The log has no Inactive entry, since that state would have been recorded as a question mark.
    QCOMPARE(log, (QStringList{"BeforeOpen", "state Browse", "AfterOpen", "AfterScroll"}));
    QCOMPARE(state.count(), 1);
    QCOMPARE(rows.count(), 1);
    QCOMPARE(ds.state(), DataSetState::Browse);
    // The X of a pending edit or insert is gone: the displayed names are exactly those passed to
    // load.
    QCOMPARE(names(ds), QStringLiteral("Carla,Davi,Edu"));
}

// Each case names the handler that throws, the script that prepares the dataset, the operation to
// be refused, and the state, record number, current name and rows that must survive the refusal.
void TestDataSet::refusedHandlerLeavesDataSetAsItWas_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<DataSetState>("state");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rows");

    const auto B = DataSetState::Browse;
    // The dataset stays in Edit with X still in the buffer, so the user's input is kept. The rows
    // show X as well, because names reads the current row from that buffer.
    QTest::newRow("post of an edit") << "BeforePost"
                                     << "edit set"
                                     << "post" << DataSetState::Edit << 1 << "X"
                                     << "X,Bruno,Carla";
    QTest::newRow("post of an insert") << "BeforePost"
                                       << "next insert set"
                                       << "post" << DataSetState::Insert << 2 << "X"
                                       << "Ana,X,Bruno,Carla";
    // next has to post first, so a refusal in BeforePost stops the move as well, and the record
    // stays at 1 in Edit.
    QTest::newRow("post before moving") << "BeforePost"
                                        << "edit set"
                                        << "next" << DataSetState::Edit << 1 << "X"
                                        << "X,Bruno,Carla";
    QTest::newRow("edit") << "BeforeEdit"
                          << "next"
                          << "edit" << B << 2 << "Bruno"
                          << "Ana,Bruno,Carla";
    QTest::newRow("insert") << "BeforeInsert"
                            << "next"
                            << "insert" << B << 2 << "Bruno"
                            << "Ana,Bruno,Carla";
    // BeforeInsert has already passed when BeforeScroll throws. There must still be no new row and
    // no change of state.
    QTest::newRow("insert, by its scroll") << "BeforeScroll"
                                           << ""
                                           << "insert" << B << 1 << "Ana"
                                           << "Ana,Bruno,Carla";
    QTest::newRow("delete") << "BeforeDelete"
                            << "next"
                            << "delete" << B << 2 << "Bruno"
                            << "Ana,Bruno,Carla";
    QTest::newRow("scroll") << "BeforeScroll"
                            << ""
                            << "next" << B << 1 << "Ana"
                            << "Ana,Bruno,Carla";
    QTest::newRow("cancel") << "BeforeCancel"
                            << "edit set"
                            << "cancel" << DataSetState::Edit << 1 << "X"
                            << "X,Bruno,Carla";
}

void TestDataSet::refusedHandlerLeavesDataSetAsItWas()
{
    QFETCH(QString, handler);
    QFETCH(QString, before);
    QFETCH(QString, refused);
    QFETCH(DataSetState, state);
    QFETCH(int, recNo);
    QFETCH(QString, name);
    QFETCH(QString, rows);

    auto ds = makeDataSet();
    run(*ds, before);
    // Abort thrown from a Before handler is how an operation is vetoed, and it has to reach the
    // caller instead of being swallowed by the dataset.
    const DataSet::Event refuse = [](DataSet &) { throw host::Abort(); };
    // The handler is set after the preparing script, which would otherwise be refused itself. A
    // name missing from this chain sets no handler, and the check for an exception below then
    // fails.
    if (handler == u"BeforePost")
        ds->BeforePost = refuse;
    else if (handler == u"BeforeEdit")
        ds->BeforeEdit = refuse;
    else if (handler == u"BeforeInsert")
        ds->BeforeInsert = refuse;
    else if (handler == u"BeforeDelete")
        ds->BeforeDelete = refuse;
    else if (handler == u"BeforeScroll")
        ds->BeforeScroll = refuse;
    else if (handler == u"BeforeCancel")
        ds->BeforeCancel = refuse;
    QVERIFY_THROWS_EXCEPTION(host::Abort, run(*ds, refused));
    QCOMPARE(ds->state(), state);
    QCOMPARE(ds->recNo(), recNo);
    QCOMPARE(ds->fieldByName(u"NOME").asString(), name);
    QCOMPARE(names(*ds), rows);

    // Once the handler lets it through, the same operation works from there.
    ds->BeforePost = ds->BeforeEdit = ds->BeforeInsert = ds->BeforeDelete = ds->BeforeScroll =
        ds->BeforeCancel = nullptr;
    run(*ds, refused);
}

// OnValidate already sees the new value through the field. If it throws, the field returns to the
// previous value and OnChange is not raised.
void TestDataSet::validateRefusalRestoresValue()
{
    auto ds = makeDataSet();
    Field &nome = ds->fieldByName(u"NOME");
    QString seen;
    nome.OnValidate = [&seen](Field &f) {
        seen = f.asString();
        if (f.asString().startsWith(u'Z'))
            throw host::Abort();
    };
    int changes = 0;
    nome.OnChange = [&changes](Field &) { ++changes; };
    ds->edit();
    nome.setAsString("Alice");
    QCOMPARE(seen, QString("Alice"));
    QVERIFY_THROWS_EXCEPTION(host::Abort, nome.setAsString("Zé"));
    QCOMPARE(seen, QString("Zé"));
    // The refused text was visible during validation, yet the field is back at Alice rather than
    // at the stored Ana: the restore goes back one write, not to the start of the edit.
    QCOMPARE(nome.asString(), QString("Alice"));
    QCOMPARE(changes, 1);
    // Writing the same value again still counts as a change (a code written back normalised).
    nome.setAsString("Alice");
    QCOMPARE(changes, 2);
}

// Covers a write in Browse, in a closed dataset and to a read-only field, and then the two ways of
// looking up a field.
void TestDataSet::writingOutsideEditIsRefused()
{
    auto ds = makeDataSet();
    Field &nome = ds->fieldByName(u"NOME");
    try {
        nome.setAsString("X");
        QFAIL("write in browse state was accepted");
    } catch (const host::DataSetError &e) {
        QCOMPARE(e.message(),
                 QString("O conjunto de dados cdsTeste não está em modo de edição ou inclusão."));
    }
    QCOMPARE(nome.asString(), QString("Ana"));
    ds->close();
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, nome.setAsString("X"));

    auto ro = makeDataSet();
    ro->close();
    ro->fieldByName(u"QTD").setReadOnly(true);
    ro->open();
    // Append puts the dataset into Insert, where writing is normally allowed, so the error that
    // follows comes from the read-only mark and not from the state.
    ro->append();
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, ro->fieldByName(u"QTD").setAsInteger(1));
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, ro->fieldByName(u"NADA"));
    // FindField reports a missing name with a null pointer where fieldByName throws. Both
    // spellings of NOME lead to the same Field object, so lookup ignores case.
    QCOMPARE(ro->FindField(u"nada"), nullptr);
    QCOMPARE(ro->FindField(u"nome"), &ro->fieldByName(u"NOME"));
}

// Follows one row from all null, through one write per type, to the posted values read back, and
// then back to null. Null reads as zero or as an empty string, so isNull is what tells it from a
// real value.
void TestDataSet::valuesOfEveryType()
{
    auto ds = makeDataSet({});
    ds->append();
    Field &nome = ds->fieldByName(u"NOME");
    Field &data = ds->fieldByName(u"DATA");
    Field &valor = ds->fieldByName(u"VALOR");
    Field &qtd = ds->fieldByName(u"QTD");
    Field &ativo = ds->fieldByName(u"ATIVO");
    Field &doc = ds->fieldByName(u"DOC");
    for (Field *f : {&nome, &data, &valor, &qtd, &ativo, &doc})
        QVERIFY(f->isNull());
    QCOMPARE(data.asDateTime(), 0.0);
    QCOMPARE(valor.asFloat(), 0.0);
    QCOMPARE(nome.asString(), QString());

    // An empty string is a value and not a null: from here on the field is no longer null, even
    // though its text reads the same as before.
    nome.setAsString("");
    QVERIFY(!nome.isNull());
    data.setAsDate(QDate(2004, 2, 29));
    valor.setAsFloat(0.85);
    // A string given to an integer field is converted on the way in, and asInteger later returns
    // 12.
    qtd.setValue(QVariant(QStringLiteral("12")));
    ativo.setAsBoolean(true);
    // The explicit length of 11 keeps the zero byte and the b after it. Built from the literal
    // alone, the array would end before the zero byte.
    doc.setAsBytes(QByteArray("{\\rtf1 a}\0b", 11));
    ds->post();

    QCOMPARE(data.asDate(), QDate(2004, 2, 29));
    QCOMPARE(data.asDateTime(), wire::toDays(QDate(2004, 2, 29)));
    QCOMPARE(valor.asFloat(), 0.85);
    // Reading a float as an integer rounds it: 0.85 gives 1, where truncation would give 0.
    QCOMPARE(valor.asInteger(), 1);
    QCOMPARE(qtd.asInteger(), 12);
    QCOMPARE(qtd.asFloat(), 12.0);
    QCOMPARE(ativo.asBoolean(), true);
    QCOMPARE(doc.asBytes(), QByteArray("{\\rtf1 a}\0b", 11));
    QCOMPARE(nome.value(), QVariant(QString("")));

    ds->edit();
    data.setAsDateTime(0); // the empty date
    QVERIFY(data.isNull());
    qtd.setValue(QVariant());
    QVERIFY(qtd.isNull());
    // A decimal number is refused by an integer field rather than rounded.
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, qtd.setAsString("1,5"));
    ds->post();
    QVERIFY(data.isNull());
}

// Pairs each value with the text for editing and the text for display, without handlers or masks.
// The two differ for the blob, whose content is replaced by a marker on display.
void TestDataSet::defaultText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("display");

    QTest::newRow("decimal comma") << "VALOR" << QVariant(0.85) << "0,85"
                                   << "0,85";
    QTest::newRow("whole float") << "VALOR" << QVariant(3.0) << "3"
                                 << "3";
    QTest::newRow("no thousands") << "VALOR" << QVariant(1234.5) << "1234,5"
                                  << "1234,5";
    QTest::newRow("date") << "DATA" << QVariant(QDate(2004, 2, 29)) << "29/02/2004"
                          << "29/02/2004";
    QTest::newRow("integer") << "QTD" << QVariant(qlonglong(-42)) << "-42"
                             << "-42";
    QTest::newRow("boolean") << "ATIVO" << QVariant(false) << "Não"
                             << "Não";
    QTest::newRow("blob") << "DOC" << QVariant(QByteArray("abc")) << "abc"
                          << "(BLOB)";
    QTest::newRow("null") << "VALOR" << QVariant() << ""
                          << "";
}

void TestDataSet::defaultText()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(QString, display);

    auto ds = makeDataSet({});
    ds->append();
    Field &f = ds->fieldByName(field);
    f.setValue(value);
    ds->post();
    QCOMPARE(f.text(), text);
    QCOMPARE(f.displayText(), display);
}

// The opposite direction of defaultText_data: text typed by a user and the value it becomes. A
// non-empty error means that setText must throw exactly that message; the value column is not read
// then.
void TestDataSet::setText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value"); // invalid: null
    QTest::addColumn<QString>("error");

    QTest::newRow("comma") << "VALOR"
                           << "0,85" << QVariant(0.85) << "";
    // The point is a thousands separator here because a decimal comma follows: 1.234,5 becomes
    // 1234.5. In the next case there is no comma, and the point of 2.5 is the decimal mark.
    QTest::newRow("grouped") << "VALOR"
                             << "1.234,5" << QVariant(1234.5) << "";
    QTest::newRow("point") << "VALOR"
                           << "2.5" << QVariant(2.5) << "";
    QTest::newRow("empty number") << "VALOR"
                                  << "" << QVariant() << "";
    QTest::newRow("bad number") << "VALOR"
                                << "abc" << QVariant()
                                << "'abc' não é um valor válido para o campo 'VALOR'.";
    QTest::newRow("date") << "DATA"
                          << "29/02/2004" << QVariant(wire::toDays(QDate(2004, 2, 29))) << "";
    // The day comes first and the two-digit year is completed, so 1/3/04 is 1 March 2004. Dates
    // are compared as day numbers, the form in which the field returns its value.
    QTest::newRow("short year") << "DATA"
                                << "1/3/04" << QVariant(wire::toDays(QDate(2004, 3, 1))) << "";
    // The separators of a mask with no digits filled in count as an empty date, so the result is
    // null and not an error.
    QTest::newRow("unfilled date mask") << "DATA"
                                        << "  /  /    " << QVariant() << "";
    QTest::newRow("impossible date")
        << "DATA"
        << "31/02/2004" << QVariant() << "'31/02/2004' não é uma data válida.";
    QTest::newRow("integer") << "QTD"
                             << " 12 " << QVariant(qlonglong(12)) << "";
    QTest::newRow("yes") << "ATIVO"
                         << "S" << QVariant(true) << "";
    QTest::newRow("no") << "ATIVO"
                        << "Não" << QVariant(false) << "";
    QTest::newRow("text") << "NOME"
                          << "Fulano" << QVariant(QString("Fulano")) << "";
    // Eleven characters against a limit of 10: the text is refused as a whole instead of being cut
    // to fit.
    QTest::newRow("text too long") << "NOME"
                                   << "12345678901" << QVariant()
                                   << "O texto excede o tamanho do campo 'NOME' (10 caracteres).";
}

void TestDataSet::setText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    QFETCH(QString, error);

    // The value is checked without posting, straight from the edit buffer of the appended row.
    auto ds = makeDataSet({});
    ds->append();
    Field &f = ds->fieldByName(field);
    try {
        f.setText(text);
        QVERIFY2(error.isEmpty(), "the text was accepted");
    } catch (const host::DataSetError &e) {
        QCOMPARE(e.message(), error);
        // A refused text must leave no partial value behind. Returning here skips the value
        // comparison, which applies to accepted texts.
        QVERIFY(f.isNull());
        return;
    }
    QCOMPARE(f.value(), value);
}

// OnGetText and OnSetText replace the default conversions between value and text, while asString
// and defaultText keep giving the plain value.
void TestDataSet::textHandlers()
{
    auto ds = makeDataSet();
    Field &nome = ds->fieldByName(u"NOME");
    nome.OnGetText = [](Field &f, bool display) {
        return (display ? QStringLiteral("[%1]") : QStringLiteral("%1")).arg(f.asString());
    };
    nome.OnSetText = [](Field &f, const QString &text) { f.setAsString(text.toUpper()); };
    QCOMPARE(nome.text(), QString("Ana"));
    QCOMPARE(nome.displayText(), QString("[Ana]"));
    // defaultText goes past OnGetText: there are no brackets even though display text is asked
    // for.
    QCOMPARE(nome.defaultText(true), QString("Ana"));
    // The handler itself runs in any state; the refusal comes from the write it makes, because the
    // dataset is still in Browse.
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, nome.setText("zoe"));
    ds->edit();
    nome.setText("zoe");
    ds->post();
    QCOMPARE(nome.asString(), QString("ZOE"));
    // The handler sees the row being drawn.
    QCOMPARE(ds->atDisplayRow(1, [&] { return nome.displayText(); }), QString("[Bruno]"));
}

// The stored text and text() hold the six digits without separators, and the mask adds the colons
// for displayText alone.
void TestDataSet::editMaskFormatsDisplayText()
{
    DataSet ds;
    ds.addField({"HRTEMPOELAB", FieldType::String, 8}).setEditMask("99:99:99;0; ");
    ds.open();
    ds.append();
    ds.fieldByName(u"HRTEMPOELAB").setAsString("013005");
    ds.post();
    QCOMPARE(ds.fieldByName(u"HRTEMPOELAB").text(), QString("013005"));
    QCOMPARE(ds.fieldByName(u"HRTEMPOELAB").displayText(), QString("01:30:05"));
}

void TestDataSet::calculatedFields()
{
    auto ds = makeDataSet({});
    // Fields can be declared only while the dataset is closed, and makeDataSet returns it open.
    ds->close();
    // The second argument names the field before which the new one is placed: RESUMO takes index 1
    // and DATA moves to 2.
    Field &calc = ds->addCalculatedField({"RESUMO", FieldType::String, 40}, "DATA");
    QCOMPARE(calc.index(), 1);
    QCOMPARE(ds->fieldByName(u"DATA").index(), 2);
    QVERIFY(calc.isCalculated());
    int runs = 0;
    ds->OnCalcFields = [&runs](DataSet &d) {
        ++runs;
        d.fieldByName(u"RESUMO").setAsString(d.fieldByName(u"NOME").asString() + " - " +
                                             d.fieldByName(u"QTD").asString());
    };
    ds->open();
    for (int i = 1; i <= 3; ++i) {
        ds->append();
        ds->fieldByName(u"NOME").setAsString(QString("N%1").arg(i));
        QCOMPARE(calc.asString(), QString("N%1 - ").arg(i)); // the edit buffer
        // This write must make the earlier result stale. The summary was read as "N1 - " while QTD
        // was still null, and the next read has to give "N1 - 1".
        ds->fieldByName(u"QTD").setAsInteger(i);
        QCOMPARE(calc.asString(), QString("N%1 - %1").arg(i));
        ds->post();
    }
    ds->first();
    // The counter is reset after the move, so it counts the reads that follow: the first one runs
    // the handler and the second reuses the result.
    runs = 0;
    QCOMPARE(calc.asString(), QString("N1 - 1"));
    QCOMPARE(calc.asString(), QString("N1 - 1"));
    QCOMPARE(runs, 1); // computed once per record
    // Display row 2 is the third record. Reading it must not leave its result behind for the
    // current row, which the next line checks.
    QCOMPARE(ds->atDisplayRow(2, [&] { return calc.asString(); }), QString("N3 - 3"));
    QCOMPARE(calc.asString(), QString("N1 - 1"));
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, calc.setAsString("x"));
    // Being in Edit makes no difference: outside OnCalcFields a calculated field cannot be written
    // at all.
    ds->edit();
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, calc.setAsString("x"));
    ds->cancel();
    // Calculated fields do not take part in the stored fields.
    QCOMPARE(ds->dataFieldSpecs().size(), 6);
    // A handler that writes a stored field is refused.
    ds->OnCalcFields = [](DataSet &d) { d.fieldByName(u"NOME").setAsString("no"); };
    // The move itself succeeds, because the handler runs when the field is read. Its error then
    // comes out of asString on the next line.
    ds->next();
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, calc.asString());
}

void TestDataSet::navigation()
{
    auto ds = makeDataSet();
    QStringList seen;
    // eof turns true when next fails to move beyond the last record, not on arriving there;
    // otherwise the loop would miss Carla. The position stays at 3. The backward loop relies on
    // the same rule for bof.
    for (ds->first(); !ds->eof(); ds->next())
        seen << ds->fieldByName(u"NOME").asString();
    QCOMPARE(seen, QStringList({"Ana", "Bruno", "Carla"}));
    QCOMPARE(ds->recNo(), 3);
    seen.clear();
    for (ds->last(); !ds->bof(); ds->prior())
        seen << ds->fieldByName(u"NOME").asString();
    QCOMPARE(seen, QStringList({"Carla", "Bruno", "Ana"}));
    // moveBy returns the distance really covered: from record 1 a request for 10 steps moves 2,
    // and running into the end sets eof. Stepping back by one clears it again.
    QCOMPARE(ds->moveBy(10), 2);
    QVERIFY(ds->eof());
    QCOMPARE(ds->moveBy(-1), -1);
    QVERIFY(!ds->eof() && !ds->bof());
    ds->setRecNo(1);
    QCOMPARE(ds->fieldByName(u"NOME").asString(), QString("Ana"));
    QCOMPARE(ds->recordCount(), 3);

    auto empty = makeDataSet({});
    QVERIFY(empty->isEmpty());
    QVERIFY(empty->eof() && empty->bof());
    QCOMPARE(empty->recNo(), 0);
    // Moving in an open dataset without rows is accepted and does nothing, whereas deleting there
    // is an error.
    empty->next();
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, empty->deleteRecord());
    empty->insert();
    // The pending row is enough to make the dataset non-empty, but recordCount does not include it
    // until it is posted.
    QVERIFY(!empty->isEmpty());
    QCOMPARE(empty->recordCount(), 0);
}

// The rows searched are Ana, bruna, Bruno with QTD 1, 2, 3. Two spellings that differ in case and
// in the last letter let the options lead to different records.
void TestDataSet::locate_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<bool>("partial");
    QTest::addColumn<int>("recNo"); // 0: not found

    QTest::newRow("exact") << "NOME" << QVariantList{"Bruno"} << false << false << 3;
    QTest::newRow("exact, other case") << "NOME" << QVariantList{"bruno"} << false << false << 0;
    QTest::newRow("case insensitive") << "NOME" << QVariantList{"BRUNO"} << true << false << 3;
    QTest::newRow("partial") << "NOME" << QVariantList{"Br"} << false << true << 3;
    // Both bruna and Bruno begin with br when case is ignored. The first from the top wins,
    // although the search starts with record 3 current.
    QTest::newRow("partial, any case") << "NOME" << QVariantList{"br"} << true << true << 2;
    // Field names are separated by semicolons and matched with the values by position; all of them
    // must agree within one record.
    QTest::newRow("two fields") << "NOME;QTD" << QVariantList{"bruna", 2} << false << false << 2;
    // The float 3.0 matches the integer 3, so values are compared as numbers and not by their
    // variant type.
    QTest::newRow("number") << "QTD" << QVariantList{3.0} << false << false << 3;
    QTest::newRow("missing") << "NOME" << QVariantList{"Zé"} << false << false << 0;
    // A null value matches null fields. DATA is null in all three rows, so the first one is found.
    QTest::newRow("null") << "DATA" << QVariantList{QVariant()} << false << false << 1;
}

void TestDataSet::locate()
{
    QFETCH(QString, fields);
    QFETCH(QVariantList, values);
    QFETCH(bool, caseInsensitive);
    QFETCH(bool, partial);
    QFETCH(int, recNo);

    auto ds = makeDataSet({"Ana", "bruna", "Bruno"});
    // Starting from the last record shows that the search covers the rows above it, and gives a
    // position that a failed search must leave untouched.
    ds->last();
    const bool found = ds->locate(fields, values, {caseInsensitive, partial});
    QCOMPARE(found, recNo != 0);
    QCOMPARE(ds->recNo(), found ? recNo : 3);
}

// In a closed dataset, reading a field is harmless and gives null or zero, but editing and moving
// are errors. An open dataset without rows accepts next.
void TestDataSet::closedDataSetReadsEmpty()
{
    auto ds = makeDataSet();
    ds->close();
    QVERIFY(ds->isEmpty());
    QVERIFY(ds->fieldByName(u"NOME").isNull());
    QCOMPARE(ds->fieldByName(u"NOME").asString(), QString());
    QCOMPARE(ds->fieldByName(u"VALOR").asFloat(), 0.0);
    QCOMPARE(ds->recordCount(), 0);
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, ds->edit());
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, ds->next());
}

// Fields may be added only while the dataset is closed, and a name differing just in case counts
// as a duplicate.
void TestDataSet::fieldDeclaration()
{
    auto ds = makeDataSet();
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, ds->addField({"OUTRO", FieldType::String, 1}));
    ds->close();
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, ds->addField({"nome", FieldType::String, 1}));
    Field &f = ds->fieldByName(u"NOME");
    // Without settings of its own, the label is the field name. The width is 10 for both fields:
    // NOME declares that length, while DATA declares 0.
    QCOMPARE(f.displayLabel(), QString("NOME"));
    QCOMPARE(f.displayWidth(), 10);
    QCOMPARE(ds->fieldByName(u"DATA").displayWidth(), 10);
    // The setters return the field and can be chained. They affect presentation and marks, while
    // definition() below still returns the declared name, type and length.
    f.setDisplayLabel("Nome").setDisplayWidth(25).setVisible(false).setTag(1);
    QCOMPARE(f.displayLabel(), QString("Nome"));
    QCOMPARE(f.displayWidth(), 25);
    QVERIFY(!f.isVisible());
    QVERIFY(f.hasProtectionMark());
    QCOMPARE(f.providerFlags(), host::ProviderFlags());
    QCOMPARE(f.definition(), (wire::FieldSpec{"NOME", FieldType::String, 10}));

    DataSet none;
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, none.open());
}

// DataSource::edit tells whether editing could start. It returns false without touching the
// dataset when AutoEdit is off or the source is disabled, but an Abort from BeforeEdit passes
// through to the caller.
void TestDataSet::dataSourceAutoEdit()
{
    auto ds = makeDataSet();
    host::DataSource source(ds.get());
    QCOMPARE(source.state(), DataSetState::Browse);
    source.setAutoEdit(false);
    QVERIFY(!source.edit());
    QCOMPARE(ds->state(), DataSetState::Browse);
    source.setAutoEdit(true);
    ds->BeforeEdit = [](DataSet &) { throw host::Abort(); };
    QVERIFY_THROWS_EXCEPTION(host::Abort, source.edit());
    QCOMPARE(ds->state(), DataSetState::Browse);
    ds->BeforeEdit = nullptr;
    QVERIFY(source.edit());
    QCOMPARE(ds->state(), DataSetState::Edit);
    source.setEnabled(false);
    // A disabled source reports Inactive although the dataset was left in Edit just before.
    QCOMPARE(source.state(), DataSetState::Inactive);
    QVERIFY(!source.edit());
}

// An editor registers a callback that writes its pending input into the dataset. Post calls it
// ahead of BeforePost, so validation in that handler already sees what was typed.
void TestDataSet::dataSourceEditorsWriteBeforePost()
{
    auto ds = makeDataSet();
    host::DataSource source(ds.get());
    QString pending = "Zoe";
    auto editor = std::make_unique<QObject>();
    QStringList order;
    // The QObject stands for the editor's lifetime, and the callback is tied to it. The pending
    // text is captured by reference, so setting it to an exclamation mark later turns the same
    // callback into one that refuses.
    source.addEditor(editor.get(), [&] {
        order << "editor";
        if (pending == u"!")
            throw host::Abort();
        ds->fieldByName(u"NOME").setAsString(pending);
    });
    ds->BeforePost = [&order](DataSet &) { order << "BeforePost"; };
    ds->edit();
    ds->post();
    QCOMPARE(order, QStringList({"editor", "BeforePost"}));
    QCOMPARE(ds->fieldByName(u"NOME").asString(), QString("Zoe"));

    pending = "!";
    ds->edit();
    // A refusal from an editor stops the post like one from BeforePost: the dataset stays in Edit,
    // which is why the last post below needs no new edit.
    QVERIFY_THROWS_EXCEPTION(host::Abort, ds->post());
    QCOMPARE(ds->state(), DataSetState::Edit);

    editor.reset(); // a destroyed editor is not asked again
    order.clear();
    ds->post();
    QCOMPARE(order, QStringList({"BeforePost"}));
}

void TestDataSet::dataSourceSignals()
{
    auto ds = makeDataSet();
    host::DataSource source(ds.get());
    QSignalSpy state(&source, &host::DataSource::stateChanged);
    QSignalSpy data(&source, &host::DataSource::dataChanged);
    QSignalSpy scrolled(&source, &host::DataSource::scrolled);
    QSignalSpy rows(&source, &host::DataSource::rowsChanged);

    Field *seenField = nullptr;
    QString seenValue;
    connect(&source, &host::DataSource::dataChanged, this, [&](Field *f) {
        seenField = f;
        seenValue = f ? f->asString() : QString();
    });
    ds->edit();
    QCOMPARE(state.count(), 1);
    ds->fieldByName(u"NOME").setAsString("Zoe");
    QCOMPARE(seenField, &ds->fieldByName(u"NOME"));
    QCOMPARE(seenValue, QString("Zoe")); // the value is in place when the signal comes
    ds->post();
    QCOMPARE(state.count(), 2);
    // A null field in dataChanged means that the change is not limited to one field, as after a
    // post.
    QCOMPARE(seenField, nullptr);
    ds->next();
    QCOMPARE(scrolled.count(), 1);
    // Earlier steps may already have emitted rowsChanged, so the deletion is measured against the
    // count at this point.
    const int rowsBefore = int(rows.count());
    ds->deleteRecord();
    QCOMPARE(rows.count(), rowsBefore + 1);
    // Deleting raises the dataset's BeforeScroll and AfterScroll events, but the source reports it
    // through rowsChanged and not through scrolled.
    QCOMPARE(scrolled.count(), 1);
    QVERIFY(data.count() >= 3);
}

// Calls to disableControls nest: notices stay held until enableControls has been called as often.
// What happened meanwhile arrives as a single rowsChanged.
void TestDataSet::disableControlsHoldsNotices()
{
    auto ds = makeDataSet();
    host::DataSource source(ds.get());
    QSignalSpy data(&source, &host::DataSource::dataChanged);
    QSignalSpy rows(&source, &host::DataSource::rowsChanged);
    QSignalSpy state(&source, &host::DataSource::stateChanged);
    ds->disableControls();
    ds->disableControls();
    ds->edit();
    ds->fieldByName(u"NOME").setAsString("Zoe");
    ds->post();
    ds->next();
    QCOMPARE(data.count(), 0);
    QCOMPARE(rows.count(), 0);
    QCOMPARE(state.count(), 2); // state changes still go through
    ds->enableControls();
    // One of the two disable calls is still open, so nothing may be sent yet.
    QCOMPARE(rows.count(), 0);
    ds->enableControls();
    QCOMPARE(rows.count(), 1);
    QVERIFY(!ds->controlsDisabled());
}

// Uses enough rows to show that record numbers stay right when rows shift. QTD starts as the
// record number minus 1 and identifies a row wherever it moves.
void TestDataSet::manyRowsKeepOrderThroughEdits()
{
    auto ds = makeDataSet({});
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        ds->append();
        ds->fieldByName(u"QTD").setAsInteger(i);
        ds->fieldByName(u"NOME").setAsString(QString::number(i % 97));
        ds->post();
    }
    // Insert in the middle, rewrite some, delete some: positions follow.
    ds->setRecNo(10001);
    // Record 10001 holds QTD 10000. The new row with -1 takes that position and pushes it to
    // 10002, making 20001 rows.
    ds->insert();
    ds->fieldByName(u"QTD").setAsInteger(-1);
    ds->post();
    // Rewrites 20 rows: 1, 1001 and so on up to 19001. Record 10001, the inserted one, is among
    // them, but only its name changes.
    for (int rec = 1; rec <= count; rec += 1000) {
        ds->setRecNo(rec);
        ds->edit();
        ds->fieldByName(u"NOME").setAsString("e");
        ds->post();
    }
    // Removes the row with QTD 1 and brings the total back to 20000. Everything behind it moves up
    // by one: QTD 2 is now at record 2, -1 at 10000 and 10000 at 10001.
    ds->setRecNo(2);
    ds->deleteRecord();
    QCOMPARE(ds->recordCount(), count);
    QCOMPARE(ds->fieldByName(u"QTD").asInteger(), 2);
    ds->setRecNo(10000);
    QCOMPARE(ds->fieldByName(u"QTD").asInteger(), -1);
    ds->setRecNo(10001);
    QCOMPARE(ds->fieldByName(u"QTD").asInteger(), 10000);
    ds->first();
    QCOMPARE(ds->fieldByName(u"NOME").asString(), QString("e"));
    ds->last();
    QCOMPARE(ds->fieldByName(u"QTD").asInteger(), count - 1);
    QVERIFY(ds->storageBytes() > 0);
}

// Runs the tests with a core application and no GUI. The class with Q_OBJECT is declared in a
// source file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
