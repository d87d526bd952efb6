#pragma once

#include <QDateTime>
#include <QString>

// How the history screens write what the server wrote down: times, operations and calls in the
// user's words.
namespace historico {

// A server time (UTC, ISO) as local time with its offset: "19/12/2026 14:49:18 -03". A text
// that is no time stays as it is.
QString horaLocal(const QString &iso);
// The same with the time zone given (tests).
QString horaLocal(const QString &iso, const QTimeZone &fuso);
// "I", "A", "E", "C" in words.
QString operacao(const QString &codigo);
// A remote method by what it does for the user ("Gravação do teste").
QString chamada(const QString &metodo);
// The note of a table of notes ("Observação", "Custo x Benefício").
QString nota(const QString &tabela);

} // namespace historico
