#pragma once

#include "server/appserver/arguments.h"
#include "server/appserver/callcontext.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QVariantList>

namespace server {

// GetDesempFornec: how each supplier's tests of a period went (wire::desempFornecFields), in one
// grouped statement read through the index on the test date that carries every column it counts.
// Tests without a supplier make a row of their own, first.
class SupplierPerformance
{
public:
    // First and last test date (day counts), and the warning period in days (optional, the
    // host's default when left out).
    static QByteArray run(CallContext &context, const Arguments &args);

    // The statement and its values, for the benchmark's floor.
    static QString sql();
    static QVariantList values(const SqlDialect &dialect, double first, double last,
                               const QDate &today, int warningDays);
};

} // namespace server
