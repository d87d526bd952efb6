#include "host/base/routines.h"

#include "host/base/abort.h"
#include "host/base/hostconfig.h"

#include <QtDebug>
#include <array>

namespace host {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isDecimalSeparator(QChar c)
{
    return c == u',' || c == u'.';
}

QString badTime(const QString &shown)
{
    return QStringLiteral("'%1' não é um tempo válido. Informe horas, minutos e segundos no "
                          "formato HH:MM:SS.")
        .arg(shown);
}

// Parts of a time written with colons ("1:30", "12:  :  "): one or two digits each, blank
// parts count as zero.
bool timeFromParts(const QString &text, std::array<int, 3> &parts)
{
    const QStringList pieces = text.split(u':');
    if (pieces.size() > 3)
        return false;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString piece = pieces.at(i).trimmed();
        if (piece.size() > 2)
            return false;
        for (QChar c : piece) {
            if (!isAsciiDigit(c))
                return false;
        }
        parts[i] = piece.toInt();
    }
    return true;
}

// Places of the mask "99:99:99" in pairs, as the masked edit hands them over. A pair is read
// by its digits, blanks left out: typing "1:30" into the edit leaves "1 30", which is 01:30,
// as the same time written with colons is.
bool timeFromPlaces(const QString &text, std::array<int, 3> &parts)
{
    if (text.size() > 6)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u' ')
            continue;
        if (!isAsciiDigit(c))
            return false;
        int &part = parts[i / 2];
        part = part * 10 + c.digitValue();
    }
    return true;
}

QString builtInPictPess(const QString &type)
{
    if (type == u"F")
        return QStringLiteral("999.999.999-99;0; "); // CPF
    if (type == u"I")
        return QStringLiteral("99.999.99999/99;0; "); // CEI
    if (type == u"O")
        return QStringLiteral("aaaaaaaaaaaaaaaaaaaa;0; "); // any 20 letters or digits
    return QStringLiteral("99.999.999/9999-99;0; ");       // CNPJ
}

} // namespace

bool EmptyString(const QString &text)
{
    return text.trimmed().isEmpty();
}

bool EmptyString(const QString &text, const EditMask &mask)
{
    if (mask.isEmpty())
        return EmptyString(text);
    QString literals;
    for (int pos = 0; pos < mask.size(); ++pos) {
        if (!mask.isPlace(pos))
            literals.append(mask.literalAt(pos));
    }
    for (QChar c : text) {
        if (!c.isSpace() && c != mask.blank() && !literals.contains(c))
            return false;
    }
    return true;
}

QString AllTrim(const QString &text)
{
    return text.trimmed();
}

QString Replicate(const QString &text, int n)
{
    return n < 1 ? QString() : text.repeated(n);
}

QString Ajusta(const QString &code, int width)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return {};
    // A code longer than its width is not cut: cutting would turn it into another, possibly
    // existing code, while the long one is refused by the lookup as "not registered".
    return trimmed.rightJustified(width, u'0');
}

QString NomeSemana(const QDate &date)
{
    static const std::array<QString, 7> names{
        QStringLiteral("Segunda"), QStringLiteral("Terça"), QStringLiteral("Quarta"),
        QStringLiteral("Quinta"),  QStringLiteral("Sexta"), QStringLiteral("Sábado"),
        QStringLiteral("Domingo"),
    };
    return date.isValid() ? names.at(date.dayOfWeek() - 1) : QString();
}

QString TimeSetText(const QString &text)
{
    QString typed = text;
    while (!typed.isEmpty() && typed.back().isSpace())
        typed.chop(1);
    if (EmptyString(typed, EditMask(QStringLiteral("99:99:99;0; "))))
        return {};
    std::array<int, 3> parts{0, 0, 0};
    const bool parsed =
        typed.contains(u':') ? timeFromParts(typed, parts) : timeFromPlaces(typed, parts);
    if (!parsed)
        MensErro(badTime(typed.trimmed()));
    const QString stored = QStringLiteral("%1%2%3")
                               .arg(parts[0], 2, 10, QChar(u'0'))
                               .arg(parts[1], 2, 10, QChar(u'0'))
                               .arg(parts[2], 2, 10, QChar(u'0'));
    if (parts[1] > 59 || parts[2] > 59)
        MensErro(QStringLiteral("'%1:%2:%3' não é um tempo válido: minutos e segundos vão de 00 "
                                "a 59.")
                     .arg(stored.left(2), stored.mid(2, 2), stored.mid(4, 2)));
    return stored;
}

bool MaxNumber(const QString &text, int intDigits, int decimals, const QString &key, int selStart,
               int selLength)
{
    if (!std::any_of(key.cbegin(), key.cend(),
                     [](QChar c) { return isAsciiDigit(c) || isDecimalSeparator(c); }))
        return true;
    const int start = qBound(0, selStart, int(text.size()));
    const int length = qBound(0, selLength, int(text.size()) - start);
    const QString result = text.left(start) + key + text.mid(start + length);
    int separators = 0;
    int integerCount = 0;
    int decimalCount = 0;
    for (QChar c : result) {
        if (isDecimalSeparator(c))
            ++separators;
        else if (isAsciiDigit(c))
            ++(separators ? decimalCount : integerCount);
    }
    return separators <= 1 && integerCount <= intDigits && decimalCount <= decimals;
}

bool ExistParam(const QStringList &params, const QString &name)
{
    const auto bare = [](const QString &param) {
        return param.startsWith(u':') ? param.mid(1) : param;
    };
    const QString wanted = bare(name.trimmed());
    return std::any_of(params.cbegin(), params.cend(), [&](const QString &param) {
        return bare(param.trimmed()).compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

// Keeps the letters and digits of the number (drops blanks and the mask's punctuation) and
// infers the type from what is left: 11 digits "F" (CPF), 14 digits "J" (CNPJ), 12 digits "I"
// (CEI, the registration of works and employers without a CNPJ), anything else "O" (other).
// Letters are kept rather than stripped: an "other" registration may hold them, and dropping
// them would lose the number.
QString Ajusta_Inscricao(QString &number)
{
    QString kept;
    bool digitsOnly = true;
    for (QChar c : number) {
        if (isAsciiDigit(c)) {
            kept.append(c);
        } else if (c.isLetter()) {
            kept.append(c);
            digitsOnly = false;
        }
    }
    number = kept;
    if (digitsOnly) {
        switch (kept.size()) {
        case 11:
            return QStringLiteral("F");
        case 12:
            return QStringLiteral("I");
        case 14:
            return QStringLiteral("J");
        default:
            break;
        }
    }
    return QStringLiteral("O");
}

// Masks per type: "F" CPF, "J" CNPJ, "I" CEI, "O" up to 20 letters or digits; the host
// configuration may override any of them. An empty or unknown type gets the mask of "J", the
// type of a new supplier entry, so that every type has a mask.
QString PictPess(const QString &type)
{
    const QString known = type.trimmed().toUpper();
    const QString key =
        known == u"F" || known == u"I" || known == u"O" ? known : QStringLiteral("J");
    const QString configured = hostConfig().registrationMasks.value(key);
    return configured.isEmpty() ? builtInPictPess(key) : configured;
}

QString DBPict(int kind)
{
    const auto it = hostConfig().pictures.constFind(kind);
    if (it == hostConfig().pictures.cend()) {
        qWarning("host: no code picture of kind %d is configured", kind);
        return {};
    }
    return *it;
}

CodePicture DBPictObj(int kind)
{
    return CodePicture(DBPict(kind));
}

} // namespace host
