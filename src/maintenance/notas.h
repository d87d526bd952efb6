#pragma once

// The save of the observation and cost-benefit notes of a test.

class TfrmTesteProd;

namespace notas {

enum class Nota
{
    Observacao,
    CustoBen
};

// Posts the note and sends its changes with the blank flag; merged only once the server took
// them, so a failed save keeps them for the next one.
void grava(TfrmTesteProd &t, Nota nota);

} // namespace notas
