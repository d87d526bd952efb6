// The list page: its columns and its wiring; the pictures over the cells are its part's
// (partelista).

#include "data/clientdataset.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/colunaslista.h"
#include "maintenance/parteacompanhamento.h"
#include "maintenance/partelista.h"

// Forwards the list page's work to the parts that own it and installs the draw hook of dbgPadrao.
// For a cell, the hook runs the approval colouring and then the pictures, both on the same
// painter.
void TfrmTesteProd::criaFiguras()
{
    m_lista->criaFiguras();
}

void TfrmTesteProd::criaListaTestes()
{
    montaListaTestes(*dbgPadrao);
    // The order counts: pintaVencimento may leave its colour as the painter's brush, and the
    // pictures drawn afterwards start from that brush.
    dbgPadrao->OnDrawColumnCell = [this](QPainter *painter, const QRect &rect,
                                         host::TColumn &column, QStyle::State state) {
        m_acompanhamento->pintaVencimento(painter, rect, state);
        dbgPadraoDrawColumnCell(painter, rect, column);
    };
}

void TfrmTesteProd::dbgPadraoDrawColumnCell(QPainter *painter, const QRect &rect,
                                            host::TColumn &column)
{
    m_lista->pinta(painter, rect, column);
}
