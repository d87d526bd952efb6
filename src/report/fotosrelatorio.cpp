#include "report/fotosrelatorio.h"

#include "data/analisedatasets.h"
#include "data/clientdataset.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/showavi.h"
#include "host/dataset/field.h"

void incluiFotosRelatorio(host::ReportDocument &document, host::TNetConnection &net)
{
    qsizetype coluna = -1;
    for (qsizetype c = 0; c < document.columns.size(); ++c) {
        if (document.columns[c].field.compare(u"NRTESTEPROD", Qt::CaseInsensitive) == 0)
            coluna = c;
    }
    if (coluna < 0)
        return;
    const host::BusyGuard busy(host::AviLoading);
    QList<host::ReportDocument::Line> linhas;
    for (const host::ReportDocument::Line &linha : std::as_const(document.lines)) {
        linhas.append(linha);
        if (linha.groupHeading || coluna >= linha.cells.size())
            continue;
        // The thumbnails print a photo a few centimetres wide well enough, and come for all the
        // test's photos in one small answer: the full images would be a call and megabytes each.
        data::ClientDataSet fotos;
        data::declareFotos(fotos);
        data::loadInto(fotos,
                       data::GetFotosTeste(net, host::AviLoading, linha.cells[coluna].trimmed()));
        host::ReportDocument::Line fila;
        for (fotos.first(); !fotos.eof(); fotos.next()) {
            fila.pictures.append({QImage::fromData(fotos.fieldByName(u"DSMINIATURA").asBytes()),
                                  fotos.fieldByName(u"DSLEGENDA").asString()});
            if (fila.pictures.size() == 2) {
                linhas.append(fila);
                fila.pictures.clear();
            }
        }
        if (!fila.pictures.isEmpty())
            linhas.append(fila);
    }
    document.lines = linhas;
}
