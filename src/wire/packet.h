#pragma once

#include "wire/fieldtype.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCborArray>
#include <QCborValue>
#include <QList>

namespace wire {

// A whole data packet as values, for small packets (tests, arguments). Row values: null, text
// (String), double (Float; Date as day counts, an empty date written as null), integer, bool, byte
// array.
struct Packet
{
    FieldList fields;
    QList<QCborArray> rows;
};

// Throws WireError("internal") when a row does not fit the fields.
QByteArray encodePacket(const Packet &packet);
QCborValue toCbor(const Packet &packet);
// Strict, as readPacket; throws WireError("protocol").
Packet decodePacket(QByteArrayView cbor);
Packet decodePacket(const QByteArray &cbor); // the bytes, not a CBOR byte-string value
Packet decodePacket(const QCborValue &value);

} // namespace wire
