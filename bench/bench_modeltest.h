#pragma once

#include <QString>
#include <QVariantList>

namespace server {
class Database;
}

// What the CadAuto and history benchmarks share to set up a model test.
namespace bench {

// The first column of the first row, or a null text when there is no row.
QString singleText(server::Database &db, const QString &sql, const QVariantList &values = {});

// A model test numbered number for the product and brand, made from the oldest test's values
// (no origin: a model is never a copy).
void insertModelTest(server::Database &db, const QString &number, const QString &product,
                     const QString &brand);

} // namespace bench
