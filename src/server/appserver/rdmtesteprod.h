#pragma once

#include "server/appserver/remotemodule.h"

namespace server {

// The remote module KRD00900.rdmTesteProd: the product tests and their detail data.
class RdmTesteProd
{
public:
    static RemoteModule module();
};

} // namespace server
