#pragma once

#include "host/base/codepicture.h"
#include "host/base/editmask.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace host {

// True when the text holds nothing but blanks.
bool EmptyString(const QString &text);
// True when a masked field's text holds nothing but the mask's literals and blanks.
bool EmptyString(const QString &text, const EditMask &mask);

QString AllTrim(const QString &text);
// The text repeated n times; empty when n < 1.
QString Replicate(const QString &text, int n);
// A code in its width-character form: blanks trimmed, leading zeros added ("12" -> "00012").
// An empty code stays empty.
QString Ajusta(const QString &code, int width);

// "Domingo" ... "Sábado"; empty for an invalid date.
QString NomeSemana(const QDate &date);

// Checks a time typed through "99:99:99;0; " (up to six places HHMMSS, each pair read by its
// digits with blanks left out, or H:M:S with colons) and gives the text to store: six digits,
// without colons. Hours go from 0 to 99 (an
// elaboration time may exceed a day), minutes and seconds from 0 to 59. A text of blanks
// gives the empty text; a bad time is refused through MensErro.
QString TimeSetText(const QString &text);

// False when the key, typed over the selection, would make a number with more integer digits
// or more decimals than the limits. ',' and '.' both count as the decimal separator; keys
// that are neither digits nor separators are not this routine's business and pass.
bool MaxNumber(const QString &text, int intDigits, int decimals, const QString &key, int selStart,
               int selLength);

// True when the parameter list (names, with or without ':') holds the name, in any case.
bool ExistParam(const QStringList &params, const QString &name);

// Normalises a registration number in place and gives its type. See routines.cpp.
QString Ajusta_Inscricao(QString &number);
// The edit mask of a registration type; see routines.cpp.
QString PictPess(const QString &type);

// The code picture of a kind (0: product code) from the host configuration.
QString DBPict(int kind = 0);
CodePicture DBPictObj(int kind = 0);

} // namespace host
