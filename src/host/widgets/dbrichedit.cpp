#include "host/widgets/dbrichedit.h"

#include "host/base/abort.h"
#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/maskedit.h"
#include "rtf/rtfblank.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

#include <QDropEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>

namespace host {

TDBRichEdit::TDBRichEdit(QWidget *parent) : QTextEdit(parent), m_link(this)
{
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab moves on to the next control of the screen, as in the other fields.
    setTabChangesFocus(true);
    // A new note is written in the font of the notes the team has stored, not the screen's.
    setFont(QFont(QStringLiteral("Arial"), 10));
    connect(&m_link, &FieldLink::refreshNeeded, this, &TDBRichEdit::refresh);
    connect(&m_link, &FieldLink::stateChanged, this, &TDBRichEdit::updateReadOnly);
    m_link.setUpdateData([this] { updateRecord(); });
    refresh();
}

void TDBRichEdit::setDataSource(DataSource *source)
{
    m_shown.reset();
    m_link.setDataSource(source);
}

void TDBRichEdit::setDataField(const QString &fieldName)
{
    m_shown.reset();
    m_link.setFieldName(fieldName);
}

bool TDBRichEdit::isBlank() const
{
    return rtf::isBlankText(*document());
}

bool TDBRichEdit::isTextPending() const
{
    return m_link.isEditing() && document()->isModified();
}

void TDBRichEdit::refresh()
{
    // The field tells of the note being written into it: that is the note on show.
    if (m_writing)
        return;
    guarded([this] {
        const Field *f = m_link.field();
        const QByteArray note = f ? f->asBytes() : QByteArray();
        // A post, or a record that reports itself changed with the same note, keeps the cursor
        // and the scrolled position; changes not in the field (a cancel) are dropped.
        if (m_shown && *m_shown == note && !document()->isModified())
            return;
        showNote(note);
    });
    updateReadOnly();
}

void TDBRichEdit::showNote(const QByteArray &note)
{
    rtf::RtfReader::read(note, document());
    m_shown = note;
    setTextCursor(QTextCursor(document()));
}

void TDBRichEdit::updateRecord()
{
    Field *f = m_link.field();
    if (!f || !m_link.isEditing() || !document()->isModified())
        return;
    const QByteArray note = rtf::RtfWriter::write(*document());
    {
        const QScopedValueRollback writing(m_writing, true);
        f->setAsBytes(note);
    }
    m_shown = note;
    document()->setModified(false);
    // A handler of the field may have stored another note.
    refresh();
}

void TDBRichEdit::updateReadOnly()
{
    const bool writable = !m_link.isBound() || (m_link.isEditing() && m_link.canModify());
    if (isReadOnly() == writable)
        setReadOnly(!writable);
    if (writable)
        return;
    // The caret still moves and selects, so typing starts at the place the user chose, and input
    // methods still deliver text (dead keys and compositions) that may start the edit.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAttribute(Qt::WA_InputMethodEnabled, waitsForEdit());
}

bool TDBRichEdit::waitsForEdit() const
{
    return m_link.isBound() && !m_link.isEditing() && m_link.canModify();
}

bool TDBRichEdit::allowChange()
{
    if (!m_link.isBound())
        return true;
    if (!m_link.beginEdit())
        return false;
    updateReadOnly();
    return !isReadOnly();
}

bool TDBRichEdit::isChangingKey(const QKeyEvent *event) const
{
    if (isEditingKey(event))
        return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Direction_L:
    case Qt::Key_Direction_R:
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return !tabChangesFocus() && !(event->modifiers() & Qt::ControlModifier);
    default:
        break;
    }
    if (event->matches(QKeySequence::Undo))
        return document()->isUndoAvailable();
    if (event->matches(QKeySequence::Redo))
        return document()->isRedoAvailable();
    return event->matches(QKeySequence::InsertParagraphSeparator) ||
           event->matches(QKeySequence::InsertLineSeparator) ||
           event->matches(QKeySequence::DeleteEndOfLine) ||
           event->matches(QKeySequence::DeleteCompleteLine);
}

bool TDBRichEdit::event(QEvent *event)
{
    // A read-only editor leaves editing keys to the screen's shortcuts; one that would start the
    // edit keeps them, as it does once editing.
    if (event->type() == QEvent::ShortcutOverride && waitsForEdit()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & Qt::AltModifier) && isChangingKey(key)) {
            key->accept();
            return true;
        }
    }
    return QTextEdit::event(event);
}

void TDBRichEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_link.isBound() && isChangingKey(event) && !allowChange()) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TDBRichEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const bool changes = !event->commitString().isEmpty() || !event->preeditString().isEmpty() ||
                         event->replacementLength() > 0;
    if (m_link.isBound() && changes && !allowChange()) {
        event->ignore();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

QVariant TDBRichEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (waitsForEdit()) {
        if (query == Qt::ImEnabled)
            return true;
        if (query == Qt::ImReadOnly)
            return false;
    }
    return QTextEdit::inputMethodQuery(query);
}

void TDBRichEdit::insertFromMimeData(const QMimeData *source)
{
    // Paste from any path (keys, toolbar, context menu) and drops all arrive here.
    if (!allowChange())
        return;
    QTextEdit::insertFromMimeData(source);
}

// A read-only editor refuses drops; one that would start the edit takes them and starts it when
// the drop comes.
void TDBRichEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (waitsForEdit() && canInsertFromMimeData(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QTextEdit::dragEnterEvent(event);
}

void TDBRichEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (waitsForEdit() && canInsertFromMimeData(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

void TDBRichEdit::dropEvent(QDropEvent *event)
{
    if (!allowChange()) {
        event->ignore();
        return;
    }
    QTextEdit::dropEvent(event);
}

} // namespace host
