/*
 * Turns a comma-joined text into a list of distinct codes in a single pass from left to right.
 * Each piece is cut out, checked for emptiness, length and characters, and only then added, so the
 * first bad piece throws and no partial list gets out.
 */
#include "server/appserver/listtext.h"

#include "wire/wireerror.h"

#include <QSet>

namespace server {

namespace {

bool isCodeCharacter(QChar c)
{
    // ASCII ranges only: QChar::isLetterOrNumber would also let through letters such as é and
    // digits of other scripts.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

std::optional<QStringList> ListText::parse(const QString &text, int maxLength, const QString &what)
{
    if (text.isEmpty() || text == u"T")
        return std::nullopt;
    const auto refuse = [&](const QString &reason) {
        throw wire::WireError(wire::errc::BadArgs,
                              QStringLiteral("Lista de %1 inválida: %2 A lista deve trazer só "
                                             "códigos separados por vírgulas, sem espaços "
                                             "(por exemplo 00001,00017).")
                                  .arg(what, reason));
    };
    QStringList codes;
    QSet<QString> seen;
    qsizetype start = 0;
    // The bound is <= so that a trailing comma still yields its empty piece: with "00001," start
    // reaches 6, the size, and the text is refused. After a last piece without a comma, start
    // becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u',', start);
        if (end < 0)
            end = text.size();
        const QString code = text.mid(start, end - start);
        if (code.isEmpty())
            refuse(QStringLiteral("há um código vazio."));
        if (code.size() > maxLength)
            refuse(QStringLiteral("o código %1 tem mais de %2 caracteres.")
                       .arg(codes.size() + 1)
                       .arg(maxLength));
        for (QChar c : code) {
            if (!isCodeCharacter(c))
                refuse(QStringLiteral("o código %1 tem um caractere que não é letra nem dígito.")
                           .arg(codes.size() + 1));
        }
        // A repeated code is dropped without an error and keeps its first place: "2,1,2" gives 2,
        // 1.
        if (!seen.contains(code)) {
            seen.insert(code);
            codes.append(code);
        }
        start = end + 1;
    }
    return codes;
}

} // namespace server
