#pragma once

#include <QByteArray>

namespace wire {

// A list answer in parts, for a call that asked for one ("stream": true). Each part is a frame
// {"id": N, "part": K, "result": PACKET} (K from 0), PACKET a data packet of some rows: the first
// one names the fields, the later ones carry only {"rows": [...]} of the same fields. A part may
// also say how many rows the whole answer has ("total": M). The last frame is
// {"id": N, "complete": true, "result": ROWS}, the rows sent in all, or an error frame when the
// list could not be read to its end (the parts before it are then worth nothing). A list that
// ends within its first part is answered whole, as a plain result. Rows go out
// as they are read, so the first ones reach the caller long before the last is read, and a
// caller that stops reading stops the reading of the list.

// The frame body of a part (not framed: pass it to encodeFrame); total -1 leaves it out.
QByteArray encodePart(qint64 id, qint64 part, QByteArray packet, qint64 total = -1);
// The last frame of a complete answer.
QByteArray encodeComplete(qint64 id, qint64 rows);

} // namespace wire
