#pragma once

#include "host/net/callresult.h"
#include "host/net/netconnection.h"
#include "wire/modulenames.h"

#include <QString>

namespace data {

// The remote module of supplier qualification, the ServerName of netQualidFornec.
using wire::RdmQualidFornec;

// The qualification parameters of a branch (FiliProc): the one-row packet for cdsParamPzn.
// Busy animation and result as in data/rdmtesteprod.h.
host::CallResult GetParamPZN(host::TNetConnection &net, int busyKind, const QString &branch);

} // namespace data
