/*
 * Collects list definitions as the header is read and later works out which list item a paragraph
 * is. Levels, ids and texts go to the list or level begun last, so each begin call must come
 * before its setters. A paragraph with a positive ls is followed from override to list id to list;
 * the others rely on the older numbering in their own pn state and the shared before and after
 * texts.
 */
#include "rtf/rtflisttables.h"

#include <algorithm>

namespace rtf::detail {

namespace {

RtfListStyle styleForNfc(int nfc)
{
    switch (nfc) {
    case 1:
        return RtfListStyle::UpperRoman;
    case 2:
        return RtfListStyle::LowerRoman;
    case 3:
        return RtfListStyle::UpperAlpha;
    case 4:
        return RtfListStyle::LowerAlpha;
    case 23:
        return RtfListStyle::Disc;
    case 255:
        return RtfListStyle::None;
    default:
        return RtfListStyle::Decimal;
    }
}

} // namespace

void ListTables::beginList()
{
    m_lists.emplace_back();
}

bool ListTables::beginLevel()
{
    // Tested before adding, so a list holds at most kMaxListLevel + 1 levels, indexes 0 to
    // kMaxListLevel.
    if (m_lists.empty() || m_lists.back().levels.size() > kMaxListLevel)
        return false;
    m_lists.back().levels.emplace_back();
    return true;
}

void ListTables::setListId(int id)
{
    if (!m_lists.empty())
        m_listsById.insert(id, m_lists.size() - 1);
}

void ListTables::setLevelStyle(int nfc)
{
    if (!m_lists.empty() && !m_lists.back().levels.empty())
        m_lists.back().levels.back().style = styleForNfc(nfc);
}

void ListTables::appendLevelText(QStringView text)
{
    if (!m_lists.empty() && !m_lists.back().levels.empty())
        m_lists.back().levels.back().text.append(text);
}

void ListTables::beginOverride()
{
    // Zero marks an override without an \ls; commitOverride() then stores nothing.
    m_overrideListId = 0;
    m_overrideLs = 0;
}

void ListTables::commitOverride()
{
    if (m_overrideLs > 0)
        m_overrides.insert(m_overrideLs, m_overrideListId);
}

void ListTables::beginPn()
{
    m_pnBefore.clear();
    m_pnAfter.clear();
}

ListItem ListTables::item(const ParaState &p) const
{
    return p.ls > 0 ? tableItem(p) : pnItem(p);
}

ListItem ListTables::tableItem(const ParaState &p) const
{
    ListItem item;
    item.style = RtfListStyle::Disc; // an \ls the list tables do not explain: a bullet
    item.level = p.ilvl;
    item.ls = p.ls;
    const auto found = m_listsById.constFind(m_overrides.value(p.ls, -1));
    if (found == m_listsById.constEnd() || m_lists[*found].levels.empty())
        return item;
    const List &list = m_lists[*found];
    // A level deeper than the list defines takes the last one: ilvl 3 in a one-level list reads
    // level 0, while item.level stays 3.
    const Level &level = list.levels[std::min<std::size_t>(p.ilvl, list.levels.size() - 1)];
    item.style = level.style;
    // \leveltext: a length, then the text, where \'00 to \'08 stand for the level numbers.
    const QString text = level.text.mid(1, level.text.isEmpty() ? 0 : level.text.at(0).unicode());
    if (isBulletStyle(item.style)) {
        item.style = bulletStyleForChar(text.isEmpty() ? QChar() : text.at(0));
        return item;
    }
    // For a length of 4 and the text \'00.\'01. the prefix is empty and the suffix is the last
    // dot; what stands between the first and last placeholder is dropped.
    const auto isPlaceholder = [](QChar c) { return c.unicode() <= kMaxListLevel; };
    const auto first = std::find_if(text.begin(), text.end(), isPlaceholder);
    if (first == text.end())
        return item;
    // base() of the reverse iterator points just past the last placeholder, where the suffix
    // begins.
    const auto last = std::find_if(text.rbegin(), text.rend(), isPlaceholder).base();
    item.prefix = QString(text.begin(), first - text.begin());
    item.suffix = QString(last, text.end() - last);
    return item;
}

ListItem ListTables::pnItem(const ParaState &p) const
{
    ListItem item;
    if (!p.pn.active || p.pn.continuation || p.pn.style == RtfListStyle::None)
        return item;
    item.style = p.pn.style;
    // An indent of 1440 twips gives 2 - 1 = level 1; no indent gives -1, clamped to 0.
    if (p.pn.level >= 0)
        item.level = p.pn.level;
    else // writers of the older form give the depth only as the indent
        item.level = std::clamp(qRound(double(p.li) / kTwipsPerListLevel) - 1, 0, kMaxListLevel);
    if (isBulletStyle(item.style)) {
        item.style = bulletStyleForChar(m_pnBefore.isEmpty() ? QChar() : m_pnBefore.at(0));
    } else {
        item.prefix = m_pnBefore;
        item.suffix = m_pnAfter;
    }
    return item;
}

} // namespace rtf::detail
