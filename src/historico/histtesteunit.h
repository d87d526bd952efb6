#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class TfrmHistTeste;

// Module-level state and entry of the unit Cli_krd00906 (the history of a test), exported under
// these unit-qualified names.
namespace Cli_krd00906 {

// How the caller shows what the history names: a field of a table by its display label, and a
// stored value (as the server wrote it down) as its screen shows it.
struct Apresentacao
{
    std::function<QString(const QString &tabela, const QString &campo)> rotulo;
    std::function<QString(const QString &tabela, const QString &campo, const QString &valor)> valor;
};

// The screen created last, or none (cleared by itself when the screen is gone).
extern QPointer<TfrmHistTeste> frmHistTeste;

// Creates the screen for the test, loads its history from the maintenance screen's connection
// and shows it modally under the title; returns when it closes.
void CriaHistTeste(const QString &nrTeste, const QString &titulo, const Apresentacao &apresentacao);

} // namespace Cli_krd00906
