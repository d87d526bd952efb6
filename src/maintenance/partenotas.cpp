/*
 * Manages the two rich-text notes of a test, the observation and the cost-benefit note, each with
 * its own dataset, data source, editor and format toolbar. The constructor makes the data side,
 * the create methods build the controls, and liga() connects the events. From then on, a note
 * checks the test before an edit or insert and takes the test's number before a post. A change of
 * state updates the command buttons and locks or frees the other pages. Both notes follow the same
 * path but lock different pages.
 */
#include "maintenance/partenotas.h"

#include "data/clientdataset.h"
#include "data/detaildatasets.h"
#include "host/dataset/datasource.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbrichedit.h"
#include "host/widgets/focuscheck.h"
#include "host/widgets/formatpanel.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/detalhes.h"
#include "maintenance/partecriterios.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

using host::named;

namespace {

// Both editors are made here, so source and field are all that tells one note from the other.
host::TDBRichEdit *notaRica(QWidget *parent, const char *name, host::DataSource *source,
                            const char *field)
{
    auto *editor = named(new host::TDBRichEdit(parent), name);
    editor->setDataSource(source);
    editor->setDataField(QLatin1String(field));
    return editor;
}

} // namespace

ParteNotas::ParteNotas(TfrmTesteProd &tela) : t(tela)
{
    // Owned by the screen, where whoever looks for them by name finds them.
    cdsObservacao = new data::ClientDataSet(&t);
    cdsCustoBen = new data::ClientDataSet(&t);
    // The columns are declared before the data sources and editors are attached, which refer to
    // them by name.
    data::declareObservacao(*cdsObservacao);
    data::declareCustoBen(*cdsCustoBen);
    dtsObservacao = new host::DataSource(cdsObservacao, &t);
    dtsCustoBen = new host::DataSource(cdsCustoBen, &t);
    dtsObservacao->setObjectName(QStringLiteral("dtsObservacao"));
    dtsCustoBen->setObjectName(QStringLiteral("dtsCustoBen"));
}

void ParteNotas::criaObservacao(QWidget *pagina)
{
    fpnObservacao = named(new host::TFormatPanel(pagina), "fpnObservacao");
    dreObservacao = notaRica(pagina, "dreObservacao", dtsObservacao, "DSOBSTEST");
    // The toolbar works on the editor given here, so the editor has to be created first.
    fpnObservacao->setEditor(dreObservacao);
    // The toolbar at the left of a bar across the top of the page.
    auto *barra = new QHBoxLayout;
    barra->addWidget(fpnObservacao);
    barra->addStretch(1);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(barra);
    // With the only stretch in the column, the editor takes all the height the toolbar leaves.
    layout->addWidget(dreObservacao, 1);
}

QGroupBox *ParteNotas::criaCustoBen(QWidget *conteudo)
{
    grpCustoBen =
        named(new QGroupBox(QStringLiteral("Custo x Benefício"), conteudo), "grpCustoBen");
    // The area whose focus makes the commands act on the note: its toolbar and its editor.
    ScrollBox5 = named(new QWidget(grpCustoBen), "ScrollBox5");
    FormatPanel2 = named(new host::TFormatPanel(ScrollBox5), "FormatPanel2");
    dreCustoBen = notaRica(ScrollBox5, "dreCustoBen", dtsCustoBen, "DSCUSBENTEST");
    // Each note has its own toolbar, so formatting here does not reach the observation's editor.
    FormatPanel2->setEditor(dreCustoBen);
    auto *area = new QVBoxLayout(ScrollBox5);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(FormatPanel2);
    area->addWidget(dreCustoBen, 1);
    auto *nota = new QVBoxLayout(grpCustoBen);
    nota->addWidget(ScrollBox5);
    return grpCustoBen;
}

// Runs after criaCustoBen(), since it needs ScrollBox5. The state handlers also reach into
// t.paginas() and t.criterios(), whose pages must exist by the first change of state.
void ParteNotas::liga()
{
    cdsObservacao->BeforeEdit = [this](host::DataSet &) { cdsObservacaoBeforeEdit(); };
    cdsObservacao->BeforeInsert = [this](host::DataSet &) { cdsObservacaoBeforeInsert(); };
    cdsObservacao->BeforePost = [this](host::DataSet &) { cdsObservacaoBeforePost(); };
    cdsCustoBen->BeforeEdit = [this](host::DataSet &) { cdsCustoBenBeforeEdit(); };
    cdsCustoBen->BeforeInsert = [this](host::DataSet &) { cdsCustoBenBeforeInsert(); };
    cdsCustoBen->BeforePost = [this](host::DataSet &) { cdsCustoBenBeforePost(); };
    dtsObservacao->OnStateChange = [this](host::DataSource &) { dtsObservacaoStateChange(); };
    dtsCustoBen->OnStateChange = [this](host::DataSource &) { dtsCustoBenStateChange(); };
    host::onEnter(ScrollBox5, [this] { ScrollBox5Enter(); });
}

void ParteNotas::cdsObservacaoBeforeEdit()
{
    // Placed before the edit begins, so a refusal raised here leaves the note as it was.
    detalhes::recusaSeCopiado(t);
}

void ParteNotas::cdsObservacaoBeforeInsert()
{
    // Inserting does not pass through BeforeEdit, so a note started as a new row needs the same
    // check.
    detalhes::recusaSeCopiado(t);
}

void ParteNotas::cdsObservacaoBeforePost()
{
    // Done at the post, so the row gets the number as it stands at that moment and not as it was
    // when typing began.
    detalhes::copiaNumero(t, *cdsObservacao);
}

void ParteNotas::cdsCustoBenBeforeEdit()
{
    detalhes::recusaSeCopiado(t);
}

void ParteNotas::cdsCustoBenBeforeInsert()
{
    detalhes::recusaSeCopiado(t);
}

void ParteNotas::cdsCustoBenBeforePost()
{
    // The dataset is passed in, so the same step serves both notes and writes only to this one.
    detalhes::copiaNumero(t, *cdsCustoBen);
}

void ParteNotas::dtsObservacaoStateChange()
{
    t.Controla_Botoes(dtsObservacao);
    // One call does both jobs: isEditing() is true when the note opens for change and false once
    // it is posted or cancelled. The page of the observation itself is not listed, because the
    // user is working on it. The yield page has a submenu in place of a plain item, so the
    // submenu's action is passed.
    detalhes::travaPaginas(
        cdsObservacao->isEditing(),
        {
            {t.pgcPadrao, t.tshFolhaDados, t.mnuFolhaDados},
            {t.pgcPadrao, t.tshFormulario, t.mnuFormulario},
            {t.pgcPadrao, t.paginas().tshProduto, t.paginas().mnuProduto},
            {t.pgcPadrao, t.paginas().tshRendimento, t.paginas().mnuCriterio->menuAction()},
        });
}

void ParteNotas::dtsCustoBenStateChange()
{
    // This list differs from the observation's: "Observação" is locked, the yield page is left
    // out, and two of that page's inner tabs are locked in its place. A page added to the screen
    // has to be considered for both lists.
    detalhes::travaPaginas(
        cdsCustoBen->isEditing(),
        {
            {t.pgcPadrao, t.tshFolhaDados, t.mnuFolhaDados},
            {t.pgcPadrao, t.tshFormulario, t.mnuFormulario},
            {t.pgcPadrao, t.paginas().tshProduto, t.paginas().mnuProduto},
            {t.pgcPadrao, t.paginas().tshObservacao, t.paginas().mnuObservacao},
            {t.criterios().pgcRendimento, t.criterios().tshTipoPrat, t.criterios().mnuTipoPrato},
            {t.criterios().pgcRendimento, t.criterios().tshMarcRef, t.criterios().mnuMarcaRef},
        });
    t.Controla_Botoes(dtsCustoBen);
}

void ParteNotas::ScrollBox5Enter()
{
    // Moving the focus changes no dataset state, so dtsCustoBenStateChange() does not run; without
    // this call the commands would stay set for whichever source used them last.
    t.Controla_Botoes(dtsCustoBen);
}
