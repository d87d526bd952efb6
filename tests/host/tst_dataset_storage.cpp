/*
 * Exercises the storage under a data set, from a growable buffer of plain values, through a store
 * that keeps rows column by column, to a map from row positions to stored rows. A store row is
 * built by one append per column and then endRow, which is what makes it count. truncate takes the
 * store back to a given number of rows and also drops cells appended since the last endRow. The
 * tests cross the points where an internal layout may change and check that the contents read back
 * the same.
 */
#include "host/dataset/columnstore.h"
#include "host/dataset/podbuffer.h"
#include "host/dataset/roworder.h"

#include <QTest>

using host::ColumnStore;
using host::PodBuffer;
using host::RowOrder;
using wire::FieldType;

class TestDataSetStorage : public QObject
{
    Q_OBJECT

private slots:
    void bufferGrowsAcrossTheMappingSize();
    void bufferInsertRemove();
    void storeKeepsEveryType();
    void truncateUndoesAHalfAppendedRow();
    // Qt Test runs the function of the same name without "_data" once for each row added here.
    void textColumnChangesLayout_data();
    void textColumnChangesLayout();
    void rowOrderStaysIdentityUntilNeeded();
};

void TestDataSetStorage::bufferGrowsAcrossTheMappingSize()
{
    // Far beyond the size where a buffer becomes a mapping of its own, then back below it.
    PodBuffer<quint32> buffer;
    // 3,000,000 values of 4 bytes make 12,000,000 bytes, and the largest value, 2,999,999 * 7 =
    // 20,999,993, still fits in 32 bits.
    const quint32 count = 3'000'000;
    for (quint32 i = 0; i < count; ++i)
        buffer.push(i * 7);
    QCOMPARE(buffer.size(), std::size_t(count));
    QVERIFY(buffer.capacity() >= count);
    bool intact = true;
    // A step of 997 keeps the check quick and shifts the sampled offset from one 4096-byte page to
    // the next.
    for (quint32 i = 0; i < count; i += 997)
        intact = intact && buffer[i] == i * 7;
    QVERIFY(intact);
    buffer.squeeze();
    // A squeezed mapping may still be rounded up, but by less than 4096 bytes.
    QVERIFY(buffer.bytes() < count * sizeof(quint32) + 4096);
    // The sampling loop ends at index 2,999,973, so the last value needs its own check.
    QCOMPARE(buffer[count - 1], (count - 1) * 7);

    buffer.truncate(10);
    buffer.squeeze(); // back to an ordinary block
    // Unlike the large buffer, a small one must shrink to exactly its size. Index 9 then still
    // holds 9 * 7 = 63.
    QCOMPARE(buffer.capacity(), std::size_t(10));
    QCOMPARE(buffer[9], 63u);

    PodBuffer<quint32> moved(std::move(buffer));
    QCOMPARE(moved.size(), std::size_t(10));
    QVERIFY(buffer.isEmpty());

    PodBuffer<char> bytes;
    const QByteArray chunk(1000, 'x');
    // 3000 chunks of 1000 bytes put the next append at offset 3,000,000, where "abc" is looked for
    // below.
    for (int i = 0; i < 3000; ++i)
        bytes.append(chunk.constData(), std::size_t(chunk.size()));
    bytes.append("abc", 3);
    QCOMPARE(bytes.size(), std::size_t(3'000'003));
    QCOMPARE(QByteArrayView(bytes.data() + 3'000'000, 3), QByteArrayView("abc"));
    // Growing by resize adds seven bytes here, and the last of them must read as zero.
    bytes.resize(3'000'010);
    QCOMPARE(bytes[3'000'009], '\0');
}

void TestDataSetStorage::bufferInsertRemove()
{
    PodBuffer<int> buffer;
    for (int i = 0; i < 5; ++i)
        buffer.push(i);
    // Covers the front, the end and the middle: 0..4 becomes -1,0,1,2,3,4, then 99 goes in at
    // index 6, which equals the size and so appends. 42 lands before the 2, and remove(1) takes
    // out the 0.
    buffer.insert(0, -1);
    buffer.insert(6, 99);
    buffer.insert(3, 42);
    buffer.remove(1);
    QList<int> values;
    for (std::size_t i = 0; i < buffer.size(); ++i)
        values << buffer[i];
    QCOMPARE(values, QList<int>({-1, 1, 42, 2, 3, 4, 99}));
}

void TestDataSetStorage::storeKeepsEveryType()
{
    ColumnStore store({FieldType::String, FieldType::Date, FieldType::Float, FieldType::Integer,
                       FieldType::Boolean, FieldType::Blob});
    for (quint32 row = 0; row < 200; ++row) {
        // Rows 0, 3, 6 and so on are null in all six columns, so nulls and values alternate
        // throughout the store.
        if (row % 3 == 0) {
            for (int column = 0; column < 6; ++column)
                store.appendNull(column);
        } else {
            store.appendBytes(0, QByteArray::number(row));
            store.appendNumber(1, 45000 + row);
            // Quarters are exact in binary, so the read-back can compare with ==.
            store.appendNumber(2, row / 4.0);
            // The cast comes before the minus, since negating a quint32 would wrap to a large
            // positive number.
            store.appendInteger(3, -qint64(row));
            store.appendBoolean(4, row % 2);
            // The length runs from 0 to 4. Row 5 gets an empty blob that must still not count as
            // null.
            store.appendBytes(5, QByteArray(int(row % 5), 'b'));
        }
        store.endRow();
    }
    QCOMPARE(store.rowCount(), 200u);
    bool ok = true;
    for (quint32 row = 0; row < 200; ++row) {
        for (int column = 0; column < 6; ++column)
            ok = ok && store.isNull(column, row) == (row % 3 == 0);
        if (row % 3 == 0)
            continue;
        ok = ok && store.valueAt(0, row) == QVariant(QString::number(row)) &&
             store.numberAt(1, row) == 45000 + row && store.numberAt(2, row) == row / 4.0 &&
             store.integerAt(3, row) == -qint64(row) && store.booleanAt(4, row) == bool(row % 2) &&
             store.bytesAt(5, row) == QByteArray(int(row % 5), 'b');
    }
    QVERIFY(ok);
    // An empty text is a value, and reads back as an empty, not a null, string.
    store.appendValue(0, QString(""));
    for (int column = 1; column < 6; ++column)
        store.appendNull(column);
    store.endRow();
    QVERIFY(!store.isNull(0, 200));
    QVERIFY(!store.valueAt(0, 200).toString().isNull());
    // Rows 0 and 3 are null in every column and so are equal, while rows 1 and 2 already differ in
    // their text.
    QVERIFY(store.sameRow(0, 3));
    QVERIFY(!store.sameRow(1, 2));
}

void TestDataSetStorage::truncateUndoesAHalfAppendedRow()
{
    ColumnStore store({FieldType::String, FieldType::Integer});
    for (int row = 0; row < 70; ++row) {
        store.appendBytes(0, "abc");
        store.appendNull(1);
        store.endRow();
    }
    // A row that failed half way: only the first column got its value (and a null bit).
    store.appendNull(0);
    // The count is still 70, as endRow was not called, yet this must drop the extra cell in column
    // 0. If its null bit stayed behind, the "xyz" appended next would read as null.
    store.truncate(70);
    store.appendBytes(0, "xyz");
    store.appendInteger(1, 5);
    store.endRow();
    QCOMPARE(store.rowCount(), 71u);
    QVERIFY(!store.isNull(0, 70));
    QCOMPARE(store.bytesAt(0, 70), QByteArrayView("xyz"));
    QCOMPARE(store.bytesAt(0, 69), QByteArrayView("abc"));
    QVERIFY(!store.isNull(1, 70));
    QCOMPARE(store.integerAt(1, 70), 5);
    QVERIFY(store.isNull(1, 69));
}

void TestDataSetStorage::textColumnChangesLayout_data()
{
    // A comma-separated column, "~" for null: one width, then whatever breaks it.
    QTest::addColumn<QString>("values");
    QTest::newRow("one width") << "S,N,S,~,N";
    QTest::newRow("another width later") << "0001,0002,~,12345,7,~,0003";
    QTest::newRow("nulls, then a narrow value") << "~,~,AB,CD,~,EF";
    QTest::newRow("nulls, then a wide value") << "~,~,Rende bem,~,Rende bem";
    QTest::newRow("a null among wide values") << "0000000001,0000000002,~,0000000003";
    // Splits into six cells: two empty texts, a null, an empty text, "abc" and a last empty text.
    QTest::newRow("empty texts, then others") << ",,~,,abc,";
    QTest::newRow("only nulls") << "~,~,~";
}

void TestDataSetStorage::textColumnChangesLayout()
{
    QFETCH(QString, values);
    const QStringList cells = values.split(u',');
    const auto check = [&](const ColumnStore &store, qsizetype count) {
        QCOMPARE(store.rowCount(), quint32(count));
        for (qsizetype row = 0; row < count; ++row) {
            const bool null = cells[row] == u"~";
            QCOMPARE(store.isNull(0, quint32(row)), null);
            if (!null)
                QCOMPARE(store.bytesAt(0, quint32(row)), cells[row].toUtf8());
            // The second column holds the row number, so a row shifted by a bad truncate shows up
            // even where the texts are alike.
            QCOMPARE(store.integerAt(1, quint32(row)), row);
        }
    };
    const auto append = [&](ColumnStore &store, qsizetype row) {
        if (cells[row] == u"~")
            store.appendNull(0);
        else
            store.appendBytes(0, cells[row].toUtf8());
        store.appendInteger(1, row);
        store.endRow();
    };
    ColumnStore store({FieldType::String, FieldType::Integer});
    for (qsizetype row = 0; row < cells.size(); ++row)
        append(store, row);
    check(store, cells.size());
    // Each row dropped and appended again, with the layout the longer store had.
    for (qsizetype keep = cells.size() - 1; keep >= 0; --keep) {
        // A fresh store is filled for each cut, so the truncate starts from the final layout. With
        // five cells, keep runs 4, 3, 2, 1, 0, and the last round refills an emptied store.
        ColumnStore again({FieldType::String, FieldType::Integer});
        for (qsizetype row = 0; row < cells.size(); ++row)
            append(again, row);
        again.truncate(quint32(keep));
        check(again, keep);
        for (qsizetype row = keep; row < cells.size(); ++row)
            append(again, row);
        check(again, cells.size());
    }
}

void TestDataSetStorage::rowOrderStaysIdentityUntilNeeded()
{
    RowOrder order;
    order.reset(1000);
    QCOMPARE(order.rowAt(999), 999u);
    order.insert(1000, 1000); // appending a new last row keeps the identity
    QCOMPARE(order.storageBytes(), std::size_t(0));
    // Position 5 already maps to row 5, so this too needs no storage.
    order.replace(5, 5);
    QCOMPARE(order.storageBytes(), std::size_t(0));
    // Row 2000 at the front shifts every other position by one, which the identity cannot express,
    // so the order has to be stored from here on.
    order.insert(0, 2000);
    QVERIFY(order.storageBytes() > 0);
    QCOMPARE(order.count(), 1002u);
    QCOMPARE(order.rowAt(0), 2000u);
    QCOMPARE(order.rowAt(1), 0u);
    // Takes out row 0, so position 1 holds row 1 until the replace puts 3000 there. Position 2
    // keeps row 2, and the count falls from 1002 to 1001.
    order.remove(1);
    order.replace(1, 3000);
    QCOMPARE(order.rowAt(1), 3000u);
    QCOMPARE(order.rowAt(2), 2u);
    QCOMPARE(order.count(), 1001u);
}

// No widgets are used, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestDataSetStorage)
#include "tst_dataset_storage.moc"
