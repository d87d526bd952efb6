#pragma once

#include <QByteArray>

class QTextDocument;

namespace rtf {

// Writes a QTextDocument as plain, widely readable RTF: 7-bit text with Windows-1252 characters
// as \'hh and the rest as \uN?, one \pard paragraph per block, the character formats as runs
// (font, size, bold, italic, underline, strike-out, super/subscript, colours, highlight) and
// bulleted or numbered paragraphs in the list table form (\listtable, \ls, \ilvl) that word
// processors write, with the number as \listtext text for readers that know no lists.
class RtfWriter
{
public:
    static QByteArray write(const QTextDocument &document);
};

} // namespace rtf
