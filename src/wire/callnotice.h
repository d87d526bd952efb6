#pragma once

#include <QByteArray>
#include <QString>

namespace wire {

// A notice of a call's progress, for a call that asked for them ("notices": true): a frame
// {"id": N, "notice": TEXT} before the answer, the text in Portuguese for the caller's user (why
// the call waits). Any number of them may come; the answer ends the call as ever. A caller that
// did not ask is sent none, so a peer that knows nothing of them never sees one.
QByteArray encodeNotice(qint64 id, const QString &text);

} // namespace wire
