#pragma once

#include "wire/fieldtype.h"

#include <QByteArrayView>

namespace wire {

// Receives a data packet as readPacket walks it. Views are valid only during the call.
// Float and Date values arrive through number() (integers in them converted); Integer values
// through integer(); String values as UTF-8 (already checked to be valid).
class PacketSink
{
public:
    virtual ~PacketSink() = default;

    virtual void begin(const FieldList &fields) = 0;
    virtual void beginRow() = 0;
    virtual void null(int column) = 0;
    virtual void utf8(int column, QByteArrayView text) = 0;
    virtual void number(int column, double value) = 0;
    virtual void integer(int column, qint64 value) = 0;
    virtual void boolean(int column, bool value) = 0;
    virtual void bytes(int column, QByteArrayView value) = 0;
    virtual void endRow() = 0;
    // After the last row of a packet read without error.
    virtual void end() {}
};

} // namespace wire
