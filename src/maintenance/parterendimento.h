#pragma once

#include <QObject>

class QChar;
class QCheckBox;
class QGroupBox;
class QLabel;
class TfrmTesteProd;
namespace host {
class TDBEdit;
class TNumberEdit;
} // namespace host

// The yield entry of "Dados do Teste": the percentage (nedPorcen) with its loss box (chbPerda),
// or the dilution (nedDiluido), and the yield's text. It builds and wires its controls, shows the
// current record's yield through mostra(), which the screen calls whenever the record changes,
// whatever the path; it enables the entry that may be typed, filters the keys, starts the edit on
// a key or a click of the box, and writes the figure into the record as the test is saved.
class ParteRendimento : public QObject
{
public:
    explicit ParteRendimento(TfrmTesteProd &tela);

    // The group with its controls, wired, for the data page to lay out.
    QGroupBox *cria();
    // The entries and the box from the record, whatever they held before.
    void mostra();
    // The entries' figure into the record, as the test is saved.
    void noRegistro();

    QGroupBox *grbRendPerda = nullptr;
    QLabel *lblPorcen = nullptr;
    host::TNumberEdit *nedPorcen = nullptr;
    QCheckBox *chbPerda = nullptr;
    QLabel *lblDiluido = nullptr;
    host::TNumberEdit *nedDiluido = nullptr;
    host::TDBEdit *dbeRenda = nullptr;

private:
    void liga();
    // The loss box was clicked.
    void chbPerdaClick();
    // A character typed into one of the entries (a null key refuses it).
    void nedPorcenKeyPress(QChar &key);
    void nedDiluidoKeyPress(QChar &key);
    // Any key pressed in one of the entries, before its character.
    void nedPorcenKeyDown();
    void nedDiluidoKeyDown();
    void tecla(host::TNumberEdit *edit, QChar &key);
    void teclaBaixa();
    void habilita();
    void editaPorTecla();

    TfrmTesteProd &t;
};
