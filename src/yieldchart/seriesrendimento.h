#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace data {
class ClientDataSet;
}

// The yield of a product's tests as the chart draws it: one series per brand, each point a test
// with a yield. A percentage yield ("P", a factor) is a gain above zero and a loss below, in
// percent; a dilution ("D", 1:N) stands on an axis of its own, as its N. A test without a yield
// (0) has no point.
namespace seriesrendimento {

struct Ponto
{
    QString nrTeste;
    QDate data;
    double valor = 0; // percent, or the N of 1:N
    bool diluicao = false;
    bool aprovado = false;
};

struct Serie
{
    QString marca;       // the brand's name (its code when it has none)
    QList<Ponto> pontos; // by date
};

// From the rows of GetRendProduto (cdsRendProduto), brands in the order the server gave them.
QList<Serie> monta(data::ClientDataSet &rendimentos);
// The value of a stored yield on the chart's axis.
double valor(const QString &tipo, double rendimento);

} // namespace seriesrendimento
