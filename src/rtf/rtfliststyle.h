#pragma once

#include <QChar>
#include <QTextListFormat>

namespace rtf {

// The indent of a list level: half an inch, in twips, as word processors give it.
constexpr int kTwipsPerListLevel = 720;

// The list styles a note keeps, between RTF's numbering words and Qt's list formats.
enum class RtfListStyle : quint8
{
    None,
    Disc,
    Circle,
    Square,
    Decimal,
    LowerAlpha,
    UpperAlpha,
    LowerRoman,
    UpperRoman,
};

bool isBulletStyle(RtfListStyle style);
// The bullet a list level draws, from the character its RTF gives as the bullet.
RtfListStyle bulletStyleForChar(QChar bullet);
QTextListFormat::Style toQtListStyle(RtfListStyle style);
RtfListStyle fromQtListStyle(QTextListFormat::Style style);

} // namespace rtf
