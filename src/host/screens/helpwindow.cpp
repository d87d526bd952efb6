/*
 * Shows local help pages in one shared window, opened by F1 on a screen. The shortcut asks its
 * screen for a context number at each press, and showContext turns the number into a file name, so
 * context 120 opens 120.html of the folder.
 */
#include "host/screens/helpwindow.h"

#include "host/base/installlayout.h"
#include "host/base/mainwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace host {

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_folder(QDir(InstallLayout::dataFolder()).filePath(QStringLiteral("help")))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Ajuda"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("txbAjuda"));
    m_browser->setOpenLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(560, 460);
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

HelpWindow &HelpWindow::instance()
{
    // The pointer goes null if the main window, as parent, deletes the help window; the next call
    // then makes a new one instead of using a dead pointer.
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow(mainWindow());
    return *window;
}

void HelpWindow::showContext(int context)
{
    m_context = context;
    const QString file = QDir(m_folder).filePath(QStringLiteral("%1.html").arg(context));
    if (QFileInfo::exists(file)) {
        m_browser->setSearchPaths({m_folder});
        m_browser->setSource(QUrl::fromLocalFile(file));
    } else {
        m_browser->setHtml(QStringLiteral("<h2>Ajuda</h2><p>Não há página de ajuda para esta "
                                          "tela (contexto de ajuda %1).</p>")
                               .arg(context));
    }
    show();
    raise();
    activateWindow();
}

void installHelpKey(QWidget *screen, std::function<int()> context)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F1), screen);
    // Fires only while the focus is in this screen or its children, so each screen can have an F1
    // of its own.
    key->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(key, &QShortcut::activated, screen, [context = std::move(context)] {
        HelpWindow::instance().showContext(context());
    });
}

} // namespace host
