// The history of any test by its number (a field under the list: tests out of the list and
// deleted ones have theirs too), and the search across the history of every test.

#include "history/histtesteunit.h"
#include "host/base/abort.h"
#include "host/widgets/hosticons.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/parteacompanhamento.h"
#include "wire/fieldlists.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

void TfrmTesteProd::criaHistoricoBusca()
{
    m_acompanhamento->mnuPesqHistorico =
        addMenuItem(mnuManutencao, QStringLiteral("mnuPesqHistorico"),
                    QStringLiteral("Pes&quisar no Histórico"), [this] { mnuPesqHistoricoClick(); });
    // Beside the item of the current test's history.
    mnuManutencao->removeAction(m_acompanhamento->mnuPesqHistorico);
    mnuManutencao->insertAction(m_acompanhamento->mnuExportar, m_acompanhamento->mnuPesqHistorico);
    auto *rotulo = new QLabel(QStringLiteral("Histórico do teste &nº"), tshFolhaDados);
    rotulo->setObjectName(QStringLiteral("lblNrHistorico"));
    m_acompanhamento->edtNrHistorico = new QLineEdit(tshFolhaDados);
    m_acompanhamento->edtNrHistorico->setObjectName(QStringLiteral("edtNrHistorico"));
    m_acompanhamento->edtNrHistorico->setMaxLength(10);
    m_acompanhamento->edtNrHistorico->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,10}")), m_acompanhamento->edtNrHistorico));
    m_acompanhamento->edtNrHistorico->setFixedWidth(
        m_acompanhamento->edtNrHistorico->fontMetrics().horizontalAdvance(
            QStringLiteral("0000000000")) +
        16);
    rotulo->setBuddy(m_acompanhamento->edtNrHistorico);
    m_acompanhamento->sbtHistNumero =
        host::makeCommandButton(tshFolhaDados, QStringLiteral("sbtHistNumero"),
                                QStringLiteral("Abrir"), host::HostIcon::Procurar);
    m_acompanhamento->sbtHistNumero->setToolTip(QStringLiteral("Histórico do teste deste número"));
    connect(m_acompanhamento->sbtHistNumero, &QToolButton::clicked, this,
            [this] { host::guarded([this] { sbtHistNumeroClick(); }); });
    connect(m_acompanhamento->edtNrHistorico, &QLineEdit::returnPressed, this,
            [this] { host::guarded([this] { sbtHistNumeroClick(); }); });
    // In the list's foot, before its command Exportar.
    auto *pagina = qobject_cast<QVBoxLayout *>(tshFolhaDados->layout());
    QLayoutItem *pe = pagina && pagina->count() > 0 ? pagina->itemAt(pagina->count() - 1) : nullptr;
    auto *rodape = pe ? qobject_cast<QHBoxLayout *>(pe->layout()) : nullptr;
    if (!rodape) {
        rodape = new QHBoxLayout;
        if (pagina)
            pagina->addLayout(rodape);
    }
    // The legend gives way to the field in a narrow window: it wraps instead of widening the foot.
    m_acompanhamento->lblLegenda->setWordWrap(true);
    const int antes = std::max(0, rodape->indexOf(m_acompanhamento->sbtExportar));
    rodape->insertWidget(antes, rotulo);
    rodape->insertWidget(antes + 1, m_acompanhamento->edtNrHistorico);
    rodape->insertWidget(antes + 2, m_acompanhamento->sbtHistNumero);
    rodape->insertSpacing(antes + 3, 12);
}

void TfrmTesteProd::sbtHistNumeroClick()
{
    const QString digitado = m_acompanhamento->edtNrHistorico->text().trimmed();
    if (digitado.isEmpty()) {
        m_acompanhamento->edtNrHistorico->setFocus();
        host::MensErro(QStringLiteral("Informe o número do teste."));
    }
    // Numbers are ten digits, zero-padded: "42" is test 0000000042.
    abreHistorico(digitado.rightJustified(10, u'0'));
}

void TfrmTesteProd::mnuPesqHistoricoClick()
{
    // Every field the history writes down: the test's own columns (the names and the supplier's
    // registration are shown from their tables, never stored with it) and its detail data.
    QList<std::pair<QString, QString>> campos;
    for (const wire::FieldSpec &campo : wire::testeProdFields()) {
        if (!wire::testeProdJoinedFields().contains(campo.name))
            campos.append({QStringLiteral("TESTEPROD"), campo.name});
    }
    const char *const detalhes[][2] = {
        {"OBSTESTPROD", "DSOBSTEST"}, {"CUSBENTEST", "DSCUSBENTEST"}, {"TPPRATTEST", "CDTIPOPRAT"},
        {"MARCTESTPR", "CDMARCA"},    {"PZNMARPROD", "IDAPRMARPRO"},  {"PZNMARPROD", "DTVALAPROVA"},
    };
    for (const auto &[tabela, campo] : detalhes)
        campos.append({QString::fromLatin1(tabela), QString::fromLatin1(campo)});
    Cli_krd00906::CriaPesqHist(
        {[this](const QString &tabela, const QString &campo) {
             return rotuloHistorico(tabela, campo);
         },
         [this](const QString &tabela, const QString &campo, const QString &valor,
                const QString &tipo) { return valorHistorico(tabela, campo, valor, tipo); }},
        campos);
}
