#pragma once

#include "history/apresentacao.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <utility>

class TfrmHistTeste;

// Module-level state and entry of the unit Cli_krd00906 (the history of a test), exported under
// these unit-qualified names.
namespace Cli_krd00906 {

// The screen created last, or none (cleared by itself when the screen is gone).
extern QPointer<TfrmHistTeste> frmHistTeste;

// Creates the screen for the test, loads its history from the maintenance screen's connection
// and shows it modally under the title; returns when it closes.
void CriaHistTeste(const QString &nrTeste, const QString &titulo, const Apresentacao &apresentacao);
// Creates the search across the history of every test, offering the fields given (table and
// field), and shows it modally; returns when it closes.
void CriaPesqHist(const Apresentacao &apresentacao,
                  const QList<std::pair<QString, QString>> &campos);

} // namespace Cli_krd00906
