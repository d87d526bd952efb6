#pragma once

#include "server/appserver/remotemodule.h"

#include <QList>
#include <QString>

namespace server {

// The remote modules this server offers, by the name a greeting asks for.
class ModuleRegistry
{
public:
    // KRD00900.rdmTesteProd and KRD.rdmQualidFornec.
    static const ModuleRegistry &standard();

    const RemoteModule *find(const QString &name) const;

private:
    QList<RemoteModule> m_modules;
};

} // namespace server
