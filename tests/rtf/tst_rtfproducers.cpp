// Notes written by other programs, from one document of ours (samples/nota.html, converted by
// samples/regenerate): accents, bold, italic, underline, super- and subscript (LibreOffice writes
// them raised and lowered), nested bulleted and numbered lists, a table with empty cells and a
// cell of two paragraphs.

#include "../support/rtfdocdump.h"
#include "rtf/rtfreader.h"

#include <QFile>
#include <QTest>
#include <QTextDocument>

// Runs the RTF reader over sample files written by three other programs and compares the document
// it builds, dumped as text, with a string kept in the test. Qt Test calls reads_data() first to
// fill the table, then reads() once for each row, which loads the file through sample(), has
// RtfReader fill an empty QTextDocument and dumps that. The comparison is of whole strings, so a
// changed indent, tab stop or trailing space in the result fails the row just as lost text does.
class TestRtfProducers : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
};

static QByteArray sample(const QString &name)
{
    // QFINDTESTDATA gives an empty path when it finds nothing, so a missing sample also ends in
    // the failed open below. qFatal then stops the whole program, because a helper that returns a
    // value can't use the QVERIFY macros.
    QFile file(QFINDTESTDATA("samples/" + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("sample %s is missing", qPrintable(name));
    return file.readAll();
}

// pandoc writes lists as text with indents, so only the other two give real lists.
void TestRtfProducers::reads_data()
{
    // The column names and types must match the QFETCH lines in reads(), as they are looked up by
    // name at run time.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    // In the expected text the braces hold a paragraph's settings, and an empty pair of angle
    // brackets marks the return to plain text. Tabs and line breaks inside a paragraph are spelled
    // as a backslash and a letter, while a real newline ends the paragraph. Table rows come out as
    // cells parted by tabs: an empty middle cell leaves two tabs after Arroz, an empty first cell
    // a tab before Dona Clara.
    QTest::newRow("pandoc") << "pandoc.rtf"
                            << QString("{C,sa=180}<b>Nota\n"
                                       "{L,sa=180}\n"
                                       "{L,sa=180}Observação do <b>teste<> de <i>sabor<> e "
                                       "<u>textura<>: preço € 12,50 — ótimo.\n"
                                       "{L,sa=180}Fórmula: H<sub>2<>O e x<sup>2<>.\n"
                                       "{L,li=360,fi=-360,tabs=360}•\\tAparência\n"
                                       "{L,li=360,fi=-360,tabs=360}•\\tAroma\n"
                                       "{L,li=720,fi=-360,tabs=360}–\\tIntenso\n"
                                       "{L,li=720,fi=-360,tabs=360}–\\tSuave\n"
                                       "{L,li=1080,fi=-360,tabs=360}1.\\tPrimeiro\n"
                                       "{L,li=1080,fi=-360,sa=180,tabs=360}2.\\tSegundo\n"
                                       "{L,li=360,fi=-360,sa=180,tabs=360}•\\tCor\n"
                                       "{L,li=360,fi=-360,tabs=360}1.\\tUm\n"
                                       "{L,li=360,fi=-360,sa=180,tabs=360}2.\\tDois\n"
                                       "Produto\\tMarca\\tNota\n"
                                       "Arroz\\t\\t<b>9\n"
                                       "\\tDona Clara\\t7,5\\nrevisar\n"
                                       "{L,sa=180}\n"
                                       "{L,sa=180}Fim da nota.");
    // Here the items carry a list style and level, and the tab stop grows by 709 with the level:
    // 709, 1418, 2127. The spaces before some line ends are part of the expected result, so an
    // editor that strips them would break the row.
    QTest::newRow("libreoffice") << "libreoffice.rtf"
                                 << QString("{L,sa=140}Observação do <b>teste<> de <i>sabor<> e "
                                            "<u>textura<>: preço € 12,50 — ótimo.\n"
                                            "{L,sa=140}Fórmula: H<sub>2<>O e x<sup>2<>.\n"
                                            "{L,disc:1,tabs=709}Aparência \n"
                                            "{L,disc:1,tabs=709}Aroma \n"
                                            "{L,disc:2,tabs=1418}Intenso \n"
                                            "{L,disc:2,tabs=1418}Suave \n"
                                            "{L,decimal:3,tabs=2127}Primeiro\n"
                                            "{L,decimal:3,tabs=2127}Segundo\n"
                                            "{L,disc:1,sa=140,tabs=709}Cor \n"
                                            "{L,decimal:1,tabs=709}Um \n"
                                            "{L,decimal:1,sa=140,tabs=709}Dois \n"
                                            "{C}<b>Produto\\tMarca\\tNota\n"
                                            "{L}Arroz\\t\\t<b>9\n"
                                            "{L,sa=283}\\tDona Clara\\t7,5\\nrevisar\n"
                                            "{L,sa=140}Fim da nota.");
    // The 9 is expected plain in this row though it is bold in the other two, and the empty
    // paragraphs around the last line count as well.
    QTest::newRow("abiword")
        << "abiword.rtf"
        << QString(
               "{L}Observação do <b>teste<> de <i>sabor<> e <u>textura<>: preço € 12,50 — ótimo.\n"
               "{L}Fórmula: H<sub>2<>O e x<sup>2<>.\n"
               "{L,disc:1}Aparência\n"
               "{L,disc:1}Aroma \n"
               "{L,disc:2}Intenso\n"
               "{L,disc:2}Suave \n"
               "{L,decimal:3}Primeiro\n"
               "{L,decimal:3}Segundo\n"
               "{L,disc:1}Cor\n"
               "{L,decimal:1}Um\n"
               "{L,decimal:1}Dois\n"
               "{L}Produto\\tMarca\\tNota\n"
               "{L}Arroz\\t\\t9\n"
               "{L}\\tDona Clara\\t7,5\\nrevisar\n"
               "\n"
               "{L}Fim da nota.\n"
               "{L}\n"
               "{L}\n"
               "{L}");
}

void TestRtfProducers::reads()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QTextDocument doc;
    // The reader gets the raw bytes, not decoded text, and the document starts empty, so nothing
    // carries over from one row to the next.
    rtf::RtfReader::read(sample(file), &doc);
    QCOMPARE(rtftest::dump(doc), expected);
}

// Supplies main() with the application object. The moc output is included below because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestRtfProducers)
#include "tst_rtfproducers.moc"
