#pragma once

// The state the RTF reader keeps per group and the tables it reads from the header, shared by
// the parser (which changes them) and the document builder (which turns them into formats).

#include "rtf/rtfliststyle.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QTextOption>
#include <array>
#include <vector>

namespace rtf::detail {

constexpr int kMaxTabs = 32;            // tab stops kept per paragraph
constexpr int kMaxListLevel = 8;        // \ilvl and \pnlvl go from 0 to 8
constexpr double kTwipsPerPixel = 15.0; // at 96 dots per inch

enum class Align : quint8
{
    Unset,
    Left,
    Center,
    Right,
    Justify
};

struct CharState
{
    qint32 font = -1; // -1: the document's default font
    qint32 fg = 0;    // colour table index; 0 is "auto"
    qint32 bg = 0;
    quint16 halfPoints = 0; // 0: not given
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    qint8 vertical = 0; // 1 superscript, -1 subscript

    bool operator==(const CharState &) const = default;
};

inline size_t qHash(const CharState &s, size_t seed = 0)
{
    return qHashMulti(seed, s.font, s.fg, s.bg, s.halfPoints, s.bold, s.italic, s.underline,
                      s.strike, s.hidden, s.vertical);
}

struct TabStop
{
    qint32 position = 0; // twips
    QTextOption::TabType type = QTextOption::LeftTab;
};

// The older paragraph numbering (\pn).
struct PnState
{
    RtfListStyle style = RtfListStyle::None;
    qint8 level = -1; // -1: taken from the paragraph's indent
    bool active = false;
    bool continuation = false; // \pnlvlcont: inside the list, without a number
};

struct ParaState
{
    qint32 li = 0, ri = 0, fi = 0, sb = 0, sa = 0; // twips
    qint32 ls = 0;
    quint8 ilvl = 0;
    Align align = Align::Unset;
    bool inTable = false; // \intbl: the paragraph is a table cell's
    quint8 tabCount = 0;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    PnState pn;
    std::array<TabStop, kMaxTabs> tabs{};
};

// What a paragraph's list membership comes to; style None: not a list item.
struct ListItem
{
    RtfListStyle style = RtfListStyle::None;
    int level = 0;
    QString prefix;
    QString suffix = QStringLiteral(".");
    int ls = 0; // the \ls of the list-table form; 0 for the older numbering
};

struct FontDef
{
    QStringList families;
    int codePage = 0; // 0: the document's
};

struct Tables
{
    QHash<int, FontDef> fonts;
    std::vector<QColor> colors; // index 0 is "auto"
    int defaultFont = 0;        // \deff

    QColor color(int index) const
    {
        if (index <= 0 || static_cast<std::size_t>(index) >= colors.size())
            return QColor();
        return colors[static_cast<std::size_t>(index)];
    }
};

} // namespace rtf::detail
