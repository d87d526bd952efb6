/*
 * Drives a rich text editor bound to a dataset field with Qt key, input method, drag and mouse
 * events, then compares what the editor shows, what the field holds and the state of the dataset.
 * A change made while browsing must first get the dataset into edit or insert; the text reaches
 * the field at the post, and a cancel brings the stored note back. Notes are written as HTML,
 * stored as RTF and compared as short dump strings, so most checks look at text and formatting and
 * not at bytes. Apart from the default font test, the tests build their own Fixture, so no dataset
 * or window is shared between them.
 */
#include "../support/rtfdocdump.h"
#include "host/base/abort.h"
#include "host/base/scriptedprompter.h"
#include "host/dataset/datasource.h"
#include "host/widgets/dbrichedit.h"
#include "host/widgets/formatpanel.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"
#include "widgetfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

using namespace host;
using rtf::RtfReader;
using rtf::RtfWriter;
using Tool = TFormatPanel::Tool;

namespace {

// Goes through a throwaway document, so a test can state its note in short HTML while the field
// receives RTF bytes.
QByteArray rtfOf(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return RtfWriter::write(document);
}

// Reads the bytes into a fresh document, so a stored note can be compared with the dump of the
// editor's own document. In the dump a tag opens a format, "<>" goes back to plain text, and a
// format still open at the end is not closed: "Olá <b>mundo".
QString dumpOf(const QByteArray &rtf)
{
    QTextDocument document;
    RtfReader::read(rtf, &document);
    return rtftest::dump(document);
}

// The two notes differ in text and in the place and kind of their formatting, so showing the wrong
// record cannot pass a comparison.
const QByteArray firstNote = rtfOf("Olá <b>mundo</b>");
const QByteArray secondNote = rtfOf("<i>Segunda</i> nota");

// A one-field note dataset under an editor with its toolbar, shown and focused, as on the page.
struct Fixture
{
    ScriptedPrompter prompts;
    // Keeps working with the prompter above it, so that one has to be declared first: members are
    // destroyed in reverse order.
    ScopedPrompter scope{prompts};
    TableDataSet notes;
    DataSource source;
    // Declared after the dataset and the source, so it is destroyed before them and takes the
    // panel and editor with it while both still exist.
    QWidget window;
    // Panel and editor are children of the window, which deletes them; the fixture must not.
    TFormatPanel *panel;
    TDBRichEdit *editor;
    // Raised by the guards that refusedChangeLeavesEverything_data installs, to prove that the
    // dataset was really asked.
    int refusals = 0;

    // Takes one note for each record; an empty list gives an open dataset without records, where a
    // change has to insert.
    explicit Fixture(const QList<QByteArray> &rowNotes)
    {
        notes.addField({"NRTESTEPROD", wire::FieldType::String, 10});
        notes.addField({"DSOBSTEST", wire::FieldType::Blob, 0});
        QList<QVariantList> rows;
        // The key comes from the number of rows already there: the first note gets "0000000001",
        // the second "0000000002".
        for (const QByteArray &note : rowNotes)
            rows << QVariantList{QString::number(rows.size() + 1).rightJustified(10, '0'), note};
        notes.load(rows);
        source.setDataSet(&notes);

        auto *layout = new QVBoxLayout(&window);
        panel = new TFormatPanel(&window);
        editor = new TDBRichEdit(&window);
        // Replaces the Arial 10 the editor starts with; newNoteInTheNotesFont checks that default
        // on an editor built without the fixture.
        editor->document()->setDefaultFont(QFont("DejaVu Sans", 10));
        layout->addWidget(panel);
        layout->addWidget(editor);
        editor->setDataSource(&source);
        editor->setDataField("DSOBSTEST");
        panel->setEditor(editor);
        window.resize(500, 300);
        window.show();
        window.activateWindow();
        // Keyboard focus only takes hold in an active window, so the wait comes before setFocus. A
        // timeout gives a warning and the test still runs.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the test window did not become active");
        editor->setFocus();
    }

    // Gives the field of the current record, so its result changes when the dataset moves.
    Field &note() const { return notes.fieldByName("DSOBSTEST"); }
    QString shown() const { return rtftest::dump(*editor->document()); }
    QString stored() const { return dumpOf(note().asBytes()); }
    // The cast gives null for a tool that is no QToolButton, so ask only for tools that are
    // buttons.
    QToolButton *button(Tool tool) const { return qobject_cast<QToolButton *>(panel->tool(tool)); }
    // A disabled button ignores the mouse, so in browse a click on a tool that waits for the edit
    // changes nothing.
    void click(Tool tool) const { QTest::mouseClick(button(tool), Qt::LeftButton); }
    // Positions count characters of the document. The first becomes the anchor and the second the
    // cursor: 4 to 7 in "abc def" selects "def".
    void select(int from, int to) const
    {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
    void toEnd() const { editor->moveCursor(QTextCursor::End); }
    // Delivers finished text the way an input method does, without any key event, so it tests a
    // path that key handling alone would not cover.
    void commit(const QString &text) const
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(editor, &event);
    }
    // A text dragged in from elsewhere and dropped at the start of the note.
    void drop(const QString &text) const
    {
        QMimeData data;
        data.setText(text);
        // Near the top left corner of the viewport, so the drop position falls before the first
        // character.
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The viewport gets the events, not the editor: a scroll area receives its drag and drop
        // through that child.
        QCoreApplication::sendEvent(editor->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor->viewport(), &move);
        // Qt offers a drop only where the drag was accepted. Sending it regardless would test a
        // case that a user cannot produce.
        if (!move.isAccepted())
            return;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(editor->viewport(), &dropped);
    }
};

using Action = std::function<void(Fixture &)>;

} // namespace

// Lets a test table carry the lambdas as a column. The macro has to stand outside any namespace,
// hence its place after the closing brace.
Q_DECLARE_METATYPE(Action)

class TestDBRichEdit : public QObject
{
    Q_OBJECT

private slots:
    void followsTheRecord();
    void typingInBrowseEditsAndPostStoresRtf();
    // QTest calls a slot ending in _data to fill the table, then runs the slot of the same name
    // once for each row.
    void changeInBrowseStartsEdit_data();
    void changeInBrowseStartsEdit();
    void refusedChangeLeavesEverything_data();
    void refusedChangeLeavesEverything();
    void cancelBringsBackStoredNote();
    void typingIntoEmptyDataSetInserts();
    void newNoteInTheNotesFont();
    void unchangedNoteIsNotRewritten();
    void failedPostKeepsChanges();
    void toolbarFollowsEditState();
    void toolbarBoldOnSelectionIsStored();
    void blankNote_data();
    void blankNote();
};

// Takes the editor through each way its record can change without the user typing: moving,
// loading, closing, and switching the source off and on.
void TestDBRichEdit::followsTheRecord()
{
    Fixture f({firstNote, secondNote});
    QCOMPARE(f.shown(), QString("Olá <b>mundo"));
    f.notes.next();
    QCOMPARE(f.shown(), QString("<i>Segunda<> nota"));
    f.notes.prior();
    QCOMPARE(f.shown(), QString("Olá <b>mundo"));
    QVERIFY(!f.editor->document()->isModified());
    QVERIFY(f.editor->isReadOnly()); // browse: only a change the dataset agrees to

    // A load replaces the records under the editor, which must show the new current one without
    // any move.
    f.notes.load({{"0000000009", rtfOf("Nova carga")}});
    QCOMPARE(f.shown(), QString("Nova carga"));
    // With no record there is nothing to show, and the previous note must not stay behind.
    f.notes.load({});
    QCOMPARE(f.shown(), QString());
    f.notes.load({{"0000000009", secondNote}});
    f.notes.close();
    QCOMPARE(f.shown(), QString());
    QVERIFY(f.editor->isReadOnly());
    f.notes.open();
    // The dataset is open again here, so the empty editor can only come from the disabled source.
    // Enabling it shows the row that was loaded before the close.
    f.source.setEnabled(false);
    QCOMPARE(f.shown(), QString());
    QVERIFY(f.editor->isReadOnly());
    f.source.setEnabled(true);
    QCOMPARE(f.shown(), QString("<i>Segunda<> nota"));
    QVERIFY(f.prompts.prompts().isEmpty());
}

// Follows one note from the first key typed in browse to the stored RTF and back into the editor.
void TestDBRichEdit::typingInBrowseEditsAndPostStoresRtf()
{
    Fixture f({firstNote, secondNote});
    f.toEnd();
    // The first key has to start the edit and still be typed itself, otherwise the leading blank
    // would be missing from the dump.
    QTest::keyClicks(f.editor, " novo");
    QCOMPARE(f.notes.state(), DataSetState::Edit);
    QVERIFY(!f.editor->isReadOnly());
    QVERIFY(f.editor->isTextPending());
    QCOMPARE(f.stored(), QString("Olá <b>mundo")); // nothing in the field before the post
    // The new paragraph goes on in bold, as the typed text takes the format before the cursor. The
    // dump opens formats anew in each paragraph, hence the second "<b>" expected below.
    QTest::keyClick(f.editor, Qt::Key_Return);
    QTest::keyClicks(f.editor, "fim");

    // 18 at this point: 14 characters in "Olá mundo novo", one for the paragraph break and 3 in
    // "fim". An editor that reloaded its text at the post would lose this position.
    const int cursor = f.editor->textCursor().position();
    f.notes.post();
    QCOMPARE(f.notes.state(), DataSetState::Browse);
    QVERIFY(RtfReader::isRtf(f.note().asBytes()));
    QCOMPARE(f.stored(), QString("Olá <b>mundo novo\n<b>fim"));
    QVERIFY(!f.editor->isTextPending());
    QVERIFY(f.editor->isReadOnly());
    // The stored note is the note on show: the cursor stays where the user left it.
    QCOMPARE(f.editor->textCursor().position(), cursor);
    QCOMPARE(f.shown(), QString("Olá <b>mundo novo\n<b>fim"));

    // Leaving the record and coming back makes the editor load the note from the field, so this
    // compares the stored text and not what was left on the screen.
    f.notes.next();
    f.notes.prior();
    QCOMPARE(f.shown(), QString("Olá <b>mundo novo\n<b>fim"));
}

// Each row is one way to change a note while browsing. The cursor is still at the start, so added
// text lands before "Olá" and Delete takes the "O".
void TestDBRichEdit::changeInBrowseStartsEdit_data()
{
    QTest::addColumn<Action>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typing") << Action([](Fixture &f) { QTest::keyClicks(f.editor, "Ah, "); })
                            << "Ah, Olá <b>mundo";
    QTest::newRow("enter") << Action([](Fixture &f) { QTest::keyClick(f.editor, Qt::Key_Return); })
                           << "\nOlá <b>mundo";
    QTest::newRow("delete") << Action([](Fixture &f) { QTest::keyClick(f.editor, Qt::Key_Delete); })
                            << "lá <b>mundo";
    // The shortcut and the direct call of paste() in the next row are separate ways in, and both
    // have to start the edit.
    QTest::newRow("paste key") << Action([](Fixture &f) {
        QApplication::clipboard()->setText("colado ");
        QTest::keySequence(f.editor, QKeySequence::Paste);
    }) << "colado Olá <b>mundo";
    QTest::newRow("paste") << Action([](Fixture &f) {
        QApplication::clipboard()->setText("colado ");
        f.editor->paste();
    }) << "colado Olá <b>mundo";
    QTest::newRow("input method") << Action([](Fixture &f) { f.commit("ã"); }) << "ãOlá <b>mundo";
    QTest::newRow("drop") << Action([](Fixture &f) { f.drop("solto "); }) << "solto Olá <b>mundo";
}

void TestDBRichEdit::changeInBrowseStartsEdit()
{
    QFETCH(Action, change);
    QFETCH(QString, expected);
    Fixture f({firstNote});
    change(f);
    QCOMPARE(f.notes.state(), DataSetState::Edit);
    QCOMPARE(f.shown(), expected);
    // The change is checked twice, in the editor before the post and in the field after it, to
    // catch text that is shown but not saved.
    f.notes.post();
    QCOMPARE(f.stored(), expected);
    QVERIFY(f.prompts.prompts().isEmpty());
}

// Each row prepares a reason why the note cannot be changed; the test then tries its whole list of
// changes against it.
void TestDBRichEdit::refusedChangeLeavesEverything_data()
{
    QTest::addColumn<Action>("setup");
    QTest::addColumn<bool>("withNote");
    QTest::addColumn<bool>("guarded"); // a guard of the dataset is asked, and refuses
    // A copied test: its note may be read, never written.
    QTest::newRow("before edit refuses") << Action([](Fixture &f) {
        // Counts first, because SilentAbort leaves the handler by an exception. The handler is
        // held by the fixture's own dataset, so the captured reference stays valid.
        f.notes.BeforeEdit = [&f](DataSet &) {
            ++f.refusals;
            SilentAbort();
        };
    }) << true << true;
    // Without a record a change asks for an insert and not an edit, so this row starts without a
    // note and guards the other event.
    QTest::newRow("before insert refuses") << Action([](Fixture &f) {
        f.notes.BeforeInsert = [&f](DataSet &) {
            ++f.refusals;
            SilentAbort();
        };
    }) << false << true;
    // This row and the two after it install no handler, so there are no refusals to count and
    // "guarded" is false.
    QTest::newRow("data source disabled")
        << Action([](Fixture &f) { f.source.setEnabled(false); }) << true << false;
    QTest::newRow("dataset closed") << Action([](Fixture &f) { f.notes.close(); }) << true << false;
    QTest::newRow("field read-only")
        << Action([](Fixture &f) { f.note().setReadOnly(true); }) << true << false;
}

void TestDBRichEdit::refusedChangeLeavesEverything()
{
    QFETCH(Action, setup);
    QFETCH(bool, withNote);
    QFETCH(bool, guarded);
    Fixture f(withNote ? QList<QByteArray>{firstNote} : QList<QByteArray>{});
    setup(f);
    // The snapshot is taken after the setup, since the setup itself may change the picture: a
    // disabled source or a closed dataset already empties the editor.
    const QString shown = f.shown();
    const DataSetState state = f.notes.state();
    // The field and the record count are read only while the dataset is open, as one row closes
    // it.
    const QByteArray stored = f.notes.isActive() ? f.note().asBytes() : QByteArray();
    const int records = f.notes.isActive() ? f.notes.recordCount() : 0;
    // Gives the pastes something to insert, and doubles as a marker: a cut that got through would
    // replace this text.
    QApplication::clipboard()->setText("colado");

    // The changes run one after another on the same fixture. That works because each must leave
    // everything as it was, so the next starts from the same state.
    const QList<std::pair<const char *, Action>> changes = {
        {"typing", [](Fixture &f) { QTest::keyClicks(f.editor, "abc"); }},
        {"enter", [](Fixture &f) { QTest::keyClick(f.editor, Qt::Key_Return); }},
        {"backspace",
         [](Fixture &f) {
             f.toEnd();
             QTest::keyClick(f.editor, Qt::Key_Backspace);
         }},
        {"delete", [](Fixture &f) { QTest::keyClick(f.editor, Qt::Key_Delete); }},
        {"paste key", [](Fixture &f) { QTest::keySequence(f.editor, QKeySequence::Paste); }},
        {"paste", [](Fixture &f) { f.editor->paste(); }},
        {"cut key",
         [](Fixture &f) {
             // A cut without a selection would do nothing anyway and prove nothing.
             f.editor->selectAll();
             QTest::keySequence(f.editor, QKeySequence::Cut);
         }},
        {"input method", [](Fixture &f) { f.commit("ã"); }},
        {"drop", [](Fixture &f) { f.drop("solto"); }},
        {"toolbar bold",
         [](Fixture &f) {
             f.editor->selectAll();
             f.click(Tool::Bold);
         }},
        {"toolbar centre", [](Fixture &f) { f.click(Tool::AlignCenter); }},
        {"toolbar numbering", [](Fixture &f) { f.click(Tool::Numbering); }},
        {"toolbar paste", [](Fixture &f) { f.click(Tool::Paste); }},
        {"toolbar cut",
         [](Fixture &f) {
             f.editor->selectAll();
             f.click(Tool::Cut);
         }},
    };
    for (const auto &[name, change] : changes) {
        change(f);
        // Names the change in the failure message, since the checks in the loop are the same for
        // all of them.
        const QByteArray what = name;
        QVERIFY2(f.shown() == shown, what);
        QVERIFY2(!f.editor->document()->isModified(), what);
        QVERIFY2(!f.editor->isTextPending(), what);
        QVERIFY2(f.notes.state() == state, what);
        if (f.notes.isActive()) {
            QVERIFY2(f.note().asBytes() == stored, what);
            QVERIFY2(f.notes.recordCount() == records, what);
        }
    }
    QCOMPARE(f.prompts.prompts().size(), 0); // refused without a word
    // Three letters, enter, two pastes, one input method text and one drop make eight when each
    // asks once. Backspace, delete and cut may add to it, but have nothing to remove in the row
    // without a note.
    if (guarded)
        QVERIFY(f.refusals >= 8); // every key, paste, input and drop asked the dataset
    QCOMPARE(QApplication::clipboard()->text(), QString("colado")); // nothing was cut
}

// Covers a cancelled edit, which returns to the stored note, and a cancelled insert, which returns
// to no record at all.
void TestDBRichEdit::cancelBringsBackStoredNote()
{
    Fixture f({firstNote, secondNote});
    // With all text selected the typing replaces the whole note, so nothing of the old text is
    // left in the editor and it can only come back from the field.
    f.editor->selectAll();
    QTest::keyClicks(f.editor, "tudo trocado");
    QCOMPARE(f.editor->toPlainText(), QString("tudo trocado"));
    f.notes.cancel();
    QCOMPARE(f.notes.state(), DataSetState::Browse);
    QCOMPARE(f.shown(), QString("Olá <b>mundo"));
    QVERIFY(!f.editor->document()->isModified());
    QVERIFY(f.editor->isReadOnly());

    // Cancelling a note typed into a test without one empties the editor again.
    f.notes.load({});
    QTest::keyClicks(f.editor, "rascunho");
    QCOMPARE(f.notes.state(), DataSetState::Insert);
    f.notes.cancel();
    QCOMPARE(f.shown(), QString());
    // The record begun by the typing must go as well, not only its text.
    QCOMPARE(f.notes.recordCount(), 0);
}

void TestDBRichEdit::typingIntoEmptyDataSetInserts()
{
    Fixture f({});
    // Typing fills only the note, so the key of the new record is supplied at the last moment,
    // just before the post.
    f.notes.BeforePost = [](DataSet &d) { d.fieldByName("NRTESTEPROD").setAsString("0000000042"); };
    QVERIFY(f.editor->isReadOnly());
    QTest::keyClicks(f.editor, "Primeira nota");
    QCOMPARE(f.notes.state(), DataSetState::Insert);
    QCOMPARE(f.shown(), QString("Primeira nota"));
    f.notes.post();
    QCOMPARE(f.notes.recordCount(), 1);
    QCOMPARE(f.notes.fieldByName("NRTESTEPROD").asString(), QString("0000000042"));
    QCOMPARE(f.stored(), QString("Primeira nota"));
    QCOMPARE(f.shown(), QString("Primeira nota"));
}

// A new note starts in the font of the notes stored before it, whatever the screen's font.
void TestDBRichEdit::newNoteInTheNotesFont()
{
    // Built without the fixture, which would set a default font of its own and hide the one
    // checked here.
    QWidget window;
    // Differs from the expected font in both family and size, so an editor that took over its
    // parent's font would fail.
    window.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    auto *editor = new TDBRichEdit(&window);
    window.show();
    QCOMPARE(editor->document()->defaultFont().family(), QStringLiteral("Arial"));
    QCOMPARE(editor->document()->defaultFont().pointSize(), 10);
    editor->setPlainText(QStringLiteral("Nova"));
    const QByteArray rtf = rtf::RtfWriter::write(*editor->document());
    // RTF gives font sizes in half points, so 10 points are written as \fs20.
    QVERIFY2(rtf.contains(" Arial;") && rtf.contains("\\fs20"), rtf.constData());
}

void TestDBRichEdit::unchangedNoteIsNotRewritten()
{
    // A note as an older editor wrote it: only a change may rewrite it.
    const QByteArray old =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Nota antiga\\par}";
    Fixture f({old});
    QCOMPARE(f.shown(), QString("Nota antiga"));
    // Starts the edit without touching the text, so the following post has nothing of the note to
    // save.
    QVERIFY(f.source.edit()); // the change command
    QVERIFY(!f.editor->isReadOnly());
    f.notes.post();
    // Compares bytes and not dumps: a note that had been rewritten could still dump to the same
    // text.
    QCOMPARE(f.note().asBytes(), old);

    QVERIFY(f.source.edit());
    f.toEnd();
    // Takes the last "a" of "antiga" away and types it again. The text ends up equal, but it
    // counts as a change and the note is written anew.
    QTest::keyClick(f.editor, Qt::Key_Backspace);
    QTest::keyClicks(f.editor, "a"); // the same text, typed again
    f.notes.post();
    QVERIFY(f.note().asBytes() != old);
    QCOMPARE(f.stored(), QString("Nota antiga"));
}

// A post stopped by the dataset must leave the user in the edit with the text intact, ready to go
// on typing and post again.
void TestDBRichEdit::failedPostKeepsChanges()
{
    Fixture f({firstNote});
    bool refuse = true;
    // Holds "refuse" by reference, so the same handler lets the second post through once the flag
    // is cleared.
    f.notes.BeforePost = [&](DataSet &) {
        if (refuse)
            SilentAbort();
    };
    f.toEnd();
    QTest::keyClicks(f.editor, "!");
    QVERIFY_THROWS_EXCEPTION(Abort, f.notes.post());
    QCOMPARE(f.notes.state(), DataSetState::Edit);
    QCOMPARE(f.shown(), QString("Olá <b>mundo!"));
    QVERIFY(!f.editor->isReadOnly());
    // Lands after the "!" only if the failed post kept both the text and the cursor.
    QTest::keyClicks(f.editor, "?");
    refuse = false;
    f.notes.post();
    QCOMPARE(f.stored(), QString("Olá <b>mundo!?"));
}

void TestDBRichEdit::toolbarFollowsEditState()
{
    Fixture f({firstNote});
    // The selection is the same in browse and in edit, so a tool that changes between the two does
    // so because of the dataset state.
    f.editor->selectAll();
    // Browsing, the tools that change the note wait for the edit; copy does not.
    QVERIFY(!f.button(Tool::Bold)->isEnabled());
    QVERIFY(!f.button(Tool::Paste)->isEnabled());
    QVERIFY(f.button(Tool::Copy)->isEnabled());
    QVERIFY(f.source.edit());
    QVERIFY(f.button(Tool::Bold)->isEnabled());
    QVERIFY(f.button(Tool::Cut)->isEnabled());
    f.notes.post();
    QVERIFY(!f.button(Tool::Bold)->isEnabled());
}

// Formats parts of a note that is still being inserted, then checks that the same formats come
// back from the stored RTF.
void TestDBRichEdit::toolbarBoldOnSelectionIsStored()
{
    Fixture f({});
    QTest::keyClicks(f.editor, "abc def");
    f.select(4, 7);
    f.click(Tool::Bold);
    QVERIFY(f.button(Tool::Bold)->isChecked());
    // After the bold "def" the cursor would go on typing in bold, so the click that follows
    // switches it off and " ghi" stays plain.
    f.toEnd();
    f.click(Tool::Bold); // bold off for what comes next
    QTest::keyClicks(f.editor, " ghi");
    f.select(0, 3);
    f.click(Tool::Italic);
    QCOMPARE(f.shown(), QString("<i>abc<> <b>def<> ghi"));
    f.notes.post();
    QCOMPARE(f.stored(), QString("<i>abc<> <b>def<> ghi"));
}

// A note is blank when it holds no visible character, whatever paragraphs or formats it has. One
// letter among blanks is enough to end that.
void TestDBRichEdit::blankNote_data()
{
    QTest::addColumn<QByteArray>("note");
    QTest::addColumn<bool>("blank");
    QTest::newRow("no note") << QByteArray() << true;
    QTest::newRow("empty RTF") << rtfOf("") << true;
    QTest::newRow("blanks") << rtfOf("   ") << true;
    QTest::newRow("tabs and paragraphs") << rtfOf("<p>\t </p><p> </p><p></p>") << true;
    QTest::newRow("bold blanks") << rtfOf("<b>  </b>") << true;
    QTest::newRow("one letter") << rtfOf("  x ") << false;
    // Bytes that are not RTF still count as text, so such a note is not blank.
    QTest::newRow("plain text note") << QByteArray("texto") << false;
}

void TestDBRichEdit::blankNote()
{
    QFETCH(QByteArray, note);
    QFETCH(bool, blank);
    Fixture f({note});
    QCOMPARE(f.editor->isBlank(), blank);
    // What the user types counts at once, before any post.
    QTest::keyClicks(f.editor, blank ? "  " : "");
    // Two typed blanks leave a blank note blank. The rows with text type nothing here and only
    // repeat the check.
    QCOMPARE(f.editor->isBlank(), blank);
    // Whatever the row began with, its text is replaced by one letter and then removed, so the
    // answer must go to false and back to true without a post.
    f.editor->selectAll();
    QTest::keyClicks(f.editor, "a");
    QVERIFY(!f.editor->isBlank());
    QTest::keyClick(f.editor, Qt::Key_Backspace);
    QVERIFY(f.editor->isBlank());
}

// Widgets need a QApplication, which this macro creates. The moc file is included below because
// the test class is declared in a source file and not in a header.
QTEST_MAIN(TestDBRichEdit)
#include "tst_dbrichedit.moc"
