#include "report/reltesteprodunit.h"

#include "host/base/prompter.h"
#include "maintenance/testeprodunit.h"
#include "report/Cli_krd00901.h"

#include <memory>

namespace Cli_krd00901 {

QPointer<TfrmRelTesteProd> frmRelTesteProd;

void CriaRelTesteProd()
{
    // A child of the maintenance screen, whose connection it calls the server through; the base
    // dialog releases it once closed.
    auto screen = std::make_unique<TfrmRelTesteProd>(Cli_krd00900::telaTesteProd(),
                                                     Cli_krd00900::netTesteProd());
    screen->initialize();
    frmRelTesteProd = screen.release();
    host::prompter().runModal(frmRelTesteProd);
}

} // namespace Cli_krd00901
