/*
 * Turns a QTextDocument into RTF in one pass over its blocks. The body is built first, because the
 * font, colour and list tables fill up only as blocks and runs ask for their numbers; the header
 * is then put in front of it. Formatting is stated as differences from one base state, set at the
 * start of the body, and every run or paragraph mark that differs from it sits in a group of its
 * own. The words of each character and block format are made once and found again by the format's
 * index. One flag, shared by all that writes to the body, tells whether text must first be parted
 * from a control word.
 */
#include "rtf/rtfwriter.h"

#include "rtf/rtfescape.h"
#include "rtf/rtfliststyle.h"
#include "rtf/rtflisttablewriter.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace rtf {

namespace {

using namespace detail;

constexpr double kTwipsPerPixel = 15.0; // at 96 dots per inch

// The character formatting of a run as RTF states it.
struct RunState
{
    int font = 0;
    // 24 half-points are 12 points, the size RTF assumes when no \fs is given.
    int halfPoints = 24;
    int fg = 0; // colour table index; 0 is "auto"
    int bg = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    qint8 vertical = 0;

    bool operator==(const RunState &) const = default;
};

struct Bullet
{
    const char *font;
    int charset;
    // Goes into the body without escaping, so it must be valid RTF as it stands.
    const char *text; // as RTF text in that font
};

Bullet bulletFor(RtfListStyle style)
{
    switch (style) {
    case RtfListStyle::Circle:
        return {"Courier New", 0, "o"};
    case RtfListStyle::Square:
        return {"Wingdings", 2, "\\'a7"};
    // Every style other than circle and square gets the Symbol bullet.
    default:
        return {"Symbol", 2, "\\'b7"};
    }
}

// Qt gives -1 for the size unit the font was not set in, hence the two tests. Pixels count at 96
// to the inch: 13 pixels are 9.75 points, or 19.5 half-points, rounded to 20.
int halfPointsOf(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF() * 2);
    if (font.pixelSize() > 0)
        return qRound(font.pixelSize() * 72.0 / 96.0 * 2);
    return 24;
}

bool isBold(int weight)
{
    // RTF knows bold only as on or off, so a medium weight is written as regular.
    return weight >= QFont::DemiBold;
}

void putNumber(QByteArray &out, int value)
{
    // The longest int, sign included, takes 11 characters, so the conversion cannot run out of
    // room.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

// Works on any buffer and leaves m_needDelimiter alone; whoever copies the words into the body has
// to set the flag.
void appendWord(QByteArray &out, const char *word)
{
    out += '\\';
    out += word;
}

void appendWord(QByteArray &out, const char *word, int value)
{
    appendWord(out, word);
    putNumber(out, value);
}

// The words that take the character state from one state to another.
void appendStateWords(QByteArray &out, const RunState &s, const RunState &from)
{
    // Only what differs is written: from 12 to 14 points gives \fs28 and nothing else, and equal
    // states give no words at all.
    if (s.font != from.font)
        appendWord(out, "f", s.font);
    if (s.halfPoints != from.halfPoints)
        appendWord(out, "fs", s.halfPoints);
    if (s.bold != from.bold)
        s.bold ? appendWord(out, "b") : appendWord(out, "b", 0);
    if (s.italic != from.italic)
        s.italic ? appendWord(out, "i") : appendWord(out, "i", 0);
    if (s.underline != from.underline)
        appendWord(out, s.underline ? "ul" : "ulnone");
    if (s.strike != from.strike)
        s.strike ? appendWord(out, "strike") : appendWord(out, "strike", 0);
    if (s.fg != from.fg)
        appendWord(out, "cf", s.fg);
    if (s.bg != from.bg)
        appendWord(out, "highlight", s.bg);
    if (s.vertical != from.vertical)
        appendWord(out, s.vertical > 0 ? "super" : s.vertical < 0 ? "sub" : "nosupersub");
}

// A run's formatting as the note writes it: the words that set it apart from unformatted text,
// made once per format of the document.
struct RunWords
{
    RunState state;
    QByteArray words; // empty for unformatted text
};

// A paragraph format as the note writes it: its list, if any, and the words of its alignment,
// indents, spacing and tabs, made once per block format of the document.
struct ParagraphWords
{
    // Null outside lists. The document owns it.
    QTextList *list;
    QByteArray words;
};

// Good for one write(): the body and the tables only grow and are not reset.
class Writer
{
public:
    explicit Writer(const QTextDocument &document)
        : m_doc(document), m_defaultFont(document.defaultFont())
    {
        m_defaultHalfPoints = halfPointsOf(m_defaultFont);
        // The default font must be the first one registered, as \deff0 and the \f0 of list numbers
        // count on index 0. m_base comes last, since computeState() falls back on the default
        // size.
        fontIndex(m_defaultFont.family(), 0);
        m_base = computeState(QTextCharFormat());
    }

    QByteArray write();

private:
    void paragraph(const QTextBlock &block);
    void listItem(const QTextBlock &block, QTextList *list);
    const ParagraphWords &paragraphOf(const QTextBlock &block);
    QByteArray blockWords(const QTextBlockFormat &format, bool inList) const;
    void stateWords(const RunState &state, const RunState &from);
    void run(const RunWords &words, QStringView text);
    const RunWords &runOf(const QTextFragment &fragment);
    RunState computeState(const QTextCharFormat &format);
    int fontIndex(const QString &family, int charset);
    int colorIndex(const QBrush &brush);

    void controlWord(const char *word);
    void controlWord(const char *word, int value);
    void text(QStringView text);

    const QTextDocument &m_doc;
    const QFont m_defaultFont;
    int m_defaultHalfPoints = 24;
    QByteArray m_body;
    // True while the body ends in a control word that following text could run into.
    bool m_needDelimiter = false;

    QByteArray m_fontTable;
    QHash<QString, int> m_fonts;
    QByteArray m_colorTable;
    // Indexes start at 1, as 0 stands for "auto".
    QHash<QRgb, int> m_colors;
    std::vector<std::optional<RunWords>> m_runs;
    std::vector<std::optional<ParagraphWords>> m_paragraphs;
    RunState m_base; // the state of unformatted text, set once at the start of the body
    // Gathers lists through lsFor() while the body is written, so tables() is read only
    // afterwards.
    ListTableWriter m_listTables;
};

QByteArray Writer::write()
{
    // A rough guess to save reallocations: 100 characters reserve 456 bytes. Longer output still
    // grows the buffer.
    m_body.reserve(m_doc.characterCount() * 2 + 256);
    RunState plain; // what \plain gives, at 12 points
    plain.halfPoints = 24;
    // States the document's default formatting once. With a 10 point default font this gives
    // \fs20, and runs in that size then need no words.
    stateWords(m_base, plain);
    m_body += "\r\n";
    // The line end has closed the last control word, so no space is due.
    m_needDelimiter = false;
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next())
        paragraph(block);

    QByteArray out;
    out.reserve(m_body.size() + m_fontTable.size() + m_colorTable.size() + 128);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl";
    out += m_fontTable;
    // The lone semicolon is entry 0, the "auto" colour, which puts the first registered colour at
    // index 1.
    out += "}\r\n{\\colortbl ;";
    out += m_colorTable;
    out += "}\r\n";
    out += m_listTables.tables();
    out += "\\viewkind4\\uc1\r\n";
    out += m_body;
    out += "}\r\n";
    return out;
}

void Writer::paragraph(const QTextBlock &block)
{
    // \pard drops the indents, tabs and list of the paragraph before, so each block states its own
    // in full.
    controlWord("pard");
    // The reference stays good through this method, as nothing below calls paragraphOf() again.
    const ParagraphWords &format = paragraphOf(block);
    if (format.list)
        listItem(block, format.list);
    if (!format.words.isEmpty()) {
        m_body += format.words;
        m_needDelimiter = true;
    }

    bool empty = true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        run(runOf(fragment), fragment.text());
        empty = false;
    }
    // The mark's format keeps the height of an empty line.
    if (const RunState mark = empty ? computeState(block.charFormat()) : m_base; mark == m_base) {
        controlWord("par");
    } else {
        // Closing the group brings back m_base, which the next paragraph relies on. An empty 18
        // point line in a 12 point document becomes {\fs36\par}.
        m_body += '{';
        stateWords(mark, m_base);
        controlWord("par");
        m_body += '}';
    }
    m_body += "\r\n";
    m_needDelimiter = false;
}

// The list table form, with the number or bullet as \listtext for readers without lists.
void Writer::listItem(const QTextBlock &block, QTextList *list)
{
    const RtfListStyle style = fromQtListStyle(list->format().style());
    m_body += "{\\listtext";
    if (isBulletStyle(style)) {
        const Bullet bullet = bulletFor(style);
        // Adds the bullet's font to the font table on first use.
        controlWord("f", fontIndex(QString::fromLatin1(bullet.font), bullet.charset));
        m_body += ' ';
        m_body += bullet.text;
    } else {
        controlWord("f", 0);
        // Qt's own text of the item, with its number, prefix and suffix, escaped like other text.
        text(list->itemText(block));
    }
    controlWord("tab");
    m_body += '}';
    // The brace has ended \tab, and the words that follow need no space before them.
    m_needDelimiter = false;
    const int level = ListTableWriter::levelOf(list);
    controlWord("ls", m_listTables.lsFor(list));
    controlWord("ilvl", level);
    // The negative first-line indent pulls the number out to the left of the text. Levels count
    // from 0, so the outermost one is already indented by one kTwipsPerListLevel.
    controlWord("fi", -kListHanging);
    controlWord("li", kTwipsPerListLevel * (level + 1));
}

const ParagraphWords &Writer::paragraphOf(const QTextBlock &block)
{
    // A negative index would turn into a huge size_t and a huge resize.
    const auto index = static_cast<std::size_t>(std::max(block.blockFormatIndex(), 0));
    if (index >= m_paragraphs.size())
        m_paragraphs.resize(index + 1);
    std::optional<ParagraphWords> &cached = m_paragraphs[index];
    if (!cached) {
        // The list is the format's object, so it is the same for every block of the format.
        QTextList *list = block.textList();
        cached = ParagraphWords{list, blockWords(block.blockFormat(), list != nullptr)};
    }
    return *cached;
}

QByteArray Writer::blockWords(const QTextBlockFormat &format, bool inList) const
{
    QByteArray out;
    // Alignment is written only where the format sets it; otherwise \pard leaves the reader's
    // default.
    if (format.hasProperty(QTextFormat::BlockAlignment)) {
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            appendWord(out, "qc");
        else if (align & (Qt::AlignRight | Qt::AlignTrailing))
            appendWord(out, "qr");
        else if (align & Qt::AlignJustify)
            appendWord(out, "qj");
        else
            appendWord(out, "ql");
    }
    const auto twips = [](qreal pixels) { return qRound(pixels * kTwipsPerPixel); };
    // List items get \li and \fi from listItem(); writing them here as well would override those,
    // since these words come later.
    if (!inList) {
        // Indent counts steps of indentWidth() pixels: one step of 40 with no margin is 40 * 15,
        // or \li600.
        const qreal left = format.leftMargin() + format.indent() * m_doc.indentWidth();
        // Zero values are left out because \pard has already set them.
        if (const int li = twips(left))
            appendWord(out, "li", li);
        if (const int fi = twips(format.textIndent()))
            appendWord(out, "fi", fi);
    }
    if (const int ri = twips(format.rightMargin()))
        appendWord(out, "ri", ri);
    if (const int sb = twips(format.topMargin()))
        appendWord(out, "sb", sb);
    if (const int sa = twips(format.bottomMargin()))
        appendWord(out, "sa", sa);
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    for (const QTextOption::Tab &tab : tabs) {
        // The kind of a tab applies to the next \tx, so it has to come first. A left tab has no
        // word for its kind.
        if (tab.type == QTextOption::RightTab)
            appendWord(out, "tqr");
        else if (tab.type == QTextOption::CenterTab)
            appendWord(out, "tqc");
        else if (tab.type == QTextOption::DelimiterTab)
            appendWord(out, "tqdec");
        appendWord(out, "tx", twips(tab.position));
    }
    return out;
}

// A formatted run is a group of its own, so that no reader carries its formatting on: some
// do not know every word that turns a format off (\nosupersub, \highlight0).
void Writer::run(const RunWords &run, QStringView text)
{
    // Text in the base state needs no group, as that state is already in force.
    if (run.words.isEmpty()) {
        this->text(text);
        return;
    }
    m_body += '{';
    m_body += run.words;
    // The cached words were copied in without touching the flag. Unless text() adds its space, \b
    // before "old" would read as \bold.
    m_needDelimiter = true;
    this->text(text);
    m_body += '}';
    m_needDelimiter = false;
}

void Writer::stateWords(const RunState &state, const RunState &from)
{
    appendStateWords(m_body, state, from);
    m_needDelimiter = true;
}

// Made once per format of the document, from the first fragment in it.
const RunWords &Writer::runOf(const QTextFragment &fragment)
{
    // A format without an index shares slot 0. The returned reference holds only until a later
    // call resizes the vector.
    const auto index = static_cast<std::size_t>(std::max(fragment.charFormatIndex(), 0));
    if (index >= m_runs.size())
        m_runs.resize(index + 1);
    std::optional<RunWords> &cached = m_runs[index];
    if (!cached) {
        cached = RunWords{computeState(fragment.charFormat()), QByteArray()};
        // Measured against m_base, so a run that looks like unformatted text ends up with no
        // words.
        appendStateWords(cached->words, cached->state, m_base);
    }
    return *cached;
}

// Resolves a format against the document's default font. It also registers the family and colours
// it meets, so calling it can add entries to the header tables.
RunState Writer::computeState(const QTextCharFormat &format)
{
    RunState s;
    QString family;
    // Only the first family is kept, as a font table entry here holds one name.
    if (format.hasProperty(QTextFormat::FontFamilies))
        family = format.fontFamilies().toStringList().value(0);
    if (family.isEmpty())
        family = m_defaultFont.family();
    s.font = fontIndex(family, 0);
    if (format.hasProperty(QTextFormat::FontPointSize))
        s.halfPoints = qRound(format.fontPointSize() * 2);
    else if (format.hasProperty(QTextFormat::FontPixelSize))
        s.halfPoints = qRound(format.intProperty(QTextFormat::FontPixelSize) * 72.0 / 96.0 * 2);
    else
        s.halfPoints = m_defaultHalfPoints;
    // Keeps \fs0 out of the note; the reader takes 0 as no size given.
    s.halfPoints = std::max(s.halfPoints, 1);
    s.bold = isBold(format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight()
                                                                : m_defaultFont.weight());
    s.italic =
        format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : m_defaultFont.italic();
    s.underline = format.fontUnderline();
    s.strike = format.fontStrikeOut();
    s.fg = colorIndex(format.foreground());
    s.bg = colorIndex(format.background());
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        s.vertical = 1;
        break;
    case QTextCharFormat::AlignSubScript:
        s.vertical = -1;
        break;
    default:
        break;
    }
    return s;
}

// Numbers families in the order they are first asked for. The size before the insertion is the
// next free number, and the table entry is written at the same moment, so both stay in step.
int Writer::fontIndex(const QString &family, int charset)
{
    const auto found = m_fonts.constFind(family);
    if (found != m_fonts.constEnd())
        return *found;
    const int index = static_cast<int>(m_fonts.size());
    m_fonts.insert(family, index);
    // Gives, for example, {\f1\fnil\fcharset2 Symbol;} once the name and its semicolon are added.
    m_fontTable +=
        "{\\f" + QByteArray::number(index) + "\\fnil\\fcharset" + QByteArray::number(charset) + ' ';
    // A semicolon ends the name for every reader, escaped or not.
    appendEscaped(m_fontTable, QString(family).replace(u';', u' '));
    m_fontTable += ";}";
    return index;
}

int Writer::colorIndex(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush || !brush.color().isValid())
        return 0;
    // rgb() leaves out transparency, so colours that differ only in alpha share an entry.
    const QRgb rgb = brush.color().rgb();
    const auto found = m_colors.constFind(rgb);
    if (found != m_colors.constEnd())
        return *found;
    const int index = static_cast<int>(m_colors.size()) + 1;
    m_colors.insert(rgb, index);
    m_colorTable += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" +
                    QByteArray::number(qGreen(rgb)) + "\\blue" + QByteArray::number(qBlue(rgb)) +
                    ';';
    return index;
}

void Writer::controlWord(const char *word)
{
    m_body += '\\';
    m_body += word;
    m_needDelimiter = true;
}

void Writer::controlWord(const char *word, int value)
{
    m_body += '\\';
    m_body += word;
    putNumber(m_body, value);
    m_needDelimiter = true;
}

void Writer::text(QStringView text)
{
    // Returning before the flag is looked at keeps the space due for the next text that is not
    // empty.
    if (text.isEmpty())
        return;
    if (m_needDelimiter) {
        // A space ends the control word before; it is part of the word, not of the text.
        m_body += ' ';
        m_needDelimiter = false;
    }
    appendEscaped(m_body, text);
}

} // namespace

QByteArray RtfWriter::write(const QTextDocument &document)
{
    return Writer(document).write();
}

} // namespace rtf
