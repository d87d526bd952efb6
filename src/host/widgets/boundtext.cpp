#include "host/widgets/boundtext.h"

#include "host/widgets/focuscheck.h"
#include "host/widgets/maskedit.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

namespace host {

BoundText::BoundText(MaskEdit *edit, std::function<void()> refresh,
                     std::function<void(Field &)> write)
    : m_edit(edit), m_link(edit), m_refresh(std::move(refresh)), m_write(std::move(write))
{
    QObject::connect(&m_link, &FieldLink::refreshNeeded, edit, [this] { m_refresh(); });
    QObject::connect(&m_link, &FieldLink::stateChanged, edit, [this] {
        if (!m_link.isEditing())
            m_pending = false;
    });
    m_link.setUpdateData([this] { updateRecord(); });
}

void BoundText::showText(const QString &text)
{
    m_pending = false;
    // Setting the same text again would only move the cursor.
    if (text != m_edit->text())
        quietly([&] { m_edit->setText(text); });
}

void BoundText::quietly(const std::function<void()> &change)
{
    const QScopedValueRollback showing(m_showing, true);
    change();
}

void BoundText::reset()
{
    m_pending = false;
    m_refresh();
}

void BoundText::updateRecord()
{
    if (!m_pending)
        return;
    Field *f = m_link.field();
    if (!f || !m_link.isEditing()) {
        m_pending = false;
        return;
    }
    try {
        m_write(*f);
    } catch (...) {
        // A post refused for this text (Confirmar): the user corrects it here.
        focusRefused(m_edit);
        throw;
    }
    m_pending = false;
    // The field may have stored another form of the text (OnSetText, a normalised value).
    m_refresh();
}

bool BoundText::allowBoundChange()
{
    return !m_edit->isReadOnly() && m_link.beginEdit();
}

void BoundText::userEdited()
{
    if (m_showing || !m_link.isBound())
        return;
    if (!m_link.isEditing() && !m_link.beginEdit()) {
        m_refresh();
        return;
    }
    m_pending = true;
}

bool BoundText::escape(QKeyEvent *event)
{
    if (!m_link.isBound() || event->key() != Qt::Key_Escape || !m_pending)
        return false;
    reset();
    m_edit->selectAll();
    event->accept();
    return true;
}

} // namespace host
