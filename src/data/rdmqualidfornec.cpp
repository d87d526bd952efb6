#include "data/rdmqualidfornec.h"

#include "data/remotecall.h"

namespace data {

host::CallResult GetParamPZN(host::TNetConnection &net, int busyKind, const QString &branch)
{
    return remoteCall(net, busyKind, QStringLiteral("GetParamPZN"), {branch});
}

} // namespace data
