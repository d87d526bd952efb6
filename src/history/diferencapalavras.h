#pragma once

#include <QList>
#include <QString>

// What changed between two versions of a note's plain text, word by word.
namespace historico {

struct Trecho
{
    enum class Tipo
    {
        Igual,
        Removido,
        Incluido,
    };
    Tipo tipo;
    QString texto; // words with the blanks that followed them
};

// The texts as runs of words kept, removed and added, in reading order (a removal before the
// addition that replaces it). The longest common sequence of words is kept; where the changed
// middle is too long for that to be quick, the middle shows as removed and added as a whole.
QList<Trecho> diferencaPalavras(const QString &antes, const QString &depois);
// The runs as HTML: removed struck through on red, added on green.
QString diferencaHtml(const QList<Trecho> &trechos);

} // namespace historico
