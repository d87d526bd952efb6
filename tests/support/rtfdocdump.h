/*
 * Turns a document into text that a test can compare with an expected string. The walk goes block
 * by block: a prefix is built from the block's format and list, then each fragment's character
 * format becomes a comma-separated attribute text that is written only where it changes.
 * Attributes are appended in a fixed order, so equal formatting gives equal text. The document is
 * only read and nothing is kept between calls.
 */
#pragma once

// A compact, readable picture of a QTextDocument for the RTF and toolbar suites: one line per
// block, "{...}" for the block's alignment, list and spacing, then its runs, each run opened by
// "<attributes>" when its formatting differs from the run before ("<>" back to plain).
//   {C}Olá <b>mundo<> e <i,fg=#ff0000>fim
//   {disc:1}item

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <cmath>

namespace rtftest {

// Bits tested with &, which is why the functions take an int. With Fonts and Resolved both set,
// the Resolved filtering applies.
enum DumpFlag
{
    Plain = 0,
    Fonts = 1,    // show font family and size where a run sets them
    Resolved = 2, // show them as seen (the document's default font where unset), only when
                  // they differ from that default: for comparing documents written differently
};

// An unset colour is a brush without style and gives an empty string, which the caller leaves out.
// name() has no alpha, so colours that differ only in alpha read the same.
inline QString colorText(const QBrush &brush)
{
    return brush.style() == Qt::NoBrush ? QString() : brush.color().name();
}

inline QString runAttributes(const QTextDocument &doc, const QTextCharFormat &f, int flags)
{
    QStringList a;
    const QFont base = doc.defaultFont();
    // A run that sets no weight takes the default font's: under a bold default font it shows "b",
    // while a run that sets normal weight there shows nothing. Italic below follows the same rule.
    const int weight = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : base.weight();
    if (weight >= QFont::DemiBold)
        a << "b";
    if (f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : base.italic())
        a << "i";
    if (f.fontUnderline())
        a << "u";
    if (f.fontStrikeOut())
        a << "s";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        a << "sup";
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        a << "sub";
    if (flags & (Fonts | Resolved)) {
        // Only the first family of the list is shown; value(0) gives an empty string when the run
        // sets none.
        QString family = f.fontFamilies().toStringList().value(0);
        double size = f.fontPointSize();
        // With a default font of 10 pt, a run set to 10 pt and a run without a size both show
        // nothing, while 12 pt shows "pt=12".
        if (flags & Resolved) {
            if (family.isEmpty() || family == base.family())
                family.clear();
            if (size <= 0 || size == base.pointSizeF())
                size = 0;
        }
        if (!family.isEmpty())
            a << "f=" + family;
        if (size > 0)
            a << "pt=" + QString::number(size);
    }
    if (const QString fg = colorText(f.foreground()); !fg.isEmpty())
        a << "fg=" + fg;
    if (const QString bg = colorText(f.background()); !bg.isEmpty())
        a << "bg=" + bg;
    return a.join(',');
}

inline QString listText(const QTextList *list)
{
    const QTextListFormat f = list->format();
    QString style;
    switch (f.style()) {
    case QTextListFormat::ListDisc:
        style = "disc";
        break;
    case QTextListFormat::ListCircle:
        style = "circle";
        break;
    case QTextListFormat::ListSquare:
        style = "square";
        break;
    case QTextListFormat::ListDecimal:
        style = "decimal";
        break;
    case QTextListFormat::ListLowerAlpha:
        style = "alpha";
        break;
    case QTextListFormat::ListUpperAlpha:
        style = "ALPHA";
        break;
    case QTextListFormat::ListLowerRoman:
        style = "roman";
        break;
    case QTextListFormat::ListUpperRoman:
        style = "ROMAN";
        break;
    default:
        style = "other";
        break;
    }
    QString text = style + ':' + QString::number(f.indent());
    // Whatever is not one of the three bullets counts as numbered, styles written as "other"
    // included.
    const bool numbered = f.style() != QTextListFormat::ListDisc &&
                          f.style() != QTextListFormat::ListCircle &&
                          f.style() != QTextListFormat::ListSquare;
    if (numbered) {
        // An unset suffix counts as ".", so a plain list stays "decimal:1", while prefix "(" with
        // suffix ")" gives "decimal:1:(#)".
        const QString suffix =
            f.hasProperty(QTextFormat::ListNumberSuffix) ? f.numberSuffix() : QString(".");
        if (!f.numberPrefix().isEmpty() || suffix != ".")
            text += ':' + f.numberPrefix() + '#' + suffix;
    }
    return text;
}

inline QString blockAttributes(const QTextDocument &doc, const QTextBlock &block)
{
    QStringList a;
    const QTextBlockFormat f = block.blockFormat();
    // Alignment appears only when the block sets it, so an explicit left ("L") can be told from
    // none.
    if (f.hasProperty(QTextFormat::BlockAlignment)) {
        const Qt::Alignment h = f.alignment() & Qt::AlignHorizontal_Mask;
        a << (h & Qt::AlignHCenter   ? "C"
              : h & Qt::AlignRight   ? "R"
              : h & Qt::AlignJustify ? "J"
                                     : "L");
    }
    if (const QTextList *list = block.textList())
        a << listText(list);
    // Twips are 1/1440 inch; at 96 pixels per inch one pixel is 15 of them, so 48 px gives 720.
    // Rounding hides small fractions left by unit conversion.
    const auto twips = [](qreal px) { return QString::number(std::lround(px * 15)); };
    // Indent levels and margin are summed: one level at an indentWidth of 40 plus an 8 px margin
    // gives "li=720", the same as a 48 px margin alone.
    const qreal left = f.leftMargin() + f.indent() * doc.indentWidth();
    if (left != 0)
        a << "li=" + twips(left);
    if (f.textIndent() != 0)
        a << "fi=" + twips(f.textIndent());
    if (f.rightMargin() != 0)
        a << "ri=" + twips(f.rightMargin());
    if (f.topMargin() != 0)
        a << "sb=" + twips(f.topMargin());
    if (f.bottomMargin() != 0)
        a << "sa=" + twips(f.bottomMargin());
    const QList<QTextOption::Tab> tabs = f.tabPositions();
    if (!tabs.isEmpty()) {
        QStringList t;
        // A left tab gets no letter: "tabs=720 1440r" is a left tab, then a right one.
        for (const QTextOption::Tab &tab : tabs) {
            QString s = twips(tab.position);
            if (tab.type == QTextOption::RightTab)
                s += 'r';
            else if (tab.type == QTextOption::CenterTab)
                s += 'c';
            else if (tab.type == QTextOption::DelimiterTab)
                s += 'd';
            t << s;
        }
        a << "tabs=" + t.join(' ');
    }
    return a.isEmpty() ? QString() : '{' + a.join(',') + '}';
}

inline QString dump(const QTextDocument &doc, int flags = Plain)
{
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QString line = blockAttributes(doc, block);
        // Starts empty in each block, so a block that begins with formatted text opens it again
        // even if the block before ended the same way.
        QString current;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString attributes = runAttributes(doc, fragment.charFormat(), flags);
            // Neighbouring fragments with equal attribute text join without a mark, for example
            // two that differ only in font when flags is Plain.
            if (attributes != current)
                line += '<' + attributes + '>';
            current = attributes;
            QString text = fragment.text();
            // Soft line breaks and tabs are written as escapes so that a block stays on one line.
            text.replace(QChar::LineSeparator, "\\n").replace('\t', "\\t");
            line += text;
        }
        lines << line;
    }
    return lines.join('\n');
}

} // namespace rtftest
