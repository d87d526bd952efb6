#pragma once

#include "server/appserver/arguments.h"
#include "server/appserver/callcontext.h"

#include <QByteArray>
#include <QDate>
#include <QList>

namespace server {

// GetAprovVenc: the approved tests whose validity ends within the given number of days from the
// server's date, or has ended within the days asked for (every one, if so asked), by supplier,
// brand and product, with the days left. One statement, read through the index on approval and
// validity, which the two ends of the period bound.
class ApprovalExpiry
{
public:
    // The period in days, a whole number from 0 to wire::MaxPrazoVencimento; then, optional, the
    // days an ended approval stays listed (the same range, default DefaultExpired; -1 every one).
    static QByteArray run(CallContext &context, const Arguments &args);
    // The statement and its values for a period counted from today, for the benchmark's floor.
    static QString sql(int expired = DefaultExpired);
    static QVariantList values(const SqlDialect &dialect, const QDate &today, int period,
                               int expired = DefaultExpired);

    static constexpr int DefaultExpired = 90;
    static constexpr int AllExpired = -1;
};

} // namespace server
