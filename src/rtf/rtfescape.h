#pragma once

#include <QByteArray>
#include <QStringView>

namespace rtf::detail {

// Appends the RTF text of the characters: 7-bit, structure characters escaped, tabs and line
// breaks as control words, Windows-1252 characters as \'hh, anything else as \uN with "?" for
// readers that know no Unicode. Characters a note cannot hold (the C0 controls but tab, object
// and frame marks) are left out; every other one is one character of RTF text.
void appendEscaped(QByteArray &out, QStringView text);
// Appends \'hh, the escape of one byte.
void appendHexByte(QByteArray &out, int byte);
// True for the characters appendEscaped leaves out.
bool escapesToNothing(char16_t c);

} // namespace rtf::detail
