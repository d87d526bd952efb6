#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace data {
class ClientDataSet;
}

// The kind of yield ("P" percentage, "D" dilution) each history line's yield figure was of: the
// figure alone is a factor or the N of 1:N, and the kind may change in the same save.
namespace historico {

struct TipoRendimento
{
    QString antes;  // of the value before the change
    QString depois; // of the value after it
};

// For every line of a history dataset (newest first, the fields of wire::histTesteFields, and
// NRTESTEPROD when the lines are of several tests), by position from the first. atual gives the
// kind a test has now (empty when unknown); the lines of one save (same time, user and call)
// change it together. Leaves the dataset on its first line.
QList<TipoRendimento> tiposRendimento(data::ClientDataSet &linhas,
                                      const std::function<QString(const QString &teste)> &atual);

} // namespace historico
