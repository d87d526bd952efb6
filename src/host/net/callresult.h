#pragma once

#include <QByteArray>
#include <QCborValue>
#include <QString>
#include <memory>

namespace host {

class BusyGuard;

// The answer of one remote call: the raw CBOR of its result, or the error the server gave.
// Failures of the connection itself (lost, refused, timed out, garbled) never become a
// CallResult: TNetConnection throws them as host::Error.
//
// A result may hold the busy animation of its call (the typed client in data/ does so): the
// animation then stays on until the last copy of the result is gone, so a call converted or
// loaded in the same statement shows it to the end, and it is hidden on every way out.
class CallResult
{
public:
    CallResult() = default; // a null result
    static CallResult success(const QString &method, const QString &address, QByteArray cbor);
    static CallResult failure(const QString &method, const QString &address, const QString &code,
                              const QString &message);

    bool isError() const { return m_isError; }
    const QString &method() const { return m_method; }
    const QString &address() const { return m_address; } // HOST:PORT of the server
    const QString &errorCode() const { return m_errorCode; }
    const QString &errorMessage() const { return m_errorMessage; }
    // The result item as it came (one encoded CBOR item; empty for an error).
    const QByteArray &cbor() const { return m_cbor; }

    // Readers of the payload. On an error result they throw as CheckResultServ(result, true, 0)
    // does, so an unchecked read never passes a failure off as data; a payload of another shape
    // throws host::Error naming the method.
    bool isNull() const;       // null or undefined
    QString toText() const;    // text; a whole number as its digits; null as ""
    qint64 toInteger() const;  // an integer, a whole float or the digits of one; null as 0
    QByteArray packet() const; // a data packet (a CBOR map) as its bytes, for loadPacket
    QCborValue value() const;  // the payload as a value tree

    void holdBusy(std::shared_ptr<BusyGuard> guard) { m_busy = std::move(guard); }
    void releaseBusy() { m_busy.reset(); }

private:
    void checkSuccess() const;
    [[noreturn]] void unexpected(const QString &expected) const;

    bool m_isError = false;
    QString m_method;
    QString m_address;
    QByteArray m_cbor = QCborValue(nullptr).toCbor();
    QString m_errorCode;
    QString m_errorMessage;
    std::shared_ptr<BusyGuard> m_busy;
};

} // namespace host
