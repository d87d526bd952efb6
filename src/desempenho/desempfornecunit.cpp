/*
 * Builds a modal screen on top of telaTesteProd() and runs it through the prompter.
 */
#include "desempenho/desempfornecunit.h"

#include "desempenho/Cli_krd00909.h"
#include "host/base/prompter.h"
#include "maintenance/testeprodunit.h"

#include <memory>

namespace Cli_krd00909 {

QPointer<TfrmDesempFornec> frmDesempFornec;

void CriaDesempFornec()
{
    auto screen = std::make_unique<TfrmDesempFornec>(Cli_krd00900::telaTesteProd());
    screen->initialize();
    // Given up only after initialize, so a throw there destroys the screen.
    frmDesempFornec = screen.release();
    host::prompter().runModal(frmDesempFornec);
}

} // namespace Cli_krd00909
