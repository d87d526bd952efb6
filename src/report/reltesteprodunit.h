#pragma once

#include <QPointer>

class TfrmRelTesteProd;

// Module-level state and entry of the unit Cli_krd00901 (the report parameter screen), exported
// under these unit-qualified names.
namespace Cli_krd00901 {

// The report parameter screen created last; none once it was released after closing.
extern QPointer<TfrmRelTesteProd> frmRelTesteProd;

// Creates a new report parameter screen and shows it modally; returns when it closes.
void CriaRelTesteProd();

} // namespace Cli_krd00901
