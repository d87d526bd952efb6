/*
 * Builds the record screen shared by the maintenance forms: toolbar, menus, a list page and a data
 * page, all bound to the data source dtsPadrao. A button or menu item runs its handler inside
 * guarded; the handler acts on the dataset, and the resulting state change comes back through
 * OnStateChange to updateCommands(), which enables what the new state allows. initialize() must
 * follow construction, because until m_created is set a state change reaches only the base's
 * enabling. Activation comes from the MDI subwindow or, for a screen that is itself a window, from
 * its own event.
 */
#include "host/screens/tfrmpadrao.h"

#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/pickers/pesquisa.h"
#include "host/screens/helpwindow.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbgridmodel.h"
#include "host/widgets/dbnavigator.h"
#include "host/widgets/dbtext.h"
#include "host/widgets/hosticons.h"
#include "host/widgets/pagecontrol.h"
#include "host/widgets/tworowlayout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace host {

namespace {

// The standard commands, each a toolbar button sbt<Name> (its hint is the name) and a maintenance
// menu item mnu<Name> that run the handler sbt<Name>Click, with the picture HostIcon::<Name>.
struct Command
{
    const char *caption;
    const char *name;
    HostIcon icon;
    // Pointers to members let one constant table serve every screen: the constructor applies them
    // to its own object to store the button and the item it makes.
    QToolButton *TfrmPadrao::*button;
    QAction *TfrmPadrao::*item;
    void (TfrmPadrao::*handler)();
};

// KRD_COMMAND(Incluir, "&Incluir") yields the name "Incluir", HostIcon::Incluir and pointers to
// sbtIncluir, mnuIncluir and sbtIncluirClick. The caption is only marked for translation here;
// tr() translates it in the constructor.
#define KRD_COMMAND(Name, caption)                                                                 \
    Command                                                                                        \
    {                                                                                              \
        QT_TRANSLATE_NOOP("host::TfrmPadrao", caption), #Name, HostIcon::Name,                     \
            &TfrmPadrao::sbt##Name, &TfrmPadrao::mnu##Name, &TfrmPadrao::sbt##Name##Click          \
    }

// The order is that of the toolbar and of the menu. addToolButton() relies on there being eight
// entries.
const Command commands[] = {
    KRD_COMMAND(Incluir, "&Incluir"),     KRD_COMMAND(Alterar, "&Alterar"),
    KRD_COMMAND(Excluir, "&Excluir"),     KRD_COMMAND(Procurar, "&Procurar"),
    KRD_COMMAND(Verificar, "&Verificar"), KRD_COMMAND(Confirmar, "&Confirmar"),
    KRD_COMMAND(Cancelar, "Ca&ncelar"),   KRD_COMMAND(Imprimir, "I&mprimir"),
};

#undef KRD_COMMAND

} // namespace

TfrmPadrao::TfrmPadrao(QWidget *parent)
    : QWidget(parent), msgMensagensPadroes(host::msgMensagensPadroes())
{
    setObjectName(QStringLiteral("frmPadrao"));
    dtsPadrao = new DataSource(this);
    dtsPadrao->setObjectName(QStringLiteral("dtsPadrao"));

    // Toolbar: the standard commands, the screen's own, the navigator panel, the screen code;
    // the navigator and the code go under the commands where the display is too narrow for both.
    pnlBotoes = new QWidget(this);
    pnlBotoes->setObjectName(QStringLiteral("pnlBotoes"));
    auto *toolRows = new TwoRowLayout(pnlBotoes);
    toolRows->setContentsMargins(4, 2, 4, 2);
    toolRows->setSpacing(8);
    m_toolLayout = new QHBoxLayout;
    m_toolLayout->setContentsMargins(0, 0, 0, 0);
    m_toolLayout->setSpacing(1);
    auto *navigatorRow = new QHBoxLayout;
    navigatorRow->setContentsMargins(0, 0, 0, 0);
    navigatorRow->setSpacing(8);
    toolRows->setParts(m_toolLayout, navigatorRow);
    // The buttons must exist before the menu loop further down, which connects each of them to its
    // handler.
    for (const Command &command : commands)
        this->*command.button = makeButton(QStringLiteral("sbt") + QLatin1String(command.name),
                                           tr(command.name), hostIcon(command.icon));
    // Later buttons are inserted at m_toolInsert, before this stretch, and so stay beside the
    // commands.
    m_toolLayout->addStretch(1);

    pnlNavegador = new QWidget(pnlBotoes);
    pnlNavegador->setObjectName(QStringLiteral("pnlNavegador"));
    auto *navigatorLayout = new QHBoxLayout(pnlNavegador);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    dbnPadrao = new TDBNavigator(pnlNavegador);
    dbnPadrao->setObjectName(QStringLiteral("dbnPadrao"));
    dbnPadrao->setDataSource(dtsPadrao);
    dbtNome = new TDBText(pnlNavegador);
    dbtNome->setObjectName(QStringLiteral("dbtNome"));
    dbtNome->setDataSource(dtsPadrao);
    // The caption takes the room the toolbar leaves, in as many lines as it needs.
    dbtNome->setMinimumWidth(160);
    dbtNome->setWordWrap(true);
    QFont bold = dbtNome->font();
    bold.setBold(true);
    dbtNome->setFont(bold);
    navigatorLayout->addWidget(dbnPadrao);
    navigatorLayout->addWidget(dbtNome, 1);
    navigatorRow->addWidget(pnlNavegador, 1);
    lblCodigo = new QLabel(pnlBotoes);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblCodigo->setFrameShape(QFrame::StyledPanel);
    lblCodigo->setMargin(2);
    navigatorRow->addWidget(lblCodigo);
    installHelpKey(this, [this] { return m_helpContext; });

    // Menus.
    mnuPadrao = new QMenuBar(this);
    mnuPadrao->setObjectName(QStringLiteral("mnuPadrao"));
    mnuManutencao = mnuPadrao->addMenu(tr("&Manutenção"));
    mnuManutencao->setObjectName(QStringLiteral("mnuManutencao"));
    for (const Command &command : commands)
        this->*command.item =
            makeCommand(mnuManutencao, QStringLiteral("mnu") + QLatin1String(command.name),
                        tr(command.caption), this->*command.button, command.handler);
    mnuOperacao = mnuPadrao->addMenu(tr("&Operação"));
    mnuOperacao->setObjectName(QStringLiteral("mnuOperacao"));
    mnuFolhaDados = addMenuItem(mnuOperacao, QStringLiteral("mnuFolhaDados"), tr("&Lista"),
                                [this] { mnuFolhaDadosClick(); });
    mnuFormulario = addMenuItem(mnuOperacao, QStringLiteral("mnuFormulario"), tr("&Formulário"),
                                [this] { mnuFormularioClick(); });
    mnuFolhaDados->setCheckable(true);
    mnuFormulario->setCheckable(true);
    mnuFolhaDados->setChecked(true);

    // Pages.
    pgcPadrao = new TPageControl(this);
    pgcPadrao->setObjectName(QStringLiteral("pgcPadrao"));
    tshFolhaDados = addPage(QStringLiteral("tshFolhaDados"), tr("Lista"));
    tshFormulario = addPage(QStringLiteral("tshFormulario"), tr("Dados"));
    dbgPadrao = new TDBGrid(tshFolhaDados);
    dbgPadrao->setObjectName(QStringLiteral("dbgPadrao"));
    dbgPadrao->setReadOnly(true);
    dbgPadrao->setRowSelect(true);
    dbgPadrao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPadrao->setDataSource(dtsPadrao);
    auto *listLayout = new QVBoxLayout(tshFolhaDados);
    listLayout->setContentsMargins(2, 2, 2, 2);
    listLayout->addWidget(dbgPadrao);
    connect(pgcPadrao, &TPageControl::pageChanged, this,
            [this] { guarded([this] { pgcPadraoChange(); }); });
    // A double click on the list opens the record on the data page.
    connect(dbgPadrao, &QAbstractItemView::doubleClicked, this, [this] {
        // Opens the record only where the menu could: disabling either the item or the page also
        // turns off the double click.
        if (mnuFormulario->isEnabled() && pgcPadrao->isPageEnabled(tshFormulario))
            guarded([this] { mnuFormularioClick(); });
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mnuPadrao);
    layout->addWidget(pnlBotoes);
    layout->addWidget(pgcPadrao, 1);

    // What a state change of the record throws goes on to the command that changed it. Before
    // FormCreate the screen's own parts may not exist yet: only the base's enabling runs.
    dtsPadrao->OnStateChange = [this](DataSource &) {
        if (m_created)
            dtsPadraoStateChange();
        else
            updateCommands();
    };
    // The filter sits on the application, so eventFilter() is called for events of other screens
    // too and has to pick out its own.
    qApp->installEventFilter(this);
    updateCommands();
}

TfrmPadrao::~TfrmPadrao()
{
    // The children (data sources, datasets, bound controls) are destroyed after this, by
    // ~QWidget; what they report as they go (a bound edit shown again as its data source goes,
    // and that edit's change) must reach no handler of a screen that is no longer whole.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    dtsPadrao->OnStateChange = nullptr;
    qApp->removeEventFilter(this);
}

QToolButton *TfrmPadrao::makeButton(const QString &name, const QString &hint, const QIcon &icon)
{
    auto *button = new QToolButton(pnlBotoes);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    // A click leaves the focus where it is, so a field being edited does not lose it to the
    // toolbar.
    button->setFocusPolicy(Qt::NoFocus);
    m_toolLayout->insertWidget(m_toolInsert++, button);
    return button;
}

QToolButton *TfrmPadrao::addToolButton(const QString &name, const QString &hint, const QIcon &icon)
{
    // Index 8 lies just past the standard buttons. The first button of the screen's own puts a gap
    // there and lands at index 9; the next goes to 10 with no second gap.
    if (m_toolInsert == 8)
        m_toolLayout->insertSpacing(m_toolInsert++, 8);
    return makeButton(name, hint, icon);
}

QAction *TfrmPadrao::makeCommand(QMenu *menu, const QString &name, const QString &caption,
                                 QToolButton *button, void (TfrmPadrao::*handler)())
{
    // addMenuItem() wraps the item's handler in guarded, while the button's connection below does
    // so itself. Calling through the member pointer reaches a screen's override of the handler.
    QAction *item = addMenuItem(menu, name, caption, [this, handler] { (this->*handler)(); });
    connect(button, &QToolButton::clicked, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    return item;
}

QAction *TfrmPadrao::addMenuItem(QMenu *menu, const QString &name, const QString &caption,
                                 std::function<void()> handler, const QKeySequence &shortcut)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    if (!shortcut.isEmpty()) {
        item->setShortcut(shortcut);
        // The screen's window is an MDI child: its shortcuts work while it is active.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // With this shortcut context the keys work for the widgets that own the action, so the
        // screen must own it as well as the menu.
        addAction(item);
    }
    connect(item, &QAction::triggered, this, [handler = std::move(handler)] { guarded(handler); });
    return item;
}

QWidget *TfrmPadrao::addPage(const QString &name, const QString &caption)
{
    auto *page = new QWidget(pgcPadrao);
    page->setObjectName(name);
    pgcPadrao->addTab(page, caption);
    return page;
}

void TfrmPadrao::enableCommand(QAction *menuItem, QToolButton *button, bool enabled)
{
    if (menuItem)
        menuItem->setEnabled(enabled);
    // The button copies what the item reports, which can differ from the request: an item in a
    // disabled action group stays disabled. Either pointer may be null.
    if (button)
        button->setEnabled(menuItem ? menuItem->isEnabled() : enabled);
}

QString TfrmPadrao::screenCode() const
{
    return lblCodigo->text();
}

void TfrmPadrao::setScreenCode(const QString &code)
{
    lblCodigo->setText(code);
}

DataSet *TfrmPadrao::dataSet() const
{
    return dtsPadrao->dataSet();
}

// ---- lifetime

void TfrmPadrao::initialize()
{
    if (m_created)
        return;
    // Set before FormCreate, so state changes caused there already go to dtsPadraoStateChange().
    m_created = true;
    FormCreate();
}

void TfrmPadrao::activate()
{
    FormActivate();
}

void TfrmPadrao::watchSubWindow()
{
    // Drops the link to the former subwindow first; otherwise a screen moved to another one would
    // still be activated by the old.
    disconnect(m_subWindowState);
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub)
        return;
    m_subWindowState = connect(sub, &QMdiSubWindow::windowStateChanged, this,
                               [this](Qt::WindowStates before, Qt::WindowStates now) {
                                   // Only the step from inactive to active counts. Maximizing a
                                   // window that is already active changes its state but does not
                                   // run FormActivate again.
                                   if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
                                       guarded([this] { FormActivate(); });
                               });
}

void TfrmPadrao::fitSubWindow()
{
    // A screen made for a larger display opens within the MDI area of a small one, so its
    // toolbar (commands, navigator, screen code) stays in sight; its pages scroll.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMaximized() || sub->isMinimized())
        return;
    const QSize room = area->viewport()->size();
    if (sub->width() <= room.width() && sub->height() <= room.height())
        return;
    // In an area of 800x500, a 1000x450 window at (40, 30) becomes 800x450. Its x is min(40, 0) =
    // 0 and its y min(30, 50) = 30, so it ends wholly inside.
    sub->resize(sub->size().boundedTo(room));
    sub->move(qMin(sub->x(), room.width() - sub->width()),
              qMin(sub->y(), room.height() - sub->height()));
}

bool TfrmPadrao::event(QEvent *event)
{
    // ParentChange tells that the screen entered or left a subwindow. WindowActivate counts only
    // for a screen that is its own window, as watchSubWindow() covers the MDI case.
    if (event->type() == QEvent::ParentChange)
        watchSubWindow();
    else if (event->type() == QEvent::Show)
        fitSubWindow();
    else if (event->type() == QEvent::WindowActivate && isWindow())
        guarded([this] { FormActivate(); });
    return QWidget::event(event);
}

bool TfrmPadrao::eventFilter(QObject *watched, QEvent *event)
{
    // The screen sees a key before its focused control does (key preview).
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *target = static_cast<QWidget *>(watched);
        const bool ours = target == this || isAncestorOf(target);
        const QWidget *focus = QApplication::focusWidget();
        // A key the focused control ignores travels on to its parents and passes this filter again
        // for each. Accepting only the focused widget, or the screen itself when nothing has the
        // focus, keeps FormKeyDown to one call per key.
        if (ours && (target == focus || (!focus && target == this))) {
            auto *keyEvent = static_cast<QKeyEvent *>(event);
            int key = keyEvent->key();
            // The handler gets the key by reference and swallows it by setting it to 0. A handler
            // that fails swallows it as well.
            if (!guarded([&] { FormKeyDown(key, keyEvent->modifiers()); }) || key == 0)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmPadrao::closeEvent(QCloseEvent *event)
{
    bool closing = true;
    CloseAction action = CloseAction::Free;
    const bool ran = guarded([&] {
        DataSet *d = dataSet();
        if (d && d->isEditing()) {
            // Any answer but yes keeps the screen open and leaves the edit untouched.
            if (msgMensagensPadroes.ShowMsg(QStringLiteral("Fechar_Alt"),
                                            MessageKind::DestructiveConfirmation) != mrYes) {
                closing = false;
                return;
            }
            // The edit is dropped before FormClose, so that handler no longer finds it pending.
            d->cancel();
        }
        FormClose(action);
    });
    if (!ran || !closing || action == CloseAction::None) {
        event->ignore();
        return;
    }
    if (action == CloseAction::Minimize) {
        // The close is refused, since accepting it would hide the window instead of leaving it
        // minimized.
        event->ignore();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->showMinimized();
        else
            showMinimized();
        return;
    }
    // Written on every accepted close, so a screen that chooses Hide is kept even if the attribute
    // was set before. Qt reads it after this event returns.
    setAttribute(Qt::WA_DeleteOnClose, action == CloseAction::Free);
    event->accept();
}

// ---- handlers

void TfrmPadrao::FormCreate()
{
    pgcPadrao->setActivePage(tshFolhaDados);
    updateCommands();
}

void TfrmPadrao::FormActivate() {}

void TfrmPadrao::FormClose(CloseAction &action)
{
    action = CloseAction::Free;
}

void TfrmPadrao::FormKeyDown(int &, Qt::KeyboardModifiers) {}

void TfrmPadrao::pgcPadraoChange()
{
    mnuFolhaDados->setChecked(pgcPadrao->activePage() == tshFolhaDados);
    mnuFormulario->setChecked(pgcPadrao->activePage() == tshFormulario);
    // Returning to the list puts the keyboard on the grid, ready to move through the rows.
    if (pgcPadrao->activePage() == tshFolhaDados)
        dbgPadrao->setFocus(Qt::OtherFocusReason);
}

void TfrmPadrao::dtsPadraoStateChange()
{
    updateCommands();
}

void TfrmPadrao::updateCommands()
{
    const DataSet *d = dataSet();
    const DataSetState state = dtsPadrao->state();
    const bool browse = state == DataSetState::Browse;
    const bool editing = state == DataSetState::Edit || state == DataSetState::Insert;
    // Tests for a dataset and for its being active before asking whether it is empty. In Browse
    // with no rows Incluir, Verificar and Imprimir are enabled; in Edit or Insert only Confirmar
    // and Cancelar; in an inactive state only Imprimir.
    const bool rows = d && d->isActive() && !d->isEmpty();
    enableCommand(mnuIncluir, sbtIncluir, browse);
    enableCommand(mnuAlterar, sbtAlterar, browse && rows);
    enableCommand(mnuExcluir, sbtExcluir, browse && rows);
    enableCommand(mnuProcurar, sbtProcurar, browse && rows);
    enableCommand(mnuVerificar, sbtVerificar, browse);
    enableCommand(mnuConfirmar, sbtConfirmar, editing);
    enableCommand(mnuCancelar, sbtCancelar, editing);
    enableCommand(mnuImprimir, sbtImprimir, !editing);
    // Locked outside Browse, so the navigator cannot leave a record that is being edited.
    dbnPadrao->setEnabled(browse);
}

void TfrmPadrao::sbtIncluirClick()
{
    DataSet *d = dataSet();
    // The handlers test the state again although updateCommands() disables their buttons, because
    // a screen can also call them directly. In the wrong state the call does nothing.
    if (d && d->state() == DataSetState::Browse)
        d->append();
}

void TfrmPadrao::sbtAlterarClick()
{
    DataSet *d = dataSet();
    if (d && d->state() == DataSetState::Browse && !d->isEmpty())
        d->edit();
}

void TfrmPadrao::sbtExcluirClick()
{
    DataSet *d = dataSet();
    if (!d || d->state() != DataSetState::Browse || d->isEmpty())
        return;
    // Nothing is deleted unless the answer is yes.
    if (msgMensagensPadroes.ShowMsg(QStringLiteral("Excl"), MessageKind::DestructiveConfirmation) ==
        mrYes)
        d->deleteRecord();
}

void TfrmPadrao::sbtProcurarClick()
{
    DataSet *d = dataSet();
    if (d && d->state() == DataSetState::Browse && !d->isEmpty())
        Procura(d);
}

void TfrmPadrao::sbtVerificarClick()
{
    // The base's refresh shows the rows again from the dataset, on the same record.
    dbgPadrao->gridModel()->reset();
    dbgPadrao->viewport()->update();
}

void TfrmPadrao::sbtConfirmarClick()
{
    DataSet *d = dataSet();
    // A post that throws is reported by the guarded wrapper of the button or menu item.
    if (d && d->isEditing())
        d->post();
}

void TfrmPadrao::sbtCancelarClick()
{
    DataSet *d = dataSet();
    if (!d || !d->isEditing())
        return;
    // Asks before the typed changes are lost, as closeEvent() does with a message of its own.
    if (msgMensagensPadroes.ShowMsg(QStringLiteral("Canc"), MessageKind::DestructiveConfirmation) ==
        mrYes)
        d->cancel();
}

void TfrmPadrao::sbtImprimirClick()
{
    // The base screen has no report of its own: a screen that prints overrides this.
}

void TfrmPadrao::mnuFolhaDadosClick()
{
    pgcPadrao->setActivePage(tshFolhaDados);
    // A checkable item toggles itself when clicked, so choosing the page already shown would
    // untick it; this call sets both ticks from the active page.
    pgcPadraoChange();
}

void TfrmPadrao::mnuFormularioClick()
{
    pgcPadrao->setActivePage(tshFormulario);
    pgcPadraoChange();
}

} // namespace host
