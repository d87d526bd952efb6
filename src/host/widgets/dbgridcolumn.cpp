/*
 * Looks a column's field and title up by name on each call, so neither goes stale when the dataset
 * opens or closes, and stores the column's settings through setters that return the column for
 * chaining.
 */
#include "host/widgets/dbgridcolumn.h"

#include "host/dataset/dataset.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbgridmodel.h"

namespace host {

Field *TColumn::field() const
{
    const DataSet *d = m_grid->dataSet();
    return d ? d->FindField(m_fieldName) : nullptr;
}

QString TColumn::title() const
{
    // An empty title counts as none, so setting an empty one brings the field's label back.
    if (!m_title.isEmpty())
        return m_title;
    // The label is the field's also before its dataset opens: a closed list shows its titles.
    const DataSource *source = m_grid->dataSource();
    const DataSet *d = source ? source->dataSet() : nullptr;
    const Field *f = d ? d->FindField(m_fieldName) : nullptr;
    return f ? f->displayLabel() : m_fieldName;
}

TColumn &TColumn::setTitle(const QString &title)
{
    m_title = title;
    m_grid->columnStyleChanged(*this);
    emit m_grid->gridModel()->headerDataChanged(Qt::Horizontal, m_index, m_index);
    return *this;
}

TColumn &TColumn::setWidth(int width)
{
    m_width = width;
    m_grid->columnStyleChanged(*this);
    return *this;
}

// Unlike the other setters it tells the grid nothing: DBGridModel::flags reads the value each time
// the view asks whether a cell can be edited.
TColumn &TColumn::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    return *this;
}

TColumn &TColumn::setButtonStyle(ColumnButtonStyle style)
{
    m_buttonStyle = style;
    m_grid->columnStyleChanged(*this);
    return *this;
}

TColumn &TColumn::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    m_grid->columnStyleChanged(*this);
    return *this;
}

} // namespace host
