#pragma once

#include <QString>

// The saved filter of the test filter dialog: the criteria as the last successful confirmation
// left them, restored into the controls on every showing.

struct TNumero
{
    bool boLista = false; // the "Lista" radio of the number group was checked
    QString stLista;      // the number list
};

struct TMarca
{
    bool boLista = false; // the "Lista" radio of the brand group was checked
    QString stLista;      // the brand list
};

struct TProduto
{
    QString stProdIni; // text of the initial product field
    QString stProdFim; // text of the final product field
};

struct TFILTRO
{
    TNumero Numero;
    TMarca Marca;
    bool boAprovados = false;
    bool boNaoAprovados = false;
    bool boAmbos = false;
    double dtIni = 0; // day count; 0 when the field was empty
    double dtFim = 0;
    TProduto Produto;
};
