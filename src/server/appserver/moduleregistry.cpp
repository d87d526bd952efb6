/*
 * Holds the fixed list of modules and looks one up by its exact, case-sensitive name.
 */
#include "server/appserver/moduleregistry.h"

#include "server/appserver/rdmqualidfornec.h"
#include "server/appserver/rdmtesteprod.h"

namespace server {

const ModuleRegistry &ModuleRegistry::standard()
{
    // Built on first use and const from then on, so pointers that find() returns into it stay
    // valid until the process ends.
    static const ModuleRegistry registry = [] {
        ModuleRegistry modules;
        modules.m_modules = {RdmTesteProd::module(), RdmQualidFornec::module()};
        return modules;
    }();
    return registry;
}

const RemoteModule *ModuleRegistry::find(const QString &name) const
{
    for (const RemoteModule &module : m_modules) {
        if (module.name() == name)
            return &module;
    }
    // An unknown name gives null, which the caller must check.
    return nullptr;
}

} // namespace server
