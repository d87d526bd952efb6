/*
 * Reads a data packet from CBOR bytes and reports it to a PacketSink, checking structure and types
 * on the way. The walk goes through the top-level map: "fields" sets the column types, and each
 * row is then checked against them value by value. Common forms are read directly by the scanner;
 * for others a CborInput is opened at the same position and the scanner then moves on by what it
 * consumed. Rows that come before the fields have their byte range remembered and are read by a
 * second walker at the end.
 */
#include "wire/packetreader.h"

#include "wire/cbor.h"
#include "wire/cborinput.h"
#include "wire/cborscanner.h"
#include "wire/wireerror.h"

#include <cmath>
#include <limits>
#include <vector>

namespace wire {

namespace {

const QString Context = QStringLiteral("Pacote de dados inválido");

// Limit for Integer fields in both directions: a positive argument up to this fits qint64, and a
// negative one, worth -1 - n, then reaches down to exactly the qint64 minimum.
constexpr quint64 MaxInteger = quint64(std::numeric_limits<qint64>::max());
constexpr quint8 IndefiniteArray = 0x9f;

// Whether a head of a string or an integer has a definite argument (not 28 to 31).
bool isPlain(quint8 head)
{
    // The low five bits say how the argument is given. 0x78 has 24 there (one length byte follows)
    // and passes; 0x7f has 31 (a chunked text) and goes the slow way.
    return (head & 0x1f) < 28;
}

// The rows, the hot part, are read with a CborScanner straight from the bytes; the packet around
// them and any uncommon form of a value go through CborInput, item by item.
class PacketWalker
{
public:
    PacketWalker(QByteArrayView cbor, PacketSink *sink)
        : m_input(cbor, errc::Protocol, Context), m_sink(sink)
    {}

    // The top-level map; with a sink the rows are read, otherwise only checked.
    FieldList walk();
    // The same for a map of rows only, of fields known beforehand.
    void walkRows(const FieldList &fields);

private:
    enum class Key
    {
        Fields,
        Rows,
        Other
    };

    Key readKey();
    // Walks past the current item (a value of the top-level map), checking all of it.
    void skipValue();
    void readFields(QByteArrayView item);
    void readRows();
    void readRow(qsizetype row);
    Q_ALWAYS_INLINE void readValue(int column, qsizetype row);
    // The forms readValue leaves: the other plain ones here, the rest through CborInput.
    void readOtherValue(int column, qsizetype row);
    void readOtherValue(CborInput &input, int column, qsizetype row);
    void integer(int column, qsizetype row, quint64 value);
    void negative(int column, qsizetype row, quint64 n);
    void number(int column, qsizetype row, double value);
    [[noreturn]] void misfit(int column, qsizetype row);

    CborScanner m_input;
    // Null when only the field list is wanted; readRows() and everything below it use the sink
    // unchecked, so walk() must not call them then.
    PacketSink *m_sink;
    FieldList m_fields;
    // The types of m_fields by column, for the check of each value. Wherever m_fields changes,
    // this must be filled again, since its size is also the expected row width.
    std::vector<FieldType> m_types;
    bool m_known = false; // the fields were given, not read
};

FieldList PacketWalker::walk()
{
    const quint8 head = m_input.peek();
    if (cborMajor(head) != CborMajor::Map)
        m_input.fail(QStringLiteral("o pacote não é um mapa."));
    const std::optional<quint64> definite = m_input.enterMap();
    const bool indefinite = !definite;
    quint64 pairs = definite.value_or(0);
    bool hasFields = false;
    bool hasRows = false;
    qsizetype rowsStart = -1;
    qsizetype rowsEnd = -1;
    // A definite map counts its pairs down; an indefinite one runs until the break byte, which is
    // only peeked at here and stepped over after the loop.
    while (indefinite ? m_input.peek() != CborBreak : pairs-- > 0) {
        switch (readKey()) {
        case Key::Fields: {
            if (m_known)
                m_input.fail(QStringLiteral("parte de resposta com lista de campos."));
            if (hasFields)
                m_input.fail(QStringLiteral("chave \"fields\" repetida."));
            hasFields = true;
            const qsizetype start = m_input.offset();
            // Skipping first checks the whole item and finds where it ends, so that exactly its
            // bytes can be decoded as a tree.
            skipValue();
            readFields(m_input.bytes().sliced(start, m_input.offset() - start));
            break;
        }
        case Key::Rows:
            if (hasRows)
                m_input.fail(QStringLiteral("chave \"rows\" repetida."));
            hasRows = true;
            if ((hasFields || m_known) && m_sink) {
                readRows();
            } else {
                // The fields come later (or are all that is wanted): read the rows afterwards.
                rowsStart = m_input.offset();
                skipValue();
                rowsEnd = m_input.offset();
            }
            break;
        case Key::Other:
            skipValue();
            break;
        }
    }
    if (indefinite)
        m_input.advance(1);
    if (m_input.left() != 0)
        m_input.fail(QStringLiteral("bytes a mais após o fim dos dados."));
    if (!hasFields && !m_known)
        m_input.fail(QStringLiteral("falta a lista de campos."));
    if (!hasRows)
        m_input.fail(QStringLiteral("falta a lista de linhas."));
    if (rowsStart >= 0 && m_sink) {
        // The sink already had begin() from readFields(), so this walker only needs the fields and
        // types before it reads the rows. Its input is the remembered range alone.
        PacketWalker rows(m_input.bytes().sliced(rowsStart, rowsEnd - rowsStart), m_sink);
        rows.m_fields = m_fields;
        rows.m_types = m_types;
        rows.readRows();
    }
    // Sent only after the checks for missing keys and trailing bytes, so a sink that gets end()
    // has seen a complete packet.
    if (m_sink)
        m_sink->end();
    return m_fields;
}

void PacketWalker::walkRows(const FieldList &fields)
{
    // Must be set before walk(): it makes a "fields" key an error, lifts the demand for one, and
    // lets the rows be read at once.
    m_known = true;
    m_fields = fields;
    m_types.clear();
    for (const auto &field : m_fields)
        m_types.push_back(field.type);
    // No "fields" item will trigger begin() on this path, so it is sent here, before any row.
    m_sink->begin(m_fields);
    walk();
}

PacketWalker::Key PacketWalker::readKey()
{
    const auto kind = [](QByteArrayView key) {
        return key == "fields" ? Key::Fields : key == "rows" ? Key::Rows : Key::Other;
    };
    const quint8 head = m_input.peek();
    if (cborMajor(head) == CborMajor::Text && isPlain(head))
        return kind(m_input.readText());
    // A chunked text, or a key that is no text at all (skipped with its value then).
    CborInput input(m_input.rest(), errc::Protocol, Context);
    QByteArrayView key;
    // The key is compared while the CborInput that produced it is still alive.
    const Key result = input.readKey(key) ? kind(key) : Key::Other;
    // The CborInput began at the scanner's position, so its offset is the distance to move on.
    // This leaves the scanner at the key's value.
    m_input.advance(input.offset());
    return result;
}

void PacketWalker::skipValue()
{
    m_input.peek(); // nothing left is truncation, not an empty message
    CborInput input(m_input.rest(), errc::Protocol, Context);
    input.skip(1);
    m_input.advance(input.offset());
}

void PacketWalker::readFields(QByteArrayView item)
{
    // The field list is small and read once, so it is decoded as a tree, unlike the rows. The sink
    // hears of it only after fields and types are both in place.
    m_fields =
        fieldListFromCbor(decodeCbor(item, errc::Protocol, Context), errc::Protocol, Context);
    m_types.clear();
    for (const auto &field : m_fields)
        m_types.push_back(field.type);
    if (m_sink)
        m_sink->begin(m_fields);
}

void PacketWalker::readRows()
{
    const quint8 head = m_input.peek();
    if (cborMajor(head) != CborMajor::Array)
        m_input.fail(QStringLiteral("a lista de linhas não é uma lista."));
    // Raised before each row is read, so error messages count rows from 1.
    qsizetype row = 0;
    if (head == IndefiniteArray) {
        m_input.advance(1);
        while (m_input.peek() != CborBreak)
            readRow(++row);
        m_input.advance(1);
        return;
    }
    const quint64 count = m_input.readArgument();
    m_input.checkCount(count);
    while (row < qsizetype(count))
        readRow(++row);
}

void PacketWalker::readRow(qsizetype row)
{
    const quint8 head = m_input.peek();
    if (cborMajor(head) != CborMajor::Array)
        m_input.fail(QStringLiteral("a linha %1 não é uma lista.").arg(row));
    const int width = int(m_types.size());
    const auto wrongWidth = [&](quint64 count) {
        m_input.fail(QStringLiteral("linha %1 tem %2 valores, esperados %3.")
                         .arg(row)
                         .arg(count)
                         .arg(width));
    };
    if (head != IndefiniteArray) {
        const quint64 count = m_input.readArgument();
        // Compared in 64 bits, so a huge count cannot be cut down to one that happens to match.
        // The sink has not seen beginRow() yet when this fails.
        if (count != quint64(width))
            wrongWidth(count);
        m_sink->beginRow();
        for (int column = 0; column < width; ++column)
            readValue(column, row);
        m_sink->endRow();
        return;
    }
    // The width of an indefinite row is known only at its break, so on a wrong width the sink may
    // have had beginRow() and some values without an endRow().
    m_input.advance(1);
    m_sink->beginRow();
    int column = 0;
    while (m_input.peek() != CborBreak) {
        // Tested before the value is read, because readValue() indexes the types by column without
        // a check. With three fields, a fourth value stops here at column 3.
        if (column == width)
            m_input.fail(QStringLiteral("linha %1 tem mais valores que os %2 esperados.")
                             .arg(row)
                             .arg(width));
        readValue(column, row);
        ++column;
    }
    m_input.advance(1);
    // Too many values were refused in the loop, so this catches a row that ended early.
    if (column != width)
        wrongWidth(quint64(column));
    m_sink->endRow();
}

inline void PacketWalker::readValue(int column, qsizetype row)
{
    // Texts, nulls and doubles make up nearly all of a list: kept small enough to inline.
    const quint8 head = m_input.peek();
    const FieldType type = m_types[std::size_t(column)];
    if (cborMajor(head) == CborMajor::Text && isPlain(head)) {
        if (type != FieldType::String)
            misfit(column, row);
        m_sink->utf8(column, m_input.readText());
    } else if (head == 0xf6) {
        m_input.advance(1);
        // Null fits a field of any type, so the type is not looked at.
        m_sink->null(column);
    } else if (head == 0xfb) {
        number(column, row, m_input.readDouble());
    } else {
        readOtherValue(column, row);
    }
}

// Shared by the fast and slow paths. An Integer field takes values up to MaxInteger; Float and
// Date fields get the value as a double, which may round above 2^53. So 2^63 is a misfit in an
// Integer field but arrives as a number in a Float one.
void PacketWalker::integer(int column, qsizetype row, quint64 value)
{
    const FieldType type = m_types[std::size_t(column)];
    if (type == FieldType::Integer && value <= MaxInteger)
        m_sink->integer(column, qint64(value));
    else if (type == FieldType::Float || type == FieldType::Date)
        m_sink->number(column, double(value));
    else
        misfit(column, row);
}

void PacketWalker::negative(int column, qsizetype row, quint64 n)
{
    // The value is -1 - n.
    const FieldType type = m_types[std::size_t(column)];
    // For -5, n is 4 and the result is -1 - 4. With n at MaxInteger the result is the qint64
    // minimum, reached without overflow.
    if (type == FieldType::Integer && n <= MaxInteger)
        m_sink->integer(column, -1 - qint64(n));
    else if (type == FieldType::Float || type == FieldType::Date)
        m_sink->number(column, -1.0 - double(n));
    else
        misfit(column, row);
}

void PacketWalker::number(int column, qsizetype row, double value)
{
    const FieldType type = m_types[std::size_t(column)];
    // NaN and infinities pass in a Float field but not in a Date. An Integer field refuses every
    // floating-point value, even a whole one such as 3.0.
    if (type == FieldType::Float || (type == FieldType::Date && std::isfinite(value)))
        m_sink->number(column, value);
    else
        misfit(column, row);
}

// The head is only peeked at until a case accepts it, so each break leaves the scanner at the
// start of the value for the CborInput below.
void PacketWalker::readOtherValue(int column, qsizetype row)
{
    const quint8 head = m_input.peek();
    const FieldType type = m_types[std::size_t(column)];
    switch (cborMajor(head)) {
    case CborMajor::Bytes:
        if (!isPlain(head))
            break;
        if (type != FieldType::Blob)
            misfit(column, row);
        // Reading the argument moves past the head, so take() starts at the content.
        m_sink->bytes(column, m_input.take(m_input.readArgument()));
        return;
    case CborMajor::Unsigned:
        if (!isPlain(head))
            break;
        integer(column, row, m_input.readArgument());
        return;
    case CborMajor::Negative:
        if (!isPlain(head))
            break;
        negative(column, row, m_input.readArgument());
        return;
    case CborMajor::Simple:
        if (head == 0xf4 || head == 0xf5) {
            if (type != FieldType::Boolean)
                misfit(column, row);
            m_input.advance(1);
            m_sink->boolean(column, head == 0xf5);
            return;
        }
        if (head == 0xfa) {
            number(column, row, m_input.readFloat());
            return;
        }
        break;
    default:
        break;
    }
    // Chunked strings, half floats, other simple values, tags, containers, malformed heads.
    CborInput input(m_input.rest(), errc::Protocol, Context);
    readOtherValue(input, column, row);
    m_input.advance(input.offset());
}

void PacketWalker::readOtherValue(CborInput &input, int column, qsizetype row)
{
    QCborStreamReader &reader = input.reader();
    const FieldType type = m_types[std::size_t(column)];
    switch (reader.type()) {
    case QCborStreamReader::String:
        if (type != FieldType::String)
            misfit(column, row);
        // Reading the string already moves past it; strings therefore return here instead of
        // reaching next() below, which would step over another item.
        m_sink->utf8(column, input.readString());
        return;
    case QCborStreamReader::ByteArray:
        if (type != FieldType::Blob)
            misfit(column, row);
        m_sink->bytes(column, input.readString());
        return;
    case QCborStreamReader::UnsignedInteger:
        integer(column, row, reader.toUnsignedInteger());
        break;
    case QCborStreamReader::NegativeInteger:
        // Qt gives the magnitude, so -5 comes as 5 and n becomes 4. It gives -2^64 as 0, and the
        // unsigned subtraction then wraps to the right n, 2^64 - 1.
        negative(column, row, quint64(reader.toNegativeInteger()) - 1);
        break;
    case QCborStreamReader::Float16:
    case QCborStreamReader::Float:
    case QCborStreamReader::Double:
        number(column, row,
               reader.isDouble()  ? reader.toDouble()
               : reader.isFloat() ? double(reader.toFloat())
                                  : double(reader.toFloat16()));
        break;
    case QCborStreamReader::SimpleType:
        if (reader.isNull()) {
            m_sink->null(column);
        } else if (reader.isBool() && type == FieldType::Boolean) {
            m_sink->boolean(column, reader.isTrue());
        } else {
            // A boolean in a field of another type ends here, and so do undefined and the
            // unassigned simple values.
            misfit(column, row);
        }
        break;
    case QCborStreamReader::Invalid:
        input.failInvalid();
    default:
        misfit(column, row);
    }
    reader.next();
    // QCborStreamReader keeps an error as state instead of throwing, so it has to be asked after
    // the step.
    input.check();
}

// Does not return, so callers need no return after it. The type check before each sink call ends
// here when a value is refused.
void PacketWalker::misfit(int column, qsizetype row)
{
    m_input.fail(QStringLiteral("valor da coluna %1 na linha %2 não cabe num campo do tipo %3.")
                     .arg(m_fields[column].name)
                     .arg(row)
                     .arg(typeName(m_types[std::size_t(column)])));
}

} // namespace

void readPacket(QByteArrayView cbor, PacketSink &sink)
{
    PacketWalker(cbor, &sink).walk();
}

void readPacketRows(QByteArrayView cbor, const FieldList &fields, PacketSink &sink)
{
    PacketWalker(cbor, &sink).walkRows(fields);
}

FieldList readPacketFields(QByteArrayView cbor)
{
    // Without a sink the rows are skipped as one item: neither their widths nor their value types
    // are compared with the fields.
    return PacketWalker(cbor, nullptr).walk();
}

} // namespace wire
