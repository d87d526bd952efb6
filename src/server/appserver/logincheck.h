#pragma once

#include "wire/message.h"

#include <QSqlDatabase>
#include <QString>

namespace server {

class LoginLock;
class PasswordGate;

// What a greeting proves of its user. With no active account in the database, nothing: the name
// it gives is kept for the log of changes, as a label. Once an account is active, the greeting
// must carry a login and its password; an unknown or disabled login is refused as a wrong
// password is, after a check of the same cost, and repeated failures lock the login for a while.
class LoginCheck
{
public:
    struct Outcome
    {
        bool ok = false;
        QString user; // the authenticated login, or the greeting's label
        bool authenticated = false;
        QString login;   // on refusal: wire::LoginRequired, LoginInvalid or LoginLocked
        QString message; // on refusal, for the client
        // On a wrong password, for the log; the caller writes it once per stretch of failures.
        QString logLine;
    };

    LoginCheck(LoginLock &lock, PasswordGate &gate);

    // Reads the accounts from db (throws wire::DatabaseError when it cannot). peer names the
    // client in the log.
    Outcome check(const wire::Greeting &greeting, QSqlDatabase &db, const QString &peer);

private:
    LoginLock &m_lock;
    PasswordGate &m_gate;
};

} // namespace server
