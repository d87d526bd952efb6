/*
 * Keeps the chart dialog on the stack for the whole modal run: carrega comes before it is shown,
 * and it is destroyed when runModal returns.
 */
#include "yieldchart/grafrendunit.h"

#include "host/base/prompter.h"
#include "maintenance/testeprodunit.h"
#include "yieldchart/Cli_krd00908.h"

namespace Cli_krd00908 {

void CriaGrafRend(const QString &cdProduto, const QString &nmProduto, const QString &nrTeste)
{
    TfrmGrafRend tela(Cli_krd00900::telaTesteProd(), Cli_krd00900::netTesteProd(),
                      &Cli_krd00900::MostraTesteProd, cdProduto, nmProduto, nrTeste);
    tela.carrega();
    host::prompter().runModal(&tela);
}

} // namespace Cli_krd00908
