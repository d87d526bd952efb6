#pragma once

#include "history/apresentacao.h"
#include "history/tiposrendimento.h"

#include <QList>

namespace data {
class ClientDataSet;
}

// The texts of a history dataset's columns, shared by the screens that list history lines.
namespace historico {

// Time, operation and call in the user's words.
void ligaTextosComuns(data::ClientDataSet &linhas);
// The field by its label and the values before and after as the maintenance screen shows them;
// tipos gives each line's kinds of yield, read when a value is shown.
void ligaTextosCampos(data::ClientDataSet &linhas, const Cli_krd00906::Apresentacao &apresentacao,
                      const QList<TipoRendimento> &tipos);

} // namespace historico
