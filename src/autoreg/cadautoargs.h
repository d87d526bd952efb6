#pragma once

#include <QString>

// The last product code CadAuto receives for the text of the last product field: the text trimmed
// and followed by as many "Z" as make it ten characters long (none when it has ten or more), so
// that a code of an upper level of the product tree takes in every product below it.
QString produtoFinalArg(const QString &textoFim);
