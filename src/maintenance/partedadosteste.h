#pragma once

#include <QObject>
#include <functional>

class QGroupBox;
class QLabel;
class QWidget;
class TfrmTesteProd;
namespace host {
class TDBCheckBox;
class TDBEdit;
class TDBRadioGroup;
} // namespace host

// The page "Dados do Teste": who tested, the product group (parteproduto) with the date
// (partedatas), the validity and the approval, the yield (parterendimento), and the general data
// with the supplier (partefornecedor). It builds the page, lays out the other parts' controls on
// it in the order of its tab chain, and holds the bound controls no other part owns.
class ParteDadosTeste : public QObject
{
public:
    explicit ParteDadosTeste(TfrmTesteProd &tela);

    // The page's content, in the base's page tshFormulario.
    void cria();
    // Runs a check of the page: on failure the page is shown, the focus put on campo, and the
    // failure goes on.
    void checaCampo(QWidget *campo, const std::function<void()> &check);

    QGroupBox *grbResp = nullptr;
    QLabel *lblResp = nullptr;
    host::TDBEdit *dbeResp = nullptr;
    host::TDBRadioGroup *drgAprovado = nullptr;
    // "Especificações Gerais".
    QGroupBox *grbMarca = nullptr;
    QLabel *lblFabricante = nullptr;
    QLabel *lblTipoEmb = nullptr;
    QLabel *lblRegistro = nullptr;
    host::TDBEdit *dbeFabricante = nullptr;
    host::TDBEdit *dbeTipoEmb = nullptr;
    host::TDBEdit *dbeRegistro = nullptr;
    host::TDBCheckBox *drgRotulagem = nullptr;
    host::TDBRadioGroup *DBRadioGroup1 = nullptr;

private:
    QWidget *criaEspecificacoes();

    TfrmTesteProd &t;
};
