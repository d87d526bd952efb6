#pragma once

#include "data/exportacao.h"

namespace host {
class DataSet;
class TDBGrid;
} // namespace host

namespace exportacaoteste {

// The columns of the export of the test list: the list's own, as it shows them, then every other
// field that the screen's pages show, in the order of the pages, coded answers as their captions
// and the yield as the screen gives it.
QList<data::ColunaExportacao> colunas(const host::DataSet &testes, const host::TDBGrid &lista);

// The yield of the current row as the page "Dados do Teste" shows it: "15,00%", "15,00% (perda)",
// "1:4", empty when none was given.
QString rendimento(const host::DataSet &testes);

} // namespace exportacaoteste
