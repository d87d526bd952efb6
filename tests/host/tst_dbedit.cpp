/*
 * Runs the bound edits, radio group, check box, label and navigator against a small in-memory data
 * set of two records. Changes go from the control to the data set, which may refuse the edit, and
 * then to the field: the radio group and check box write at once, while a text edit holds its text
 * as pending until it is left or the record is posted. Going the other way, a move, a cancel or a
 * changed field refreshes what the controls show. Hooks such as BeforeEdit and OnSetText are set
 * by the tests to refuse a change at a chosen step.
 */
#include "host/base/abort.h"
#include "host/base/routines.h"
#include "host/base/scriptedprompter.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/dbcheckbox.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbnavigator.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/dbtext.h"
#include "host/widgets/focuscheck.h"
#include "widgetfixture.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace host;

// The data-bound controls: they show the current record, start the edit when the user changes
// them (and leave everything as it was when the edit is refused), and put what was typed into
// the field on leaving and on post.
class TestDBEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsFieldText();
    void maskedEditStoresFieldText_data();
    void maskedEditStoresFieldText();
    void typingAutoEdits();
    void refusedEditLeavesText_data();
    void refusedEditLeavesText();
    void writesOnLeaveBeforeExitCheck();
    void postWritesPendingText();
    void refusingFieldKeepsFocusAndText();
    void escapeBringsFieldBack();
    void maskSetOnFieldLater();
    void closedDataSetRefusesTyping();
    void radioGroup();
    void radioGroupRefused();
    void checkBox();
    void dbTextFollowsCalculatedField();
    void dbTextAndNavigator();

private:
    // Moves the focus and waits until it has arrived.
    void focus(QWidget *w);

    ScriptedPrompter *prompts = nullptr;
    // Holds a reference to the prompter, so it is deleted before it.
    ScopedPrompter *scope = nullptr;
    TableDataSet *data = nullptr;
    DataSource *source = nullptr;
    QWidget *window = nullptr;
    TDBEdit *name = nullptr;
    TDBEdit *code = nullptr;
    TDBEdit *time = nullptr;
    QLineEdit *other = nullptr;
};

void TestDBEdit::init()
{
    prompts = new ScriptedPrompter;
    scope = new ScopedPrompter(*prompts);
    data = new TableDataSet;
    data->addField({QStringLiteral("NMRESPTESTE"), wire::FieldType::String, 30});
    data->addField({QStringLiteral("CDMARCA"), wire::FieldType::String, 5})
        .setEditMask(QStringLiteral("99999;0; "));
    // The 0 after the mask keeps the colons out of the text, and the blank after that fills places
    // not yet typed. "013000" in the field thus shows as 01:30:00.
    data->addField({QStringLiteral("HRTEMPOELAB"), wire::FieldType::String, 8})
        .setEditMask(QStringLiteral("99:99:99;0; "));
    data->addField({QStringLiteral("IDMARCAPRTES"), wire::FieldType::String, 1});
    data->addField({QStringLiteral("IDEMBDATVAL"), wire::FieldType::String, 1});
    data->addField({QStringLiteral("NRTESPRDORIG"), wire::FieldType::String, 10});
    // The last value matters to the refused edits: empty in the first record, filled in the
    // second, which a hook can then protect. The second record also has an empty time.
    data->rows = {{QStringLiteral("Ana"), QStringLiteral("00012"), QStringLiteral("013000"),
                   QStringLiteral("S"), QStringLiteral("S"), QString()},
                  {QStringLiteral("Beto"), QStringLiteral("00007"), QString(), QStringLiteral("N"),
                   QStringLiteral("N"), QStringLiteral("0000000001")}};
    data->open();
    source = new DataSource(data);
    window = new QWidget;
    auto *layout = new QVBoxLayout(window);
    // The edits are created in the order in which Tab visits them, which the exit test relies on
    // when it goes from code to time.
    name = new TDBEdit(window);
    name->setDataSource(source);
    name->setDataField(QStringLiteral("NMRESPTESTE"));
    code = new TDBEdit(window);
    code->setDataSource(source);
    code->setDataField(QStringLiteral("CDMARCA"));
    time = new TDBEdit(window);
    time->setDataSource(source);
    time->setDataField(QStringLiteral("HRTEMPOELAB"));
    other = new QLineEdit(window);
    layout->addWidget(name);
    layout->addWidget(code);
    layout->addWidget(time);
    layout->addWidget(other);
    window->show();
    window->activateWindow();
    // Without an active window Qt reports no focus widget, and every test that types or leaves an
    // edit would fail.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void TestDBEdit::cleanup()
{
    // The widgets go first, while the source and data set they are bound to still exist.
    delete window;
    delete source;
    delete data;
    delete scope;
    delete prompts;
}

void TestDBEdit::focus(QWidget *w)
{
    w->setFocus();
    // The focus may arrive a little after setFocus, so this retries instead of comparing once.
    QTRY_COMPARE(QApplication::focusWidget(), w);
}

void TestDBEdit::showsFieldText()
{
    QCOMPARE(name->text(), QStringLiteral("Ana"));
    QCOMPARE(code->displayText(), QStringLiteral("00012"));
    QCOMPARE(time->displayText(), QStringLiteral("01:30:00"));
    // text() gives the stored form without the colons, displayText() the form on screen.
    QCOMPARE(time->text(), QStringLiteral("013000"));
    data->next();
    QCOMPARE(name->text(), QStringLiteral("Beto"));
    QCOMPARE(time->text(), QString());
    // The limit comes from the size of the bound field, 30.
    QCOMPARE(name->maxLength(), 30);
}

void TestDBEdit::maskedEditStoresFieldText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    // The display is padded to the five places of the mask, but the blanks do not reach the field.
    QTest::newRow("brand, digits only") << "CDMARCA"
                                        << "12"
                                        << "12   "
                                        << "12";
    // The letter is dropped without using up a place, so the 1 and the 2 end up side by side.
    QTest::newRow("brand, letters refused") << "CDMARCA"
                                            << "1a2"
                                            << "12   "
                                            << "12";
    QTest::newRow("time without colons") << "HRTEMPOELAB"
                                         << "123456"
                                         << "12:34:56"
                                         << "123456";
    // The colons show even around empty places, and still just the two typed digits are stored.
    QTest::newRow("time half typed") << "HRTEMPOELAB"
                                     << "12"
                                     << "12:  :  "
                                     << "12";
}

void TestDBEdit::maskedEditStoresFieldText()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    // Uses the second record. No hook is set here, so its filled origin number does not stop the
    // edit.
    data->next();
    TDBEdit *edit = field == u"CDMARCA" ? code : time;
    focus(edit);
    // The old text has to go first, as a masked edit overwrites: "12" typed over 00007 would leave
    // 12007.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->displayText(), shown);
    // Leaving the edit is what writes the text to the field.
    focus(other);
    QCOMPARE(data->fieldByName(field).asString(), stored);
}

void TestDBEdit::typingAutoEdits()
{
    QSignalSpy states(source, &DataSource::stateChanged);
    focus(name);
    // Puts the cursor behind "Ana", so the two letters give "Anana".
    name->end(false);
    QTest::keyClicks(name, QStringLiteral("na"));
    QCOMPARE(data->state(), DataSetState::Edit);
    // Two keys but one state change, because the second finds the data set already in Edit.
    QCOMPARE(states.count(), 1);
    // The cursor stayed where the user typed: the edit state did not reload the text.
    QCOMPARE(name->text(), QStringLiteral("Anana"));
    QVERIFY(name->isTextPending());
    // The field keeps its old value while the text is pending.
    QCOMPARE(data->fieldByName(u"NMRESPTESTE").asString(), QStringLiteral("Ana"));
}

void TestDBEdit::refusedEditLeavesText_data()
{
    // Picks the case of the switch in the test. Each one reaches the text by a different way into
    // the line edit, and each has to ask the data set first.
    QTest::addColumn<int>("how");
    QTest::newRow("character") << 0;
    QTest::newRow("backspace") << 1;
    QTest::newRow("delete") << 2;
    QTest::newRow("paste") << 3;
    QTest::newRow("input method") << 4;
    QTest::newRow("drop") << 5;
}

void TestDBEdit::refusedEditLeavesText()
{
    QFETCH(int, how);
    // Refuses the edit when the current record has an origin number, so it depends on the move to
    // the second record that follows.
    data->BeforeEdit = [](DataSet &d) {
        if (!d.fieldByName(u"NRTESPRDORIG").asString().isEmpty())
            SilentAbort();
    };
    data->next(); // a copied test: every edit refused
    focus(name);
    // With the cursor at the end, Backspace has a letter to remove, so an unchanged text proves
    // the refusal.
    name->end(false);
    QSignalSpy edited(name, &MaskEdit::valueEdited);
    switch (how) {
    case 0:
        QTest::keyClicks(name, QStringLiteral("x"));
        break;
    case 1:
        QTest::keyClick(name, Qt::Key_Backspace);
        break;
    case 2:
        // Delete removes what is to the right of the cursor, so it has to start from the front.
        name->home(false);
        QTest::keyClick(name, Qt::Key_Delete);
        break;
    case 3:
        QGuiApplication::clipboard()->setText(QStringLiteral("colado"));
        QTest::keySequence(name, QKeySequence::Paste);
        break;
    case 4: {
        // Composed text comes as an input method event and not as a key press, so a check made on
        // keys alone would miss it.
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("é"));
        QCoreApplication::sendEvent(name, &composed);
        break;
    }
    case 5: {
        QMimeData dragged;
        dragged.setText(QStringLiteral("solto"));
        // The line edit takes a drop only after the drag came in over it.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(name, &enter);
        QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(name, &move);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(name, &dropped);
        // The drop has to be turned down as an event too, not just left without effect.
        QVERIFY(!dropped.isAccepted());
        break;
    }
    }
    // Refused before the text changed: nothing was typed, not even for a moment.
    QCOMPARE(edited.count(), 0);
    QCOMPARE(name->text(), QStringLiteral("Beto"));
    // The refused attempt must not leave the data set in Edit, where a later post would have
    // something to store.
    QCOMPARE(data->state(), DataSetState::Browse);
    QVERIFY(!name->isTextPending());
    // SilentAbort stops the edit without telling the user.
    QVERIFY(prompts->errors().isEmpty());
}

void TestDBEdit::writesOnLeaveBeforeExitCheck()
{
    QString seenByCheck;
    // Records what the field holds at the moment the exit check runs. Checks read the field and
    // not the edit, so the typed text has to be written before they are called.
    onExit(code, [&] { seenByCheck = data->fieldByName(u"CDMARCA").asString(); });
    focus(code);
    code->selectAll();
    QTest::keyClick(code, Qt::Key_Delete);
    code->setCursorPosition(0);
    QTest::keyClicks(code, QStringLiteral("345"));
    QTest::keyClick(code, Qt::Key_Tab);
    QCOMPARE(seenByCheck, QStringLiteral("345"));
    // The check did not object, so Tab goes on to the next edit.
    QCOMPARE(QApplication::focusWidget(), time);
}

void TestDBEdit::postWritesPendingText()
{
    focus(name);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Carla"));
    // The focus is still in the edit, so post itself has to fetch the pending text. Without that
    // "Carla" would be lost and the old name stored.
    data->post();
    QCOMPARE(data->state(), DataSetState::Browse);
    QCOMPARE(data->fieldByName(u"NMRESPTESTE").asString(), QStringLiteral("Carla"));
    QVERIFY(!name->isTextPending());
}

void TestDBEdit::refusingFieldKeepsFocusAndText()
{
    // With this handler the text goes through TimeSetText before the field takes it, so the field
    // can turn down a text that the mask allows.
    data->fieldByName(u"HRTEMPOELAB").OnSetText = [](Field &f, const QString &text) {
        f.setAsString(TimeSetText(text));
    };
    focus(time);
    time->selectAll();
    QTest::keyClick(time, Qt::Key_Delete);
    time->setCursorPosition(0);
    // The mask takes any six digits, but 12:70:00 has 70 minutes and is no time of day, so the
    // refusal comes from the handler when the edit is left.
    QTest::keyClicks(time, QStringLiteral("127000"));
    QTest::keyClick(time, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), time);
    // The bad text stays in the edit so that the user can correct it.
    QCOMPARE(time->text(), QStringLiteral("127000"));
    QCOMPARE(prompts->errors().size(), 1);
    // The text is still pending, so post tries it again and is stopped the same way, with the
    // record left in Edit.
    QVERIFY_THROWS_EXCEPTION(Abort, data->post());
    QCOMPARE(data->state(), DataSetState::Edit);
}

void TestDBEdit::escapeBringsFieldBack()
{
    focus(name);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Zeca"));
    // The name was typed but not written, so the field still holds "Ana" and the edit can reload
    // it from there.
    QTest::keyClick(name, Qt::Key_Escape);
    QCOMPARE(name->text(), QStringLiteral("Ana"));
    QVERIFY(!name->isTextPending());
}

void TestDBEdit::maskSetOnFieldLater()
{
    // Masks change with the current row (the supplier's registration number): the edit follows
    // at once, shown or not, without waiting for the focus.
    focus(other);
    // Hidden and without focus, the edit must still take the new mask.
    name->hide();
    data->fieldByName(u"NMRESPTESTE").setEditMask(QStringLiteral(">LLLL;0;_"));
    QCOMPARE(name->editMask(), QStringLiteral(">LLLL;0;_"));
    name->show();
    focus(name);
    QCOMPARE(name->editMask(), QStringLiteral(">LLLL;0;_"));
    // The > turns letters to upper case and the _ marks the free fourth place.
    QCOMPARE(name->displayText(), QStringLiteral("ANA_"));

    // Another field's mask leaves the edit and the text typed in it alone.
    QTest::keyClick(name, Qt::Key_Home);
    // Leaves a text pending, which a needless reload would wipe out.
    QTest::keyClicks(name, QStringLiteral("bi"));
    QVERIFY(name->isTextPending());
    const QString typed = name->text();
    data->fieldByName(u"CDMARCA").setEditMask(QStringLiteral("9999;0; "));
    // The edit bound to that field does follow, so the change was announced and the name edit
    // ignored it.
    QCOMPARE(code->editMask(), QStringLiteral("9999;0; "));
    QVERIFY(name->isTextPending());
    QCOMPARE(name->text(), typed);
    // Back to no mask: the field's size limits the text again.
    focus(other);
    data->fieldByName(u"NMRESPTESTE").setEditMask(QString());
    QCOMPARE(name->editMask(), QString());
    QCOMPARE(name->maxLength(), 30);
}

void TestDBEdit::closedDataSetRefusesTyping()
{
    // Closing empties the edits. There is no record to edit afterwards, so the typing must not
    // show any text.
    data->close();
    QCOMPARE(name->text(), QString());
    focus(name);
    QTest::keyClicks(name, QStringLiteral("abc"));
    QCOMPARE(name->text(), QString());
}

void TestDBEdit::radioGroup()
{
    // Labels and codes pair up by position: "Sim" stores S and "Não" stores N. The group is a
    // local with the window as parent, so it is destroyed at the end of the test, before cleanup
    // deletes the window.
    TDBRadioGroup group(QStringLiteral("Aprovado"), {QStringLiteral("Sim"), QStringLiteral("Não")},
                        {QStringLiteral("S"), QStringLiteral("N")}, window);
    group.setColumns(2);
    group.setDataSource(source);
    group.setDataField(QStringLiteral("IDMARCAPRTES"));
    group.show();
    QCOMPARE(group.itemIndex(), 0);
    QCOMPARE(group.value(), QStringLiteral("S"));
    QSignalSpy clicked(&group, &TDBRadioGroup::clicked);
    // The choice is written to the field at once, without waiting for the group to be left.
    QTest::mouseClick(group.button(1), Qt::LeftButton);
    QCOMPARE(data->state(), DataSetState::Edit);
    QCOMPARE(data->fieldByName(u"IDMARCAPRTES").asString(), QStringLiteral("N"));
    QCOMPARE(clicked.count(), 1);
    // Cancel brings S back into the field, and the group has to follow it to index 0.
    data->cancel();
    QCOMPARE(group.itemIndex(), 0);
    // A value outside the codes selects nothing.
    data->edit();
    data->fieldByName(u"IDMARCAPRTES").setAsString(QStringLiteral("X"));
    QCOMPARE(group.itemIndex(), -1);
    QVERIFY(!group.button(0)->isChecked() && !group.button(1)->isChecked());
}

void TestDBEdit::radioGroupRefused()
{
    data->BeforeEdit = [](DataSet &) { SilentAbort(); };
    TDBRadioGroup group(QStringLiteral("Aprovado"), {QStringLiteral("Sim"), QStringLiteral("Não")},
                        {QStringLiteral("S"), QStringLiteral("N")}, window);
    group.setDataSource(source);
    group.setDataField(QStringLiteral("IDMARCAPRTES"));
    group.show();
    // A radio button checks itself when clicked, so after a refusal the group has to put the old
    // choice back.
    QTest::mouseClick(group.button(1), Qt::LeftButton);
    QCOMPARE(group.itemIndex(), 0);
    QVERIFY(group.button(0)->isChecked());
    QCOMPARE(data->fieldByName(u"IDMARCAPRTES").asString(), QStringLiteral("S"));
}

void TestDBEdit::checkBox()
{
    TDBCheckBox box(QStringLiteral("Rotulagem (Validade)"), window);
    box.setDataSource(source);
    box.setDataField(QStringLiteral("IDEMBDATVAL"));
    box.show();
    // The field holds S, which counts as checked. Unchecking writes N.
    QVERIFY(box.isChecked());
    QTest::mouseClick(&box, Qt::LeftButton);
    QVERIFY(!box.isChecked());
    QCOMPARE(data->fieldByName(u"IDEMBDATVAL").asString(), QStringLiteral("N"));
    // Ends the edit, so that the next click has to start a new one and runs into the hook. In a
    // record already being edited BeforeEdit would not be asked.
    data->post();
    data->BeforeEdit = [](DataSet &) { SilentAbort(); };
    QTest::mouseClick(&box, Qt::LeftButton);
    QVERIFY(!box.isChecked());
    QCOMPARE(data->fieldByName(u"IDEMBDATVAL").asString(), QStringLiteral("N"));
}

void TestDBEdit::dbTextFollowsCalculatedField()
{
    TableDataSet tests;
    tests.addField({u"NRTESTEPROD"_qs, wire::FieldType::String, 10});
    tests.addField({u"NMPRODUTO"_qs, wire::FieldType::String, 50});
    // A calculated field has no place in the rows below. OnCalcFields fills it from the two
    // others.
    tests.addCalculatedField({u"TESTERAZ"_qs, wire::FieldType::String, 255});
    tests.OnCalcFields = [](DataSet &d) {
        d.fieldByName(u"TESTERAZ")
            .setAsString(d.fieldByName(u"NRTESTEPROD").asString() + u" - "_qs +
                         d.fieldByName(u"NMPRODUTO").asString());
    };
    tests.rows = {{u"0000000001"_qs, u"Arroz"_qs}};
    tests.open();
    // Declared after the data set, and the label after the source, so that they are destroyed in
    // the opposite order and nothing outlives what it is bound to.
    DataSource testSource(&tests);
    TDBText caption;
    caption.setDataSource(&testSource);
    caption.setDataField(u"TESTERAZ"_qs);
    QCOMPARE(caption.text(), u"0000000001 - Arroz"_qs);
    tests.edit();
    // Changing one of the source fields must run the calculation again and refresh the label at
    // once, before any post.
    tests.fieldByName(u"NMPRODUTO").setAsString(u"Feijão"_qs);
    QCOMPARE(caption.text(), u"0000000001 - Feijão"_qs);
}

void TestDBEdit::dbTextAndNavigator()
{
    TDBText label(window);
    label.setDataSource(source);
    label.setDataField(QStringLiteral("NMRESPTESTE"));
    TDBNavigator navigator(window);
    navigator.setDataSource(source);
    QCOMPARE(label.text(), QStringLiteral("Ana"));
    // On the first record there is nothing before it, so the way back is closed.
    QVERIFY(!navigator.priorButton()->isEnabled());
    QVERIFY(navigator.nextButton()->isEnabled());
    // A click on the navigator must not pull the focus out of an edit.
    QCOMPARE(navigator.nextButton()->focusPolicy(), Qt::NoFocus);
    navigator.lastButton()->click();
    // Records count from 1, so the last of two is number 2.
    QCOMPARE(data->recNo(), 2);
    QCOMPARE(label.text(), QStringLiteral("Beto"));
    QVERIFY(!navigator.nextButton()->isEnabled());
    data->edit();
    QVERIFY(!navigator.firstButton()->isEnabled()); // moving only while browsing
}

// Widgets need a full application object, which this macro creates before it runs the tests.
QTEST_MAIN(TestDBEdit)
#include "tst_dbedit.moc"
