// An earlier text of a note, picked in the history, put back: a save of the note like one typed,
// so the server writes it down as such.

#include "data/clientdataset.h"
#include "data/detaildatasets.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/showavi.h"
#include "host/dataset/field.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/detalhes.h"
#include "maintenance/parteacompanhamento.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partenotas.h"
#include "rtf/rtfblank.h"
#include "rtf/rtfreader.h"

#include <QTextDocument>

// Works on a dataset of its own, filled afresh from the server, so the screen's note datasets are
// not touched until the reload at the end. The refusals come first, before anything is loaded or
// written.
void TfrmTesteProd::restauraNota(const QString &nrTeste, const QString &tabela,
                                 const QByteArray &texto)
{
    if (cdsTesteProd->isEditing() || m_notas->cdsObservacao->isEditing() ||
        m_notas->cdsCustoBen->isEditing())
        host::MensErro(QStringLiteral("Conclua ou cancele a alteração em curso antes de restaurar "
                                      "uma nota."));
    if (!m_acompanhamento->mostraTeste(nrTeste))
        host::MensErro(QStringLiteral("O teste %1 não está na lista: filtre-o para restaurar uma "
                                      "nota dele.")
                           .arg(nrTeste));
    // Has to follow mostraTeste: this check receives only the screen, not nrTeste, so the test
    // must be the current one by then.
    detalhes::recusaSeCopiado(*this);
    // Any other table name is taken as the cost-benefit note.
    const bool observacao = tabela == u"OBSTESTPROD";
    data::ClientDataSet nota;
    if (observacao)
        data::declareObservacao(nota);
    else
        data::declareCustoBen(nota);
    data::loadInto(nota, observacao ? data::GetObservacao(*netTesteProd, host::AviLoading, nrTeste)
                                    : data::GetCustoBen(*netTesteProd, host::AviLoading, nrTeste));
    // A test without a note yet gets a new row, which needs its key set here; an existing row
    // already carries it.
    if (nota.isEmpty()) {
        nota.append();
        nota.fieldByName(u"NRTESTEPROD").setAsString(nrTeste);
    } else {
        nota.edit();
    }
    nota.fieldByName(observacao ? u"DSOBSTEST" : u"DSCUSBENTEST").setAsBytes(texto);
    nota.post();
    // Blankness is judged on the parsed document, since RTF bytes can hold markup and still show
    // no text.
    QTextDocument documento;
    rtf::RtfReader::read(texto, &documento);
    const bool vazia = rtf::isBlankText(documento);
    data::saveChanges(nota, [&](const QCborValue &delta) {
        return observacao ? data::GravaObsTestProd(*netTesteProd, host::AviWorking, delta, vazia)
                          : data::GravaCustoBen(*netTesteProd, host::AviWorking, delta, vazia);
    });
    // The screen's own copy of the note is the one just replaced: read again.
    if (observacao) {
        if (m_notas->cdsObservacao->isActive())
            carregaObservacao();
    } else {
        // Cleared even when the criteria page is not showing; only the reload depends on the page.
        stCustoBenDe.clear();
        if (m_criterios->paginaCriterio())
            carregaCriterios();
    }
}
