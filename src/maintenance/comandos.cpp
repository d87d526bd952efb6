// The commands of the toolbar and the maintenance menu, on each page, and the keys of the
// criteria grids.

#include "autoreg/cadautounit.h"
#include "data/clientdataset.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "filter/filtesteprodunit.h"
#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "host/base/showavi.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/pickers/pesquisa.h"
#include "host/widgets/dbdateeditplus.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/dbrichedit.h"
#include "host/widgets/maskedit.h"
#include "host/widgets/pagecontrol.h"
#include "host/widgets/widgetroutines.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/criterios.h"
#include "maintenance/notas.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partedatas.h"
#include "maintenance/parteexclusao.h"
#include "maintenance/partenotas.h"
#include "maintenance/parteproduto.h"
#include "maintenance/partesobreproduto.h"
#include "maintenance/teclado.h"
#include "report/reltesteprodunit.h"

#include <QApplication>
#include <QRadioButton>

using host::DataSetState;

void TfrmTesteProd::sbtIncluirClick()
{
    // The row goes into the list of the visible sub-page. Only a list in Browse starts one, so a
    // second click does not disturb a row still being entered. The list's own events then refuse a
    // copied test and open the code cell.
    if (m_criterios->paginaCriterio()) {
        if (m_criterios->cdsCriterio()->state() == DataSetState::Browse)
            m_criterios->cdsCriterio()->insert();
        return;
    }
    // Read before the base's command, so that the steps below follow the page the user started
    // from. If that command throws, neither the page nor the focus changes.
    QWidget *pagina = pgcPadrao->activePage();
    host::TfrmPadrao::sbtIncluirClick();
    if (pagina == tshFolhaDados)
        pgcPadrao->setActivePage(tshFormulario);
    if (pagina == tshFolhaDados || pagina == tshFormulario)
        m_produto->dbeCdProd->setFocus(Qt::OtherFocusReason);
}

void TfrmTesteProd::sbtAlterarClick()
{
    // On the criteria page this edits the cost-benefit note and not the list rows, whose
    // BeforeEdit aborts every change.
    if (m_criterios->paginaCriterio() || pgcPadrao->activePage() == m_paginas.tshObservacao) {
        // The notes: an empty one starts an insert.
        data::ClientDataSet *nota =
            m_criterios->paginaCriterio() ? m_notas->cdsCustoBen : m_notas->cdsObservacao;
        if (nota->state() != DataSetState::Browse)
            return;
        if (nota->isEmpty())
            nota->insert();
        else
            nota->edit();
        return;
    }
    QWidget *pagina = pgcPadrao->activePage();
    host::TfrmPadrao::sbtAlterarClick();
    if (pagina == tshFolhaDados)
        pgcPadrao->setActivePage(tshFormulario);
    // With no option chosen the index is negative and qMax turns it into 0, so the first button
    // takes the focus. The other pages that get here, the list included, start at the test's date.
    if (pagina == m_paginas.tshProduto)
        m_sobreProduto->drgAspecto->button(qMax(0, m_sobreProduto->drgAspecto->itemIndex()))
            ->setFocus(Qt::OtherFocusReason);
    else
        m_datas->dbdData->setFocus(Qt::OtherFocusReason);
}

void TfrmTesteProd::sbtExcluirClick()
{
    m_exclusao->exclui();
}

void TfrmTesteProd::sbtProcurarClick()
{
    // A criteria list that is not open is left alone, and the observation page has no search.
    if (m_criterios->paginaCriterio()) {
        if (m_criterios->cdsCriterio()->isActive())
            host::Procura(m_criterios->cdsCriterio());
    } else if (pgcPadrao->activePage() != m_paginas.tshObservacao) {
        host::TfrmPadrao::sbtProcurarClick();
    }
}

void TfrmTesteProd::sbtVerificarClick()
{
    if (!m_criterios->paginaCriterio()) {
        // On the observation page the current test, made current again, reloads its note.
        recarregaTestes();
        return;
    }
    const QString nrTeste = cdsTesteProd->fieldByName(u"NRTESTEPROD").asString();
    // The criteria page shows a note and a list together, and the focus decides which one is
    // reloaded. Either is fetched only in Browse, so that text or a row being entered is not
    // overwritten.
    if (m_notas->dreCustoBen->hasFocus()) {
        if (m_notas->cdsCustoBen->state() == DataSetState::Browse) {
            data::loadInto(*m_notas->cdsCustoBen,
                           data::GetCustoBen(*netTesteProd, host::AviLoading, nrTeste));
            // Set after the load, so a fetch that throws does not mark the note as loaded for this
            // test.
            stCustoBenDe = nrTeste;
        }
    } else if (m_criterios->cdsCriterio()->state() == DataSetState::Browse) {
        m_criterios->recarrega(nrTeste);
    }
}

void TfrmTesteProd::sbtCancelarClick()
{
    if (paginaPrincipal()) {
        host::TfrmPadrao::sbtCancelarClick();
        return;
    }
    // Outside the main pages, the observation page has one dataset; on the criteria page the focus
    // chooses between the note and the visible list, as in sbtVerificarClick.
    data::ClientDataSet *d = pgcPadrao->activePage() == m_paginas.tshObservacao
                                 ? m_notas->cdsObservacao
                             : m_notas->dreCustoBen->hasFocus() ? m_notas->cdsCustoBen
                                                                : m_criterios->cdsCriterio();
    // The question comes up only when there is something to drop; any answer but Yes keeps the
    // edit open.
    if (d->isEditing() &&
        msgMensagensPadroes.ShowMsg(QStringLiteral("Canc"),
                                    host::MessageKind::DestructiveConfirmation) == host::mrYes)
        d->cancel();
}

void TfrmTesteProd::sbtConfirmarClick()
{
    // The criteria page saves its open row first and then the cost-benefit note, if that is being
    // edited. Pages other than these two save the test record itself.
    if (m_criterios->paginaCriterio()) {
        criterios::confirma(*this);
    } else if (pgcPadrao->activePage() == m_paginas.tshObservacao) {
        notas::grava(*this, notas::Nota::Observacao);
    } else {
        gravaTeste();
    }
}

void TfrmTesteProd::sbtFiltrarClick()
{
    Cli_krd00902::CriaFilTesteProd();
}

void TfrmTesteProd::sbtCadAutoClick()
{
    // isActive comes first, so that a closed list is not asked for its rows. Without a current
    // test the dialog gets an empty number.
    const bool linhas = cdsTesteProd->isActive() && !cdsTesteProd->isEmpty();
    Cli_krd00904::CriaCadAutoTeste(linhas ? cdsTesteProd->fieldByName(u"NRTESTEPROD").asString()
                                          : QString());
}

void TfrmTesteProd::sbtImprimirClick()
{
    Cli_krd00901::CriaRelTesteProd();
}

void TfrmTesteProd::FormKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // The key is passed by reference and 0 means it is spent. The base comes first, then the
    // module's keys; the grid rules below see only what both left over.
    host::TfrmPadrao::FormKeyDown(key, shift);
    teclado::trata(*this, key, shift);
    if (key == 0 || !m_criterios->paginaCriterio())
        return;
    QWidget *foco = QApplication::focusWidget();
    host::TDBGrid *grade = nullptr;
    for (host::TDBGrid *g : {m_criterios->dbgTipoPrato, m_criterios->dbgMarca}) {
        // While a cell is being edited the focus is on the editor inside the grid, not on the
        // grid, hence the ancestor test.
        if (foco && (foco == g || g->isAncestorOf(foco)))
            grade = g;
    }
    if (!grade)
        return;
    host::DataSet *d = grade->dataSource()->dataSet();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && (shift & Qt::ControlModifier)) {
        // Spent even when no row is being edited, so Ctrl+Enter does not go on to the grid as a
        // plain Enter.
        key = 0;
        if (!d->isEditing())
            return;
        // Read before the save, because the post takes the list out of Insert. Ctrl+Enter on a new
        // row thus saves it and opens the next one, for entering several codes in a run. When a
        // check refuses the code, the exception leaves before the next insert and the user stays
        // on the row.
        const bool inserindo = d->state() == DataSetState::Insert;
        sbtConfirmarClick();
        if (inserindo)
            sbtIncluirClick();
        return;
    }
    // A protected cell is never cleared.
    if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && grade->editorMode() &&
        grade->inplaceEditor() && grade->inplaceEditor()->hasFocus() && grade->selectedField() &&
        grade->selectedField()->hasProtectionMark() && d->state() == DataSetState::Browse) {
        // Only a row in Browse gets here; in a row being inserted both keys still correct the
        // code. The key is spent before the abort takes control out of the handler.
        key = 0;
        host::SilentAbort();
    }
}
