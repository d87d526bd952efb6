// The follow-up commands of the list: the screen's handlers hand over to its part
// (parteacompanhamento).

#include "maintenance/Cli_krd00900.h"
#include "maintenance/parteacompanhamento.h"
#include "vencimentos/aprovvencunit.h"

void TfrmTesteProd::criaAcompanhamento()
{
    m_acompanhamento->cria();
}

void TfrmTesteProd::pintaVencimento(QPainter *painter, const QRect &rect, QStyle::State state)
{
    m_acompanhamento->pintaVencimento(painter, rect, state);
}

void TfrmTesteProd::sbtExportarClick()
{
    m_acompanhamento->exporta();
}

void TfrmTesteProd::sbtAprovVencClick()
{
    Cli_krd00905::CriaAprovVenc();
}

bool TfrmTesteProd::mostraTeste(const QString &nrTeste)
{
    return m_acompanhamento->mostraTeste(nrTeste);
}
