/*
 * Adds the follow-up commands to the test list and shows in colour how near an approval is to
 * lapsing. Export and the expiring approvals can be reached from both menu and button, and either
 * way ends in the same click method. The commands that need a test read the current record of the
 * form's cdsTesteProd. Row colours and legend take the warning period from the same host setting,
 * so they describe the same rule.
 */
#include "maintenance/parteacompanhamento.h"

#include "data/clientdataset.h"
#include "data/exportacaolista.h"
#include "data/liststream.h"
#include "data/vencimento.h"
#include "expiry/aprovvencunit.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbgridcolumn.h"
#include "host/widgets/hosticons.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/exportacaoteste.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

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
        // The clock face asks for the colour of the state AVencer instead of naming one, so icon
        // and rows agree.
        p.setBrush(data::corVencimento(data::Vencimento::AVencer));
        p.drawEllipse(QRectF(11.5, 11.5, 10, 10));
        // The circle runs from 11.5 to 21.5 on both axes, so its centre is 16.5, where both hands
        // start.
        p.drawLine(QPointF(16.5, 16.5), QPointF(16.5, 13));
        p.drawLine(QPointF(16.5, 16.5), QPointF(19, 16.5));
    });
}

} // namespace

ParteAcompanhamento::ParteAcompanhamento(TfrmTesteProd &tela) : t(tela) {}

// Needs the form's maintenance menu and list page to exist already, since it adds to both.
void ParteAcompanhamento::cria()
{
    t.mnuManutencao->addSeparator();
    mnuAprovVenc =
        t.addMenuItem(t.mnuManutencao, QStringLiteral("mnuAprovVenc"),
                      QStringLiteral("Apr&ovações a Vencer"), [this] { sbtAprovVencClick(); });
    mnuHistorico = t.addMenuItem(
        t.mnuManutencao, QStringLiteral("mnuHistorico"), QStringLiteral("&Histórico"),
        [this] { mnuHistoricoClick(); }, QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuExportar = t.addMenuItem(t.mnuManutencao, QStringLiteral("mnuExportar"),
                                QStringLiteral("E&xportar"), [this] { sbtExportarClick(); });
    sbtAprovVenc = t.addToolButton(QStringLiteral("sbtAprovVenc"),
                                   QStringLiteral("Aprovações a Vencer"), iconeAprovVenc());
    connect(sbtAprovVenc, &QToolButton::clicked, this,
            [this] { host::guarded([this] { sbtAprovVencClick(); }); });

    lblLegenda = new QLabel(t.tshFolhaDados);
    lblLegenda->setObjectName(QStringLiteral("lblLegenda"));
    lblLegenda->setTextFormat(Qt::RichText);
    // The text is set once, with the warning days in force when the page is built.
    lblLegenda->setText(data::legendaVencimento(host::hostConfig().expiryWarningDays));
    // Under the list: the legend, and the list's own command Exportar.
    sbtExportar = host::makeCommandButton(t.tshFolhaDados, QStringLiteral("sbtExportar"),
                                          QStringLiteral("E&xportar"), host::HostIcon::Salvar);
    sbtExportar->setToolTip(QStringLiteral("Exportar"));
    connect(sbtExportar, &QToolButton::clicked, this,
            [this] { host::guarded([this] { sbtExportarClick(); }); });
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblLegenda, 1);
    rodape->addWidget(sbtExportar);
    // Appended to the page's own vertical box, so it lands below what that layout already holds.
    if (auto *layout = qobject_cast<QVBoxLayout *>(t.tshFolhaDados->layout()))
        layout->addLayout(rodape);
}

// Reads the dataset's current record, so it relies on the drawn row being current while the grid
// paints.
void ParteAcompanhamento::pintaVencimento(QPainter *painter, const QRect &rect, QStyle::State state)
{
    if (t.cdsTesteProd->isEmpty())
        return;
    // Worked out again for each cell against today's date, so a repaint after midnight already
    // shows the new day's state.
    const data::Vencimento v =
        data::vencimento(t.cdsTesteProd->fieldByName(u"IDMARCAPRTES").asString(),
                         t.cdsTesteProd->fieldByName(u"DTVALAPRTEST").asDateTime(),
                         QDate::currentDate(), host::hostConfig().expiryWarningDays);
    // The flag cells, which fill their ground first, take the colour as their brush.
    if (const QColor cor = data::pintaVencimento(painter, rect, state, v); cor.isValid())
        painter->setBrush(cor);
}

void ParteAcompanhamento::sbtExportarClick()
{
    // Waits for the end of the list, so that the file holds all its tests and not just those read
    // so far.
    t.lstTesteProd->waitForEnd();
    data::exportaLista(&t, *t.cdsTesteProd, exportacaoteste::colunas(*t.cdsTesteProd, *t.dbgPadrao),
                       QStringLiteral("Exportar Teste de Produto"), QStringLiteral("Testes"));
}

void ParteAcompanhamento::sbtAprovVencClick()
{
    Cli_krd00905::CriaAprovVenc();
}

void ParteAcompanhamento::mnuHistoricoClick()
{
    data::ClientDataSet &d = *t.cdsTesteProd;
    // Without an open list and a current record there is no test number to pass on, so the command
    // does nothing.
    if (!d.isActive() || d.isEmpty())
        return;
    t.abreHistorico(d.fieldByName(u"NRTESTEPROD").asString());
}

bool ParteAcompanhamento::mostraTeste(const QString &nrTeste)
{
    // A test further down may not have been read yet, and locate would miss it; hence the wait
    // before the search. When found, the test is left as the current record.
    t.lstTesteProd->waitForEnd();
    if (!t.cdsTesteProd->isActive() ||
        !t.cdsTesteProd->locate(QStringLiteral("NRTESTEPROD"), nrTeste))
        return false;
    return true;
}
