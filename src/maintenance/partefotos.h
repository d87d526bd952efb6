#pragma once

#include <QObject>

class PaginaFotos;
class QAction;
class TfrmTesteProd;

// The page "Fotos", after "Observação", with its item of the operation menu: the photos of the
// current test, shown when the page is or another test becomes current while it is; and the
// export of the listed tests' photos, with its item of the maintenance menu.
class ParteFotos : public QObject
{
public:
    explicit ParteFotos(TfrmTesteProd &tela);

    // The page and its item of the operation menu, before the criteria submenu.
    void cria();
    // The export's item, where the maintenance menu is.
    void criaExportar();
    // Shows the current test's photos on their page (none for a test not saved yet).
    void mostra();

    PaginaFotos *tshFotos = nullptr;
    QAction *mnuFotos = nullptr;
    QAction *mnuExportarFotos = nullptr;

private:
    void mnuFotosClick();
    // Writes the photos of the listed tests (not the copies) to a folder the user chooses.
    void mnuExportarFotosClick();

    TfrmTesteProd &t;
};
