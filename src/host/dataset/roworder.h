#pragma once

#include "host/dataset/podbuffer.h"

#include <QtGlobal>

namespace host {

// Maps record positions to the rows of a ColumnStore. It stays the identity (and costs nothing)
// until a record is inserted, deleted or rewritten; then it becomes an explicit array.
class RowOrder
{
public:
    quint32 count() const { return m_count; }
    quint32 rowAt(quint32 position) const { return m_identity ? position : m_rows[position]; }

    void reset(quint32 count);
    void insert(quint32 position, quint32 row);
    void remove(quint32 position);
    void replace(quint32 position, quint32 row);

    std::size_t storageBytes() const { return m_rows.bytes(); }

private:
    void materialize();

    bool m_identity = true;
    quint32 m_count = 0;
    PodBuffer<quint32> m_rows;
};

} // namespace host
