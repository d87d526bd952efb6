#pragma once

#include "host/dataset/podbuffer.h"
#include "wire/fieldtype.h"

#include <QByteArrayView>
#include <QList>
#include <QVariant>
#include <vector>

namespace host {

// The rows of a dataset, one column per data field: text and blobs as one byte buffer per column
// with the end offset of each row, numbers and integers in plain arrays, booleans one byte, and a
// null bit per row. Rows are only ever appended: an edited row is written again as a new row, so
// the old values stay where a change log can still find them.
//
// A row is appended with exactly one append call per column (in any order), then endRow().
class ColumnStore
{
public:
    ColumnStore() = default;
    explicit ColumnStore(const QList<wire::FieldType> &types);

    int columnCount() const { return int(m_columns.size()); }
    wire::FieldType type(int column) const { return m_columns[column].type; }
    quint32 rowCount() const { return m_rows; }

    void appendNull(int column)
    {
        Column &c = m_columns[column];
        switch (c.type) {
        case wire::FieldType::String:
        case wire::FieldType::Blob:
            c.ends.push(quint32(c.bytes.size()));
            break;
        case wire::FieldType::Date:
        case wire::FieldType::Float:
            c.numbers.push(0);
            break;
        case wire::FieldType::Integer:
            c.integers.push(0);
            break;
        case wire::FieldType::Boolean:
            c.booleans.push(0);
            break;
        }
        const std::size_t word = m_rows / 64;
        if (c.nulls.size() <= word)
            c.nulls.resize(word + 1);
        c.nulls[word] |= quint64(1) << (m_rows % 64);
    }
    // String and Blob columns.
    void appendBytes(int column, QByteArrayView bytes)
    {
        Column &c = m_columns[column];
        const std::size_t end = c.bytes.size() + std::size_t(bytes.size());
        if (end > 0xffffffffu)
            columnTooLarge();
        c.bytes.append(bytes.data(), std::size_t(bytes.size()));
        c.ends.push(quint32(end));
    }
    // Date and Float columns.
    void appendNumber(int column, double value) { m_columns[column].numbers.push(value); }
    void appendInteger(int column, qint64 value) { m_columns[column].integers.push(value); }
    void appendBoolean(int column, bool value) { m_columns[column].booleans.push(value ? 1 : 0); }
    // A value in the form valueAt gives (QString, QByteArray, double, qlonglong, bool); an
    // invalid variant appends null.
    void appendValue(int column, const QVariant &value);
    // The same row of another store with the same columns.
    void appendRowFrom(const ColumnStore &other, quint32 row);
    void endRow()
    {
        if (m_rows == 0xfffffffeu)
            columnTooLarge();
        ++m_rows;
    }
    // Drops the rows from count on (an append that failed half way).
    void truncate(quint32 count);

    bool isNull(int column, quint32 row) const
    {
        const Column &c = m_columns[column];
        const std::size_t word = row / 64;
        return word < c.nulls.size() && (c.nulls[word] >> (row % 64)) & 1;
    }
    QByteArrayView bytesAt(int column, quint32 row) const
    {
        const Column &c = m_columns[column];
        const quint32 begin = row == 0 ? 0 : c.ends[row - 1];
        return QByteArrayView(c.bytes.data() + begin, c.ends[row] - begin);
    }
    double numberAt(int column, quint32 row) const { return m_columns[column].numbers[row]; }
    qint64 integerAt(int column, quint32 row) const { return m_columns[column].integers[row]; }
    bool booleanAt(int column, quint32 row) const { return m_columns[column].booleans[row] != 0; }
    // QString (String), QByteArray (Blob), double (Date, Float), qlonglong, bool; null gives an
    // invalid QVariant.
    QVariant valueAt(int column, quint32 row) const;
    bool sameRow(quint32 a, quint32 b) const;

    // Bytes held, room for growth included.
    std::size_t storageBytes() const;
    // Gives back the room for growth.
    void squeeze();

private:
    struct Column
    {
        wire::FieldType type = wire::FieldType::String;
        PodBuffer<char> bytes;
        PodBuffer<quint32> ends;
        PodBuffer<double> numbers;
        PodBuffer<qint64> integers;
        PodBuffer<quint8> booleans;
        PodBuffer<quint64> nulls;
    };

    [[noreturn]] static void columnTooLarge();
    bool sameValue(int column, quint32 a, quint32 b) const;

    std::vector<Column> m_columns;
    quint32 m_rows = 0;
};

} // namespace host
