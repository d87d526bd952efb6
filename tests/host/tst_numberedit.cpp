/*
 * Types simulated keys into a TNumberEdit in a real, active window and checks its text and the
 * number read back. init() builds the window with a second, plain edit to move the focus to, and
 * cleanup() tears it down; QtTest runs the pair around each test function and each data row, so
 * nothing carries over. The hook tests assign a lambda that can refuse or replace a key before the
 * text changes.
 */
#include "host/base/abort.h"
#include "host/base/routines.h"
#include "host/base/scriptedprompter.h"
#include "host/widgets/numberedit.h"

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace host;

// The number edit: the keys it takes, the decimal comma, blank as zero, and the screens' key
// hooks (the yield entries refuse keys through MaxNumber there).
class TestNumberEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typing_data();
    void typing();
    void setNumber_data();
    void setNumber();
    void leavingFormats();
    void keyPressHookRefusesAndReplaces();
    void keyPressHookWithMaxNumber_data();
    void keyPressHookWithMaxNumber();
    void keyDownHookSeesEveryKey();
    void throwingHookRefusesSilently();
    void changedSignal();

private:
    ScriptedPrompter *prompts = nullptr;
    ScopedPrompter *scope = nullptr;
    QWidget *window = nullptr;
    TNumberEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

void TestNumberEdit::init()
{
    prompts = new ScriptedPrompter;
    scope = new ScopedPrompter(*prompts);
    window = new QWidget;
    auto *layout = new QVBoxLayout(window);
    edit = new TNumberEdit(window);
    other = new QLineEdit(window);
    layout->addWidget(edit);
    layout->addWidget(other);
    window->show();
    window->activateWindow();
    // The focus tests need an active window. If this check fails, QtTest skips the test function.
    QVERIFY(QTest::qWaitForWindowActive(window));
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
}

void TestNumberEdit::cleanup()
{
    // Taken down in the reverse order of init(). Both edits are children of window and go with it;
    // scope was built on *prompts, so it goes before it.
    delete window;
    delete scope;
    delete prompts;
}

void TestNumberEdit::typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("digits") << "15"
                            << "15" << 15.0;
    QTest::newRow("decimal comma") << "15,5"
                                   << "15,5" << 15.5;
    QTest::newRow("point is the comma") << "15.25"
                                        << "15,25" << 15.25;
    QTest::newRow("third decimal refused") << "1,234"
                                           << "1,23" << 1.23;
    QTest::newRow("second comma refused") << "1,2,3"
                                          << "1,23" << 1.23;
    QTest::newRow("letters refused") << "1a2e3"
                                     << "123" << 123.0;
    // The point is taken as the comma, giving 1,23. Then 4 is a third decimal, the comma a second
    // one and 5 a third decimal again, so three keys are dropped.
    QTest::newRow("no thousands separator") << "1.234,5"
                                            << "1,23" << 1.23;
    QTest::newRow("sign first") << "-2,5"
                                << "-2,5" << -2.5;
    QTest::newRow("sign inside refused") << "2-5"
                                         << "25" << 25.0;
    QTest::newRow("comma alone") << ","
                                 << "," << 0.0;
    QTest::newRow("nothing") << ""
                             << "" << 0.0;
}

void TestNumberEdit::typing()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(double, number);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->GetNumber(), number);
}

void TestNumberEdit::setNumber_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("two decimals") << 2 << 15.0 << "15,00";
    // 0.125 is exact in binary, so this is a true tie: it goes to 0,13, where rounding to even
    // would give 0,12.
    QTest::newRow("rounded") << 2 << 0.125 << "0,13";
    QTest::newRow("negative") << 2 << -150.5 << "-150,50";
    // Rounds to zero at two decimals and must not keep its sign as -0,00.
    QTest::newRow("negative zero") << 2 << -0.001 << "0,00";
    QTest::newRow("large, no separator") << 2 << 1234567.0 << "1234567,00";
    QTest::newRow("no decimals") << 0 << 3.0 << "3";
}

void TestNumberEdit::setNumber()
{
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, text);
    edit->setDecimals(decimals);
    edit->SetNumber(value);
    QCOMPARE(edit->text(), text);
    // The number is expected as the text shows it, not as it was set: 0.125 reads back as 0.13.
    // replace() changes text in place, so this must follow the text comparison.
    QCOMPARE(edit->GetNumber(), text.replace(u',', u'.').toDouble());
}

void TestNumberEdit::leavingFormats()
{
    QTest::keyClicks(edit, QStringLiteral("15,5"));
    other->setFocus();
    QCOMPARE(edit->text(), QStringLiteral("15,50"));
    // Cleared while other has the focus, so the edit must gain and lose it again for its leaving
    // code to meet a blank text.
    edit->clear();
    edit->setFocus();
    other->setFocus();
    QCOMPARE(edit->text(), QString()); // a blank edit stays blank, worth 0
    QVERIFY(edit->isBlank());
    QCOMPARE(edit->GetNumber(), 0.0);
}

void TestNumberEdit::keyPressHookRefusesAndReplaces()
{
    QList<QChar> seen;
    // A null QChar refuses the key, another character replaces it. Here - is dropped, 1 stays, x
    // becomes 9, Backspace removes the 9 and 2 follows, giving 12. seen is filled before the
    // change, so it holds x.
    edit->OnKeyPress = [&](QChar &key) {
        seen.append(key);
        if (key == u'-' || key == u'+' || key == u'e' || key == u'E')
            key = QChar();
        else if (key == u'x')
            key = u'9';
    };
    QTest::keyClicks(edit, QStringLiteral("-1x"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("2"));
    QCOMPARE(edit->text(), QStringLiteral("12"));
    QCOMPARE(seen, (QList<QChar>{u'-', u'1', u'x', QChar(8), u'2'}));
}

void TestNumberEdit::keyPressHookWithMaxNumber_data()
{
    QTest::addColumn<int>("intDigits");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("percentage, sixth digit") << 5 << "123456"
                                             << "12345";
    QTest::newRow("percentage, decimals") << 5 << "12345,678"
                                          << "12345,67";
    QTest::newRow("dilution, third digit") << 2 << "123"
                                           << "12";
}

void TestNumberEdit::keyPressHookWithMaxNumber()
{
    QFETCH(int, intDigits);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    // MaxNumber is asked before the key goes in, so it needs the insertion place and the length of
    // the selection that the key would replace. selectionStart() is -1 without a selection, hence
    // the cursor position. With 5 integer digits and 12345 in the edit, 6 becomes a null key.
    edit->OnKeyPress = [&](QChar &key) {
        if (!MaxNumber(edit->text(), intDigits, 2, QString(key),
                       edit->selectionStart() < 0 ? edit->cursorPosition() : edit->selectionStart(),
                       edit->selectedText().size()))
            key = QChar();
    };
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), text);
}

void TestNumberEdit::keyDownHookSeesEveryKey()
{
    QList<int> keys;
    // Setting the code to 0 swallows the key, so 5 leaves no text. Keys without text, such as
    // Left, arrive here too.
    edit->OnKeyDown = [&](int &key, Qt::KeyboardModifiers) {
        keys.append(key);
        if (key == Qt::Key_5)
            key = 0;
    };
    QTest::keyClicks(edit, QStringLiteral("456"));
    QTest::keyClick(edit, Qt::Key_Left);
    QCOMPARE(edit->text(), QStringLiteral("46"));
    QCOMPARE(keys, (QList<int>{Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_Left}));
}

void TestNumberEdit::throwingHookRefusesSilently()
{
    edit->OnKeyPress = [](QChar &) { SilentAbort(); };
    QTest::keyClicks(edit, QStringLiteral("12"));
    QCOMPARE(edit->text(), QString());
    QVERIFY(prompts->errors().isEmpty());
}

void TestNumberEdit::changedSignal()
{
    // One signal for the typed 7 and one for SetNumber(8).
    QSignalSpy spy(edit, &TNumberEdit::changed);
    QTest::keyClicks(edit, QStringLiteral("7"));
    edit->SetNumber(8);
    QCOMPARE(spy.count(), 2);
}

QTEST_MAIN(TestNumberEdit)
#include "tst_numberedit.moc"
