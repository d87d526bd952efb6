#pragma once

#include <QString>

namespace server {

// Brazilian registration numbers with their check digits, for demo and generated suppliers:
// CPF (type "F", 11 digits), CNPJ ("J", 14 digits), CEI ("I", 12 digits). Each takes the
// number without its check digits and gives the whole number, digits only.
class RegistrationNumber
{
public:
    static QString cpf(const QString &nineDigits);
    static QString cnpj(const QString &twelveDigits);
    static QString cei(const QString &elevenDigits);

    // True when the digits end in the right check digits for the type ("F", "J" or "I").
    static bool isValid(const QString &type, const QString &number);
};

} // namespace server
