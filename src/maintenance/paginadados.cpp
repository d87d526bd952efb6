// The page "Dados do Teste": who tested, product, date and brand, yield, validity, the general
// data with the supplier, and the approval.

#include "host/base/routines.h"
#include "host/dataset/datasource.h"
#include "host/pickers/btnpesquisa.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbcheckbox.h"
#include "host/widgets/dbdateeditplus.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/hosticons.h"
#include "host/widgets/numberedit.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/formulario.h"
#include "maintenance/partedatas.h"
#include "maintenance/parterendimento.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

using host::caixaInformativa;
using host::named;

namespace {

// The field is tied to the button here, so callers create the code field first and pass it in.
host::TBtnPesquisa *botaoPesquisa(QWidget *parent, const char *name, QWidget *campo,
                                  const QString &titulo)
{
    auto *button = named(new host::TBtnPesquisa(parent), name);
    button->setToolTip(QStringLiteral("Pesquisar"));
    button->setIcon(host::hostIcon(host::HostIcon::Procurar));
    button->setAutoRaise(true);
    button->setAssociate(campo);
    button->Title = titulo;
    return button;
}

} // namespace

// Builds the page from the top down and links the tab order at the end. The group builders and the
// parts m_datas and m_rendimento create the widgets that the tab order lists, so all of them must
// have run before that array is filled.
void TfrmTesteProd::criaPaginaDados()
{
    // Created without a parent; the scroll area takes ownership when it receives the widget below.
    auto *conteudo = new QWidget;
    grbResp = named(new QGroupBox(conteudo), "grbResp");
    lblResp = named(new QLabel(QStringLiteral("Responsável"), grbResp), "lblResp");
    dbeResp = formulario::edicao(grbResp, "dbeResp", dtsPadrao, "NMRESPTESTE", 30);
    auto *resp = new QHBoxLayout(grbResp);
    resp->addWidget(lblResp);
    resp->addWidget(dbeResp);
    resp->addStretch(1);

    QGroupBox *grbValidade = m_datas->criaValidade(conteudo);

    drgAprovado = formulario::opcoes(conteudo, "drgAprovado", QStringLiteral("Aprovado"), dtsPadrao,
                                     "IDMARCAPRTES", formulario::SimNao, 2);
    auto *direita = new QVBoxLayout;
    direita->addWidget(grbValidade);
    direita->addWidget(drgAprovado);
    // The stretch takes the spare height, so the validity and approval boxes stay together at the
    // top of their column.
    direita->addStretch(1);

    auto *meio = new QHBoxLayout;
    // The stretch factor gives extra width to the product group, whose names can be long, while
    // the right-hand column gets none of it.
    meio->addWidget(criaGrupoProduto(), 1);
    meio->addLayout(direita);

    auto *layout = new QVBoxLayout(conteudo);
    layout->addWidget(grbResp);
    layout->addLayout(meio);
    layout->addWidget(m_rendimento->cria());
    layout->addWidget(criaGrupoEspecificacoes());
    layout->addStretch(1);
    // The content's layout is installed before this call, as QScrollArea needs it to size the
    // content. The call also brings the widgets into the page's window, which setTabOrder requires
    // of both its arguments.
    rolagem(tshFormulario)->setWidget(conteudo);

    // The tab order follows the layout: down the left, then the validity and the approval, the
    // yield (the loss box last) and the general data.
    QWidget *const ordem[] = {dbeResp,
                              dbeCdProd,
                              m_datas->dbdData,
                              dbeCdMarca,
                              m_datas->dbdValidade,
                              drgAprovado,
                              m_rendimento->nedPorcen,
                              m_rendimento->nedDiluido,
                              m_rendimento->dbeRenda,
                              m_rendimento->chbPerda,
                              dbeFabricante,
                              dbeTipoEmb,
                              dbeRegistro,
                              drgRotulagem,
                              dbeNrInsc,
                              DBRadioGroup1};
    // Holds the last focus stop of the previous entry; null on the first pass, when there is
    // nothing to link from.
    QWidget *anterior = nullptr;
    for (QWidget *w : ordem) {
        // Decided by type, not by name: drgRotulagem is a check box, so the cast gives null and it
        // is linked as a single widget.
        auto *grupo = qobject_cast<host::TDBRadioGroup *>(w);
        // A radio group is entered at its first button and left from its last. For drgAprovado
        // with its two options, dbdValidade leads to button 0 and button 1 leads to nedPorcen. A
        // group listed here must therefore have at least one option.
        QWidget *proximo = grupo ? grupo->button(0) : w;
        if (anterior)
            QWidget::setTabOrder(anterior, proximo);
        anterior = grupo ? grupo->button(grupo->items().size() - 1) : proximo;
    }
}

// Returns the group without a parent; the layout of criaPaginaDados adopts it, so it must be
// placed in one. The widgets inside belong to the group from the start.
QWidget *TfrmTesteProd::criaGrupoProduto()
{
    grbProduto = named(new QGroupBox, "grbProduto");
    lblProduto = named(new QLabel(QStringLiteral("Produto"), grbProduto), "lblProduto");
    QLabel *lblData = m_datas->criaRotuloData(grbProduto);
    lblMarca = named(new QLabel(QStringLiteral("Marca"), grbProduto), "lblMarca");
    dbeCdProd = formulario::edicao(grbProduto, "dbeCdProd", dtsPadrao, "CDARVPROD", 14);
    btpProduto = botaoPesquisa(grbProduto, "btpProduto", dbeCdProd, QStringLiteral("Produto"));
    dbeNmProd = formulario::nome(grbProduto, "dbeNmProd", dtsPadrao, "NMPRODUTO");
    // The date part supplies a ready-made row rather than a single widget, which is why it enters
    // the grid through addLayout and spans the three columns after the label.
    QHBoxLayout *data = m_datas->criaData(grbProduto);
    dbeCdMarca = formulario::edicao(grbProduto, "dbeCdMarca", dtsPadrao, "CDMARCA", 7);
    btpMarca = botaoPesquisa(grbProduto, "btpMarca", dbeCdMarca, QStringLiteral("Marca"));
    dbeNmMarca = formulario::nome(grbProduto, "dbeNmMarca", dtsPadrao, "NMMARCA");
    for (QWidget *campo : std::initializer_list<QWidget *>{dbeCdProd, dbeCdMarca})
        formulario::destaca(campo);

    // The columns are label, code, search button and name. A code, its button and its name must
    // share a row to read as one entry.
    auto *grid = new QGridLayout(grbProduto);
    grid->addWidget(lblProduto, 0, 0);
    grid->addWidget(dbeCdProd, 0, 1);
    grid->addWidget(btpProduto, 0, 2);
    grid->addWidget(dbeNmProd, 0, 3);
    grid->addWidget(lblData, 1, 0);
    grid->addLayout(data, 1, 1, 1, 3);
    grid->addWidget(lblMarca, 2, 0);
    grid->addWidget(dbeCdMarca, 2, 1);
    grid->addWidget(btpMarca, 2, 2);
    grid->addWidget(dbeNmMarca, 2, 3);
    // Only the name column grows with the window; the codes and buttons keep their width.
    grid->setColumnStretch(3, 1);
    return grbProduto;
}

// Follows the four columns of the product group, so the supplier's code, button and name line up
// in the same way. Like that group, it is handed over without a parent for the page's layout to
// adopt.
QWidget *TfrmTesteProd::criaGrupoEspecificacoes()
{
    grbMarca = named(new QGroupBox(QStringLiteral("Especificações Gerais")), "grbMarca");
    lblFabricante = named(new QLabel(QStringLiteral("Fabricante"), grbMarca), "lblFabricante");
    lblTipoEmb =
        named(new QLabel(QStringLiteral("Tipo de Embalagem/Peso"), grbMarca), "lblTipoEmb");
    lblRegistro =
        named(new QLabel(QStringLiteral("Nº Reg. Min. da Fazenda"), grbMarca), "lblRegistro");
    lblFornecedor = named(new QLabel(QStringLiteral("Fornecedor"), grbMarca), "lblFornecedor");
    dbeFabricante = formulario::edicao(grbMarca, "dbeFabricante", dtsPadrao, "NMFABROPCTES", 40);
    dbeTipoEmb = formulario::edicao(grbMarca, "dbeTipoEmb", dtsPadrao, "NMTIPOEMBAL", 40);
    dbeRegistro = formulario::edicao(grbMarca, "dbeRegistro", dtsPadrao, "DSREGISTTEST", 30);
    drgRotulagem = named(new host::TDBCheckBox(QStringLiteral("Rotulagem (Validade)"), grbMarca),
                         "drgRotulagem");
    drgRotulagem->setDataSource(dtsPadrao);
    // valorHistorico asks this check box for its field name to recognise the flag in the history,
    // so a change of the binding here carries over there.
    drgRotulagem->setDataField(QStringLiteral("IDEMBDATVAL"));
    dbeNrInsc = formulario::edicao(grbMarca, "dbeNrInsc", dtsPadrao, "NRINSJURFORN", 20);
    btpFornecedor =
        botaoPesquisa(grbMarca, "btpFornecedor", dbeNrInsc, QStringLiteral("Fornecedor"));
    dbeRazSoc = formulario::nome(grbMarca, "dbeRazSoc", dtsPadrao, "NMRAZSOCFORN");
    DBRadioGroup1 = formulario::opcoes(grbMarca, "DBRadioGroup1",
                                       QStringLiteral("De acordo Legislação Vigente"), dtsPadrao,
                                       "IDLEGIVIGE", formulario::SimNao, 2);

    auto *grid = new QGridLayout(grbMarca);
    grid->addWidget(lblFabricante, 0, 0);
    grid->addWidget(dbeFabricante, 0, 1, 1, 3);
    grid->addWidget(lblTipoEmb, 1, 0);
    grid->addWidget(dbeTipoEmb, 1, 1, 1, 3);
    grid->addWidget(lblRegistro, 2, 0);
    // Spans two columns instead of three, leaving the last one on this row to the labelling check
    // box.
    grid->addWidget(dbeRegistro, 2, 1, 1, 2);
    grid->addWidget(drgRotulagem, 2, 3);
    grid->addWidget(lblFornecedor, 3, 0);
    grid->addWidget(dbeNrInsc, 3, 1);
    grid->addWidget(btpFornecedor, 3, 2);
    grid->addWidget(dbeRazSoc, 3, 3);
    // Left alignment keeps the option group at its natural width; without it the frame would
    // stretch across all three columns.
    grid->addWidget(DBRadioGroup1, 4, 1, 1, 3, Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    return grbMarca;
}

// Fills a page with an empty scroll area, to which the caller then gives its content. Call it once
// for a page that has no layout yet: a widget holds one layout, and Qt does not replace it with a
// second.
QScrollArea *TfrmTesteProd::rolagem(QWidget *page)
{
    auto *area = new QScrollArea(page);
    // Lets the content follow the size of the area, with scroll bars only when the content no
    // longer fits. Without it, the content would keep its own size and ignore a wider window.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(page);
    // Without the default margins the area reaches the page's edges, so its scroll bar sits at the
    // border.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return area;
}
