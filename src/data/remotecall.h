#pragma once

#include "host/net/callresult.h"
#include "host/net/checkresultserv.h"
#include "host/net/netconnection.h"
#include "wire/remotemethod.h"

#include <QCborArray>
#include <QCborValue>
#include <QString>
#include <functional>

namespace data {

class ClientDataSet;

// Calls a remote method with the busy animation of the given kind (host/showavi.h) on. The
// result holds the animation: it stays on until the result is released, so a call checked and
// loaded in one statement shows it to the end; a call that throws hides it at once.
host::CallResult remoteCall(host::TNetConnection &net, int busyKind, const QString &method,
                            const QCborArray &args = {});
// The same for a method of the table (wire/remotemethods.h): the arguments are checked against
// its entry when this is compiled.
template <const wire::RemoteMethod &Method, typename... Args>
host::CallResult remoteCall(host::TNetConnection &net, int busyKind, const Args &...args)
{
    return remoteCall(net, busyKind, Method.methodName(), wire::remoteArgs<Method>(args...));
}

// Call, check, load: passes the result through CheckResultServ(result, true, 0) and makes its
// packet the whole content of the dataset. A server error, or a packet that is malformed or does
// not fit the dataset's fields, throws host::Error and leaves the dataset as it was.
//   data::loadInto(cdsTesteProd, data::GetTesteProd(net, host::AviLoading, ...));
void loadInto(ClientDataSet &dataSet, const host::CallResult &result);

// The change packet of the dataset when it has changes, else null: what the save methods take.
QCborValue deltaOrNull(const ClientDataSet &dataSet);

// A save of the dataset's changes: gets the delta (or null), gives the remote call's result.
using SaveCall = std::function<host::CallResult(const QCborValue &delta)>;
// Runs on the checked result before the change log is merged (the test record takes its new
// number there, so that the assignment is merged with the rest).
using SavedStep = std::function<void(const host::CallResult &saved)>;

// Saves the dataset's changes: delta or null; call; CheckResultServ(result, true, number); then,
// on success only, afterSave and the merge of the change log. On any failure the log is kept, so
// the changes go with the next save. Gives the checked result (its busy animation released).
//   data::saveChanges(cdsObservacao, [&](const QCborValue &delta) {
//       return data::GravaObsTestProd(net, host::AviWorking, delta, blank); });
host::CallResult saveChanges(ClientDataSet &dataSet, const SaveCall &call,
                             int number = host::ResultPlain, const SavedStep &afterSave = {});

} // namespace data
