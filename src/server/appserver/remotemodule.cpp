#include "server/appserver/remotemodule.h"

namespace server {

void RemoteModule::add(const QString &method, const QList<ArgSpec> &args, const Handler &handler)
{
    m_methods.insert(method, Method{args, handler});
}

const RemoteModule::Method *RemoteModule::find(const QString &method) const
{
    const auto it = m_methods.constFind(method);
    return it == m_methods.constEnd() ? nullptr : &it.value();
}

} // namespace server
