// What we write, read by other programs: pandoc, LibreOffice Writer and AbiWord each convert a
// note of ours and the result must hold its text, character formats and list levels. Runs only
// where the programs are installed (scripts/setup installs them).

#include "rtf/rtfwriter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QXmlStreamReader>

namespace {

// Builds a note in memory, writes it as RTF, lets another program convert it and checks that the
// result still says the same. Both sides are reduced to a list of Paragraph, each a list kind and
// level with its Runs, and picture() turns such a list into text to compare. The note and the HTML
// results go through paragraphsOf(), AbiWord's XML through paragraphsOfAbw(). The expected side
// comes from the note itself, so a change in buildNote() needs no second edit.
struct Run
{
    QString attributes; // "b,i,u,sup,sub" as they apply
    QString text;
};

// A paragraph as any of the programs must keep it: its list level and kind (the bullet's shape
// and the number's form are the program's), its runs with the formats a note carries.
struct Paragraph
{
    QString list; // "" or "bullet:2", "number:1"
    QList<Run> runs;
};

// Writes one line per paragraph, with a mark where the attributes change, as in "Observação:
// <b>negrito<> e <i>itálico<>". Neighbouring runs with equal attributes join without a mark, so it
// doesn't matter how finely a program splits its text.
QString picture(const QList<Paragraph> &paragraphs)
{
    QStringList lines;
    for (const Paragraph &p : paragraphs) {
        QString line;
        QString current;
        for (const Run &run : p.runs) {
            // Skipped before current is updated, so an empty run with a format of its own leaves
            // no mark.
            if (run.text.isEmpty())
                continue;
            if (run.attributes != current)
                line += '<' + run.attributes + '>';
            current = run.attributes;
            line += run.text;
        }
        // Collapsing white space hides line wrapping and trailing spaces. It happens after the
        // marks are in, so a space that moves from one side of a format change to the other still
        // shows as a difference. An empty paragraph still gives a line and therefore counts.
        lines << (p.list.isEmpty() ? QString() : '[' + p.list + "] ") + line.simplified();
    }
    return lines.join('\n');
}

// The order is fixed, so equal formats give equal strings: bold, italic and underline together are
// "b,i,u" whichever program reported them. The sign of vertical chooses raised or lowered, and
// zero adds nothing.
QString attributes(bool bold, bool italic, bool underline, int vertical)
{
    QStringList a;
    if (bold)
        a << "b";
    if (italic)
        a << "i";
    if (underline)
        a << "u";
    if (vertical > 0)
        a << "sup";
    if (vertical < 0)
        a << "sub";
    return a.join(',');
}

QList<Paragraph> paragraphsOf(const QTextDocument &doc)
{
    QList<Paragraph> out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        Paragraph p;
        if (const QTextList *list = block.textList()) {
            const QTextListFormat::Style style = list->format().style();
            // Styles other than these three count as numbers, so letters or Roman numerals would
            // read as "number" too.
            const bool bullet = style == QTextListFormat::ListDisc ||
                                style == QTextListFormat::ListCircle ||
                                style == QTextListFormat::ListSquare;
            p.list =
                QString(bullet ? "bullet:" : "number:") + QString::number(list->format().indent());
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const int vertical = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                                 : f.verticalAlignment() == QTextCharFormat::AlignSubScript ? -1
                                                                                            : 0;
            // Weights from DemiBold up count as bold, so a converter needn't use the exact weight
            // the note was built with.
            p.runs << Run{attributes(f.fontWeight() >= QFont::DemiBold, f.fontItalic(),
                                     f.fontUnderline(), vertical),
                          it.fragment().text()};
        }
        out << p;
    }
    return out;
}

// Qt's own HTML import makes the result a document again, so the same code reads both sides. The
// bytes are taken to be UTF-8.
QList<Paragraph> paragraphsOfHtml(const QByteArray &html)
{
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(html));
    return paragraphsOf(doc);
}

// AbiWord's own format, which shows what it read; its HTML export loses spaces and list items.
QString property(const QString &props, const QString &name)
{
    // Finds one value in a list such as "font-weight:bold; font-style:italic". Asked for
    // font-style, it trims the space before the second name and returns "italic". An entry without
    // a colon, or with nothing before it, is passed over; the first match wins, and a missing name
    // gives an empty string.
    for (const QString &entry : props.split(';')) {
        const qsizetype colon = entry.indexOf(':');
        if (colon > 0 && entry.left(colon).trimmed() == name)
            return entry.mid(colon + 1).trimmed();
    }
    return QString();
}

QList<Paragraph> paragraphsOfAbw(const QByteArray &abw)
{
    QList<Paragraph> out;
    QXmlStreamReader xml(abw);
    bool inField = false;
    // atEnd() also turns true on an XML error, so a damaged file yields the paragraphs read up to
    // there and the comparison in readBack() then fails.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"p") {
            Paragraph p;
            const QXmlStreamAttributes a = xml.attributes();
            if (a.hasAttribute("listid")) {
                const QString props = a.value("props").toString();
                // One is added to the level so that 0 becomes "bullet:1", in step with the note,
                // whose list indents start at 1.
                p.list = QString(property(props, "list-style") == "Bullet List" ? "bullet:"
                                                                                : "number:") +
                         QString::number(a.value("level").toInt() + 1);
            }
            out << p;
        } else if (xml.isStartElement() && xml.name() == u"field") {
            inField = true;
        } else if (xml.isEndElement() && xml.name() == u"field") {
            // Text runs met while a field is open are left out, so what a field displays isn't
            // taken for the note's own text.
            inField = false;
        } else if (xml.isStartElement() && xml.name() == u"c" && !out.isEmpty() && !inField) {
            const QString props = xml.attributes().value("props").toString();
            const QString position = property(props, "text-position");
            const int vertical = position == "superscript" ? 1 : position == "subscript" ? -1 : 0;
            // readElementText() moves the reader on to the end of this element, so the attributes
            // are copied out before it is called. The check for an empty list above keeps last()
            // valid.
            out.last().runs << Run{
                attributes(property(props, "font-weight") == "bold",
                           property(props, "font-style") == "italic",
                           property(props, "text-decoration").contains("underline"), vertical),
                xml.readElementText(QXmlStreamReader::IncludeChildElements)};
        }
    }
    return out;
}

void buildNote(QTextDocument &doc)
{
    QTextCursor c(&doc);
    const auto format = [](bool bold, bool italic, bool underline, int vertical) {
        QTextCharFormat f;
        if (bold)
            f.setFontWeight(QFont::Bold);
        f.setFontItalic(italic);
        f.setFontUnderline(underline);
        if (vertical)
            f.setVerticalAlignment(vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                : QTextCharFormat::AlignSubScript);
        return f;
    };
    c.insertText("Observação: ");
    c.insertText("negrito", format(true, false, false, 0));
    // The plain format is passed explicitly because the cursor would otherwise go on with the
    // format of the text before it, here bold.
    c.insertText(" e ", QTextCharFormat());
    c.insertText("itálico", format(false, true, false, 0));
    c.insertText(" e ", QTextCharFormat());
    c.insertText("sublinhado", format(false, false, true, 0));
    c.insertText(" e ", QTextCharFormat());
    c.insertText("tudo", format(true, true, true, 0));
    c.insertText(": preço € 12,50 — ótimo, ç ã ü", QTextCharFormat());
    c.insertBlock();
    c.insertText("H");
    c.insertText("2", format(false, false, false, -1));
    c.insertText("O e x", QTextCharFormat());
    c.insertText("2", format(false, false, false, 1));
    // Adds a paragraph as a list item. The list pointer is taken by reference: null makes a new
    // list from this paragraph and stores it for the caller, and later calls with the same pointer
    // join that list, ignoring style and indent.
    const auto item = [&](QTextListFormat::Style style, int indent, const QString &text,
                          QTextList *&list) {
        // Fresh formats keep the new paragraph from inheriting the previous one's list and
        // characters; the first item follows a superscript.
        c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        if (list) {
            list->add(c.block());
        } else {
            QTextListFormat f;
            f.setStyle(style);
            f.setIndent(indent);
            list = c.createList(f);
        }
        c.insertText(text);
    };
    QTextList *outer = nullptr, *middle = nullptr, *inner = nullptr;
    item(QTextListFormat::ListDisc, 1, "Aparência", outer);
    item(QTextListFormat::ListDecimal, 2, "Intenso", middle);
    item(QTextListFormat::ListDecimal, 2, "Suave", middle);
    item(QTextListFormat::ListCircle, 3, "Fundo", inner);
    // Returns to the first list after two deeper ones, so the note holds a list that is
    // interrupted and resumed.
    item(QTextListFormat::ListDisc, 1, "Cor", outer);
    QTextList *numbered = nullptr;
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText("Notas:");
    item(QTextListFormat::ListDecimal, 1, "Um", numbered);
    item(QTextListFormat::ListDecimal, 1, "Dois", numbered);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText("Fim.");
}

} // namespace

// The rows differ in the program alone. One that isn't installed skips its own row and the others
// still run.
class TestRtfReadBack : public QObject
{
    Q_OBJECT

private slots:
    void readBack_data();
    void readBack();
};

void TestRtfReadBack::readBack_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("pandoc") << "pandoc";
    QTest::newRow("libreoffice") << "soffice";
    QTest::newRow("abiword") << "abiword";
}

void TestRtfReadBack::readBack()
{
    QFETCH(QString, program);
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        QSKIP(qPrintable(program + " is not installed (scripts/setup installs it): "
                                   "its reading of our notes is not checked"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QTextDocument note;
    buildNote(note);
    QFile rtfFile(dir.filePath("nota.rtf"));
    QVERIFY(rtfFile.open(QIODevice::WriteOnly));
    rtfFile.write(rtf::RtfWriter::write(note));
    // Closing flushes the buffered bytes to disk before the other program opens the file.
    rtfFile.close();

    QStringList arguments;
    QString output;
    if (program == "pandoc") {
        output = dir.filePath("nota.html");
        arguments = {"-f", "rtf", "-t", "html", rtfFile.fileName(), "-o", output};
    } else if (program == "soffice") {
        output = dir.filePath("out/nota.html");
        // A profile inside the temporary directory keeps the conversion apart from the user's
        // settings and from a LibreOffice already open. The output takes its name from the input,
        // so nota.rtf becomes out/nota.html.
        arguments = {"-env:UserInstallation=file://" + dir.filePath("profile"),
                     "--headless",
                     "--convert-to",
                     "html",
                     "--outdir",
                     dir.filePath("out"),
                     rtfFile.fileName()};
    } else {
        // This branch takes whatever isn't named above, so a new row in readBack_data() needs a
        // branch here and a choice of reader further down.
        output = dir.filePath("nota.abw");
        arguments = {"--to=abw", "-o", output, rtfFile.fileName()};
    }
    QProcess process;
    // Error output is merged in so that the message of the exit check below can show it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(executable, arguments);
    // Waits up to three minutes. A program that fails to start ends here as well.
    QVERIFY2(process.waitForFinished(180000), qPrintable(program + " did not finish"));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAll().constData());
    QFile result(output);
    // A program can exit with 0 and still write nothing, so the output is checked on its own and
    // its path reported.
    QVERIFY2(result.open(QIODevice::ReadOnly), qPrintable(output));
    const QByteArray converted = result.readAll();

    const QList<Paragraph> back =
        program == "abiword" ? paragraphsOfAbw(converted) : paragraphsOfHtml(converted);
    QCOMPARE(picture(back), picture(paragraphsOf(note)));
}

QTEST_MAIN(TestRtfReadBack)
#include "tst_rtfreadback.moc"
