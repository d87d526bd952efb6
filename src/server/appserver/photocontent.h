#pragma once

#include <QByteArray>
#include <QString>

namespace server {

// What the server accepts as a photo: bytes that are an image of the declared media type by their
// header and that decode within a bounded memory, measured and given a thumbnail of at most
// wire::LadoMiniatura pixels on its longer side. Anything else throws wire::WireError("bad-args")
// with a Portuguese message: a file renamed .jpg is not a photo, and a small file that claims an
// enormous size is refused before anything is allocated for it.
class PhotoContent
{
public:
    // The media types taken, each with the image format Qt reads it by.
    static bool known(const QString &mediaType);

    PhotoContent(const QString &mediaType, const QByteArray &image);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // JPEG, or PNG when the photo has transparency.
    const QByteArray &thumbnail() const { return m_thumbnail; }

    // The most pixels a photo may have, and the memory its decoding may take.
    static constexpr qint64 MaxPixels = 64LL * 1000 * 1000;
    static constexpr int AllocationLimitMiB = 320;

private:
    int m_width = 0;
    int m_height = 0;
    QByteArray m_thumbnail;
};

} // namespace server
