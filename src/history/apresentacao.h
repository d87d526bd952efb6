#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace Cli_krd00906 {

// How the caller shows what the history names: a field of a table by its display label, a
// stored value (as the server wrote it down) as its screen shows it, given the kind of yield
// ("P", "D") the value was of; the kind of yield a test has now (empty when unknown); and how a
// note's earlier text is put back as a new save (none: the history offers no restore).
struct Apresentacao
{
    std::function<QString(const QString &tabela, const QString &campo)> rotulo;
    std::function<QString(const QString &tabela, const QString &campo, const QString &valor,
                          const QString &tipoRendimento)>
        valor;
    std::function<QString(const QString &teste)> tipoRendimento = {};
    std::function<void(const QString &teste, const QString &tabela, const QByteArray &texto)>
        restaura = {};
};

} // namespace Cli_krd00906
