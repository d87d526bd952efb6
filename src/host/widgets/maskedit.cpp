/*
 * Edits text through a mask, with the line edit underneath only showing the result. With a mask,
 * m_content holds one character per mask position, a blank standing for an empty place, and a
 * change alters m_content, calls render to show it, then noteValue to announce it. The order
 * matters: noteValue reads the value from m_content, and render resets the modified flag. Without
 * a mask QLineEdit does the editing and its signals feed noteValue.
 */
#include "host/widgets/maskedit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace host {

bool isEditingKey(const QKeyEvent *event)
{
    // Cut and Paste usually carry Control, so they are matched before the modifier test below
    // turns such keys away.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::DeleteStartOfWord) ||
        event->matches(QKeySequence::DeleteEndOfWord))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

MaskEdit::MaskEdit(QWidget *parent) : QLineEdit(parent)
{
    // Without a mask the line edit's own signals carry the value.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!masked() && !m_rendering)
            noteValue(false);
    });
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!masked() && !m_rendering)
            noteValue(true);
    });
}

void MaskEdit::setEditMask(const QString &definition)
{
    // Read before the mask changes, since text() goes through m_mask: the old mask takes the value
    // out, the new one puts it in.
    const QString stored = text();
    m_mask = EditMask(definition);
    if (masked()) {
        m_content = m_mask.contentFromStored(stored);
        render(0);
    } else {
        m_content.clear();
        m_rendering = true;
        QLineEdit::setText(stored);
        m_rendering = false;
    }
    noteValue(false);
}

// QLineEdit::text is not virtual, so a call through a QLineEdit pointer gets the shown text,
// literals included, not this stored form.
QString MaskEdit::text() const
{
    return masked() ? m_mask.storedText(m_content) : QLineEdit::text();
}

bool MaskEdit::isComplete() const
{
    return !masked() || m_mask.isComplete(m_content);
}

void MaskEdit::setText(const QString &text)
{
    if (!masked()) {
        QLineEdit::setText(text);
        return;
    }
    m_content = m_mask.contentFromStored(text);
    render(0);
    noteValue(false);
}

// Hides QLineEdit::clear, which would empty the shown text and leave m_content as it was.
void MaskEdit::clear()
{
    setText(QString());
}

// QLineEdit::setText moves the cursor to the end and clears the modified flag, so the cursor is
// set after it and the flag later, in noteValue.
void MaskEdit::render(int cursor)
{
    m_rendering = true;
    QLineEdit::setText(m_mask.displayText(m_content));
    setCursorPosition(cursor);
    m_rendering = false;
}

// Compares with the last value announced, so a redraw of the same value emits nothing. m_value is
// updated before the signals, so a slot that calls back in here finds the new value already known.
void MaskEdit::noteValue(bool edited)
{
    const QString value = text();
    if (edited)
        setModified(true);
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(value);
    if (edited)
        emit valueEdited(value);
}

// Works on the caller's string, so typeText can try a change on a copy while the deletions pass
// m_content itself. With 12:34:56 and positions 1 to 3 selected, the 2 and the 3 are blanked and
// the colon between them is stepped over.
int MaskEdit::clearSelection(QString &content) const
{
    if (!hasSelectedText())
        return cursorPosition();
    const int start = selectionStart();
    const int end = selectionEnd();
    for (int pos = start; pos < end; ++pos) {
        if (m_mask.isPlace(pos))
            content[pos] = u' ';
    }
    return start;
}

// Fills a copy and takes it over only when fill got past the start. With the mask 99:99:99, a
// digit typed at position 1 ends at 2, the colon, and nextPlace moves the cursor on to 3. A colon
// typed there matches the literal at 2 and is ignored.
void MaskEdit::typeText(const QString &text)
{
    QString content = m_content;
    const int start = clearSelection(content);
    // The literal that typing has just skipped: typing it as well ("1" then ".") changes nothing.
    if (!hasSelectedText() && text.size() == 1 && text.at(0) == m_mask.literalAt(start - 1))
        return;
    int end = m_mask.fill(content, start, text);
    if (end == start)
        return; // refused: not even a selection is lost
    if (const int next = m_mask.nextPlace(end); next >= 0)
        end = next;
    m_content = content;
    render(end);
    noteValue(true);
}

void MaskEdit::insertText(const QString &text)
{
    QString flat = text;
    flat.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    typeText(flat);
}

// With 12:34:56 and the cursor at 3, previousPlace passes over the colon to 1: the 2 is blanked,
// the cursor goes to 1 and the later digits stay put.
void MaskEdit::backspace()
{
    int cursor = cursorPosition();
    if (hasSelectedText()) {
        cursor = clearSelection(m_content);
    } else {
        const int place = m_mask.previousPlace(cursor);
        if (place < 0)
            return;
        m_content[place] = u' ';
        cursor = place;
    }
    render(cursor);
    noteValue(true);
}

void MaskEdit::deleteForward()
{
    int cursor = cursorPosition();
    if (hasSelectedText()) {
        cursor = clearSelection(m_content);
    } else {
        const int place = m_mask.nextPlace(cursor);
        if (place < 0)
            return;
        m_content[place] = u' ';
    }
    render(cursor);
    noteValue(true);
}

void MaskEdit::deleteSelection()
{
    if (!hasSelectedText())
        return;
    render(clearSelection(m_content));
    noteValue(true);
}

void MaskEdit::cutSelection()
{
    if (!hasSelectedText())
        return;
    // Copied first, because deleting redraws the text and loses the selection that copy reads.
    copy();
    deleteSelection();
}

void MaskEdit::pasteClipboard()
{
    insertText(QGuiApplication::clipboard()->text());
}

// Looks for the last filled place, so gaps before it do not count. With 12:3 typed into 99:99:99
// the last is 3 and the result 4. Empty content leaves last at -1 and gives the first place; when
// no place follows, the result is the mask's size.
int MaskEdit::cursorAfterFilled() const
{
    int last = -1;
    for (int pos = 0; pos < m_mask.size(); ++pos) {
        if (m_mask.isPlace(pos) && m_content.at(pos) != u' ')
            last = pos;
    }
    const int next = m_mask.nextPlace(last + 1);
    return next < 0 ? m_mask.size() : next;
}

void MaskEdit::keyPressEvent(QKeyEvent *event)
{
    // Asked before the mask test, so it guards the plain edit too. Accepting a refused key keeps
    // it from passing on to the parent widget.
    if (isEditingKey(event) && !allowChange()) {
        event->accept();
        return;
    }
    if (!masked()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const bool editable = !isReadOnly();
    if (event->matches(QKeySequence::Paste)) {
        if (editable)
            pasteClipboard();
    } else if (event->matches(QKeySequence::Cut)) {
        if (editable)
            cutSelection();
        else
            copy();
    } else if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        // Undo would work on the shown text, not on the places; there is nothing to undo to.
    } else if (event->key() == Qt::Key_Backspace ||
               event->matches(QKeySequence::DeleteStartOfWord)) {
        if (editable)
            backspace();
    } else if (event->key() == Qt::Key_Delete || event->matches(QKeySequence::DeleteEndOfWord)) {
        if (editable)
            deleteForward();
    } else if (editable && !event->text().isEmpty() && event->text().at(0).isPrint() &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        typeText(event->text());
    } else {
        // Moving, selecting, copying, Return and the rest: the line edit's own handling, which
        // must not change the shown text behind the places' back.
        const QString shown = QLineEdit::text();
        QLineEdit::keyPressEvent(event);
        // m_content was not touched, so drawing it again restores the text.
        if (QLineEdit::text() != shown)
            render(qMin(cursorPosition(), m_mask.size()));
        return;
    }
    event->accept();
}

void MaskEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && !allowChange()) {
        event->accept();
        return;
    }
    if (!masked()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (!isReadOnly() && !event->commitString().isEmpty())
        typeText(event->commitString());
    event->accept();
}

void MaskEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // A click past what was typed puts the cursor where typing goes on, not in the blanks.
    if (masked() && !hasSelectedText() && cursorPosition() > cursorAfterFilled())
        setCursorPosition(cursorAfterFilled());
}

void MaskEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!masked()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    // The line edit's own menu would change the shown text without m_content, so a masked edit
    // gets one that calls the mask's commands.
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    QMenu menu(this);
    menu.addAction(QStringLiteral("Recortar"), this, &MaskEdit::cutSelection)
        ->setEnabled(editable && selected);
    menu.addAction(QStringLiteral("Copiar"), this, &QLineEdit::copy)->setEnabled(selected);
    menu.addAction(QStringLiteral("Colar"), this, &MaskEdit::pasteClipboard)
        ->setEnabled(editable && !QGuiApplication::clipboard()->text().isEmpty());
    menu.addAction(QStringLiteral("Excluir"), this, &MaskEdit::deleteSelection)
        ->setEnabled(editable && selected);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Selecionar tudo"), this, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
}

void MaskEdit::dropEvent(QDropEvent *event)
{
    if (!allowChange()) {
        event->ignore();
        return;
    }
    if (!masked()) {
        QLineEdit::dropEvent(event);
        return;
    }
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // With a selection left, typeText would replace it instead of inserting at the drop point.
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    insertText(event->mimeData()->text());
    event->acceptProposedAction();
}

} // namespace host
