/*
 * Keeps the handlers of one module in a hash by method name, filled by add and searched by find
 * for each call.
 */
#include "server/appserver/remotemodule.h"

#include "wire/remotemethods.h"

#include <stdexcept>

namespace server {

RemoteModule::RemoteModule(wire::RemoteModuleId id) : m_id(id), m_name(wire::moduleName(id)) {}

void RemoteModule::add(const wire::RemoteMethod &method, const Handler &handler)
{
    if (method.module != m_id)
        throw std::logic_error(std::string("remote method of another module: ") + method.name);
    m_methods.insert(method.methodName(),
                     Method{QList<ArgSpec>(method.args.begin(), method.args.end()), handler});
}

const RemoteModule::Method *RemoteModule::find(const QString &method) const
{
    // The pointer given back leads into the hash, so it holds only until the next add.
    const auto it = m_methods.constFind(method);
    return it == m_methods.constEnd() ? nullptr : &it.value();
}

} // namespace server
