/*
 * Drives a formatting toolbar bound to a QTextEdit by clicking its tools, and checks both the
 * resulting document and the state the tools show. Most tests build a Fixture, place the cursor or
 * a selection by position, press a tool and compare a text dump of the document. Control also runs
 * the other way: moving the cursor, changing the selection or making the editor read-only must
 * update the tools. The colour dialog is answered by a scripted prompter, queued before the click
 * that opens it.
 */
#include "../support/rtfdocdump.h"
#include "host/base/scriptedprompter.h"
#include "host/widgets/formatpanel.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using host::TFormatPanel;
using Tool = TFormatPanel::Tool;

// Lets QtTest carry a Tool in a data column, as styleOnSelection does.
Q_DECLARE_METATYPE(TFormatPanel::Tool)

// An editor under its toolbar, shown, as on the screen.
struct Fixture
{
    // Owns the panel and the editor, which are created as its children and so need no delete.
    QWidget window;
    TFormatPanel *panel;
    QTextEdit *editor;

    // The default text has 15 characters: "Olá" is 0 to 3, "mundo" 4 to 9 and "feliz" 10 to 15,
    // the positions used throughout the tests.
    explicit Fixture(const QString &text = QStringLiteral("Olá mundo feliz"))
    {
        auto *layout = new QVBoxLayout(&window);
        panel = new TFormatPanel(&window);
        editor = new QTextEdit(&window);
        // A fixed default font gives the font and size boxes a known value, DejaVu Sans 10, for
        // text that carries no font of its own.
        editor->document()->setDefaultFont(QFont("DejaVu Sans", 10));
        layout->addWidget(panel);
        layout->addWidget(editor);
        // setPlainText also clears the undo history, so a new fixture has nothing to undo.
        editor->setPlainText(text);
        panel->setEditor(editor);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the test window did not become active");
        editor->setFocus();
    }

    // Null for Font and Size, which are combo boxes; click() is therefore for the other tools.
    QToolButton *button(Tool tool) const { return qobject_cast<QToolButton *>(panel->tool(tool)); }
    void click(Tool tool) const { QTest::mouseClick(button(tool), Qt::LeftButton); }

    // The anchor goes to from and the cursor to to; equal values leave a bare cursor without
    // selection, which is how moveTo uses it.
    void select(int from, int to) const
    {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
    void moveTo(int position) const { select(position, position); }

    QTextCharFormat formatAt(int position) const
    {
        QTextCursor cursor(editor->document());
        cursor.setPosition(position + 1); // the format of the character before the cursor
        return cursor.charFormat();
    }
    // In the dump a mark such as <b> starts a run and <> returns to plain text, while {C} or
    // {disc:1} stands before a paragraph. A run that reaches the end of the text has no closing
    // <>.
    QString dump() const { return rtftest::dump(*editor->document()); }
};

class TestFormatPanel : public QObject
{
    Q_OBJECT

private slots:
    void toolsAndHintsInOrder();
    void styleOnSelection_data();
    void styleOnSelection();
    void styleWithoutSelectionAppliesToTyping();
    void alignment();
    void numbering();
    void fontAndSizeBoxesFollowCursor();
    void fontAndSizeChosen();
    void colorsThroughPrompter();
    void colorsCancelled();
    void clipboardAndUndo();
    void enabledSwitch();
    void readOnlyEditorIsNotChanged();
    void editorDestroyed();
};

// Checks the order on the toolbar by walking the layout, then the tools by their number, so both
// routes must agree on the hints.
void TestFormatPanel::toolsAndHintsInOrder()
{
    TFormatPanel panel;
    QStringList hints;
    for (int i = 0; i < panel.layout()->count(); ++i) {
        QWidget *widget = panel.layout()->itemAt(i)->widget();
        // Layout items that hold no widget, and widgets without a hint, are no tools and are
        // passed over.
        if (widget && !widget->toolTip().isEmpty())
            hints << widget->toolTip();
    }
    QCOMPARE(hints,
             QStringList({"Recortar", "Copiar", "Colar", "Voltar", "Fonte", "Tamanho", "Negrito",
                          "Itálico", "Sublinhado", "Alinhar à esquerda", "Alinhar centralizado",
                          "Alinhar à direita", "Numerador", "Cores"}));
    for (int tool = 0; tool < TFormatPanel::toolCount; ++tool) {
        QWidget *widget = panel.tool(static_cast<Tool>(tool));
        QVERIFY(widget);
        QCOMPARE(widget->toolTip(), TFormatPanel::hint(static_cast<Tool>(tool)));
        // The font and size boxes fail this cast and so are not asked for an icon.
        if (auto *button = qobject_cast<QToolButton *>(widget))
            QVERIFY2(!button->icon().isNull(), qPrintable(button->toolTip()));
    }
}

// The second column is the mark the dump gives the style, put into the expected text by the test.
void TestFormatPanel::styleOnSelection_data()
{
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<QString>("marked");
    QTest::newRow("bold") << TFormatPanel::Bold << "b";
    QTest::newRow("italic") << TFormatPanel::Italic << "i";
    QTest::newRow("underline") << TFormatPanel::Underline << "u";
}

// Select a word, press the tool: the word takes the style and the tool shows pressed; the cursor
// in plain text releases it, back in the word presses it again; pressed again, the style goes.
void TestFormatPanel::styleOnSelection()
{
    QFETCH(Tool, tool);
    QFETCH(QString, marked);
    Fixture f;
    f.select(4, 9); // "mundo"
    QVERIFY(!f.button(tool)->isChecked());

    f.click(tool);
    QCOMPARE(f.dump(), QString("Olá <%1>mundo<> feliz").arg(marked));
    QVERIFY(f.button(tool)->isChecked());
    // A mouse click on the tool must not take the focus from the text, or typing could not go on.
    QVERIFY(f.editor->hasFocus());

    // Position 2 lies in "Olá" and 7 inside "mundo", so the tool has to follow the format around
    // the cursor.
    f.moveTo(2);
    QVERIFY(!f.button(tool)->isChecked());
    f.moveTo(7);
    QVERIFY(f.button(tool)->isChecked());

    // moveTo dropped the selection; the word must be selected again for the style to be taken off
    // all of it.
    f.select(4, 9);
    f.click(tool);
    QCOMPARE(f.dump(), QString("Olá mundo feliz"));
    QVERIFY(!f.button(tool)->isChecked());
}

// With nothing selected, the tool sets the format of what is typed next and leaves the existing
// text alone.
void TestFormatPanel::styleWithoutSelectionAppliesToTyping()
{
    Fixture f;
    // Position 15 is the end of the text; the blank typed first is bold too, hence the mark before
    // it.
    f.moveTo(15);
    f.click(TFormatPanel::Bold);
    QVERIFY(f.button(TFormatPanel::Bold)->isChecked());
    QTest::keyClicks(f.editor, " novo");
    QCOMPARE(f.dump(), QString("Olá mundo feliz<b> novo"));
}

void TestFormatPanel::alignment()
{
    // The paragraphs begin at 0, 3 and 8, each line break taking one position.
    Fixture f("um\ndois\ntrês");
    QVERIFY(f.button(TFormatPanel::AlignLeft)->isChecked());

    f.moveTo(4); // in "dois"
    f.click(TFormatPanel::AlignCenter);
    QCOMPARE(f.dump(), QString("um\n{C}dois\ntrês"));
    QVERIFY(f.button(TFormatPanel::AlignCenter)->isChecked());
    // The alignment tools exclude each other: pressing one releases the one shown before.
    QVERIFY(!f.button(TFormatPanel::AlignLeft)->isChecked());

    f.moveTo(0);
    QVERIFY(f.button(TFormatPanel::AlignLeft)->isChecked());
    QVERIFY(!f.button(TFormatPanel::AlignCenter)->isChecked());

    // The selection covers the first and last paragraphs in part, yet alignment applies to whole
    // paragraphs, so all three change.
    f.select(1, 10); // from "um" into "três"
    f.click(TFormatPanel::AlignRight);
    QCOMPARE(f.dump(), QString("{R}um\n{R}dois\n{R}três"));
    QVERIFY(f.button(TFormatPanel::AlignRight)->isChecked());

    f.click(TFormatPanel::AlignLeft);
    // {L} is an alignment set on the paragraph, unlike the untouched text above, which has no
    // mark.
    QCOMPARE(f.dump(), QString("{L}um\n{L}dois\n{L}três"));
}

// The tool puts the touched paragraphs in one list, and pressed again takes them out.
void TestFormatPanel::numbering()
{
    Fixture f("um\ndois\ntrês");
    f.select(0, 5); // "um" and part of "dois"
    f.click(TFormatPanel::Numbering);
    QCOMPARE(f.dump(), QString("{disc:1}um\n{disc:1}dois\ntrês"));
    // Compares the list objects: both paragraphs must share one list, which the equal marks in the
    // dump would not prove.
    QCOMPARE(f.editor->document()->begin().textList(),
             f.editor->document()->begin().next().textList());
    QVERIFY(f.button(TFormatPanel::Numbering)->isChecked());

    // Position 9 is in "três", outside the list, and 1 is in "um", inside it.
    f.moveTo(9);
    QVERIFY(!f.button(TFormatPanel::Numbering)->isChecked());
    f.moveTo(1);
    QVERIFY(f.button(TFormatPanel::Numbering)->isChecked());

    // Touching part of each paragraph is enough to take both out of the list.
    f.select(1, 4);
    f.click(TFormatPanel::Numbering);
    QCOMPARE(f.dump(), QString("um\ndois\ntrês"));
    QVERIFY(!f.button(TFormatPanel::Numbering)->isChecked());

    // Undo brings the list back in one step.
    f.editor->undo();
    QCOMPARE(f.dump(), QString("{disc:1}um\n{disc:1}dois\ntrês"));
}

void TestFormatPanel::fontAndSizeBoxesFollowCursor()
{
    // Starts empty so that three runs with different formats can be inserted: 0 to 7 without a
    // font, 7 to 13 serif and 13 to 19 in a missing font.
    Fixture f("");
    QTextCursor cursor = f.editor->textCursor();
    cursor.insertText("padrão ", QTextCharFormat());
    QTextCharFormat serif;
    serif.setFontFamilies({"DejaVu Serif"});
    serif.setFontPointSize(14);
    cursor.insertText("serifa", serif);
    QTextCharFormat missing;
    missing.setFontFamilies({"Fonte Que Nao Existe"});
    cursor.insertText(" falta", missing);

    auto *fontBox = qobject_cast<QFontComboBox *>(f.panel->tool(TFormatPanel::Font));
    auto *sizeBox = qobject_cast<QComboBox *>(f.panel->tool(TFormatPanel::Size));
    // Position 9 is in the serif run, 2 in the plain run and 17 in the last one; a cursor takes
    // the format of the character before it.
    f.moveTo(9);
    QCOMPARE(fontBox->currentText(), QString("DejaVu Serif"));
    QCOMPARE(sizeBox->currentText(), QString("14"));
    f.moveTo(2);
    // The plain run names no font, so the boxes fall back to the document's default.
    QCOMPARE(fontBox->currentText(), QString("DejaVu Sans"));
    QCOMPARE(sizeBox->currentText(), QString("10"));
    f.moveTo(17);
    // A family that is not installed is still shown by the name the text asks for, not by its
    // substitute.
    QCOMPARE(fontBox->currentText(), QString("Fonte Que Nao Existe"));
    // Showing the format changed nothing.
    QCOMPARE(rtftest::dump(*f.editor->document(), rtftest::Fonts),
             QString("padrão <f=DejaVu Serif,pt=14>serifa<f=Fonte Que Nao Existe> falta"));
}

void TestFormatPanel::fontAndSizeChosen()
{
    Fixture f;
    auto *fontBox = qobject_cast<QFontComboBox *>(f.panel->tool(TFormatPanel::Font));
    auto *sizeBox = qobject_cast<QComboBox *>(f.panel->tool(TFormatPanel::Size));

    f.select(4, 9);
    fontBox->setCurrentFont(QFont("DejaVu Serif")); // as a pick in the list does
    QCOMPARE(rtftest::dump(*f.editor->document(), rtftest::Fonts),
             QString("Olá <f=DejaVu Serif>mundo<> feliz"));

    f.select(10, 15);
    // The focus leaves the editor, but the selection of "feliz" stays and is what the size applies
    // to.
    sizeBox->setFocus();
    // Typing then replaces the size shown in the box instead of adding digits to it.
    sizeBox->lineEdit()->selectAll();
    QTest::keyClicks(sizeBox, "18"); // a size of the list
    QTest::keyClick(sizeBox, Qt::Key_Return);
    QCOMPARE(rtftest::dump(*f.editor->document(), rtftest::Fonts),
             QString("Olá <f=DejaVu Serif>mundo<> <pt=18>feliz"));
    // Confirming the size hands the focus back to the text.
    QVERIFY(f.editor->hasFocus());

    f.select(0, 3);
    sizeBox->setFocus();
    sizeBox->lineEdit()->selectAll();
    QTest::keyClicks(sizeBox, "17"); // one the list lacks
    QTest::keyClick(sizeBox, Qt::Key_Return);
    QCOMPARE(rtftest::dump(*f.editor->document(), rtftest::Fonts),
             QString("<pt=17>Olá<> <f=DejaVu Serif>mundo<> <pt=18>feliz"));
    // One undo step per choice.
    f.editor->undo();
    QCOMPARE(rtftest::dump(*f.editor->document(), rtftest::Fonts),
             QString("Olá <f=DejaVu Serif>mundo<> <pt=18>feliz"));
}

// The dialog opens inside the click, so its answer has to be queued beforehand.
void TestFormatPanel::colorsThroughPrompter()
{
    Fixture f;
    host::ScriptedPrompter prompter;
    // Declared after the prompter and so destroyed before it, since the scope refers to it.
    host::ScopedPrompter scope(prompter);
    prompter.queueModal([](QDialog *dialog) {
        auto *colors = qobject_cast<QColorDialog *>(dialog);
        // Another kind of dialog is rejected, which leaves the text uncoloured and makes the last
        // comparison fail.
        if (!colors)
            return int(QDialog::Rejected);
        colors->setCurrentColor(QColor("#c00000"));
        return int(QDialog::Accepted);
    });
    f.select(4, 9);
    f.click(TFormatPanel::Colors);
    QCOMPARE(prompter.texts(host::ScriptedPrompter::Kind::Modal), QStringList{"Cores"});
    QCOMPARE(f.dump(), QString("Olá <fg=#c00000>mundo<> feliz"));
}

void TestFormatPanel::colorsCancelled()
{
    Fixture f;
    host::ScriptedPrompter prompter;
    host::ScopedPrompter scope(prompter);
    prompter.queueModal([](QDialog *dialog) {
        // A colour is picked before cancelling, to show that the choice is dropped and not applied
        // on the way out.
        if (auto *colors = qobject_cast<QColorDialog *>(dialog))
            colors->setCurrentColor(Qt::green);
        return int(QDialog::Rejected);
    });
    f.select(4, 9);
    f.click(TFormatPanel::Colors);
    // Proves that the dialog did appear; an unchanged text alone would also result from a click
    // that did nothing.
    QCOMPARE(prompter.prompts().size(), 1);
    QCOMPARE(f.dump(), QString("Olá mundo feliz"));
}

void TestFormatPanel::clipboardAndUndo()
{
    Fixture f;
    QVERIFY(!f.button(TFormatPanel::Cut)->isEnabled());
    QVERIFY(!f.button(TFormatPanel::Copy)->isEnabled());
    QVERIFY(!f.button(TFormatPanel::Undo)->isEnabled());

    // Takes the blank after "mundo" as well, so the cut leaves a single blank between the other
    // two words.
    f.select(4, 10);
    QVERIFY(f.button(TFormatPanel::Cut)->isEnabled());
    QVERIFY(f.button(TFormatPanel::Copy)->isEnabled());
    f.click(TFormatPanel::Copy);
    QCOMPARE(QApplication::clipboard()->text(), QString("mundo "));
    f.click(TFormatPanel::Cut);
    QCOMPARE(f.editor->toPlainText(), QString("Olá feliz"));
    QVERIFY(f.button(TFormatPanel::Undo)->isEnabled());

    // The shortened text has 9 characters, so this is its end and the paste lands after "feliz".
    f.moveTo(9);
    QVERIFY(f.button(TFormatPanel::Paste)->isEnabled());
    f.click(TFormatPanel::Paste);
    QCOMPARE(f.editor->toPlainText(), QString("Olá felizmundo "));

    // Paste and cut are one undo step each: the first undo removes the pasted text, the second
    // restores the cut word.
    f.click(TFormatPanel::Undo);
    QCOMPARE(f.editor->toPlainText(), QString("Olá feliz"));
    f.click(TFormatPanel::Undo);
    QCOMPARE(f.editor->toPlainText(), QString("Olá mundo feliz"));
}

void TestFormatPanel::enabledSwitch()
{
    Fixture f;
    f.select(4, 9);
    f.panel->setButtonsEnabled(false);
    QVERIFY(!f.panel->buttonsEnabled());
    for (int tool = 0; tool < TFormatPanel::toolCount; ++tool)
        QVERIFY2(!f.panel->tool(static_cast<Tool>(tool))->isEnabled(),
                 qPrintable(TFormatPanel::hint(static_cast<Tool>(tool))));
    // The disabled tool swallows the click, so the selection stays plain.
    f.click(TFormatPanel::Bold);
    QCOMPARE(f.dump(), QString("Olá mundo feliz"));

    f.panel->setButtonsEnabled(true);
    // Starts at Font because the tools numbered below it also depend on the editor's state; Cut,
    // for one, needs a selection and is checked by itself.
    for (int tool = TFormatPanel::Font; tool < TFormatPanel::toolCount; ++tool)
        QVERIFY(f.panel->tool(static_cast<Tool>(tool))->isEnabled());
    QVERIFY(f.button(TFormatPanel::Cut)->isEnabled()); // there is a selection
    f.click(TFormatPanel::Bold);
    QCOMPARE(f.dump(), QString("Olá <b>mundo<> feliz"));
}

// Tools that would change the text are disabled as soon as the editor turns read-only, while Copy,
// which just reads it, stays enabled.
void TestFormatPanel::readOnlyEditorIsNotChanged()
{
    Fixture f;
    f.select(4, 9);
    f.editor->setReadOnly(true);
    QVERIFY(!f.button(TFormatPanel::Bold)->isEnabled());
    QVERIFY(!f.button(TFormatPanel::Cut)->isEnabled());
    QVERIFY(!f.button(TFormatPanel::Paste)->isEnabled());
    QVERIFY(f.button(TFormatPanel::Copy)->isEnabled());
    // Calls click() on the button itself rather than sending a mouse event; a disabled button
    // ignores that too.
    f.button(TFormatPanel::Numbering)->click();
    QCOMPARE(f.dump(), QString("Olá mundo feliz"));
    // The tool must not show pressed for a list that was not made.
    QVERIFY(!f.button(TFormatPanel::Numbering)->isChecked());

    f.editor->setReadOnly(false);
    QVERIFY(f.button(TFormatPanel::Bold)->isEnabled());
}

// The panel outlives its editor here: it must forget the pointer and disable its tools.
void TestFormatPanel::editorDestroyed()
{
    TFormatPanel panel;
    // The test keeps ownership, so it can destroy the editor while the panel still refers to it.
    auto editor = std::make_unique<QTextEdit>();
    panel.setEditor(editor.get());
    QVERIFY(panel.tool(TFormatPanel::Bold)->isEnabled());
    editor.reset();
    QVERIFY(!panel.editor());
    QVERIFY(!panel.tool(TFormatPanel::Bold)->isEnabled());
    // The point is that this returns: the click must not reach the editor that is gone.
    qobject_cast<QToolButton *>(panel.tool(TFormatPanel::Bold))->click();
}

QTEST_MAIN(TestFormatPanel)
#include "tst_formatpanel.moc"
