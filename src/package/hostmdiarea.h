#pragma once

class QMdiArea;

// The MDI area of the host's main window, the top-level main window whose central widget is an
// MDI area; nullptr when the module runs without such a host (the screen is then a window of its
// own).
QMdiArea *hostMdiArea();
