#include "hostwindow.h"

#include "host/base/hostconfig.h"
#include "host/base/mainwindow.h"
#include "host/base/prompter.h"
#include "host/net/loginsession.h"
#include "host/net/serverlist.h"
#include "shortenabletext.h"
#include "wire/databaseerror.h"
#include "wire/databaseurl.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>

namespace {

// The database as the status bar names it: whole, and in a short form (the kind and the last
// part of its name) for a narrow window.
std::pair<QString, QString> databaseText(const QString &url)
{
    try {
        const wire::DatabaseUrl parsed = wire::DatabaseUrl::parse(url);
        return {parsed.describe(),
                QStringLiteral("%1 \"%2\"")
                    .arg(wire::kindName(parsed.kind), QFileInfo(parsed.database).fileName())};
    } catch (const wire::DatabaseError &) {
        return {QStringLiteral("(endereço inválido)"), QStringLiteral("(endereço inválido)")};
    }
}

const QSize PreferredSize(1024, 700);

QLabel *statusField(const QString &text, const QString &tip)
{
    auto *label = new QLabel(text);
    label->setToolTip(tip);
    label->setContentsMargins(6, 0, 6, 0);
    return label;
}

} // namespace

HostWindow::HostWindow(const QString &moduleFile, QWidget *parent)
    : QMainWindow(parent), m_mdiArea(new QMdiArea(this)), m_module(moduleFile)
{
    setObjectName(QStringLiteral("HostWindow"));
    // No title of its own: the system shows the application's name, after the screen's caption
    // while a screen is maximized, so the name is never there twice.
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    createMenus();
    createStatusBar();
    // 1024x700, but never past what the display has room for (a 640x480 one, say).
    QSize size = PreferredSize;
    if (const QScreen *display = screen())
        size = size.boundedTo(display->availableSize());
    resize(size);
    // The module's screens open in this window's MDI area.
    host::setMainWindow(this);
}

void HostWindow::showOnDisplay()
{
    // Room for a title bar and a border of the window manager's beside the window itself.
    const QSize frame(16, 48);
    const QScreen *display = screen();
    const QSize room = display ? display->availableSize() : PreferredSize + frame;
    if (room.width() < PreferredSize.width() + frame.width() ||
        room.height() < PreferredSize.height() + frame.height())
        showMaximized();
    else
        show();
}

bool HostWindow::openModule()
{
    return m_module.runIniProc();
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    m_mdiArea->closeAllSubWindows();
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
    // A closed window is only hidden until its release: one still shown refused to close.
    if (std::any_of(windows.cbegin(), windows.cend(), [](QWidget *w) { return w->isVisible(); })) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void HostWindow::createMenus()
{
    QMenu *system = menuBar()->addMenu(QStringLiteral("&Sistema"));
    QAction *quit = system->addAction(QStringLiteral("&Sair"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *quality = menuBar()->addMenu(QStringLiteral("&Qualidade"));
    QAction *module =
        quality->addAction(QStringLiteral("Teste de &Produto"), this, &HostWindow::openModule);
    module->setObjectName(QStringLiteral("actTesteProd"));
    module->setStatusTip(QStringLiteral("Cadastro e consulta dos testes de produto (KRD00900)"));

    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Janela"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, &HostWindow::fillWindowMenu);
    fillWindowMenu();

    QMenu *help = menuBar()->addMenu(QStringLiteral("A&juda"));
    help->addAction(QStringLiteral("&Sobre"), this, &HostWindow::showAbout);
}

void HostWindow::fillWindowMenu()
{
    m_windowMenu->clear();
    m_windowMenu->addAction(QStringLiteral("&Cascata"), m_mdiArea, &QMdiArea::cascadeSubWindows);
    m_windowMenu->addAction(QStringLiteral("&Lado a lado"), m_mdiArea, &QMdiArea::tileSubWindows);
    m_windowMenu->addAction(QStringLiteral("&Fechar todas"), m_mdiArea,
                            &QMdiArea::closeAllSubWindows);
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    m_windowMenu->addSeparator();
    auto *group = new QActionGroup(m_windowMenu);
    for (QMdiSubWindow *window : windows) {
        QAction *action = m_windowMenu->addAction(window->windowTitle());
        action->setCheckable(true);
        action->setChecked(window == m_mdiArea->activeSubWindow());
        action->setActionGroup(group);
        connect(action, &QAction::triggered, m_mdiArea,
                [this, window] { m_mdiArea->setActiveSubWindow(window); });
    }
}

void HostWindow::createStatusBar()
{
    const host::HostConfig &config = host::hostConfig();
    // The login the server accepted, once there is one; before it (or with no account on the
    // server) the configured name.
    const auto userText = [] {
        QString user = host::LoginSession::instance().user();
        if (user.isEmpty())
            user = host::hostConfig().userName;
        return QStringLiteral("Usuário: %1").arg(user.isEmpty() ? QStringLiteral("-") : user);
    };
    m_userField = statusField(userText(), QStringLiteral("Usuário"));
    m_userField->setObjectName(QStringLiteral("lblUsuario"));
    statusBar()->addPermanentWidget(m_userField);
    connect(&host::LoginSession::instance(), &host::LoginSession::userChanged, m_userField,
            [this, userText] { m_userField->setText(userText()); });
    statusBar()->addPermanentWidget(statusField(QStringLiteral("Filial: %1").arg(config.filiProc),
                                                QStringLiteral("Filial corrente")));
    QStringList servers;
    for (const host::ServerAddress &server : host::parseServerList(config.webUrl, config.webPort))
        servers << QStringLiteral("%1:%2").arg(server.host).arg(server.port);
    statusBar()->addPermanentWidget(
        statusField(QStringLiteral("Servidor: %1").arg(servers.join(QStringLiteral(", "))),
                    QStringLiteral("Servidor de aplicação")));
    const auto [database, shortDatabase] = databaseText(config.databaseUrl);
    auto *databaseField = new ShortenableText(QStringLiteral("Banco: %1").arg(database),
                                              QStringLiteral("Banco: %1").arg(shortDatabase));
    databaseField->setObjectName(QStringLiteral("lblBanco"));
    databaseField->setContentsMargins(6, 0, 6, 0);
    statusBar()->addPermanentWidget(databaseField);
}

void HostWindow::showAbout()
{
    host::prompter().information(
        QStringLiteral("KRD - Gestão da Qualidade\nMódulo Teste de Produto (KRD00900)."));
}
