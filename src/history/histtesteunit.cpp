/*
 * Opens the two history screens modally over the maintenance screen, as its children and on its
 * connection. Both entries follow the same order: create, hand over the data with mostra,
 * initialize, then run.
 */
#include "history/histtesteunit.h"

#include "history/Cli_krd00906.h"
#include "history/Cli_krd00907.h"
#include "host/base/prompter.h"
#include "maintenance/testeprodunit.h"

#include <memory>

namespace Cli_krd00906 {

QPointer<TfrmHistTeste> frmHistTeste;

void CriaHistTeste(const QString &nrTeste, const QString &titulo, const Apresentacao &apresentacao)
{
    // A child of the maintenance screen, whose connection it reads through.
    auto screen = std::make_unique<TfrmHistTeste>(Cli_krd00900::telaTesteProd(),
                                                  Cli_krd00900::netTesteProd());
    screen->mostra(nrTeste, titulo, apresentacao);
    screen->initialize();
    // Until here an exception from mostra or initialize destroys the screen through the
    // unique_ptr; from here on it is no longer owned by this function, and the QPointer only
    // observes it.
    frmHistTeste = screen.release();
    host::prompter().runModal(frmHistTeste);
}

void CriaPesqHist(const Apresentacao &apresentacao,
                  const QList<std::pair<QString, QString>> &campos)
{
    auto screen =
        std::make_unique<TfrmPesqHist>(Cli_krd00900::telaTesteProd(), Cli_krd00900::netTesteProd());
    screen->mostra(apresentacao, campos);
    screen->initialize();
    host::prompter().runModal(screen.release());
}

} // namespace Cli_krd00906
