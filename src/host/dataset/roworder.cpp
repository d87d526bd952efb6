/*
 * Keeps the position-to-row mapping implicit while edits allow it, and builds the array on the
 * first edit that breaks it.
 */
#include "host/dataset/roworder.h"

namespace host {

void RowOrder::reset(quint32 count)
{
    PodBuffer<quint32>().swap(m_rows);
    m_identity = true;
    m_count = count;
}

void RowOrder::materialize()
{
    if (!m_identity)
        return;
    PodBuffer<quint32> rows;
    // The extra slot lets the insert that may follow go in without growing the array.
    rows.reserve(std::size_t(m_count) + 1);
    for (quint32 i = 0; i < m_count; ++i)
        rows.push(i);
    m_rows.swap(rows);
    m_identity = false;
}

void RowOrder::insert(quint32 position, quint32 row)
{
    // Row 5 added at position 5 of 5 keeps the identity.
    if (m_identity && position == m_count && row == m_count) {
        ++m_count;
        return;
    }
    materialize();
    m_rows.insert(position, row);
    ++m_count;
}

void RowOrder::remove(quint32 position)
{
    materialize();
    m_rows.remove(position);
    --m_count;
}

void RowOrder::replace(quint32 position, quint32 row)
{
    if (m_identity && row == position)
        return;
    materialize();
    m_rows[position] = row;
}

} // namespace host
