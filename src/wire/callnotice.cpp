/*
 * Encodes a progress notice as a CBOR map of call id and text, and throws a WireError when the
 * text is empty.
 */
#include "wire/callnotice.h"

#include "wire/wireerror.h"

#include <QCborMap>
#include <QCborValue>

namespace wire {

QByteArray encodeNotice(qint64 id, const QString &text)
{
    if (text.isEmpty())
        throw WireError(errc::Internal, QStringLiteral("Aviso vazio."));
    QCborMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("notice"), text);
    return QCborValue(map).toCbor();
}

} // namespace wire
