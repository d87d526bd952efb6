#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class TfrmHistTeste;

// Module-level state and entry of the unit Cli_krd00906 (the history of a test), exported under
// these unit-qualified names.
namespace Cli_krd00906 {

// How the caller shows what the history names: a field of a table by its display label, a
// stored value (as the server wrote it down) as its screen shows it, given the kind of yield
// ("P", "D") the value was of; the kind of yield a test has now (empty when unknown); and how a
// note's earlier text is put back as a new save (none: the history offers no restore).
struct Apresentacao
{
    std::function<QString(const QString &tabela, const QString &campo)> rotulo;
    std::function<QString(const QString &tabela, const QString &campo, const QString &valor,
                          const QString &tipoRendimento)>
        valor;
    std::function<QString(const QString &teste)> tipoRendimento = {};
    std::function<void(const QString &teste, const QString &tabela, const QByteArray &texto)>
        restaura = {};
};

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
