#include "wire/fieldlists.h"
#include "wire/packetreader.h"
#include "wire/packetwriter.h"

#include <QtTest>

using namespace wire;

class TestFieldLists : public QObject
{
    Q_OBJECT

private slots:
    void testeProd();
    void everyListTravels_data();
    void everyListTravels();
};

void TestFieldLists::testeProd()
{
    const FieldList fields = testeProdFields();
    QCOMPARE(fields.size(), 33);
    QCOMPARE(fields.first(), (FieldSpec{QStringLiteral("NRTESTEPROD"), FieldType::String, 10}));
    QCOMPARE(fields.last(), (FieldSpec{QStringLiteral("IDDISPREND"), FieldType::String, 1}));
    QCOMPARE(fieldIndex(fields, u"TESTERAZ"), -1); // calculated, never sent
    QCOMPARE(fields[fieldIndex(fields, u"DTTESTE")].type, FieldType::Date);
    QCOMPARE(fields[fieldIndex(fields, u"DTVALAPRTEST")].type, FieldType::Date);
    QCOMPARE(fields[fieldIndex(fields, u"VRRENDATUTES")].type, FieldType::Float);
    QCOMPARE(fields[fieldIndex(fields, u"CDFORNECED")].size, 21);
    QCOMPARE(fields[fieldIndex(fields, u"HRTEMPOELAB")].size, 8);
    // NRTESPRDORIG follows IDTIPREN directly once TESTERAZ is left out.
    QCOMPARE(fieldIndex(fields, u"NRTESPRDORIG"), fieldIndex(fields, u"IDTIPREN") + 1);
}

void TestFieldLists::everyListTravels_data()
{
    QTest::addColumn<FieldList>("fields");
    QTest::newRow("testeProd") << testeProdFields();
    QTest::newRow("observacao") << observacaoFields();
    QTest::newRow("tipoPrato") << tipoPratoFields();
    QTest::newRow("marcTest") << marcTestFields();
    QTest::newRow("custoBen") << custoBenFields();
    QTest::newRow("pznMarProd") << pznMarProdFields();
    QTest::newRow("paramPzn") << paramPznFields();
    QTest::newRow("pesqTesteProd") << pesqTesteProdFields();
    QTest::newRow("numero") << numeroFields();
    QTest::newRow("nrTeste") << nrTesteFields();
}

void TestFieldLists::everyListTravels()
{
    QFETCH(FieldList, fields);
    QVERIFY(!fields.isEmpty());
    // Unique names, so the list is a valid packet header.
    QCOMPARE(readPacketFields(PacketWriter(fields).finish()), fields);
}

QTEST_GUILESS_MAIN(TestFieldLists)
#include "tst_fieldlists.moc"
