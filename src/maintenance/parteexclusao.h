#pragma once

class TfrmTesteProd;

// Excluir: a row of the criteria grids, or the current test with what the server removes along
// with it, the server deleting before the row leaves the list.
class ParteExclusao
{
public:
    explicit ParteExclusao(TfrmTesteProd &tela);

    // Excluir on the page shown.
    void exclui();
    // Before the test's row leaves the list.
    void antesDeExcluir();

private:
    // Whether tests were copied from the current one (copies may be outside the filtered list:
    // the server counts them).
    bool temCopias() const;

    TfrmTesteProd &t;
};
