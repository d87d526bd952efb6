// The screen's additions to the base's menus and toolbar, and the yield pop-up.

#include "host/base/abort.h"
#include "host/widgets/hosticons.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/figuras.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partedisponibilidade.h"
#include "maintenance/partelista.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

// Items appear in the order in which they are added here, so moving a call moves its entry. The
// base's menus and the part objects (m_criterios, m_lista, m_disponibilidade) must exist
// beforehand, since the actions and buttons are stored in them.
void TfrmTesteProd::criaMenus()
{
    // Operation menu: one item per page; the base's two come first.
    m_paginas.mnuProduto =
        addMenuItem(mnuOperacao, QStringLiteral("mnuProduto"), QStringLiteral("&Sobre o Produto"),
                    [this] { mnuProdutoClick(); });
    m_paginas.mnuObservacao =
        addMenuItem(mnuOperacao, QStringLiteral("mnuObservacao"), QStringLiteral("&Observação"),
                    [this] { mnuObservacaoClick(); });
    m_paginas.mnuCriterio = mnuOperacao->addMenu(QStringLiteral("Critério de &Análise"));
    m_paginas.mnuCriterio->setObjectName(QStringLiteral("mnuCriterio"));
    // The criteria part fills the submenu itself, so the menu has to be created first.
    m_criterios->criaMenus(m_paginas.mnuCriterio);
    for (QAction *item : {m_paginas.mnuProduto, m_paginas.mnuObservacao})
        item->setCheckable(true);
    // A submenu has no action among the items made above; its entry in the parent menu is its
    // menuAction, which is made checkable like the other page items.
    m_paginas.mnuCriterio->menuAction()->setCheckable(true);

    // Maintenance menu: after the base's items.
    mnuManutencao->addSeparator();
    m_lista->mnuFiltrar = addMenuItem(
        mnuManutencao, QStringLiteral("mnuFiltrar"), QStringLiteral("Fi&ltrar"),
        [this] { sbtFiltrarClick(); }, QKeySequence(Qt::CTRL | Qt::Key_L));
    mnuManutencao->addSeparator();
    m_disponibilidade->criaItem(mnuManutencao);
    m_lista->mnuCadAutomatico = addMenuItem(
        mnuManutencao, QStringLiteral("mnuCadAutomatico"),
        QStringLiteral("Ca&dastramento Automático"), [this] { sbtCadAutoClick(); },
        QKeySequence(Qt::CTRL | Qt::Key_A));

    // Toolbar: each button mirrors its menu item.
    m_lista->sbtFiltrar = addToolButton(QStringLiteral("sbtFiltrar"), QStringLiteral("Filtrar"),
                                        host::hostIcon(host::HostIcon::Filtrar));
    m_lista->sbtCadAuto =
        addToolButton(QStringLiteral("sbtCadAuto"), QStringLiteral("Cadastramento Automático"),
                      figuras::iconeCadAuto());
    m_disponibilidade->criaBotao();
    // Pairs each button with the method its menu item also calls, so both routes run the same
    // code. A new button of this kind needs only another row.
    const std::pair<QToolButton *, void (TfrmTesteProd::*)()> botoes[] = {
        {m_lista->sbtFiltrar, &TfrmTesteProd::sbtFiltrarClick},
        {m_lista->sbtCadAuto, &TfrmTesteProd::sbtCadAutoClick},
    };
    // The handler is captured by value because this local table is gone by the time of a click.
    for (const auto &[button, handler] : botoes)
        connect(button, &QToolButton::clicked, this,
                [this, handler] { host::guarded([this, handler] { (this->*handler)(); }); });

    // Runs last, once the menu item and the toolbar button of this part have been created.
    m_disponibilidade->criaMenu();
}
