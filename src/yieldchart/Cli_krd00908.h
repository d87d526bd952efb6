#pragma once

#include "yieldchart/seriesrendimento.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QLabel;
class QToolButton;
class QChart;
class QChartView;
class QDateTimeAxis;
class QScatterSeries;
class QValueAxis;
class QXYSeries;

namespace data {
class ClientDataSet;
}
namespace host {
class TNetConnection;
}

// "Gráfico de Rendimento" (KRD00908): the yield of every test of the current test's product over
// the test dates, from the server (GetRendProduto), a line per brand. Gains and losses in percent
// on the left axis (above and below zero), dilutions 1:N on the right axis; approved tests ringed
// in green, the current test marked in red. Hovering a point names its test, date, brand and
// value; clicking it makes that test the maintenance screen's current one (mostraTeste: false
// when the list there does not hold it).
class TfrmGrafRend : public QDialog
{
    Q_OBJECT

public:
    TfrmGrafRend(QWidget *parent, host::TNetConnection &net,
                 std::function<bool(const QString &)> mostraTeste, const QString &cdProduto,
                 const QString &nmProduto, const QString &nrTesteAtual);
    ~TfrmGrafRend() override;

    // Asks the server and draws.
    void carrega();
    // The test of a point of a series, clicked or hovered; empty for none.
    QString testeDoPonto(const QXYSeries *serie, const QPointF &ponto) const;
    // A click on a point: its test becomes the current one.
    void pontoClicado(const QXYSeries *serie, const QPointF &ponto);
    // The text hovering the point shows.
    QString dica(const QXYSeries *serie, const QPointF &ponto) const;
    const QString &testeAtual() const { return m_atual; }
    const QList<seriesrendimento::Serie> &series() const { return m_series; }

    data::ClientDataSet *cdsRendProduto;
    QChart *chtRendimento;
    QChartView *chvRendimento;
    QLabel *lblRendimento;
    QToolButton *sbtFechar;

private:
    void desenha();

    host::TNetConnection &m_net;
    std::function<bool(const QString &)> m_mostraTeste;
    QString m_produto;
    QString m_atual;
    QList<seriesrendimento::Serie> m_series;
    // Each drawn series' points, by their x and y, to their test.
    QHash<const QXYSeries *, QList<std::pair<QPointF, seriesrendimento::Ponto>>> m_pontos;
    QHash<const QXYSeries *, QString> m_marcas;
};
