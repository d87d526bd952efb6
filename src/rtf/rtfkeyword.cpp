/*
 * Turns the letters of a control word into an RtfKeyword by binary search in a constant table,
 * whose order is checked while compiling. Different spellings can share one value, so the reader
 * handles them alike: qd reads as qj, and headerf as header. Words missing from the table get a
 * second chance as underline styles, and otherwise come out as Unknown. The lookup is
 * case-sensitive and keeps no state.
 */
#include "rtf/rtfkeyword.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rtf {

namespace {

using K = RtfKeyword;
using Entry = std::pair<std::string_view, RtfKeyword>;

// Sorted by word, for a binary search.
constexpr auto kWords = std::to_array<Entry>({
    {"annotation", K::SkippedDestination},
    {"ansi", K::Ansi},
    {"ansicpg", K::Ansicpg},
    {"author", K::SkippedDestination},
    {"b", K::B},
    {"bin", K::Bin},
    {"blue", K::Blue},
    {"bullet", K::Bullet},
    {"cb", K::Cb},
    {"cell", K::Cell},
    {"cf", K::Cf},
    {"chcbpat", K::Chcbpat},
    {"colortbl", K::Colortbl},
    {"comment", K::SkippedDestination},
    {"deff", K::Deff},
    {"dn", K::Dn},
    {"emdash", K::Emdash},
    {"emspace", K::Emspace},
    {"endash", K::Endash},
    {"enspace", K::Enspace},
    {"f", K::F},
    {"fcharset", K::Fcharset},
    {"fi", K::Fi},
    {"filetbl", K::SkippedDestination},
    {"fldinst", K::Fldinst},
    {"fonttbl", K::Fonttbl},
    {"footer", K::Footer},
    {"footerf", K::Footer},
    {"footerl", K::Footer},
    {"footerr", K::Footer},
    {"footnote", K::Footnote},
    {"fs", K::Fs},
    {"green", K::Green},
    {"header", K::Header},
    {"headerf", K::Header},
    {"headerl", K::Header},
    {"headerr", K::Header},
    {"highlight", K::Highlight},
    {"i", K::I},
    {"ilvl", K::Ilvl},
    {"info", K::Info},
    {"intbl", K::Intbl},
    {"keywords", K::SkippedDestination},
    {"ldblquote", K::Ldblquote},
    {"levelnfc", K::Levelnfc},
    {"levelnfcn", K::Levelnfc},
    {"levelnumbers", K::Levelnumbers},
    {"leveltext", K::Leveltext},
    {"li", K::Li},
    {"lin", K::Li},
    {"line", K::Line},
    {"list", K::List},
    {"listid", K::Listid},
    {"listlevel", K::Listlevel},
    {"listname", K::Listname},
    {"listoverride", K::Listoverride},
    {"listoverridetable", K::Listoverridetable},
    {"listtable", K::Listtable},
    {"listtext", K::Listtext},
    {"lquote", K::Lquote},
    {"ls", K::Ls},
    {"ltrmark", K::Ltrmark},
    {"mac", K::Mac},
    {"nestcell", K::Nestcell},
    {"nonesttables", K::SkippedDestination},
    {"nonshppict", K::SkippedDestination},
    {"nosupersub", K::Nosupersub},
    {"object", K::Object},
    {"operator", K::SkippedDestination},
    {"page", K::Page},
    {"par", K::Par},
    {"pard", K::Pard},
    {"pc", K::Pc},
    {"pca", K::Pca},
    {"pict", K::Pict},
    {"plain", K::Plain},
    {"pn", K::Pn},
    {"pndec", K::Pndec},
    {"pnlcltr", K::Pnlcltr},
    {"pnlcrm", K::Pnlcrm},
    {"pnlvl", K::Pnlvl},
    {"pnlvlblt", K::Pnlvlblt},
    {"pnlvlbody", K::Pnlvlbody},
    {"pnlvlcont", K::Pnlvlcont},
    {"pntext", K::Pntext},
    {"pntxta", K::Pntxta},
    {"pntxtb", K::Pntxtb},
    {"pnucltr", K::Pnucltr},
    {"pnucrm", K::Pnucrm},
    {"private", K::SkippedDestination},
    {"qc", K::Qc},
    {"qd", K::Qj},
    {"qj", K::Qj},
    {"ql", K::Ql},
    {"qmspace", K::Qmspace},
    {"qr", K::Qr},
    {"rdblquote", K::Rdblquote},
    {"red", K::Red},
    {"revtbl", K::SkippedDestination},
    {"ri", K::Ri},
    {"rin", K::Ri},
    {"row", K::Row},
    {"rquote", K::Rquote},
    {"rtlmark", K::Rtlmark},
    {"rxe", K::SkippedDestination},
    {"sa", K::Sa},
    {"sb", K::Sb},
    {"sect", K::Sect},
    {"shp", K::SkippedDestination},
    {"strike", K::Strike},
    {"striked", K::Strike},
    {"stylesheet", K::Stylesheet},
    {"sub", K::Sub},
    {"subject", K::SkippedDestination},
    {"super", K::Super},
    {"tab", K::Tab},
    {"tb", K::Tx},
    {"tc", K::SkippedDestination},
    {"title", K::SkippedDestination},
    {"tqc", K::Tqc},
    {"tqdec", K::Tqdec},
    {"tqr", K::Tqr},
    {"tx", K::Tx},
    {"txe", K::SkippedDestination},
    {"u", K::U},
    {"uc", K::Uc},
    {"ud", K::Ud},
    {"ul", K::Ul},
    {"ulnone", K::Ulnone},
    {"up", K::Up},
    {"upr", K::Upr},
    {"v", K::V},
    {"xe", K::SkippedDestination},
    {"zwj", K::Zwj},
    {"zwnj", K::Zwnj},
});

// Evaluated by the compiler only for the assertion below. It compares each entry with its
// neighbour, which is enough to prove the order of the whole table.
constexpr bool sorted()
{
    // Starts at 1 because each entry is compared with the one before it.
    for (std::size_t i = 1; i < kWords.size(); ++i) {
        // Asking for strictly less also rejects a word listed twice, of which the search could
        // only ever find the first. A word sorts before longer words that begin with it: li, lin,
        // line.
        if (!(kWords[i - 1].first < kWords[i].first))
            return false;
    }
    return true;
}
// An entry put in the wrong place stops the build; without this check the binary search could miss
// words with no sign of it.
static_assert(sorted(), "keep kWords sorted");

} // namespace

// The lexer cuts words at 32 letters, well beyond the longest entry here, so a cut word cannot
// match an entry by accident. Letters must be lower case as in the table: "B" is not "b".
RtfKeyword rtfKeyword(std::string_view word)
{
    // Finds the first entry that is not less than the word, which need not be the word itself:
    // "lis" lands on "list", and the equality test below turns it down.
    const auto it =
        std::lower_bound(kWords.begin(), kWords.end(), word,
                         [](const Entry &e, std::string_view w) { return e.first < w; });
    // The end test must come first, since a word that sorts after "zwnj" leaves nothing to read.
    // Exact entries also win over the prefix rule below; otherwise "ulnone" would switch underline
    // on instead of off.
    if (it != kWords.end() && it->first == word)
        return it->second;
    // The many underline styles (\uld, \uldb, \ulwave, ...) all read as underline; \ulc is the
    // underline's colour, which a note does not keep.
    if (word.size() > 2 && word.substr(0, 2) == "ul" && word != "ulc")
        return RtfKeyword::Ul;
    // "ulc" ends up here too. Unknown is the first value of the enum, so rtfKeywordGroup() puts it
    // in the Document group.
    return RtfKeyword::Unknown;
}

} // namespace rtf
