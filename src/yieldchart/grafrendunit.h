#pragma once

class QString;

// Entry of the unit Cli_krd00908 (the chart of the yield over time).
namespace Cli_krd00908 {

// Opens the chart of the product's tests over the maintenance screen, the current test marked;
// returns when it closes.
void CriaGrafRend(const QString &cdProduto, const QString &nmProduto, const QString &nrTeste);

} // namespace Cli_krd00908
