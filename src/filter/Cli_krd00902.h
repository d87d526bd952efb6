#pragma once

#include "filter/destinofiltro.h"
#include "filter/filtro.h"
#include "host/screens/tfrmfiltropadrao.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace data {
class ClientDataSet;
}
namespace host {
class DataSource;
class MaskEdit;
class TADOIBQuery;
class TBtnPesquisa;
class TDateEditPlus;
} // namespace host

// The test filter dialog (KRD00902): chooses which tests the maintenance screen lists and loads
// them into the list it is given. One instance, hidden between uses; its confirmation also runs
// hidden, with the criteria the last showing left, to reload the list.
class TfrmFilTesteProd : public host::TfrmFiltroPadrao
{
    Q_OBJECT

public:
    TfrmFilTesteProd(QWidget *parent, DestinoFiltro destino);
    ~TfrmFilTesteProd() override;

    void FormCreate() override;
    void FormActivate() override;
    void FormClose(host::CloseAction &action) override;
    void sbtConfirmaClick() override;
    void btfSaveOpcClick() override;
    void btfLoadOpcClick() override;

    void rbtTNumerosClick();
    void rbtLNumerosClick();
    void rbtTMarcasClick();
    void rbtLMarcasClick();
    void sbtLNumeroClick();
    void sbtLMarcaClick();
    void btnProdIniAfterPesq();
    void btnProdFinAfterPesq();

    // Checks, in the order the confirmation runs them; each fails through MensErro.
    void Vd_Data();
    void Vd_Lista();
    void Vd_ProdIni(bool confirmando);
    void Vd_ProdFim(bool confirmando);
    // Saves the controls into Filtro (true) or restores them from it (false).
    void Dados_Filtro(bool salvar);

    QGroupBox *grbData;
    host::TDateEditPlus *depDtIni;
    host::TDateEditPlus *depDtFim;
    QLineEdit *edtDtIni;
    QLineEdit *edtDtFim;
    QGroupBox *grbNumero;
    QRadioButton *rbtTNumeros;
    QRadioButton *rbtLNumeros;
    QToolButton *sbtLNumero;
    QGroupBox *grbMarca;
    QRadioButton *rbtTMarcas;
    QRadioButton *rbtLMarcas;
    QToolButton *sbtLMarca;
    QGroupBox *grbProduto;
    host::MaskEdit *medCdProdIni;
    host::MaskEdit *medCdProdFim;
    host::TBtnPesquisa *btnProdIni;
    host::TBtnPesquisa *btnProdFin;
    QLineEdit *edtNmProdIni;
    QLineEdit *edtNmProdFim;
    QRadioButton *rbtAprov;
    QRadioButton *rbtNAprov;
    QRadioButton *rbtAAprov;

    host::TADOIBQuery *qryMarca;
    host::DataSource *dtsMarca;
    host::TADOIBQuery *qryProduto;
    host::DataSource *dtsProduto;
    data::ClientDataSet *cdsNumero;
    host::DataSource *dtsNumero;

    // The last confirmed criteria.
    TFILTRO Filtro;
    // The lists the pickers return ("T": all), held by no control.
    QString stNumero;
    QString stMarca;

private:
    void criaControles();
    void criaConsultas();
    void ligaEventos();
    void Vd_Produto(host::MaskEdit *campo, QLineEdit *nome, const QString &chaveVazio,
                    const host::MaskEdit *outro, bool confirmando);
    static void checaData(host::TDateEditPlus *campo);

    DestinoFiltro m_destino;
    // The product code the product check last worked on.
    QString stCdProduto;
};
