#include "rtf/rtfescape.h"

#include "rtf/rtfcodepage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtf::detail {

namespace {

// The most RTF text one character takes: \u-32768? is eight bytes.
constexpr qsizetype kWidest = 8;

// The 7-bit characters that go out as they are.
constexpr std::array<bool, 0x80> kAsIs = [] {
    std::array<bool, 0x80> asIs{};
    for (int c = 0x20; c < 0x80; ++c)
        asIs[c] = c != '\\' && c != '{' && c != '}';
    return asIs;
}();

template <std::size_t N> char *put(char *dst, const char (&text)[N])
{
    std::memcpy(dst, text, N - 1);
    return dst + (N - 1);
}

char *putHexByte(char *dst, int byte)
{
    static constexpr char kHex[] = "0123456789abcdef";
    dst[0] = '\\';
    dst[1] = '\'';
    dst[2] = kHex[(byte >> 4) & 0xF];
    dst[3] = kHex[byte & 0xF];
    return dst + 4;
}

// Writes the characters that go out as they are from p on, up to the first that does not, eight
// at a time where the processor can; returns where it stopped. dst has room for eight more.
const char16_t *putAsIs(const char16_t *p, const char16_t *end, char *&dst)
{
#if defined(__SSE2__)
    const __m128i control = _mm_set1_epi16(0x1F);
    const __m128i past = _mm_set1_epi16(0x80);
    const __m128i backslash = _mm_set1_epi16('\\');
    const __m128i open = _mm_set1_epi16('{');
    const __m128i close = _mm_set1_epi16('}');
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Signed: everything from 0x8000 on is below the controls' bound.
        const __m128i inRange =
            _mm_and_si128(_mm_cmpgt_epi16(v, control), _mm_cmplt_epi16(v, past));
        const __m128i structure =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, backslash), _mm_cmpeq_epi16(v, open)),
                         _mm_cmpeq_epi16(v, close));
        const unsigned asIs =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(structure, inRange)));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(v, v));
        if (asIs == 0xFFFF) {
            p += 8;
            dst += 8;
            continue;
        }
        const int count = __builtin_ctz(~asIs) / 2;
        p += count;
        dst += count;
        return p;
    }
#endif
    while (p < end && *p < 0x80 && kAsIs[*p])
        *dst++ = static_cast<char>(*p++);
    return p;
}

// Every character that is not written as it is.
char *putEscape(char *dst, char16_t c)
{
    if (escapesToNothing(c))
        return dst;
    switch (c) {
    case '\\':
        return put(dst, "\\\\");
    case '{':
        return put(dst, "\\{");
    case '}':
        return put(dst, "\\}");
    case '\t':
        return put(dst, "\\tab ");
    case 0x2028: // a line break inside the paragraph
    case 0x2029:
        return put(dst, "\\line ");
    case 0x00A0:
        return put(dst, "\\~");
    case 0x00AD:
        return put(dst, "\\-");
    case 0x2011:
        return put(dst, "\\_");
    default:
        break;
    }
    if (const int byte = RtfCodePage::toWindows1252(c); byte >= 0x80)
        return putHexByte(dst, byte);
    dst = put(dst, "\\u");
    dst = std::to_chars(dst, dst + 6, static_cast<qint16>(c)).ptr;
    *dst++ = '?';
    return dst;
}

} // namespace

void appendHexByte(QByteArray &out, int byte)
{
    char hex[4];
    putHexByte(hex, byte);
    out.append(hex, 4);
}

// Controls but tab, and embedded objects and frame marks, which a note does not keep.
bool escapesToNothing(char16_t c)
{
    return (c < 0x20 && c != '\t') || c == 0xFFFC || c == 0xFDD0 || c == 0xFDD1;
}

// Written in place into room for the widest case, then cut to what was written; a slice at a
// time, so that a long text never asks for eight times its size.
void appendEscaped(QByteArray &out, QStringView text)
{
    constexpr qsizetype kSlice = 16384;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        const char16_t *const sliceEnd = p + std::min<qsizetype>(end - p, kSlice);
        const qsizetype at = out.size();
        out.resize(at + (sliceEnd - p) * kWidest);
        char *const start = out.data();
        char *dst = start + at;
        while (p < sliceEnd) {
            p = putAsIs(p, sliceEnd, dst);
            if (p < sliceEnd)
                dst = putEscape(dst, *p++);
        }
        out.resize(dst - start);
    }
}

} // namespace rtf::detail
