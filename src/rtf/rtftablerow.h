#pragma once

#include "rtf/rtfreaderstate.h"

#include <QString>

namespace rtf::detail {

// A table row as the note keeps it: one paragraph, its cells joined by one tab each. Producers
// end a cell's text with \par or not, and write empty cells with or without a paragraph, so a
// paragraph mark inside a cell becomes a line break only when the same cell goes on with text.
class TableRow
{
public:
    // True once a cell of the row has ended.
    bool isOpen() const { return m_cells > 0; }
    void paragraphMark() { m_breakPending = m_cellHasText; }
    // A cell ends; the tab after it takes the formatting at its end, not that of the next cell.
    // A nested table's cells join the row too; the outer cell that ends right after one adds
    // no cell of its own.
    void cellEnd(const CharState &state, bool nested)
    {
        if (!nested && m_nestedCellLast)
            return;
        m_nestedCellLast = nested;
        if (m_tabs == m_cells)
            m_tabState = state;
        ++m_cells;
        m_breakPending = false;
        m_cellHasText = false;
    }
    // What goes before the text at hand: a tab for each cell ended since the last text, or the
    // line break of a paragraph mark inside the cell.
    QString beforeText()
    {
        m_cellHasText = true;
        m_nestedCellLast = false;
        QString separators;
        if (m_tabs < m_cells) {
            separators = QString(m_cells - m_tabs, u'\t');
            m_tabs = m_cells;
        } else if (m_breakPending) {
            separators = QString(QChar::LineSeparator);
        }
        m_breakPending = false;
        return separators;
    }
    // The tabs of the row's empty cells at its end; the next row starts afresh. Both kinds of
    // tab take tabState().
    const CharState &tabState() const { return m_tabState; }
    QString end()
    {
        const int trailing = m_cells - 1 - m_tabs;
        *this = TableRow();
        return trailing > 0 ? QString(trailing, u'\t') : QString();
    }

private:
    int m_cells = 0; // cells ended in this row
    int m_tabs = 0;  // tabs written into its paragraph
    bool m_cellHasText = false;
    bool m_breakPending = false;
    bool m_nestedCellLast = false; // a nested cell ended, and no text came since
    CharState m_tabState;
};

} // namespace rtf::detail
