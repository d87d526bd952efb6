#pragma once

#include "server/appserver/arguments.h"
#include "server/appserver/callcontext.h"
#include "wire/remotemethod.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace server {

// A remote module: its methods by name, each with the arguments it takes and its handler. Calls
// are bound late, by the method's name as the client sends it.
class RemoteModule
{
public:
    // Gets the checked arguments and gives the result as one encoded CBOR item.
    using Handler = std::function<QByteArray(CallContext &, const Arguments &)>;

    struct Method
    {
        QList<ArgSpec> args;
        Handler handler;
    };

    explicit RemoteModule(wire::RemoteModuleId id);

    const QString &name() const { return m_name; }
    // The handler of a method of the table (wire/remotemethods.h), which gives its name and
    // arguments. A method of another module is a mistake of the registration: std::logic_error.
    void add(const wire::RemoteMethod &method, const Handler &handler);
    const Method *find(const QString &method) const;
    QStringList methodNames() const { return m_methods.keys(); }

private:
    wire::RemoteModuleId m_id;
    QString m_name;
    QHash<QString, Method> m_methods;
};

} // namespace server
