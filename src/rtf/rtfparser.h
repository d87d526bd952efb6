#pragma once

// The RTF parser: reads tokens, keeps the state of each group and hands text and paragraph
// marks to the document builder. The control words go to the part that keeps their state:
// header tables and destinations (rtfparserdestinations.cpp), list tables (ListTables), table
// rows (TableRow), character and paragraph formatting (rtfformatwords.h).

#include "rtf/rtfcodepage.h"
#include "rtf/rtfdocumentbuilder.h"
#include "rtf/rtfkeyword.h"
#include "rtf/rtflexer.h"
#include "rtf/rtflisttables.h"
#include "rtf/rtfreaderstate.h"
#include "rtf/rtftablerow.h"

#include <QByteArrayView>
#include <map>
#include <memory>
#include <vector>

class QTextDocument;

namespace rtf::detail {

// Characters that would change the document's structure if inserted as text (paragraph and
// frame marks, object placeholders) or that no editor shows (the C0 controls but tab).
bool isStructural(char16_t c);
void sanitize(QString &text);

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

class Parser
{
public:
    Parser(QByteArrayView data, QTextDocument *document);
    void run();

private:
    GroupState &state() { return m_stack.back(); }

    void openGroup();
    void closeGroup();
    void word(const RtfToken &token);
    void documentWord(RtfKeyword kw, const RtfToken &token);
    void destinationWord(RtfKeyword kw);
    void headerTableWord(RtfKeyword kw, int p);
    void listWord(RtfKeyword kw, int p);
    void tableWord(RtfKeyword kw);
    void breakWord(RtfKeyword kw);
    void symbol(char c);
    void text(std::string_view bytes);
    void hexByte(unsigned char byte);

    void addChar(char16_t c);
    void addText(QString text);
    void addLatin1(std::string_view text);
    bool beginText();
    void flushBytes();
    void paragraphMark();
    void finishParagraph(bool last);
    void finishDocument();
    void resolvePrefix();
    void commitFont();
    void commitColor();
    void tablesChanged();

    RtfCodePage &page(int number);
    RtfCodePage &currentPage();

    RtfLexer m_lexer;
    Tables m_tables;
    RtfDocumentBuilder m_builder;
    std::vector<GroupState> m_stack;
    // Groups deeper than the stack holds are counted, not kept whole: they share the group at
    // the limit, whose state comes back as it was when the outermost of them closes. The
    // character state and destination of a group there are saved only where they differ from
    // the group's around it, so that what a deep group sets still ends with it.
    struct DeepGroup
    {
        int depth; // overflow depth of the group whose state this is
        Dest dest;
        Dest beforeUpr;
        quint8 uc;
        CharState ch;
    };
    int m_overflowDepth = 0;
    GroupState m_beforeOverflow;
    std::vector<DeepGroup> m_deepGroups;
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

    ListTables m_lists;
    TableRow m_row;
    QString m_prefix;
};

} // namespace rtf::detail
