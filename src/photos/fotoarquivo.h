#pragma once

#include <QByteArray>
#include <QString>

class QImage;
class QMimeData;

// A photo on its way in, from a file, a drop or the clipboard: its bytes and its media type, read
// from its content (not its name). Refused through MensErro when it is not a photo the server
// takes or is too big, with the name the user knows it by.
namespace fotoarquivo {

struct Foto
{
    QByteArray bytes;
    QString tipoMidia; // "image/jpeg", "image/png", "image/webp"
};

Foto deBytes(const QByteArray &bytes, const QString &origem);
Foto deArquivo(const QString &caminho);
// The clipboard's or a drop's image: its own JPEG, PNG or WebP bytes where it carries them,
// else the picture as PNG. Empty bytes when it holds no image.
Foto deMime(const QMimeData &mime);
// The file filter of the file dialog.
QString filtro();

} // namespace fotoarquivo
