// The follow-up commands of the list: approvals that expire (the row colours, their legend under
// the list and the screen "Aprovações a Vencer"), and the item of the history of a test.

#include "data/clientdataset.h"
#include "data/exportacaolista.h"
#include "data/liststream.h"
#include "data/vencimento.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbgridcolumn.h"
#include "host/widgets/hosticons.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/exportacaoteste.h"
#include "vencimentos/aprovvencunit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A calendar page with a clock hand: what lapses with time.
QIcon iconeAprovVenc()
{
    return host::commandIcon([](QPainter &p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(2.5, 4.5, 15, 15));
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(2.5, 4.5, 15, 4));
        p.setBrush(data::corVencimento(data::Vencimento::AVencer));
        p.drawEllipse(QRectF(11.5, 11.5, 10, 10));
        p.drawLine(QPointF(16.5, 16.5), QPointF(16.5, 13));
        p.drawLine(QPointF(16.5, 16.5), QPointF(19, 16.5));
    });
}

} // namespace

void TfrmTesteProd::criaAcompanhamento()
{
    mnuManutencao->addSeparator();
    mnuAprovVenc =
        addMenuItem(mnuManutencao, QStringLiteral("mnuAprovVenc"),
                    QStringLiteral("Apr&ovações a Vencer"), [this] { sbtAprovVencClick(); });
    mnuHistorico = addMenuItem(
        mnuManutencao, QStringLiteral("mnuHistorico"), QStringLiteral("&Histórico"),
        [this] { mnuHistoricoClick(); }, QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuExportar = addMenuItem(mnuManutencao, QStringLiteral("mnuExportar"),
                              QStringLiteral("E&xportar"), [this] { sbtExportarClick(); });
    sbtAprovVenc = addToolButton(QStringLiteral("sbtAprovVenc"),
                                 QStringLiteral("Aprovações a Vencer"), iconeAprovVenc());
    connect(sbtAprovVenc, &QToolButton::clicked, this,
            [this] { host::guarded([this] { sbtAprovVencClick(); }); });

    lblLegenda = new QLabel(tshFolhaDados);
    lblLegenda->setObjectName(QStringLiteral("lblLegenda"));
    lblLegenda->setTextFormat(Qt::RichText);
    lblLegenda->setText(data::legendaVencimento(host::hostConfig().expiryWarningDays));
    // Under the list: the legend, and the list's own command Exportar.
    sbtExportar = host::makeCommandButton(tshFolhaDados, QStringLiteral("sbtExportar"),
                                          QStringLiteral("E&xportar"), host::HostIcon::Salvar);
    sbtExportar->setToolTip(QStringLiteral("Exportar"));
    connect(sbtExportar, &QToolButton::clicked, this,
            [this] { host::guarded([this] { sbtExportarClick(); }); });
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblLegenda, 1);
    rodape->addWidget(sbtExportar);
    if (auto *layout = qobject_cast<QVBoxLayout *>(tshFolhaDados->layout()))
        layout->addLayout(rodape);
}

void TfrmTesteProd::pintaVencimento(QPainter *painter, const QRect &rect, QStyle::State state)
{
    if (cdsTesteProd->isEmpty())
        return;
    const data::Vencimento v =
        data::vencimento(cdsTesteProd->fieldByName(u"IDMARCAPRTES").asString(),
                         cdsTesteProd->fieldByName(u"DTVALAPRTEST").asDateTime(),
                         QDate::currentDate(), host::hostConfig().expiryWarningDays);
    // The flag cells, which fill their ground first, take the colour as their brush.
    if (const QColor cor = data::pintaVencimento(painter, rect, state, v); cor.isValid())
        painter->setBrush(cor);
}

void TfrmTesteProd::sbtExportarClick()
{
    lstTesteProd->waitForEnd();
    data::exportaLista(this, *cdsTesteProd, exportacaoteste::colunas(*cdsTesteProd, *dbgPadrao),
                       QStringLiteral("Exportar Teste de Produto"), QStringLiteral("Testes"));
}

void TfrmTesteProd::sbtAprovVencClick()
{
    Cli_krd00905::CriaAprovVenc();
}

bool TfrmTesteProd::mostraTeste(const QString &nrTeste)
{
    lstTesteProd->waitForEnd();
    if (!cdsTesteProd->isActive() || !cdsTesteProd->locate(QStringLiteral("NRTESTEPROD"), nrTeste))
        return false;
    return true;
}
