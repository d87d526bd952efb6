/*
 * Translates a field's text into a check mark and back. The link's refresh sets the mark from the
 * field, and a click runs nextCheckState(), which starts the dataset's edit and writes the field
 * before the mark moves. Without a binding it acts as a plain check box.
 */
#include "host/widgets/dbcheckbox.h"

#include "host/base/abort.h"
#include "host/dataset/field.h"

namespace host {

TDBCheckBox::TDBCheckBox(QWidget *parent) : QCheckBox(parent), m_link(this)
{
    connect(&m_link, &FieldLink::refreshNeeded, this, &TDBCheckBox::refresh);
}

TDBCheckBox::TDBCheckBox(const QString &text, QWidget *parent) : TDBCheckBox(parent)
{
    setText(text);
}

void TDBCheckBox::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void TDBCheckBox::setDataField(const QString &fieldName)
{
    m_link.setFieldName(fieldName);
}

void TDBCheckBox::setValueChecked(const QString &value)
{
    m_checked = value;
    refresh();
}

void TDBCheckBox::setValueUnchecked(const QString &value)
{
    m_unchecked = value;
    refresh();
}

void TDBCheckBox::refresh()
{
    if (!m_link.isBound())
        return;
    const Field *f = m_link.field();
    // Case is ignored, so "s" checks the box as well; a missing field clears it.
    setChecked(f && f->asString().compare(m_checked, Qt::CaseInsensitive) == 0);
}

void TDBCheckBox::nextCheckState()
{
    if (!m_link.isBound()) {
        QCheckBox::nextCheckState();
        return;
    }
    Field *f = m_link.field();
    if (!f || !m_link.beginEdit())
        return;
    const bool checking = !isChecked();
    // The mark follows only when the field took the value, so box and field agree after a refusal.
    if (guarded([&] { f->setAsString(checking ? m_checked : m_unchecked); }))
        setChecked(checking);
}

} // namespace host
