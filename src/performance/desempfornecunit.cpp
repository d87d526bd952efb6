#include "performance/desempfornecunit.h"

#include "host/base/prompter.h"
#include "maintenance/testeprodunit.h"
#include "performance/Cli_krd00909.h"

#include <memory>

namespace Cli_krd00909 {

QPointer<TfrmDesempFornec> frmDesempFornec;

void CriaDesempFornec()
{
    // A child of the maintenance screen, whose connection it calls the server through.
    auto screen = std::make_unique<TfrmDesempFornec>(Cli_krd00900::telaTesteProd(),
                                                     Cli_krd00900::netTesteProd());
    screen->initialize();
    frmDesempFornec = screen.release();
    host::prompter().runModal(frmDesempFornec);
}

} // namespace Cli_krd00909
