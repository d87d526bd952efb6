/*
 * Pads the final product text with Z so that a partial code works as an upper bound.
 */
#include "filter/produtoargs.h"

#include "host/base/routines.h"

ProdutoArgs produtoArgs(const QString &textoIni, const QString &textoFim)
{
    if (host::EmptyString(textoIni) && host::EmptyString(textoFim))
        return {QStringLiteral("0"), host::Replicate(QStringLiteral("Z"), 10)};
    // An initial "12" stays "12"; a final "12" becomes "12ZZZZZZZZ".
    return {textoIni, host::AllTrim(textoFim) +
                          host::Replicate(QStringLiteral("Z"), 10 - int(textoFim.size()))};
}
