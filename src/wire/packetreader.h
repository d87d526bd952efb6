#pragma once

#include "wire/fieldtype.h"
#include "wire/packet.h"
#include "wire/packetsink.h"

#include <QByteArrayView>

namespace wire {

// Walks one data packet and hands it to the sink: begin(fields), then per row beginRow(), one
// call per value, endRow(), and end(). Throws WireError("protocol") on anything malformed: not a
// map, fields or rows missing or bad, unknown type, a row that is not an array or has the wrong
// width, a value whose type does not fit its field, truncated bytes, trailing bytes. The sink may
// have seen some rows when it throws. Keys may come in any order ("rows" before "fields" costs an
// extra walk).
void readPacket(QByteArrayView cbor, PacketSink &sink);

// A later part of an answer in parts (wire/streamreply.h): {"rows": [...]} of the fields the
// first part named, handed to the sink as a packet of those fields (begin, rows, end). A part
// that names fields of its own is refused like any malformed packet.
void readPacketRows(QByteArrayView cbor, const FieldList &fields, PacketSink &sink);

// Only the field list of a packet (the rows are checked for well-formedness, not read).
FieldList readPacketFields(QByteArrayView cbor);

} // namespace wire
