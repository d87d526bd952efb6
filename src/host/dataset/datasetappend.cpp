#include "host/dataset/dataset.h"

namespace host {

void DataSet::appendRows(const std::function<void(ColumnStore &)> &fill)
{
    checkActive();
    const quint32 before = m_rows.rowCount();
    try {
        fill(m_rows);
    } catch (...) {
        m_rows.truncate(before);
        throw;
    }
    const quint32 after = m_rows.rowCount();
    if (after == before)
        return;
    // While inserting, the record in the buffer is not stored yet: the new rows go after the
    // stored ones all the same.
    for (quint32 row = before; row < after; ++row)
        m_order.insert(m_order.count(), row);
    if (m_state == DataSetState::Browse && m_order.count() > 0 && m_eof && recNo() > 0)
        m_eof = false; // the last record is no longer the last
    invalidateCalculated();
    notifyRowsAppended();
}

} // namespace host
