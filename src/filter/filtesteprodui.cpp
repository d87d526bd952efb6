// The controls and reference data of the test filter dialog, laid out as the user sees them:
// dates across the top, numbers and brands side by side, products, then the approval row.

#include "data/clientdataset.h"
#include "data/lookupqueries.h"
#include "data/pickerdatasets.h"
#include "data/produtocampos.h"
#include "filter/Cli_krd00902.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/pickers/btnpesquisa.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dateeditplus.h"
#include "host/widgets/hosticons.h"
#include "host/widgets/maskedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using data::botaoProduto;
using host::botaoLista;
using host::caixaInformativa;
using host::named;

void TfrmFilTesteProd::criaControles()
{
    grbData = named(new QGroupBox(QStringLiteral("Data de Teste"), grbFiltroPadrao), "grbData");
    depDtIni = host::campoData(grbData, "depDtIni");
    depDtFim = host::campoData(grbData, "depDtFim");
    edtDtIni = caixaInformativa(grbData, "edtDtIni", 90);
    edtDtFim = caixaInformativa(grbData, "edtDtFim", 90);
    auto *datas = new QHBoxLayout(grbData);
    datas->addWidget(new QLabel(QStringLiteral("Inicial"), grbData));
    datas->addWidget(depDtIni);
    datas->addWidget(edtDtIni);
    datas->addSpacing(16);
    datas->addWidget(new QLabel(QStringLiteral("Final"), grbData));
    datas->addWidget(depDtFim);
    datas->addWidget(edtDtFim);
    datas->addStretch(1);

    grbNumero = named(new QGroupBox(QStringLiteral("Número"), grbFiltroPadrao), "grbNumero");
    rbtTNumeros = named(new QRadioButton(QStringLiteral("Todos"), grbNumero), "rbtTNumeros");
    rbtLNumeros = named(new QRadioButton(QStringLiteral("Lista"), grbNumero), "rbtLNumeros");
    sbtLNumero = botaoLista(grbNumero, "sbtLNumero");
    rbtTNumeros->setChecked(true);
    auto *numeros = new QHBoxLayout(grbNumero);
    numeros->addWidget(rbtTNumeros);
    numeros->addWidget(rbtLNumeros);
    numeros->addWidget(sbtLNumero);
    numeros->addStretch(1);

    grbMarca = named(new QGroupBox(QStringLiteral("Marca"), grbFiltroPadrao), "grbMarca");
    rbtTMarcas = named(new QRadioButton(QStringLiteral("Todas"), grbMarca), "rbtTMarcas");
    rbtLMarcas = named(new QRadioButton(QStringLiteral("Lista"), grbMarca), "rbtLMarcas");
    sbtLMarca = botaoLista(grbMarca, "sbtLMarca");
    rbtTMarcas->setChecked(true);
    auto *marcas = new QHBoxLayout(grbMarca);
    marcas->addWidget(rbtTMarcas);
    marcas->addWidget(rbtLMarcas);
    marcas->addWidget(sbtLMarca);
    marcas->addStretch(1);

    grbProduto = named(new QGroupBox(QStringLiteral("Produto"), grbFiltroPadrao), "grbProduto");
    medCdProdIni = named(new host::MaskEdit(grbProduto), "medCdProdIni");
    medCdProdFim = named(new host::MaskEdit(grbProduto), "medCdProdFim");
    btnProdIni = botaoProduto(grbProduto, "btnProdIni", medCdProdIni, dtsProduto);
    btnProdFin = botaoProduto(grbProduto, "btnProdFin", medCdProdFim, dtsProduto);
    edtNmProdIni = caixaInformativa(grbProduto, "edtNmProdIni", 0);
    edtNmProdFim = caixaInformativa(grbProduto, "edtNmProdFim", 0);
    for (host::MaskEdit *campo : {medCdProdIni, medCdProdFim})
        campo->setFixedWidth(100);
    auto *produtos = new QGridLayout(grbProduto);
    produtos->addWidget(new QLabel(QStringLiteral("Inicial"), grbProduto), 0, 0);
    produtos->addWidget(medCdProdIni, 0, 1);
    produtos->addWidget(btnProdIni, 0, 2);
    produtos->addWidget(edtNmProdIni, 0, 3);
    produtos->addWidget(new QLabel(QStringLiteral("Final"), grbProduto), 1, 0);
    produtos->addWidget(medCdProdFim, 1, 1);
    produtos->addWidget(btnProdFin, 1, 2);
    produtos->addWidget(edtNmProdFim, 1, 3);
    produtos->setColumnStretch(3, 1);
    produtos->setColumnMinimumWidth(3, 260);

    // The approval radios share a row of their own, apart from the groups' radios.
    auto *aprovacao = new QWidget(grbFiltroPadrao);
    rbtAprov = named(new QRadioButton(QStringLiteral("Aprovados"), aprovacao), "rbtAprov");
    rbtNAprov = named(new QRadioButton(QStringLiteral("Não Aprovados"), aprovacao), "rbtNAprov");
    rbtAAprov = named(new QRadioButton(QStringLiteral("Ambos"), aprovacao), "rbtAAprov");
    rbtAprov->setChecked(true);
    auto *linha = new QHBoxLayout(aprovacao);
    linha->setContentsMargins(4, 0, 4, 0);
    linha->addWidget(rbtAprov);
    linha->addWidget(rbtNAprov);
    linha->addWidget(rbtAAprov);
    linha->addStretch(1);

    auto *layout = new QGridLayout(grbFiltroPadrao);
    layout->addWidget(grbData, 0, 0, 1, 2);
    layout->addWidget(grbNumero, 1, 0);
    layout->addWidget(grbMarca, 1, 1);
    layout->addWidget(grbProduto, 2, 0, 1, 2);
    layout->addWidget(aprovacao, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);

    QWidget::setTabOrder(depDtIni, depDtFim);
    QWidget::setTabOrder(depDtFim, rbtTNumeros);
    QWidget::setTabOrder(rbtTNumeros, rbtLNumeros);
    QWidget::setTabOrder(rbtLNumeros, rbtTMarcas);
    QWidget::setTabOrder(rbtTMarcas, rbtLMarcas);
    QWidget::setTabOrder(rbtLMarcas, medCdProdIni);
    QWidget::setTabOrder(medCdProdIni, medCdProdFim);
    QWidget::setTabOrder(medCdProdFim, rbtAprov);
    QWidget::setTabOrder(rbtAprov, rbtNAprov);
    QWidget::setTabOrder(rbtNAprov, rbtAAprov);
}

void TfrmFilTesteProd::criaConsultas()
{
    qryMarca = new host::TADOIBQuery(this);
    data::declareQryMarcaLista(*qryMarca, 20);
    dtsMarca = named(new host::DataSource(qryMarca, this), "dtsMarca");

    qryProduto = new host::TADOIBQuery(this);
    data::declareQryProdutoLista(*qryProduto, 15);
    dtsProduto = named(new host::DataSource(qryProduto, this), "dtsProduto");

    cdsNumero = new data::ClientDataSet(this);
    data::declareNumero(*cdsNumero);
    dtsNumero = named(new host::DataSource(cdsNumero, this), "dtsNumero");
}
