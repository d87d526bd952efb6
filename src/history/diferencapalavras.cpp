/*
 * Compares two texts word by word and renders the result as HTML. Words equal at both ends are set
 * aside, and only the middle goes through a longest common subsequence table, from which runs of
 * kept, removed and added words are read in order. Words match whatever blanks follow them, and a
 * kept word carries the blanks of the newer text.
 */
#include "history/diferencapalavras.h"

#include <QRegularExpression>
#include <vector>

namespace historico {

namespace {

// Beyond this many cells of the comparison table the middle is shown whole.
constexpr qsizetype MaxCelulas = 4'000'000;

// Each word with the blanks after it; blanks before the first word stand alone.
QStringList palavras(const QString &texto)
{
    // Each character fits one of the two alternatives, so the words joined give the text back: "a
    // b" becomes "a  " and "b".
    static const QRegularExpression palavra(QStringLiteral("\\s+|\\S+\\s*"));
    QStringList lista;
    for (auto it = palavra.globalMatch(texto); it.hasNext();)
        lista.append(it.next().captured());
    return lista;
}

// Extends the last run when its kind is the same, so neighbouring words share one run and, in the
// HTML, one span.
void junta(QList<Trecho> &trechos, Trecho::Tipo tipo, const QString &texto)
{
    if (!trechos.isEmpty() && trechos.last().tipo == tipo)
        trechos.last().texto += texto;
    else
        trechos.append({tipo, texto});
}

// The word as compared: without the blanks after it.
QString nucleo(const QString &palavra)
{
    return palavra.trimmed();
}

} // namespace

QList<Trecho> diferencaPalavras(const QString &antes, const QString &depois)
{
    const QStringList a = palavras(antes);
    const QStringList b = palavras(depois);
    qsizetype inicio = 0;
    while (inicio < a.size() && inicio < b.size() && nucleo(a[inicio]) == nucleo(b[inicio]))
        ++inicio;
    qsizetype fimA = a.size(), fimB = b.size();
    // Stopping at inicio keeps a word from counting at both ends: for "a a" against "a" the prefix
    // takes the only word of b, and the second "a" is left as removed.
    while (fimA > inicio && fimB > inicio && nucleo(a[fimA - 1]) == nucleo(b[fimB - 1])) {
        --fimA;
        --fimB;
    }
    QList<Trecho> trechos;
    for (qsizetype i = 0; i < inicio; ++i)
        junta(trechos, Trecho::Tipo::Igual, b[i]);
    const qsizetype n = fimA - inicio, m = fimB - inicio;
    if (n * m > MaxCelulas) {
        for (qsizetype i = inicio; i < fimA; ++i)
            junta(trechos, Trecho::Tipo::Removido, a[i]);
        for (qsizetype j = inicio; j < fimB; ++j)
            junta(trechos, Trecho::Tipo::Incluido, b[j]);
    } else {
        // comum[i][j]: the longest common sequence of a[inicio + i..] and b[inicio + j..].
        std::vector<int> comum(std::size_t((n + 1) * (m + 1)), 0);
        // Rows are m + 1 wide; the extra row and column stay zero, so i + 1 and j + 1 can be read
        // for the last words.
        const auto at = [m, &comum](qsizetype i, qsizetype j) -> int & {
            return comum[std::size_t(i * (m + 1) + j)];
        };
        for (qsizetype i = n - 1; i >= 0; --i) {
            for (qsizetype j = m - 1; j >= 0; --j)
                at(i, j) = nucleo(a[inicio + i]) == nucleo(b[inicio + j])
                               ? at(i + 1, j + 1) + 1
                               : std::max(at(i + 1, j), at(i, j + 1));
        }
        qsizetype i = 0, j = 0;
        // On a tie the removal goes first: "a b c" to "a x c" leaves b against x, 0 >= 0, so "b "
        // is removed before "x " is added. With j == m tested first, j + 1 is not read past the
        // row.
        while (i < n || j < m) {
            if (i < n && j < m && nucleo(a[inicio + i]) == nucleo(b[inicio + j])) {
                junta(trechos, Trecho::Tipo::Igual, b[inicio + j]);
                ++i;
                ++j;
            } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
                junta(trechos, Trecho::Tipo::Removido, a[inicio + i++]);
            } else {
                junta(trechos, Trecho::Tipo::Incluido, b[inicio + j++]);
            }
        }
    }
    for (qsizetype j = fimB; j < b.size(); ++j)
        junta(trechos, Trecho::Tipo::Igual, b[j]);
    return trechos;
}

QString diferencaHtml(const QList<Trecho> &trechos)
{
    QString html = QStringLiteral("<div style=\"white-space: pre-wrap\">");
    for (const Trecho &t : trechos) {
        // Escaped so that a "<" or "&" in a note shows as text instead of being read as markup.
        const QString texto = t.texto.toHtmlEscaped();
        switch (t.tipo) {
        case Trecho::Tipo::Igual:
            html += texto;
            break;
        case Trecho::Tipo::Removido:
            html += QStringLiteral("<span style=\"background-color:#f8d0d0; "
                                   "text-decoration:line-through\">%1</span>")
                        .arg(texto);
            break;
        case Trecho::Tipo::Incluido:
            html += QStringLiteral("<span style=\"background-color:#c8f0c8\">%1</span>").arg(texto);
            break;
        }
    }
    return html + QStringLiteral("</div>");
}

} // namespace historico
