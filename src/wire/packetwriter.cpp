/*
 * Writes a data packet as CBOR bytes into one growing buffer, whose first Headroom bytes stay
 * free. The constructor writes everything up to the opening of the rows array; each add call then
 * claims the next column through place(), which also writes the row's array head before its first
 * value. endRow() checks the width and finish() closes the array and hands the buffer over. Misuse
 * found on the way sets m_done, after which further writes throw.
 */
#include "wire/packetwriter.h"

#include "wire/wireerror.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <utility>

namespace wire {

namespace {

[[noreturn]] void misuse(const QString &reason)
{
    throw WireError(errc::Internal, QStringLiteral("Pacote de dados mal montado: %1").arg(reason));
}

} // namespace

PacketWriter::PacketWriter(const FieldList &fields, Heading heading) : m_fields(fields)
{
    m_types.reserve(size_t(m_fields.size()));
    for (const FieldSpec &field : std::as_const(m_fields))
        m_types.push_back(field.type);
    // A map of one pair instead of two. The rows array is opened the same way, so the rest of the
    // writer need not know which heading was used.
    if (heading == Heading::RowsOnly) {
        head(5, 1);
        utf8Text("rows");
        simple(0x9f);
        return;
    }
    head(5, 2);
    utf8Text("fields");
    head(4, quint64(m_fields.size()));
    for (const auto &field : m_fields) {
        head(5, 3);
        utf8Text("name");
        utf8Text(field.name.toUtf8());
        utf8Text("type");
        utf8Text(typeName(field.type).toUtf8());
        utf8Text("size");
        const qint64 size = field.size;
        // CBOR stores a negative number as -1 - value: a size of -1 is written with argument 0.
        size < 0 ? head(1, quint64(-1 - size)) : head(0, quint64(size));
    }
    utf8Text("rows");
    simple(0x9f); // length unknown until the last row
}

// Takes the smallest width that holds the value. A text of 300 bytes (major type 3) gets 0x79 0x01
// 0x2c: 3 << 5 plus 25, then the length in two big-endian bytes.
void PacketWriter::longHead(quint8 major, quint64 value)
{
    char bytes[9];
    qsizetype size = 1;
    const quint8 type = quint8(major << 5);
    if (value < 24) {
        bytes[0] = char(type | value);
    } else if (value <= 0xff) {
        bytes[0] = char(type | 24);
        bytes[1] = char(value);
        size = 2;
    } else if (value <= 0xffff) {
        bytes[0] = char(type | 25);
        qToBigEndian(quint16(value), bytes + 1);
        size = 3;
    } else if (value <= 0xffffffffu) {
        bytes[0] = char(type | 26);
        qToBigEndian(quint32(value), bytes + 1);
        size = 5;
    } else {
        bytes[0] = char(type | 27);
        qToBigEndian(value, bytes + 1);
        size = 9;
    }
    memcpy(room(size), bytes, size_t(size));
}

void PacketWriter::double64(double value)
{
    char bytes[9];
    bytes[0] = char(0xfb);
    quint64 bits;
    memcpy(&bits, &value, sizeof bits);
    qToBigEndian(bits, bytes + 1);
    memcpy(room(sizeof bytes), bytes, sizeof bytes);
}

void PacketWriter::grow(qsizetype size)
{
    // Doubling keeps the copying small over many writes. The second term covers a single large
    // write and the first one, when the buffer is still empty and m_used already equals Headroom.
    m_bytes.resize(qMax(m_bytes.size() * 2, m_used + size + 4096));
    // Resizing may move the array, so the cached pointer must be taken again.
    m_out = m_bytes.data();
}

// Not only for errors: an integer given for a Float or Date field is valid but differs from the
// field's type, so it comes here from place() and must get the same row head and column step.
void PacketWriter::placeChecked(FieldType given)
{
    if (m_done)
        misuse(QStringLiteral("valor depois do fim do pacote."));
    if (m_column >= m_fields.size()) {
        // Set before throwing, so that a caller who catches the error cannot go on with a
        // half-written row.
        m_done = true;
        misuse(QStringLiteral("linha %1 com mais de %2 valores.")
                   .arg(m_rows + 1)
                   .arg(m_fields.size()));
    }
    const FieldSpec &field = m_fields[m_column];
    const bool fits =
        given == field.type || (given == FieldType::Integer &&
                                (field.type == FieldType::Float || field.type == FieldType::Date));
    if (!fits) {
        m_done = true;
        misuse(QStringLiteral("valor do tipo %1 no campo %2, do tipo %3.")
                   .arg(typeName(given), field.name, typeName(field.type)));
    }
    if (m_column == 0)
        head(4, quint64(m_fields.size()));
    ++m_column;
}

void PacketWriter::addString(QStringView text)
{
    place(FieldType::String);
    utf8Text(text.toUtf8());
}

void PacketWriter::addDate(double days)
{
    place(FieldType::Date);
    if (days == 0 || !std::isfinite(days))
        simple(0xf6);
    else
        double64(days);
}

void PacketWriter::addFloat(double value)
{
    place(FieldType::Float);
    double64(value);
}

void PacketWriter::addInteger(qint64 value)
{
    // Both flags are worked out before place(), which moves m_column to the next field. Past the
    // last column they stay false and place() reports the misuse.
    const bool asNumber =
        m_column < m_fields.size() && m_fields[m_column].type != FieldType::Integer;
    const bool emptyDate =
        m_column < m_fields.size() && m_fields[m_column].type == FieldType::Date && value == 0;
    place(FieldType::Integer);
    // In a Date field 0 becomes null, as in addDate(). In a Float field 3 is written as the double
    // 3.0.
    if (emptyDate)
        simple(0xf6);
    else if (asNumber) // Float and Date values always travel as float64
        double64(double(value));
    else if (value < 0)
        head(1, quint64(-1 - value));
    else
        head(0, quint64(value));
}

void PacketWriter::addBoolean(bool value)
{
    place(FieldType::Boolean);
    simple(value ? 0xf5 : 0xf4);
}

void PacketWriter::addBlob(QByteArrayView bytes)
{
    place(FieldType::Blob);
    head(2, quint64(bytes.size()));
    if (!bytes.isEmpty())
        memcpy(room(bytes.size()), bytes.data(), size_t(bytes.size()));
}

void PacketWriter::addValue(const QCborValue &value)
{
    if (m_done || m_column >= m_fields.size() || value.isNull()) {
        addNull(); // also reports the misuse
        return;
    }
    const FieldSpec &field = m_fields[m_column];
    const FieldType type = field.type;
    if (!valueFits(value, type)) {
        m_done = true;
        misuse(QStringLiteral("valor que não cabe no campo %1, do tipo %2.")
                   .arg(field.name, typeName(type)));
    }
    switch (type) {
    case FieldType::String:
        addString(value.toString());
        break;
    case FieldType::Date:
        addDate(value.toDouble());
        break;
    case FieldType::Float:
        addFloat(value.toDouble());
        break;
    case FieldType::Integer:
        addInteger(value.toInteger());
        break;
    case FieldType::Boolean:
        addBoolean(value.toBool());
        break;
    case FieldType::Blob:
        addBlob(value.toByteArray());
        break;
    }
}

void PacketWriter::endRow()
{
    if (m_done)
        misuse(QStringLiteral("linha depois do fim do pacote."));
    // The row's head has already promised one value per field, so a short row would make the bytes
    // that follow part of it.
    if (m_column != m_fields.size()) {
        m_done = true;
        misuse(QStringLiteral("linha %1 com %2 valores, esperados %3.")
                   .arg(m_rows + 1)
                   .arg(m_column)
                   .arg(m_fields.size()));
    }
    // Without fields no value ever calls place(), so the empty array has to be written here.
    if (m_fields.isEmpty())
        head(4, 0);
    m_column = 0;
    ++m_rows;
}

QByteArray PacketWriter::finish()
{
    if (m_done)
        misuse(QStringLiteral("pacote terminado duas vezes."));
    if (m_column != 0) {
        m_done = true;
        misuse(QStringLiteral("linha %1 não terminada.").arg(m_rows + 1));
    }
    m_done = true;
    simple(0xff); // the end of the rows
    // Cuts off the space reserved ahead; this must come before the removal below, while m_used
    // still counts from the start of the buffer.
    m_bytes.truncate(m_used);
    // Dropping the front of an array of our own only moves its start: the room stays in front.
    m_bytes.remove(0, Headroom);
    m_out = nullptr;
    return std::move(m_bytes);
}

} // namespace wire
