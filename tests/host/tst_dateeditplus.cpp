/*
 * Drives a plain date edit and one bound to a data field through real key events, focus changes
 * and calendar picks, then looks at the text, the day count, the field and the recorded error
 * messages. Each test gets a new window, data set and prompter from init, and cleanup takes them
 * down again. The bound edit passes its text on in two ways, when the focus leaves it and when the
 * data set is posted, and both go through the same validity check.
 */
#include "host/base/abort.h"
#include "host/base/scriptedprompter.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/dateeditplus.h"
#include "host/widgets/dbdateeditplus.h"
#include "widgetfixture.h"
#include "wire/datetime.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace host;

// The date edits: what a typed text means, the date in and out as day counts, the validity
// check on leaving, and the data-bound edit's way into and out of its field.
class TestDateEditPlus : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test function and around every row of a
    // data-driven one, so no text, hook or error carries over.
    void init();
    void cleanup();
    void typedTexts_data();
    void typedTexts();
    void setDateAndBack_data();
    void setDateAndBack();
    void weekdayAndColour();
    void dateChangedSignal();
    void leavingWithBadDateKeepsFocus();
    void leavingEmptyOrValidPasses();
    void calendarButtonTakesNoFocus();
    void boundShowsField();
    void boundTypingAutoEditsAndWritesOnLeave();
    void boundRefusedEditKeepsText();
    void boundPostWritesTypedDate();
    void boundPostRefusesBadDate();
    void boundEmptyClearsField();
    void boundCalendarPickAutoEdits();

private:
    void typeInto(QWidget *edit, const QString &digits);

    // Records the error messages instead of showing them, so a test can compare them as a list.
    ScriptedPrompter *prompts = nullptr;
    ScopedPrompter *scope = nullptr;
    QWidget *window = nullptr;
    TDateEditPlus *edit = nullptr;
    // A plain edit that gives the focus somewhere to go, so that a date edit can be left.
    QLineEdit *other = nullptr;
    TableDataSet *data = nullptr;
    DataSource *source = nullptr;
    TDBDateEditPlus *bound = nullptr;
};

void TestDateEditPlus::init()
{
    prompts = new ScriptedPrompter;
    scope = new ScopedPrompter(*prompts);
    data = new TableDataSet;
    data->addField({QStringLiteral("DTTESTE"), wire::FieldType::Date, 0});
    data->addField({QStringLiteral("NRTESPRDORIG"), wire::FieldType::String, 10});
    // The first record has a date and no origin number. The second has a null date and a number,
    // which the refused-edit test uses to tell the two apart.
    data->rows = {{wire::toDays(QDate(2004, 3, 1)), QString()},
                  {QVariant(), QStringLiteral("0000000001")}};
    data->open();
    source = new DataSource(data);
    window = new QWidget;
    auto *layout = new QVBoxLayout(window);
    edit = new TDateEditPlus(window);
    bound = new TDBDateEditPlus(window);
    bound->setDataSource(source);
    bound->setDataField(QStringLiteral("DTTESTE"));
    other = new QLineEdit(window);
    layout->addWidget(edit);
    layout->addWidget(bound);
    layout->addWidget(other);
    window->show();
    window->activateWindow();
    // Qt reports a focus widget only for an active window, so the focus checks depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void TestDateEditPlus::cleanup()
{
    // Runs against the order of creation: the widgets go before the source they are bound to, the
    // source before its data set, and the scope before the prompter it was given by reference.
    delete window;
    delete source;
    delete data;
    delete scope;
    delete prompts;
}

// Gives the target the focus, puts the cursor at the start and sends the keys. The mask
// overwrites, so typing "02" into 01/03/2004 changes just the day, and the separators need not be
// typed.
void TestDateEditPlus::typeInto(QWidget *target, const QString &digits)
{
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    if (auto *line = qobject_cast<QLineEdit *>(target))
        line->setCursorPosition(0);
    QTest::keyClicks(target, digits);
}

void TestDateEditPlus::typedTexts_data()
{
    QTest::addColumn<QString>("typed");
    // A null date in this column also means that GetDate has to give the same value as toDays of a
    // null date, which is how an unusable text reads as "no date".
    QTest::addColumn<QDate>("date"); // null: not a valid date
    QTest::addColumn<QString>("message");

    const QDate none;
    // An empty message means that CheckValidDate has to pass.
    const QString ok;
    QTest::newRow("leap day") << "29022004" << QDate(2004, 2, 29) << ok;
    QTest::newRow("no leap day") << "29022003" << none << "'29/02/2003' não é uma data válida.";
    QTest::newRow("31 February") << "31022004" << none << "'31/02/2004' não é uma data válida.";
    QTest::newRow("month 13") << "01132004" << none << "'01/13/2004' não é uma data válida.";
    QTest::newRow("day 0") << "00012004" << none << "'00/01/2004' não é uma data válida.";
    // The year 04 is taken as 2004.
    QTest::newRow("two-digit year") << "150304" << QDate(2004, 3, 15) << ok;
    // The message quotes the text with its separators but without the blanks still to be typed.
    QTest::newRow("half typed") << "1203" << none << "'12/03/' não é uma data válida.";
    QTest::newRow("three-digit year") << "1203200" << none << "'12/03/200' não é uma data válida.";
    // The mask drops both letters and the edit stays empty. Empty is not a valid date, yet the
    // check lets it pass without a message.
    QTest::newRow("letters refused") << "ab" << none << ok;
    // This is day 1, one after the zero that stands for an empty edit.
    QTest::newRow("first after epoch") << "31121899" << QDate(1899, 12, 31) << ok;
    QTest::newRow("far future") << "31129999" << QDate(9999, 12, 31) << ok;
}

void TestDateEditPlus::typedTexts()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    QFETCH(QString, message);
    typeInto(edit, typed);
    QCOMPARE(edit->IsDateValid(), date.isValid());
    QCOMPARE(wire::dateFromDays(edit->GetDate()), date);
    QCOMPARE(edit->GetDate(), wire::toDays(date));
    bool refused = false;
    // The check reports through the prompter and then throws Abort, so both the exception and the
    // message are looked at.
    try {
        edit->CheckValidDate();
    } catch (const Abort &) {
        refused = true;
    }
    QCOMPARE(refused, !message.isEmpty());
    // Comparing the whole list also catches a message given twice.
    QCOMPARE(prompts->errors(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestDateEditPlus::setDateAndBack_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("back");
    // Zero shows as an empty text and not as 30/12/1899, the day it would otherwise count.
    QTest::newRow("empty") << 0.0 << QString() << 0.0;
    const double march = wire::toDays(QDate(2004, 3, 1));
    QTest::newRow("date") << march << "01/03/2004" << march;
    QTest::newRow("time part dropped") << march + 0.75 << "01/03/2004" << march;
    // The fraction is cut toward zero, so -1.25 becomes day -1, 29/12/1899. Rounding down would
    // give -2, a day too early.
    QTest::newRow("before the epoch") << -1.25 << "29/12/1899" << -1.0;
}

void TestDateEditPlus::setDateAndBack()
{
    QFETCH(double, days);
    QFETCH(QString, shown);
    QFETCH(double, back);
    edit->SetDate(wire::toDays(QDate(2010, 5, 5))); // something to replace
    edit->SetDate(days);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->GetDate(), back);
    QCOMPARE(edit->isEmpty(), shown.isEmpty());
}

void TestDateEditPlus::weekdayAndColour()
{
    edit->SetDate(wire::toDays(QDate(2024, 1, 1))); // a Monday
    QCOMPARE(edit->NomeSemana(), QStringLiteral("Segunda"));
    QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::blue));
    edit->clear();
    // A lone day is no date, so the weekday name and the blue text must both go away.
    typeInto(edit, QStringLiteral("31"));
    QCOMPARE(edit->NomeSemana(), QString());
    QVERIFY(edit->palette().color(QPalette::Text) != QColor(Qt::blue));
}

void TestDateEditPlus::dateChangedSignal()
{
    QSignalSpy spy(edit, &TDateEditPlus::dateChanged);
    typeInto(edit, QStringLiteral("0503"));
    QCOMPARE(spy.count(), 0); // no date yet
    QTest::keyClicks(edit, QStringLiteral("2004"));
    // Looks at the last signal and not at the count, because the typing passes through 05/03/20,
    // which may already read as a date with a two-digit year.
    QCOMPARE(spy.last().at(0).toDouble(), wire::toDays(QDate(2004, 3, 5)));
    spy.clear();
    edit->setCursorPosition(0);
    // The 0 overwrites a 0 and leaves the date as it was, so only the 6 gives a signal.
    QTest::keyClicks(edit, QStringLiteral("06"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).toDouble(), wire::toDays(QDate(2004, 3, 6)));
    // With a digit missing there is no date any more, which is signalled as 0.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.last().at(0).toDouble(), 0.0);
    // A date set from code is signalled just like a typed one.
    edit->SetDate(wire::toDays(QDate(2004, 3, 6)));
    QCOMPARE(spy.count(), 3);
}

void TestDateEditPlus::leavingWithBadDateKeepsFocus()
{
    typeInto(edit, QStringLiteral("31022004"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edit);
    // One message for one attempt to leave, although the focus moves away and back.
    QCOMPARE(prompts->errors(), QStringList{QStringLiteral("'31/02/2004' não é uma data válida.")});
}

void TestDateEditPlus::leavingEmptyOrValidPasses()
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != edit);
    typeInto(edit, QStringLiteral("150304"));
    other->setFocus();
    QCOMPARE(QApplication::focusWidget(), other);
    QCOMPARE(edit->text(), QStringLiteral("15/03/2004")); // written out in full
    QVERIFY(prompts->errors().isEmpty());
}

void TestDateEditPlus::calendarButtonTakesNoFocus()
{
    other->setFocus();
    const auto buttons = edit->findChildren<QToolButton *>();
    QCOMPARE(buttons.size(), 1);
    // If the button took the focus, clicking it would count as leaving the edit and run the
    // validity check before a date could be picked.
    QCOMPARE(buttons.first()->focusPolicy(), Qt::NoFocus);
    QSignalSpy spy(edit, &TDateEditPlus::dateChanged);
    edit->calendarAction()->trigger();
    QCalendarWidget *calendar = edit->calendar();
    QVERIFY(calendar);
    // The pick is emitted directly, so the test does not depend on where the calendar draws its
    // days.
    emit calendar->clicked(QDate(2004, 3, 10));
    QCOMPARE(edit->GetDate(), wire::toDays(QDate(2004, 3, 10)));
    QCOMPARE(spy.count(), 1);
    // The pick closes the calendar, and calendar() gives null from then on.
    QVERIFY(!edit->calendar());
}

void TestDateEditPlus::boundShowsField()
{
    QCOMPARE(bound->text(), QStringLiteral("01/03/2004"));
    // The second record's date is null and must show as an empty edit, not as day zero.
    data->next();
    QCOMPARE(bound->text(), QString());
    data->prior();
    QCOMPARE(bound->GetDate(), wire::toDays(QDate(2004, 3, 1)));
}

void TestDateEditPlus::boundTypingAutoEditsAndWritesOnLeave()
{
    typeInto(bound, QStringLiteral("02"));
    QCOMPARE(data->state(), DataSetState::Edit);
    QCOMPARE(bound->text(), QStringLiteral("02/03/2004"));
    // Typed, not yet in the field.
    QCOMPARE(data->fieldByName(u"DTTESTE").asDate(), QDate(2004, 3, 1));
    other->setFocus();
    QCOMPARE(data->fieldByName(u"DTTESTE").asDate(), QDate(2004, 3, 2));
}

void TestDateEditPlus::boundRefusedEditKeepsText()
{
    // Runs before the data set enters its edit state. Throwing here keeps it in Browse, and the
    // silent abort leaves no message behind.
    data->BeforeEdit = [](DataSet &d) {
        if (!d.fieldByName(u"NRTESPRDORIG").asString().isEmpty())
            SilentAbort();
    };
    data->next(); // a copied test
    QSignalSpy edited(bound, &MaskEdit::valueEdited);
    typeInto(bound, QStringLiteral("01012004"));
    // The edit has to ask the data set before it changes its text, so not one of the eight keys
    // may count as an edit.
    QCOMPARE(edited.count(), 0);
    QCOMPARE(data->state(), DataSetState::Browse);
    QCOMPARE(bound->text(), QString());
    QVERIFY(prompts->errors().isEmpty());
}

void TestDateEditPlus::boundPostWritesTypedDate()
{
    // Overwrites day and month of 01/03/2004 and keeps the year, which gives 25/12/2004.
    typeInto(bound, QStringLiteral("2512"));
    data->post(); // the focus never left the edit
    QCOMPARE(data->state(), DataSetState::Browse);
    QCOMPARE(data->fieldByName(u"DTTESTE").asDate(), QDate(2004, 12, 25));
}

void TestDateEditPlus::boundPostRefusesBadDate()
{
    typeInto(bound, QStringLiteral("31022004"));
    // post collects the typed text first, so a bad date stops it before anything is stored, and
    // the record stays in Edit with the text there to be corrected.
    QVERIFY_THROWS_EXCEPTION(Abort, data->post());
    QCOMPARE(data->state(), DataSetState::Edit);
    QCOMPARE(bound->EditText(), QStringLiteral("31/02/2004"));
    QCOMPARE(prompts->errors(), QStringList{QStringLiteral("'31/02/2004' não é uma data válida.")});
    // Leaving refuses it as well.
    other->setFocus();
    QCOMPARE(QApplication::focusWidget(), bound);
}

void TestDateEditPlus::boundEmptyClearsField()
{
    bound->setFocus();
    bound->selectAll();
    QTest::keyClick(bound, Qt::Key_Delete);
    // Empty means that no digit is left, whatever separators the mask still shows.
    QVERIFY(bound->isEmpty());
    other->setFocus();
    // An emptied edit writes null to the field, which then reads as 0.0 when asked for a date.
    QVERIFY(data->fieldByName(u"DTTESTE").isNull());
    QCOMPARE(data->fieldByName(u"DTTESTE").asDateTime(), 0.0);
}

void TestDateEditPlus::boundCalendarPickAutoEdits()
{
    bound->calendarAction()->trigger();
    // A pick has to start the edit state by itself, as no key was pressed to do so.
    emit bound->calendar()->clicked(QDate(2005, 6, 7));
    QCOMPARE(data->state(), DataSetState::Edit);
    data->post();
    QCOMPARE(data->fieldByName(u"DTTESTE").asDate(), QDate(2005, 6, 7));
}

QTEST_MAIN(TestDateEditPlus)
#include "tst_dateeditplus.moc"
