#pragma once

#include <QObject>

class QGroupBox;
class QLabel;
class TfrmTesteProd;
namespace data {
class ClientDataSet;
}
namespace host {
class DataSource;
class TADOIBQuery;
class TBtnPesquisa;
class TDBEdit;
} // namespace host

// The product and the brand of a test on "Dados do Teste" (the product group, with the test's date
// in its middle row): the codes with their search buttons and names, the lookups on the shared
// database, the checks of the codes, and on leaving the group of a new test the brand's
// qualification for the product and the refusal of a pair that has a test already.
class ParteProduto : public QObject
{
public:
    explicit ParteProduto(TfrmTesteProd &tela);

    // The product group with its controls, wired, for the data page to lay out.
    QGroupBox *cria();
    // Product and brand of an existing test never change: enabled only while one is inserted.
    void habilita(bool inserindo);
    // The masks of the product's code, once the display's parameters are known.
    void defineMascaras();
    // The checks of the codes; with obrigatorio an empty code is refused.
    void Vd_Produto(bool obrigatorio);
    void Vd_Marca(bool obrigatorio);

    QGroupBox *grbProduto = nullptr;
    QLabel *lblProduto = nullptr;
    QLabel *lblMarca = nullptr;
    host::TDBEdit *dbeCdProd = nullptr;
    host::TBtnPesquisa *btpProduto = nullptr;
    host::TDBEdit *dbeNmProd = nullptr;
    host::TDBEdit *dbeCdMarca = nullptr;
    host::TBtnPesquisa *btpMarca = nullptr;
    host::TDBEdit *dbeNmMarca = nullptr;
    // Lookups of the test's product and brand (the reference brands share qryMarca).
    host::TADOIBQuery *qryProduto = nullptr;
    host::TADOIBQuery *qryMarca = nullptr;
    host::DataSource *dtsProduto = nullptr;
    host::DataSource *dtsMarca = nullptr;
    // The brand's qualification for the product and the tests of the pair: a cache for the
    // current pair of codes, closed whenever either code changes.
    data::ClientDataSet *cdsPznMarProd = nullptr;
    data::ClientDataSet *cdsPesqTesteProd = nullptr;

private:
    void liga();
    void dbeCdProdChange();
    void dbeCdMarcaChange();
    void btpProdutoBeforePesq();
    void btpProdutoAfterPesq();
    void btpMarcaBeforePesq();
    void btpMarcaAfterPesq();
    void grbProdutoExit();
    void qryProdutoBeforeOpen();

    TfrmTesteProd &t;
};
