#pragma once

#include "wire/fieldtype.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCborArray>
#include <QCborValue>
#include <QList>

namespace wire {

// The changes of a dataset since its last merge:
// {"fields": [...], "changes": [{"op": "insert", "new": [...]},
//  {"op": "update", "old": [...], "new": [...]}, {"op": "delete", "old": [...]}]}
// with one value per field, in field order, in every old and new.
struct Change
{
    enum class Op
    {
        Insert,
        Update,
        Delete
    };

    Op op = Op::Insert;
    QCborArray oldValues; // update, delete
    QCborArray newValues; // insert, update
};

struct ChangePacket
{
    FieldList fields;
    QList<Change> changes;
};

QString opName(Change::Op op); // "insert", "update", "delete"

// Throws WireError("internal") for a packet that would not decode.
QCborValue toCbor(const ChangePacket &packet);
QByteArray encodeChangePacket(const ChangePacket &packet);

// Strict: fields as in data packets, op known, old present exactly for update and delete, new
// exactly for insert and update, each an array of one fitting value per field. Throws
// WireError("bad-args").
ChangePacket decodeChangePacket(const QCborValue &value);
ChangePacket decodeChangePacket(QByteArrayView cbor);
ChangePacket decodeChangePacket(const QByteArray &cbor); // the bytes, not a byte-string value

} // namespace wire
