/*
 * Feeds byte strings to RtfReader::read and compares the QTextDocument it fills with what the
 * bytes should mean. In the tables for producers, code pages, formatting and broken input, a row
 * goes through the local `read` helper, which loads a fresh document and turns it into a compact
 * text by `dump`, and the test compares that text with the row's expected string. Tests about list
 * identity, undo state, plain text and blankness keep the document and ask it directly. A row's
 * column names and types have to match the QFETCH calls of the method that uses it. No document is
 * shared between tests, so their order doesn't matter.
 */
#include "../support/rtfdocdump.h"
#include "rtf/rtfblank.h"
#include "rtf/rtfreader.h"
#include "rtfsamples.h"

#include <QStringDecoder>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

using rtf::RtfReader;
using rtftest::dump;
namespace samples = rtftest::samples;

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it is
// called first and fills the rows for the slot with the same name before the suffix.
class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void producers_data();
    void producers();
    void fonts();
    void codePages_data();
    void codePages();
    void multiByteCodePage();
    void formatting_data();
    void formatting();
    void malformed_data();
    void malformed();
    void endlessListGoesOnInParts();
    void deeperListsRestart();
    void plainText_data();
    void plainText();
    void loadReplacesContent();
    void blankText_data();
    void blankText();
};

// Loads into a new document on each call, so nothing from an earlier row can show up in the
// result. The flags choose what the dump prints: with the default, fonts and sizes stay out of it,
// and the tests about them pass rtftest::Fonts.
static QString read(const QByteArray &rtf, int flags = rtftest::Plain)
{
    QTextDocument doc;
    RtfReader::read(rtf, &doc);
    return dump(doc, flags);
}

// In the dump, a real newline separates paragraphs, braces at the start hold paragraph attributes
// and angle brackets announce a change of character format. A tag gives the complete new state,
// not a difference: in "<b>b<b,i>c<b>d" the last tag drops the italic but keeps the bold, and "<>"
// means no formatting.
void TestRtfReader::producers_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("minimal editor") << QByteArray(samples::minimalEditor)
                                    << QString("{sa=200}Texto <b>negrito<> e <i>itálico<>.\n"
                                               "{C,sa=200}<fg=#ff0000>Centro\n"
                                               "{disc:1,sa=200}um\n"
                                               "{disc:1,sa=200}dois\n"
                                               "{R,sa=200}<u>sublinhado");
    // A list entry reads style, level and, where it differs from the usual form, the number
    // pattern with # in the number's place: "decimal:1:#)" is a first-level list counting 1), 2).
    // The alignment L appears because it was set explicitly; paragraphs without one print nothing.
    QTest::newRow("word processor")
        << QByteArray(samples::wordProcessor)
        << QString("{L,sb=240,sa=60}<b>Título\n"
                   "{J}Parágrafo com <fg=#0000ff,bg=#ffff00>cor<> e <u,fg=#0000ff>link<>.\n"
                   "{L,disc:1}Primeiro\n"
                   "{L,circle:2}Sub\n"
                   "{L,decimal:1:#)}Um\n"
                   "{L,decimal:1:#)}Dois\n"
                   "{L}fim");
    QTest::newRow("office suite") << QByteArray(samples::officeSuite)
                                  << QString("{L}Olá <b>mundo<> — <fg=#c5000b>Рус\n"
                                             "{C}<i,fg=#c5000b>Centrado<bg=#ffff00> marcado");
    QTest::newRow("text editor") << QByteArray(samples::textEditor)
                                 << QString("{tabs=566 1133 1700}Primeira linha\n"
                                            "{tabs=566 1133 1700}<b>segunda<> linha com "
                                            "<fg=#008000>verde\n"
                                            "{disc:1,tabs=220 720}item um\n"
                                            "{disc:1,tabs=220 720}item dois\n"
                                            "{R}à direita");
}

void TestRtfReader::producers()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(read(rtf), expected);
}

// \fs counts half points, so \fs20 shows as pt=10 and \fs28 as pt=14.
void TestRtfReader::fonts()
{
    // \plain goes back to the default font (\deff), leaving the size to the editor.
    QCOMPARE(read(R"({\rtf1\deff1{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}})"
                  R"(\fs20 a\f0\fs28 b\plain c})",
                  rtftest::Fonts),
             QString("<f=Times New Roman,pt=10>a<f=Arial,pt=14>b<f=Times New Roman>c"));
    // A font table without \deff entry in use, and one without closing semicolons.
    QCOMPARE(read(R"({\rtf1{\fonttbl{\f0 Verdana}{\f1 Tahoma}}\f1 x})", rtftest::Fonts),
             QString("<f=Tahoma>x"));
    // Without a font table nothing is imposed: the editor's font shows.
    QCOMPARE(read(R"({\rtf1\f5 x})", rtftest::Fonts), QString("x"));
    // The sizes of the heading in the word-processor sample.
    QVERIFY(read(samples::wordProcessor, rtftest::Fonts)
                .startsWith("{L,sb=240,sa=60}<b,f=Arial,pt=16>Título"));
}

void TestRtfReader::codePages_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // Without \ansicpg the bytes are read as Windows-1252, where 0x80, 0x93, 0x94 and 0x85 are
    // printable characters; Latin-1 would make them control codes.
    QTest::newRow("1252 default") << QByteArray(R"({\rtf1 \'80\'93a\'94\'85 \'e7\'e3\'ea})")
                                  << QString("€“a”… çãê");
    // 0x81 has no character in Windows-1252. It comes through as U+0081 instead of being dropped
    // or replaced.
    QTest::newRow("1252 undefined byte kept")
        << QByteArray(R"({\rtf1 a\'81b})") << QString("a\u0081b");
    QTest::newRow("1250") << QByteArray(R"({\rtf1\ansi\ansicpg1250 \'8a\'e8\'f8 \'b9})")
                          << QString("Ščř ą");
    QTest::newRow("1251") << QByteArray(R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})")
                          << QString("Привет");
    // The charset of the current font decides how \' bytes decode, ahead of \ansicpg: 204 is
    // Cyrillic and 238 Central European. The byte e8 therefore gives и under \f1 and č under \f2,
    // where 1252 would give è. After \f0 the first space ends the control word and the second is
    // text.
    QTest::newRow("font charset overrides document")
        << QByteArray(R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fnil\fcharset0 Arial;})"
                      R"({\f1\fnil\fcharset204 Arial CYR;}{\f2\fnil\fcharset238 Arial CE;}})"
                      R"(\f1 \'cf\'f0\'e8\'e2\'e5\'f2\f0  \'e9 \f2\'e8})")
        << QString("Привет é č");
    QTest::newRow("raw 8-bit text") << QByteArray("{\\rtf1 caf\xe9}") << QString("café");
    QTest::newRow("unicode with fallback")
        << QByteArray(R"({\rtf1 a\u233\'e9b\u8364?c})") << QString("aéb€c");
    QTest::newRow("uc2 fallback") << QByteArray(R"({\rtf1\uc2 \u26085\'93\'fa\u26412\'96\'7b!})")
                                  << QString("日本!");
    QTest::newRow("uc0") << QByteArray(R"({\rtf1\uc0 \u233 x})") << QString("éx");
    QTest::newRow("uc in group only")
        << QByteArray(R"({\rtf1{\uc0 \u233}\u233?x})") << QString("ééx");
    // Three fallback characters are announced but the group closes first. The pending skip has to
    // end there, or it would swallow the x.
    QTest::newRow("fallback ends at group")
        << QByteArray(R"({\rtf1\uc3 {\u233}x})") << QString("éx");
    QTest::newRow("surrogate pair")
        << QByteArray(R"({\rtf1 \u-10179?\u-8704?})") << QString::fromUtf8("😀");
    // 128512 is U+1F600 written directly. It doesn't fit in one UTF-16 unit, so the reader has to
    // split it into the same pair as above.
    QTest::newRow("code point above BMP")
        << QByteArray(R"({\rtf1 \u128512?})") << QString::fromUtf8("😀");
    // -3913 + 65536 = 61623, which is U+F0B7 in the private use area; it is kept as it is, not
    // turned into a bullet.
    QTest::newRow("symbol private use")
        << QByteArray(R"({\rtf1 \u-3913?})") << QString(QChar(0xF0B7));
}

void TestRtfReader::codePages()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(read(rtf), expected);
}

// In Shift_JIS two bytes make one character: 93 fa is 日 and 96 7b is 本. Neighbouring \' escapes
// must be gathered before decoding, since either byte alone gives the wrong text. Which decoders
// exist depends on how Qt was built, hence the skip.
void TestRtfReader::multiByteCodePage()
{
    if (!QStringDecoder("Shift_JIS").isValid())
        QSKIP("this Qt has no Shift_JIS decoder");
    QCOMPARE(read(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset128 Mincho;}})"
                  R"(\f1\'93\'fa\'96\'7b\f0 !})"),
             QString("日本!"));
}

void TestRtfReader::formatting_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // The dump writes a tab and a line break inside a paragraph as backslash-t and backslash-n, so
    // \line can't be mistaken for the real newline that separates paragraphs.
    QTest::newRow("special characters")
        << QByteArray(
               R"({\rtf1 a\tab b\line c\~d\emdash e\endash\{\}\\\ldblquote q\rdblquote\lquote\rquote\bullet})")
        << QString("a\\tb\\nc\u00A0d—e–{}\\“q”‘’•");
    QTest::newRow("strike, super, sub")
        << QByteArray(R"({\rtf1 \strike s\strike0 x\super 2\nosupersub y\sub i\sub0 z})")
        << QString("<s>s<>x<sup>2<>y<sub>i<>z");
    // A paragraph takes the properties in force when its \par arrives. The first ends while \qc
    // holds and is centred; \pard comes after the text b but before its \par, so b is not. \b is a
    // character property, which \pard leaves alone.
    QTest::newRow("char state across paragraphs, para state at the par")
        << QByteArray(R"({\rtf1\qc\b a\par b\pard\par c})") << QString("{C}<b>a\n<b>b\n<b>c");
    QTest::newRow("groups restore state")
        << QByteArray(R"({\rtf1 a{\b b{\i c}d}e})") << QString("a<b>b<b,i>c<b>d<>e");
    QTest::newRow("plain resets characters")
        << QByteArray(R"({\rtf1\b\i\ul a\plain b})") << QString("<b,i,u>a<>b");
    QTest::newRow("underline styles")
        << QByteArray(R"({\rtf1 \uldb a\ul0 b\ulwave c\ulnone d})") << QString("<u>a<>b<u>c<>d");
    // The table starts with an empty entry, so index 0 is the automatic colour, 1 is red and 2 is
    // green. \highlight, \cb and \chcbpat all set the background. \cf9 lies past the table and
    // sets no colour, which is why f and g share one run.
    QTest::newRow("colours and highlight")
        << QByteArray(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green255\blue0;})"
                      R"(\cf1 a\cf0 b\highlight2 c\highlight0 d\cb1 e\cb0\chcbpat2 f\cf9 g})")
        << QString("<fg=#ff0000>a<>b<bg=#00ff00>c<>d<bg=#ff0000>e<bg=#00ff00>fg");
    QTest::newRow("indents and spacing")
        << QByteArray(R"({\rtf1\li720\ri360\fi-240\sb120\sa240 x\par})")
        << QString("{li=720,fi=-240,ri=360,sb=120,sa=240}x");
    // \tqr and \tqc give the kind of the next \tx and then lapse: 2880 is right-aligned and 4000
    // centred, while 720, with no prefix, is a left tab.
    QTest::newRow("tab stops") << QByteArray(R"({\rtf1\tx720\tqr\tx2880\tqc\tx4000 a\tab b})")
                               << QString("{tabs=720 2880r 4000c}a\\tb");
    // \par ends a paragraph rather than starting one, so a final \par leaves no empty block
    // behind.
    QTest::newRow("last par adds no paragraph")
        << QByteArray(R"({\rtf1 um\par dois\par})") << QString("um\ndois");
    QTest::newRow("empty paragraphs kept")
        << QByteArray(R"({\rtf1 um\par\par\par dois})") << QString("um\n\n\ndois");
    QTest::newRow("hidden text") << QByteArray(R"({\rtf1 a{\v oculto}b\v c\v0 d})")
                                 << QString("abd");
    // An unknown control word is ignored and the text around it stays, but an unknown group marked
    // with \* goes with its contents. \pict is skipped without needing the mark.
    QTest::newRow("unknown words and destinations")
        << QByteArray(R"({\rtf1\foo12 a{\*\bar b}c\zz-5 d{\*\generator x;}{\pict\pngblip 8950}e})")
        << QString("acde");
    // The four bytes after "\bin4 " are "}}{{" and are data. Were they counted as braces, the
    // groups would go out of step; the next brace is the one that closes \pict. The second \bin2
    // skips "{}" in running text.
    QTest::newRow("binary data skipped")
        << QByteArray("{\\rtf1 a{\\pict\\bin4 }}{{}b\\bin2 {}c}") << QString("abc");
    // A row becomes one paragraph. \cell puts a tab between cells, the last cell gets none, and
    // \row ends the paragraph.
    QTest::newRow("table cells as tabs")
        << QByteArray(
               R"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl A\cell B\cell\row\pard fim\par})")
        << QString("A\\tB\nfim");
    // Three cells give two tabs whatever they hold: "A", "", "C" becomes A, tab, tab, C, and "",
    // "B", "" becomes tab, B, tab.
    QTest::newRow("empty cells are one tab each")
        << QByteArray(R"({\rtf1\trowd\cellx1\cellx2\cellx3\pard\intbl A\cell\cell C\cell\row)"
                      R"(\trowd\cellx1\cellx2\cellx3\pard\intbl\cell B\cell\cell\row})")
        << QString("A\\t\\tC\n\\tB\\t");
    // The \par right before a \cell only closes the cell's last paragraph and adds no line break.
    QTest::newRow("par before cell")
        << QByteArray(R"({\rtf1{\trowd\cellx1\cellx2\intbl{{\pard\intbl A\par}\cell}{\cell})"
                      R"({{\pard\intbl\b C\par}\cell}\intbl\row}{\pard fim\par}})")
        << QString("A\\t\\t<b>C\nfim");
    // A \par between two paragraphs of a cell becomes a line break, because a new paragraph would
    // tear the row apart.
    QTest::newRow("paragraphs inside a cell")
        << QByteArray(R"({\rtf1\pard\intbl a\par\pard\intbl b\par\cell c\cell\row})")
        << QString("a\\nb\\tc");
    // \nonesttables holds the same cells again for readers that don't know nested tables. It is
    // skipped here, or "b c" would appear twice.
    QTest::newRow("nested table cells join the row")
        << QByteArray(
               R"({\rtf1\pard\intbl a\cell\pard\intbl\itap2 b\nestcell c\nestcell)"
               R"({\*\nesttableprops\trowd\cellx1\nestrow}{\nonesttables b c\par}\cell\row})")
        << QString("a\\tb\\tc");
    QTest::newRow("raised and lowered text")
        << QByteArray(R"({\rtf1 x{\*\updnprop8000}\up8 2\up0 y\dn2 i\dn0 z\dn w\plain v})")
        << QString("x<sup>2<>y<sub>i<>z<sub>w<>v");
    // \pntext holds the marker as ready-made text. As the \pn group makes a real list, that text
    // is dropped, or the number would show twice. The second paragraph has no \pn of its own: the
    // numbering stays in force until \pard.
    QTest::newRow("pn numbering")
        << QByteArray(
               R"({\rtf1{\pntext\f0 1.\tab}{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart1\pndec{\pntxta.}})"
               R"(\fi-360\li720 um\par{\pntext\f0 2.\tab}dois\par\pard fim})")
        << QString("{decimal:1}um\n{decimal:1}dois\nfim");
    QTest::newRow("pn letters with parenthesis")
        << QByteArray(R"({\rtf1{\*\pn\pnlvlbody\pnlcltr{\pntxtb (}{\pntxta )}}\li720 a\par})")
        << QString("{alpha:1:(#)}a");
    // The marker text picks the bullet: \'b7 gives a disc and the letter o a circle. The left
    // indent gives the level, 720 being the first and 1440 the second.
    QTest::newRow("pn list restarts after plain paragraph")
        << QByteArray(R"({\rtf1{\*\pn\pnlvlblt{\pntxtb\'b7}}\li720 a\par\pard b\par)"
                      R"({\*\pn\pnlvlblt{\pntxtb o}}\li1440 c\par})")
        << QString("{disc:1}a\nb\n{circle:2}c");
    // With no \pn the marker text is all there is of the number, so it is kept.
    QTest::newRow("pntext kept without numbering")
        << QByteArray(R"({\rtf1{\pntext 1.\tab}texto})") << QString("1.\\ttexto");
    // The marker comes before the \ls3 that makes the paragraph a list item, so on reaching it the
    // reader can't yet know that it will be dropped. \ls3 has no definition here and falls back to
    // a disc.
    QTest::newRow("listtext dropped for list paragraphs")
        << QByteArray(R"({\rtf1{\listtext 1.\tab}\ls3 x})") << QString("{disc:1}x");
    // \ls1 leads through the override to list 7, and \ilvl picks the level in it. The first byte
    // of \leveltext is the length and the second the placeholder for a level's number: \'02\'00.
    // is two characters, the first level's number and a full stop.
    QTest::newRow("list levels of one ls")
        << QByteArray(R"({\rtf1{\*\listtable{\list{\listlevel\levelnfc4{\leveltext\'02\'00.;}})"
                      R"({\listlevel\levelnfc2{\leveltext\'02\'01.;}}\listid7}})"
                      R"({\*\listoverridetable{\listoverride\listid7\ls1}})"
                      R"(\ls1 a\par\ls1\ilvl1 b\par\ls1\ilvl0 c\par})")
        << QString("{alpha:1}a\n{roman:2}b\n{alpha:1}c");
}

void TestRtfReader::formatting()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(read(rtf), expected);
}

// Broken input still has an exact expected result: these rows fix which text survives, not merely
// that reading ends.
void TestRtfReader::malformed_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("header only") << QByteArray("{\\rtf") << QString("");
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 abc{\\b def") << QString("abc<b>def");
    // The first closing brace ends the document group; the braces and text after it are ignored.
    QTest::newRow("stray closing braces") << QByteArray("{\\rtf1 abc}}}def") << QString("abc");
    QTest::newRow("truncated escape") << QByteArray("{\\rtf1 a\\'e") << QString("a");
    QTest::newRow("escape without digits") << QByteArray("{\\rtf1 a\\'zb}") << QString("azb");
    QTest::newRow("lone backslash at end") << QByteArray("{\\rtf1 abc\\") << QString("abc");
    QTest::newRow("absurd parameters")
        << QByteArray(
               "{\\rtf1\\fs99999999999999 \\li-99999999999 \\sa2147483648 \\uc99999999 big\\par}")
        << QString("{li=-31680,sa=31680}big");
    // A code point out of range gives no character, but its fallback is still skipped, so neither
    // "?" remains.
    QTest::newRow("absurd unicode")
        << QByteArray("{\\rtf1 a\\u99999999999 ?b\\u-99999 ?c}") << QString("abc");
    // A length past the end of the data takes the rest of the input, the closing brace included; a
    // negative one, as in the next row, skips nothing.
    QTest::newRow("huge bin length")
        << QByteArray("{\\rtf1 a\\bin999999999999 bcd}") << QString("a");
    QTest::newRow("negative bin length") << QByteArray("{\\rtf1 a\\bin-5 b}") << QString("ab");
    // The y after the nested groups is the real check: if braces beyond the depth limit weren't
    // counted, the document would seem to end early and y would be lost.
    QTest::newRow("deep nesting balanced")
        << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "y}"
        << QString("xy");
    QTest::newRow("deep nesting never closed")
        << QByteArray("{\\rtf1 ") + QByteArray("{\\b ").repeated(50000) + "x" << QString("<b>x");
    // Groups past the limit still restore formatting: italic ends with its own group and bold
    // before the z.
    QTest::newRow("formatting inside groups beyond the depth limit")
        << QByteArray("{\\rtf1 a") + QByteArray(300, '{') + "\\b x{\\i y}" + QByteArray(300, '}') +
               "z}"
        << QString("a<b>x<b,i>y<>z");
    QTest::newRow("bold beyond the depth limit ends with its group")
        << QByteArray("{\\rtf1 ") + QByteArray(500, '{') + "{\\b negrito} profundo" +
               QByteArray(500, '}') + "}"
        << QString("<b>negrito<> profundo");
    QTest::newRow("a deep group keeps its own formatting after a nested one")
        << QByteArray("{\\rtf1 ") + QByteArray(300, '{') + "\\i x{\\b y}z" + QByteArray(300, '}') +
               "w}"
        << QString("<i>x<b,i>y<i>z<>w");
    // The nested {a} closes inside the skipped group. Skipping has to go on for the b after it and
    // end with the outer brace, so that c shows.
    QTest::newRow("a skipped destination beyond the depth limit stays skipped")
        << QByteArray("{\\rtf1 ") + QByteArray(300, '{') + "{\\*\\foo{a}b}c" +
               QByteArray(300, '}') + "}"
        << QString("c");
    QTest::newRow("star not at group start")
        << QByteArray("{\\rtf1 \\*\\*\\*ok{\\*}b}") << QString("okb");
    // The length is given because the literal holds a NUL. It is split before the c, as "\x1fc"
    // would be read as one hex escape.
    QTest::newRow("nul and control bytes") << QByteArray("{\\rtf1 a\0b\x01\x1f"
                                                         "c}",
                                                         14)
                                           << QString("abc");
    // These characters have a meaning of their own inside QTextDocument: U+2029 ends a block,
    // U+FFFC stands for an embedded object, and -560 + 65536 is U+FDD0, which Qt uses for frames.
    // They are dropped, since inserting them as text would upset the document's structure.
    QTest::newRow("structure characters as unicode")
        << QByteArray("{\\rtf1 a\\u13?b\\u8233?c\\u10?d\\'0ae\\u-560?f\\u65532?g}")
        << QString("abcdefg");
    // Colour parts are held between 0 and 255: 999 becomes ff, -5 becomes 00 and 7 stays 07.
    QTest::newRow("colour and font indexes out of range")
        << QByteArray("{\\rtf1{\\colortbl;\\red999\\green-5\\blue7;}\\cf1 a\\cf99999 b\\f-3 c}")
        << QString("<fg=#ff0007>a<>bc");
    // \ilvl counts from 0 and the dump from 1. RTF has nine levels, so 99 is held at 8 and shows
    // as 9.
    QTest::newRow("broken list table")
        << QByteArray(
               "{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\listlevel}}}}\\ls5\\ilvl99 x\\par}")
        << QString("{disc:9}x");
    // List definitions outside their tables are skipped with their text, and the \ls1 inside one
    // has no effect on the paragraph.
    QTest::newRow("listlevel outside list")
        << QByteArray("{\\rtf1{\\listlevel\\levelnfc0 a}{\\leveltext b}{\\listoverride\\ls1 c}d}")
        << QString("d");
    // Gives 40 different page numbers, 9000 to 9039, and one byte under each. They all decode as
    // é, so an unknown number doesn't stop the text. The count in the expected string must follow
    // the loop's limit.
    QByteArray manyPages = "{\\rtf1";
    for (int i = 0; i < 40; ++i)
        manyPages += "\\ansicpg" + QByteArray::number(9000 + i) + " \\'e9";
    QTest::newRow("many unknown code pages") << manyPages + "}" << QString(40, QChar(0xE9));
    QTest::newRow("text after the document")
        << QByteArray("{\\rtf1 a}\0\0 trailing", 20) << QString("a");
    QTest::newRow("byte order mark and blanks")
        << QByteArray("\xEF\xBB\xBF \r\n{\\rtf1 a}") << QString("a");
}

void TestRtfReader::malformed()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(read(rtf), expected);
}

// Joining a Qt list costs its length, so a list of endless items is read in parts of 1000.
void TestRtfReader::endlessListGoesOnInParts()
{
    QTextDocument doc;
    // Each paragraph repeats its own \pn group. Equal neighbours still have to join one list;
    // otherwise this would yield 2500 lists of one item.
    RtfReader::read(
        "{\\rtf1 " + QByteArray("{\\*\\pn\\pnlvlblt}\\li720 a\\par ").repeated(2500) + "}", &doc);
    QCOMPARE(doc.blockCount(), 2500);
    // Collects the distinct lists in the order they are first met, so the first entry is the one
    // that starts at the top of the document.
    QList<QTextList *> lists;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QVERIFY(block.textList());
        QCOMPARE(block.textList()->format().style(), QTextListFormat::ListDisc);
        if (!lists.contains(block.textList()))
            lists << block.textList();
    }
    // 2500 items in parts of 1000 make lists of 1000, 1000 and 500.
    QCOMPARE(lists.size(), 3);
    QCOMPARE(lists.first()->count(), 1000);
}

// In the list table form an item ends the lists below its level, as word processors number
// them: a nested list under the next item starts again; its own level goes on.
void TestRtfReader::deeperListsRestart()
{
    QTextDocument doc;
    RtfReader::read(R"({\rtf1{\*\listtable{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}})"
                    R"({\listlevel\levelnfc4{\leveltext\'02\'01);}}\listid5}})"
                    R"({\*\listoverridetable{\listoverride\listid5\ls1}})"
                    R"(\ls1 a\par\ilvl1 b\par\ilvl0 c\par\ilvl1 d\par e\par\ilvl0 f})",
                    &doc);
    // The dump shows style and level but not which list an item belongs to: b and d look the same
    // here whether or not the list restarted. The pointer comparisons below settle that.
    QCOMPARE(dump(doc), QString("{decimal:1}a\n{alpha:2:#)}b\n{decimal:1}c\n{alpha:2:#)}d\n"
                                "{alpha:2:#)}e\n{decimal:1}f"));
    const auto list = [&](int n) { return doc.findBlockByNumber(n).textList(); };
    QCOMPARE(list(0), list(2));
    QCOMPARE(list(2), list(5));
    QVERIFY(list(1) != list(3));
    QCOMPARE(list(3), list(4));
    // itemNumber counts from 0, so d is shown as a) again and not as b).
    QCOMPARE(list(3)->itemNumber(doc.findBlockByNumber(3)), 0);
}

void TestRtfReader::plainText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QByteArray() << QString("");
    QTest::newRow("lines") << QByteArray("Linha 1\nLinha 2") << QString("Linha 1\nLinha 2");
    QTest::newRow("utf-8") << QByteArray("Observação") << QString("Observação");
    // The bytes e7 e3 are not valid UTF-8, so the whole text is read as Windows-1252 instead.
    QTest::newRow("windows-1252") << QByteArray("Observa\xe7\xe3o") << QString("Observação");
    // \r\n counts as one line end and a lone \r as another; 0x01 and NUL disappear, while the tab
    // stays. The length is needed because of the NUL.
    QTest::newRow("line ends and controls")
        << QByteArray("um\r\ndois\rtr\x01\x00\xc3\xaas\ttab", 20) << QString("um\ndois\ntrês\ttab");
    QTest::newRow("rtf words without header") << QByteArray("\\rtf1 {x}") << QString("\\rtf1 {x}");
}

void TestRtfReader::plainText()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    // Confirms that the row isn't taken for RTF, so that read treats the bytes as plain text.
    QVERIFY(!RtfReader::isRtf(data));
    QTextDocument doc;
    RtfReader::read(data, &doc);
    QCOMPARE(doc.toPlainText(), expected);
}

void TestRtfReader::loadReplacesContent()
{
    QTextDocument doc;
    QFont editorFont("Serif", 13);
    doc.setDefaultFont(editorFont);
    doc.setPlainText("anterior");
    // setPlainText resets the undo history, so an edit through a cursor is needed to have
    // something that loading must clear.
    QTextCursor(&doc).insertText(" editado");
    QVERIFY(doc.isUndoAvailable());
    RtfReader::read("{\\rtf1 novo}", &doc);
    QCOMPARE(doc.toPlainText(), QString("novo"));
    // After loading, the old content can't be brought back by undo, but recording is on again for
    // the user's next edits, and the document counts as unmodified. The default font belongs to
    // the editor and survives the load.
    QVERIFY(!doc.isUndoAvailable());
    QVERIFY(doc.isUndoRedoEnabled());
    QVERIFY(!doc.isModified());
    QCOMPARE(doc.defaultFont(), editorFont);
}

void TestRtfReader::blankText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("blank");

    QTest::newRow("empty blob") << QByteArray() << true;
    QTest::newRow("empty rtf") << QByteArray(
                                      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\par}")
                               << true;
    // No-break spaces, line breaks and U+3000, the ideographic space written as 12288, count as
    // blank too.
    QTest::newRow("blanks, tabs, breaks")
        << QByteArray("{\\rtf1 \\b   \\tab\\line\\~\\par\\par \\u12288?}") << true;
    QTest::newRow("one letter") << QByteArray("{\\rtf1\\par\\par x}") << false;
    // The bullet ends up as list formatting, not as text in the document, so an item without text
    // is blank.
    QTest::newRow("bullet list item with no text")
        << QByteArray("{\\rtf1{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt}\\li720 \\par}") << true;
    QTest::newRow("plain text") << QByteArray("  \n ok") << false;
}

void TestRtfReader::blankText()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, blank);
    QTextDocument doc;
    RtfReader::read(data, &doc);
    QCOMPARE(rtf::isBlankText(doc), blank);
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included below, after
// the definition it depends on.
QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
