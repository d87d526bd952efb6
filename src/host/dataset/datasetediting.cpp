/*
 * Takes a dataset into and out of its edit and insert states and writes the outcome to the column
 * store. edit() and beginInsert() fill m_buffer; post() collects the editors' pending text and has
 * storeBuffer() write the buffer, while cancel() drops it. An edit does not overwrite stored
 * values: the record is appended to m_rows as a new row, and m_order, which maps record positions
 * to rows, is pointed at it. compactRows() removes the rows that m_order no longer names.
 */
#include "host/dataset/dataset.h"

#include <algorithm>

namespace host {

namespace {

// An invalid QVariant is a null: it equals only another null, so null differs from 0 and from an
// empty text.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool nullA = !a.isValid();
    const bool nullB = !b.isValid();
    if (nullA || nullB)
        return nullA == nullB;
    return a == b;
}

} // namespace

// ---- editing

void DataSet::beginInsert(quint32 position)
{
    // cancel() goes back to this position.
    m_beforeInsert = m_current;
    m_buffer.assign(std::size_t(m_dataCount), QVariant());
    m_current = position;
    m_modified = false;
    m_bof = m_eof = false;
    // Buffer, position and flags are set by now, so handlers of the state change see the new
    // record whole.
    setState(DataSetState::Insert);
    notifyRows();
    fire(AfterInsert);
    fire(AfterScroll);
}

void DataSet::insert()
{
    checkActive();
    checkCanModify();
    checkBrowseMode();
    fire(BeforeInsert);
    fire(BeforeScroll);
    beginInsert(m_order.count() == 0 ? 0 : m_current);
}

void DataSet::append()
{
    checkActive();
    checkCanModify();
    checkBrowseMode();
    fire(BeforeInsert);
    fire(BeforeScroll);
    beginInsert(m_order.count());
}

void DataSet::edit()
{
    checkActive();
    if (isEditing())
        return;
    // With no record to edit, a new one is begun instead.
    if (m_order.count() == 0) {
        insert();
        return;
    }
    checkCanModify();
    fire(BeforeEdit);
    const quint32 row = m_order.rowAt(m_current);
    // Filled apart and moved in at the end: an exception while reading leaves m_buffer as it was.
    std::vector<QVariant> buffer(static_cast<std::size_t>(m_dataCount));
    for (int column = 0; column < m_dataCount; ++column)
        buffer[std::size_t(column)] = m_rows.valueAt(column, row);
    m_buffer = std::move(buffer);
    m_modified = false;
    setState(DataSetState::Edit);
    fire(AfterEdit);
}

bool DataSet::bufferMatches(quint32 row) const
{
    for (int column = 0; column < m_dataCount; ++column) {
        if (!sameValue(m_buffer[std::size_t(column)], m_rows.valueAt(column, row)))
            return false;
    }
    return true;
}

// With 5 stored rows, posting an edit of the record on row 2 appends row 5 and turns that position
// from 2 to 5; row 2 stays behind, unused. If anything throws, the position is restored first and
// the store then cut back to 5 rows, so m_order does not name a missing row.
void DataSet::storeBuffer()
{
    const bool inserting = m_state == DataSetState::Insert;
    // An insert has no old row: after append() the position lies past the last stored record.
    const quint32 oldRow = inserting ? 0 : m_order.rowAt(m_current);
    // An edit that changed nothing adds no row and does not call rowUpdated().
    if (!inserting && bufferMatches(oldRow))
        return;
    const quint32 newRow = m_rows.rowCount();
    try {
        for (int column = 0; column < m_dataCount; ++column)
            m_rows.appendValue(column, m_buffer[std::size_t(column)]);
        m_rows.endRow();
        if (inserting) {
            m_order.insert(m_current, newRow);
            try {
                rowInserted(newRow);
            } catch (...) {
                m_order.remove(m_current);
                throw;
            }
        } else {
            m_order.replace(m_current, newRow);
            try {
                rowUpdated(oldRow, newRow);
            } catch (...) {
                m_order.replace(m_current, oldRow);
                throw;
            }
        }
    } catch (...) {
        m_rows.truncate(newRow);
        throw;
    }
}

void DataSet::post()
{
    checkActive();
    if (!isEditing())
        return;
    // Editors write first, so BeforePost sees the final values. An exception up to storeBuffer()
    // leaves buffer and state as they are, and the user can go on editing.
    requestEditorData();
    fire(BeforePost);
    storeBuffer();
    m_buffer.clear();
    m_modified = false;
    invalidateCalculated();
    setState(DataSetState::Browse);
    notifyRows();
    fire(AfterPost);
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    fire(BeforeCancel);
    const bool inserting = m_state == DataSetState::Insert;
    if (inserting)
        fire(BeforeScroll);
    m_buffer.clear();
    m_modified = false;
    if (inserting) {
        const quint32 count = m_order.count();
        // Clamped, since m_beforeInsert may lie past the last record.
        m_current = count == 0 ? 0 : std::min(m_beforeInsert, count - 1);
        m_bof = count == 0;
        m_eof = count == 0;
    }
    invalidateCalculated();
    setState(DataSetState::Browse);
    if (inserting)
        notifyRows();
    else
        notifyRecord();
    fire(AfterCancel);
    if (inserting)
        fire(AfterScroll);
}

void DataSet::deleteRecord()
{
    checkActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_order.count() == 0)
        fail(tr("O conjunto de dados %1 está vazio.").arg(displayName()));
    checkCanModify();
    fire(BeforeDelete);
    fire(BeforeScroll);
    const quint32 row = m_order.rowAt(m_current);
    m_order.remove(m_current);
    try {
        // If rowDeleted() throws, the record returns to its old position; its values never left
        // m_rows.
        rowDeleted(row);
    } catch (...) {
        m_order.insert(m_current, row);
        throw;
    }
    m_buffer.clear();
    m_modified = false;
    const quint32 count = m_order.count();
    // Deleting the last of 3 records leaves position 2 with a count of 2, so the position becomes
    // 1.
    if (m_current >= count)
        m_current = count == 0 ? 0 : count - 1;
    m_bof = count == 0;
    m_eof = count == 0;
    invalidateCalculated();
    if (m_state != DataSetState::Browse)
        setState(DataSetState::Browse);
    notifyRows();
    fire(AfterDelete);
    fire(AfterScroll);
}

void DataSet::compactRows()
{
    if (unusedRows() == 0)
        return;
    ColumnStore compact(dataFieldTypes());
    // Copying in record order makes row n of the new store the record at position n, which is why
    // m_order can be reset from the count alone.
    for (quint32 position = 0; position < m_order.count(); ++position)
        compact.appendRowFrom(m_rows, m_order.rowAt(position));
    compact.squeeze();
    m_rows = std::move(compact);
    m_order.reset(m_rows.rowCount());
    invalidateCalculated();
}

std::size_t DataSet::storageBytes() const
{
    return m_rows.storageBytes() + m_order.storageBytes();
}

} // namespace host
