/*
 * Turns a file, a drop or clipboard content into photo bytes plus a media type. The routes meet in
 * deBytes, which checks the size and recognises the format from the bytes, so a wrong extension or
 * declared type has no effect. It relies on MensErro not returning: the lines after it assume the
 * check passed.
 */
#include "photos/fotoarquivo.h"

#include "host/base/abort.h"
#include "wire/fotofields.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>

namespace fotoarquivo {

namespace {

QString tipoDoFormato(const QByteArray &formato)
{
    if (formato == "jpeg" || formato == "jpg")
        return QStringLiteral("image/jpeg");
    if (formato == "png")
        return QStringLiteral("image/png");
    if (formato == "webp")
        return QStringLiteral("image/webp");
    return {};
}

} // namespace

Foto deBytes(const QByteArray &bytes, const QString &origem)
{
    // A photo of exactly the limit is still taken.
    if (bytes.size() > wire::MaxBytesFoto)
        host::MensErro(QStringLiteral("%1 tem mais de %2 MB: não pode ser incluída como foto.")
                           .arg(origem)
                           .arg(wire::MaxBytesFoto / (1024 * 1024)));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Looks only at the start of the data; the picture is not decoded here.
    const QString tipo = tipoDoFormato(QImageReader::imageFormat(&buffer));
    if (tipo.isEmpty())
        host::MensErro(QStringLiteral("%1 não é uma foto JPEG, PNG ou WebP.").arg(origem));
    return {bytes, tipo};
}

Foto deArquivo(const QString &caminho)
{
    const QString nome = QFileInfo(caminho).fileName();
    QFile arquivo(caminho);
    // Checked before reading, so that an oversized file is not loaded into memory just to be
    // refused.
    if (QFileInfo(caminho).size() > wire::MaxBytesFoto)
        host::MensErro(QStringLiteral("O arquivo %1 tem mais de %2 MB: não pode ser incluído "
                                      "como foto.")
                           .arg(nome)
                           .arg(wire::MaxBytesFoto / (1024 * 1024)));
    if (!arquivo.open(QIODevice::ReadOnly))
        host::MensErro(
            QStringLiteral("O arquivo %1 não pôde ser lido: %2").arg(nome, arquivo.errorString()));
    return deBytes(arquivo.readAll(), QStringLiteral("O arquivo %1").arg(nome));
}

Foto deMime(const QMimeData &mime)
{
    // Encoded bytes are preferred to the decoded picture: they go on as they are, without
    // compressing the image again.
    for (const char *tipo : {"image/jpeg", "image/png", "image/webp"}) {
        if (mime.hasFormat(QLatin1String(tipo)))
            return deBytes(mime.data(QLatin1String(tipo)), QStringLiteral("A imagem colada"));
    }
    if (!mime.hasImage())
        return {};
    const QImage imagem = qvariant_cast<QImage>(mime.imageData());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "png");
    return deBytes(png, QStringLiteral("A imagem colada"));
}

QString filtro()
{
    return QStringLiteral("Fotos (*.jpg *.jpeg *.png *.webp);;Todos os arquivos (*)");
}

} // namespace fotoarquivo
