#pragma once

#include "rtf/rtfreaderstate.h"

#include <QHash>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <array>

class QTextDocument;
class QTextList;

namespace rtf {

// Builds the document the RTF reader reads: text in runs of one character state, paragraphs
// with their formats, list items joined to their lists. A paragraph is only opened when text
// or another paragraph mark follows, so the final \par of a note adds no empty paragraph.
class RtfDocumentBuilder
{
public:
    RtfDocumentBuilder(QTextDocument *document, const detail::Tables &tables);
    RtfDocumentBuilder(const RtfDocumentBuilder &) = delete;
    RtfDocumentBuilder &operator=(const RtfDocumentBuilder &) = delete;

    // Appends text (no paragraph or structure characters) to the paragraph at hand.
    void append(QStringView text, const detail::CharState &state);
    void append(QLatin1StringView text, const detail::CharState &state);
    // Ends the paragraph at hand: its format, the format of its mark (for the height of an
    // empty line), its list. last: nothing follows, so no new paragraph is opened.
    void endParagraph(const detail::ParaState &para, const detail::CharState &mark,
                      const detail::ListItem &list, bool last);
    // True when the paragraph at hand holds text not yet ended by a paragraph mark.
    bool hasOpenText() const { return !m_blockPending && m_blockHasContent; }
    // True after a paragraph mark, until text or another mark opens the next paragraph.
    bool paragraphPending() const { return m_blockPending; }
    // The tables changed: formats made from them are made again.
    void tablesChanged() { m_formats.clear(); }
    // Ends the building; the document holds everything appended.
    void finish();

private:
    bool prepare(const detail::CharState &state);
    void flushRun();
    QTextCharFormat charFormat(const detail::CharState &state);
    QTextBlockFormat blockFormat(const detail::ParaState &para, bool inList) const;
    void attachList(const detail::ListItem &item, int ilvl);

    // The open lists of the older numbering, per level: an item continues the list of its level
    // unless a plain paragraph came between; deeper items do not break the list above them.
    struct PnList
    {
        QTextList *list = nullptr;
        RtfListStyle style = RtfListStyle::None;
    };

    QTextCursor m_cursor;
    const detail::Tables &m_tables;
    QString m_run;
    detail::CharState m_runState;
    bool m_blockPending = false;
    bool m_blockHasContent = false;
    QHash<detail::CharState, QTextCharFormat> m_formats;
    QHash<qint64, QTextList *> m_lsLists;
    std::array<PnList, detail::kMaxListLevel + 1> m_pnLists{};
};

} // namespace rtf
