#include "rtf/rtfescape.h"

#include "rtf/rtfcodepage.h"

namespace rtf::detail {

namespace {

// Appends a literal without measuring it.
template <std::size_t N> void put(QByteArray &out, const char (&text)[N])
{
    out.append(text, static_cast<qsizetype>(N - 1));
}

} // namespace

void appendHexByte(QByteArray &out, int byte)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const char hex[4] = {'\\', '\'', kHex[(byte >> 4) & 0xF], kHex[byte & 0xF]};
    out.append(hex, 4);
}

// Controls but tab, and embedded objects and frame marks, which a note does not keep.
bool escapesToNothing(char16_t c)
{
    return (c < 0x20 && c != '\t') || c == 0xFFFC || c == 0xFDD0 || c == 0xFDD1;
}

void appendEscaped(QByteArray &out, QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    while (p < end) {
        const char16_t *plain = p;
        while (p < end && *p >= 0x20 && *p < 0x80 && *p != '\\' && *p != '{' && *p != '}')
            ++p;
        if (p > plain) {
            const qsizetype n = p - plain;
            const qsizetype at = out.size();
            out.resize(at + n);
            char *dst = out.data() + at;
            for (qsizetype i = 0; i < n; ++i)
                dst[i] = static_cast<char>(plain[i]);
        }
        if (p >= end)
            break;
        const char16_t c = *p++;
        if (escapesToNothing(c))
            continue;
        switch (c) {
        case '\\':
            put(out, "\\\\");
            continue;
        case '{':
            put(out, "\\{");
            continue;
        case '}':
            put(out, "\\}");
            continue;
        case '\t':
            put(out, "\\tab ");
            continue;
        case 0x2028: // a line break inside the paragraph
        case 0x2029:
            put(out, "\\line ");
            continue;
        case 0x00A0:
            put(out, "\\~");
            continue;
        case 0x00AD:
            put(out, "\\-");
            continue;
        case 0x2011:
            put(out, "\\_");
            continue;
        default:
            break;
        }
        if (const int byte = RtfCodePage::toWindows1252(c); byte >= 0x80) {
            appendHexByte(out, byte);
            continue;
        }
        put(out, "\\u");
        out += QByteArray::number(static_cast<qint16>(c));
        out += '?';
    }
}

} // namespace rtf::detail
