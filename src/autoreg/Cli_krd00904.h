#pragma once

#include "host/screens/tfrmrotigeral.h"

#include <functional>

class QCheckBox;
class QLineEdit;

namespace data {
class ClientDataSet;
}
namespace host {
class DataSource;
class MaskEdit;
class TADOIBQuery;
class TBtnPesquisa;
class TNetConnection;
} // namespace host

// The automatic registration dialog (KRD00904): has the application server copy a model test onto
// every product of a code range (CadAuto) over net, then has the list reloaded (recarregaLista:
// the maintenance screen's list with the last filter) and closes. A new instance on every use,
// released by its base after closing.
class TfrmCadAutoTesteProd : public host::TfrmRotiGeral
{
    Q_OBJECT

public:
    TfrmCadAutoTesteProd(QWidget *parent, host::TNetConnection &net,
                         std::function<void()> recarregaLista);
    ~TfrmCadAutoTesteProd() override;

    void FormCreate() override;
    void FormActivate() override;
    void sbtConfirmaClick() override;

    void btnPesqNrTesteBeforePesq();
    void btnPesqNrTesteAfterPesq();
    void btnPesqProdIniAfterPesq();
    void btnPesqProdFinAfterPesq();
    void btnPesqProdutoBeforePesq();

    // Checks; each fails through MensErro with the focus where its rule puts it. With obrigatorio
    // an empty field is refused, without it an empty field passes.
    void Vd_NrTeste(bool obrigatorio);
    void Vd_Produto(host::MaskEdit *campo, bool obrigatorio);

    host::MaskEdit *medNrTeste;
    host::TBtnPesquisa *btnPesqNrTeste;
    host::MaskEdit *medCdProdIni;
    host::TBtnPesquisa *btnPesqProdIni;
    host::MaskEdit *medCdProdFim;
    host::TBtnPesquisa *btnPesqProdFin;
    QLineEdit *edtNmProdIni;
    QLineEdit *edtNmProdFim;
    QCheckBox *chkAtuRend;

    data::ClientDataSet *cdsNrTeste;
    host::DataSource *dtsNrTeste;
    host::TADOIBQuery *qryProdutoTodos;
    host::DataSource *dtsProdutoTodos;

private:
    void criaControles();
    void criaConsultas();
    void ligaEventos();
    // Loads the tests that may serve as the model into cdsNrTeste.
    void carregaNrTeste();

    host::TNetConnection &m_net;
    std::function<void()> m_recarregaLista;
};
