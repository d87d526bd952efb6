#pragma once

#include <QPointer>

class TfrmDesempFornec;

// Module-level state and entry of the unit Cli_krd00909 (the performance of the suppliers).
namespace Cli_krd00909 {

extern QPointer<TfrmDesempFornec> frmDesempFornec;

// Creates the screen over the maintenance screen, consults the server for the last twelve
// months and shows it modally; returns when it closes.
void CriaDesempFornec();

} // namespace Cli_krd00909
