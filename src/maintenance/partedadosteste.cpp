/*
 * Lays out the form page from groups made here and groups made by the product, dates, yield and
 * supplier parts, then chains their inputs into one tab order. That chain reads widget pointers
 * from all of these parts, so it comes last, when everything has been built. The inputs made here
 * are bound to the form's dtsPadrao. checaCampo stands apart from the building: it runs a check
 * and, if that fails, takes the user to the field concerned.
 */
#include "maintenance/partedadosteste.h"

#include "host/base/routines.h"
#include "host/dataset/datasource.h"
#include "host/pickers/btnpesquisa.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbcheckbox.h"
#include "host/widgets/dbdateeditplus.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/focuscheck.h"
#include "host/widgets/hosticons.h"
#include "host/widgets/numberedit.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/formulario.h"
#include "maintenance/partedatas.h"
#include "maintenance/partefornecedor.h"
#include "maintenance/parteproduto.h"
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

ParteDadosTeste::ParteDadosTeste(TfrmTesteProd &tela) : t(tela) {}

void ParteDadosTeste::cria()
{
    auto *conteudo = new QWidget;
    grbResp = named(new QGroupBox(conteudo), "grbResp");
    lblResp = named(new QLabel(QStringLiteral("Responsável"), grbResp), "lblResp");
    dbeResp = formulario::edicao(grbResp, "dbeResp", t.dtsPadrao, "NMRESPTESTE", 30);
    auto *resp = new QHBoxLayout(grbResp);
    resp->addWidget(lblResp);
    resp->addWidget(dbeResp);
    resp->addStretch(1);

    QGroupBox *grbValidade = t.datas().criaValidade(conteudo);

    drgAprovado = formulario::opcoes(conteudo, "drgAprovado", QStringLiteral("Aprovado"),
                                     t.dtsPadrao, "IDMARCAPRTES", formulario::SimNao, 2);
    auto *direita = new QVBoxLayout;
    direita->addWidget(grbValidade);
    direita->addWidget(drgAprovado);
    // Keeps the validity and approval groups at the top when the product group beside them is
    // taller.
    direita->addStretch(1);

    auto *meio = new QHBoxLayout;
    // Stretch 1 gives the spare width to the product group; the column at the right has none and
    // keeps its natural width.
    meio->addWidget(t.produto().cria(), 1);
    meio->addLayout(direita);

    // As this layout belongs to conteudo, widgets made without a parent, such as the group from
    // criaEspecificacoes, become its children when added.
    auto *layout = new QVBoxLayout(conteudo);
    layout->addWidget(grbResp);
    layout->addLayout(meio);
    layout->addWidget(t.rendimento().cria());
    layout->addWidget(criaEspecificacoes());
    layout->addStretch(1);
    // Puts the content into the page before the tab order is set, because setTabOrder works only
    // between widgets of the same window.
    formulario::rolagem(t.tshFormulario)->setWidget(conteudo);

    // The tab order follows the layout: down the left, then the validity and the approval, the
    // yield (the loss box last) and the general data.
    const ParteProduto &produto = t.produto();
    const ParteRendimento &rendimento = t.rendimento();
    // The entries are read at this moment, so a widget not yet built would enter the chain as
    // null. A new input on the page needs a place here to be reached in layout order.
    QWidget *const ordem[] = {dbeResp,
                              produto.dbeCdProd,
                              t.datas().dbdData,
                              produto.dbeCdMarca,
                              t.datas().dbdValidade,
                              drgAprovado,
                              rendimento.nedPorcen,
                              rendimento.nedDiluido,
                              rendimento.dbeRenda,
                              rendimento.chbPerda,
                              dbeFabricante,
                              dbeTipoEmb,
                              dbeRegistro,
                              drgRotulagem,
                              t.fornecedor().dbeNrInsc,
                              DBRadioGroup1};
    QWidget *anterior = nullptr;
    for (QWidget *w : ordem) {
        auto *grupo = qobject_cast<host::TDBRadioGroup *>(w);
        // A radio group is entered at its first button; the cast gives null for other widgets,
        // which are used as they are.
        QWidget *proximo = grupo ? grupo->button(0) : w;
        // The first widget has no predecessor, so the 16 entries give 15 links, made from front to
        // back so that each continues the one before.
        if (anterior)
            QWidget::setTabOrder(anterior, proximo);
        // The chain leaves a group from its last button. With two options, dbdValidade leads to
        // button 0 of drgAprovado and button 1 leads on to nedPorcen. A group must hold at least
        // one option, or the index would be -1.
        anterior = grupo ? grupo->button(grupo->items().size() - 1) : proximo;
    }
}

QWidget *ParteDadosTeste::criaEspecificacoes()
{
    grbMarca = named(new QGroupBox(QStringLiteral("Especificações Gerais")), "grbMarca");
    lblFabricante = named(new QLabel(QStringLiteral("Fabricante"), grbMarca), "lblFabricante");
    lblTipoEmb =
        named(new QLabel(QStringLiteral("Tipo de Embalagem/Peso"), grbMarca), "lblTipoEmb");
    lblRegistro =
        named(new QLabel(QStringLiteral("Nº Reg. Min. da Fazenda"), grbMarca), "lblRegistro");
    dbeFabricante = formulario::edicao(grbMarca, "dbeFabricante", t.dtsPadrao, "NMFABROPCTES", 40);
    dbeTipoEmb = formulario::edicao(grbMarca, "dbeTipoEmb", t.dtsPadrao, "NMTIPOEMBAL", 40);
    dbeRegistro = formulario::edicao(grbMarca, "dbeRegistro", t.dtsPadrao, "DSREGISTTEST", 30);
    // A check box in spite of its prefix, so the tab order loop treats it as a plain widget and
    // not as a group.
    drgRotulagem = named(new host::TDBCheckBox(QStringLiteral("Rotulagem (Validade)"), grbMarca),
                         "drgRotulagem");
    drgRotulagem->setDataSource(t.dtsPadrao);
    drgRotulagem->setDataField(QStringLiteral("IDEMBDATVAL"));
    ParteFornecedor &fornecedor = t.fornecedor();
    // Must run before the grid is filled, since the supplier's label, inputs and button are placed
    // there through its members.
    fornecedor.cria(grbMarca);
    DBRadioGroup1 = formulario::opcoes(grbMarca, "DBRadioGroup1",
                                       QStringLiteral("De acordo Legislação Vigente"), t.dtsPadrao,
                                       "IDLEGIVIGE", formulario::SimNao, 2);

    auto *grid = new QGridLayout(grbMarca);
    grid->addWidget(lblFabricante, 0, 0);
    grid->addWidget(dbeFabricante, 0, 1, 1, 3);
    grid->addWidget(lblTipoEmb, 1, 0);
    grid->addWidget(dbeTipoEmb, 1, 1, 1, 3);
    grid->addWidget(lblRegistro, 2, 0);
    grid->addWidget(dbeRegistro, 2, 1, 1, 2);
    grid->addWidget(drgRotulagem, 2, 3);
    grid->addWidget(fornecedor.lblFornecedor, 3, 0);
    grid->addWidget(fornecedor.dbeNrInsc, 3, 1);
    grid->addWidget(fornecedor.btpFornecedor, 3, 2);
    grid->addWidget(fornecedor.dbeRazSoc, 3, 3);
    grid->addWidget(DBRadioGroup1, 4, 1, 1, 3, Qt::AlignLeft);
    // Only column 3 grows, which widens dbeRazSoc and the inputs that span columns 1 to 3, while
    // labels and dbeNrInsc keep their width.
    grid->setColumnStretch(3, 1);
    return grbMarca;
}

// Runs the check and lets its exception through unchanged after showing where it failed, so the
// caller still stops; when the check passes, page and focus are not touched.
void ParteDadosTeste::checaCampo(QWidget *campo, const std::function<void()> &check)
{
    try {
        check();
    } catch (...) {
        // The page is shown first, because a field on a hidden page cannot take the focus.
        t.pgcPadrao->setActivePage(t.tshFormulario);
        host::focusRefused(campo);
        throw;
    }
}
