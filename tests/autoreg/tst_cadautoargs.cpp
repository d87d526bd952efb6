// The last product code automatic registration sends for the text of its last product field.

#include "autoreg/cadautoargs.h"

#include <QtTest>

class TestCadAutoArgs : public QObject
{
    Q_OBJECT

private slots:
    void lastCode_data();
    void lastCode();
};

void TestCadAutoArgs::lastCode_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("enviado");
    QTest::newRow("one character") << "3"
                                   << "3ZZZZZZZZZ";
    QTest::newRow("four characters") << "1.01"
                                     << "1.01ZZZZZZ";
    QTest::newRow("whole code") << "1.02.003"
                                << "1.02.003ZZ";
    QTest::newRow("ten characters") << "ABCDEFGHIJ"
                                    << "ABCDEFGHIJ";
    QTest::newRow("more than ten") << "ABCDEFGHIJKL"
                                   << "ABCDEFGHIJKL";
    // The padding makes the trimmed code ten characters long.
    QTest::newRow("blanks around") << " 1.01  "
                                   << "1.01ZZZZZZ";
    QTest::newRow("blanks only") << "   "
                                 << "ZZZZZZZZZZ";
}

void TestCadAutoArgs::lastCode()
{
    QFETCH(QString, texto);
    QFETCH(QString, enviado);
    QCOMPARE(produtoFinalArg(texto), enviado);
}

QTEST_APPLESS_MAIN(TestCadAutoArgs)
#include "tst_cadautoargs.moc"
