#pragma once

#include <QtGlobal>

// The module's plain entry point, the one the host resolves by name after loading the package:
// opens the product-test maintenance screen (Cli_krd00900::CriaTesteProd). What the screen's
// creation raises reaches the caller.
extern "C" Q_DECL_EXPORT void IniProc();
