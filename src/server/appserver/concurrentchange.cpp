/*
 * Carries the conflict code for when the retries run out.
 */
#include "server/appserver/concurrentchange.h"

namespace server {

ConcurrentChange::ConcurrentChange(const QString &message)
    : wire::WireError(wire::errc::Conflict, message)
{}

} // namespace server
