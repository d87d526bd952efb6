#pragma once

#include <QPointer>

class TfrmTesteProd;

// Module-level state and entry of the unit Cli_krd00900 (the product-test maintenance screen),
// exported under these unit-qualified names.
namespace Cli_krd00900 {

// The one maintenance screen, or none (cleared by itself when the screen is released).
extern QPointer<TfrmTesteProd> frmTesteProd;
// True from the creation of the maintenance screen until its close handler runs.
extern bool boIdCriado;

// Opens the maintenance screen: the first call (and the first after a close) creates it and runs
// the filter dialog over it; every call applies the window-state rule, shows the screen and
// brings it to the front.
void CriaTesteProd();

} // namespace Cli_krd00900
