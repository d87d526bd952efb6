// The product range the filter sends for the texts of its two product fields.

#include "filter/produtoargs.h"

#include <QtTest>

// Checks how two typed product texts become the bounds of a range, one table row per case. Qt Test
// runs range_data() first, pairing it with range() by the _data suffix, then calls range() once
// for each row. A blank initial text becomes "0" and a blank final one ten Z; otherwise the
// initial text stays as typed and the final one is padded with Z towards ten characters.
class TestProdutoArgs : public QObject
{
    Q_OBJECT

private slots:
    void range_data();
    void range();
};

void TestProdutoArgs::range_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("prodIni");
    QTest::addColumn<QString>("prodFim");
    QTest::newRow("both empty") << ""
                                << ""
                                << "0"
                                << "ZZZZZZZZZZ";
    // Blank counts as empty here: the single space still gives ten Z, not the nine its typed
    // length would leave.
    QTest::newRow("both blank") << "  "
                                << " "
                                << "0"
                                << "ZZZZZZZZZZ";
    // Four typed characters leave room for six Z, so the range takes in longer codes that start
    // with 1.01.
    QTest::newRow("four characters") << "1"
                                     << "1.01"
                                     << "1"
                                     << "1.01ZZZZZZ";
    QTest::newRow("whole code") << "1.01.001"
                                << "1.02.003"
                                << "1.01.001"
                                << "1.02.003ZZ";
    QTest::newRow("ten characters") << "A"
                                    << "ABCDEFGHIJ"
                                    << "A"
                                    << "ABCDEFGHIJ";
    // Twelve characters leave nothing to pad, and the text goes uncut.
    QTest::newRow("more than ten") << "A"
                                   << "ABCDEFGHIJKL"
                                   << "A"
                                   << "ABCDEFGHIJKL";
    // The padding counts the text as typed, the code goes trimmed.
    QTest::newRow("blanks around") << " 1"
                                   << " 1.01 "
                                   << " 1"
                                   << "1.01ZZZZ";
    // Four characters and six blanks already count as ten, so trimming leaves 1.01 with no Z.
    QTest::newRow("ten with blanks") << "1"
                                     << "1.01      "
                                     << "1"
                                     << "1.01";
    QTest::newRow("initial kept as typed") << "1.01 "
                                           << "2"
                                           << "1.01 "
                                           << "2ZZZZZZZZZ";
    QTest::newRow("only initial") << "1.01"
                                  << ""
                                  << "1.01"
                                  << "ZZZZZZZZZZ";
}

void TestProdutoArgs::range()
{
    QFETCH(QString, ini);
    QFETCH(QString, fim);
    const ProdutoArgs args = produtoArgs(ini, fim);
    QTEST(args.prodIni, "prodIni");
    QTEST(args.prodFim, "prodFim");
}

QTEST_APPLESS_MAIN(TestProdutoArgs)
#include "tst_produtoargs.moc"
