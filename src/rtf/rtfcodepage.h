#pragma once

#include <QString>
#include <QStringDecoder>
#include <memory>

namespace rtf {

// Decodes the 8-bit text of an RTF document: the bytes of \'hh escapes and of raw high bytes,
// read with the document's code page (\ansicpg) or the one a font's \fcharset implies.
// Windows-1250, 1251 and 1252 come from our own tables, so they work without ICU; any other code
// page goes through QStringDecoder when this Qt has it and falls back to Windows-1252 otherwise.
class RtfCodePage
{
public:
    explicit RtfCodePage(int codePage = 1252);
    ~RtfCodePage();
    RtfCodePage(RtfCodePage &&) noexcept;
    RtfCodePage &operator=(RtfCodePage &&) noexcept;

    int number() const { return m_number; }
    // True when every byte is one character, so bytes can be decoded one at a time.
    bool isSingleByte() const { return m_table != nullptr; }

    // Appends the character of one byte (single-byte code pages only).
    void appendByte(unsigned char byte, QString &out) const
    {
        if (byte < 0x80)
            out.append(QChar(byte));
        else
            out.append(QChar(m_table[byte - 0x80]));
    }
    // Appends the decoded text of a run of bytes.
    void append(const char *bytes, qsizetype size, QString &out);

    // The code page that an \fcharset value stands for; 0 when it means the document's own.
    static int forCharset(int charset);
    // The Windows-1252 byte of a character, or -1 when 1252 has none.
    static int toWindows1252(char16_t ch);

private:
    int m_number = 1252;
    const char16_t *m_table = nullptr;
    std::unique_ptr<QStringDecoder> m_decoder;
};

} // namespace rtf
