#include "maintenance/notas.h"

#include "data/clientdataset.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/showavi.h"
#include "host/dataset/datasource.h"
#include "host/widgets/dbrichedit.h"
#include "host/widgets/focuscheck.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/detalhes.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partenotas.h"

#include <QAction>
#include <QMenu>

namespace notas {

void liga(TfrmTesteProd &t)
{
    t.cdsObservacao->BeforeEdit = [&t](host::DataSet &) { t.cdsObservacaoBeforeEdit(); };
    t.cdsObservacao->BeforeInsert = [&t](host::DataSet &) { t.cdsObservacaoBeforeInsert(); };
    t.cdsObservacao->BeforePost = [&t](host::DataSet &) { t.cdsObservacaoBeforePost(); };
    t.cdsCustoBen->BeforeEdit = [&t](host::DataSet &) { t.cdsCustoBenBeforeEdit(); };
    t.cdsCustoBen->BeforeInsert = [&t](host::DataSet &) { t.cdsCustoBenBeforeInsert(); };
    t.cdsCustoBen->BeforePost = [&t](host::DataSet &) { t.cdsCustoBenBeforePost(); };
    t.dtsObservacao->OnStateChange = [&t](host::DataSource &) { t.dtsObservacaoStateChange(); };
    t.dtsCustoBen->OnStateChange = [&t](host::DataSource &) { t.dtsCustoBenStateChange(); };
    host::onEnter(t.anotacoes().ScrollBox5, [&t] { t.ScrollBox5Enter(); });
}

void grava(TfrmTesteProd &t, Nota nota)
{
    const bool observacao = nota == Nota::Observacao;
    data::ClientDataSet &d = observacao ? *t.cdsObservacao : *t.cdsCustoBen;
    d.post();
    const bool vazia =
        (observacao ? t.anotacoes().dreObservacao : t.anotacoes().dreCustoBen)->isBlank();
    const bool alterada = d.changeCount() > 0;
    data::saveChanges(d, [&](const QCborValue &delta) {
        return observacao ? data::GravaObsTestProd(*t.netTesteProd, host::AviWorking, delta, vazia)
                          : data::GravaCustoBen(*t.netTesteProd, host::AviWorking, delta, vazia);
    });
    // The server keeps no blank note: the test has none now, and the next change starts one.
    if (vazia && alterada)
        d.createDataSet();
}

} // namespace notas

void TfrmTesteProd::cdsObservacaoBeforeEdit()
{
    detalhes::recusaSeCopiado(*this);
}

void TfrmTesteProd::cdsObservacaoBeforeInsert()
{
    detalhes::recusaSeCopiado(*this);
}

void TfrmTesteProd::cdsObservacaoBeforePost()
{
    detalhes::copiaNumero(*this, *cdsObservacao);
}

void TfrmTesteProd::cdsCustoBenBeforeEdit()
{
    detalhes::recusaSeCopiado(*this);
}

void TfrmTesteProd::cdsCustoBenBeforeInsert()
{
    detalhes::recusaSeCopiado(*this);
}

void TfrmTesteProd::cdsCustoBenBeforePost()
{
    detalhes::copiaNumero(*this, *cdsCustoBen);
}

void TfrmTesteProd::dtsObservacaoStateChange()
{
    Controla_Botoes(dtsObservacao);
    detalhes::travaPaginas(cdsObservacao->isEditing(),
                           {
                               {pgcPadrao, tshFolhaDados, mnuFolhaDados},
                               {pgcPadrao, tshFormulario, mnuFormulario},
                               {pgcPadrao, tshProduto, mnuProduto},
                               {pgcPadrao, tshRendimento, mnuCriterio->menuAction()},
                           });
}

void TfrmTesteProd::dtsCustoBenStateChange()
{
    detalhes::travaPaginas(
        cdsCustoBen->isEditing(),
        {
            {pgcPadrao, tshFolhaDados, mnuFolhaDados},
            {pgcPadrao, tshFormulario, mnuFormulario},
            {pgcPadrao, tshProduto, mnuProduto},
            {pgcPadrao, tshObservacao, mnuObservacao},
            {m_criterios->pgcRendimento, m_criterios->tshTipoPrat, m_criterios->mnuTipoPrato},
            {m_criterios->pgcRendimento, m_criterios->tshMarcRef, m_criterios->mnuMarcaRef},
        });
    Controla_Botoes(dtsCustoBen);
}

void TfrmTesteProd::ScrollBox5Enter()
{
    Controla_Botoes(dtsCustoBen);
}
