#pragma once

#include <QWidget>
#include <functional>

class QTextBrowser;

namespace host {

// The host's help window: one window, reused, that shows the help page of a screen's help
// context, the file <context>.html of the help folder (help/ beside the program). A context
// without a page shows a short note saying so, never a file error.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    // The one help window, made on first use (a window of the host's main window when there is
    // one).
    static HelpWindow &instance();

    // Loads the page of the context and shows the window in front: in front of the dialog it
    // was asked from (or of the modal dialog running), else of the main window.
    void showContext(int context, QWidget *from = nullptr);
    int context() const { return m_context; }
    QTextBrowser *browser() const { return m_browser; }

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder) { m_folder = folder; }

private:
    explicit HelpWindow(QWidget *parent);

    QTextBrowser *m_browser;
    QString m_folder;
    int m_context = 0;
};

// F1 anywhere in the screen opens the help window on the context the function gives then.
void installHelpKey(QWidget *screen, std::function<int()> context);

} // namespace host
