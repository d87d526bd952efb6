/*
 * Shared steps for the detail records of a test: one aborts when the test is copied, one writes
 * the test number into the detail row, and one locks or frees a set of pages together.
 */
#include "maintenance/detalhes.h"

#include "data/clientdataset.h"
#include "host/base/abort.h"
#include "host/dataset/field.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"

#include <QAction>

namespace detalhes {

void recusaSeCopiado(const TfrmTesteProd &t)
{
    if (t.testeCopiado())
        host::SilentAbort();
}

void copiaNumero(const TfrmTesteProd &t, host::DataSet &detalhe)
{
    detalhe.fieldByName(u"NRTESTEPROD")
        .setAsString(t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString());
}

void travaPaginas(bool editando, std::initializer_list<Trava> travas)
{
    for (const Trava &trava : travas) {
        if (trava.paginas)
            trava.paginas->setPageEnabled(trava.pagina, !editando);
        else
            trava.pagina->setEnabled(!editando);
        // The item reads the page's state back through paginas, so a Trava with a menu item must
        // also have its page control.
        if (trava.menu)
            trava.menu->setEnabled(trava.paginas->isPageEnabled(trava.pagina));
    }
}

} // namespace detalhes
