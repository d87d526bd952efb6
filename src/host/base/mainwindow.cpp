/*
 * Keeps one guarded pointer to the registered window for the whole process and looks up the MDI
 * area and dialog parents from it at call time.
 */
#include "host/base/mainwindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

namespace host {

namespace {

QPointer<QMainWindow> &registered()
{
    static QPointer<QMainWindow> window;
    return window;
}

} // namespace

void setMainWindow(QMainWindow *window)
{
    registered() = window;
}

QMainWindow *mainWindow()
{
    return registered();
}

QMdiArea *mdiArea()
{
    const QMainWindow *window = mainWindow();
    return window ? qobject_cast<QMdiArea *>(window->centralWidget()) : nullptr;
}

QWidget *dialogParent()
{
    // A modal dialog blocks input to the other windows, so it comes before them as the parent.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return mainWindow();
}

} // namespace host
