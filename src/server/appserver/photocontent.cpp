/*
 * Checks that bytes are a readable image of the declared media type and makes their thumbnail. The
 * checks run from cheap to costly: type, byte count, signature, the size in the header, the pixel
 * count, and only then the decoding. The first that fails throws, so a PhotoContent that exists
 * has its measures and its thumbnail.
 */
#include "server/appserver/photocontent.h"

#include "wire/fotofields.h"
#include "wire/wireerror.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace server {

namespace {

struct Format
{
    const char *mediaType;
    const char *readerFormat;
    // The first bytes every file of the format starts with; a zero byte in the mask skips one.
    QByteArray signature;
    QByteArray mask;
};

// The match is exact, case included. The signatures are built with explicit lengths because the
// WebP one holds zero bytes, where a plain C string would end.
const Format *formatOf(const QString &mediaType)
{
    static const Format formats[] = {
        {"image/jpeg", "jpeg", QByteArray("\xFF\xD8\xFF", 3), QByteArray("\xFF\xFF\xFF", 3)},
        {"image/png", "png", QByteArray("\x89PNG\r\n\x1A\n", 8), QByteArray(8, '\xFF')},
        {"image/webp", "webp", QByteArray("RIFF\0\0\0\0WEBP", 12),
         QByteArray("\xFF\xFF\xFF\xFF\0\0\0\0\xFF\xFF\xFF\xFF", 12)},
    };
    for (const Format &format : formats) {
        if (mediaType == QLatin1String(format.mediaType))
            return &format;
    }
    return nullptr;
}

bool startsWith(const QByteArray &bytes, const Format &format)
{
    if (bytes.size() < format.signature.size())
        return false;
    for (qsizetype i = 0; i < format.signature.size(); ++i) {
        // In WebP, bytes 4 to 7 hold the file's length: masked with zero they become zero, which
        // is what the signature has there.
        if ((bytes[i] & format.mask[i]) != format.signature[i])
            return false;
    }
    return true;
}

[[noreturn]] void refuse(const QString &reason)
{
    throw wire::WireError(wire::errc::BadArgs, QStringLiteral("Foto recusada: %1").arg(reason));
}

QSize thumbnailSize(const QSize &size)
{
    if (size.width() <= wire::LadoMiniatura && size.height() <= wire::LadoMiniatura)
        return size;
    // With a limit of 100, say, 400 x 200 becomes 100 x 50. A strip of 1000 x 1 would come out as
    // 100 x 0, so each side is raised to at least 1.
    return size.scaled(wire::LadoMiniatura, wire::LadoMiniatura, Qt::KeepAspectRatio)
        .expandedTo(QSize(1, 1));
}

} // namespace

bool PhotoContent::known(const QString &mediaType)
{
    return formatOf(mediaType) != nullptr;
}

PhotoContent::PhotoContent(const QString &mediaType, const QByteArray &image)
{
    const Format *format = formatOf(mediaType);
    if (!format)
        refuse(QStringLiteral("o tipo %1 não é aceito (JPEG, PNG ou WebP).").arg(mediaType));
    if (image.size() > wire::MaxBytesFoto)
        refuse(QStringLiteral("a foto tem mais de %1 MB.").arg(wire::MaxBytesFoto / (1024 * 1024)));
    if (!startsWith(image, *format))
        refuse(QStringLiteral("o conteúdo não é uma imagem %1.").arg(mediaType));

    QBuffer buffer;
    buffer.setData(image);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format->readerFormat);
    // Keeps Qt from choosing another format by looking at the content.
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(AllocationLimitMiB);
    // The size its header claims, before a byte is allocated for the pixels.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        refuse(QStringLiteral("o conteúdo não é uma imagem %1 legível.").arg(mediaType));
    // Multiplied in 64 bits, since 50000 x 50000 would overflow an int. 8000 x 8000 is exactly the
    // limit and passes; at 4 bytes a pixel it takes about 244 MiB, under the allocation limit.
    if (qint64(size.width()) * size.height() > MaxPixels)
        refuse(QStringLiteral("a imagem de %1 x %2 pixels passa de %3 milhões de pixels.")
                   .arg(size.width())
                   .arg(size.height())
                   .arg(MaxPixels / 1000000));
    // The whole image is decoded (straight to the thumbnail's size where the format can).
    reader.setScaledSize(thumbnailSize(size));
    QImage decoded = reader.read();
    if (decoded.isNull())
        refuse(QStringLiteral("a imagem %1 não pôde ser lida (%2).")
                   .arg(mediaType, reader.errorString()));
    // Covers a decoder that hands back another size than the one asked for.
    if (decoded.size() != thumbnailSize(size))
        decoded =
            decoded.scaled(thumbnailSize(size), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The measures are those of the photo itself, not of the thumbnail.
    m_width = size.width();
    m_height = size.height();

    QBuffer out(&m_thumbnail);
    out.open(QIODevice::WriteOnly);
    // This asks whether the pixel format has an alpha channel, not whether some pixel is
    // transparent: an opaque photo with such a channel also gets a PNG.
    const bool alpha = decoded.hasAlphaChannel();
    QImageWriter writer(&out, alpha ? "png" : "jpeg");
    if (!alpha) {
        writer.setQuality(85);
        decoded = decoded.convertToFormat(QImage::Format_RGB32);
    }
    if (!writer.write(decoded))
        throw wire::WireError(
            wire::errc::Internal,
            QStringLiteral("A miniatura da foto não pôde ser feita: %1").arg(writer.errorString()));
}

} // namespace server
