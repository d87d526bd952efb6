#pragma once

#include "wire/wireerror.h"

#include <QString>

namespace server {

// Another transaction changed the same rows at that very moment: an update conflict of Firebird's
// snapshot transactions, a deadlock, a serialization failure. Not yet the user's conflict: the
// call runs again in a new transaction, which then judges the old values the client read; only
// when that keeps failing does the client get "conflict" with this message.
class ConcurrentChange : public wire::WireError
{
public:
    explicit ConcurrentChange(const QString &message);
};

} // namespace server
