/*
 * Translates list styles between RTF's side and Qt's, and picks a bullet shape from a bullet
 * character. The functions hold no state. The two conversions undo each other for the eight drawn
 * styles; None has no Qt counterpart, so it goes out as ListDisc and comes back as Disc.
 */
#include "rtf/rtfliststyle.h"

namespace rtf {

bool isBulletStyle(RtfListStyle style)
{
    return style == RtfListStyle::Disc || style == RtfListStyle::Circle ||
           style == RtfListStyle::Square;
}

RtfListStyle bulletStyleForChar(QChar bullet)
{
    // A null QChar, which the list tables pass when no bullet text was given, has code 0 and ends
    // in the default, a disc.
    switch (bullet.unicode()) {
    case u'o':
    case 0x25CB: // white circle
    case 0x25E6: // white bullet
        return RtfListStyle::Circle;
    case 0x00A7: // Wingdings' square read as Windows-1252
    case 0xF0A7: // the same through the Symbol private-use range
    case 0xF06E:
    case 0x25A0:
    case 0x25AA:
        return RtfListStyle::Square;
    default:
        return RtfListStyle::Disc;
    }
}

QTextListFormat::Style toQtListStyle(RtfListStyle style)
{
    switch (style) {
    case RtfListStyle::Circle:
        return QTextListFormat::ListCircle;
    case RtfListStyle::Square:
        return QTextListFormat::ListSquare;
    case RtfListStyle::Decimal:
        return QTextListFormat::ListDecimal;
    case RtfListStyle::LowerAlpha:
        return QTextListFormat::ListLowerAlpha;
    case RtfListStyle::UpperAlpha:
        return QTextListFormat::ListUpperAlpha;
    case RtfListStyle::LowerRoman:
        return QTextListFormat::ListLowerRoman;
    case RtfListStyle::UpperRoman:
        return QTextListFormat::ListUpperRoman;
    // A caller that must tell a plain paragraph from a bulleted one has to test for None before
    // converting.
    case RtfListStyle::None:
    case RtfListStyle::Disc:
        break;
    }
    return QTextListFormat::ListDisc;
}

RtfListStyle fromQtListStyle(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return RtfListStyle::Circle;
    case QTextListFormat::ListSquare:
        return RtfListStyle::Square;
    case QTextListFormat::ListDecimal:
        return RtfListStyle::Decimal;
    case QTextListFormat::ListLowerAlpha:
        return RtfListStyle::LowerAlpha;
    case QTextListFormat::ListUpperAlpha:
        return RtfListStyle::UpperAlpha;
    case QTextListFormat::ListLowerRoman:
        return RtfListStyle::LowerRoman;
    case QTextListFormat::ListUpperRoman:
        return RtfListStyle::UpperRoman;
    // Qt styles without a counterpart here, such as ListStyleUndefined, become discs.
    default:
        return RtfListStyle::Disc;
    }
}

} // namespace rtf
