// What the screen enables, checks and loads as the test record changes state, the page turns or
// another test becomes current.

#include "data/clientdataset.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/pickers/btnpesquisa.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbnavigator.h"
#include "host/widgets/formatpanel.h"
#include "host/widgets/numberedit.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/parteacompanhamento.h"
#include "maintenance/parteanalises.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partedisponibilidade.h"
#include "maintenance/parteexclusao.h"
#include "maintenance/partefornecedor.h"
#include "maintenance/partefotos.h"
#include "maintenance/partelista.h"
#include "maintenance/partenotas.h"
#include "maintenance/parteproduto.h"
#include "maintenance/parterendimento.h"
#include "maintenance/regrascomandos.h"
#include "photos/paginafotos.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using host::DataSetState;

namespace {

// A missing, closed or empty dataset all count as having no rows. The order of the tests keeps a
// null pointer from being followed and a closed dataset from being asked for its contents.
bool temLinhas(const host::DataSet *d)
{
    return d && d->isActive() && !d->isEmpty();
}

} // namespace

// A test is a copy when NRTESPRDORIG holds more than blanks. Without a current row the answer is
// false, and the field is not read.
bool TfrmTesteProd::testeCopiado() const
{
    return temLinhas(cdsTesteProd) &&
           !cdsTesteProd->fieldByName(u"NRTESPRDORIG").asString().trimmed().isEmpty();
}

// The pages on which the commands act on the test record itself; the notes, criteria and photo
// pages are not among them.
bool TfrmTesteProd::paginaPrincipal() const
{
    QWidget *page = pgcPadrao->activePage();
    return page == tshFolhaDados || page == tshFormulario || page == m_paginas.tshProduto;
}

void TfrmTesteProd::ligaEventos()
{
    cdsTesteProd->AfterScroll = [this](host::DataSet &) { cdsTesteProdAfterScroll(); };
    cdsTesteProd->BeforeEdit = [this](host::DataSet &) { cdsTesteProdBeforeEdit(); };
    cdsTesteProd->BeforeDelete = [this](host::DataSet &) { cdsTesteProdBeforeDelete(); };
    // Every path that brings another record (a scroll, Incluir, Cancelar, a post, a reload)
    // reports the whole record changed: the entries that are not bound to a field follow it here.
    connect(dtsPadrao, &host::DataSource::dataChanged, this, [this](host::Field *campo) {
        // A null field means the whole record changed. Changes of a single field are passed over,
        // so the unbound entries are not refilled at each field the user alters.
        if (!campo)
            mostraRegistro();
    });
}

void TfrmTesteProd::mostraRegistro()
{
    m_fornecedor->mostra();
    m_rendimento->mostra();
}

// ---- the test record

void TfrmTesteProd::cdsTesteProdBeforeEdit()
{
    // A copied test never enters the edit state, whatever starts the edit.
    if (testeCopiado())
        host::SilentAbort();
}

// Runs at each state change of the test record. The base class goes first, then the pages and
// their menu items are set, and Controla_Botoes comes last, so its result stands for commands also
// set here, such as mnuFiltrar.
void TfrmTesteProd::dtsPadraoStateChange()
{
    host::TfrmPadrao::dtsPadraoStateChange();
    const bool editando = cdsTesteProd->isEditing();
    // The test being inserted counts as a row of the list, so the first test of an empty list
    // can be entered on both of its pages.
    const bool linhas = temLinhas(cdsTesteProd) || cdsTesteProd->state() == DataSetState::Insert;
    enableCommand(m_lista->mnuCadAutomatico, m_lista->sbtCadAuto, !editando);
    enableCommand(m_lista->mnuFiltrar, m_lista->sbtFiltrar, !editando);
    // The chart needs a row that is not being edited, so this uses temLinhas itself and not the
    // wider linhas.
    enableCommand(m_analises->mnuGrafRend, m_analises->sbtGrafRend,
                  !editando && temLinhas(cdsTesteProd));

    // During an edit only the form and the product page stay open. When the first test of an empty
    // list is inserted, linhas and editando are both true: those two pages are enabled and the
    // other four are locked.
    pgcPadrao->setPageEnabled(tshFolhaDados, !editando && linhas);
    pgcPadrao->setPageEnabled(tshFormulario, linhas);
    pgcPadrao->setPageEnabled(m_paginas.tshProduto, linhas);
    pgcPadrao->setPageEnabled(m_paginas.tshObservacao, !editando && linhas);
    pgcPadrao->setPageEnabled(m_paginas.tshRendimento, !editando && linhas);
    pgcPadrao->setPageEnabled(m_fotos->tshFotos, !editando && linhas);
    const std::pair<QAction *, QWidget *> itens[] = {
        {mnuFolhaDados, tshFolhaDados},
        {mnuFormulario, tshFormulario},
        {m_paginas.mnuProduto, m_paginas.tshProduto},
        {m_paginas.mnuObservacao, m_paginas.tshObservacao},
        {m_fotos->mnuFotos, m_fotos->tshFotos},
        {m_paginas.mnuCriterio->menuAction(), m_paginas.tshRendimento},
    };
    // The items copy the state of their pages, so this loop has to follow the setPageEnabled calls
    // above.
    for (const auto &[item, page] : itens) {
        item->setEnabled(pgcPadrao->isPageEnabled(page));
        item->setChecked(pgcPadrao->activePage() == page);
    }

    // Product and brand of an existing test never change.
    const bool inserindo = cdsTesteProd->state() == DataSetState::Insert;
    m_produto->habilita(inserindo);
    Controla_Botoes(dtsPadrao);
}

// Sets the commands for the data source the user is working on. The source is mapped to a Fonte,
// with any unlisted one treated as Padrao; regrascomandos::comandos decides from plain values, and
// the rest only applies its answer.
void TfrmTesteProd::Controla_Botoes(host::DataSource *ds)
{
    using regrascomandos::Fonte;
    const Fonte fonte = ds == m_notas->dtsObservacao     ? Fonte::Observacao
                        : ds == m_criterios->dtsTipoPrat ? Fonte::TipoPrato
                        : ds == m_criterios->dtsMarcRef  ? Fonte::MarcaRef
                        : ds == m_notas->dtsCustoBen     ? Fonte::CustoBen
                                                         : Fonte::Padrao;
    // Rows are tested twice, for the source's own dataset and for the tests, because a criteria
    // list can be empty while a test is current.
    const regrascomandos::Comandos c = regrascomandos::comandos(
        {fonte, ds->state(), temLinhas(ds->dataSet()), pgcPadrao->activePage() == tshFolhaDados,
         testeCopiado(), temLinhas(cdsTesteProd)});
    enableCommand(mnuConfirmar, sbtConfirmar, c.confirmar);
    enableCommand(mnuCancelar, sbtCancelar, c.cancelar);
    enableCommand(mnuIncluir, sbtIncluir, c.incluir);
    enableCommand(mnuAlterar, sbtAlterar, c.alterar);
    enableCommand(mnuExcluir, sbtExcluir, c.excluir);
    enableCommand(mnuProcurar, sbtProcurar, c.procurar);
    enableCommand(mnuVerificar, sbtVerificar, c.verificar);
    enableCommand(m_lista->mnuCadAutomatico, m_lista->sbtCadAuto, c.cadAuto);
    enableCommand(m_lista->mnuFiltrar, m_lista->sbtFiltrar, c.filtrar);
    enableCommand(m_disponibilidade->mnuDispolRend, m_disponibilidade->sbtDispolRend, c.dispolRend);
    const ParteAcompanhamento &a = *m_acompanhamento;
    enableCommand(a.mnuAprovVenc, a.sbtAprovVenc, c.aprovVenc);
    // This command has a menu item but no button, hence the null pointer.
    enableCommand(a.mnuHistorico, nullptr, c.historico);
    enableCommand(m_acompanhamento->mnuPesqHistorico, m_acompanhamento->sbtHistNumero,
                  c.historicoNumero);
    // The entry may not exist, so it is checked before use.
    if (m_acompanhamento->edtNrHistorico)
        m_acompanhamento->edtNrHistorico->setEnabled(c.historicoNumero);
    enableCommand(a.mnuExportar, a.sbtExportar, c.exportar);
    dbnPadrao->setEnabled(c.navegador);
}

// Allows or forbids changes purely by whether the test is a copy. It does not look at the edit
// state itself; both callers, pgcPadraoChange and cdsTesteProdAfterScroll, make sure no edit is
// running.
void TfrmTesteProd::habilitaAlteracao()
{
    const bool livre = !testeCopiado();
    enableCommand(mnuAlterar, sbtAlterar, livre);
    m_notas->fpnObservacao->setButtonsEnabled(livre);
}

void TfrmTesteProd::desligaInclusaoCopiado()
{
    enableCommand(mnuIncluir, sbtIncluir, false);
    enableCommand(mnuAlterar, sbtAlterar, false);
    enableCommand(mnuExcluir, sbtExcluir, false);
}

void TfrmTesteProd::cdsTesteProdBeforeDelete()
{
    m_exclusao->antesDeExcluir();
}

// ---- pages

void TfrmTesteProd::pgcPadraoChange()
{
    host::TfrmPadrao::pgcPadraoChange();
    if (m_criterios->paginaCriterio()) {
        m_criterios->gradeCriterio()->setFocus(Qt::OtherFocusReason);
        carregaCriterios();
        // Controla_Botoes, called at the end for the criteria page, sets these three commands
        // again and is given testeCopiado too, so its rules have the last word.
        if (testeCopiado())
            desligaInclusaoCopiado();
    }
    const std::pair<QAction *, QWidget *> itens[] = {
        {mnuFolhaDados, tshFolhaDados},
        {mnuFormulario, tshFormulario},
        {m_paginas.mnuProduto, m_paginas.tshProduto},
        {m_paginas.mnuObservacao, m_paginas.tshObservacao},
        {m_fotos->mnuFotos, m_fotos->tshFotos},
        {m_paginas.mnuCriterio->menuAction(), m_paginas.tshRendimento},
    };
    for (const auto &[item, page] : itens)
        item->setChecked(pgcPadrao->activePage() == page);
    if (pgcPadrao->activePage() == m_paginas.tshObservacao)
        carregaObservacao();
    m_fotos->mostra();
    // habilitaAlteracao must follow Controla_Botoes, because both set mnuAlterar and the later
    // call wins. It is limited to Browse so that an edit under way keeps the commands chosen for
    // it.
    if (paginaPrincipal()) {
        Controla_Botoes(dtsPadrao);
        if (cdsTesteProd->state() == DataSetState::Browse)
            habilitaAlteracao();
    }
    if (m_criterios->paginaCriterio())
        Controla_Botoes(m_criterios->dtsCriterio());
}

void TfrmTesteProd::mnuProdutoClick()
{
    // The page handler is called explicitly after the page is set, so that menu marks, loads and
    // commands follow the new page.
    pgcPadrao->setActivePage(m_paginas.tshProduto);
    pgcPadraoChange();
}

void TfrmTesteProd::mnuObservacaoClick()
{
    // While a note is being edited the click does nothing: pgcPadraoChange would reload
    // cdsObservacao and replace the text being typed.
    if (m_notas->cdsObservacao->isEditing())
        return;
    pgcPadrao->setActivePage(m_paginas.tshObservacao);
    pgcPadraoChange();
}

// ---- loads of the detail data

void TfrmTesteProd::carregaCriterios()
{
    const QString nrTeste = cdsTesteProd->fieldByName(u"NRTESTEPROD").asString();
    // One animation over the three loads, hidden also when one of them fails.
    const host::BusyGuard busy(host::AviLoading);
    // The loaded data is kept per test number. Returning to the page with test 12 still current
    // loads nothing, while moving on to test 13 makes the numbers differ and loads again.
    if (!m_notas->cdsCustoBen->isActive() || stCustoBenDe != nrTeste) {
        data::loadInto(*m_notas->cdsCustoBen,
                       data::GetCustoBen(*netTesteProd, host::AviLoading, nrTeste));
        // Noted only after the load, so one that throws does not mark this test's data as present.
        stCustoBenDe = nrTeste;
    }
    m_criterios->carrega(nrTeste);
}

// Nothing is cached here: each call fetches the note of the current test from the server.
void TfrmTesteProd::carregaObservacao()
{
    data::loadInto(*m_notas->cdsObservacao,
                   data::GetObservacao(*netTesteProd, host::AviLoading,
                                       cdsTesteProd->fieldByName(u"NRTESTEPROD").asString()));
}

// ---- another test becomes current

void TfrmTesteProd::cdsTesteProdAfterScroll()
{
    // Skipped during an edit and on the criteria page, where Controla_Botoes decides about the
    // change command.
    if (temLinhas(cdsTesteProd) && !cdsTesteProd->isEditing() && !m_criterios->paginaCriterio())
        habilitaAlteracao();
    if (pgcPadrao->activePage() == m_paginas.tshObservacao)
        carregaObservacao();
    m_fotos->mostra();
    // On the criteria page a new current test is handled like a page change, which loads its lists
    // and sets the commands for them.
    if (m_criterios->paginaCriterio())
        pgcPadraoChange();
}
