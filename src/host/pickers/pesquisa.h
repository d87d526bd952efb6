#pragma once

#include <QString>

namespace host {

class DataSet;
class DataSource;

// Picks one row of the data source in a search dialog (run through the prompter), opening the
// dataset when it is closed. The title may carry the message for an empty list after a "|"
// ("Tipo de prato|Não há tipo de prato cadastrado."). byKey: the search box starts on the first
// column (the code) rather than on the second (the name). reportEmpty: an empty list is told with
// that message (or a general one); otherwise it answers false without a word. True, with the
// dataset on the chosen row, when the user confirmed a row; false when cancelled (the dataset back
// on the row it stood on) or when there was nothing to choose.
bool Pesquisar(DataSource *source, const QString &title, bool byKey, bool reportEmpty);

// The search dialog over a dataset (run through the prompter): a column and a text; true, with
// the dataset on the first record whose column begins with the text, when one was found and the
// user did not cancel. Pending changes of the dataset are posted first.
bool Procura(DataSet *dataSet);

// The marked-list picker (run through the prompter): the rows of the data source, each marked or
// not, and the answer in list as the keys of the marked rows (keyField, blanks trimmed) joined by
// commas, no blanks or quotes, in the order of the rows: "00001,00017"; nothing marked gives the
// empty text. list comes in with the screen's list text; its keys come up marked, while "T", " "
// and the empty text come with nothing marked (markAll: every row comes up marked instead).
//
// The title may carry the message for an empty data source after a "|"; with no rows that
// message is shown instead of the picker. Cancelled or empty, list is left as it came and the
// answer is false. Where the dataset has a mark column IDMARCADO it receives "S" or "N" for
// every row on confirmation.
bool PesquisaLista(DataSource *source, const QString &keyField, const QString &title, bool markAll,
                   QString &list);

} // namespace host
