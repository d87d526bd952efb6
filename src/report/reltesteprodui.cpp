// The controls and reference data of the report parameter screen: brands and tests side by side,
// the test dates, then the product range.

#include "data/clientdataset.h"
#include "data/lookupqueries.h"
#include "data/pickerdatasets.h"
#include "data/produtocampos.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/pickers/btnpesquisa.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dateeditplus.h"
#include "host/widgets/hosticons.h"
#include "host/widgets/maskedit.h"
#include "report/Cli_krd00901.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using data::botaoProduto;
using host::caixaInformativa;
using host::named;

// Needs the data sources of criaConsultas. The groups are created first, the grid places them
// afterwards, and the tab order comes last because it links widgets that must already exist.
void TfrmRelTesteProd::criaControles()
{
    grbMarca = named(new QGroupBox(QStringLiteral("Marca"), grbDadosRel), "grbMarca");
    // The helper builds the two radio buttons and the picker button together; the pointers are
    // copied into members because the click handlers and checks use them one by one.
    const host::EscolhaLista marcas =
        host::escolhaLista(grbMarca, "rbtTodas", QStringLiteral("Todas"), "rbtLista", "sbtMarca");
    rbtTodas = marcas.todos;
    rbtLista = marcas.lista;
    sbtMarca = marcas.botao;

    grbDataTeste =
        named(new QGroupBox(QStringLiteral("Data do Teste"), grbDadosRel), "grbDataTeste");
    const host::FaixaDatas datas =
        host::faixaDatas(grbDataTeste, "depDInicial", "edtDInicial", "depDFinal", "edtDFinal");
    depDInicial = datas.inicial;
    edtDInicial = datas.diaInicial;
    depDFinal = datas.final;
    edtDFinal = datas.diaFinal;
    // Kept for showEvent, which rearranges these date pairs into two rows on a narrow display.
    m_paresData = datas.pares;

    grbProduto = named(new QGroupBox(QStringLiteral("Produto"), grbDadosRel), "grbProduto");
    medInicial = named(new host::MaskEdit(grbProduto), "medInicial");
    medFinal = named(new host::MaskEdit(grbProduto), "medFinal");
    // Both buttons search the same dtsProduto, each for its own code field.
    btpPInicial = botaoProduto(grbProduto, "btpPInicial", medInicial, dtsProduto);
    btpPFinal = botaoProduto(grbProduto, "btpPFinal", medFinal, dtsProduto);
    edtPInicial = caixaInformativa(grbProduto, "edtPInicial", 0);
    edtPFinal = caixaInformativa(grbProduto, "edtPFinal", 0);
    for (host::MaskEdit *campo : {medInicial, medFinal})
        campo->setFixedWidth(100);
    auto *produtos = new QGridLayout(grbProduto);
    host::linhaFaixa(produtos, 0, QStringLiteral("Inicial"), medInicial, btpPInicial, edtPInicial);
    host::linhaFaixa(produtos, 1, QStringLiteral("Final"), medFinal, btpPFinal, edtPFinal);
    produtos->setColumnMinimumWidth(3, 200);

    grbTeste = named(new QGroupBox(QStringLiteral("Teste de Produto"), grbDadosRel), "grbTeste");
    const host::EscolhaLista testes = host::escolhaLista(
        grbTeste, "rbtAllTeste", QStringLiteral("Todos"), "rbtLTeste", "sbtTeste");
    rbtAllTeste = testes.todos;
    rbtLTeste = testes.lista;
    sbtTeste = testes.botao;

    // The casts give the braced list a single element type, which the loop needs, as date and code
    // fields are different classes. These are the four fields whose absence Vd_Impressao reports
    // when criteria are required.
    for (QWidget *campo : {static_cast<QWidget *>(depDInicial), static_cast<QWidget *>(depDFinal),
                           static_cast<QWidget *>(medInicial), static_cast<QWidget *>(medFinal)})
        host::destacaObrigatorio(campo);

    // A new check box starts unticked, so photos are printed only on request.
    chkFotos = named(new QCheckBox(QStringLiteral("Imprimir as fotos"), grbDadosRel), "chkFotos");

    auto *layout = new QGridLayout(grbDadosRel);
    layout->addWidget(grbMarca, 0, 0);
    layout->addWidget(grbTeste, 0, 1);
    // Dates and products span both columns, under the brands and tests that share row 0.
    layout->addWidget(grbDataTeste, 1, 0, 1, 2);
    layout->addWidget(grbProduto, 2, 0, 1, 2);
    layout->addWidget(chkFotos, 3, 0, 1, 2);
    // The empty row 4 takes all spare height, so the groups stay together at the top.
    layout->setRowStretch(4, 1);

    // Marca, Data do Teste, Produto, Teste de Produto; each field before its display box.
    QWidget::setTabOrder(cbbReportNames, rbtTodas);
    // Each call puts its second widget right after its first, so the chain is built from front to
    // back. To add a field between two others, split their call in two: first to new, then new to
    // second.
    QWidget::setTabOrder(rbtTodas, rbtLista);
    QWidget::setTabOrder(rbtLista, depDInicial);
    QWidget::setTabOrder(depDInicial, edtDInicial);
    QWidget::setTabOrder(edtDInicial, depDFinal);
    QWidget::setTabOrder(depDFinal, edtDFinal);
    QWidget::setTabOrder(edtDFinal, medInicial);
    QWidget::setTabOrder(medInicial, edtPInicial);
    QWidget::setTabOrder(edtPInicial, medFinal);
    QWidget::setTabOrder(medFinal, edtPFinal);
    QWidget::setTabOrder(edtPFinal, rbtAllTeste);
    QWidget::setTabOrder(rbtAllTeste, rbtLTeste);
    QWidget::setTabOrder(rbtLTeste, chkFotos);
}

// Only declares the datasets; none is opened or loaded here. The screen is passed as parent to
// each object, and each data source is tied to its dataset for the pickers.
void TfrmRelTesteProd::criaConsultas()
{
    qryMarca = new host::TADOIBQuery(this);
    data::declareQryMarcaLista(*qryMarca, 40);
    dtsMarca = named(new host::DataSource(qryMarca, this), "dtsMarca");

    // Must exist before ligaEventos sets its BeforeOpen, and its fields before FormActivate gives
    // CDARVPROD a mask.
    qryProduto = new host::TADOIBQuery(this);
    data::declareQryProdutoLista(*qryProduto, 12);
    dtsProduto = named(new host::DataSource(qryProduto, this), "dtsProduto");

    // Unlike the two queries, this one is filled with a packet from the server, at each use of the
    // test picker.
    cdsTeste = new data::ClientDataSet(this);
    cdsTeste->setObjectName(QStringLiteral("cdsTeste"));
    data::declareTeste(*cdsTeste);
    dtsTeste = named(new host::DataSource(cdsTeste, this), "dtsTeste");
}
