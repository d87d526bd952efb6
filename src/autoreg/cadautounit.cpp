#include "autoreg/cadautounit.h"

#include "autoreg/Cli_krd00904.h"
#include "filter/filtesteprodunit.h"
#include "host/base/prompter.h"
#include "host/widgets/maskedit.h"
#include "maintenance/testeprodunit.h"

#include <memory>

namespace Cli_krd00904 {

QPointer<TfrmCadAutoTesteProd> frmCadAutoTesteProd;

void CriaCadAutoTeste(const QString &nrTeste)
{
    // A child of the maintenance screen, on its connection; the list is reloaded by the filter's
    // confirmation, run hidden with its last criteria.
    auto dialog = std::make_unique<TfrmCadAutoTesteProd>(Cli_krd00900::telaTesteProd(),
                                                         Cli_krd00900::netTesteProd(),
                                                         &Cli_krd00902::ConfirmaFilTesteProd);
    dialog->initialize();
    dialog->medNrTeste->setText(nrTeste);
    frmCadAutoTesteProd = dialog.release();
    host::prompter().runModal(frmCadAutoTesteProd);
}

} // namespace Cli_krd00904
