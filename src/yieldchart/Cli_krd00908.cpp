/*
 * Shows the yields of a product's tests as a chart and leads from a point to its test. carrega
 * fetches the rows and groups them into m_series; desenha rebuilds the whole chart from m_series
 * and m_atual and notes in m_pontos which points each series holds. Hovering and clicking go
 * through testeDoPonto, which searches those notes. A click changes m_atual and queues another
 * desenha, with no new call to the server.
 */
#include "yieldchart/Cli_krd00908.h"

#include "data/analisedatasets.h"
#include "data/clientdataset.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/showavi.h"
#include "host/widgets/hosticons.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <limits>
#include <utility>

namespace {

// Milliseconds since the epoch, the unit of QDateTimeAxis, at local noon of the day. Two tests of
// one day thus share their x and differ by value only.
qreal emX(const QDate &data)
{
    return qreal(QDateTime(data, QTime(12, 0)).toMSecsSinceEpoch());
}

// Brazilian format with two decimals, the sign turned into a word: -3.5 gives "perda de 3,50%", 0
// gives "ganho de 0,00%", a dilution of 40 gives "diluição 1:40,00".
QString textoValor(const seriesrendimento::Ponto &p)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    if (p.diluicao)
        return QStringLiteral("diluição 1:%1").arg(br.toString(p.valor, 'f', 2));
    return p.valor >= 0 ? QStringLiteral("ganho de %1%").arg(br.toString(p.valor, 'f', 2))
                        : QStringLiteral("perda de %1%").arg(br.toString(-p.valor, 'f', 2));
}

} // namespace

// Only builds the window; the chart stays empty until carrega. net is kept by reference and must
// outlive the dialog, and mostraTeste must hold a function, since a click calls it without a test.
TfrmGrafRend::TfrmGrafRend(QWidget *parent, host::TNetConnection &net,
                           std::function<bool(const QString &)> mostraTeste,
                           const QString &cdProduto, const QString &nmProduto,
                           const QString &nrTesteAtual)
    : QDialog(parent), cdsRendProduto(new data::ClientDataSet(this)), m_net(net),
      m_mostraTeste(std::move(mostraTeste)), m_produto(cdProduto), m_atual(nrTesteAtual)
{
    setObjectName(QStringLiteral("frmGrafRend"));
    setWindowTitle(QStringLiteral("Gráfico de Rendimento - %1").arg(nmProduto));
    data::declareRendProduto(*cdsRendProduto);
    chtRendimento = new QChart;
    chtRendimento->setObjectName(QStringLiteral("chtRendimento"));
    chtRendimento->legend()->setAlignment(Qt::AlignBottom);
    // The view takes ownership of the chart, which was created without a parent.
    chvRendimento = new QChartView(chtRendimento, this);
    chvRendimento->setObjectName(QStringLiteral("chvRendimento"));
    chvRendimento->setRenderHint(QPainter::Antialiasing);
    lblRendimento = new QLabel(this);
    lblRendimento->setObjectName(QStringLiteral("lblRendimento"));
    lblRendimento->setWordWrap(true);
    sbtFechar = host::makeCommandButton(this, QStringLiteral("sbtFechar"),
                                        QStringLiteral("&Fechar"), host::HostIcon::Fechar);
    connect(sbtFechar, &QToolButton::clicked, this, &QDialog::accept);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblRendimento, 1);
    rodape->addWidget(sbtFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chvRendimento, 1);
    layout->addLayout(rodape);
    // Without a screen a size of 1024x768 is assumed. The window takes 900x620 where it fits, less
    // on a small screen: 800x600 available gives 760x540.
    const QRect tela = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(qMin(900, tela.width() - 40), qMin(620, tela.height() - 60));
}

TfrmGrafRend::~TfrmGrafRend() = default;

// The grouped series stay in m_series, so that a new current test can be drawn without asking the
// server again.
void TfrmGrafRend::carrega()
{
    data::loadInto(*cdsRendProduto, data::GetRendProduto(m_net, host::AviLoading, m_produto));
    m_series = seriesrendimento::monta(*cdsRendProduto);
    desenha();
}

void TfrmGrafRend::desenha()
{
    chtRendimento->removeAllSeries();
    for (QAbstractAxis *eixo : chtRendimento->axes())
        chtRendimento->removeAxis(eixo);
    // removeAllSeries has deleted the series whose addresses are the keys here. Old entries would
    // point to nothing, or be taken for a new series at the same address.
    m_pontos.clear();
    m_marcas.clear();

    auto *eixoData = new QDateTimeAxis;
    eixoData->setFormat(QStringLiteral("dd/MM/yyyy"));
    eixoData->setTitleText(QStringLiteral("Data do teste"));
    auto *eixoPerc = new QValueAxis;
    eixoPerc->setTitleText(QStringLiteral("Ganho (+) / perda (-) em %"));
    eixoPerc->setLabelFormat(QStringLiteral("%.0f"));
    auto *eixoDil = new QValueAxis;
    eixoDil->setTitleText(QStringLiteral("Diluição 1:N"));
    eixoDil->setLabelFormat(QStringLiteral("%.1f"));
    chtRendimento->addAxis(eixoData, Qt::AlignBottom);
    chtRendimento->addAxis(eixoPerc, Qt::AlignLeft);

    QDate menor, maior;
    // Starting bounds, widened by the points: the percent axis reaches at least from -10 to 10 and
    // so always shows zero.
    double pMin = -10, pMax = 10, dMax = 1;
    bool diluicoes = false;
    auto *aprovados = new QScatterSeries;
    aprovados->setName(QStringLiteral("Aprovado"));
    aprovados->setMarkerSize(16);
    // No fill, so that the point of the brand's line stays visible inside the ring.
    aprovados->setColor(Qt::transparent);
    aprovados->setBorderColor(QColor(30, 150, 60));
    auto *atual = new QScatterSeries;
    atual->setName(QStringLiteral("Teste atual"));
    atual->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    atual->setMarkerSize(20);
    atual->setColor(Qt::transparent);
    atual->setBorderColor(QColor(210, 30, 30));
    QList<std::pair<QXYSeries *, bool>> marcadores{{aprovados, false}, {atual, false}};
    // The point is noted under the marker series as well, so that hovering or clicking the ring
    // finds a test just as the line's own point does.
    const auto marca = [&](QScatterSeries *serie, const seriesrendimento::Ponto &p, bool direita) {
        serie->append(emX(p.data), p.valor);
        m_pontos[serie].append({QPointF(emX(p.data), p.valor), p});
        for (auto &[s, eixo] : marcadores) {
            if (s == serie)
                eixo = eixo || direita;
        }
    };
    for (const seriesrendimento::Serie &s : m_series) {
        // Percentages and dilutions have different scales, so a brand with both gets two lines,
        // the second named with " (1:N)". A brand with one sort gets one line and one legend
        // entry.
        for (const bool dil : {false, true}) {
            QList<seriesrendimento::Ponto> pontos;
            for (const seriesrendimento::Ponto &p : s.pontos) {
                if (p.diluicao == dil)
                    pontos.append(p);
            }
            if (pontos.isEmpty())
                continue;
            auto *linha = new QLineSeries;
            linha->setName(dil ? s.marca + QStringLiteral(" (1:N)") : s.marca);
            linha->setPointsVisible(true);
            for (const seriesrendimento::Ponto &p : pontos) {
                linha->append(emX(p.data), p.valor);
                m_pontos[linha].append({QPointF(emX(p.data), p.valor), p});
                // Both dates are invalid until the first point sets them; comparing with an
                // invalid date would let it win as the smallest.
                menor = menor.isValid() ? qMin(menor, p.data) : p.data;
                maior = maior.isValid() ? qMax(maior, p.data) : p.data;
                if (dil) {
                    diluicoes = true;
                    dMax = qMax(dMax, p.valor);
                } else {
                    pMin = qMin(pMin, p.valor);
                    pMax = qMax(pMax, p.valor);
                }
            }
            m_marcas.insert(linha, s.marca);
            // Series and axis must both be in the chart before attachAxis can join them. That is
            // why the right axis is added just below, by the first dilution line only: a chart of
            // percentages has none.
            chtRendimento->addSeries(linha);
            linha->attachAxis(eixoData);
            if (dil && !chtRendimento->axes(Qt::Vertical).contains(eixoDil))
                chtRendimento->addAxis(eixoDil, Qt::AlignRight);
            linha->attachAxis(dil ? static_cast<QAbstractAxis *>(eixoDil) : eixoPerc);
            // The two tests are independent: an approved test that is also the current one gets
            // both the ring and the square.
            for (const seriesrendimento::Ponto &p : pontos) {
                if (p.aprovado)
                    marca(aprovados, p, dil);
                if (p.nrTeste == m_atual)
                    marca(atual, p, dil);
            }
        }
    }
    // Both marker series are added even when they hold no point, so the legend names them on each
    // drawing.
    for (const auto &[serie, direita] : marcadores) {
        m_marcas.insert(serie, QString());
        chtRendimento->addSeries(serie);
        serie->attachAxis(eixoData);
        // A marker series sits on one axis: the dilutions' when its points are dilutions only.
        serie->attachAxis(direita && diluicoes ? static_cast<QAbstractAxis *>(eixoDil) : eixoPerc);
    }
    // With no points the axis centres on today. The 15 days on each side also give a single test
    // date a range of some width.
    if (!menor.isValid())
        menor = maior = QDate::currentDate();
    eixoData->setRange(QDateTime(menor.addDays(-15), QTime(0, 0)),
                       QDateTime(maior.addDays(15), QTime(0, 0)));
    // A tenth of the span is left free at both ends: yields from -4 to 25 give bounds -10 and 25,
    // a margin of 3.5 and an axis from -13.5 to 28.5. Dilutions start at 0, and a highest of 4
    // gives 4.6.
    const double folga = (pMax - pMin) * 0.1;
    eixoPerc->setRange(pMin - folga, pMax + folga);
    eixoDil->setRange(0, dMax * 1.15);

    // Connected anew on each drawing, as the old connections went with the deleted series.
    for (auto it = m_pontos.constBegin(); it != m_pontos.constEnd(); ++it) {
        auto *serie = const_cast<QXYSeries *>(it.key());
        connect(serie, &QXYSeries::hovered, this, [this, serie](const QPointF &p, bool sobre) {
            if (sobre)
                QToolTip::showText(QCursor::pos(), dica(serie, p), chvRendimento);
            else
                QToolTip::hideText();
        });
        connect(serie, &QXYSeries::clicked, this, [this, serie](const QPointF &p) {
            host::guarded([&] { pontoClicado(serie, p); });
        });
    }
    // Counted from m_series, because m_pontos holds approved and current tests a second time under
    // their markers.
    int pontos = 0;
    for (const seriesrendimento::Serie &s : m_series)
        pontos += int(s.pontos.size());
    lblRendimento->setText(
        pontos == 0
            ? QStringLiteral("Nenhum teste deste produto tem rendimento informado.")
            : QStringLiteral("%1 testes com rendimento. Percentuais: ganho acima de zero, perda "
                             "abaixo; diluições 1:N no eixo da direita. Clique num ponto para "
                             "ir ao teste.")
                  .arg(pontos));
}

// Adds the distance in days to the distance in value and takes the smallest sum; on a tie the
// earlier point stays. A point 3 days off at the same value counts 3, one of the same day 2 units
// off counts 2 and wins. There is no greatest distance, so the result is empty only for a series
// without noted points.
QString TfrmGrafRend::testeDoPonto(const QXYSeries *serie, const QPointF &ponto) const
{
    // A local copy that must live until the return, since perto points into it.
    const auto lista = m_pontos.value(serie);
    const seriesrendimento::Ponto *perto = nullptr;
    double distancia = std::numeric_limits<double>::max();
    for (const auto &[onde, p] : lista) {
        // The click comes in the chart's values: nearest by date first, then by value.
        const double d = qAbs(onde.x() - ponto.x()) / 86400000.0 + qAbs(onde.y() - ponto.y());
        if (d < distancia) {
            distancia = d;
            perto = &p;
        }
    }
    return perto ? perto->nrTeste : QString();
}

// Looks the test up again in m_series, because a marker series mixes brands and the brand's name
// stands there. The approval brings its own line break, so other tests get four lines without an
// empty fifth.
QString TfrmGrafRend::dica(const QXYSeries *serie, const QPointF &ponto) const
{
    const QString teste = testeDoPonto(serie, ponto);
    for (const seriesrendimento::Serie &s : m_series) {
        for (const seriesrendimento::Ponto &p : s.pontos) {
            if (p.nrTeste == teste)
                return QStringLiteral("Teste %1\n%2\n%3\n%4%5")
                    .arg(teste, p.data.toString(QStringLiteral("dd/MM/yyyy")), s.marca,
                         textoValor(p), p.aprovado ? QStringLiteral("\nAprovado") : QString());
        }
    }
    // An empty text makes QToolTip show nothing.
    return {};
}

void TfrmGrafRend::pontoClicado(const QXYSeries *serie, const QPointF &ponto)
{
    const QString teste = testeDoPonto(serie, ponto);
    if (teste.isEmpty())
        return;
    if (!m_mostraTeste(teste))
        host::MensErro(QStringLiteral("O teste %1 não está na lista filtrada de Teste de Produto.")
                           .arg(teste));
    // Set before the redraw is queued, as desenha places the red square by it. The queued call is
    // bound to this dialog and is dropped if the dialog is destroyed first.
    m_atual = teste;
    // Drawn again once the clicked series is done with its signal: drawing replaces the series.
    QMetaObject::invokeMethod(
        this, [this] { desenha(); }, Qt::QueuedConnection);
}
