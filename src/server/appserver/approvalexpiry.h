#pragma once

#include "server/appserver/arguments.h"
#include "server/appserver/callcontext.h"

#include <QByteArray>
#include <QDate>
#include <QList>

namespace server {

// GetAprovVenc: the approved tests whose validity ends within the given number of days from the
// server's date, or has ended already, by supplier, brand and product, with the days left. One
// statement, read through the index on approval and validity.
class ApprovalExpiry
{
public:
    // The period in days, a whole number from 0 to wire::MaxPrazoVencimento.
    static QByteArray run(CallContext &context, const Arguments &args);
    // The statement and its values for a period counted from today, for the benchmark's floor.
    static QString sql();
    static QVariantList values(const SqlDialect &dialect, const QDate &today, int period);
};

} // namespace server
