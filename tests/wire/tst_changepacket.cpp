#include "wire/changepacket.h"
#include "wire/wireerror.h"

#include <QCborMap>
#include <QtTest>

using namespace wire;

namespace {

const FieldList Fields = {{QStringLiteral("NRTESTEPROD"), FieldType::String, 10},
                          {QStringLiteral("DTTESTE"), FieldType::Date, 0},
                          {QStringLiteral("VRRENDATUTES"), FieldType::Float, 0},
                          {QStringLiteral("DSOBSTEST"), FieldType::Blob, 0}};

const QCborArray OldRow{QStringLiteral("0000000001"), 45351.0, 0.85, QByteArray("{\\rtf1}")};
const QCborArray NewRow{QStringLiteral("0000000001"), 45352.0, 1, QCborValue(nullptr)};

QCborMap change(const char *op, const QCborValue &oldValues, const QCborValue &newValues)
{
    QCborMap map{{QStringLiteral("op"), QString::fromLatin1(op)}};
    if (!oldValues.isUndefined())
        map.insert(QStringLiteral("old"), oldValues);
    if (!newValues.isUndefined())
        map.insert(QStringLiteral("new"), newValues);
    return map;
}

QCborMap packet(const QCborArray &changes)
{
    return {{QStringLiteral("fields"), fieldListToCbor(Fields)},
            {QStringLiteral("changes"), changes}};
}

} // namespace

class TestChangePacket : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void emptyChangeList();
    void encodingRefusesBadChange();
    void malformed_data();
    void malformed();
};

void TestChangePacket::roundTrip()
{
    ChangePacket in{Fields,
                    {{Change::Op::Insert, {}, NewRow},
                     {Change::Op::Update, OldRow, NewRow},
                     {Change::Op::Delete, OldRow, {}}}};
    const QByteArray bytes = encodeChangePacket(in);
    const ChangePacket out = decodeChangePacket(bytes);
    QCOMPARE(out.fields, Fields);
    QCOMPARE(out.changes.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        QCOMPARE(out.changes[i].op, in.changes[i].op);
        QCOMPARE(out.changes[i].oldValues, in.changes[i].oldValues);
        QCOMPARE(out.changes[i].newValues, in.changes[i].newValues);
    }
    // The wire form names the operations and leaves out what an operation does not carry.
    const QCborArray changes = toCbor(in).toMap().value(QStringLiteral("changes")).toArray();
    QCOMPARE(changes.at(0).toMap(), change("insert", QCborValue(), NewRow));
    QCOMPARE(changes.at(2).toMap(), change("delete", OldRow, QCborValue()));
    // Also from a value tree, as it arrives among the arguments of a call.
    QCOMPARE(decodeChangePacket(toCbor(in)).changes.size(), 3);
}

void TestChangePacket::emptyChangeList()
{
    const ChangePacket out = decodeChangePacket(encodeChangePacket({Fields, {}}));
    QCOMPARE(out.fields, Fields);
    QVERIFY(out.changes.isEmpty());
}

void TestChangePacket::encodingRefusesBadChange()
{
    try {
        encodeChangePacket({Fields, {{Change::Op::Update, OldRow, QCborArray{1}}}});
        QFAIL("encoded");
    } catch (const WireError &error) {
        QCOMPARE(error.code(), errc::Internal);
    }
}

void TestChangePacket::malformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const auto bytes = [](const QCborValue &value) { return value.toCbor(); };
    QCborArray shortRow = NewRow;
    shortRow.removeLast();
    QCborArray textDate = NewRow;
    textDate[1] = QStringLiteral("2024-02-29");
    QCborArray textBlob = NewRow;
    textBlob[3] = QStringLiteral("{\\rtf1}");

    QTest::newRow("not a map") << bytes(QCborArray()) << "não é um mapa";
    QTest::newRow("no fields") << bytes(QCborMap{{QStringLiteral("changes"), QCborArray()}})
                               << "falta a lista de campos";
    QTest::newRow("no changes") << bytes(QCborMap{
                                       {QStringLiteral("fields"), fieldListToCbor(Fields)}})
                                << "falta a lista de alterações";
    QTest::newRow("changes a map")
        << bytes(QCborMap{{QStringLiteral("fields"), fieldListToCbor(Fields)},
                          {QStringLiteral("changes"), QCborMap()}})
        << "não é uma lista";
    QTest::newRow("bad field type")
        << bytes(QCborMap{
               {QStringLiteral("fields"), QCborArray{QCborMap{{QStringLiteral("name"), "A"},
                                                              {QStringLiteral("type"), "text"}}}},
               {QStringLiteral("changes"), QCborArray()}})
        << "tipo de campo desconhecido";
    QTest::newRow("change not a map") << bytes(packet({1})) << "alteração 1 não é um mapa";
    QTest::newRow("unknown op") << bytes(packet({change("merge", OldRow, NewRow)}))
                                << "operação desconhecida";
    QTest::newRow("op missing") << bytes(packet({QCborMap{{QStringLiteral("new"), NewRow}}}))
                                << "operação desconhecida";
    QTest::newRow("insert without new")
        << bytes(packet({change("insert", QCborValue(), QCborValue())})) << "sem a lista \"new\"";
    QTest::newRow("insert with old")
        << bytes(packet({change("insert", OldRow, NewRow)})) << "não leva \"old\"";
    QTest::newRow("update without old")
        << bytes(packet({change("update", QCborValue(), NewRow)})) << "sem a lista \"old\"";
    QTest::newRow("update without new")
        << bytes(packet({change("update", OldRow, QCborValue())})) << "sem a lista \"new\"";
    QTest::newRow("delete without old")
        << bytes(packet({change("delete", QCborValue(), QCborValue())})) << "sem a lista \"old\"";
    QTest::newRow("delete with new")
        << bytes(packet({change("delete", OldRow, NewRow)})) << "não leva \"new\"";
    QTest::newRow("new a map") << bytes(packet({change("insert", QCborValue(), QCborMap())}))
                               << "sem a lista \"new\"";
    QTest::newRow("second change short")
        << bytes(
               packet({change("insert", QCborValue(), NewRow), change("update", OldRow, shortRow)}))
        << "alteração 2: \"new\" tem 3 valores, esperados 4";
    QTest::newRow("text in date") << bytes(packet({change("insert", QCborValue(), textDate)}))
                                  << "campo DTTESTE não cabe";
    QTest::newRow("text in blob") << bytes(packet({change("delete", textBlob, QCborValue())}))
                                  << "campo DSOBSTEST não cabe";
    QTest::newRow("truncated") << bytes(packet({change("insert", QCborValue(), NewRow)})).chopped(4)
                               << "truncados";
    QTest::newRow("changes declare 2^32-1")
        << QByteArray::fromHex("a2") + bytes(QStringLiteral("fields")) +
               bytes(fieldListToCbor(Fields)) + bytes(QStringLiteral("changes")) +
               QByteArray::fromHex("9affffffff")
        << "truncados";
    QTest::newRow("deep nesting") << QByteArray::fromHex("a1") + bytes(QStringLiteral("x")) +
                                         QByteArray(5000, char(0x81)) + "\x01"
                                  << "profundo";
    QTest::newRow("trailing bytes") << bytes(packet({})) + QByteArray(1, 0) << "bytes a mais";
}

void TestChangePacket::malformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    try {
        decodeChangePacket(bytes);
        QFAIL("accepted");
    } catch (const WireError &error) {
        QCOMPARE(error.code(), errc::BadArgs);
        QVERIFY2(error.message().startsWith(QStringLiteral("Pacote de alterações inválido: ")),
                 qPrintable(error.message()));
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(TestChangePacket)
#include "tst_changepacket.moc"
