/*
 * Decides whether a greeting may enter, going from the cheap checks to the costly one. It looks
 * for active accounts, then for missing fields, then for a running lock, and only after these does
 * it verify the password through the gate. The result of that check is fed back to the LoginLock,
 * which counts failures per login and says when one of them starts a lock. Every way out returns
 * an Outcome whose ok is false unless it was set on purpose.
 */
#include "server/appserver/logincheck.h"

#include "server/appserver/logging.h"
#include "server/appserver/loginlock.h"
#include "server/appserver/passwordgate.h"
#include "server/storage/accountstore.h"
#include "server/storage/passwordhash.h"

#include <optional>

namespace server {

namespace {

// Blanks around the login, as a dialog may leave them, are no part of it.
QString loginOf(const wire::Greeting &greeting)
{
    return greeting.user.trimmed();
}

int minutes(qint64 ms)
{
    // Rounded up, so that a lock about to end does not show as 0 minutes: 1 ms and 60000 ms give
    // 1, 60001 ms gives 2.
    return int((ms + 59999) / 60000);
}

} // namespace

LoginCheck::LoginCheck(LoginLock &lock, PasswordGate &gate) : m_lock(lock), m_gate(gate) {}

LoginCheck::Outcome LoginCheck::check(const wire::Greeting &greeting, QSqlDatabase &db,
                                      const QString &peer)
{
    AccountStore accounts(db);
    Outcome outcome;
    // Without active accounts the name is taken as given, untrimmed, and authenticated stays
    // false, so the caller can tell a label from a proven login.
    if (!accounts.anyActive()) {
        outcome.ok = true;
        outcome.user = greeting.user;
        return outcome;
    }
    const QString login = loginOf(greeting);
    if (login.isEmpty() || greeting.password.isEmpty()) {
        outcome.login = wire::LoginRequired;
        outcome.message = QStringLiteral("Informe o usuário e a senha para entrar no servidor de "
                                         "aplicação.");
        return outcome;
    }
    // Only for messages and the log; the lock and the account lookup use the whole login.
    const QString shown = clipped(login, 64);
    // Asked before the password check, so tries during a lock cost no hash and are not counted.
    if (const qint64 left = m_lock.lockedFor(login); left > 0) {
        outcome.login = wire::LoginLocked;
        outcome.message = QStringLiteral("O usuário \"%1\" está bloqueado por %2 minutos depois de "
                                         "%3 tentativas com senha errada. Tente de novo em %4 "
                                         "minuto(s).")
                              .arg(shown)
                              .arg(LoginLock::LockMs / 60000)
                              .arg(LoginLock::MaxFailures)
                              .arg(minutes(left));
        return outcome;
    }
    std::optional<AccountCredential> credential;
    // A login longer than an account can have is not looked up; it goes on without a credential
    // and is refused like an unknown one.
    if (login.size() <= AccountStore::MaxLogin)
        credential = accounts.credential(login);
    const bool usable = credential && credential->active;
    // A missing or disabled account costs the same check as a real one.
    const bool right = m_gate.verify(usable ? credential->hash : PasswordHash::decoy(),
                                     greeting.password.toUtf8());
    if (usable && right) {
        // Forgets earlier failures, so that occasional typing errors do not add up to a lock.
        m_lock.succeeded(login);
        outcome.ok = true;
        outcome.authenticated = true;
        outcome.user = login;
        return outcome;
    }
    // From here an unknown login, a disabled one and a wrong password are treated alike, both in
    // the message and in the count.
    outcome.logLine = QStringLiteral("login recusado de %1 (usuário %2)").arg(peer, shown);
    outcome.login = wire::LoginInvalid;
    outcome.message = QStringLiteral("Usuário ou senha inválidos.");
    // True just for the failure that starts the lock, so the warning is written once per lock.
    if (m_lock.failed(login)) {
        qCWarning(lcConnection).noquote()
            << QStringLiteral("usuário %1 bloqueado por %2 minutos depois de %3 tentativas com "
                              "senha errada (a última de %4)")
                   .arg(shown)
                   .arg(LoginLock::LockMs / 60000)
                   .arg(LoginLock::MaxFailures)
                   .arg(peer);
        // The user learns of the lock at once, not after one more try.
        outcome.login = wire::LoginLocked;
        outcome.message += QStringLiteral(" O usuário \"%1\" ficou bloqueado por %2 minutos "
                                          "depois de %3 tentativas com senha errada.")
                               .arg(shown)
                               .arg(LoginLock::LockMs / 60000)
                               .arg(LoginLock::MaxFailures);
    }
    return outcome;
}

} // namespace server
