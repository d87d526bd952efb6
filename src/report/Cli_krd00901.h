#pragma once

#include "host/screens/tfrmdadosgerrel.h"

class QBoxLayout;
class QCheckBox;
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
class TNetConnection;
} // namespace host

// The report parameter screen of the product-test report (KRD00901, report KRD009): gathers and
// checks the criteria and gives them to the report's query. A new instance on every print command.
class TfrmRelTesteProd : public host::TfrmDadosGerRel
{
    Q_OBJECT

public:
    TfrmRelTesteProd(QWidget *parent, host::TNetConnection &net);
    ~TfrmRelTesteProd() override;

    void FormCreate() override;
    void FormActivate() override;

    // The report commands, each after Vd_Impressao.
    void sbtPrintClick() override;
    void sbtPreviewClick() override;
    void sbtSalvarComoClick() override;
    void sbtReportEditClick() override;
    // The report's lines, with each test's photos after it when chkFotos is ticked.
    host::ReportDocument prepareDocument(const host::ReportDefinition &definition,
                                         const host::ReportParams &params) override;

    void rbtTodasClick();
    void rbtListaClick();
    void sbtMarcaClick();
    void rbtAllTesteClick();
    void rbtLTesteClick();
    void sbtTesteClick();
    void btpPInicialAfterPesq();
    void btpPFinalAfterPesq();
    void IBQuery2BeforeOpen();
    // Leaving a product field: the code checked and its name shown.
    void Vd_ExitProduto(host::MaskEdit *campo);
    // The values of the report query's parameters that this screen knows; the flag is left as is.
    void rpddPadraoBeforeGetQueryParams(host::ReportParams &params, bool &handled);

    // The checks of a report command, in their order; required: print, preview and save as.
    void Vd_Impressao(bool required);
    void Vd_Marca();
    void Vd_DataInicial();
    void Vd_DataFinal();
    void Vd_Teste();
    void Vd_DInicial_DFinal();
    void Vd_Produto(host::MaskEdit *campo, bool required);

    QGroupBox *grbMarca;
    QRadioButton *rbtTodas;
    QRadioButton *rbtLista;
    QToolButton *sbtMarca;
    QGroupBox *grbDataTeste;
    host::TDateEditPlus *depDInicial;
    host::TDateEditPlus *depDFinal;
    QLineEdit *edtDInicial;
    QLineEdit *edtDFinal;
    QGroupBox *grbProduto;
    host::MaskEdit *medInicial;
    host::MaskEdit *medFinal;
    host::TBtnPesquisa *btpPInicial;
    host::TBtnPesquisa *btpPFinal;
    QLineEdit *edtPInicial;
    QLineEdit *edtPFinal;
    QGroupBox *grbTeste;
    QRadioButton *rbtAllTeste;
    QRadioButton *rbtLTeste;
    QToolButton *sbtTeste;
    QCheckBox *chkFotos;

    host::TADOIBQuery *qryMarca;
    host::DataSource *dtsMarca;
    host::TADOIBQuery *qryProduto;
    host::DataSource *dtsProduto;
    data::ClientDataSet *cdsTeste;
    host::DataSource *dtsTeste;

    // The one-time set-up of the first activation is still to run.
    bool boPrimeiraVez = true;
    // The picker's answers; a single space while nothing is chosen.
    QString stMarca;
    QString stTeste;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void criaControles();
    void criaConsultas();
    void ligaEventos();
    QLineEdit *caixaNome(const host::MaskEdit *campo) const;

    host::TNetConnection &m_net;

    QBoxLayout *m_paresData = nullptr;
};
