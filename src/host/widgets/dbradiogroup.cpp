/*
 * Keeps a set of radio buttons in step with a dataset field through a FieldLink. Data comes in by
 * refresh(), which turns the field's text into a button index by way of setValue() and
 * setItemIndex(). A click goes out by userClicked(), which writes the field before the new index
 * is recorded. Captions, values and buttons are matched by position, so rebuild() must follow a
 * change of captions or columns.
 */
#include "host/widgets/dbradiogroup.h"

#include "host/base/abort.h"
#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace host {

TDBRadioGroup::TDBRadioGroup(QWidget *parent)
    : QGroupBox(parent), m_link(this), m_group(new QButtonGroup(this)),
      m_layout(new QGridLayout(this))
{
    m_group->setExclusive(true);
    m_layout->setContentsMargins(8, 4, 8, 4);
    m_layout->setVerticalSpacing(2);
    connect(m_group, &QButtonGroup::idClicked, this, &TDBRadioGroup::userClicked);
    connect(&m_link, &FieldLink::refreshNeeded, this, &TDBRadioGroup::refresh);
}

TDBRadioGroup::TDBRadioGroup(const QString &title, const QStringList &items,
                             const QStringList &values, QWidget *parent)
    : TDBRadioGroup(parent)
{
    setTitle(title);
    m_items = items;
    m_values = values;
    rebuild();
}

void TDBRadioGroup::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void TDBRadioGroup::setDataField(const QString &fieldName)
{
    m_link.setFieldName(fieldName);
}

void TDBRadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    rebuild();
}

void TDBRadioGroup::setValues(const QStringList &values)
{
    m_values = values;
    refresh();
}

void TDBRadioGroup::setColumns(int columns)
{
    // At least one column, since rebuild() divides by this number.
    m_columns = qMax(1, columns);
    rebuild();
}

QRadioButton *TDBRadioGroup::button(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

QString TDBRadioGroup::valueAt(int index) const
{
    if (index < 0 || index >= m_items.size())
        return {};
    return index < m_values.size() ? m_values[index] : m_items[index];
}

void TDBRadioGroup::rebuild()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    // Rounded up: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows, so items 0 to 2 fill the
    // first column and item 4 lands in row 1 of the second.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *radio = new QRadioButton(m_items[i], this);
        m_group->addButton(radio, i);
        m_layout->addWidget(radio, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
        m_buttons.append(radio);
    }
    // The old index belonged to deleted buttons. A bound group selects again from its field; an
    // unbound one stays with none selected.
    m_selected = -1;
    refresh();
}

int TDBRadioGroup::itemIndex() const
{
    return m_selected;
}

void TDBRadioGroup::setItemIndex(int index)
{
    if (index < 0 || index >= m_buttons.size())
        index = -1;
    // An exclusive group cannot be left with nothing checked.
    m_group->setExclusive(false);
    // setChecked() does not raise idClicked, so a selection made by code never reaches
    // userClicked() and never writes the field.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == index);
    m_group->setExclusive(true);
    if (index != m_selected) {
        m_selected = index;
        emit changed();
    }
}

QString TDBRadioGroup::value() const
{
    return valueAt(m_selected);
}

void TDBRadioGroup::setValue(const QString &value)
{
    int index = -1;
    for (int i = 0; i < m_items.size(); ++i) {
        // With duplicate values the first button wins. An empty text can still select a button, if
        // one has an empty value.
        if (valueAt(i) == value) {
            index = i;
            break;
        }
    }
    setItemIndex(index);
}

void TDBRadioGroup::refresh()
{
    // Without a data source the selection belongs to the calling code and is kept.
    if (!m_link.isBound())
        return;
    const Field *f = m_link.field();
    setValue(f ? f->asString() : QString());
}

void TDBRadioGroup::userClicked(int index)
{
    if (m_link.isBound()) {
        Field *f = m_link.field();
        // Qt has already checked the clicked button by now, so a refusal must show the field's
        // value again.
        if (!m_link.beginEdit() || !f) {
            refresh();
            return;
        }
        if (!guarded([&] { f->setAsString(valueAt(index)); })) {
            refresh();
            return;
        }
    }
    setItemIndex(index);
    emit clicked();
}

} // namespace host
