#pragma once

#include <QObject>

class QChar;
class TfrmTesteProd;
namespace host {
class TNumberEdit;
}

// The yield entry of "Dados do Teste": the percentage (nedPorcen) with its loss box (chbPerda),
// or the dilution (nedDiluido). It shows the current record's yield through mostra(), which the
// screen calls whenever the record changes, whatever the path; it enables the entry that may be
// typed, filters the keys, starts the edit on a key or a click of the box, and writes the figure
// into the record as the test is saved.
class ParteRendimento : public QObject
{
public:
    explicit ParteRendimento(TfrmTesteProd &tela);

    // The entries and the box from the record, whatever they held before.
    void mostra();
    // A character typed into one of the entries (a null key refuses it).
    void tecla(host::TNumberEdit *edit, QChar &key);
    // Any key pressed in one of the entries, before its character.
    void teclaBaixa();
    // The loss box was clicked.
    void perdaClicada();
    // The entries' figure into the record, as the test is saved.
    void noRegistro();

private:
    void habilita();
    void editaPorTecla();

    TfrmTesteProd &t;
};
