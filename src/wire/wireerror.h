#pragma once

#include <QString>
#include <stdexcept>

namespace wire {

// Error codes of the protocol, sent in {"error": {"code": ..., "message": ...}}.
namespace errc {
inline const QString Auth = QStringLiteral("auth");
inline const QString Protocol = QStringLiteral("protocol");
inline const QString UnknownModule = QStringLiteral("unknown-module");
inline const QString UnknownMethod = QStringLiteral("unknown-method");
inline const QString BadArgs = QStringLiteral("bad-args");
inline const QString Conflict = QStringLiteral("conflict");
inline const QString Duplicate = QStringLiteral("duplicate");
inline const QString NotFound = QStringLiteral("not-found");
inline const QString Db = QStringLiteral("db");
inline const QString Internal = QStringLiteral("internal");
// The server has no room for the answer now; the same call later, or in parts, may get it.
inline const QString Busy = QStringLiteral("busy");
} // namespace errc

// A refused or malformed message, packet or frame. The message is Portuguese and meant for the
// user; the code is one of errc and travels to the other side unchanged.
class WireError : public std::runtime_error
{
public:
    WireError(const QString &code, const QString &message);

    const QString &code() const noexcept { return m_code; }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_code;
    QString m_message;
};

} // namespace wire
