#pragma once

#include "server/appserver/callcontext.h"

#include <QString>

namespace server {

// GravaRendSup: marks the yield of tests as available ("S") or not ("N") to the economic-price
// calculation. The tests are those the user sees: the connection's last test list (with the tests
// saved as new since); before any list was asked for, the given test alone.
class YieldAvailability
{
public:
    static void mark(CallContext &context, const QString &test, const QString &mark);
};

} // namespace server
