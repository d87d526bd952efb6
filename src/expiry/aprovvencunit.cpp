#include "expiry/aprovvencunit.h"

#include "expiry/Cli_krd00905.h"
#include "host/base/prompter.h"
#include "maintenance/testeprodunit.h"

#include <memory>

namespace Cli_krd00905 {

QPointer<TfrmAprovVenc> frmAprovVenc;

void CriaAprovVenc()
{
    // A child of the maintenance screen, whose connection and test list it works on.
    auto screen = std::make_unique<TfrmAprovVenc>(
        Cli_krd00900::telaTesteProd(), Cli_krd00900::netTesteProd(), &Cli_krd00900::MostraTesteProd,
        &Cli_krd00900::HistoricoTeste);
    screen->initialize();
    frmAprovVenc = screen.release();
    host::prompter().runModal(frmAprovVenc);
}

} // namespace Cli_krd00905
