#pragma once

// The product-code fields that the filter, automatic registration and report dialogs share: a
// code field (the code users type, CDARVPROD), its search button and the disabled name box beside
// it, over one of the dialog's product queries.

class QLineEdit;
class QWidget;

namespace host {
class DataSet;
class DataSource;
class MaskEdit;
class TBtnPesquisa;
} // namespace host

namespace data {

// The product search of a code field: title "Produto", by key, code CDARVPROD, name NMPRODUTO,
// level CDNVPRODUTO, message "Não há produto cadastrado." for an empty list.
host::TBtnPesquisa *botaoProduto(QWidget *parent, const char *name, host::MaskEdit *campo,
                                 host::DataSource *source);

// After a pick: the row's CDARVPROD into the code field (which empties the name box), then the
// row's NMPRODUTO into the name box.
void produtoEscolhido(const host::DataSet &produtos, host::MaskEdit *campo, QLineEdit *nome);

// The check of a filled code field: ValidEx against source (picture type 0, no options, flag
// true), then the product's name into nome; the field's own text is left as typed. Any failure
// (ValidEx has reported it) puts the focus back into the field and goes on.
void checaProduto(host::MaskEdit *campo, QLineEdit *nome, host::DataSource *source);

// Both code fields are filled and the first sorts after the last (plain text, by character
// code; a code that begins another is the smaller).
bool faixaInvertida(const host::MaskEdit *inicial, const host::MaskEdit *final);

} // namespace data
