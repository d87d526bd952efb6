#include "wire/packetreader.h"

#include "wire/cbor.h"
#include "wire/cborinput.h"
#include "wire/wireerror.h"

#include <cmath>
#include <limits>

namespace wire {

namespace {

const QString Context = QStringLiteral("Pacote de dados inválido");

constexpr quint64 MaxInteger = quint64(std::numeric_limits<qint64>::max());

class PacketWalker
{
public:
    PacketWalker(QByteArrayView cbor, PacketSink *sink)
        : m_input(cbor, errc::Protocol, Context), m_sink(sink)
    {}

    // The top-level map; with a sink the rows are read, otherwise only checked.
    FieldList walk();

private:
    void readFields(QByteArrayView item);
    void readRows();
    void readRow(qsizetype row);
    void readValue(int column, qsizetype row);
    [[noreturn]] void misfit(int column, qsizetype row);

    CborInput m_input;
    PacketSink *m_sink;
    FieldList m_fields;
    QList<FieldType> m_types;
};

FieldList PacketWalker::walk()
{
    QCborStreamReader &reader = m_input.reader();
    if (!reader.isMap())
        m_input.fail(QStringLiteral("o pacote não é um mapa."));
    bool hasFields = false;
    bool hasRows = false;
    qint64 rowsStart = -1;
    qint64 rowsEnd = -1;
    m_input.enter();
    while (reader.hasNext()) {
        QByteArrayView keyView;
        const bool textKey = m_input.readKey(keyView);
        if (textKey && keyView == "fields") {
            if (hasFields)
                m_input.fail(QStringLiteral("chave \"fields\" repetida."));
            hasFields = true;
            const qint64 start = m_input.offset();
            m_input.skip(1);
            readFields(m_input.bytes().sliced(start, m_input.offset() - start));
        } else if (textKey && keyView == "rows") {
            if (hasRows)
                m_input.fail(QStringLiteral("chave \"rows\" repetida."));
            hasRows = true;
            if (hasFields && m_sink) {
                readRows();
            } else {
                // The fields come later (or are all that is wanted): read the rows afterwards.
                rowsStart = m_input.offset();
                m_input.skip(1);
                rowsEnd = m_input.offset();
            }
        } else {
            m_input.skip(1);
        }
    }
    m_input.leave();
    m_input.expectEnd();
    if (!hasFields)
        m_input.fail(QStringLiteral("falta a lista de campos."));
    if (!hasRows)
        m_input.fail(QStringLiteral("falta a lista de linhas."));
    if (rowsStart >= 0 && m_sink) {
        PacketWalker rows(m_input.bytes().sliced(rowsStart, rowsEnd - rowsStart), m_sink);
        rows.m_fields = m_fields;
        rows.m_types = m_types;
        rows.readRows();
    }
    if (m_sink)
        m_sink->end();
    return m_fields;
}

void PacketWalker::readFields(QByteArrayView item)
{
    m_fields =
        fieldListFromCbor(decodeCbor(item, errc::Protocol, Context), errc::Protocol, Context);
    m_types.clear();
    for (const auto &field : m_fields)
        m_types.append(field.type);
    if (m_sink)
        m_sink->begin(m_fields);
}

void PacketWalker::readRows()
{
    QCborStreamReader &reader = m_input.reader();
    if (!reader.isArray())
        m_input.fail(QStringLiteral("a lista de linhas não é uma lista."));
    m_input.enter();
    qsizetype row = 0;
    while (reader.hasNext())
        readRow(++row);
    m_input.leave();
}

void PacketWalker::readRow(qsizetype row)
{
    QCborStreamReader &reader = m_input.reader();
    if (!reader.isArray())
        m_input.fail(QStringLiteral("a linha %1 não é uma lista.").arg(row));
    const qsizetype width = m_types.size();
    if (reader.isLengthKnown() && reader.length() != quint64(width))
        m_input.fail(QStringLiteral("linha %1 tem %2 valores, esperados %3.")
                         .arg(row)
                         .arg(reader.length())
                         .arg(width));
    m_input.enter();
    m_sink->beginRow();
    int column = 0;
    while (reader.hasNext()) {
        if (column == width)
            m_input.fail(QStringLiteral("linha %1 tem mais valores que os %2 esperados.")
                             .arg(row)
                             .arg(width));
        readValue(column, row);
        ++column;
    }
    if (column != width)
        m_input.fail(QStringLiteral("linha %1 tem %2 valores, esperados %3.")
                         .arg(row)
                         .arg(column)
                         .arg(width));
    m_input.leave();
    m_sink->endRow();
}

void PacketWalker::readValue(int column, qsizetype row)
{
    QCborStreamReader &reader = m_input.reader();
    const FieldType type = m_types[column];
    switch (reader.type()) {
    case QCborStreamReader::String:
        if (type != FieldType::String)
            misfit(column, row);
        m_sink->utf8(column, m_input.readString());
        return;
    case QCborStreamReader::ByteArray:
        if (type != FieldType::Blob)
            misfit(column, row);
        m_sink->bytes(column, m_input.readString());
        return;
    case QCborStreamReader::UnsignedInteger: {
        const quint64 value = reader.toUnsignedInteger();
        if (type == FieldType::Integer && value <= MaxInteger)
            m_sink->integer(column, qint64(value));
        else if (type == FieldType::Float || type == FieldType::Date)
            m_sink->number(column, double(value));
        else
            misfit(column, row);
        break;
    }
    case QCborStreamReader::NegativeInteger: {
        // The value is -1 - n.
        const quint64 n = quint64(reader.toNegativeInteger()) - 1;
        if (type == FieldType::Integer && n <= MaxInteger)
            m_sink->integer(column, -1 - qint64(n));
        else if (type == FieldType::Float || type == FieldType::Date)
            m_sink->number(column, -1.0 - double(n));
        else
            misfit(column, row);
        break;
    }
    case QCborStreamReader::Float16:
    case QCborStreamReader::Float:
    case QCborStreamReader::Double: {
        const double value = reader.isDouble()  ? reader.toDouble()
                             : reader.isFloat() ? double(reader.toFloat())
                                                : double(reader.toFloat16());
        if (type == FieldType::Float || (type == FieldType::Date && std::isfinite(value)))
            m_sink->number(column, value);
        else
            misfit(column, row);
        break;
    }
    case QCborStreamReader::SimpleType:
        if (reader.isNull()) {
            m_sink->null(column);
        } else if (reader.isBool() && type == FieldType::Boolean) {
            m_sink->boolean(column, reader.isTrue());
        } else {
            misfit(column, row);
        }
        break;
    case QCborStreamReader::Invalid:
        m_input.failInvalid();
    default:
        misfit(column, row);
    }
    reader.next();
    m_input.check();
}

void PacketWalker::misfit(int column, qsizetype row)
{
    m_input.fail(QStringLiteral("valor da coluna %1 na linha %2 não cabe num campo do tipo %3.")
                     .arg(m_fields[column].name)
                     .arg(row)
                     .arg(typeName(m_types[column])));
}

} // namespace

void readPacket(QByteArrayView cbor, PacketSink &sink)
{
    PacketWalker(cbor, &sink).walk();
}

FieldList readPacketFields(QByteArrayView cbor)
{
    return PacketWalker(cbor, nullptr).walk();
}

} // namespace wire
