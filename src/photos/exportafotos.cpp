/*
 * Asks the server for a test's photo list, then for the full image of one listed photo at a time,
 * and writes it to the folder before fetching the next. The run is not undone on failure: files
 * committed before an error stay in the folder.
 */
#include "photos/exportafotos.h"

#include "data/analisedatasets.h"
#include "data/clientdataset.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/showavi.h"
#include "host/dataset/field.h"
#include "wire/fotofields.h"

#include <QDir>
#include <QSaveFile>

namespace {

QString extensao(const QString &tipo)
{
    if (tipo == u"image/png")
        return QStringLiteral("png");
    if (tipo == u"image/webp")
        return QStringLiteral("webp");
    // A type other than PNG or WebP, an empty one included, gets the JPEG extension.
    return QStringLiteral("jpg");
}

} // namespace

int exportaFotos(host::TNetConnection &net, const QStringList &testes, const QString &pasta)
{
    const host::BusyGuard busy(host::AviWorking);
    const QDir destino(pasta);
    int gravadas = 0;
    for (const QString &teste : testes) {
        data::ClientDataSet fotos;
        data::declareFotos(fotos);
        data::loadInto(fotos, data::GetFotosTeste(net, host::AviWorking, teste));
        for (fotos.first(); !fotos.eof(); fotos.next()) {
            // A copy lists its model's photos: they go with the model.
            if (fotos.fieldByName(u"NRTESTEPROD").asString() != teste)
                break;
            const qint64 seq = qint64(fotos.fieldByName(u"NRSEQFOTO").asFloat());
            data::ClientDataSet foto;
            foto.addFields(wire::fotoTesteFields());
            data::loadInto(foto, data::GetFotoTeste(net, host::AviWorking, teste, seq));
            // The sequence is padded to at least two digits, so 3 gives "03" and 123 stays "123".
            const QString nome = QStringLiteral("%1-%2.%3")
                                     .arg(teste)
                                     .arg(seq, 2, 10, QLatin1Char('0'))
                                     .arg(extensao(foto.fieldByName(u"DSTIPOMIDIA").asString()));
            // QSaveFile replaces a file of the same name only at commit, so a failed write leaves
            // the old one whole.
            QSaveFile arquivo(destino.filePath(nome));
            if (!arquivo.open(QIODevice::WriteOnly) ||
                arquivo.write(foto.fieldByName(u"DSIMAGEM").asBytes()) < 0 || !arquivo.commit())
                host::MensErro(QStringLiteral("A foto %1 não pôde ser gravada em %2: %3")
                                   .arg(nome, pasta, arquivo.errorString()));
            ++gravadas;
        }
    }
    return gravadas;
}
