// The maintenance screen's use of the filter dialog, which it keeps hidden between uses: run
// again with the criteria it holds, and released with the screen.

#include "filter/Cli_krd00902.h"
#include "filter/filtesteprodunit.h"
#include "host/base/abort.h"
#include "maintenance/Cli_krd00900.h"

void TfrmTesteProd::reexecutaFiltro()
{
    if (!Cli_krd00902::frmFilTesteProd)
        throw host::Error(QStringLiteral("O filtro de Teste de Produto não está aberto."));
    confirmaDescarte(QStringLiteral("ALTER_PEND"));
    Cli_krd00902::frmFilTesteProd->sbtConfirmaClick();
}

void TfrmTesteProd::liberaFiltro()
{
    delete Cli_krd00902::frmFilTesteProd.data();
    Cli_krd00902::frmFilTesteProd = nullptr;
}
