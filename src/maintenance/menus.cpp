// The screen's additions to the base's menus and toolbar, and the yield pop-up.

#include "host/base/abort.h"
#include "host/widgets/hosticons.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/figuras.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partedisponibilidade.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

void TfrmTesteProd::criaMenus()
{
    // Operation menu: one item per page; the base's two come first.
    mnuProduto = addMenuItem(mnuOperacao, QStringLiteral("mnuProduto"),
                             QStringLiteral("&Sobre o Produto"), [this] { mnuProdutoClick(); });
    mnuObservacao = addMenuItem(mnuOperacao, QStringLiteral("mnuObservacao"),
                                QStringLiteral("&Observação"), [this] { mnuObservacaoClick(); });
    mnuCriterio = mnuOperacao->addMenu(QStringLiteral("Critério de &Análise"));
    mnuCriterio->setObjectName(QStringLiteral("mnuCriterio"));
    m_criterios->criaMenus(mnuCriterio);
    for (QAction *item : {mnuProduto, mnuObservacao})
        item->setCheckable(true);
    mnuCriterio->menuAction()->setCheckable(true);

    // Maintenance menu: after the base's items.
    mnuManutencao->addSeparator();
    mnuFiltrar = addMenuItem(
        mnuManutencao, QStringLiteral("mnuFiltrar"), QStringLiteral("Fi&ltrar"),
        [this] { sbtFiltrarClick(); }, QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuManutencao->addSeparator();
    m_disponibilidade->criaItem(mnuManutencao);
    mnuCadAutomatico = addMenuItem(
        mnuManutencao, QStringLiteral("mnuCadAutomatico"),
        QStringLiteral("Ca&dastramento Automático"), [this] { sbtCadAutoClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_A));

    // Toolbar: each button mirrors its menu item.
    sbtFiltrar = addToolButton(QStringLiteral("sbtFiltrar"), QStringLiteral("Filtrar"),
                               host::hostIcon(host::HostIcon::Filtrar));
    sbtCadAuto = addToolButton(QStringLiteral("sbtCadAuto"),
                               QStringLiteral("Cadastramento Automático"), figuras::iconeCadAuto());
    m_disponibilidade->criaBotao();
    const std::pair<QToolButton *, void (TfrmTesteProd::*)()> botoes[] = {
        {sbtFiltrar, &TfrmTesteProd::sbtFiltrarClick},
        {sbtCadAuto, &TfrmTesteProd::sbtCadAutoClick},
    };
    for (const auto &[button, handler] : botoes)
        connect(button, &QToolButton::clicked, this,
                [this, handler] { host::guarded([this, handler] { (this->*handler)(); }); });

    m_disponibilidade->criaMenu();
}
