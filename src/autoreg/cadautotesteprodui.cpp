// The controls and reference data of the automatic registration dialog, laid out as the user sees
// them: the model test's number, a line, the two product rows, then the yield box.

#include "autoreg/Cli_krd00904.h"
#include "data/clientdataset.h"
#include "data/lookupqueries.h"
#include "data/pickerdatasets.h"
#include "data/produtocampos.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/pickers/btnpesquisa.h"
#include "host/screens/screenparts.h"
#include "host/widgets/maskedit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using data::botaoProduto;
using host::botaoPesquisa;
using host::caixaInformativa;
using host::named;

namespace {

// Builds a bold caption tied to its field. The label's own font is copied, changed and set back,
// so only the weight differs from the surrounding text.
QLabel *rotulo(const QString &text, QWidget *parent, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setBuddy(buddy);
    return label;
}

} // namespace

void TfrmCadAutoTesteProd::criaControles()
{
    // Every control gets this group box as its parent, which lays them out and deletes them with
    // the dialog.
    QWidget *grupo = grbDadosRel;
    medNrTeste = named(new host::MaskEdit(grupo), "medNrTeste");
    // The ten positions of the mask, the maximum length below and the 10 given to Ajusta in
    // Vd_NrTeste describe the same number; change them together.
    medNrTeste->setEditMask(QStringLiteral("9999999999;0; "));
    medNrTeste->setMaxLength(10);
    btnPesqNrTeste =
        botaoPesquisa(grupo, "btnPesqNrTeste", medNrTeste, QStringLiteral("Teste de Produto"),
                      dtsNrTeste, QStringLiteral("Não há teste de produto cadastrado."));
    // The product fields get no mask here. FormCreate sets it later from DBPict.
    medCdProdIni = named(new host::MaskEdit(grupo), "medCdProdIni");
    btnPesqProdIni = botaoProduto(grupo, "btnPesqProdIni", medCdProdIni, dtsProdutoTodos);
    edtNmProdIni = caixaInformativa(grupo, "edtNmProdIni", 0);
    medCdProdFim = named(new host::MaskEdit(grupo), "medCdProdFim");
    btnPesqProdFin = botaoProduto(grupo, "btnPesqProdFin", medCdProdFim, dtsProdutoTodos);
    edtNmProdFim = caixaInformativa(grupo, "edtNmProdFim", 0);
    for (host::MaskEdit *campo : {medNrTeste, medCdProdIni, medCdProdFim})
        campo->setFixedWidth(100);
    // These are the same three fields that sbtConfirmaClick checks with obrigatorio true; keep the
    // two in step.
    for (host::MaskEdit *campo : {medNrTeste, medCdProdIni, medCdProdFim})
        host::destacaObrigatorio(campo);
    for (QLineEdit *nome : {edtNmProdIni, edtNmProdFim})
        nome->setMinimumWidth(260);

    chkAtuRend = named(
        new QCheckBox(QStringLiteral("Disponibilizar Rendimento para Cálculo do Preço Econômico"),
                      grupo),
        "chkAtuRend");
    QFont negrito = chkAtuRend->font();
    negrito.setBold(true);
    chkAtuRend->setFont(negrito);
    // Starts checked, so CadAuto receives true as its last argument unless the user clears the
    // box.
    chkAtuRend->setChecked(true);

    auto *linha = new QFrame(grupo);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);

    auto *layout = new QGridLayout(grupo);
    layout->addWidget(rotulo(QStringLiteral("Número do Teste"), grupo, medNrTeste), 0, 0);
    layout->addWidget(medNrTeste, 0, 1);
    layout->addWidget(btnPesqNrTeste, 0, 2);
    layout->addWidget(linha, 1, 0, 1, 4);
    layout->addWidget(rotulo(QStringLiteral("Produto Inicial"), grupo, medCdProdIni), 2, 0);
    layout->addWidget(medCdProdIni, 2, 1);
    layout->addWidget(btnPesqProdIni, 2, 2);
    layout->addWidget(edtNmProdIni, 2, 3);
    layout->addWidget(rotulo(QStringLiteral("Produto Final"), grupo, medCdProdFim), 3, 0);
    layout->addWidget(medCdProdFim, 3, 1);
    layout->addWidget(btnPesqProdFin, 3, 2);
    layout->addWidget(edtNmProdFim, 3, 3);
    layout->addWidget(chkAtuRend, 4, 0, 1, 4);
    // Column 3, which holds the product names, takes the spare width. Row 5 has no widget and
    // takes the spare height, which keeps the rows together at the top.
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(5, 1);

    // Each call puts the second widget right after the first, so the calls must keep this order to
    // form one chain. Tab then goes from field to field without stopping at the search buttons
    // between them.
    QWidget::setTabOrder(medNrTeste, medCdProdIni);
    QWidget::setTabOrder(medCdProdIni, medCdProdFim);
    QWidget::setTabOrder(medCdProdFim, chkAtuRend);
}

void TfrmCadAutoTesteProd::criaConsultas()
{
    // The fields are declared before any data arrives: loadPacket keeps declared fields, and
    // FormCreate looks up CDARVPROD in the product query. The datasets and sources are children of
    // the dialog and go with it.
    cdsNrTeste = new data::ClientDataSet(this);
    data::declareNrTeste(*cdsNrTeste);
    dtsNrTeste = named(new host::DataSource(cdsNrTeste, this), "dtsNrTeste");

    qryProdutoTodos = new host::TADOIBQuery(this);
    data::declareQryProdutoTodos(*qryProdutoTodos);
    dtsProdutoTodos = named(new host::DataSource(qryProdutoTodos, this), "dtsProdutoTodos");
}
