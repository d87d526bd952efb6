#pragma once

#include "data/exportacao.h"

class QWidget;

namespace data {

// The command Exportar of a list: asks for the file through the prompter's save dialog (the
// format by the extension chosen), then writes every row with a progress bar over the window.
// An empty list is refused with a message; no file chosen ends the command silently. Gives the
// file written, or an empty text. folha names the XLSX sheet.
QString exportaLista(QWidget *janela, const host::DataSet &linhas,
                     const QList<ColunaExportacao> &colunas, const QString &titulo,
                     const QString &folha);

} // namespace data
