/*
 * Builds a small window for each test and moves its focus by key, mouse or code, to check when
 * handlers given to onExit and onEnter run and whether they can hold the focus back. A handler
 * refuses by throwing, through MensErro, SilentAbort or an Error, and the focus is then compared
 * at once. A scripted prompter stands in for the message boxes, so a refusal's text is read back
 * and no box waits for an answer. The tests lean on the tab order first, second, inGroupA,
 * inGroupB.
 */
#include "host/base/abort.h"
#include "host/base/scriptedprompter.h"
#include "host/widgets/focuscheck.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace host;

// Focus-leave checks: a refused exit keeps the focus where it was, whichever way the user tried
// to leave, and the checks run in the order the screens rely on.
class TestFocusCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void passingExitLetsFocusGo();
    void refusedExitKeepsFocus_data();
    void refusedExitKeepsFocus();
    void refusedExitKeepsFocusOnEveryTry();
    void handlerPlacingFocusIsObeyed();
    void otherErrorIsShownAndRefuses();
    void exitRunsBeforeNextEnter();
    void containerExitOnlyWhenLeavingIt();
    void noChecksWhileRestoringFocus();

private:
    QWidget *window = nullptr;
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    QGroupBox *group = nullptr;
    QLineEdit *inGroupA = nullptr;
    QLineEdit *inGroupB = nullptr;
    ScriptedPrompter *prompts = nullptr;
    ScopedPrompter *scope = nullptr;
};

// Runs before each test and ends with the focus in first, the starting point the tests count on.
// The prompter is put in place before the window exists, so no message can reach a real box.
void TestFocusCheck::init()
{
    prompts = new ScriptedPrompter;
    scope = new ScopedPrompter(*prompts);
    window = new QWidget;
    auto *layout = new QVBoxLayout(window);
    first = new QLineEdit(window);
    second = new QLineEdit(window);
    group = new QGroupBox(QStringLiteral("Grupo"), window);
    auto *groupLayout = new QVBoxLayout(group);
    inGroupA = new QLineEdit(group);
    inGroupB = new QLineEdit(group);
    groupLayout->addWidget(inGroupA);
    groupLayout->addWidget(inGroupB);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(group);
    window->show();
    window->activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus checks need an active window first.
    QVERIFY(QTest::qWaitForWindowActive(window));
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);
}

// The scope refers to the prompter and therefore goes before it. Deleting the window takes the
// edits and the group with it, as they are its children.
void TestFocusCheck::cleanup()
{
    delete window;
    delete scope;
    delete prompts;
}

void TestFocusCheck::passingExitLetsFocusGo()
{
    int runs = 0;
    onExit(first, [&] { ++runs; });
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), second);
    QCOMPARE(runs, 1);
}

// Each row is a number for the switch in the test: two keys, the mouse and a plain call.
void TestFocusCheck::refusedExitKeepsFocus_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("tab") << 0;
    QTest::newRow("back tab") << 1;
    QTest::newRow("click elsewhere") << 2;
    QTest::newRow("setFocus by code") << 3;
}

void TestFocusCheck::refusedExitKeepsFocus()
{
    QFETCH(int, how);
    onExit(second, [] { MensErro(QStringLiteral("Código não cadastrado.")); });
    second->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), second);
    // Drops what the way into second may have recorded, so the list below holds just the refused
    // exit's message.
    prompts->clear();
    switch (how) {
    case 0:
        QTest::keyClick(second, Qt::Key_Tab);
        break;
    case 1:
        // Without the refusal this would reach first, while Tab would go forward to inGroupA.
        QTest::keyClick(second, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case 2:
        QTest::mouseClick(inGroupB, Qt::LeftButton);
        break;
    case 3:
        inGroupA->setFocus();
        break;
    }
    // Compared without waiting: the focus must be back by the time the key, click or call returns.
    QCOMPARE(QApplication::focusWidget(), second);
    QCOMPARE(prompts->errors(), QStringList{QStringLiteral("Código não cadastrado.")});
}

void TestFocusCheck::refusedExitKeepsFocusOnEveryTry()
{
    bool valid = false;
    onExit(first, [&] {
        if (!valid)
            SilentAbort();
    });
    // A refusal must leave the check armed: three Tabs give three refusals, and the fourth passes
    // once valid is true.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
    }
    valid = true;
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), second);
    // SilentAbort refuses without a message, so nothing was recorded over the three attempts.
    QVERIFY(prompts->errors().isEmpty());
}

void TestFocusCheck::handlerPlacingFocusIsObeyed()
{
    // A range check on the last field puts the focus on the first and refuses.
    onExit(second, [&] {
        // The order matters: MensErro throws, so a focus change placed after it would not run.
        first->setFocus();
        MensErro(QStringLiteral("Produto inicial deve ser menor ou igual a produto final."));
    });
    int firstEntered = 0;
    onEnter(first, [&] { ++firstEntered; });
    second->setFocus();
    // Counting starts here, so that just the entry caused by the handler is measured.
    firstEntered = 0;
    QTest::keyClick(second, Qt::Key_Tab);
    // Neither second, which refused, nor inGroupA, the Tab's target: the place the handler chose
    // wins.
    QCOMPARE(QApplication::focusWidget(), first);
    QCOMPARE(firstEntered, 1); // the check moved the focus there: entered once
}

void TestFocusCheck::otherErrorIsShownAndRefuses()
{
    onExit(first, [] { throw Error(QStringLiteral("Conexão perdida.")); });
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first);
    QCOMPARE(prompts->errors(), QStringList{QStringLiteral("Conexão perdida.")});
}

// Two exit handlers on one widget both run, in the order they were added, before the next widget's
// enter handler.
void TestFocusCheck::exitRunsBeforeNextEnter()
{
    QStringList order;
    onExit(first, [&] { order << QStringLiteral("exit first"); });
    onExit(first, [&] { order << QStringLiteral("exit first 2"); });
    onEnter(second, [&] { order << QStringLiteral("enter second"); });
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(order, (QStringList{QStringLiteral("exit first"), QStringLiteral("exit first 2"),
                                 QStringLiteral("enter second")}));
}

// A handler on a container follows the focus across its border, not between its children. The
// counts go: enter 1 on arrival, exit 0 after the inner Tab, exit 1 when refused, exit 2 when let
// go.
void TestFocusCheck::containerExitOnlyWhenLeavingIt()
{
    int groupExits = 0;
    int groupEnters = 0;
    bool refuse = false;
    onExit(group, [&] {
        ++groupExits;
        if (refuse)
            SilentAbort();
    });
    onEnter(group, [&] { ++groupEnters; });
    inGroupA->setFocus();
    QCOMPARE(groupEnters, 1);
    QTest::keyClick(inGroupA, Qt::Key_Tab); // to inGroupB: still inside
    QCOMPARE(QApplication::focusWidget(), inGroupB);
    QCOMPARE(groupExits, 0);
    refuse = true;
    first->setFocus(); // leaving the group
    QCOMPARE(groupExits, 1);
    // The refusal returns the focus to the child that had it, not to the group or its first child.
    QCOMPARE(QApplication::focusWidget(), inGroupB);
    refuse = false;
    first->setFocus();
    QCOMPARE(groupExits, 2);
    QCOMPARE(QApplication::focusWidget(), first);
    // Still 1: putting the focus back after the refusal did not count as entering the group again.
    QCOMPARE(groupEnters, 1);
}

void TestFocusCheck::noChecksWhileRestoringFocus()
{
    // Tab takes the focus from first to second before the refusal sends it back, which must not
    // run the exit handler of second.
    int secondExits = 0;
    onExit(first, [] { SilentAbort(); });
    onExit(second, [&] { ++secondExits; });
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first);
    // The focus passed through the second edit only while being put back.
    QCOMPARE(secondExits, 0);
}

QTEST_MAIN(TestFocusCheck)
#include "tst_focuscheck.moc"
