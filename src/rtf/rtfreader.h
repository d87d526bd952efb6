#pragma once

#include <QByteArray>

class QTextDocument;

namespace rtf {

// Loads a note into a QTextDocument. Notes are RTF as the editors that wrote them over the years
// left them (minimal rich-edit controls, word processors with style sheets and list tables, office
// suites with Unicode pairs); a blob without the RTF header is taken as plain text. Whatever the
// input, reading ends: malformed RTF gives the text that can be recovered.
class RtfReader
{
public:
    // Replaces the content of document (undo history cleared, modified flag off); the document's
    // default font stays, so text the note does not format shows in the editor's own font.
    static void read(const QByteArray &data, QTextDocument *document);
    // True when data starts with the RTF header "{\rtf" (after blanks).
    static bool isRtf(const QByteArray &data);
};

} // namespace rtf
