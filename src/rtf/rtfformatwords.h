#pragma once

// The formatting words of RTF, each applied to the state of the group at hand.

#include "rtf/rtfkeyword.h"
#include "rtf/rtflexer.h"
#include "rtf/rtfreaderstate.h"

namespace rtf::detail {

constexpr int kMaxTwips = 31680; // 22 inches: any wider indent or spacing is noise

// Character formatting: bold, italic, sizes, colours, raised and lowered text, hidden text.
void applyCharacterWord(RtfKeyword kw, const RtfToken &token, CharState &ch);
// Paragraph formatting (alignment, indents, spacing, tab stops) and the older numbering's words.
void applyParagraphWord(RtfKeyword kw, const RtfToken &token, ParaState &para);
// The character a special-character word stands for (dashes, quotes, spaces, marks); 0 for
// the breaks, which end or split paragraphs instead.
char16_t specialCharacter(RtfKeyword kw);

} // namespace rtf::detail
