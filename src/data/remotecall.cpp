/*
 * Wraps calls on a connection with a busy animation and moves data between results and a
 * ClientDataSet. Loading checks a result before its packet reaches the dataset; saving turns the
 * change log into a delta, hands it to the caller's function, checks the answer and merges the log
 * last.
 */
#include "data/remotecall.h"

#include "data/clientdataset.h"
#include "host/base/showavi.h"
#include "wire/changepacket.h"
#include "wire/wireerror.h"

#include <memory>

namespace data {

host::CallResult remoteCall(host::TNetConnection &net, int busyKind, const QString &method,
                            const QCborArray &args)
{
    // Made before the call so that the animation covers the wait; if net.call throws, unwinding
    // destroys this guard.
    auto busy = std::make_shared<host::BusyGuard>(busyKind);
    host::CallResult result = net.call(method, args);
    result.holdBusy(std::move(busy));
    return result;
}

void loadInto(ClientDataSet &dataSet, const host::CallResult &result)
{
    const host::CallResult checked = host::CheckResultServ(result, true, host::ResultPlain);
    try {
        dataSet.loadPacket(checked.packet());
    } catch (const wire::WireError &e) {
        // An unnamed dataset leaves the parenthesis out of the message.
        const QString name = dataSet.objectName().isEmpty()
                                 ? QString()
                                 : QStringLiteral(" (%1)").arg(dataSet.objectName());
        throw host::Error(QStringLiteral("O servidor de aplicação em %1 respondeu a %2 com dados "
                                         "que não podem ser carregados%3: %4")
                              .arg(checked.address(), checked.method(), name, e.message()));
    }
}

QCborValue deltaOrNull(const ClientDataSet &dataSet)
{
    if (dataSet.changeCount() > 0)
        return wire::toCbor(dataSet.changes());
    return QCborValue(nullptr);
}

host::CallResult saveChanges(ClientDataSet &dataSet, const SaveCall &call, int number,
                             const SavedStep &afterSave)
{
    host::CallResult saved = host::CheckResultServ(call(deltaOrNull(dataSet)), true, number);
    // Released before afterSave, which therefore runs without this result's animation.
    saved.releaseBusy();
    if (afterSave)
        afterSave(saved);
    // Must stay after afterSave, whose assignments would otherwise remain as pending changes.
    dataSet.mergeChangeLog();
    return saved;
}

} // namespace data
