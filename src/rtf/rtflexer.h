#pragma once

#include <QtGlobal>
#include <string_view>

namespace rtf {

// One token of an RTF stream.
struct RtfToken
{
    enum Kind : quint8
    {
        End,        // no more input
        GroupOpen,  // {
        GroupClose, // }
        Word,       // \word or \wordN; word holds the letters
        Symbol,     // \ followed by one non-letter (\~, \*, \{, ...); symbol holds it
        HexByte,    // \'hh; byte holds the value
        Text,       // a run of plain bytes (no braces, backslashes, line ends or controls)
    };
    Kind kind = End;
    bool hasParam = false;
    char symbol = 0;
    unsigned char byte = 0;
    int param = 0;
    std::string_view word;
    std::string_view text;
};

// Splits RTF into tokens. It never reads past the end, whatever the input: over-long words are
// cut, parameters are clamped to the int range, a truncated \'h escape yields what it holds.
class RtfLexer
{
public:
    RtfLexer(const char *data, qsizetype size) : m_pos(data), m_end(data + size) {}

    RtfToken next();
    // Skips raw bytes (the data of \binN), at most up to the end of the input.
    void skipBytes(qint64 count);

private:
    RtfToken controlAfterBackslash();

    const char *m_pos;
    const char *m_end;
};

} // namespace rtf
