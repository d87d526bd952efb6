/*
 * Walks the application's top-level widgets and returns at the first main window with an MDI area
 * as its central widget.
 */
#include "package/hostmdiarea.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

QMdiArea *hostMdiArea()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *main = qobject_cast<QMainWindow *>(window);
        if (!main)
            continue;
        if (auto *area = qobject_cast<QMdiArea *>(main->centralWidget()))
            return area;
    }
    return nullptr;
}
