// Excluir: the screen's handlers hand over to its part (parteexclusao).

#include "maintenance/Cli_krd00900.h"
#include "maintenance/parteexclusao.h"

void TfrmTesteProd::sbtExcluirClick()
{
    m_exclusao->exclui();
}

void TfrmTesteProd::cdsTesteProdBeforeDelete()
{
    m_exclusao->antesDeExcluir();
}
