// The parser's destinations and header tables: fonts, colours, list definitions, code pages.

#include "rtf/rtfparser.h"

#include <algorithm>

namespace rtf::detail {

namespace {

using K = RtfKeyword;

// Bounds m_pages. With 16 pages held, page() turns a new number into 1252, which may itself still
// have to be added, so the map ends at 17 entries at most.
constexpr int kMaxCodePages = 16;

} // namespace

// Moves the group at hand to a new destination. Words that belong inside another one, such as
// \leveltext in \listlevel, first test the destination the group has so far and fall to Skip
// elsewhere.
void Parser::destinationWord(K kw)
{
    GroupState &s = state();
    switch (kw) {
    case K::Fonttbl:
        s.dest = Dest::FontTable;
        break;
    case K::Colortbl:
        s.dest = Dest::ColorTable;
        // With the flag down, an entry that names no component is stored by commitColor() as an
        // invalid colour, which is how "auto" at index 0 comes about.
        m_colorGiven = false;
        break;
    case K::Stylesheet:
    case K::Info:
    case K::Pict:
    case K::Object:
    case K::Header:
    case K::Footer:
    case K::Footnote:
    case K::Fldinst:
    case K::SkippedDestination:
    case K::Listname:
    case K::Levelnumbers:
        s.dest = Dest::Skip;
        break;
    case K::Pntext:
    case K::Listtext:
        s.dest = Dest::Prefix;
        m_prefix.clear();
        break;
    case K::Pn:
        s.dest = Dest::Pn;
        // A fresh state keeps the style and level of an earlier \pn out of this one.
        s.para.pn = PnState();
        s.para.pn.active = true;
        m_lists.beginPn();
        break;
    case K::Pntxtb:
        s.dest = s.dest == Dest::Pn ? Dest::PnBefore : Dest::Skip;
        break;
    case K::Pntxta:
        s.dest = s.dest == Dest::Pn ? Dest::PnAfter : Dest::Skip;
        break;
    case K::Listtable:
        s.dest = Dest::ListTable;
        break;
    case K::List:
        if (s.dest == Dest::ListTable) {
            m_lists.beginList();
            s.dest = Dest::List;
        } else {
            s.dest = Dest::Skip;
        }
        break;
    case K::Listlevel:
        // beginLevel() is called only inside a \list. Where it returns false the level is skipped,
        // so listWord() ignores a \levelnfc in it.
        s.dest = s.dest == Dest::List && m_lists.beginLevel() ? Dest::ListLevel : Dest::Skip;
        break;
    case K::Leveltext:
        s.dest = s.dest == Dest::ListLevel ? Dest::LevelText : Dest::Skip;
        break;
    case K::Listoverridetable:
        s.dest = Dest::OverrideTable;
        break;
    case K::Listoverride:
        if (s.dest == Dest::OverrideTable) {
            s.dest = Dest::Override;
            m_lists.beginOverride();
        } else {
            s.dest = Dest::Skip;
        }
        break;
    default:
        break;
    }
}

void Parser::headerTableWord(K kw, int p)
{
    GroupState &s = state();
    switch (kw) {
    case K::F:
        if (s.dest == Dest::FontTable) {
            // The font before may still be open when the next \f comes. It is stored under its own
            // index and charset, so this must run before both are replaced.
            commitFont();
            m_fontIndex = p;
            m_fontCharset = 0;
        } else {
            s.ch.font = p;
        }
        break;
    case K::Fcharset:
        m_fontCharset = p;
        break;
    case K::Red:
        // Values out of range are pulled in: 300 becomes 255, -5 becomes 0. One component is
        // enough to make the entry a colour.
        m_red = std::clamp(p, 0, 255);
        m_colorGiven = true;
        break;
    case K::Green:
        m_green = std::clamp(p, 0, 255);
        m_colorGiven = true;
        break;
    case K::Blue:
        m_blue = std::clamp(p, 0, 255);
        m_colorGiven = true;
        break;
    default:
        break;
    }
}

void Parser::listWord(K kw, int p)
{
    GroupState &s = state();
    switch (kw) {
    case K::Listid:
        // Lists and overrides both carry \listid; the destination tells whether it names a list or
        // the list an override refers to.
        if (s.dest == Dest::List)
            m_lists.setListId(p);
        else if (s.dest == Dest::Override)
            m_lists.setOverrideListId(p);
        break;
    case K::Levelnfc:
        if (s.dest == Dest::ListLevel)
            m_lists.setLevelStyle(p);
        break;
    case K::Ls:
        // Inside an override \ls gives the number being defined, elsewhere the number the
        // paragraph uses. A negative one counts as 0.
        if (s.dest == Dest::Override)
            m_lists.setOverrideLs(p);
        else
            s.para.ls = std::max(p, 0);
        break;
    case K::Ilvl:
        s.para.ilvl = static_cast<quint8>(std::clamp(p, 0, kMaxListLevel));
        break;
    default:
        break;
    }
}

// Stores the font gathered so far, replacing an earlier one of the same number. A negative index
// or a blank name stores nothing.
void Parser::commitFont()
{
    sanitize(m_fontName);
    const QString name = m_fontName.trimmed();
    // Cleared before the check, so that a rejected name does not run into the next font's.
    m_fontName.clear();
    if (m_fontIndex < 0 || name.isEmpty())
        return;
    m_tables.fonts.insert(m_fontIndex,
                          FontDef{QStringList{name}, RtfCodePage::forCharset(m_fontCharset)});
    // A second call in a row then finds no open font.
    m_fontIndex = -1;
    tablesChanged();
}

void Parser::commitColor()
{
    // Colours are looked up by position, so an entry without components must be pushed too, or the
    // later ones would move down.
    m_tables.colors.push_back(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colorGiven = false;
    tablesChanged();
}

void Parser::tablesChanged()
{
    m_builder.tablesChanged();
    // The cache is checked against the font number and the document's page only, so it would miss
    // a new code page under the same font number.
    m_cachedPage = nullptr;
}

RtfCodePage &Parser::page(int number)
{
    auto it = m_pages.find(number);
    if (it == m_pages.end()) {
        // The number has changed, so the map is searched again before a page is made.
        if (m_pages.size() >= kMaxCodePages)
            number = 1252; // a document naming ever more code pages is not a real one
        it = m_pages.find(number);
        if (it == m_pages.end())
            it = m_pages.emplace(number, std::make_unique<RtfCodePage>(number)).first;
    }
    // The map holds pointers, so this reference outlives later insertions and currentPage() can
    // keep its address.
    return *it->second;
}

// The code page of the text at hand: its font's, else the document's.
RtfCodePage &Parser::currentPage()
{
    const GroupState &s = state();
    if (s.dest == Dest::FontTable) {
        // The font being defined is not in the table yet, so its charset is used directly. This
        // goes past the cache, since the charset changes from entry to entry.
        const int own = RtfCodePage::forCharset(m_fontCharset);
        return page(own ? own : m_docCodePage);
    }
    const int font = s.ch.font >= 0 ? s.ch.font : m_tables.defaultFont;
    if (m_cachedPage && font == m_cachedFont && m_docCodePage == m_cachedDocPage)
        return *m_cachedPage;
    // A font missing from the table gives a default FontDef with code page 0, and so the
    // document's page.
    const int own = m_tables.fonts.value(font).codePage;
    m_cachedPage = &page(own ? own : m_docCodePage);
    m_cachedFont = font;
    m_cachedDocPage = m_docCodePage;
    return *m_cachedPage;
}

} // namespace rtf::detail
