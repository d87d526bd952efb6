#include "rtf/rtflisttablewriter.h"

#include "rtf/rtfescape.h"
#include "rtf/rtfliststyle.h"
#include "rtf/rtfreaderstate.h"

#include <QTextList>
#include <algorithm>

namespace rtf::detail {

namespace {

// A level text holds at most 255 characters, the count of the length byte.
constexpr qsizetype kMaxAffix = 100;

int nfcOf(RtfListStyle style)
{
    switch (style) {
    case RtfListStyle::UpperRoman:
        return 1;
    case RtfListStyle::LowerRoman:
        return 2;
    case RtfListStyle::UpperAlpha:
        return 3;
    case RtfListStyle::LowerAlpha:
        return 4;
    case RtfListStyle::Decimal:
        return 0;
    default:
        return 23;
    }
}

const char *bulletText(RtfListStyle style)
{
    switch (style) {
    case RtfListStyle::Circle:
        return "\\u9702 ?"; // white bullet
    case RtfListStyle::Square:
        return "\\u9642 ?"; // small black square
    default:
        return "\\u8226 ?"; // bullet
    }
}

// A prefix or suffix as the level text holds it: only characters that come out as one each.
QString affix(QString text)
{
    text.removeIf([](QChar c) { return escapesToNothing(c.unicode()); });
    return text.left(kMaxAffix);
}

} // namespace

int ListTableWriter::levelOf(const QTextList *list)
{
    return std::clamp(list->format().indent() - 1, 0, kMaxListLevel);
}

int ListTableWriter::lsFor(const QTextList *list)
{
    if (const auto found = m_ls.constFind(list); found != m_ls.constEnd())
        return *found;
    const int ls = static_cast<int>(m_ls.size()) + 1;
    m_ls.insert(list, ls);

    const QTextListFormat format = list->format();
    const RtfListStyle style = fromQtListStyle(format.style());
    const QString prefix = affix(format.numberPrefix());
    const QString suffix =
        affix(format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                : QStringLiteral("."));
    const QByteArray nfc = QByteArray::number(nfcOf(style));
    m_lists += "{\\list\\listtemplateid" + QByteArray::number(ls);
    // Levels are found by position, so the ones above the list's own are written too; the
    // ones below it are left to the reader's defaults.
    for (int level = 0; level <= levelOf(list); ++level) {
        m_lists +=
            "{\\listlevel\\levelnfc" + nfc + "\\leveljc0\\levelfollow0\\levelstartat1{\\leveltext";
        if (isBulletStyle(style)) {
            m_lists += "\\'01";
            m_lists += bulletText(style);
            m_lists += ";}{\\levelnumbers;}";
        } else {
            appendHexByte(m_lists, static_cast<int>(prefix.size() + 1 + suffix.size()));
            appendEscaped(m_lists, prefix);
            appendHexByte(m_lists, level);
            appendEscaped(m_lists, suffix);
            m_lists += ";}{\\levelnumbers";
            appendHexByte(m_lists, static_cast<int>(prefix.size() + 1));
            m_lists += ";}";
        }
        const QByteArray indent = QByteArray::number(kTwipsPerListLevel * (level + 1));
        m_lists += "\\fi-" + QByteArray::number(kListHanging) + "\\li" + indent + '}';
    }
    m_lists += "{\\listname ;}\\listid" + QByteArray::number(ls) + "}\r\n";
    m_overrides += "{\\listoverride\\listid" + QByteArray::number(ls) + "\\listoverridecount0\\ls" +
                   QByteArray::number(ls) + '}';
    return ls;
}

QByteArray ListTableWriter::tables() const
{
    if (m_ls.isEmpty())
        return QByteArray();
    return "{\\*\\listtable\r\n" + m_lists + "}\r\n{\\*\\listoverridetable" + m_overrides + "}\r\n";
}

} // namespace rtf::detail
