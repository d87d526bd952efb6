/*
 * Turns a Packet into CBOR bytes and back through the streaming writer and reader, which check the
 * data on the way. Encoding feeds the rows to a PacketWriter; decoding lets readPacket drive a
 * sink that rebuilds the Packet. The remaining overloads convert the form of the bytes and then
 * take one of these two paths.
 */
#include "wire/packet.h"

#include "wire/cbor.h"
#include "wire/packetreader.h"
#include "wire/packetwriter.h"
#include "wire/wireerror.h"

namespace wire {

namespace {

class RowCollector : public PacketSink
{
public:
    explicit RowCollector(Packet &packet) : m_packet(packet) {}

    void begin(const FieldList &fields) override { m_packet.fields = fields; }
    void beginRow() override { m_row = QCborArray(); }
    void null(int) override { m_row.append(QCborValue(nullptr)); }
    void utf8(int, QByteArrayView text) override { m_row.append(QString::fromUtf8(text)); }
    void number(int, double value) override { m_row.append(value); }
    void integer(int, qint64 value) override { m_row.append(value); }
    void boolean(int, bool value) override { m_row.append(value); }
    // The view ends with the call, so the row takes a copy.
    void bytes(int, QByteArrayView value) override { m_row.append(value.toByteArray()); }
    void endRow() override { m_packet.rows.append(m_row); }

private:
    Packet &m_packet;
    QCborArray m_row;
};

} // namespace

QByteArray encodePacket(const Packet &packet)
{
    PacketWriter writer(packet.fields);
    for (const auto &row : packet.rows) {
        for (const auto &value : row)
            writer.addValue(value);
        writer.endRow();
    }
    return writer.finish();
}

QCborValue toCbor(const Packet &packet)
{
    return QCborValue::fromCbor(encodePacket(packet));
}

Packet decodePacket(QByteArrayView cbor)
{
    Packet packet;
    RowCollector collector(packet);
    readPacket(cbor, collector);
    return packet;
}

Packet decodePacket(const QByteArray &cbor)
{
    return decodePacket(QByteArrayView(cbor));
}

Packet decodePacket(const QCborValue &value)
{
    // Encoding the value again puts it through the same strict checks as received bytes.
    return decodePacket(value.toCbor());
}

} // namespace wire
