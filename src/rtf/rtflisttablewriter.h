#pragma once

#include "rtf/rtfliststyle.h"

#include <QByteArray>
#include <QHash>

class QTextList;

namespace rtf::detail {

constexpr int kListHanging = 360; // twips the number hangs left of the item's text

// The list table of a note being written: one list definition and one override (\ls) per list
// of the document, so each list keeps its own numbering, also across the paragraphs between
// its items. Each definition gives its levels, up to the list's own, the list's style and its
// number prefix and suffix.
class ListTableWriter
{
public:
    // The \ls number of list, defined on its first use; the paragraph's \ilvl is levelOf(list).
    int lsFor(const QTextList *list);
    static int levelOf(const QTextList *list);
    // \listtable and \listoverridetable, for the header; empty when the note has no list.
    QByteArray tables() const;

private:
    QHash<const QTextList *, int> m_ls;
    QByteArray m_lists;
    QByteArray m_overrides;
};

} // namespace rtf::detail
