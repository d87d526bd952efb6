#pragma once

#include <QtGlobal>
#include <string_view>

namespace rtf {

// The control words the reader acts on; any other word is ignored.
enum class RtfKeyword : quint8
{
    Unknown,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    Ansicpg,
    Deff,
    Uc,
    U,
    Upr,
    Ud,
    Bin,
    // destinations
    Fonttbl,
    Colortbl,
    Stylesheet,
    Info,
    Pict,
    Object,
    Header,
    Footer,
    Footnote,
    Fldinst,
    SkippedDestination,
    Pntext,
    Listtext,
    Pn,
    Pntxta,
    Pntxtb,
    Listtable,
    List,
    Listlevel,
    Leveltext,
    Levelnumbers,
    Listname,
    Listoverridetable,
    Listoverride,
    // font and colour tables
    F,
    Fcharset,
    Red,
    Green,
    Blue,
    // list tables
    Listid,
    Levelnfc,
    Ls,
    Ilvl,
    // tables
    Intbl,
    Cell,
    Nestcell,
    Row,
    // breaks
    Par,
    Line,
    Tab,
    Sect,
    Page,
    // special characters
    Emdash,
    Endash,
    Bullet,
    Lquote,
    Rquote,
    Ldblquote,
    Rdblquote,
    Emspace,
    Enspace,
    Qmspace,
    Zwj,
    Zwnj,
    Ltrmark,
    Rtlmark,
    // character formatting
    Plain,
    B,
    I,
    Ul,
    Ulnone,
    Strike,
    Fs,
    Cf,
    Cb,
    Highlight,
    Chcbpat,
    Super,
    Sub,
    Nosupersub,
    Up,
    Dn,
    V,
    // paragraph formatting
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Tx,
    Tqr,
    Tqc,
    Tqdec,
    // paragraph numbering
    Pnlvl,
    Pnlvlblt,
    Pnlvlbody,
    Pnlvlcont,
    Pndec,
    Pnucltr,
    Pnlcltr,
    Pnucrm,
    Pnlcrm,
};

// What a control word acts on, so the parser hands it to the part that keeps that state.
enum class RtfKeywordGroup : quint8
{
    Document,    // code pages, Unicode, binary data
    Destination, // the word starts a destination
    HeaderTable, // font and colour table entries
    ListTable,   // list definitions, overrides and a paragraph's list
    Table,       // table cells and rows
    Text,        // breaks and special characters
    Character,   // character formatting
    Paragraph,   // paragraph formatting and the older numbering
};

constexpr RtfKeywordGroup rtfKeywordGroup(RtfKeyword kw)
{
    using K = RtfKeyword;
    if (kw >= K::Pard)
        return RtfKeywordGroup::Paragraph;
    if (kw >= K::Plain)
        return RtfKeywordGroup::Character;
    if (kw >= K::Par)
        return RtfKeywordGroup::Text;
    if (kw >= K::Intbl)
        return RtfKeywordGroup::Table;
    if (kw >= K::Listid)
        return RtfKeywordGroup::ListTable;
    if (kw >= K::F)
        return RtfKeywordGroup::HeaderTable;
    if (kw >= K::Fonttbl)
        return RtfKeywordGroup::Destination;
    return RtfKeywordGroup::Document;
}

RtfKeyword rtfKeyword(std::string_view word);

} // namespace rtf
