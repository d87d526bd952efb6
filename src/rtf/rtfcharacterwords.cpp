/*
 * Applies one character-formatting word to the CharState it is handed, and gives the UTF-16
 * character of a special-character word. Neither function keeps state, so the caller's CharState
 * carries everything from one word to the next. A word that a switch does not list leaves the
 * state as it was, or gives 0.
 */
#include "rtf/rtfformatwords.h"

#include <algorithm>

namespace rtf::detail {

namespace {

using K = RtfKeyword;

// Bounds the size before it is narrowed to quint16: \fs70000 becomes 3276, where a bare cast would
// wrap to 4464.
constexpr int kMaxHalfPoints = 3276;

} // namespace

void applyCharacterWord(K kw, const RtfToken &token, CharState &ch)
{
    const int p = token.param;
    // A toggle is on without a number or with any number but 0: \b and \b1 set bold, \b0 clears
    // it.
    const bool on = !token.hasParam || p != 0;
    switch (kw) {
    case K::Plain:
        ch = CharState();
        break;
    case K::B:
        ch.bold = on;
        break;
    case K::I:
        ch.italic = on;
        break;
    case K::Ul:
        ch.underline = on;
        break;
    case K::Ulnone:
        ch.underline = false;
        break;
    case K::Strike:
        ch.strike = on;
        break;
    case K::V:
        ch.hidden = on;
        break;
    case K::Fs:
        ch.halfPoints =
            static_cast<quint16>(!token.hasParam ? 24 : std::clamp(p, 0, kMaxHalfPoints));
        break;
    case K::Cf:
        // A bare \cf has param 0, so it acts like \cf0; negative numbers become 0 too.
        ch.fg = std::max(p, 0);
        break;
    case K::Cb:
    case K::Highlight:
    case K::Chcbpat:
        ch.bg = std::max(p, 0);
        break;
    case K::Super:
        ch.vertical = on ? 1 : 0;
        break;
    case K::Sub:
        ch.vertical = on ? -1 : 0;
        break;
    case K::Nosupersub:
        ch.vertical = 0;
        break;
    // Raised and lowered by N half-points (6 when not given), as office suites write super-
    // and subscript: the note keeps them as super- and subscript.
    case K::Up:
        ch.vertical = on ? 1 : 0;
        break;
    case K::Dn:
        ch.vertical = on ? -1 : 0;
        break;
    default:
        break;
    }
}

char16_t specialCharacter(K kw)
{
    switch (kw) {
    case K::Tab:
        return u'\t';
    case K::Line:
        // Breaks the line inside the paragraph, so no new text block starts.
        return QChar::LineSeparator;
    case K::Emdash:
        return 0x2014;
    case K::Endash:
        return 0x2013;
    case K::Bullet:
        return 0x2022;
    case K::Lquote:
        return 0x2018;
    case K::Rquote:
        return 0x2019;
    case K::Ldblquote:
        return 0x201C;
    case K::Rdblquote:
        return 0x201D;
    case K::Emspace:
        return 0x2003;
    case K::Enspace:
        return 0x2002;
    case K::Qmspace:
        return 0x2005;
    case K::Zwj:
        return 0x200D;
    case K::Zwnj:
        return 0x200C;
    case K::Ltrmark:
        return 0x200E;
    case K::Rtlmark:
        return 0x200F;
    default:
        return 0;
    }
}

} // namespace rtf::detail
