#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QtEndian>

// Images for the photo suites, made in memory: real ones of each format, and hostile ones.
namespace testimages {

// A picture of the size in the format ("jpeg", "png", "webp"): a colour ground with a diagonal,
// so that its thumbnail is not blank; with alpha, a transparent corner.
inline QByteArray encoded(const char *format, int width, int height,
                          QColor ground = QColor(40, 120, 200), bool alpha = false)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::yellow, qMax(1, width / 40)));
    painter.drawLine(0, 0, width, height);
    if (alpha) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, width / 4, height / 4, Qt::transparent);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The CRC-32 of PNG chunks (ISO 3309), bit by bit: the test images are small.
inline quint32 pngCrc(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// One PNG chunk: length, type, data, CRC of type and data.
inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk;
    quint32 length = qToBigEndian(quint32(data.size()));
    chunk.append(reinterpret_cast<const char *>(&length), 4);
    const QByteArray body = QByteArray(type, 4) + data;
    chunk.append(body);
    const quint32 crc = qToBigEndian(pngCrc(body));
    chunk.append(reinterpret_cast<const char *>(&crc), 4);
    return chunk;
}

// A well-formed PNG of a few hundred bytes whose header says width x height, one bit a pixel:
// a decoder that believes it allocates width x height pixels.
inline QByteArray pngBomb(quint32 width = 100000, quint32 height = 100000)
{
    QByteArray header;
    const quint32 w = qToBigEndian(width), h = qToBigEndian(height);
    header.append(reinterpret_cast<const char *>(&w), 4);
    header.append(reinterpret_cast<const char *>(&h), 4);
    header.append(char(1)); // bit depth
    header.append(char(0)); // greyscale
    header.append(3, char(0));
    // The first rows of zeros as a zlib stream (qCompress puts the length in front of it).
    const QByteArray deflated = qCompress(QByteArray(64 * 1024, '\0'), 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", deflated) + pngChunk("IEND", {});
}

} // namespace testimages
