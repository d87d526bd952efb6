#pragma once

#include "server/appserver/remotemodule.h"

namespace server {

// The remote module KRD.rdmQualidFornec: the supplier-qualification parameters of a branch.
class RdmQualidFornec
{
public:
    static RemoteModule module();
};

} // namespace server
