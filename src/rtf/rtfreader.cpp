#include "rtf/rtfreader.h"

#include "rtf/rtfcodepage.h"
#include "rtf/rtfdocumentbuilder.h"
#include "rtf/rtfkeyword.h"
#include "rtf/rtflexer.h"
#include "rtf/rtfliststyle.h"
#include "rtf/rtfreaderstate.h"

#include <QHash>
#include <QStringDecoder>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace rtf {

namespace {

using K = RtfKeyword;
using namespace detail;

constexpr int kMaxDepth = 256;   // deeper groups are read as if flattened
constexpr int kMaxTwips = 31680; // 22 inches: any wider indent or spacing is noise
constexpr int kMaxHalfPoints = 3276;
constexpr int kMaxUc = 16;
constexpr int kMaxCodePages = 16;

// Where the text of a group goes.
enum class Dest : quint8
{
    Text, // the note
    Skip, // a destination we do not show (info, pictures, style sheet, unknown \*)
    FontTable,
    ColorTable,
    Prefix,   // \pntext, \listtext: the number or bullet as text, for readers without lists
    Pn,       // \pn: the older paragraph numbering
    PnBefore, // \pntxtb
    PnAfter,  // \pntxta
    ListTable,
    List,
    ListLevel,
    LevelText,
    OverrideTable,
    Override,
    Upr, // \upr: the 8-bit twin of the \ud text that follows, skipped
};

struct GroupState
{
    Dest dest = Dest::Text;
    Dest beforeUpr = Dest::Text;
    quint8 uc = 1;
    CharState ch;
    ParaState para;
};

struct ListLevelDef
{
    RtfListStyle style = RtfListStyle::Decimal;
    QString text; // \leveltext: length, then the text with level placeholders \'00 to \'08
};

struct ListDef
{
    int id = 0;
    std::vector<ListLevelDef> levels;
};

int clampTwips(int v)
{
    return std::clamp(v, -kMaxTwips, kMaxTwips);
}

bool isStarDestination(K kw)
{
    switch (kw) {
    case K::Pn:
    case K::Listtable:
    case K::Listoverridetable:
    case K::Ud:
    case K::Pntext:
    case K::Listtext:
        return true;
    default:
        return false;
    }
}

RtfListStyle styleForNfc(int nfc)
{
    switch (nfc) {
    case 1:
        return RtfListStyle::UpperRoman;
    case 2:
        return RtfListStyle::LowerRoman;
    case 3:
        return RtfListStyle::UpperAlpha;
    case 4:
        return RtfListStyle::LowerAlpha;
    case 23:
        return RtfListStyle::Disc;
    case 255:
        return RtfListStyle::None;
    default:
        return RtfListStyle::Decimal;
    }
}

// Characters that would change the document's structure if inserted as text (paragraph and
// frame marks, object placeholders) or that no editor shows (the C0 controls but tab).
bool isStructural(char16_t c)
{
    return (c < 0x20 && c != '\t') || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC || c == 0x2029;
}

void sanitize(QString &text)
{
    text.removeIf([](QChar c) { return isStructural(c.unicode()); });
}

class Parser
{
public:
    Parser(QByteArrayView data, QTextDocument *document)
        : m_lexer(data.data(), data.size()), m_builder(document, m_tables)
    {
        m_stack.reserve(64);
        m_stack.emplace_back();
    }

    void run();

private:
    GroupState &state() { return m_stack.back(); }

    void openGroup();
    void closeGroup();
    void word(const RtfToken &token);
    void destinationWord(K kw);
    void symbol(char c);
    void text(std::string_view bytes);
    void hexByte(unsigned char byte);

    void addChar(char16_t c);
    void addText(QString text);
    void addLatin1(std::string_view text);
    bool beginText();
    void flushBytes();
    void finishParagraph(bool last);
    void finishDocument();
    void resolvePrefix();
    void commitFont();
    void commitColor();
    void tablesChanged();

    RtfCodePage &page(int number);
    RtfCodePage &currentPage();
    ListItem listItem(const ParaState &p) const;

    RtfLexer m_lexer;
    Tables m_tables;
    RtfDocumentBuilder m_builder;
    std::vector<GroupState> m_stack;
    int m_overflowDepth = 0;
    int m_skipChars = 0;
    bool m_groupStart = false;
    bool m_starred = false;
    bool m_done = false;

    int m_docCodePage = 1252;
    std::map<int, std::unique_ptr<RtfCodePage>> m_pages;
    RtfCodePage *m_cachedPage = nullptr;
    int m_cachedFont = 0;
    int m_cachedDocPage = 0;
    QByteArray m_pendingBytes;
    int m_pendingPage = 1252;

    int m_fontIndex = -1;
    int m_fontCharset = 0;
    QString m_fontName;

    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;

    std::vector<ListDef> m_lists;
    QHash<int, std::size_t> m_listsById; // \listid → index in m_lists
    QHash<int, int> m_overrides;         // \ls → \listid
    int m_overrideListId = 0;
    int m_overrideLs = 0;
    QString m_pnBefore, m_pnAfter;

    QString m_prefix;
    bool m_pendingCell = false;
};

void Parser::run()
{
    while (!m_done) {
        const RtfToken token = m_lexer.next();
        if (token.kind == RtfToken::End)
            break;
        if (!m_pendingBytes.isEmpty() && token.kind != RtfToken::HexByte &&
            token.kind != RtfToken::Text)
            flushBytes();
        const bool atGroupStart = std::exchange(m_groupStart, false);
        switch (token.kind) {
        case RtfToken::GroupOpen:
            openGroup();
            break;
        case RtfToken::GroupClose:
            closeGroup();
            break;
        case RtfToken::Word:
            word(token);
            break;
        case RtfToken::Symbol:
            if (token.symbol == '*' && atGroupStart) {
                m_starred = true;
            } else {
                symbol(token.symbol);
            }
            break;
        case RtfToken::HexByte:
            hexByte(token.byte);
            break;
        case RtfToken::Text:
            text(token.text);
            break;
        case RtfToken::End:
            break;
        }
    }
    finishDocument();
}

// The last paragraph needs no \par: it ends with the document, in the state of the text at hand.
void Parser::finishDocument()
{
    if (m_done)
        return;
    m_done = true;
    flushBytes();
    if (m_builder.hasOpenText() || (!m_prefix.isEmpty() && !m_builder.paragraphPending()))
        finishParagraph(true);
    m_builder.finish();
}

void Parser::openGroup()
{
    m_skipChars = 0;
    m_starred = false;
    m_groupStart = true;
    if (m_stack.size() >= kMaxDepth) {
        ++m_overflowDepth;
        return;
    }
    m_stack.push_back(m_stack.back());
}

void Parser::closeGroup()
{
    m_skipChars = 0;
    m_starred = false;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.size() <= 2) { // the document's own group (or a stray brace) ends the note
        finishDocument();
        return;
    }
    const GroupState &closed = m_stack.back();
    GroupState &parent = m_stack[m_stack.size() - 2];
    switch (closed.dest) {
    case Dest::FontTable:
        commitFont();
        break;
    case Dest::Pn:
        if (parent.dest != Dest::Pn)
            parent.para.pn = closed.para.pn;
        break;
    case Dest::Override:
        if (parent.dest != Dest::Override && m_overrideLs > 0)
            m_overrides.insert(m_overrideLs, m_overrideListId);
        break;
    default:
        break;
    }
    m_stack.pop_back();
}

void Parser::word(const RtfToken &token)
{
    GroupState &s = state();
    const K kw = rtfKeyword(token.word);
    if (kw == K::Bin) { // the data is skipped wherever it is, even inside a skipped group
        m_lexer.skipBytes(token.hasParam ? token.param : 0);
        if (m_skipChars > 0)
            --m_skipChars;
        return;
    }
    if (s.dest == Dest::Skip)
        return;
    if (std::exchange(m_starred, false) && !isStarDestination(kw)) {
        s.dest = Dest::Skip;
        return;
    }
    if (s.dest == Dest::Upr) {
        if (kw == K::Ud)
            s.dest = s.beforeUpr;
        return;
    }
    if (m_skipChars > 0) { // a control word stands for one character of a \u fallback
        --m_skipChars;
        return;
    }
    const int p = token.param;
    const bool on = !token.hasParam || p != 0;
    ParaState &para = s.para;
    CharState &ch = s.ch;
    switch (kw) {
    case K::Ansi:
        m_docCodePage = 1252;
        break;
    case K::Mac:
        m_docCodePage = 10000;
        break;
    case K::Pc:
        m_docCodePage = 437;
        break;
    case K::Pca:
        m_docCodePage = 850;
        break;
    case K::Ansicpg:
        if (p > 0 && p < 65536)
            m_docCodePage = p;
        break;
    case K::Deff:
        m_tables.defaultFont = p;
        tablesChanged();
        break;
    case K::Uc:
        s.uc = static_cast<quint8>(std::clamp(p, 0, kMaxUc));
        break;
    case K::U: {
        // Signed 16-bit as most writers put it; a few write code points above the BMP as they are.
        int code = p < 0 ? p + 65536 : p;
        if (code >= 0x10000 && code <= 0x10FFFF) {
            addChar(QChar::highSurrogate(code));
            addChar(QChar::lowSurrogate(code));
        } else if (code >= 0 && code < 0x10000) {
            addChar(static_cast<char16_t>(code));
        }
        m_skipChars = s.uc;
        break;
    }
    case K::Upr:
        s.beforeUpr = s.dest;
        s.dest = Dest::Upr;
        break;
    case K::F:
        if (s.dest == Dest::FontTable) {
            commitFont();
            m_fontIndex = p;
            m_fontCharset = 0;
        } else {
            ch.font = p;
        }
        break;
    case K::Fcharset:
        m_fontCharset = p;
        break;
    case K::Red:
        m_red = std::clamp(p, 0, 255);
        m_colorGiven = true;
        break;
    case K::Green:
        m_green = std::clamp(p, 0, 255);
        m_colorGiven = true;
        break;
    case K::Blue:
        m_blue = std::clamp(p, 0, 255);
        m_colorGiven = true;
        break;
    case K::Listid:
        if (s.dest == Dest::List && !m_lists.empty()) {
            m_lists.back().id = p;
            m_listsById.insert(p, m_lists.size() - 1);
        } else if (s.dest == Dest::Override)
            m_overrideListId = p;
        break;
    case K::Levelnfc:
        if (s.dest == Dest::ListLevel && !m_lists.empty() && !m_lists.back().levels.empty())
            m_lists.back().levels.back().style = styleForNfc(p);
        break;
    case K::Ls:
        if (s.dest == Dest::Override)
            m_overrideLs = p;
        else
            para.ls = std::max(p, 0);
        break;
    case K::Ilvl:
        para.ilvl = static_cast<quint8>(std::clamp(p, 0, kMaxListLevel));
        break;
    case K::Par:
    case K::Sect:
    case K::Page:
    case K::Row:
        if (s.dest == Dest::Text)
            finishParagraph(false);
        break;
    case K::Line:
        addChar(QChar::LineSeparator);
        break;
    case K::Tab:
        addChar(u'\t');
        break;
    case K::Cell:
        if (s.dest == Dest::Text) {
            if (m_pendingCell)
                addChar(u'\t');
            m_pendingCell = true;
        }
        break;
    case K::Emdash:
        addChar(0x2014);
        break;
    case K::Endash:
        addChar(0x2013);
        break;
    case K::Bullet:
        addChar(0x2022);
        break;
    case K::Lquote:
        addChar(0x2018);
        break;
    case K::Rquote:
        addChar(0x2019);
        break;
    case K::Ldblquote:
        addChar(0x201C);
        break;
    case K::Rdblquote:
        addChar(0x201D);
        break;
    case K::Emspace:
        addChar(0x2003);
        break;
    case K::Enspace:
        addChar(0x2002);
        break;
    case K::Qmspace:
        addChar(0x2005);
        break;
    case K::Zwj:
        addChar(0x200D);
        break;
    case K::Zwnj:
        addChar(0x200C);
        break;
    case K::Ltrmark:
        addChar(0x200E);
        break;
    case K::Rtlmark:
        addChar(0x200F);
        break;
    case K::Plain:
        ch = CharState();
        break;
    case K::B:
        ch.bold = on;
        break;
    case K::I:
        ch.italic = on;
        break;
    case K::Ul:
        ch.underline = on;
        break;
    case K::Ulnone:
        ch.underline = false;
        break;
    case K::Strike:
        ch.strike = on;
        break;
    case K::V:
        ch.hidden = on;
        break;
    case K::Fs:
        ch.halfPoints =
            static_cast<quint16>(!token.hasParam ? 24 : std::clamp(p, 0, kMaxHalfPoints));
        break;
    case K::Cf:
        ch.fg = std::max(p, 0);
        break;
    case K::Cb:
    case K::Highlight:
    case K::Chcbpat:
        ch.bg = std::max(p, 0);
        break;
    case K::Super:
        ch.vertical = on ? 1 : 0;
        break;
    case K::Sub:
        ch.vertical = on ? -1 : 0;
        break;
    case K::Nosupersub:
        ch.vertical = 0;
        break;
    case K::Pard:
        para = ParaState();
        break;
    case K::Ql:
        para.align = Align::Left;
        break;
    case K::Qc:
        para.align = Align::Center;
        break;
    case K::Qr:
        para.align = Align::Right;
        break;
    case K::Qj:
        para.align = Align::Justify;
        break;
    case K::Li:
        para.li = clampTwips(p);
        break;
    case K::Ri:
        para.ri = clampTwips(p);
        break;
    case K::Fi:
        para.fi = clampTwips(p);
        break;
    case K::Sb:
        para.sb = std::clamp(p, 0, kMaxTwips);
        break;
    case K::Sa:
        para.sa = std::clamp(p, 0, kMaxTwips);
        break;
    case K::Tqr:
        para.nextTabType = QTextOption::RightTab;
        break;
    case K::Tqc:
        para.nextTabType = QTextOption::CenterTab;
        break;
    case K::Tqdec:
        para.nextTabType = QTextOption::DelimiterTab;
        break;
    case K::Tx:
        if (para.tabCount < kMaxTabs && p > 0)
            para.tabs[para.tabCount++] = TabStop{std::min(p, kMaxTwips), para.nextTabType};
        para.nextTabType = QTextOption::LeftTab;
        break;
    case K::Pnlvl:
        para.pn.level = static_cast<qint8>(std::clamp(p - 1, 0, kMaxListLevel));
        if (para.pn.style == RtfListStyle::None)
            para.pn.style = RtfListStyle::Decimal;
        break;
    case K::Pnlvlblt:
        para.pn.style = RtfListStyle::Disc;
        break;
    case K::Pnlvlbody:
        if (para.pn.style == RtfListStyle::None)
            para.pn.style = RtfListStyle::Decimal;
        break;
    case K::Pnlvlcont:
        para.pn.continuation = true;
        break;
    case K::Pndec:
        para.pn.style = RtfListStyle::Decimal;
        break;
    case K::Pnucltr:
        para.pn.style = RtfListStyle::UpperAlpha;
        break;
    case K::Pnlcltr:
        para.pn.style = RtfListStyle::LowerAlpha;
        break;
    case K::Pnucrm:
        para.pn.style = RtfListStyle::UpperRoman;
        break;
    case K::Pnlcrm:
        para.pn.style = RtfListStyle::LowerRoman;
        break;
    default:
        destinationWord(kw);
        break;
    }
}

void Parser::destinationWord(K kw)
{
    GroupState &s = state();
    switch (kw) {
    case K::Fonttbl:
        s.dest = Dest::FontTable;
        break;
    case K::Colortbl:
        s.dest = Dest::ColorTable;
        m_colorGiven = false;
        break;
    case K::Stylesheet:
    case K::Info:
    case K::Pict:
    case K::Object:
    case K::Header:
    case K::Footer:
    case K::Footnote:
    case K::Fldinst:
    case K::SkippedDestination:
    case K::Listname:
    case K::Levelnumbers:
        s.dest = Dest::Skip;
        break;
    case K::Pntext:
    case K::Listtext:
        s.dest = Dest::Prefix;
        m_prefix.clear();
        break;
    case K::Pn:
        s.dest = Dest::Pn;
        s.para.pn = PnState();
        s.para.pn.active = true;
        m_pnBefore.clear();
        m_pnAfter.clear();
        break;
    case K::Pntxtb:
        s.dest = s.dest == Dest::Pn ? Dest::PnBefore : Dest::Skip;
        break;
    case K::Pntxta:
        s.dest = s.dest == Dest::Pn ? Dest::PnAfter : Dest::Skip;
        break;
    case K::Listtable:
        s.dest = Dest::ListTable;
        break;
    case K::List:
        if (s.dest == Dest::ListTable) {
            m_lists.emplace_back();
            s.dest = Dest::List;
        } else {
            s.dest = Dest::Skip;
        }
        break;
    case K::Listlevel:
        if (s.dest == Dest::List && !m_lists.empty() &&
            m_lists.back().levels.size() <= kMaxListLevel) {
            m_lists.back().levels.emplace_back();
            s.dest = Dest::ListLevel;
        } else {
            s.dest = Dest::Skip;
        }
        break;
    case K::Leveltext:
        s.dest = s.dest == Dest::ListLevel ? Dest::LevelText : Dest::Skip;
        break;
    case K::Listoverridetable:
        s.dest = Dest::OverrideTable;
        break;
    case K::Listoverride:
        if (s.dest == Dest::OverrideTable) {
            s.dest = Dest::Override;
            m_overrideListId = 0;
            m_overrideLs = 0;
        } else {
            s.dest = Dest::Skip;
        }
        break;
    default:
        break;
    }
}

void Parser::symbol(char c)
{
    if (state().dest == Dest::Skip || state().dest == Dest::Upr)
        return;
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        addChar(static_cast<char16_t>(c));
        break;
    case '~':
        addChar(0x00A0);
        break;
    case '_':
        addChar(0x2011);
        break;
    case '-':
        addChar(0x00AD);
        break;
    case '\n':
        if (state().dest == Dest::Text)
            finishParagraph(false);
        break;
    default: // \*, \:, \| and strays carry no text
        break;
    }
}

void Parser::text(std::string_view bytes)
{
    const Dest dest = state().dest;
    if (m_skipChars > 0) {
        const auto n = std::min<std::size_t>(m_skipChars, bytes.size());
        bytes.remove_prefix(n);
        m_skipChars -= static_cast<int>(n);
    }
    if (bytes.empty() || dest == Dest::Skip || dest == Dest::Upr)
        return;
    RtfCodePage &cp = currentPage();
    if (!cp.isSingleByte()) {
        if (!m_pendingBytes.isEmpty() && m_pendingPage != cp.number())
            flushBytes();
        m_pendingBytes.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        m_pendingPage = cp.number();
        return;
    }
    const auto high = std::find_if(bytes.begin(), bytes.end(),
                                   [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
    if (high == bytes.end()) {
        addLatin1(bytes);
        return;
    }
    QString decoded;
    decoded.reserve(static_cast<qsizetype>(bytes.size()));
    for (char b : bytes)
        cp.appendByte(static_cast<unsigned char>(b), decoded);
    addText(std::move(decoded));
}

void Parser::hexByte(unsigned char byte)
{
    const Dest dest = state().dest;
    if (dest == Dest::Skip || dest == Dest::Upr)
        return;
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    RtfCodePage &cp = currentPage();
    if (cp.isSingleByte()) {
        QString decoded;
        cp.appendByte(byte, decoded);
        addText(std::move(decoded));
        return;
    }
    if (!m_pendingBytes.isEmpty() && m_pendingPage != cp.number())
        flushBytes();
    m_pendingBytes.append(static_cast<char>(byte));
    m_pendingPage = cp.number();
}

void Parser::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    QString decoded;
    page(m_pendingPage).append(m_pendingBytes.constData(), m_pendingBytes.size(), decoded);
    m_pendingBytes.clear();
    sanitize(decoded);
    addText(std::move(decoded));
}

void Parser::addChar(char16_t c)
{
    if (state().dest == Dest::Text) {
        if (!isStructural(c) && beginText())
            m_builder.append(QStringView(&c, 1), state().ch);
        return;
    }
    addText(QString(QChar(c)));
}

void Parser::addLatin1(std::string_view text)
{
    if (state().dest == Dest::Text) {
        if (beginText())
            m_builder.append(QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())),
                             state().ch);
        return;
    }
    addText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

void Parser::addText(QString text)
{
    if (text.isEmpty())
        return;
    switch (state().dest) {
    case Dest::Text:
        sanitize(text);
        if (!text.isEmpty() && beginText())
            m_builder.append(text, state().ch);
        break;
    case Dest::FontTable:
        for (QChar c : std::as_const(text)) {
            if (c == u';')
                commitFont();
            else
                m_fontName.append(c);
        }
        break;
    case Dest::ColorTable:
        for (qsizetype i = text.count(u';'); i > 0; --i)
            commitColor();
        break;
    case Dest::Prefix:
        m_prefix.append(text);
        break;
    case Dest::PnBefore:
        m_pnBefore.append(text);
        break;
    case Dest::PnAfter:
        m_pnAfter.append(text);
        break;
    case Dest::LevelText:
        if (!m_lists.empty() && !m_lists.back().levels.empty())
            m_lists.back().levels.back().text.append(text);
        break;
    default:
        break;
    }
}

// Puts what waits for the paragraph's first text before it; false for hidden text.
bool Parser::beginText()
{
    if (state().ch.hidden)
        return false;
    resolvePrefix();
    if (m_pendingCell) {
        m_builder.append(QStringView(u"\t"), state().ch);
        m_pendingCell = false;
    }
    return true;
}

// The number text of \pntext or \listtext is dropped when the paragraph is a list item (the
// document draws the number itself) and kept as text otherwise.
void Parser::resolvePrefix()
{
    if (m_prefix.isEmpty())
        return;
    QString prefix = std::exchange(m_prefix, QString());
    if (listItem(state().para).style != RtfListStyle::None)
        return;
    sanitize(prefix);
    m_builder.append(prefix, state().ch);
}

void Parser::finishParagraph(bool last)
{
    const GroupState &s = state();
    if (!s.ch.hidden)
        resolvePrefix();
    m_prefix.clear();
    m_pendingCell = false;
    m_builder.endParagraph(s.para, s.ch, listItem(s.para), last);
}

ListItem Parser::listItem(const ParaState &p) const
{
    ListItem item;
    if (p.ls > 0) {
        item.style = RtfListStyle::Disc; // an \ls the list tables do not explain: a bullet
        item.level = p.ilvl;
        item.ls = p.ls;
        const auto found = m_listsById.constFind(m_overrides.value(p.ls, -1));
        if (found == m_listsById.constEnd() || m_lists[*found].levels.empty())
            return item;
        const ListDef *list = &m_lists[*found];
        const ListLevelDef &level =
            list->levels[std::min<std::size_t>(p.ilvl, list->levels.size() - 1)];
        item.style = level.style;
        // \leveltext: a length, then the text, where \'00 to \'08 stand for the level numbers.
        const QString text =
            level.text.mid(1, level.text.isEmpty() ? 0 : level.text.at(0).unicode());
        if (isBulletStyle(item.style)) {
            item.style = bulletStyleForChar(text.isEmpty() ? QChar() : text.at(0));
            return item;
        }
        const auto isPlaceholder = [](QChar c) { return c.unicode() <= kMaxListLevel; };
        const auto first = std::find_if(text.begin(), text.end(), isPlaceholder);
        if (first == text.end())
            return item;
        const auto last = std::find_if(text.rbegin(), text.rend(), isPlaceholder).base();
        item.prefix = QString(text.begin(), first - text.begin());
        item.suffix = QString(last, text.end() - last);
        return item;
    }
    if (!p.pn.active || p.pn.continuation || p.pn.style == RtfListStyle::None)
        return item;
    item.style = p.pn.style;
    if (p.pn.level >= 0)
        item.level = p.pn.level;
    else // writers of the older form give the depth only as the indent, half an inch a level
        item.level = std::clamp(qRound(p.li / 720.0) - 1, 0, kMaxListLevel);
    if (isBulletStyle(item.style)) {
        item.style = bulletStyleForChar(m_pnBefore.isEmpty() ? QChar() : m_pnBefore.at(0));
    } else {
        item.prefix = m_pnBefore;
        item.suffix = m_pnAfter;
    }
    return item;
}

void Parser::commitFont()
{
    sanitize(m_fontName);
    const QString name = m_fontName.trimmed();
    m_fontName.clear();
    if (m_fontIndex < 0 || name.isEmpty())
        return;
    m_tables.fonts.insert(m_fontIndex,
                          FontDef{QStringList{name}, RtfCodePage::forCharset(m_fontCharset)});
    m_fontIndex = -1;
    tablesChanged();
}

void Parser::commitColor()
{
    m_tables.colors.push_back(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colorGiven = false;
    tablesChanged();
}

void Parser::tablesChanged()
{
    m_builder.tablesChanged();
    m_cachedPage = nullptr;
}

RtfCodePage &Parser::page(int number)
{
    auto it = m_pages.find(number);
    if (it == m_pages.end()) {
        if (m_pages.size() >= kMaxCodePages)
            number = 1252; // a document naming ever more code pages is not a real one
        it = m_pages.find(number);
        if (it == m_pages.end())
            it = m_pages.emplace(number, std::make_unique<RtfCodePage>(number)).first;
    }
    return *it->second;
}

// The code page of the text at hand: its font's, else the document's.
RtfCodePage &Parser::currentPage()
{
    const GroupState &s = state();
    if (s.dest == Dest::FontTable) {
        const int own = RtfCodePage::forCharset(m_fontCharset);
        return page(own ? own : m_docCodePage);
    }
    const int font = s.ch.font >= 0 ? s.ch.font : m_tables.defaultFont;
    if (m_cachedPage && font == m_cachedFont && m_docCodePage == m_cachedDocPage)
        return *m_cachedPage;
    const int own = m_tables.fonts.value(font).codePage;
    m_cachedPage = &page(own ? own : m_docCodePage);
    m_cachedFont = font;
    m_cachedDocPage = m_docCodePage;
    return *m_cachedPage;
}

// Blobs that are not RTF: UTF-8 when they are valid UTF-8, else Windows-1252; any line end
// starts a paragraph, the other controls are dropped as in RTF text.
QString decodePlainText(const QByteArray &data)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (utf8.hasError()) {
        text.clear();
        RtfCodePage(1252).append(data.constData(), data.size(), text);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.removeIf([](QChar c) { return c != u'\n' && isStructural(c.unicode()); });
    return text;
}

} // namespace

namespace {

// Where the RTF header starts, or -1 when data is not RTF.
qsizetype rtfStart(const QByteArray &data)
{
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && QChar::isSpace(static_cast<uchar>(data[i])))
        ++i;
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf") ? i : -1;
}

} // namespace

bool RtfReader::isRtf(const QByteArray &data)
{
    return rtfStart(data) >= 0;
}

void RtfReader::read(const QByteArray &data, QTextDocument *document)
{
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    if (const qsizetype start = rtfStart(data); start >= 0) {
        document->clear();
        Parser(QByteArrayView(data).sliced(start), document).run();
    } else {
        document->setPlainText(decodePlainText(data));
    }
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
}

} // namespace rtf
