/*
 * Saves one of a test's two notes, picked by the caller: the edit is posted, its change log goes
 * to the server with a flag telling whether the text is blank, and a blank note that was sent
 * leaves a fresh, empty dataset. An exception from the save skips that reset.
 */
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

void grava(TfrmTesteProd &t, Nota nota)
{
    const bool observacao = nota == Nota::Observacao;
    data::ClientDataSet &d = observacao ? *t.anotacoes().cdsObservacao : *t.anotacoes().cdsCustoBen;
    d.post();
    const bool vazia =
        (observacao ? t.anotacoes().dreObservacao : t.anotacoes().dreCustoBen)->isBlank();
    // Taken before the save, because merging empties the log; afterwards a note just sent would
    // look the same as one never touched.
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
