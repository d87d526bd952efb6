/*
 * Writes the CBOR bodies of a streamed answer. encodePart puts a hand-written map head before a
 * packet that is already encoded, so the rows are not decoded again; encodeComplete builds its
 * small map the usual way.
 */
#include "wire/streamreply.h"

#include "wire/wireerror.h"

#include <QCborMap>
#include <QCborValue>

namespace wire {

namespace {

void appendPair(QByteArray &bytes, const char *key, const QCborValue &value)
{
    bytes.append(QCborValue(QLatin1StringView(key)).toCbor());
    bytes.append(value.toCbor());
}

} // namespace

QByteArray encodePart(qint64 id, qint64 part, QByteArray packet, qint64 total)
{
    // Without bytes the "result" key would have no value and the map would be malformed.
    if (packet.isEmpty())
        throw WireError(errc::Internal, QStringLiteral("Parte vazia na resposta."));
    QByteArray envelope;
    envelope.append(char(total >= 0 ? 0xA4 : 0xA3)); // a map of four or three pairs
    appendPair(envelope, "id", id);
    appendPair(envelope, "part", part);
    if (total >= 0)
        appendPair(envelope, "total", total);
    // This key must come last, as the packet's own bytes follow as its value.
    envelope.append(QCborValue(QStringLiteral("result")).toCbor());
    packet.prepend(envelope);
    return packet;
}

QByteArray encodeComplete(qint64 id, qint64 rows)
{
    QCborMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("complete"), true);
    map.insert(QStringLiteral("result"), rows);
    return QCborValue(map).toCbor();
}

} // namespace wire
