#include "autoreg/cadautounit.h"

#include "autoreg/Cli_krd00904.h"
#include "host/base/prompter.h"
#include "host/widgets/maskedit.h"
#include "maintenance/testeprodunit.h"

#include <memory>

namespace Cli_krd00904 {

QPointer<TfrmCadAutoTesteProd> frmCadAutoTesteProd;

void CriaCadAutoTeste(const QString &nrTeste)
{
    // A child of the maintenance screen, whose connection and test list it works on.
    auto dialog = std::make_unique<TfrmCadAutoTesteProd>(Cli_krd00900::telaTesteProd());
    dialog->initialize();
    dialog->medNrTeste->setText(nrTeste);
    frmCadAutoTesteProd = dialog.release();
    host::prompter().runModal(frmCadAutoTesteProd);
}

} // namespace Cli_krd00904
