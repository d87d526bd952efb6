#pragma once

class QMainWindow;
class QMdiArea;
class QWidget;

namespace host {

// The host's main window, as the desktop host registers it: the screens open in its MDI area and
// dialogs fall back on it for their parent. Null until a host registers one, and again once that
// window is destroyed; a module running without a host then shows its screens as windows of their
// own.
void setMainWindow(QMainWindow *window);
QMainWindow *mainWindow();
// The main window's central widget when that is an MDI area, else null.
QMdiArea *mdiArea();

// The parent for a dialog about to be shown: the active modal dialog, else the active window,
// else the main window (null when there is none of these).
QWidget *dialogParent();

} // namespace host
