/*
 * Computes the check digits of CPF, CNPJ and CEI numbers and validates a full number by
 * recomputing them from its leading digits. The computing functions expect bare digits of the
 * stated length; only isValid() checks this.
 */
#include "server/storage/registrationnumber.h"

#include <array>

namespace server {

namespace {

// Modulo-11 check digit over the digits with weights: 0 when the rest is below 2.
template <size_t N> int mod11(const QString &digits, const std::array<int, N> &weights)
{
    // For "100000000" the sum is 10, giving digit 1; with that appended the sum is 13, rest 2,
    // giving 9.
    int sum = 0;
    for (size_t i = 0; i < N; ++i)
        sum += digits.at(qsizetype(i)).digitValue() * weights[i];
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

bool allDigits(const QString &text, qsizetype size)
{
    if (text.size() != size)
        return false;
    for (QChar c : text) {
        // Only ASCII digits pass, not those of other scripts.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

QString RegistrationNumber::cpf(const QString &nineDigits)
{
    QString number = nineDigits;
    number += QString::number(mod11(number, std::array{10, 9, 8, 7, 6, 5, 4, 3, 2}));
    number += QString::number(mod11(number, std::array{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return number;
}

QString RegistrationNumber::cnpj(const QString &twelveDigits)
{
    QString number = twelveDigits;
    // The second digit also covers the first, so the order matters.
    number += QString::number(mod11(number, std::array{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    number += QString::number(mod11(number, std::array{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return number;
}

QString RegistrationNumber::cei(const QString &elevenDigits)
{
    static constexpr std::array weights{7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4};
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        sum += elevenDigits.at(qsizetype(i)).digitValue() * weights[i];
    // The tens and units of the sum, added; the check digit completes that to ten.
    const int folded = (sum / 10) % 10 + sum % 10;
    // "50000000000" sums to 35, folds to 8 and gets 2. The outer remainder turns 10 into 0.
    return elevenDigits + QString::number((10 - folded % 10) % 10);
}

bool RegistrationNumber::isValid(const QString &type, const QString &number)
{
    // The length is checked first because cpf() indexes digits by position.
    if (type == u"F")
        return allDigits(number, 11) && cpf(number.left(9)) == number;
    if (type == u"J")
        return allDigits(number, 14) && cnpj(number.left(12)) == number;
    if (type == u"I")
        return allDigits(number, 12) && cei(number.left(11)) == number;
    // Type O has no check digits and is never valid here.
    return false;
}

} // namespace server
