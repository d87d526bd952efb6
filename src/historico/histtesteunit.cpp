#include "historico/histtesteunit.h"

#include "historico/Cli_krd00906.h"
#include "host/base/prompter.h"
#include "maintenance/testeprodunit.h"

#include <memory>

namespace Cli_krd00906 {

QPointer<TfrmHistTeste> frmHistTeste;

void CriaHistTeste(const QString &nrTeste, const QString &titulo, const Apresentacao &apresentacao)
{
    // A child of the maintenance screen, whose connection it reads through.
    auto screen = std::make_unique<TfrmHistTeste>(Cli_krd00900::telaTesteProd());
    screen->mostra(nrTeste, titulo, apresentacao);
    screen->initialize();
    frmHistTeste = screen.release();
    host::prompter().runModal(frmHistTeste);
}

} // namespace Cli_krd00906
