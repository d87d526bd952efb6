#include "maintenance/parteexclusao.h"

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
#include "maintenance/partecriterios.h"
#include "maintenance/partenotas.h"

#include <QCoreApplication>

using host::DataSetState;

namespace {

bool sim(const host::TMessages &tabela, const QString &chave)
{
    return tabela.ShowMsg(chave, host::MessageKind::DestructiveConfirmation) == host::mrYes;
}

} // namespace

ParteExclusao::ParteExclusao(TfrmTesteProd &tela) : t(tela) {}

bool ParteExclusao::temCopias() const
{
    if (t.testeCopiado())
        return false;
    const host::CallResult copias = data::GetCopiasTeste(
        *t.netTesteProd, host::AviWorking, t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString());
    return host::CheckResultServ(copias, true, host::ResultPlain).toInteger() > 0;
}

void ParteExclusao::exclui()
{
    if (t.criterios().paginaCriterio()) {
        data::ClientDataSet *d = t.criterios().cdsCriterio();
        if (d->state() != DataSetState::Browse || d->isEmpty() ||
            !sim(t.msgMensagensPadroes, QStringLiteral("Excl")))
            return;
        d->deleteRecord();
        criterios::mudouEstado(t, criterios::daSubPagina(t));
        return;
    }
    if (t.pgcPadrao->activePage() == t.paginas().tshObservacao ||
        t.cdsTesteProd->state() != DataSetState::Browse || t.cdsTesteProd->isEmpty())
        return;
    // Tests copied from this one go with it: the question says so when there are any.
    const bool confirmado = temCopias() ? sim(t.msgPadrao, QStringLiteral("Excl_Child"))
                                        : sim(t.msgMensagensPadroes, QStringLiteral("Excl"));
    if (!confirmado)
        return;
    t.cdsTesteProd->deleteRecord();
    // The base's step, as a state change runs it.
    static_cast<host::TfrmPadrao &>(t).dtsPadraoStateChange();
}

// The server deletes first, so a failed deletion keeps the test in the list and its error
// reaches the user. The removal of the row stays in the change log and goes with the next save
// of a test, which finds the test already gone.
void ParteExclusao::antesDeExcluir()
{
    const bool qualificacao = sim(t.msgPadrao, QStringLiteral("EXCLUI_PZN"));
    const bool marca = sim(t.msgPadrao, QStringLiteral("EXCLUI_MARCA"));
    QCoreApplication::processEvents();
    const bool copiado = t.testeCopiado();
    host::CheckResultServ(
        data::DeletaTesteProd(*t.netTesteProd, host::AviWorking,
                              t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString(),
                              t.cdsTesteProd->fieldByName(u"CDPRODUTO").asString(),
                              t.cdsTesteProd->fieldByName(u"CDMARCA").asString(), qualificacao,
                              marca),
        true, host::ResultPlain);
    if (!copiado) {
        t.enableCommand(t.mnuAlterar, t.sbtAlterar, true);
        t.anotacoes().fpnObservacao->setButtonsEnabled(true);
    }
}
