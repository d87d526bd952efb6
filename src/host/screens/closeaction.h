#pragma once

namespace host {

// What closing a screen does, as its FormClose handler decides.
enum class CloseAction
{
    None,     // the screen stays open
    Hide,     // hidden, kept for another showing
    Free,     // released once the event that closed it is over
    Minimize, // an MDI child is minimised instead
};

} // namespace host
