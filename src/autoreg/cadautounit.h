#pragma once

#include <QPointer>
#include <QString>

class TfrmCadAutoTesteProd;

// Module-level state and entry of the unit Cli_krd00904 (the automatic registration dialog),
// exported under these unit-qualified names.
namespace Cli_krd00904 {

// The automatic registration dialog created last, or none (cleared by itself when the dialog,
// which its base releases after closing, is gone).
extern QPointer<TfrmCadAutoTesteProd> frmCadAutoTesteProd;

// Creates a new automatic registration dialog with nrTeste in its test-number field and shows it
// modally; returns when it closes.
void CriaCadAutoTeste(const QString &nrTeste);

} // namespace Cli_krd00904
