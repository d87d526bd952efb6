#pragma once

class QTextDocument;

namespace rtf {

// True when the note holds no visible character: empty, or only blanks, tabs and line breaks.
// Saving a note tells the server so.
bool isBlankText(const QTextDocument &document);

} // namespace rtf
