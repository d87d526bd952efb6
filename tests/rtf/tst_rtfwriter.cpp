/*
 * Builds documents with QTextCursor, has RtfWriter turn them into bytes and checks those bytes
 * from two sides. The round-trip tests send them back through RtfReader and compare dumps of both
 * documents, so a failure there may lie in the reader or the writer. The tests of encoding and
 * output search the bytes for exact fragments and depend on the writer alone. The small helpers at
 * the top make formats and start paragraphs from clean ones, so that a case holds what it sets and
 * nothing inherited from the paragraph before.
 */
#include "../support/rtfdocdump.h"
#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"
#include "rtfsamples.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <functional>

using rtf::RtfReader;
using rtf::RtfWriter;
using rtftest::dump;

using Builder = std::function<void(QTextCursor &)>;
// Lets the std::function travel in a QVariant, which is how addColumn and QFETCH pass a row's
// builder to the test.
Q_DECLARE_METATYPE(Builder)

namespace {

QTextCharFormat bold()
{
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    return f;
}

QTextCharFormat italic()
{
    QTextCharFormat f;
    f.setFontItalic(true);
    return f;
}

QTextCharFormat underline()
{
    QTextCharFormat f;
    f.setFontUnderline(true);
    return f;
}

QTextCharFormat font(const QString &family, qreal points)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    return f;
}

// Without a valid background the property stays unset, which is a different format from one
// holding a colour.
QTextCharFormat colored(const QColor &fg, const QColor &bg = QColor())
{
    QTextCharFormat f;
    f.setForeground(fg);
    if (bg.isValid())
        f.setBackground(bg);
    return f;
}

// Takes the first format by value, so the caller's copy is untouched. Where both set a property,
// the second wins.
QTextCharFormat merged(QTextCharFormat a, const QTextCharFormat &b)
{
    a.merge(b);
    return a;
}

// Passes both formats explicitly because a plain insertBlock would carry on those of the current
// paragraph. The fresh block format also takes the new paragraph out of a list the cursor was in.
// With no alignment given the property stays unset, which is not the same as setting AlignLeft.
void newBlock(QTextCursor &c, Qt::Alignment align = {})
{
    QTextBlockFormat f;
    if (align)
        f.setAlignment(align);
    c.insertBlock(f, QTextCharFormat());
}

// Starts a new paragraph for each item, including the first, so the paragraph the cursor was in
// stays outside the list. Afterwards the cursor is in the last item, and currentList() returns the
// new list.
void addList(QTextCursor &c, QTextListFormat::Style style, int indent, const QStringList &items,
             const QString &suffix = QString())
{
    QTextListFormat format;
    format.setStyle(style);
    format.setIndent(indent);
    if (!suffix.isEmpty())
        format.setNumberSuffix(suffix);
    QTextList *list = nullptr;
    for (const QString &item : items) {
        newBlock(c);
        // The first item creates the list and the others join it. Calling createList for each
        // would give one-item lists that all start at 1.
        if (list)
            list->add(c.block());
        else
            list = c.createList(format);
        c.insertText(item);
    }
}

QByteArray write(const QTextDocument &doc)
{
    return RtfWriter::write(doc);
}

} // namespace

class TestRtfWriter : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void producersKeepTheirFormats_data();
    void producersKeepTheirFormats();
    void encoding_data();
    void encoding();
    void formatsInOutput();
    void sevenBitAndHeader();
    void emptyDocument();
    void pastedPixelSizes();
};

void TestRtfWriter::roundTrip_data()
{
    QTest::addColumn<Builder>("build");

    QTest::newRow("character formats") << Builder([](QTextCursor &c) {
        c.insertText("plain ");
        c.insertText("bold", bold());
        c.insertText(" ");
        c.insertText("italic", italic());
        c.insertText("underline", underline());
        c.insertText("all", merged(merged(bold(), italic()), underline()));
        QTextCharFormat strike;
        strike.setFontStrikeOut(true);
        c.insertText("strike", strike);
        QTextCharFormat sup;
        sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        c.insertText("2", sup);
        QTextCharFormat sub;
        sub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        c.insertText("i", sub);
        // A digit or minus right after a control word would be read as its parameter: without the
        // delimiting space, "\b" and "2 digits" would become \b2. Double spaces have to survive as
        // well.
        c.insertText("2 digits after bold", bold());
        c.insertText("-dash and  spaces", QTextCharFormat());
    });
    QTest::newRow("fonts and sizes") << Builder([](QTextCursor &c) {
        c.insertText("serif 9", font("DejaVu Serif", 9));
        c.insertText(" mono 15.5", font("DejaVu Sans Mono", 15.5));
        c.insertText(" default");
        c.insertText(" big bold", merged(font("DejaVu Serif", 28), bold()));
    });
    QTest::newRow("colours") << Builder([](QTextCursor &c) {
        c.insertText("red", colored(Qt::red));
        c.insertText(" marked", colored(QColor("#123456"), Qt::yellow));
        c.insertText(" red again", colored(Qt::red));
        QTextCharFormat marked;
        marked.setBackground(QColor("#00ff80"));
        c.insertText(" only background", marked);
    });
    // The first paragraph sets left alignment and the last sets none: two different states of a
    // block format.
    QTest::newRow("alignments") << Builder([](QTextCursor &c) {
        QTextBlockFormat left;
        left.setAlignment(Qt::AlignLeft);
        c.setBlockFormat(left);
        c.insertText("left");
        newBlock(c, Qt::AlignHCenter);
        c.insertText("centre");
        newBlock(c, Qt::AlignRight);
        c.insertText("right");
        newBlock(c, Qt::AlignJustify);
        c.insertText("justified");
        newBlock(c);
        c.insertText("unset");
    });
    QTest::newRow("lists") << Builder([](QTextCursor &c) {
        c.insertText("before");
        addList(c, QTextListFormat::ListDisc, 1, {"one", "two", "three"});
        newBlock(c);
        c.insertText("between");
        addList(c, QTextListFormat::ListDecimal, 1, {"first", "second"});
        // addList starts its own paragraph, so this call leaves an empty one between the two
        // lists. Further down, the circle, square and Roman lists follow each other with nothing
        // in between, and the change of list alone has to keep them apart.
        newBlock(c);
        addList(c, QTextListFormat::ListLowerAlpha, 1, {"a", "b"}, ")");
        newBlock(c);
        addList(c, QTextListFormat::ListCircle, 2, {"deep"});
        addList(c, QTextListFormat::ListSquare, 1, {"square"});
        addList(c, QTextListFormat::ListUpperRoman, 1, {"I", "II"});
    });
    QTest::newRow("numbering across nested items") << Builder([](QTextCursor &c) {
        c.insertText("intro");
        addList(c, QTextListFormat::ListDecimal, 1, {"first"});
        // The cursor is still in the item just added, so this is the decimal list. The last
        // paragraph joins it again after the nested items and must be number 2, not the 1 of a new
        // list.
        QTextList *outer = c.currentList();
        addList(c, QTextListFormat::ListCircle, 2, {"inner", "inner too"});
        newBlock(c);
        outer->add(c.block());
        c.insertText("second");
    });
    QTest::newRow("text beyond ASCII") << Builder([](QTextCursor &c) {
        c.insertText(QString::fromUtf8("Ação € “aspas” — Привет Ščř 日本 😀 ü\u00A0nbsp"));
        // LineSeparator is a line break within the paragraph, so it must come back as one and not
        // split the paragraph in two.
        c.insertText(QString::fromUtf8("tab\there line") + QChar::LineSeparator + "next");
        c.insertText("{braces} \\backslash\\ soft\u00ADhyphen non\u2011breaking", bold());
    });
    QTest::newRow("empty paragraphs") << Builder([](QTextCursor &c) {
        c.insertText("first");
        newBlock(c);
        newBlock(c);
        c.insertText("after two empty");
        // Leaves an empty paragraph at the end. The reader adds none for a final \par, so the
        // writer has to close this one with a \par of its own for it to return.
        newBlock(c);
    });
    QTest::newRow("indents, spacing and tabs") << Builder([](QTextCursor &c) {
        QTextBlockFormat f;
        f.setLeftMargin(48);
        // The negative indent makes a hanging first line: it starts at 48 - 24 = 24 and the
        // following lines at 48.
        f.setTextIndent(-24);
        f.setRightMargin(10);
        f.setTopMargin(8);
        f.setBottomMargin(12);
        f.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab),
                           QTextOption::Tab(192, QTextOption::RightTab)});
        c.setBlockFormat(f);
        c.insertText("indented\tcolumn");
    });
}

// Reading what the writer wrote gives the same text and formatting back, and writing that again
// gives the same bytes.
void TestRtfWriter::roundTrip()
{
    QFETCH(Builder, build);
    QTextDocument original;
    // Runs without a font of their own show in the default font. Both documents get the same one,
    // or the resolved dumps and the rewritten bytes would differ for a reason that has nothing to
    // do with the conversion.
    original.setDefaultFont(QFont("DejaVu Sans", 10));
    QTextCursor cursor(&original);
    build(cursor);

    const QByteArray rtf = write(original);
    QTextDocument back;
    back.setDefaultFont(original.defaultFont());
    RtfReader::read(rtf, &back);

    QCOMPARE(back.toPlainText(), original.toPlainText());
    QCOMPARE(dump(back, rtftest::Resolved), dump(original, rtftest::Resolved));
    // Dumps could miss a property they don't print; comparing the second output with the first
    // byte for byte also covers whatever the writer puts out.
    QCOMPARE(write(back), rtf);
}

void TestRtfWriter::producersKeepTheirFormats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("minimal editor") << QByteArray(rtftest::samples::minimalEditor);
    QTest::newRow("word processor") << QByteArray(rtftest::samples::wordProcessor);
    QTest::newRow("office suite") << QByteArray(rtftest::samples::officeSuite);
    QTest::newRow("text editor") << QByteArray(rtftest::samples::textEditor);
}

// Writing what the reader read keeps what it read: fonts, sizes, colours, lists, alignment.
void TestRtfWriter::producersKeepTheirFormats()
{
    QFETCH(QByteArray, rtf);
    QTextDocument first;
    RtfReader::read(rtf, &first);
    QTextDocument second;
    RtfReader::read(write(first), &second);
    // The yardstick is the first reading, not the sample itself, so what the reader leaves out of
    // a sample doesn't count here. Whether it reads the samples correctly is a question for the
    // reader's own tests.
    QCOMPARE(dump(second, rtftest::Resolved | rtftest::Fonts),
             dump(first, rtftest::Resolved | rtftest::Fonts));
}

void TestRtfWriter::encoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rtf");

    QTest::newRow("latin-1") << QString("é") << QByteArray("\\'e9");
    QTest::newRow("1252 only") << QString("€") << QByteArray("\\'80");
    QTest::newRow("cyrillic") << QString("Ж") << QByteArray("\\u1046?");
    QTest::newRow("below 32768") << QString("日") << QByteArray("\\u26085?");
    QTest::newRow("above 32767, signed") << QString("가") << QByteArray("\\u-21504?");
    QTest::newRow("surrogates") << QString::fromUtf8("😀") << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("structure") << QString("{a}\\") << QByteArray("\\{a\\}\\\\");
    // The space after \tab ends the control word and isn't text. Without it the b would become
    // part of the word.
    QTest::newRow("tab") << QString("a\tb") << QByteArray("a\\tab b");
    QTest::newRow("line break") << QString("a") + QChar::LineSeparator + "b"
                                << QByteArray("a\\line b");
    QTest::newRow("no-break space") << QString("a\u00A0b") << QByteArray("a\\~b");
    QTest::newRow("C1 control as unicode") << QString("a\u0081b") << QByteArray("a\\u129?b");
    // Long runs of plain text are copied in blocks: the cases at and across a block's edge.
    QTest::newRow("plain run of many blocks")
        << QString("abcdefghijklmnopqrstuvwxyz 0123456789")
        << QByteArray("abcdefghijklmnopqrstuvwxyz 0123456789");
    // The opening brace is the 8th character and the closing one the 17th, so one ends a group of
    // eight and the other begins one.
    QTest::newRow("structure at a block's edge")
        << QString("abcdefg{hijklmno}pq") << QByteArray("abcdefg\\{hijklmno\\}pq");
    QTest::newRow("last and first past 7 bits in a run")
        << QString("abcdefgh~\u007F\u0080ijklmnop") << QByteArray("abcdefgh~\x7f\\u128?ijklmnop");
    QTest::newRow("control inside a run")
        << QString("abcdefgh\u001Fijklmnop") << QByteArray("abcdefghijklmnop");
    // The é is character 16384 and the brace character 16385, so the two escapes stand on either
    // side of that boundary. The b and the run after it show that nothing is lost or repeated
    // there.
    QTest::newRow("escapes across a long text's slices")
        << QString(16383, u'a') + QStringLiteral("é{b") + QString(16384, u'c')
        << QByteArray(16383, 'a') + "\\'e9\\{b" + QByteArray(16384, 'c');
    QTest::newRow("past 32767 inside a run")
        << QString("abcdefg가hijklmnop") << QByteArray("abcdefg\\u-21504?hijklmnop");
}

void TestRtfWriter::encoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    doc.setPlainText(text);
    const QByteArray out = write(doc);
    // Searches for the fragment because the header and paragraph marks surround it; on failure the
    // whole output is printed.
    QVERIFY2(out.contains(rtf), out.constData());
}

void TestRtfWriter::formatsInOutput()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont("DejaVu Sans", 10));
    QTextCursor c(&doc);
    c.insertText("x", merged(merged(bold(), colored(Qt::red)), font("DejaVu Serif", 14)));
    c.insertText("y", QTextCharFormat());
    newBlock(c, Qt::AlignHCenter);
    c.insertText("c");
    newBlock(c, Qt::AlignRight);
    c.insertText("r");
    addList(c, QTextListFormat::ListDisc, 1, {"item"});
    addList(c, QTextListFormat::ListLowerAlpha, 2, {"sub"}, ")");
    const QByteArray out = write(doc);

    // The default font takes number 0 and the other font of the text number 1. Symbol comes last,
    // as number 2, for the bullet marker. The \f numbers in the fragments below depend on this
    // order.
    QVERIFY2(
        out.contains(
            "{\\fonttbl{\\f0\\fnil\\fcharset0 DejaVu Sans;}{\\f1\\fnil\\fcharset0 DejaVu Serif;}"),
        out.constData());
    // The entry before the first semicolon is empty and stands for the automatic colour, so red is
    // \cf1.
    QVERIFY2(out.contains("{\\colortbl ;\\red255\\green0\\blue0;}"), out.constData());
    // Each formatted run is a group with what sets it apart from unformatted text.
    QVERIFY2(out.contains("\\viewkind4\\uc1\r\n\\fs20\r\n\\pard{\\f1\\fs28\\b\\cf1 x}y\\par"),
             out.constData());
    QVERIFY2(out.contains("\\pard\\qc c\\par"), out.constData());
    QVERIFY2(out.contains("\\pard\\qr r\\par"), out.constData());
    QVERIFY2(out.contains("{\\f2\\fnil\\fcharset2 Symbol;}"), out.constData());
    // Lists in the list table form, one list and override each, the marker as \listtext.
    QVERIFY2(out.contains("\\pard{\\listtext\\f2 \\'b7\\tab}\\ls1\\ilvl0\\fi-360\\li720 item\\par"),
             out.constData());
    // The second level of indent is \ilvl1, as RTF counts from 0, with a left indent of 2 × 720 =
    // 1440. The \fi-360 lets the marker hang to the left of the text.
    QVERIFY2(out.contains("\\pard{\\listtext\\f0 a)\\tab}\\ls2\\ilvl1\\fi-360\\li1440 sub\\par"),
             out.constData());
    // \levelnfc23 is a bullet. \leveltext begins with its length, one character here, and
    // \levelnumbers is empty because a bullet has no number to fill in. For the lettered list
    // below, \'02\'01) is two characters, the second level's number and a bracket, and
    // \levelnumbers\'01 says that the number comes first.
    QVERIFY2(out.contains("{\\*\\listtable\r\n{\\list\\listtemplateid1{\\listlevel\\levelnfc23"
                          "\\leveljc0\\levelfollow0\\levelstartat1{\\leveltext\\'01\\u8226 ?;}"
                          "{\\levelnumbers;}\\fi-360\\li720}{\\listname ;}\\listid1}"),
             out.constData());
    // A nested list's definition has the levels above its own, all in its style.
    QVERIFY2(out.contains("{\\list\\listtemplateid2{\\listlevel\\levelnfc4\\leveljc0\\levelfollow0"
                          "\\levelstartat1{\\leveltext\\'02\\'00);}{\\levelnumbers\\'01;}\\fi-360"
                          "\\li720}{\\listlevel\\levelnfc4\\leveljc0\\levelfollow0\\levelstartat1"
                          "{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}\\fi-360\\li1440}"
                          "{\\listname ;}\\listid2}"),
             out.constData());
    // The \ls in a paragraph points to an override and this to a list, so both tables must agree
    // with the numbers used in the text.
    QVERIFY2(
        out.contains("{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
                     "{\\listoverride\\listid2\\listoverridecount0\\ls2}}"),
        out.constData());
    QVERIFY(!out.contains("\\pn"));
}

void TestRtfWriter::sevenBitAndHeader()
{
    QTextDocument doc;
    doc.setPlainText(QString::fromUtf8("Observação: 日本 😀 Привет € ÿ"));
    const QByteArray out = write(doc);
    QVERIFY(out.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    QVERIFY(out.trimmed().endsWith('}'));
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there and pass
    // the comparison.
    QVERIFY(std::all_of(out.begin(), out.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    QVERIFY(RtfReader::isRtf(out));
}

void TestRtfWriter::emptyDocument()
{
    QTextDocument doc;
    const QByteArray out = write(doc);
    QTextDocument back;
    RtfReader::read(out, &back);
    // An empty document still has one block. Reading its RTF must not make a second one out of the
    // closing \par.
    QCOMPARE(back.blockCount(), 1);
    QVERIFY(back.isEmpty());
}

// Text pasted from web pages comes with pixel sizes; they are kept as the point sizes they show.
void TestRtfWriter::pastedPixelSizes()
{
    QTextDocument doc;
    doc.setHtml("<span style='font-size:16px'>web</span>");
    const QByteArray out = write(doc);
    // 16 pixels at 96 to the inch are 12 points, and \fs counts half points, so the size is
    // written as 24.
    QVERIFY2(out.contains("{\\fs24 web}"), out.constData());
}

QTEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
