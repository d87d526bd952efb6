#pragma once

#include "moduleloader.h"

#include <QMainWindow>

class QLabel;
class QMdiArea;
class QMenu;

// The desktop host's main window: the MDI area the module's screens open in, the menu that opens
// the module, and a status bar with the user, the branch, the server and the database. It
// registers itself as the host's main window (host/mainwindow.h), where the module finds it.
class HostWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit HostWindow(const QString &moduleFile = QString(), QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdiArea; }
    ModuleLoader &module() { return m_module; }

public slots:
    // The menu's "Teste de Produto": the module's IniProc. True when its screen opened.
    bool openModule();

protected:
    // The screens close first, each with its own rules (unsaved changes are asked about); the
    // host stays open while one of them refuses.
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    void createStatusBar();
    void fillWindowMenu();
    void showAbout();

    QMdiArea *m_mdiArea;
    QMenu *m_windowMenu = nullptr;
    ModuleLoader m_module;
    QLabel *m_userField = nullptr;
};
