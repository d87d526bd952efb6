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
// null bit per row. A text or blob column whose values all have one length (flags, codes,
// numbers in fixed width: most columns of a list) keeps no offsets: row i is at i times that
// length; the first value of another length turns the offsets on. Rows are only ever appended: an
// edited row is written again as a new row, so the old values stay where a change log can still
// find them.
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
            if (c.layout == Layout::Offsets)
                c.ends.push(quint32(c.bytes.size()));
            else
                nullOfWidth(c);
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
        const std::size_t size = std::size_t(bytes.size());
        const std::size_t end = c.bytes.size() + size;
        if (end > 0xffffffffu)
            columnTooLarge();
        if (c.layout == Layout::Offsets)
            c.ends.push(quint32(end));
        else if (c.layout == Layout::Undecided || size != c.width)
            leaveWidth(c, size);
        c.bytes.append(bytes.data(), size);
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
        if (c.layout != Layout::Offsets)
            return QByteArrayView(c.bytes.data() + std::size_t(row) * c.width, c.width);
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
    // How a text or blob column finds its values: Undecided while it has nothing but nulls,
    // Fixed while every value has the column's width, Offsets once they differ.
    enum class Layout : quint8
    {
        Undecided,
        Fixed,
        Offsets
    };

    struct Column
    {
        wire::FieldType type = wire::FieldType::String;
        Layout layout = Layout::Undecided;
        std::size_t width = 0; // of every value while Fixed (nulls too, as zero bytes)
        PodBuffer<char> bytes;
        PodBuffer<quint32> ends; // only with Offsets
        PodBuffer<double> numbers;
        PodBuffer<qint64> integers;
        PodBuffer<quint8> booleans;
        PodBuffer<quint64> nulls;
    };

    [[noreturn]] static void columnTooLarge();
    // A null in a column without offsets: zero bytes of the width, unless offsets cost less.
    void nullOfWidth(Column &c);
    // A value of a length the column's layout has no room for (the first one, or one of
    // another width): decides the width or turns the offsets on.
    void leaveWidth(Column &c, std::size_t size);
    void useOffsets(Column &c);
    bool sameValue(int column, quint32 a, quint32 b) const;

    std::vector<Column> m_columns;
    quint32 m_rows = 0;
};

} // namespace host
