#pragma once

#include <QPointer>

class TfrmFilTesteProd;

// Module-level state and entry of the unit Cli_krd00902 (the test filter dialog), exported under
// these unit-qualified names.
namespace Cli_krd00902 {

// The one filter dialog, kept (hidden) between uses and released by the maintenance screen's
// close; none before its first use.
extern QPointer<TfrmFilTesteProd> frmFilTesteProd;
// Cleared when the module is loaded and whenever the filter dialog closes.
extern bool boIdCriado;

// Shows the filter dialog modally, creating it on first use; returns when it closes.
void CriaFilTesteProd();
// Runs the dialog's confirmation as it stands (hidden), so the maintenance screen's list is
// reloaded with the last filter, after the question about unsaved test changes; its failures (and
// a No) go on to the caller. An error before the first use.
void ConfirmaFilTesteProd();
// Releases the dialog (the maintenance screen's close); the next use creates it again.
void LiberaFilTesteProd();

} // namespace Cli_krd00902
