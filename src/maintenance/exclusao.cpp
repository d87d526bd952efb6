// Excluir: a row of the criteria grids, or the current test with what the server removes
// along with it.

#include "data/clientdataset.h"
#include "data/rdmtesteprod.h"
#include "host/base/prompter.h"
#include "host/base/showavi.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/net/checkresultserv.h"
#include "host/widgets/formatpanel.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/criterios.h"

#include <QCoreApplication>

using host::DataSetState;

namespace {

bool sim(const host::TMessages &tabela, const QString &chave)
{
    return tabela.ShowMsg(chave, host::MessageKind::DestructiveConfirmation) == host::mrYes;
}

} // namespace

// Copies may be outside the filtered list: the server counts them.
bool TfrmTesteProd::temCopias() const
{
    if (testeCopiado())
        return false;
    const host::CallResult copias = data::GetCopiasTeste(
        *netTesteProd, host::AviWorking, cdsTesteProd->fieldByName(u"NRTESTEPROD").asString());
    return host::CheckResultServ(copias, true, host::ResultPlain).toInteger() > 0;
}

void TfrmTesteProd::sbtExcluirClick()
{
    if (paginaCriterio()) {
        data::ClientDataSet *d = cdsCriterio();
        if (d->state() != DataSetState::Browse || d->isEmpty() ||
            !sim(msgMensagensPadroes, QStringLiteral("Excl")))
            return;
        d->deleteRecord();
        criterios::mudouEstado(*this, criterios::daSubPagina(*this));
        return;
    }
    if (pgcPadrao->activePage() == tshObservacao || cdsTesteProd->state() != DataSetState::Browse ||
        cdsTesteProd->isEmpty())
        return;
    // Tests copied from this one go with it: the question says so when there are any.
    const bool confirmado = temCopias() ? sim(msgPadrao, QStringLiteral("Excl_Child"))
                                        : sim(msgMensagensPadroes, QStringLiteral("Excl"));
    if (!confirmado)
        return;
    cdsTesteProd->deleteRecord();
    dtsPadraoStateChange();
}

// Runs before the row leaves the list: the server deletes first, so a failed deletion keeps the
// test in the list and its error reaches the user. The removal of the row stays in the change
// log and goes with the next save of a test, which finds the test already gone.
void TfrmTesteProd::cdsTesteProdBeforeDelete()
{
    const bool qualificacao = sim(msgPadrao, QStringLiteral("EXCLUI_PZN"));
    const bool marca = sim(msgPadrao, QStringLiteral("EXCLUI_MARCA"));
    QCoreApplication::processEvents();
    const bool copiado = testeCopiado();
    host::CheckResultServ(
        data::DeletaTesteProd(
            *netTesteProd, host::AviWorking, cdsTesteProd->fieldByName(u"NRTESTEPROD").asString(),
            cdsTesteProd->fieldByName(u"CDPRODUTO").asString(),
            cdsTesteProd->fieldByName(u"CDMARCA").asString(), qualificacao, marca),
        true, host::ResultPlain);
    if (!copiado) {
        enableCommand(mnuAlterar, sbtAlterar, true);
        fpnObservacao->setButtonsEnabled(true);
    }
}
