#pragma once

// The observation and cost-benefit notes of a test: their guards, the pages they lock while
// edited, and their save.

class TfrmTesteProd;

namespace notas {

enum class Nota
{
    Observacao,
    CustoBen
};

// Dataset events, state changes and the focus entering the cost-benefit area.
void liga(TfrmTesteProd &t);
// Posts the note and sends its changes with the blank flag; merged only once the server took
// them, so a failed save keeps them for the next one.
void grava(TfrmTesteProd &t, Nota nota);

} // namespace notas
