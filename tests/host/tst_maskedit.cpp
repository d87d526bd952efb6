/*
 * Drives a MaskEdit with key, mouse and clipboard events and checks that the stored value, the
 * shown text and the cursor stay in step. init() makes a new active widget for each test function
 * and data row, start() gives it a mask, and cleanup() deletes it. A mask has three parts split by
 * semicolons: the places, whether literals belong to the stored value (0 no, 1 yes), and the
 * character shown in blank places. Filled places never shift: clearing one leaves a blank where it
 * was.
 */
#include "host/widgets/maskedit.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>

using namespace host;

class TestMaskEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typing_data();
    void typing();
    void typingSignals();
    void backspaceOverLiteral();
    void deleteKeepsOtherPlaces();
    void selectionReplaced();
    void refusedKeyKeepsSelection();
    void literalTypedAfterSkip();
    void clickPastTypedText();
    void paste_data();
    void paste();
    void cut();
    void undoKeepsPlacesInStep();
    void setTextFromCode();
    void changingMaskKeepsValue();
    void plainEdit();
    void readOnly();

private:
    void start(const QString &mask);
    // Has no parent widget, so the test owns it: init() creates it and cleanup() must delete it.
    MaskEdit *edit = nullptr;
};

void TestMaskEdit::init()
{
    edit = new MaskEdit;
    edit->show();
    edit->activateWindow();
    // setFocus() in start() takes effect only in an active window, so the test waits for
    // activation first.
    QVERIFY(QTest::qWaitForWindowActive(edit));
}

void TestMaskEdit::cleanup()
{
    delete edit;
    edit = nullptr;
}

// Must run after init(). The cursor is set last, so typing begins at position 0 whatever the new
// mask or the focus did to it.
void TestMaskEdit::start(const QString &mask)
{
    edit->setEditMask(mask);
    edit->setFocus();
    edit->setCursorPosition(0);
}

void TestMaskEdit::typing_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursor");
    // Blank places at the end are shown but not stored: five places with two digits show "12" and
    // three spaces, while the value is just "12".
    QTest::newRow("brand") << "99999;0; "
                           << "12"
                           << "12"
                           << "12   " << 2;
    // The sixth digit finds no free place and is dropped.
    QTest::newRow("brand full") << "99999;0; "
                                << "123456"
                                << "12345"
                                << "12345" << 5;
    // A refused character uses up no place, so the 2 lands right after the 1.
    QTest::newRow("brand refuses letters") << "99999;0; "
                                           << "1a2"
                                           << "12"
                                           << "12   " << 2;
    QTest::newRow("time") << "99:99:99;0; "
                          << "123045"
                          << "123045"
                          << "12:30:45" << 8;
    // The digits fill positions 0 and 1. The cursor then steps over the colon at 2 and stops at 3,
    // the next place that can be typed in.
    QTest::newRow("time skips colon") << "99:99:99;0; "
                                      << "12"
                                      << "12"
                                      << "12:  :  " << 3;
    // The 1 fills position 0 and the typed colon jumps past the one at 2, leaving position 1
    // blank. The 30 fills 3 and 4, and the cursor skips the colon at 5 to reach 6. The blank is
    // stored because filled places follow it.
    QTest::newRow("time with typed colons") << "99:99:99;0; "
                                            << "1:30"
                                            << "1 30"
                                            << "1 :30:  " << 6;
    QTest::newRow("picture") << "9.99.999;1;_"
                             << "101001"
                             << "1.01.001"
                             << "1.01.001" << 8;
    // With literals stored, the value still ends at the last filled place: the second dot is shown
    // but not stored, though the cursor has already passed it from 4 to 5.
    QTest::newRow("picture level 2") << "9.99.999;1;_"
                                     << "101"
                                     << "1.01"
                                     << "1.01.___" << 5;
    QTest::newRow("cpf") << "999.999.999-99;0; "
                         << "12345678909"
                         << "12345678909"
                         << "123.456.789-09" << 14;
    QTest::newRow("test number") << "9999999999;0; "
                                 << "42"
                                 << "42"
                                 << "42        " << 2;
    // The ">" takes no place itself; it turns the letters after it into upper case.
    QTest::newRow("upper case") << ">LL;1;_"
                                << "ab"
                                << "AB"
                                << "AB" << 2;
}

void TestMaskEdit::typing()
{
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(int, cursor);
    start(mask);
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), stored);
    QCOMPARE(edit->displayText(), shown);
    QCOMPARE(edit->cursorPosition(), cursor);
    // Reading through Qt's property system must give the stored value too, not the shown text.
    QCOMPARE(edit->property("text").toString(), stored);
}

void TestMaskEdit::typingSignals()
{
    start(QStringLiteral("99999;0; "));
    QSignalSpy changed(edit, &MaskEdit::valueChanged);
    QSignalSpy edited(edit, &MaskEdit::valueEdited);
    // The x is refused and emits nothing, so three keys give two signals of each kind, carrying
    // "1" and then "12".
    QTest::keyClicks(edit, QStringLiteral("1x2"));
    QCOMPARE(edited.size(), 2);
    QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("1"));
    QCOMPARE(edited.at(1).at(0).toString(), QStringLiteral("12"));
    QCOMPARE(changed.size(), 2);
    QVERIFY(edit->isModified());
}

void TestMaskEdit::backspaceOverLiteral()
{
    start(QStringLiteral("99:99:99;0; "));
    QTest::keyClicks(edit, QStringLiteral("12"));
    QCOMPARE(edit->cursorPosition(), 3); // after the colon
    // From position 3, backspace steps back over the colon at 2 and clears the digit at 1. The
    // colon stays, and the cursor ends on the cleared place.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->displayText(), QStringLiteral("1 :  :  "));
    QCOMPARE(edit->text(), QStringLiteral("1"));
    QCOMPARE(edit->cursorPosition(), 1);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString());
    QTest::keyClick(edit, Qt::Key_Backspace); // nothing before: no change, no crash
    QCOMPARE(edit->cursorPosition(), 0);
    QTest::keyClicks(edit, QStringLiteral("0930"));
    QCOMPARE(edit->text(), QStringLiteral("0930"));
}

void TestMaskEdit::deleteKeepsOtherPlaces()
{
    start(QStringLiteral("99:99:99;0; "));
    QTest::keyClicks(edit, QStringLiteral("123045"));
    edit->setCursorPosition(2); // on the first colon
    // Delete on a literal acts on the next place after it: the 3 at position 3 is blanked, the 0
    // at position 4 stays where it was, and the cursor does not move.
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->displayText(), QStringLiteral("12: 0:45"));
    QCOMPARE(edit->text(), QStringLiteral("12 045"));
    QCOMPARE(edit->cursorPosition(), 2);
}

void TestMaskEdit::selectionReplaced()
{
    start(QStringLiteral("99999;0; "));
    QTest::keyClicks(edit, QStringLiteral("12345"));
    // Selects positions 1 to 3, the digits 234. The key blanks all three and puts the 9 at
    // position 1, while the 5 keeps position 4, which leaves two blanks inside the value.
    edit->setSelection(1, 3);
    QTest::keyClicks(edit, QStringLiteral("9"));
    QCOMPARE(edit->displayText(), QStringLiteral("19  5"));
    QCOMPARE(edit->text(), QStringLiteral("19  5"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(edit->displayText(), QStringLiteral("     "));
}

void TestMaskEdit::refusedKeyKeepsSelection()
{
    start(QStringLiteral("99999;0; "));
    QTest::keyClicks(edit, QStringLiteral("123"));
    edit->selectAll();
    QSignalSpy edited(edit, &MaskEdit::valueEdited);
    // A key that fits no place must not delete the selection first, or a slip of the finger would
    // wipe the value.
    QTest::keyClicks(edit, QStringLiteral("x"));
    QCOMPARE(edit->text(), QStringLiteral("123"));
    QCOMPARE(edited.size(), 0);
}

void TestMaskEdit::literalTypedAfterSkip()
{
    start(QStringLiteral("9.99.999;1;_"));
    // After the 1 the cursor has already skipped the dot and stands at 2. Typing that dot anyway
    // must be absorbed, not taken as a jump to the next dot at position 4.
    QTest::keyClicks(edit, QStringLiteral("1."));
    QCOMPARE(edit->cursorPosition(), 2);
    QTest::keyClicks(edit, QStringLiteral("01.001"));
    QCOMPARE(edit->text(), QStringLiteral("1.01.001"));
}

void TestMaskEdit::clickPastTypedText()
{
    start(QStringLiteral("99999;0;_"));
    QTest::keyClicks(edit, QStringLiteral("12"));
    const QRect box = edit->rect();
    // Clicks just inside the right edge, beyond the blanks. The cursor must come back to the first
    // free place, 2, so that the next digit continues the value instead of leaving a gap.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier,
                      QPoint(box.right() - 2, box.center().y()));
    QCOMPARE(edit->cursorPosition(), 2);
    QTest::keyClicks(edit, QStringLiteral("3"));
    QCOMPARE(edit->text(), QStringLiteral("123"));
}

void TestMaskEdit::paste_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("stored");
    // Punctuation in the clipboard that matches the mask's literals is consumed by them, so this
    // row and the next, with bare digits, give the same value.
    QTest::newRow("cnpj formatted") << "99.999.999/9999-99;0; "
                                    << "" << 0 << "12.345.678/0001-95"
                                    << "12345678000195";
    QTest::newRow("cnpj digits") << "99.999.999/9999-99;0; "
                                 << "" << 0 << "12345678000195"
                                 << "12345678000195";
    // The h fits no digit place and is dropped; the 30 still goes on into the next places.
    QTest::newRow("time junk dropped") << "99:99:99;0; "
                                       << "" << 0 << "12h30"
                                       << "1230";
    QTest::newRow("at the cursor") << "99999;0; "
                                   << "1" << 1 << "234"
                                   << "1234";
    // Pasting text with no usable character leaves the value as it was.
    QTest::newRow("nothing usable") << "99999;0; "
                                    << "12" << 2 << "abc"
                                    << "12";
    // The line break turns into a blank that takes up a place: 1 and 2 fill positions 0 and 1,
    // position 2 stays blank and the 3 goes to position 3.
    QTest::newRow("line breaks") << "99999;0; "
                                 << "" << 0 << "12\n3"
                                 << "12 3";
}

void TestMaskEdit::paste()
{
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(QString, clipboard);
    QFETCH(QString, stored);
    start(mask);
    QTest::keyClicks(edit, typed);
    edit->setCursorPosition(cursor);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), stored);
    // The expected display is worked out by the mask itself from the stored value, so the rows
    // need no column for it.
    QCOMPARE(edit->displayText(), edit->mask().displayText(edit->mask().contentFromStored(stored)));
}

void TestMaskEdit::cut()
{
    start(QStringLiteral("99:99:99;0;_"));
    QTest::keyClicks(edit, QStringLiteral("1230"));
    edit->selectAll();
    QTest::keySequence(edit, QKeySequence::Cut);
    // Cut copies the text as shown, with literals and blank characters, not the stored value.
    // Pasting it back must give 1230 again: the colons match the literals and the underscores fill
    // nothing.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12:30:__"));
    QCOMPARE(edit->text(), QString());
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), QStringLiteral("1230"));
}

// Undo in a line edit works on the shown text; it must not leave it out of step with the
// places (what is shown and what text() gives stay one and the same).
void TestMaskEdit::undoKeepsPlacesInStep()
{
    start(QStringLiteral("99999;0; "));
    QTest::keyClicks(edit, QStringLiteral("12"));
    // Undo changes nothing here: both digits stay in the value and in the display.
    QTest::keySequence(edit, QKeySequence::Undo);
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QCOMPARE(edit->displayText(), QStringLiteral("12   "));
    // Whatever Ctrl+K does on the platform at hand, the display must still be what the mask makes
    // of text().
    QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(edit->displayText(), edit->mask().formatText(edit->text()));
}

void TestMaskEdit::setTextFromCode()
{
    start(QStringLiteral("99:99:99;0; "));
    QSignalSpy changed(edit, &MaskEdit::valueChanged);
    QSignalSpy edited(edit, &MaskEdit::valueEdited);
    edit->setText(QStringLiteral("083000"));
    QCOMPARE(edit->displayText(), QStringLiteral("08:30:00"));
    QCOMPARE(edit->text(), QStringLiteral("083000"));
    // Setting the value it already holds emits nothing, so the count stays at 1. Changes made by
    // code never count as edits.
    edit->setText(QStringLiteral("083000"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(edited.size(), 0);
    edit->clear();
    QCOMPARE(edit->text(), QString());
    QCOMPARE(changed.size(), 2);
}

// The supplier number: its mask is cleared while the number is typed, then set to the mask of
// the registration type.
void TestMaskEdit::changingMaskKeepsValue()
{
    start(QStringLiteral("99.999.999/9999-99;0; "));
    edit->setText(QStringLiteral("12345678000195"));
    QSignalSpy changed(edit, &MaskEdit::valueChanged);
    // An empty mask turns the widget into a plain edit. The digits are carried over and no signal
    // is sent, because the stored value stays the same.
    edit->setEditMask(QString());
    QCOMPARE(edit->displayText(), QStringLiteral("12345678000195"));
    QCOMPARE(edit->text(), QStringLiteral("12345678000195"));
    // Fourteen digits meet eleven places: the first eleven, 12345678000, are kept and the final
    // 195 is lost. That is the one change of value the spy counts.
    edit->setEditMask(QStringLiteral("999.999.999-99;0; "));
    QCOMPARE(edit->displayText(), QStringLiteral("123.456.780-00"));
    QCOMPARE(edit->text(), QStringLiteral("12345678000"));
    QCOMPARE(changed.size(), 1); // the value lost its last digits only under the shorter mask
    QCOMPARE(edit->editMask(), QStringLiteral("999.999.999-99;0; "));
}

void TestMaskEdit::plainEdit()
{
    start(QString());
    QSignalSpy changed(edit, &MaskEdit::valueChanged);
    QSignalSpy edited(edit, &MaskEdit::valueEdited);
    QTest::keyClicks(edit, QStringLiteral("ab.1"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("ab."));
    // Four typed characters and one backspace make five edits. The setText() below adds a sixth
    // change but no edit.
    QCOMPARE(edited.size(), 5);
    edit->setText(QStringLiteral("x"));
    QCOMPARE(changed.size(), 6);
    QCOMPARE(edited.size(), 5);
    QVERIFY(edit->isComplete());
}

void TestMaskEdit::readOnly()
{
    start(QStringLiteral("99999;0; "));
    edit->setText(QStringLiteral("123"));
    // From here typing, deleting and pasting must all leave the value alone; the setText() above
    // came before the switch.
    edit->setReadOnly(true);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("9"));
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    QTest::keySequence(edit, QKeySequence::Paste);
    QCOMPARE(edit->text(), QStringLiteral("123"));
    QVERIFY(edit->isComplete()); // no required places
}

QTEST_MAIN(TestMaskEdit)
#include "tst_maskedit.moc"
