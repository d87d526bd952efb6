#pragma once

#include <Qt>

class TfrmTesteProd;

// The keys a clerk works the maintenance screen with, seen before the focused control does:
// Ctrl+Enter confirms and Escape cancels while something is being edited, on every page (the
// criteria grids keep their own Ctrl+Enter, which also starts the next row), as the toolbar's
// buttons do, questions included; Enter moves to the next field of the form pages; Ctrl+Tab and
// Ctrl+Shift+Tab turn to the next and the previous page that is open.
namespace teclado {

// Runs the command of the key, if it has one here: then the key is set to 0.
void trata(TfrmTesteProd &tela, int &key, Qt::KeyboardModifiers shift);

} // namespace teclado
