#pragma once

#include "host/base/abort.h"
#include "host/net/callresult.h"

namespace host {

// An error the application server answered a call with; the message is the one for the user.
class ServerError : public Error
{
public:
    ServerError(const QString &message, const QString &code, const QString &method);
    const QString &code() const { return m_code; }
    const QString &method() const { return m_method; }

private:
    QString m_code;
    QString m_method;
};

// Numbers of the operation a result belongs to, for the heading of its error message.
inline constexpr int ResultPlain = 0;     // the server's message as it is
inline constexpr int ResultSaveTest = 10; // saving the test record (GravaTesteProd)

// The host's result check. A success yields the result itself, now known to hold a payload (read
// it with toText, toInteger, packet). A server error stops the operation:
//   showMessage true  - throws ServerError, which reaches the error display through guarded;
//   showMessage false - the caller has its own words for the failure: a silent host::Abort
//                       (the server's message goes to the log only).
// number gives the message a heading saying what failed: ResultSaveTest puts "Não foi possível
// gravar o teste de produto." above the server's message; ResultPlain and any other number
// leave the server's message alone.
CallResult CheckResultServ(const CallResult &result, bool showMessage = true, int number = 0);

// The text the error display shows for an error result.
QString serverErrorText(const CallResult &result, int number = 0);
// Throws for an error result as CheckResultServ does.
[[noreturn]] void raiseServerError(const CallResult &result, bool showMessage, int number);

} // namespace host
