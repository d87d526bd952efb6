#pragma once

#include "wire/fieldtype.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCborValue>
#include <QStringView>
#include <cstring>
#include <vector>

namespace wire {

// Streams a data packet {"fields": [...], "rows": [[...], ...]} straight into bytes, a value at a
// time, so a hundred thousand rows never become a value tree. Values go in field order, then
// endRow(). The bytes are those of QCborStreamWriter (shortest heads, float64 for every float,
// the rows array of indefinite length), written by hand: a list answer writes millions of values,
// and a device write per value was most of its cost. Misuse (a value that does not fit its field,
// a row of the wrong width, adding after finish) throws WireError("internal") and leaves the
// writer unusable.
class PacketWriter
{
public:
    // Fields: a whole packet. RowsOnly: {"rows": [...]}, a later part of an answer in parts
    // (wire/streamreply.h), whose fields the first part named.
    enum class Heading
    {
        Fields,
        RowsOnly
    };

    explicit PacketWriter(const FieldList &fields, Heading heading = Heading::Fields);
    PacketWriter(const PacketWriter &) = delete;
    PacketWriter &operator=(const PacketWriter &) = delete;

    const FieldList &fields() const { return m_fields; }
    qsizetype rowCount() const { return m_rows; }
    // Bytes written so far.
    qsizetype size() const { return m_used - Headroom; }

    void addNull()
    {
        place(m_column < qsizetype(m_types.size()) ? m_types[m_column] : FieldType::String);
        simple(0xf6);
    }
    void addString(QStringView text); // String
    void addUtf8(QByteArrayView utf8) // String, already UTF-8
    {
        place(FieldType::String);
        utf8Text(utf8);
    }
    void addDate(double days);          // Date; 0 (or not finite) is the empty date, written null
    void addFloat(double value);        // Float
    void addInteger(qint64 value);      // Integer, Float or Date
    void addBoolean(bool value);        // Boolean
    void addBlob(QByteArrayView bytes); // Blob
    // Any value of a Packet row; it must fit the field (see valueFits).
    void addValue(const QCborValue &value);
    void endRow();

    // The whole packet; the writer is done afterwards. The array has room in front of its data
    // for the envelope and frame header of the answer that carries it (see encodeResult and
    // encodeFrame), so that they are put in place rather than the packet copied behind them.
    QByteArray finish();

    static constexpr qsizetype Headroom = 32;

private:
    // A list answer writes tens of millions of values: the common case of each step is inline,
    // the rest (misuse, long heads) out of line.
    void place(FieldType given)
    {
        if (m_done || m_column >= qsizetype(m_types.size()) || m_types[m_column] != given) {
            placeChecked(given);
            return;
        }
        if (m_column == 0)
            head(4, quint64(m_types.size()));
        ++m_column;
    }
    void placeChecked(FieldType given);
    // The head of a data item: its major type and its value or length, in the fewest bytes.
    void head(quint8 major, quint64 value)
    {
        if (value < 24)
            *room(1) = char((major << 5) | value);
        else
            longHead(major, value);
    }
    void longHead(quint8 major, quint64 value);
    void double64(double value);
    void simple(quint8 byte) { *room(1) = char(byte); }
    // Where the next `size` bytes go; the packet grows by them.
    char *room(qsizetype size)
    {
        if (m_used + size > m_bytes.size())
            grow(size);
        char *at = m_out + m_used;
        m_used += size;
        return at;
    }
    void grow(qsizetype size);
    void utf8Text(QByteArrayView utf8)
    {
        head(3, quint64(utf8.size()));
        if (!utf8.isEmpty())
            std::memcpy(room(utf8.size()), utf8.data(), size_t(utf8.size()));
    }

    FieldList m_fields;
    std::vector<FieldType> m_types; // of m_fields, in their order
    QByteArray m_bytes;             // sized ahead; m_used bytes of it are written, from Headroom on
    char *m_out = nullptr;
    qsizetype m_used = Headroom;
    qsizetype m_column = 0;
    qsizetype m_rows = 0;
    bool m_done = false;
};

} // namespace wire
