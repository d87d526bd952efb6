#include "host/widgets/dbedit.h"

#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/focuscheck.h"

#include <QKeyEvent>

namespace host {

TDBEdit::TDBEdit(QWidget *parent) : MaskEdit(parent), m_link(this)
{
    connect(&m_link, &FieldLink::refreshNeeded, this, &TDBEdit::refresh);
    // Masks change with the current row (a screen sets them on the field): follow at once.
    connect(&m_link, &FieldLink::fieldDescriptionChanged, this, &TDBEdit::syncMask);
    connect(&m_link, &FieldLink::stateChanged, this, [this] {
        if (!m_link.isEditing())
            m_pending = false;
    });
    connect(this, &MaskEdit::valueEdited, this, &TDBEdit::textEditedByUser);
    m_link.setUpdateData([this] { updateRecord(); });
    // Registered first, so the field holds the typed text before the screen's exit check reads it.
    onExit(this, [this] { updateRecord(); });
    refresh();
}

void TDBEdit::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void TDBEdit::setDataField(const QString &fieldName)
{
    m_link.setFieldName(fieldName);
}

void TDBEdit::syncMask()
{
    const Field *f = m_link.field();
    const QString mask = f ? f->editMask() : QString();
    if (mask != editMask()) {
        m_showing = true;
        setEditMask(mask);
        m_showing = false;
    }
    const int maxLength =
        f && f->dataType() == wire::FieldType::String && f->size() > 0 ? f->size() : 32767;
    if (mask.isEmpty() && maxLength != this->maxLength())
        setMaxLength(maxLength);
}

void TDBEdit::refresh()
{
    syncMask();
    const Field *f = m_link.field();
    const QString shown = f ? f->text() : QString();
    m_pending = false;
    // Setting the same text again would only move the cursor.
    if (shown != text()) {
        m_showing = true;
        setText(shown);
        m_showing = false;
    }
    setModified(false);
}

void TDBEdit::reset()
{
    m_pending = false;
    refresh();
}

void TDBEdit::updateRecord()
{
    if (!m_pending)
        return;
    Field *f = m_link.field();
    if (!f || !m_link.isEditing()) {
        m_pending = false;
        return;
    }
    f->setText(text());
    m_pending = false;
    // The field may have stored another form of the text (OnSetText, a normalised value).
    refresh();
}

bool TDBEdit::allowChange()
{
    if (!m_link.isBound())
        return true;
    if (isReadOnly())
        return false;
    return m_link.beginEdit();
}

void TDBEdit::textEditedByUser()
{
    if (m_showing || !m_link.isBound())
        return;
    // Changes that came by a path the key handling does not see (cut and paste from the context
    // menu) still need the edit state; refused, the field's text comes back.
    if (!m_link.isEditing() && !m_link.beginEdit()) {
        refresh();
        return;
    }
    m_pending = true;
}

void TDBEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_link.isBound() && event->key() == Qt::Key_Escape && m_pending) {
        reset();
        selectAll();
        event->accept();
        return;
    }
    if (FieldLink::isEditingKey(event) && !allowChange()) {
        event->accept();
        return;
    }
    MaskEdit::keyPressEvent(event);
}

void TDBEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && !allowChange()) {
        event->accept();
        return;
    }
    MaskEdit::inputMethodEvent(event);
}

void TDBEdit::dropEvent(QDropEvent *event)
{
    if (!allowChange()) {
        event->ignore();
        return;
    }
    MaskEdit::dropEvent(event);
}

} // namespace host
