/*
 * Turns RTF tokens into text and paragraph ends for the document builder. run() takes tokens from
 * the lexer and dispatches them; braces push and pop a GroupState, so what a group sets ends with
 * it. Bytes are decoded by code page and delivered by the group's destination. Text of the note
 * passes beginText() first, which puts waiting number text and cell separators before it.
 * Paragraph settings are handed over only when the paragraph ends, in finishParagraph().
 */
#include "rtf/rtfparser.h"

#include "rtf/rtfformatwords.h"

#include <algorithm>

namespace rtf::detail {

namespace {

using K = RtfKeyword;
using G = RtfKeywordGroup;

constexpr int kMaxDepth = 256; // deeper groups are counted, not kept
// Deeper groups whose own character state is saved; beyond, a group ends in the state of the
// nearest saved one around it.
constexpr std::size_t kMaxDeepGroups = 4096;
constexpr int kMaxUc = 16;

// Destinations still read when \* marks them; any other word after \* makes word() skip its group.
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

} // namespace

bool isStructural(char16_t c)
{
    return (c < 0x20 && c != '\t') || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC || c == 0x2029;
}

void sanitize(QString &text)
{
    text.removeIf([](QChar c) { return isStructural(c.unicode()); });
}

Parser::Parser(QByteArrayView data, QTextDocument *document)
    : m_lexer(data.data(), data.size()), m_builder(document, m_tables)
{
    m_stack.reserve(64);
    // A base state below the document's own group keeps state() valid from the start; closeGroup()
    // counts on it when it compares the stack size with 2.
    m_stack.emplace_back();
}

void Parser::run()
{
    while (!m_done) {
        const RtfToken token = m_lexer.next();
        if (token.kind == RtfToken::End)
            break;
        // A multi-byte character may be split over tokens: in Shift-JIS \'83e is the one character
        // 0x83 0x65. Only text and hex bytes can continue it; other tokens may change group or
        // font, so the waiting bytes are decoded first, under the state they came with.
        if (!m_pendingBytes.isEmpty() && token.kind != RtfToken::HexByte &&
            token.kind != RtfToken::Text)
            flushBytes();
        // True for one token only, so \* marks a destination just when it directly follows the
        // opening brace.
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
    // The closing brace of the document calls this, and run() calls it again after its loop.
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
        // The first group past the limit saves the whole state, which comes back when that group
        // closes.
        if (m_overflowDepth == 0) {
            m_beforeOverflow = state();
        } else if (const GroupState &s = state(); m_deepGroups.size() < kMaxDeepGroups) {
            // Records the group about to be nested into, before the depth goes up. If the group at
            // depth 1 turns bold on and opens another, an entry for depth 1 with bold is kept. A
            // group equal to the nearest entry needs none, since closing falls back on that entry.
            const DeepGroup outer =
                m_deepGroups.empty()
                    ? DeepGroup{0, m_beforeOverflow.dest, m_beforeOverflow.beforeUpr,
                                m_beforeOverflow.uc, m_beforeOverflow.ch}
                    : m_deepGroups.back();
            if (s.dest != outer.dest || s.beforeUpr != outer.beforeUpr || s.uc != outer.uc ||
                !(s.ch == outer.ch))
                m_deepGroups.push_back({m_overflowDepth, s.dest, s.beforeUpr, s.uc, s.ch});
        }
        ++m_overflowDepth;
        return;
    }
    // The new group starts as a copy of its parent, so settings are inherited and end with the
    // pop.
    m_stack.push_back(m_stack.back());
}

void Parser::closeGroup()
{
    m_skipChars = 0;
    m_starred = false;
    if (m_overflowDepth > 0) {
        if (--m_overflowDepth == 0) {
            state() = m_beforeOverflow;
            return;
        }
        // Entries of groups that have closed go; the last one left describes the group now current
        // or the nearest differing one around it. Paragraph settings are not restored until the
        // outermost deep group closes.
        while (!m_deepGroups.empty() && m_deepGroups.back().depth > m_overflowDepth)
            m_deepGroups.pop_back();
        GroupState &s = state();
        if (m_deepGroups.empty()) {
            s.dest = m_beforeOverflow.dest;
            s.beforeUpr = m_beforeOverflow.beforeUpr;
            s.uc = m_beforeOverflow.uc;
            s.ch = m_beforeOverflow.ch;
        } else {
            const DeepGroup &outer = m_deepGroups.back();
            s.dest = outer.dest;
            s.beforeUpr = outer.beforeUpr;
            s.uc = outer.uc;
            s.ch = outer.ch;
        }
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
        // Inner groups inherit the destination, so only a parent with another one shows that \pn
        // itself closes. Its numbering must then be handed to the parent, as the pop discards the
        // closed state.
        if (parent.dest != Dest::Pn)
            parent.para.pn = closed.para.pn;
        break;
    case Dest::Override:
        if (parent.dest != Dest::Override)
            m_lists.commitOverride();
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
        // Raw data may hold braces and backslashes, which the lexer would otherwise read as
        // tokens. The whole \bin counts as one fallback character.
        m_lexer.skipBytes(token.hasParam ? token.param : 0);
        if (m_skipChars > 0)
            --m_skipChars;
        return;
    }
    if (s.dest == Dest::Skip)
        return;
    if (std::exchange(m_starred, false) && !isStarDestination(kw)) {
        // Groups opened inside copy Skip, so everything up to the closing brace is ignored.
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
    switch (rtfKeywordGroup(kw)) {
    case G::Document:
        documentWord(kw, token);
        break;
    case G::Destination:
        destinationWord(kw);
        break;
    case G::HeaderTable:
        headerTableWord(kw, token.param);
        break;
    case G::ListTable:
        listWord(kw, token.param);
        break;
    case G::Table:
        tableWord(kw);
        break;
    case G::Text:
        breakWord(kw);
        break;
    case G::Character:
        applyCharacterWord(kw, token, s.ch);
        break;
    case G::Paragraph:
        applyParagraphWord(kw, token, s.para);
        break;
    }
}

void Parser::documentWord(K kw, const RtfToken &token)
{
    GroupState &s = state();
    const int p = token.param;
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
        const int code = p < 0 ? p + 65536 : p;
        // -3913 has become 61623, or U+F0B7. Values below -65536 are still negative and add
        // nothing.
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
    default:
        break;
    }
}

void Parser::tableWord(K kw)
{
    GroupState &s = state();
    if (kw == K::Intbl) {
        s.para.inTable = true;
        return;
    }
    if (s.dest != Dest::Text)
        return;
    if (kw == K::Cell || kw == K::Nestcell) {
        m_row.cellEnd(s.ch, kw == K::Nestcell);
        return;
    }
    // \row: the row's paragraph ends, with a tab for each empty cell at its end.
    const CharState tabState = m_row.tabState();
    const QString trailing = m_row.end();
    // beginText() returns false for hidden text, so a hidden row end adds no tabs but still ends
    // the paragraph.
    if (!trailing.isEmpty() && beginText())
        m_builder.append(trailing, tabState);
    finishParagraph(false);
}

void Parser::breakWord(K kw)
{
    if (kw == K::Par || kw == K::Sect || kw == K::Page) {
        if (state().dest == Dest::Text)
            paragraphMark();
    } else if (const char16_t c = specialCharacter(kw)) {
        addChar(c);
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
            paragraphMark();
        break;
    default: // \*, \:, \| and strays carry no text
        break;
    }
}

void Parser::text(std::string_view bytes)
{
    const Dest dest = state().dest;
    if (m_skipChars > 0) {
        // The fallback is counted in bytes here and may run over several tokens: a count of 3
        // against a 2-byte token leaves 1 for the next.
        const auto n = std::min<std::size_t>(m_skipChars, bytes.size());
        bytes.remove_prefix(n);
        m_skipChars -= static_cast<int>(n);
    }
    if (bytes.empty() || dest == Dest::Skip || dest == Dest::Upr)
        return;
    RtfCodePage &cp = currentPage();
    // Bytes of multi-byte pages wait for flushBytes(), as the last one may be half a character.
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
    // Decodes with the page noted when the bytes came, not the current one.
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
        // Only this case filters: the level text counts on its length and placeholder characters,
        // which are control codes.
        sanitize(text);
        if (!text.isEmpty() && beginText())
            m_builder.append(text, state().ch);
        break;
    case Dest::FontTable:
        // A semicolon ends each font name, so one run may hold several, and a name may be spread
        // over several runs.
        for (QChar c : std::as_const(text)) {
            if (c == u';')
                commitFont();
            else
                m_fontName.append(c);
        }
        break;
    case Dest::ColorTable:
        // Only the semicolons matter; the colour values come as control words. Two in a run commit
        // two entries, so the indexes stay in step.
        for (qsizetype i = text.count(u';'); i > 0; --i)
            commitColor();
        break;
    case Dest::Prefix:
        m_prefix.append(text);
        break;
    case Dest::PnBefore:
        m_lists.appendPnBefore(text);
        break;
    case Dest::PnAfter:
        m_lists.appendPnAfter(text);
        break;
    case Dest::LevelText:
        m_lists.appendLevelText(text);
        break;
    default:
        break;
    }
}

// Puts what waits for the paragraph's first text before it; false for hidden text.
bool Parser::beginText()
{
    // The waiting number text stays for the first visible text.
    if (state().ch.hidden)
        return false;
    // Must run before the separators are appended, or the number would land behind them.
    resolvePrefix();
    if (const QString separators = m_row.beforeText(); !separators.isEmpty())
        m_builder.append(separators, separators.front() == u'\t' ? m_row.tabState() : state().ch);
    return true;
}

// The number text of \pntext or \listtext is dropped when the paragraph is a list item (the
// document draws the number itself) and kept as text otherwise.
void Parser::resolvePrefix()
{
    if (m_prefix.isEmpty())
        return;
    QString prefix = std::exchange(m_prefix, QString());
    if (m_lists.item(state().para).style != RtfListStyle::None)
        return;
    sanitize(prefix);
    m_builder.append(prefix, state().ch);
}

// A paragraph mark inside a table cell does not end the row's paragraph.
void Parser::paragraphMark()
{
    if (state().para.inTable || m_row.isOpen())
        m_row.paragraphMark();
    else
        finishParagraph(false);
}

void Parser::finishParagraph(bool last)
{
    const GroupState &s = state();
    // A hidden paragraph mark does not bring out the number text; the clear below drops it, so
    // that it cannot reach the next paragraph.
    if (!s.ch.hidden)
        resolvePrefix();
    m_prefix.clear();
    // The next paragraph starts with a fresh row, while s.para stays: paragraph settings run on
    // until \pard or the end of the group.
    m_row = TableRow();
    m_builder.endParagraph(s.para, s.ch, m_lists.item(s.para), last);
}

} // namespace rtf::detail
