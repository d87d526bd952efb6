#pragma once

#include <functional>

class QWidget;

namespace host {

// Exit and enter handlers of a control, the way the screens' OnExit and OnEnter rules need them.
//
// onExit runs the handler when the focus leaves the widget for another control of the same
// window; for a container (a group box, a grid with its cell editor) when the focus leaves the
// widget and everything inside it. A handler that throws (MensErro, host::Abort) refuses the
// exit: the focus goes back to the control that had it, unless the handler put it somewhere
// itself, and stays there, since every later attempt to leave runs the check again. Other errors
// are shown by the host's error display and refuse the exit as well.
//
// onEnter runs the handler when the focus comes to the widget (or into it) from another control
// of the same window; what it throws is shown or swallowed and does not move the focus.
//
// Handlers of one widget run in the order they were added and stop at the first that throws.
// Moving between windows (a message box, another screen) runs nothing, nor does the restoring of
// the focus after a refused exit, nor any focus change made while a handler of that window runs.
void onExit(QWidget *widget, std::function<void()> handler);
void onEnter(QWidget *widget, std::function<void()> handler);

// Puts the focus back on a control whose value was refused, ready for typing: a masked edit with
// the cursor on its first place (at the end of the mask every key would be dropped). Also while a
// message box holds the focus: the control gets it when its window is active again.
void focusRefused(QWidget *control);

} // namespace host
