/*
 * Converts dates and change packets through the wire helpers, for the overloads declared out of
 * line.
 */
#include "host/net/callarg.h"

#include "wire/datetime.h"

namespace host {

QCborValue callArg(const QDate &date)
{
    return wire::toDays(date);
}

QCborValue callArg(const wire::ChangePacket &changes)
{
    return wire::toCbor(changes);
}

} // namespace host
