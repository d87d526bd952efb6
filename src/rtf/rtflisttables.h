#pragma once

#include "rtf/rtfreaderstate.h"

#include <QHash>
#include <QString>
#include <vector>

namespace rtf::detail {

// The list definitions a note declares in its header (\listtable, \listoverridetable) and the
// number texts of the older numbering (\pntxtb, \pntxta), and what a paragraph's list words
// come to with them.
class ListTables
{
public:
    // \list inside \listtable, \listlevel inside \list: false when there is no room for it.
    void beginList();
    bool beginLevel();
    void setListId(int id);
    void setLevelStyle(int nfc);
    void appendLevelText(QStringView text);

    // \listoverride: ties an \ls number to a \listid when its group closes.
    void beginOverride();
    void setOverrideListId(int id) { m_overrideListId = id; }
    void setOverrideLs(int ls) { m_overrideLs = ls; }
    void commitOverride();

    void beginPn();
    void appendPnBefore(QStringView text) { m_pnBefore.append(text); }
    void appendPnAfter(QStringView text) { m_pnAfter.append(text); }

    // The list a paragraph with these properties belongs to; style None: not a list item.
    ListItem item(const ParaState &p) const;

private:
    struct Level
    {
        RtfListStyle style = RtfListStyle::Decimal;
        QString text; // \leveltext: length, then the text with level placeholders \'00 to \'08
    };
    struct List
    {
        std::vector<Level> levels;
    };

    ListItem tableItem(const ParaState &p) const;
    ListItem pnItem(const ParaState &p) const;

    std::vector<List> m_lists;
    QHash<int, std::size_t> m_listsById; // \listid → index in m_lists
    QHash<int, int> m_overrides;         // \ls → \listid
    int m_overrideListId = 0;
    int m_overrideLs = 0;
    QString m_pnBefore, m_pnAfter;
};

} // namespace rtf::detail
