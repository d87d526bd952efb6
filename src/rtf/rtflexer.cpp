/*
 * Reads the input once from front to back, giving one token per call and moving m_pos past it. The
 * words and text in tokens are views into the input, not copies, so the buffer must outlive them.
 * The first byte decides the kind of token, and a backslash hands over to controlAfterBackslash().
 * After a \bin word the caller has to skip the data before asking for the next token, or the raw
 * bytes would be read as RTF.
 */
#include "rtf/rtflexer.h"

#include <algorithm>
#include <limits>

namespace rtf {

namespace {

constexpr qsizetype kMaxWordLength = 32;
// Ten digits fit easily in the qint64 that gathers them, so the sum cannot overflow before it is
// clamped.
constexpr int kMaxParamDigits = 10;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Bytes that end a run of plain text: structure, line ends and the C0 controls other than tab.
bool endsText(unsigned char c)
{
    return c == '\\' || c == '{' || c == '}' || (c < 0x20 && c != '\t');
}

} // namespace

RtfToken RtfLexer::next()
{
    RtfToken token;
    while (m_pos < m_end) {
        // Unsigned, so that bytes from 0x80 on count as text; as a negative char they would pass
        // for controls.
        const auto c = static_cast<unsigned char>(*m_pos);
        if (c == '{') {
            ++m_pos;
            token.kind = RtfToken::GroupOpen;
            return token;
        }
        if (c == '}') {
            ++m_pos;
            token.kind = RtfToken::GroupClose;
            return token;
        }
        if (c == '\\') {
            ++m_pos;
            return controlAfterBackslash();
        }
        // A line end inside text splits it in two: "ab", line end, "cd" gives two Text tokens.
        if (c < 0x20 && c != '\t') { // line ends and stray controls carry no text in RTF
            ++m_pos;
            continue;
        }
        const char *start = m_pos;
        while (m_pos < m_end && !endsText(static_cast<unsigned char>(*m_pos)))
            ++m_pos;
        token.kind = RtfToken::Text;
        token.text = std::string_view(start, m_pos - start);
        return token;
    }
    return token;
}

RtfToken RtfLexer::controlAfterBackslash()
{
    RtfToken token;
    if (m_pos >= m_end)
        return token; // a lone backslash at the very end
    const char c = *m_pos;
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            // Takes at most two digits: \'e9 gives 14 * 16 + 9 = 233, while \'4g gives 4 and
            // leaves the g as text.
            while (digits < 2 && m_pos < m_end) {
                const int h = hexValue(*m_pos);
                if (h < 0)
                    break;
                value = value * 16 + h;
                ++m_pos;
                ++digits;
            }
            if (digits == 0) { // "\'" without digits: a symbol the reader ignores
                token.kind = RtfToken::Symbol;
                token.symbol = '\'';
                return token;
            }
            token.kind = RtfToken::HexByte;
            token.byte = static_cast<unsigned char>(value);
            return token;
        }
        token.kind = RtfToken::Symbol;
        token.symbol = (c == '\r' || c == '\n') ? '\n' : c; // "\<line end>" is a paragraph
        return token;
    }
    const char *start = m_pos;
    while (m_pos < m_end && isLetter(*m_pos))
        ++m_pos;
    token.kind = RtfToken::Word;
    // Only the view is cut; m_pos is already past all the letters, so the rest does not turn up as
    // text.
    token.word = std::string_view(start, std::min<qsizetype>(m_pos - start, kMaxWordLength));
    if (m_pos < m_end && (*m_pos == '-' || isDigit(*m_pos))) {
        const bool negative = *m_pos == '-';
        if (negative)
            ++m_pos;
        qint64 value = 0;
        int digits = 0;
        while (m_pos < m_end && isDigit(*m_pos)) {
            // Further digits are consumed but not counted in, so they do not leak into the text.
            if (digits < kMaxParamDigits)
                value = value * 10 + (*m_pos - '0');
            ++digits;
            ++m_pos;
        }
        if (digits > 0 || !negative) {
            token.hasParam = digits > 0;
            value = negative ? -value : value;
            // \fs9999999999 becomes 2147483647 instead of wrapping in the cast.
            value = std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max());
            token.param = static_cast<int>(value);
        }
    }
    // Just one space is taken; a second one is text.
    if (m_pos < m_end && *m_pos == ' ')
        ++m_pos; // the space that ends a control word belongs to it
    return token;
}

void RtfLexer::skipBytes(qint64 count)
{
    if (count <= 0)
        return;
    // Limiting the count to what is left keeps m_pos from passing m_end.
    m_pos += std::min<qint64>(count, m_end - m_pos);
}

} // namespace rtf
