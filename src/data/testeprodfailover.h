#pragma once

#include "host/net/serverfailover.h"

#include <memory>

namespace data {

// How the product-test module's calls go on on the next application server when theirs went
// away: reads again, deletions and the yield mark again (doing them twice is doing them once; the
// mark's test list is asked again first), a saved test or detail only after the record was
// looked at (see ServerFailover). The automatic registration is not repeated: the user is told.
std::shared_ptr<host::ServerFailover> testeProdFailover();

} // namespace data
