/*
 * Passes the branch to the remote GetParamPZN method and returns its result as it came.
 */
#include "data/rdmqualidfornec.h"

#include "data/remotecall.h"
#include "wire/remotemethods.h"

namespace data {

host::CallResult GetParamPZN(host::TNetConnection &net, int busyKind, const QString &branch)
{
    return remoteCall<wire::remote::GetParamPZN>(net, busyKind, branch);
}

} // namespace data
