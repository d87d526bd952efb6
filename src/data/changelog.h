#pragma once

#include "wire/changepacket.h"

#include <QHash>
#include <vector>

namespace data {

// The net changes of a dataset since its last merge, one entry per record, by the rows of its
// ColumnStore: an insert keeps the row it was stored in, an update its original row and its
// latest, a delete the original row. An insert later deleted leaves nothing; a second update of
// a record keeps the first original.
class ChangeLog
{
public:
    struct Entry
    {
        wire::Change::Op op = wire::Change::Op::Insert;
        quint32 oldRow = 0; // update, delete
        quint32 newRow = 0; // insert, update
    };

    void inserted(quint32 row);
    void updated(quint32 oldRow, quint32 newRow);
    void deleted(quint32 row);
    // Forgets the update whose latest row is row (it came back to its original values).
    void forgetUpdate(quint32 row);
    // The entry whose latest row is row, or null.
    const Entry *entryOf(quint32 row) const;

    int count() const { return int(m_byRow.size()) + m_deletes; }
    bool isEmpty() const { return count() == 0; }
    void clear();

    // Entries in the order their records first changed.
    template <typename F> void forEach(F &&f) const
    {
        for (const Slot &slot : m_entries) {
            if (slot.live)
                f(slot.entry);
        }
    }

private:
    struct Slot
    {
        Entry entry;
        bool live = true;
    };

    std::vector<Slot> m_entries;
    QHash<quint32, std::size_t> m_byRow; // latest row of inserts and updates → entry
    int m_deletes = 0;
};

} // namespace data
