/*
 * Turns the dataset's rows into chart series in one pass, which moves its cursor to the end, then
 * sorts the points of each series by date. Rows with a zero yield or an invalid date give no
 * point.
 */
#include "yieldchart/seriesrendimento.h"

#include "data/clientdataset.h"
#include "host/dataset/field.h"
#include "wire/datetime.h"

#include <algorithm>

namespace seriesrendimento {

double valor(const QString &tipo, double rendimento)
{
    // A factor of 1.05 becomes 5 and one of 0.85 becomes -15.
    return tipo == u"D" ? rendimento : (rendimento - 1.0) * 100.0;
}

QList<Serie> monta(data::ClientDataSet &rendimentos)
{
    QList<Serie> series;
    if (!rendimentos.isActive())
        return series;
    for (rendimentos.first(); !rendimentos.eof(); rendimentos.next()) {
        const double rendimento = rendimentos.fieldByName(u"VRRENDATUTES").asFloat();
        const QDate data = wire::dateFromDays(rendimentos.fieldByName(u"DTTESTE").asFloat());
        if (rendimento == 0 || !data.isValid())
            continue;
        QString marca = rendimentos.fieldByName(u"NMMARCA").asString();
        if (marca.isEmpty())
            marca = rendimentos.fieldByName(u"CDMARCA").asString();
        // Only the last series is compared, so the rows of one brand must come together.
        if (series.isEmpty() || series.last().marca != marca)
            series.append({marca, {}});
        const QString tipo = rendimentos.fieldByName(u"IDTIPREN").asString();
        series.last().pontos.append({rendimentos.fieldByName(u"NRTESTEPROD").asString(), data,
                                     valor(tipo, rendimento), tipo == u"D",
                                     rendimentos.fieldByName(u"IDMARCAPRTES").asString() == u"S"});
    }
    // The stable sort keeps tests of the same date in row order.
    for (Serie &serie : series)
        std::stable_sort(serie.pontos.begin(), serie.pontos.end(),
                         [](const Ponto &a, const Ponto &b) { return a.data < b.data; });
    return series;
}

} // namespace seriesrendimento
