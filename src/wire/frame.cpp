#include "wire/frame.h"

#include "wire/wireerror.h"

#include <QtEndian>

namespace wire {

namespace {

constexpr qsizetype HeaderSize = 4;

} // namespace

QByteArray encodeFrame(QByteArray cborItem)
{
    if (quint64(cborItem.size()) > 0xFFFFFFFFu)
        throw WireError(errc::Internal,
                        QStringLiteral("Mensagem grande demais para um quadro (%1 bytes).")
                            .arg(cborItem.size()));
    char header[HeaderSize];
    qToBigEndian(quint32(cborItem.size()), header);
    cborItem.prepend(header, HeaderSize);
    return cborItem;
}

FrameReader::FrameReader(qint64 limit) : m_limit(limit) {}

void FrameReader::feed(QByteArrayView bytes)
{
    if (m_failed || bytes.isEmpty())
        return;
    // Drop what was handed out before the buffer grows again.
    if (m_start > 0 && m_start == m_buffer.size()) {
        m_buffer.clear(); // also gives back the room of a big frame
        m_start = 0;
    } else if (m_start > 0 && m_start >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_start);
        m_start = 0;
    }
    const qsizetype before = pendingBytes();
    if (before < HeaderSize) {
        // Take the header alone first, so an oversize length is refused before any body arrives.
        const qsizetype headerPart = qMin(HeaderSize - before, bytes.size());
        m_buffer.append(bytes.first(headerPart));
        bytes = bytes.sliced(headerPart);
        checkHeader();
        if (m_failed)
            return;
    }
    // Growing by doubling would leave a big frame in up to twice its room; the room grows as
    // fast, but never past the end of the frame being read (so never ahead of what came).
    const qsizetype needed = m_buffer.size() + bytes.size();
    if (needed > m_buffer.capacity() && pendingBytes() >= HeaderSize) {
        const qsizetype frameEnd =
            m_start + HeaderSize +
            qsizetype(qFromBigEndian<quint32>(m_buffer.constData() + m_start));
        m_buffer.reserve(qMax(needed, qMin(frameEnd, 2 * m_buffer.capacity())));
    }
    m_buffer.append(bytes);
}

void FrameReader::checkHeader()
{
    if (pendingBytes() < HeaderSize)
        return;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_start);
    if (qint64(length) > m_limit) {
        m_failed = true;
        m_error = QStringLiteral("Quadro de %1 bytes excede o limite de %2 bytes.")
                      .arg(length)
                      .arg(m_limit);
        m_buffer.clear();
        m_buffer.squeeze();
        m_start = 0;
    }
}

std::optional<QByteArray> FrameReader::next()
{
    if (m_failed || pendingBytes() < HeaderSize)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_start);
    if (pendingBytes() - HeaderSize < qint64(length))
        return std::nullopt;
    if (m_start + HeaderSize + qsizetype(length) == m_buffer.size()) {
        // The frame ends where the bytes do (a big answer always does): it is handed out in its
        // own room, not copied; dropping the front of it only moves its start.
        QByteArray payload = std::move(m_buffer);
        payload.remove(0, m_start + HeaderSize);
        m_buffer = QByteArray();
        m_start = 0;
        return payload;
    }
    QByteArray payload = m_buffer.mid(m_start + HeaderSize, length);
    m_start += HeaderSize + length;
    // The following frame's header may already be here: judge it now.
    checkHeader();
    return payload;
}

} // namespace wire
