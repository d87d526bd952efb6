#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCborArray>
#include <QCborValue>
#include <QString>

namespace wire {

// Every encode* gives one CBOR item (not framed: pass it to encodeFrame). Every decode* takes one
// frame payload, accepts keys in any order, ignores unknown keys, and throws WireError("protocol")
// on anything else.

inline const QString ProtocolVersion = QStringLiteral("krd/1");

// {"hello": "krd/1", "module": M, "token": T, "user": U, "password": P}; token, user and password
// may be absent or null. The password goes out only when there is one.
struct Greeting
{
    QString hello = ProtocolVersion;
    QString module;
    QString token;
    QString user;
    QString password;
};
QByteArray encodeGreeting(const Greeting &greeting);
// Also refuses a hello other than "krd/1" and an empty module.
Greeting decodeGreeting(QByteArrayView frame);

// {"hello": "krd/1", "ok": true} or {"ok": false, "error": {"code": C, "message": M}}. A refusal of
// the login ("auth") also says why, so that a client knows to ask its user:
// {"code": "auth", "message": M, "login": "required" | "invalid" | "locked"}.
struct GreetingAnswer
{
    bool ok = false;
    QString errorCode;
    QString errorMessage;
    QString login; // empty unless the refusal is about the login
};
inline const QString LoginRequired = QStringLiteral("required");
inline const QString LoginInvalid = QStringLiteral("invalid");
inline const QString LoginLocked = QStringLiteral("locked");
QByteArray encodeGreetingAnswer(const GreetingAnswer &answer);
QByteArray encodeGreetingOk();
QByteArray encodeGreetingRefusal(const QString &code, const QString &message);
QByteArray encodeLoginRefusal(const QString &login, const QString &message);
GreetingAnswer decodeGreetingAnswer(QByteArrayView frame);

// {"id": N, "method": "GetTesteProd", "args": [...]}, with "stream": true when the caller takes
// a list answer in parts (wire/streamreply.h), and "notices": true when it takes notices before
// the answer (wire/callnotice.h).
struct Call
{
    qint64 id = 0;
    QString method;
    QCborArray args;
    bool stream = false;
    bool notices = false;
};
QByteArray encodeCall(const Call &call);
Call decodeCall(QByteArrayView frame);

// {"id": N, "result": VALUE}. The raw form splices rawResultCbor (one encoded CBOR item) in as it
// is, so a big packet is never decoded or copied into a tree; given an array of its own with room
// in front (as PacketWriter::finish makes), the envelope goes into that room and nothing is
// copied.
QByteArray encodeResult(qint64 id, QByteArray rawResultCbor);
QByteArray encodeResult(qint64 id, const QCborValue &result);
// {"id": N, "error": {"code": C, "message": M}}. An id of -1 answers a call whose id was
// unreadable.
QByteArray encodeError(qint64 id, const QString &code, const QString &message);

struct Reply
{
    qint64 id = -1;
    bool ok = false;
    QByteArray result; // raw CBOR bytes of the "result" item, sliced out of the frame
    QString errorCode;
    QString errorMessage;
    // A part of an answer in parts: its place from 0 ("part"), and the rows the whole answer
    // will have when the part says so ("total"); -1 otherwise. The last frame of such an
    // answer is a plain result with "complete": true, or an error.
    qint64 part = -1;
    qint64 total = -1;
    bool complete = false;
    // A notice of the call's progress ({"id": N, "notice": TEXT}), the answer still to come;
    // empty otherwise.
    QString notice;

    // The result as a value tree (decoded safely); throws WireError("protocol").
    QCborValue value() const;
};
Reply decodeReply(QByteArrayView frame);
// The same, the result left in the frame's own array with the rest cut off around it, so that a
// big answer is not copied (the array is copied only if shared).
Reply decodeReply(QByteArray frame);

} // namespace wire
