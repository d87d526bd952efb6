// The controls and reference data of the automatic registration dialog, laid out as the user sees
// them: the model test's number, a line, the two product rows, then the yield box.

#include "autoreg/Cli_krd00904.h"
#include "data/clientdataset.h"
#include "data/lookupqueries.h"
#include "data/lookupsql.h"
#include "data/pickerdatasets.h"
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

using host::botaoProduto;
using host::named;

namespace {

QLabel *rotulo(const QString &text, QWidget *parent, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setBuddy(buddy);
    return label;
}

QLineEdit *caixaNome(QWidget *parent, const char *name)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setEnabled(false);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(260);
    return box;
}

host::TBtnPesquisa *botaoPesquisa(QWidget *parent, const char *name, host::MaskEdit *campo,
                                  const QString &title, host::DataSource *source,
                                  const QString &emptyError)
{
    auto *button = named(new host::TBtnPesquisa(parent), name);
    button->setToolTip(QStringLiteral("Pesquisar"));
    button->setAssociate(campo);
    button->Title = title;
    button->setDataSource(source);
    button->EmptyError = emptyError;
    return button;
}

} // namespace

void TfrmCadAutoTesteProd::criaControles()
{
    QWidget *grupo = grbDadosRel;
    medNrTeste = named(new host::MaskEdit(grupo), "medNrTeste");
    medNrTeste->setEditMask(QStringLiteral("9999999999;0; "));
    medNrTeste->setMaxLength(10);
    btnPesqNrTeste =
        botaoPesquisa(grupo, "btnPesqNrTeste", medNrTeste, QStringLiteral("Teste de Produto"),
                      dtsNrTeste, QStringLiteral("Não há teste de produto cadastrado."));
    medCdProdIni = named(new host::MaskEdit(grupo), "medCdProdIni");
    btnPesqProdIni = botaoProduto(grupo, "btnPesqProdIni", medCdProdIni, dtsProdutoTodos);
    edtNmProdIni = caixaNome(grupo, "edtNmProdIni");
    medCdProdFim = named(new host::MaskEdit(grupo), "medCdProdFim");
    btnPesqProdFin = botaoProduto(grupo, "btnPesqProdFin", medCdProdFim, dtsProdutoTodos);
    edtNmProdFim = caixaNome(grupo, "edtNmProdFim");
    for (host::MaskEdit *campo : {medNrTeste, medCdProdIni, medCdProdFim})
        campo->setFixedWidth(100);

    chkAtuRend = named(
        new QCheckBox(QStringLiteral("Disponibilizar Rendimento para Cálculo do Preço Econômico"),
                      grupo),
        "chkAtuRend");
    QFont negrito = chkAtuRend->font();
    negrito.setBold(true);
    chkAtuRend->setFont(negrito);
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
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(5, 1);

    QWidget::setTabOrder(medNrTeste, medCdProdIni);
    QWidget::setTabOrder(medCdProdIni, medCdProdFim);
    QWidget::setTabOrder(medCdProdFim, chkAtuRend);
}

void TfrmCadAutoTesteProd::criaConsultas()
{
    using wire::FieldType;
    cdsNrTeste = new data::ClientDataSet(this);
    data::declareNrTeste(*cdsNrTeste);
    dtsNrTeste = named(new host::DataSource(cdsNrTeste, this), "dtsNrTeste");

    qryProdutoTodos = named(new host::TADOIBQuery(this), "qryProdutoTodos");
    data::applySql(*qryProdutoTodos, data::lookup::qryProdutoTodos);
    qryProdutoTodos->addField({QStringLiteral("CDARVPROD"), FieldType::String, 20})
        .setDisplayLabel(QStringLiteral("Código"));
    qryProdutoTodos->addField({QStringLiteral("NMPRODUTO"), FieldType::String, 50})
        .setDisplayLabel(QStringLiteral("Nome"));
    qryProdutoTodos->addField({QStringLiteral("CDNVPRODUTO"), FieldType::String, 1})
        .setVisible(false);
    qryProdutoTodos->addField({QStringLiteral("CDPRODUTO"), FieldType::String, 10})
        .setDisplayLabel(QStringLiteral("Código"))
        .setDisplayWidth(15)
        .setVisible(false);
    dtsProdutoTodos = named(new host::DataSource(qryProdutoTodos, this), "dtsProdutoTodos");
}
