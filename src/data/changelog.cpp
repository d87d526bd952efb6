/*
 * Folds successive edits of a record into one net entry. m_byRow finds the entry by the record's
 * latest row and stores an index into m_entries, so a cancelled entry is only marked dead, never
 * removed singly.
 */
#include "data/changelog.h"

namespace data {

using Op = wire::Change::Op;

void ChangeLog::inserted(quint32 row)
{
    m_entries.push_back({{Op::Insert, 0, row}, true});
    m_byRow.insert(row, m_entries.size() - 1);
}

void ChangeLog::updated(quint32 oldRow, quint32 newRow)
{
    const auto it = m_byRow.constFind(oldRow);
    if (it != m_byRow.cend()) {
        const std::size_t index = *it;
        // The entry moves to its new key and keeps its operation and oldRow: updates 3 to 8 and 8
        // to 9 leave one update 3 to 9.
        m_byRow.erase(it);
        m_entries[index].entry.newRow = newRow;
        m_byRow.insert(newRow, index);
        return;
    }
    m_entries.push_back({{Op::Update, oldRow, newRow}, true});
    m_byRow.insert(newRow, m_entries.size() - 1);
}

void ChangeLog::deleted(quint32 row)
{
    const auto it = m_byRow.constFind(row);
    if (it == m_byRow.cend()) {
        m_entries.push_back({{Op::Delete, row, 0}, true});
        ++m_deletes;
        return;
    }
    Slot &slot = m_entries[*it];
    m_byRow.erase(it);
    // A cancelled insert leaves nothing to send. An update becomes a delete of its oldRow, counted
    // in m_deletes because it has left m_byRow.
    if (slot.entry.op == Op::Insert) {
        slot.live = false;
    } else {
        slot.entry.op = Op::Delete;
        ++m_deletes;
    }
}

void ChangeLog::forgetUpdate(quint32 row)
{
    const auto it = m_byRow.constFind(row);
    if (it == m_byRow.cend() || m_entries[*it].entry.op != Op::Update)
        return;
    m_entries[*it].live = false;
    m_byRow.erase(it);
}

const ChangeLog::Entry *ChangeLog::entryOf(quint32 row) const
{
    const auto it = m_byRow.constFind(row);
    return it == m_byRow.cend() ? nullptr : &m_entries[*it].entry;
}

void ChangeLog::clear()
{
    m_entries.clear();
    m_byRow.clear();
    m_deletes = 0;
}

} // namespace data
