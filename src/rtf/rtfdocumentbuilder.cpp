/*
 * Gathers text into a run for as long as the character state stays the same, then writes the run
 * to the document through one cursor. Ending a paragraph formats its block and only notes that
 * another is due; the next text or paragraph mark inserts it. All changes sit in one edit block
 * that the constructor opens and finish() closes, so finish() has to come last. Formats are
 * derived from the shared tables and cached, which is why a change of the tables has to be
 * announced.
 */
#include "rtf/rtfdocumentbuilder.h"

#include <QTextDocument>
#include <QTextList>
#include <algorithm>

namespace rtf {

using namespace detail;

namespace {

// The cache is emptied when it reaches this size, so a note with endless different states cannot
// make it grow without bound.
constexpr int kMaxCachedFormats = 1024;
// Qt marks every item of a list for layout again whenever an item joins it, so joining costs
// the length of the list; a longer run of items goes on as a new list, which keeps a crafted
// note of endless items from stalling the screen.
constexpr int kMaxListItems = 1000;

} // namespace

// The tables are kept by reference and must outlive the builder.
RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument *document, const Tables &tables)
    : m_cursor(document), m_tables(tables)
{
    m_cursor.beginEditBlock();
}

void RtfDocumentBuilder::append(QStringView text, const CharState &state)
{
    if (!text.isEmpty() && prepare(state))
        m_run.append(text);
}

void RtfDocumentBuilder::append(QLatin1StringView text, const CharState &state)
{
    if (!text.isEmpty() && prepare(state))
        m_run.append(text);
}

// Opens the paragraph if need be and makes the run take the state; false for hidden text.
bool RtfDocumentBuilder::prepare(const CharState &state)
{
    if (state.hidden)
        return false;
    // The empty formats matter: insertBlock() without arguments would carry over the formats of
    // the paragraph before.
    if (m_blockPending) {
        m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        m_blockPending = false;
    }
    // The old run has to go out before m_runState changes, because flushRun() formats the text
    // with m_runState.
    if (!(m_runState == state)) {
        flushRun();
        m_runState = state;
    }
    m_blockHasContent = true;
    return true;
}

void RtfDocumentBuilder::flushRun()
{
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, charFormat(m_runState));
    m_run.clear();
}

void RtfDocumentBuilder::endParagraph(const ParaState &para, const CharState &mark,
                                      const ListItem &list, bool last)
{
    if (m_blockPending) { // an empty paragraph
        m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        m_blockPending = false;
    }
    // Text still held in m_run belongs to this block; left until later, it would land in the next
    // paragraph.
    flushRun();
    const bool inList = list.style != RtfListStyle::None;
    const QTextBlockFormat block = blockFormat(para, inList);
    if (block.propertyCount() > 0)
        m_cursor.setBlockFormat(block);
    if (!m_blockHasContent) { // the paragraph mark's format sets the height of an empty line
        const QTextCharFormat format = charFormat(mark);
        if (format.propertyCount() > 0)
            m_cursor.setBlockCharFormat(format);
    }
    // A plain paragraph ends the older numbering's lists, but m_lsLists stays, so a later item
    // with the same ls goes on with its list.
    if (inList)
        attachList(list, para.ilvl);
    else
        m_pnLists.fill(PnList());
    m_blockHasContent = false;
    m_blockPending = !last;
}

void RtfDocumentBuilder::finish()
{
    // Writes text that no paragraph mark has ended.
    flushRun();
    m_cursor.endEditBlock();
}

void RtfDocumentBuilder::attachList(const ListItem &item, int ilvl)
{
    // The level takes the low eight bits and ls the bits above: ls 2 at level 1 gives 2 * 256 + 1
    // = 513.
    const qint64 lsKey = (qint64(item.ls) << 8) | ilvl;
    if (item.ls > 0) {
        m_pnLists.fill(PnList());
        // An item ends the lists below its level: the next deeper item numbers from the start.
        for (int deeper = ilvl + 1; deeper <= kMaxListLevel; ++deeper)
            m_lsLists.remove((qint64(item.ls) << 8) | deeper);
        // value() gives null for a key not yet seen. A full list is not added to either: a new one
        // is made below and takes its place under the same key.
        QTextList *list = m_lsLists.value(lsKey);
        if (list && list->count() < kMaxListItems) {
            list->add(m_cursor.block());
            return;
        }
    } else {
        // Closes the lists deeper than this item. The level indexes the array, so it must lie
        // between 0 and kMaxListLevel; at the top level value the range is empty.
        std::fill(m_pnLists.begin() + item.level + 1, m_pnLists.end(), PnList());
        const PnList &open = m_pnLists[item.level];
        if (open.list && open.style == item.style && open.list->count() < kMaxListItems) {
            open.list->add(m_cursor.block());
            return;
        }
    }
    QTextListFormat format;
    format.setStyle(toQtListStyle(item.style));
    format.setIndent(item.level + 1);
    if (!isBulletStyle(item.style)) {
        format.setNumberPrefix(item.prefix);
        format.setNumberSuffix(item.suffix);
    }
    // createList() also makes the cursor's current block the first item, so no add() is needed
    // here.
    QTextList *list = m_cursor.createList(format);
    if (item.ls > 0)
        m_lsLists.insert(lsKey, list);
    else
        m_pnLists[item.level] = PnList{list, item.style};
}

// Sets only what differs from the default, so a plain paragraph yields a format with no properties
// and endParagraph() can skip applying it.
QTextBlockFormat RtfDocumentBuilder::blockFormat(const ParaState &p, bool inList) const
{
    QTextBlockFormat f;
    switch (p.align) {
    case Align::Left:
        f.setAlignment(Qt::AlignLeft);
        break;
    case Align::Center:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case Align::Right:
        f.setAlignment(Qt::AlignRight);
        break;
    case Align::Justify:
        f.setAlignment(Qt::AlignJustify);
        break;
    case Align::Unset:
        break;
    }
    if (!inList) { // a list item's indent is the list's
        if (p.li != 0)
            f.setLeftMargin(p.li / kTwipsPerPixel);
        if (p.fi != 0)
            f.setTextIndent(p.fi / kTwipsPerPixel);
    }
    if (p.ri != 0)
        f.setRightMargin(p.ri / kTwipsPerPixel);
    if (p.sb != 0)
        f.setTopMargin(p.sb / kTwipsPerPixel);
    if (p.sa != 0)
        f.setBottomMargin(p.sa / kTwipsPerPixel);
    if (p.tabCount > 0) {
        QList<QTextOption::Tab> tabs;
        tabs.reserve(p.tabCount);
        for (int i = 0; i < p.tabCount; ++i) {
            const TabStop &t = p.tabs[i];
            // Only a decimal tab has a character to align on.
            const QChar delimiter = t.type == QTextOption::DelimiterTab ? QChar(u'.') : QChar();
            tabs.append(QTextOption::Tab(t.position / kTwipsPerPixel, t.type, delimiter));
        }
        f.setTabPositions(tabs);
    }
    return f;
}

QTextCharFormat RtfDocumentBuilder::charFormat(const CharState &s)
{
    const auto cached = m_formats.constFind(s);
    if (cached != m_formats.constEnd())
        return *cached;
    QTextCharFormat f;
    if (s.bold)
        f.setFontWeight(QFont::Bold);
    if (s.italic)
        f.setFontItalic(true);
    if (s.underline)
        f.setFontUnderline(true);
    if (s.strike)
        f.setFontStrikeOut(true);
    if (s.vertical != 0)
        f.setVerticalAlignment(s.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                              : QTextCharFormat::AlignSubScript);
    // A negative font number means the default font; a number missing from the table leaves the
    // family unset.
    const auto font = m_tables.fonts.constFind(s.font >= 0 ? s.font : m_tables.defaultFont);
    if (font != m_tables.fonts.constEnd())
        f.setFontFamilies(font->families);
    // Half-points to points: 25 gives 12.5. A size of 0 leaves the size unset.
    if (s.halfPoints > 0)
        f.setFontPointSize(s.halfPoints / 2.0);
    if (const QColor fg = m_tables.color(s.fg); fg.isValid())
        f.setForeground(fg);
    if (const QColor bg = m_tables.color(s.bg); bg.isValid())
        f.setBackground(bg);
    // Clearing comes before the insert, so the format just made stays cached.
    if (m_formats.size() >= kMaxCachedFormats)
        m_formats.clear();
    m_formats.insert(s, f);
    return f;
}

} // namespace rtf
