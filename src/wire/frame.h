#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace wire {

// Default largest frame accepted: 64 MiB.
inline constexpr qint64 DefaultFrameLimit = 64 * 1024 * 1024;

// One frame: a 4-byte big-endian length, then the bytes of one CBOR item (put in front of an
// array of its own with room there without copying it). Throws WireError("internal") for an
// item that a 32-bit length cannot hold.
QByteArray encodeFrame(QByteArray cborItem);

// Splits a byte stream into frame payloads, whatever the chunking of the stream. A declared
// length above the limit fails the reader at once, before any of the body is buffered; a failed
// reader ignores further input.
class FrameReader
{
public:
    explicit FrameReader(qint64 limit = DefaultFrameLimit);

    void feed(QByteArrayView bytes);
    // The next complete payload, or nothing while more bytes are needed (or after a failure).
    std::optional<QByteArray> next();

    bool failed() const { return m_failed; }
    QString error() const { return m_error; }
    // Bytes received but not yet handed out: non-zero at the end of a stream means a cut frame.
    qsizetype pendingBytes() const { return m_buffer.size() - m_start; }

private:
    void checkHeader();

    qint64 m_limit;
    QByteArray m_buffer;
    qsizetype m_start = 0; // where the unread part of m_buffer begins
    bool m_failed = false;
    QString m_error;
};

} // namespace wire
