/*
 * Serves the grid's cells straight from the dataset and turns dataset changes into the row signals
 * a Qt view expects. The view works from m_rows, the count it was last told, while liveRowCount
 * asks the dataset; the change methods compare the two to choose between inserting, removing or
 * resetting. m_fields holds the field of each column as of the last reset, and m_lastCurrent the
 * display row that was current. Changes to the row structure are bracketed by the grid's
 * structureChange, so the view's own cursor moves do not move the dataset.
 */
#include "host/widgets/dbgridmodel.h"

#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"

#include <QtDebug>

namespace host {

namespace {

bool isNumeric(const Field *field)
{
    const wire::FieldType type = field->dataType();
    return type == wire::FieldType::Float || type == wire::FieldType::Integer;
}

} // namespace

DBGridModel::DBGridModel(TDBGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

DataSet *DBGridModel::dataSet() const
{
    DataSource *source = m_grid->dataSource();
    if (!source || source->state() == DataSetState::Inactive)
        return nullptr;
    return source->dataSet();
}

int DBGridModel::liveRowCount() const
{
    const DataSet *d = dataSet();
    return d ? d->displayCount() : 0;
}

int DBGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DBGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid->columnCount();
}

Field *DBGridModel::fieldAt(int column) const
{
    return column >= 0 && column < int(m_fields.size()) ? m_fields[std::size_t(column)] : nullptr;
}

QVariant DBGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole)
        return {};
    const DataSet *d = dataSet();
    Field *field = fieldAt(index.column());
    // The dataset can shrink before the model hears of it, so the row is checked against the live
    // count and not against m_rows.
    if (!d || !field || index.row() >= d->displayCount())
        return {};
    const TColumn &column = m_grid->column(index.column());
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment horizontal = column.alignment()
                                             ? column.alignment()
                                             : (isNumeric(field) ? Qt::AlignRight : Qt::AlignLeft);
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    try {
        return d->atDisplayRow(index.row(), [&] {
            // The hook alters only the displayed text; an editor starts from the field's own text,
            // so a changed display is never written back.
            QString text = role == Qt::EditRole ? field->text() : field->displayText();
            if (role == Qt::DisplayRole && m_grid->OnGetCellText)
                m_grid->OnGetCellText(column, text);
            return text;
        });
    } catch (const std::exception &e) {
        // Painting cannot stop for a message box; the console says which cell failed.
        qWarning("host: grid cell %d,%d (%s): %s", index.row(), index.column(),
                 qPrintable(column.fieldName()), e.what());
    }
    return {};
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_grid->columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_grid->column(section).title();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Field *field = fieldAt(index.column());
    const DataSet *d = dataSet();
    // The grid, the column, the field and the dataset must all allow editing; one refusal is
    // enough to make the cell read-only.
    if (field && d && !m_grid->isReadOnly() && !m_grid->column(index.column()).isReadOnly() &&
        !field->isReadOnly() && !field->isCalculated() && d->canModify())
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Keeps the pointers so that drawing a cell needs no lookup by name. They hold until fieldsChanged
// finds a difference and reset runs.
void DBGridModel::resolveFields()
{
    m_fields.assign(std::size_t(m_grid->columnCount()), nullptr);
    for (int i = 0; i < m_grid->columnCount(); ++i)
        m_fields[std::size_t(i)] = m_grid->column(i).field();
}

// Compares the kept pointers with a fresh lookup. A closed dataset gives nullptr for each column,
// so closing counts as a change if a field was found before.
bool DBGridModel::fieldsChanged() const
{
    if (int(m_fields.size()) != m_grid->columnCount())
        return true;
    for (int i = 0; i < m_grid->columnCount(); ++i) {
        if (m_fields[std::size_t(i)] != m_grid->column(i).field())
            return true;
    }
    return false;
}

void DBGridModel::reset()
{
    m_grid->structureChange(true);
    beginResetModel();
    // Fields and row count are replaced between begin and end, so the view sees the new state as
    // soon as endResetModel makes it ask again.
    resolveFields();
    m_rows = liveRowCount();
    const DataSet *d = dataSet();
    m_lastCurrent = d ? d->currentDisplayRow() : -1;
    endResetModel();
    m_grid->structureChange(false);
}

void DBGridModel::rowsChanged()
{
    // Comes before the field check, which compares the kept fields with the grid's present
    // columns.
    if (m_grid->defaultColumnsStale())
        m_grid->columnsFromFields();
    if (fieldsChanged()) {
        reset();
        return;
    }
    const DataSet *d = dataSet();
    const int count = liveRowCount();
    const int current = d ? d->currentDisplayRow() : -1;
    // With 10 rows and a record being inserted at display row 3, the count is 11 and row 3 is
    // announced as new. No null check on d is needed: without a dataset the count is 0, which
    // cannot equal m_rows + 1.
    if (count == m_rows + 1 && d->state() == DataSetState::Insert && current >= 0) {
        m_grid->structureChange(true);
        beginInsertRows(QModelIndex(), current, current);
        m_rows = count;
        endInsertRows();
        m_grid->structureChange(false);
    } else if (count == m_rows - 1 && m_lastCurrent >= 0 && m_lastCurrent < m_rows) {
        // Deleting a record and cancelling an insert both take away the record that was current.
        m_grid->structureChange(true);
        // The removed record is gone from the dataset, so its place comes from m_lastCurrent: with
        // 10 rows and row 4 current before, a count of 9 removes row 4.
        beginRemoveRows(QModelIndex(), m_lastCurrent, m_lastCurrent);
        m_rows = count;
        endRemoveRows();
        m_grid->structureChange(false);
    } else if (count != m_rows) {
        reset();
        return;
    }
    // Updated only after the removal above has used the old value.
    m_lastCurrent = current;
    if (m_rows > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
}

void DBGridModel::rowsAppended()
{
    const DataSet *d = dataSet();
    const int count = liveRowCount();
    // While a record is being inserted, the extra row need not be the last one, so the general
    // path sorts it out. The test of d comes first because state() is called on it.
    if (!d || fieldsChanged() || count < m_rows || d->state() == DataSetState::Insert) {
        rowsChanged();
        return;
    }
    if (count == m_rows)
        return;
    m_grid->structureChange(true);
    // Going from 100 to 150 rows announces rows 100 to 149; both ends are inclusive.
    beginInsertRows(QModelIndex(), m_rows, count - 1);
    m_rows = count;
    endInsertRows();
    m_grid->structureChange(false);
}

void DBGridModel::emitRow(int row)
{
    // Callers may pass -1 for no current record, or a row that has since gone; both are ignored.
    if (row >= 0 && row < m_rows && columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DBGridModel::recordChanged()
{
    const DataSet *d = dataSet();
    const int current = d ? d->currentDisplayRow() : -1;
    emitRow(current);
    // Moving from row 4 to row 7 refreshes both; a changed value in the same row refreshes that
    // row once.
    if (m_lastCurrent != current)
        emitRow(m_lastCurrent);
    m_lastCurrent = current;
}

} // namespace host
