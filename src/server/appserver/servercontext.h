#pragma once

#include "server/appserver/answerbudget.h"
#include "server/appserver/failurethrottle.h"
#include "server/appserver/moduleregistry.h"
#include "server/appserver/sharedsecret.h"
#include "wire/databaseurl.h"
#include "wire/frame.h"

#include <QByteArray>
#include <QSslConfiguration>
#include <atomic>

namespace server {

class LoginLock;
class PasswordGate;

// What every connection of the server shares. Set up before the first connection and not changed
// afterwards, but for the stop flag and the secrets a reload replaces.
struct ServerContext
{
    wire::DatabaseUrl database;
    SharedSecret token; // empty: no token is asked for
    qint64 frameLimit = wire::DefaultFrameLimit;
    // Connections served at once; at the cap, the connection idle the longest makes room for a
    // new one (one greeted only once idle for a while), else the new one is refused at once.
    int maxConnections = 256;
    // Connections of one client address at once; more are refused at once.
    int maxPerAddress = 64;
    // Failed greetings per client address (their answers are slowed down).
    FailureThrottle *failures = nullptr;
    // The answer bytes every connection holds for its client, together.
    AnswerBudget *answers = nullptr;
    // A greeted connection with no call for this long is closed; no wait on a silent or stalled
    // client (greeting, half a frame, answers not read) lasts longer either.
    qint64 idleTimeoutMs = 30 * 60 * 1000;
    const ModuleRegistry *modules = nullptr;
    // Shared by every greeting once the database holds accounts.
    LoginLock *loginLock = nullptr;
    PasswordGate *passwordGate = nullptr;
    // The server's certificate and key; null: plain TCP (on the loopback only).
    QSslConfiguration tls;
    // Set when the server is asked to stop: connections finish the call they are running and
    // take no further call.
    std::atomic<bool> stopping = false;
};

// Compares in constant time, so that the time of a refusal tells nothing about the token.
bool sameToken(const QByteArray &expected, const QByteArray &given);

} // namespace server
