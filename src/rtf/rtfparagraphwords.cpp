/*
 * Applies one paragraph control word to the paragraph state it is given. Words add up in that
 * state until \pard puts back the defaults, and indents and spacing out of range are clamped
 * rather than refused.
 */
#include "rtf/rtfformatwords.h"

#include <algorithm>

namespace rtf::detail {

namespace {

using K = RtfKeyword;

// Negative values pass, as a hanging first line needs them.
int clampTwips(int v)
{
    return std::clamp(v, -kMaxTwips, kMaxTwips);
}

} // namespace

void applyParagraphWord(K kw, const RtfToken &token, ParaState &para)
{
    const int p = token.param;
    switch (kw) {
    case K::Pard:
        // Drops tab stops, table membership and the older numbering along with the indents.
        para = ParaState();
        break;
    case K::Ql:
        para.align = Align::Left;
        break;
    case K::Qc:
        para.align = Align::Center;
        break;
    case K::Qr:
        para.align = Align::Right;
        break;
    case K::Qj:
        para.align = Align::Justify;
        break;
    case K::Li:
        para.li = clampTwips(p);
        break;
    case K::Ri:
        para.ri = clampTwips(p);
        break;
    case K::Fi:
        para.fi = clampTwips(p);
        break;
    case K::Sb:
        para.sb = std::clamp(p, 0, kMaxTwips);
        break;
    case K::Sa:
        para.sa = std::clamp(p, 0, kMaxTwips);
        break;
    case K::Tqr:
        para.nextTabType = QTextOption::RightTab;
        break;
    case K::Tqc:
        para.nextTabType = QTextOption::CenterTab;
        break;
    case K::Tqdec:
        para.nextTabType = QTextOption::DelimiterTab;
        break;
    case K::Tx:
        // A stop past kMaxTabs, or at zero or less, is dropped, yet the tab type is still used up,
        // so it cannot leak to the next \tx.
        if (para.tabCount < kMaxTabs && p > 0)
            para.tabs[para.tabCount++] = TabStop{std::min(p, kMaxTwips), para.nextTabType};
        para.nextTabType = QTextOption::LeftTab;
        break;
    case K::Pnlvl:
        // \pnlvl counts from 1 and the state from 0: \pnlvl3 stores 2.
        para.pn.level = static_cast<qint8>(std::clamp(p - 1, 0, kMaxListLevel));
        // A style set earlier by a word such as \pnlcltr is kept, so the order of the two does not
        // matter.
        if (para.pn.style == RtfListStyle::None)
            para.pn.style = RtfListStyle::Decimal;
        break;
    case K::Pnlvlblt:
        // ListTables picks the actual bullet later from the \pntxtb character.
        para.pn.style = RtfListStyle::Disc;
        break;
    case K::Pnlvlbody:
        if (para.pn.style == RtfListStyle::None)
            para.pn.style = RtfListStyle::Decimal;
        break;
    case K::Pnlvlcont:
        para.pn.continuation = true;
        break;
    case K::Pndec:
        para.pn.style = RtfListStyle::Decimal;
        break;
    case K::Pnucltr:
        para.pn.style = RtfListStyle::UpperAlpha;
        break;
    case K::Pnlcltr:
        para.pn.style = RtfListStyle::LowerAlpha;
        break;
    case K::Pnucrm:
        para.pn.style = RtfListStyle::UpperRoman;
        break;
    case K::Pnlcrm:
        para.pn.style = RtfListStyle::LowerRoman;
        break;
    default:
        break;
    }
}

} // namespace rtf::detail
