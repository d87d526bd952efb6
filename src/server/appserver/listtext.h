#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace server {

// A list text of the marked-list picker: codes joined by commas, nothing else ("00001,00017").
// The empty text and "T" stand for all codes.
class ListText
{
public:
    // Nothing for all codes; otherwise the codes in order, each once. Codes are letters and
    // digits, at most maxLength of them; a blank, a quote, an empty code or any other character
    // refuses the whole text with wire::WireError("bad-args"), whose message names the list
    // (`what`, e.g. "marcas").
    static std::optional<QStringList> parse(const QString &text, int maxLength,
                                            const QString &what);
};

} // namespace server
