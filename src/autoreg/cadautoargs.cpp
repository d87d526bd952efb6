/*
 * Turns the last product field's text into a range end: "0102" becomes "0102ZZZZZZ".
 */
#include "autoreg/cadautoargs.h"

#include "host/base/routines.h"

QString produtoFinalArg(const QString &textoFim)
{
    const QString codigo = host::AllTrim(textoFim);
    return codigo + host::Replicate(QStringLiteral("Z"), 10 - int(codigo.size()));
}
