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
using host::caixaInformativa;
using host::named;

// Fills the public control pointers that the rest of the class uses without testing them. It needs
// dtsProduto from criaConsultas and leaves the dialog's own signal connections to ligaEventos, so
// values set here do not run those handlers.
void TfrmFilTesteProd::criaControles()
{
    grbData = named(new QGroupBox(QStringLiteral("Data de Teste"), grbFiltroPadrao), "grbData");
    // The helper builds both date boxes with their weekday boxes and returns the pointers. They
    // are copied to members because the checks, the criteria and ligaEventos reach the controls
    // through those.
    const host::FaixaDatas datas =
        host::faixaDatas(grbData, "depDtIni", "edtDtIni", "depDtFim", "edtDtFim");
    depDtIni = datas.inicial;
    edtDtIni = datas.diaInicial;
    depDtFim = datas.final;
    edtDtFim = datas.diaFinal;

    grbNumero = named(new QGroupBox(QStringLiteral("Número"), grbFiltroPadrao), "grbNumero");
    // Numbers and brands have the same shape, a radio for all, a radio for a list and the button
    // that opens the picker, so one helper builds both groups.
    const host::EscolhaLista numeros = host::escolhaLista(
        grbNumero, "rbtTNumeros", QStringLiteral("Todos"), "rbtLNumeros", "sbtLNumero");
    rbtTNumeros = numeros.todos;
    rbtLNumeros = numeros.lista;
    sbtLNumero = numeros.botao;

    grbMarca = named(new QGroupBox(QStringLiteral("Marca"), grbFiltroPadrao), "grbMarca");
    const host::EscolhaLista marcas = host::escolhaLista(
        grbMarca, "rbtTMarcas", QStringLiteral("Todas"), "rbtLMarcas", "sbtLMarca");
    rbtTMarcas = marcas.todos;
    rbtLMarcas = marcas.lista;
    sbtLMarca = marcas.botao;

    grbProduto = named(new QGroupBox(QStringLiteral("Produto"), grbFiltroPadrao), "grbProduto");
    medCdProdIni = named(new host::MaskEdit(grbProduto), "medCdProdIni");
    medCdProdFim = named(new host::MaskEdit(grbProduto), "medCdProdFim");
    // Both buttons get the same data source, so the two ends of the range are chosen from one
    // product query.
    btnProdIni = botaoProduto(grbProduto, "btnProdIni", medCdProdIni, dtsProduto);
    btnProdFin = botaoProduto(grbProduto, "btnProdFin", medCdProdFim, dtsProduto);
    edtNmProdIni = caixaInformativa(grbProduto, "edtNmProdIni", 0);
    edtNmProdFim = caixaInformativa(grbProduto, "edtNmProdFim", 0);
    for (host::MaskEdit *campo : {medCdProdIni, medCdProdFim})
        campo->setFixedWidth(100);
    auto *produtos = new QGridLayout(grbProduto);
    host::linhaFaixa(produtos, 0, QStringLiteral("Inicial"), medCdProdIni, btnProdIni,
                     edtNmProdIni);
    host::linhaFaixa(produtos, 1, QStringLiteral("Final"), medCdProdFim, btnProdFin, edtNmProdFim);
    produtos->setColumnMinimumWidth(3, 200);

    // The approval radios share a row of their own, apart from the groups' radios.
    auto *aprovacao = new QWidget(grbFiltroPadrao);
    rbtAprov = named(new QRadioButton(QStringLiteral("Aprovados"), aprovacao), "rbtAprov");
    rbtNAprov = named(new QRadioButton(QStringLiteral("Não Aprovados"), aprovacao), "rbtNAprov");
    rbtAAprov = named(new QRadioButton(QStringLiteral("Ambos"), aprovacao), "rbtAAprov");
    // Agrees with the boAprovados that FormCreate puts in Filtro; if the default changes, both
    // places must change. Activation sets the radio again from Filtro in any case.
    rbtAprov->setChecked(true);
    auto *linha = new QHBoxLayout(aprovacao);
    linha->setContentsMargins(4, 0, 4, 0);
    linha->addWidget(rbtAprov);
    linha->addWidget(rbtNAprov);
    linha->addWidget(rbtAAprov);
    linha->addStretch(1);

    auto *layout = new QGridLayout(grbFiltroPadrao);
    // The grid has two columns: the dates, the products and the approval row span both, while
    // numbers and brands take one each.
    layout->addWidget(grbData, 0, 0, 1, 2);
    layout->addWidget(grbNumero, 1, 0);
    layout->addWidget(grbMarca, 1, 1);
    layout->addWidget(grbProduto, 2, 0, 1, 2);
    layout->addWidget(aprovacao, 3, 0, 1, 2);
    // Row 4 holds nothing and takes the spare height, so the groups stay together at the top when
    // the dialog grows.
    layout->setRowStretch(4, 1);

    // Each call links one control to the next, so the pairs must run in sequence. To insert a
    // control, replace one pair by two: the one before it to the new one, then the new one to the
    // one after.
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

// Only declares the sources, without opening them here. The brands are opened at the first use of
// their picker and the numbers are loaded at each use of theirs. All the objects are children of
// the dialog and are deleted with it.
void TfrmFilTesteProd::criaConsultas()
{
    qryMarca = new host::TADOIBQuery(this);
    data::declareQryMarcaLista(*qryMarca, 20);
    dtsMarca = named(new host::DataSource(qryMarca, this), "dtsMarca");

    qryProduto = new host::TADOIBQuery(this);
    data::declareQryProdutoLista(*qryProduto, 15);
    dtsProduto = named(new host::DataSource(qryProduto, this), "dtsProduto");

    // The numbers arrive from the server as a packet, which sbtLNumeroClick loads, so they need a
    // client dataset where brands and products use queries.
    cdsNumero = new data::ClientDataSet(this);
    data::declareNumero(*cdsNumero);
    dtsNumero = named(new host::DataSource(cdsNumero, this), "dtsNumero");
}
