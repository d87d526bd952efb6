/*
 * Checks the packet format, a CBOR map with a field list and a list of rows, from the writing and
 * the reading side. Good packets are encoded and decoded again, or compared byte by byte with what
 * QCborStreamWriter writes. For the reader, small helpers build a packet from raw parts so that
 * one part can be replaced, and a sink either records the calls or ignores them. Misuse of the
 * writer must give errc::Internal, while bad input must give errc::Protocol with a message that
 * names the problem.
 */
#include "wire/cbor.h"
#include "wire/packetreader.h"
#include "wire/packetwriter.h"
#include "wire/wireerror.h"

#include <QCborMap>
#include <QCborStreamWriter>
#include <QtTest>
#include <limits>

using namespace wire;

namespace {

// One field of each type the tests use. The order matters: row() lists its cells in the same
// order, and tests name columns by index, such as 1 for QT or 2 and 3 for the date and the float.
// The size 10 does not limit the text, as roundTripEveryType sends 1000 characters through that
// field.
const FieldList AllTypes = {
    {QStringLiteral("NRTESTEPROD"), FieldType::String, 10},
    {QStringLiteral("QT"), FieldType::Integer, 0},
    {QStringLiteral("DTTESTE"), FieldType::Date, 0},
    {QStringLiteral("VR"), FieldType::Float, 0},
    {QStringLiteral("ID"), FieldType::Boolean, 0},
    {QStringLiteral("DS"), FieldType::Blob, 0},
};

QByteArray text(const char *s)
{
    return QCborValue(QString::fromUtf8(s)).toCbor();
}

QByteArray fieldsCbor()
{
    return QCborValue(fieldListToCbor(AllTypes)).toCbor();
}

// A packet from its parts as raw bytes, so that any part can be made wrong.
QByteArray packet(const QByteArray &rows, const QByteArray &fields = fieldsCbor())
{
    return QByteArray::fromHex("a2") + text("fields") + fields + text("rows") + rows;
}

// ["a", 1, 45351.0, 1.5, true, h'00'] with one cell replaced by raw bytes.
QByteArray row(int column = -1, const QByteArray &cell = {})
{
    const QList<QByteArray> cells = {text("a"),
                                     QByteArray::fromHex("01"),
                                     QCborValue(45351.0).toCbor(),
                                     QCborValue(1.5).toCbor(),
                                     QByteArray::fromHex("f5"),
                                     QByteArray::fromHex("4100")};
    QByteArray out = QByteArray::fromHex("86");
    for (int i = 0; i < cells.size(); ++i)
        out += i == column ? cell : cells[i];
    return out;
}

// Wraps a single row, since 81 is the head of a list of one. The error messages therefore speak of
// "linha 1".
QByteArray rows(const QByteArray &oneRow)
{
    return QByteArray::fromHex("81") + oneRow;
}

// Records what the reader hands over, one line per call.
class RecordingSink : public PacketSink
{
public:
    // Cell entries start with the column index, so a value handed over under the wrong column
    // shows up as well as a wrong value or a wrong order.
    QStringList events;

    void begin(const FieldList &fields) override
    {
        events << QStringLiteral("begin %1").arg(fields.size());
    }
    void beginRow() override { events << QStringLiteral("row"); }
    void null(int c) override { events << QStringLiteral("%1 null").arg(c); }
    void utf8(int c, QByteArrayView v) override
    {
        // The view is turned into a QString of its own, so the entry stays valid whatever happens
        // to the reader's buffer after the call.
        events << QStringLiteral("%1 text %2").arg(c).arg(QString::fromUtf8(v));
    }
    void number(int c, double v) override
    {
        // QString::arg writes a double with six significant digits. That is exact for 45351 or
        // 1.5, but 45351.25 would lose its decimals, so test values have to be short for the text
        // to compare exactly.
        events << QStringLiteral("%1 number %2").arg(c).arg(v);
    }
    void integer(int c, qint64 v) override
    {
        events << QStringLiteral("%1 integer %2").arg(c).arg(v);
    }
    void boolean(int c, bool v) override
    {
        // The bool is formatted as a number, hence "4 boolean 1" for true and "4 boolean 0" for
        // false in the expected lists.
        events << QStringLiteral("%1 boolean %2").arg(c).arg(v);
    }
    void bytes(int c, QByteArrayView v) override
    {
        events << QStringLiteral("%1 bytes %2")
                      .arg(c)
                      .arg(QString::fromLatin1(v.toByteArray().toHex()));
    }
    void endRow() override { events << QStringLiteral("end row"); }
    void end() override { events << QStringLiteral("end"); }
};

// For tests that only ask whether reading throws. It leaves out end(), which works because
// PacketSink does not make that one mandatory, unlike a pure virtual method.
class NullSink : public PacketSink
{
public:
    void begin(const FieldList &) override {}
    void beginRow() override {}
    void null(int) override {}
    void utf8(int, QByteArrayView) override {}
    void number(int, double) override {}
    void integer(int, qint64) override {}
    void boolean(int, bool) override {}
    void bytes(int, QByteArrayView) override {}
    void endRow() override {}
};

} // namespace

// The private slots are the tests; those ending in _data supply the rows for the slot with the
// same name. A slot missing from this list would never be run.
class TestPacket : public QObject
{
    Q_OBJECT

private slots:
    void roundTripEveryType();
    void writerEncodings();
    void writerBytesAsQtWrites_data();
    void writerBytesAsQtWrites();
    void sinkCalls();
    void emptyPackets();
    void fieldsAfterRows();
    void lenientForms();
    void readFieldsOnly();
    void writerMisuse_data();
    void writerMisuse();
    void malformed_data();
    void malformed();
    void everyTruncationRefused();
    void breakInDefiniteContainer_data();
    void breakInDefiniteContainer();
};

void TestPacket::roundTripEveryType()
{
    // At 70003 bytes the blob needs a four-byte length, one step beyond the two-byte limit of
    // 65535. It starts with a zero and a byte that is not valid UTF-8, so treating it as text or
    // as a C string would damage it.
    const QByteArray blob = QByteArray("\x00\xff\x10", 3) + QByteArray(70000, 'b');
    // Each ç takes two bytes in UTF-8, so 1000 characters make a text of 2000 bytes. A length
    // counted in characters instead of bytes would break the packet here.
    const QString longText = QString(1000, QChar(u'ç'));
    const qint64 minInt = std::numeric_limits<qint64>::min();
    const qint64 maxInt = std::numeric_limits<qint64>::max();
    Packet in{AllTypes,
              {
                  {QStringLiteral("Ação 日本 ü"), 42, 45351.0, 0.85, true, blob},
                  {QCborValue(nullptr), QCborValue(nullptr), QCborValue(nullptr),
                   QCborValue(nullptr), QCborValue(nullptr), QCborValue(nullptr)},
                  {QString(""), minInt, 99999.5, -0.0, false, QByteArray()},
                  {longText, maxInt, -1.25, 1e308, true, QByteArray("x")},
                  {QStringLiteral("0000000001"), -1, 2, 3, false, QByteArray()},
              }};
    const Packet out = decodePacket(encodePacket(in));
    QCOMPARE(out.fields, in.fields);
    QCOMPARE(out.rows.size(), in.rows.size());
    for (qsizetype i = 0; i < in.rows.size(); ++i) {
        // Whole numbers in date and float fields come back as float64.
        QCborArray expected = in.rows[i];
        // Columns 2 and 3 are the date and the float. In the last row they hold the integers 2 and
        // 3, which must be expected as 2.0 and 3.0 because CBOR values of different types do not
        // compare equal. The integer column is left alone, so its limits are compared exactly.
        for (int c : {2, 3}) {
            if (expected[c].isInteger())
                expected[c] = double(expected[c].toInteger());
        }
        QCOMPARE(out.rows[i], expected);
    }
    QVERIFY(out.rows[1][0].isNull()); // null text is not the empty text
    QVERIFY(out.rows[2][0].isString());
    // toCbor is a second way to encode a packet. It may differ in its bytes, but its output must
    // decode to the same rows.
    QCOMPARE(decodePacket(toCbor(in)).rows, out.rows);
}

void TestPacket::writerEncodings()
{
    PacketWriter writer(AllTypes);
    // Values go in by position, with no column named, so the calls must follow the order of
    // AllTypes. addNull fits a field of any type.
    writer.addUtf8("x");
    writer.addInteger(7);
    writer.addDate(0);    // empty date → null
    writer.addInteger(2); // whole number in a float field → float64
    writer.addBoolean(false);
    writer.addBlob("\x01");
    writer.endRow();
    writer.addNull();
    writer.addNull();
    writer.addInteger(0); // 0 in a date field is the empty date too
    writer.addFloat(0);
    writer.addNull();
    writer.addNull();
    writer.endRow();
    // Both rows have been closed with endRow at this point. The count is read before finish, after
    // which the writer takes no more values.
    QCOMPARE(writer.rowCount(), 2);
    const QCborMap map = QCborValue::fromCbor(writer.finish()).toMap();
    const QCborArray rows = map.value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.at(0).toArray(), (QCborArray{QStringLiteral("x"), 7, QCborValue(nullptr), 2.0,
                                               false, QByteArray("\x01")}));
    // Checks the type as well as the value: the integer 2 given to a float field must reach the
    // client as a floating-point number, so that the column has one representation.
    QVERIFY(rows.at(0).toArray().at(3).isDouble());
    QVERIFY(rows.at(1).toArray().at(2).isNull());
    QCOMPARE(map.value(QStringLiteral("fields")).toArray().at(0).toMap(),
             (QCborMap{{QStringLiteral("name"), QStringLiteral("NRTESTEPROD")},
                       {QStringLiteral("type"), QStringLiteral("string")},
                       {QStringLiteral("size"), 10}}));
}

// Clients decode what QCborStreamWriter wrote before the writer wrote its own bytes: heads of
// every width, negative numbers, float64 for every float and date, non-ASCII text, the rows
// array of indefinite length.
void TestPacket::writerBytesAsQtWrites_data()
{
    // The rows sit on the edges where a CBOR head grows. A number or length up to 23 fits in the
    // first byte, 24 needs one more byte, 256 two, 65536 four and 2^32 eight.
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<double>("real");
    QTest::addColumn<QByteArray>("blob");
    QTest::newRow("small") << QString() << qint64(0) << 0.0 << QByteArray();
    QTest::newRow("23") << QString(23, u'a') << qint64(23) << 1.5 << QByteArray(23, 'b');
    QTest::newRow("24") << QString(24, u'a') << qint64(24) << -0.0 << QByteArray(24, 'b');
    QTest::newRow("255") << QString(255, u'a') << qint64(255) << 1e300 << QByteArray(255, 'b');
    // The é takes two bytes, so this text is 512 bytes long while the blob beside it is 256. The
    // length in the head has to be taken after the conversion to UTF-8.
    QTest::newRow("256") << QString(256, u'é') << qint64(256) << 45351.25 << QByteArray(256, 'b');
    QTest::newRow("65536") << QString(65536, u'a') << qint64(65536) << 3.0
                           << QByteArray(65536, '\0');
    QTest::newRow("2^32") << QStringLiteral("São Paulo ☕") << (qint64(1) << 32) << 0.1
                          << QByteArray(1, '\xff');
    // CBOR stores a negative number n as -1-n, which moves the edges by one: -1 is stored as 0,
    // -25 as 24, the first to need an extra byte, and -65537 as 65536.
    QTest::newRow("-1") << QString() << qint64(-1) << -2.5 << QByteArray();
    QTest::newRow("-25") << QString() << qint64(-25) << 1.0 << QByteArray();
    QTest::newRow("-65537") << QString() << qint64(-65537) << 1.0 << QByteArray();
    QTest::newRow("min") << QString() << std::numeric_limits<qint64>::min() << 1.0 << QByteArray();
    QTest::newRow("max") << QString() << std::numeric_limits<qint64>::max() << 1.0 << QByteArray();
}

void TestPacket::writerBytesAsQtWrites()
{
    QFETCH(QString, text);
    QFETCH(qint64, number);
    QFETCH(double, real);
    QFETCH(QByteArray, blob);
    // The first name has a letter outside ASCII and one size is negative, so the field list also
    // covers text converted to UTF-8 and the head of a negative number, not only the rows.
    const FieldList fields = {{QStringLiteral("NMÊ"), FieldType::String, 300},
                              {QStringLiteral("QT"), FieldType::Integer, -3},
                              {QStringLiteral("VR"), FieldType::Float, 0},
                              {QStringLiteral("DT"), FieldType::Date, 0},
                              {QStringLiteral("ID"), FieldType::Boolean, 0},
                              {QStringLiteral("DS"), FieldType::Blob, 0}};
    QByteArray expected;
    {
        // The inner block ends the life of the stream writer before expected is compared with the
        // other output.
        QCborStreamWriter qt(&expected);
        qt.startMap(2);
        qt.append(QLatin1StringView("fields"));
        qt.startArray(quint64(fields.size()));
        for (const FieldSpec &field : fields) {
            qt.startMap(3);
            qt.append(QLatin1StringView("name"));
            qt.append(field.name);
            qt.append(QLatin1StringView("type"));
            qt.append(typeName(field.type));
            qt.append(QLatin1StringView("size"));
            qt.append(qint64(field.size));
            qt.endMap();
        }
        qt.endArray();
        qt.append(QLatin1StringView("rows"));
        // No count is given, so the list has indefinite length and is closed by a break byte.
        // PacketWriter must do the same, as it learns of the rows one by one.
        qt.startArray();
        for (int row = 0; row < 2; ++row) {
            qt.startArray(quint64(fields.size()));
            // An empty QString is written here as text of length zero, and addString and addUtf8
            // must match that. Null appears only where addNull is called or a date is empty.
            qt.append(text);
            qt.append(number);
            // In the second row the field receives the integer number through addInteger. For 7
            // the expected bytes would be those of the double 7.0, not of the integer.
            qt.append(row ? double(number) : real); // a whole number in a float field
            // The comparison also holds for -0.0, so both zeros are replaced by 1.0 and the date
            // column has a real number in every table row. The float column keeps the zero, which
            // must not turn into null there.
            qt.append(real == 0 ? 1.0 : real);      // 0 is the empty date, written null
            qt.append(row == 0);
            qt.appendByteString(blob.constData(), blob.size());
            qt.endArray();
        }
        qt.startArray(quint64(fields.size()));
        for (int i = 0; i < fields.size(); ++i)
            qt.appendNull();
        qt.endArray();
        qt.endArray();
        qt.endMap();
    }
    PacketWriter writer(fields);
    for (int row = 0; row < 2; ++row) {
        // The first row passes UTF-16 text and the second the same text already in UTF-8. Both
        // ways in must produce equal bytes, since the expected rows use one and the same append.
        row ? writer.addUtf8(text.toUtf8()) : writer.addString(text);
        writer.addInteger(number);
        row ? writer.addInteger(number) : writer.addFloat(real);
        writer.addDate(real == 0 ? 1.0 : real);
        writer.addBoolean(row == 0);
        writer.addBlob(blob);
        writer.endRow();
    }
    for (int i = 0; i < fields.size(); ++i)
        writer.addNull();
    writer.endRow();
    QCOMPARE(writer.finish().toHex(), expected.toHex());
}

void TestPacket::sinkCalls()
{
    RecordingSink sink;
    // One cell is null and the others are good, so a single row shows six different kinds of cell
    // call. The date arrives through number(), just like the float, so a sink has to look at the
    // field list from begin to tell them apart.
    readPacket(packet(rows(row(1, QByteArray::fromHex("f6")))), sink);
    QCOMPARE(sink.events,
             (QStringList{"begin 6", "row", "0 text a", "1 null", "2 number 45351", "3 number 1.5",
                          "4 boolean 1", "5 bytes 00", "end row", "end"}));
}

void TestPacket::emptyPackets()
{
    const Packet noRows = decodePacket(encodePacket({AllTypes, {}}));
    QCOMPARE(noRows.fields, AllTypes);
    QVERIFY(noRows.rows.isEmpty());
    // A packet with neither fields nor rows is valid and must survive the trip, which is different
    // from an empty byte array, refused in malformed.
    const Packet nothing = decodePacket(encodePacket({}));
    QVERIFY(nothing.fields.isEmpty());
    QVERIFY(nothing.rows.isEmpty());
    // Rows of no fields are empty arrays.
    const Packet widthZero = decodePacket(encodePacket({{}, {QCborArray(), QCborArray()}}));
    // With no fields there are no cells to count, so the number of rows can only come from the
    // empty arrays themselves. They must not be dropped.
    QCOMPARE(widthZero.rows.size(), 2);
}

void TestPacket::fieldsAfterRows()
{
    // The map has three pairs: the rows, an unknown key with a nested value, and only then the
    // fields. The reader has to check and pass over the rows at first, because without the fields
    // it cannot know what type each cell should have.
    const QByteArray bytes = QByteArray::fromHex("a3") + text("rows") + rows(row()) +
                             text("extra") + QByteArray::fromHex("a10180") + text("fields") +
                             fieldsCbor();
    RecordingSink sink;
    readPacket(bytes, sink);
    QCOMPARE(sink.events.first(), QStringLiteral("begin 6"));
    // Ten calls are begin, the start of the row, six cells, the end of the row and end. The rows
    // are thus delivered once, after begin, even though they came first in the bytes.
    QCOMPARE(sink.events.size(), 10);
    QCOMPARE(sink.events.last(), QStringLiteral("end"));
}

void TestPacket::lenientForms()
{
    // Indefinite-length rows and row, a chunked text, a half float, an integer in a float field.
    const QByteArray oneRow = QByteArray::fromHex("9f") + QByteArray::fromHex("7f6161626262ff") +
                              QByteArray::fromHex("20") + QByteArray::fromHex("f93e00") +
                              QByteArray::fromHex("1903e8") + QByteArray::fromHex("f4") +
                              QByteArray::fromHex("5f4101ff") + QByteArray::fromHex("ff");
    RecordingSink sink;
    readPacket(packet(QByteArray::fromHex("9f") + oneRow + QByteArray::fromHex("ff")), sink);
    QCOMPARE(sink.events,
             (QStringList{"begin 6", "row", "0 text abb", "1 integer -1", "2 number 1.5",
                          "3 number 1000", "4 boolean 0", "5 bytes 01", "end row", "end"}));
}

void TestPacket::readFieldsOnly()
{
    // The field list must be the same whether the packet has rows or not; the next line asks for
    // it from a packet with none.
    QCOMPARE(readPacketFields(packet(rows(row()))), AllTypes);
    QCOMPARE(readPacketFields(encodePacket({AllTypes, {}})), AllTypes);
}

void TestPacket::writerMisuse_data()
{
    // The numbers have no meaning beyond matching the cases of the switch in writerMisuse. A new
    // row needs a case of its own, otherwise nothing is done and the test ends with "no error".
    QTest::addColumn<int>("mistake");
    QTest::newRow("row too long") << 0;
    QTest::newRow("row too short") << 1;
    QTest::newRow("text in an integer field") << 2;
    QTest::newRow("value that does not fit") << 3;
    QTest::newRow("finish with a row open") << 4;
    QTest::newRow("add after finish") << 5;
}

void TestPacket::writerMisuse()
{
    QFETCH(int, mistake);
    const FieldList fields = {{QStringLiteral("A"), FieldType::String, 1},
                              {QStringLiteral("B"), FieldType::Integer, 0}};
    PacketWriter writer(fields);
    // Each case makes legal calls up to its last one. With two fields, case 0 fails on the third
    // value and case 1 on closing the row after one. Case 3 gives a boolean to the text field A,
    // and case 5 finishes an empty packet, which is allowed, before adding to it.
    const auto act = [&] {
        switch (mistake) {
        case 0:
            writer.addString(u"a");
            writer.addInteger(1);
            writer.addNull();
            break;
        case 1:
            writer.addString(u"a");
            writer.endRow();
            break;
        case 2:
            writer.addString(u"a");
            writer.addString(u"b");
            break;
        case 3:
            writer.addValue(true);
            break;
        case 4:
            writer.addString(u"a");
            writer.finish();
            break;
        case 5:
            writer.finish();
            writer.addNull();
            break;
        }
    };
    // QFAIL marks the test as failed and leaves without a WireError, so the handler below is
    // reached only when the writer itself refused the call.
    try {
        act();
        QFAIL("no error");
    } catch (const WireError &error) {
        QCOMPARE(error.code(), errc::Internal);
    }
}

void TestPacket::malformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A fragment that the error message must contain. It ties each row to its own reason, so a
    // packet refused for something else does not pass. For bad cells it is often just the field
    // name, as the message tells which column is at fault.
    QTest::addColumn<QString>("message");
    const QByteArray good = packet(rows(row()));
    const auto fieldList = [](const QCborArray &fields) { return QCborValue(fields).toCbor(); };
    // Builds a field with name and type only. Rows about the size write the whole map out
    // themselves.
    const auto field = [](const QCborValue &name, const QCborValue &type) {
        return QCborMap{{QStringLiteral("name"), name}, {QStringLiteral("type"), type}};
    };

    QTest::newRow("empty") << QByteArray() << "vazia";
    QTest::newRow("not a map") << QByteArray::fromHex("80") << "não é um mapa";
    QTest::newRow("no fields") << QByteArray::fromHex("a1") + text("rows") +
                                      QByteArray::fromHex("80")
                               << "falta a lista de campos";
    QTest::newRow("no rows") << QByteArray::fromHex("a1") + text("fields") + fieldsCbor()
                             << "falta a lista de linhas";
    // The bytes 80 and a0 are an empty list and an empty map. Giving an empty list of rows in the
    // rows about fields leaves the field list as the only thing to refuse.
    QTest::newRow("fields a map") << packet("\x80", QByteArray::fromHex("a0")) << "não é uma lista";
    QTest::newRow("field not a map") << packet("\x80", fieldList({1})) << "não é um mapa";
    QTest::newRow("field without name")
        << packet("\x80", fieldList({QCborMap{{QStringLiteral("type"), "string"}}}))
        << "não tem nome";
    QTest::newRow("field type unknown") << packet("\x80", fieldList({field("A", "money")}))
                                        << "tipo de campo desconhecido \"money\"";
    QTest::newRow("field type a number")
        << packet("\x80", fieldList({field("A", 1)})) << "não tem tipo";
    QTest::newRow("field size negative")
        << packet("\x80", fieldList({QCborMap{{QStringLiteral("name"), "A"},
                                              {QStringLiteral("type"), "string"},
                                              {QStringLiteral("size"), -1}}}))
        << "tamanho inválido";
    QTest::newRow("field size as text")
        << packet("\x80", fieldList({QCborMap{{QStringLiteral("name"), "A"},
                                              {QStringLiteral("type"), "string"},
                                              {QStringLiteral("size"), "10"}}}))
        << "tamanho inválido";
    QTest::newRow("field names repeated")
        << packet("\x80", fieldList({field("A", "string"), field("A", "date")})) << "repetido";
    QTest::newRow("fields twice") << QByteArray::fromHex("a3") + text("fields") + fieldsCbor() +
                                         text("fields") + fieldsCbor() + text("rows") +
                                         QByteArray::fromHex("80")
                                  << "repetida";
    QTest::newRow("rows a map") << packet(QByteArray::fromHex("a0")) << "não é uma lista";
    QTest::newRow("row a number") << packet(QByteArray::fromHex("8101"))
                                  << "linha 1 não é uma lista";
    QTest::newRow("row a map") << packet(QByteArray::fromHex("82") + row() +
                                         QByteArray::fromHex("a0"))
                               << "linha 2 não é uma lista";
    // mid(1, size() - 3) drops the head and the last two bytes, which are the blob 4100. Five
    // whole cells remain under the head 85, so the row is well formed and only its count is wrong.
    QTest::newRow("row too short")
        << packet(rows(QByteArray::fromHex("85") + row().mid(1, row().size() - 3)))
        << "linha 1 tem 5 valores, esperados 6";
    QTest::newRow("row too long") << packet(rows(QByteArray::fromHex("87") + row().mid(1) + "\xf6"))
                                  << "linha 1 tem 7 valores, esperados 6";
    // An indefinite row declares no count, so the reader can refuse it at the seventh value,
    // before the total is known. Hence the wording differs from the row of declared length. A
    // short one is noticed only at the break, when the count is known to be 1.
    QTest::newRow("indefinite row too long")
        << packet(rows(QByteArray::fromHex("9f") + row().mid(1) + QByteArray::fromHex("f6ff")))
        << "mais valores que os 6";
    QTest::newRow("indefinite row too short")
        << packet(rows(QByteArray::fromHex("9ff6ff"))) << "linha 1 tem 1 valores, esperados 6";
    QTest::newRow("text in integer field")
        << packet(rows(row(1, text("1"))))
        << "coluna QT na linha 1 não cabe num campo do tipo integer";
    // Conversion goes one way: an integer is welcome in a float field, as lenientForms shows, but
    // even a whole float such as 1.0 is refused in an integer field.
    QTest::newRow("float in integer field")
        << packet(rows(row(1, QCborValue(1.0).toCbor()))) << "QT";
    // The value is 2^63, one more than the largest signed 64-bit integer. The next row has the
    // counterpart, -2^64, whose stored part fills all 64 bits.
    QTest::newRow("integer beyond 64 bits")
        << packet(rows(row(1, QByteArray::fromHex("1b8000000000000000")))) << "QT";
    QTest::newRow("negative beyond 64 bits")
        << packet(rows(row(1, QByteArray::fromHex("3bffffffffffffffff")))) << "QT";
    QTest::newRow("integer in string field") << packet(rows(row(0, "\x01"))) << "NRTESTEPROD";
    QTest::newRow("bytes in string field")
        << packet(rows(row(0, QByteArray::fromHex("4161")))) << "NRTESTEPROD";
    QTest::newRow("text in date field") << packet(rows(row(2, text("2024-02-29")))) << "DTTESTE";
    QTest::newRow("NaN in date field")
        << packet(rows(row(2, QByteArray::fromHex("f97e00")))) << "DTTESTE";
    QTest::newRow("boolean in float field")
        << packet(rows(row(3, QByteArray::fromHex("f5")))) << "VR";
    QTest::newRow("integer in boolean field") << packet(rows(row(4, "\x01"))) << "ID";
    QTest::newRow("text in blob field") << packet(rows(row(5, text("x")))) << "DS";
    // Undefined is a CBOR value of its own, f7, next to null, f6. Only null stands for an empty
    // cell.
    QTest::newRow("undefined value")
        << packet(rows(row(0, QByteArray::fromHex("f7")))) << "NRTESTEPROD";
    // The tag marks the number as a time, yet a date cell must be a bare number. Skipping the tag
    // would let a value counted in other units into the column.
    QTest::newRow("tagged value") << packet(rows(row(2, QByteArray::fromHex("c11a514b67b0"))))
                                  << "DTTESTE";
    QTest::newRow("array in a cell")
        << packet(rows(row(0, QByteArray::fromHex("8161")))) << "NRTESTEPROD";
    QTest::newRow("invalid UTF-8")
        << packet(rows(row(0, QByteArray::fromHex("62c328")))) << "UTF-8";
    QTest::newRow("text declares 2^63 bytes")
        << packet(rows(row(0, QByteArray::fromHex("7b7fffffffffffffff61")))) << "truncados";
    QTest::newRow("blob declares 4 GiB")
        << packet(rows(row(5, QByteArray::fromHex("5affffffff00")))) << "truncados";
    // Only one row follows the enormous count. The reader must go on until the bytes run out and
    // report that, so the declared count cannot be used as a size to reserve.
    QTest::newRow("rows declare 2^64-1")
        << packet(QByteArray::fromHex("9bffffffffffffffff") + row()) << "truncados";
    // Here the count can be compared with the six fields at once, so the message complains about
    // the row's length and not about missing bytes, although those are missing too.
    QTest::newRow("row declares 2^32-1 values")
        << packet(QByteArray::fromHex("819affffffff") + row().mid(1)) << "linha 1 tem 4294967295";
    // The deep value sits under a key the reader does not know. Values that are merely skipped
    // must obey the depth limit as well, and so must rows met before the fields, as the next case
    // checks.
    QTest::newRow("nesting in unknown key")
        << QByteArray::fromHex("a3") + text("x") + QByteArray(100000, char(0x81)) + "\x01" +
               text("fields") + fieldsCbor() + text("rows") + QByteArray::fromHex("80")
        << "profundo";
    QTest::newRow("nesting in rows before fields")
        << QByteArray::fromHex("a2") + text("rows") + QByteArray(100000, char(0x9f)) << "profundo";
    QTest::newRow("trailing bytes") << good + QByteArray(1, 0) << "bytes a mais";
    // The second packet is valid by itself, but a buffer holds exactly one, so whatever follows
    // the first is an error.
    QTest::newRow("two packets") << good + good << "bytes a mais";
    // The head 86 promises six values, and a break may only close a container of indefinite
    // length. It must be reported as malformed and not taken for an early end of the row.
    QTest::newRow("break in a row")
        << packet(rows(QByteArray::fromHex("86f6fff6f6f6f6f6"))) << "malformados";
}

void TestPacket::malformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    NullSink sink;
    try {
        readPacket(bytes, sink);
        QFAIL("accepted");
    } catch (const WireError &error) {
        QCOMPARE(error.code(), errc::Protocol);
        // The fixed opening text and the fragment are checked separately. When one of them fails,
        // the whole message is printed, which tells what the reader really objected to.
        QVERIFY2(error.message().startsWith(QStringLiteral("Pacote de dados inválido: ")),
                 qPrintable(error.message()));
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
}

void TestPacket::everyTruncationRefused()
{
    // Lengths of 300 need a head of several bytes, so cuts fall inside heads as well as inside
    // contents. The same row is appended a second time so that there is also a cut exactly between
    // two rows.
    Packet in{AllTypes, {{QStringLiteral("ação"), 300, 45351.25, 0.5, true, QByteArray(300, 'z')}}};
    in.rows.append(in.rows.first());
    const QByteArray bytes = encodePacket(in);
    // Runs from an empty array to the packet without its last byte. Every such prefix must be
    // refused, including those that end between two complete values, where only the containers
    // still open show that something is missing.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        NullSink sink;
        bool refused = false;
        try {
            readPacket(bytes.first(cut), sink);
        } catch (const WireError &) {
            refused = true;
        }
        QVERIFY2(refused, qPrintable(QStringLiteral("cut at %1 accepted").arg(cut)));
    }
}

// A break byte right after a string in a container of declared length once went unnoticed.
void TestPacket::breakInDefiniteContainer_data()
{
    QTest::addColumn<QByteArray>("hex");
    // In the first two rows the break stands where an item is still owed: the second element of
    // the array, then the value for the key "a".
    QTest::newRow("array of two") << QByteArray("826161ff");
    QTest::newRow("map of one") << QByteArray("a16161ff");
    // If the break were allowed to close the inner array, the final 01 would fill the second place
    // of the outer one and the whole would look complete. The mistake can thus only be seen at the
    // break itself.
    QTest::newRow("nested array") << QByteArray("82826161ff01");
}

void TestPacket::breakInDefiniteContainer()
{
    QFETCH(QByteArray, hex);
    try {
        // Calls the check for well-formed CBOR directly. These samples are not packets, and two of
        // them are plain arrays, so readPacket could refuse them for that reason and hide whether
        // the break was noticed.
        checkCbor(QByteArray::fromHex(hex), QStringLiteral("protocol"), QStringLiteral("teste"));
        QFAIL("accepted");
    } catch (const WireError &e) {
        QVERIFY2(e.message().contains(u"malformados"), qPrintable(e.message()));
    }
}

// Supplies main() with a QCoreApplication and no GUI. The moc output is included after it because
// TestPacket is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPacket)
#include "tst_packet.moc"
