#pragma once

#include <QPointer>

class TfrmAprovVenc;

// Module-level state and entry of the unit Cli_krd00905 (the approvals that expire), exported
// under these unit-qualified names.
namespace Cli_krd00905 {

// The screen created last, or none (cleared by itself when the screen is gone).
extern QPointer<TfrmAprovVenc> frmAprovVenc;

// Creates the screen over the maintenance screen, consults the server with the host's warning
// period and shows it modally; returns when it closes.
void CriaAprovVenc();

} // namespace Cli_krd00905
