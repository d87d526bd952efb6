#pragma once

#include <QString>

// The product range GetTesteProd receives for the texts of the filter's two product fields: "0"
// to ten "Z" when both are empty; otherwise the initial text as it is, and the final text trimmed
// and followed by as many "Z" as its untrimmed text was short of ten characters, so that a code of
// an upper level of the product tree takes in every product below it.
struct ProdutoArgs
{
    QString prodIni;
    QString prodFim;
};
ProdutoArgs produtoArgs(const QString &textoIni, const QString &textoFim);

// Day counts of an open date range: 30/12/1899 and 13/10/2173.
inline constexpr double DataAbertaIni = 0;
inline constexpr double DataAbertaFim = 99999;
