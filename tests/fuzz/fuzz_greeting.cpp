// libFuzzer entry for the greeting's fields as the server and the host read them. The input is one
// frame payload: as a greeting it must decode or be refused with WireError, and a decoded one
// must come back the same through its encoding; its login then goes through the login rules,
// the lock and a password check (against a hash with the smallest limits, so that a run stays
// quick). As a greeting's answer, the login reason may only come with the code "auth". Anything
// else (a crash, a sanitizer report, another exception) is a fault.

#include "server/appserver/loginlock.h"
#include "server/storage/accountstore.h"
#include "server/storage/passwordhash.h"
#include "wire/message.h"
#include "wire/wireerror.h"

#include <cstdint>
#include <cstdlib>
#include <sodium.h>

namespace {

QByteArray quickHash()
{
    if (sodium_init() < 0)
        abort();
    char hash[crypto_pwhash_STRBYTES];
    const char password[] = "s3nha";
    if (crypto_pwhash_str(hash, password, sizeof password - 1, crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0)
        abort();
    return QByteArray(hash);
}

void greeting(QByteArrayView frame, server::LoginLock &lock)
{
    wire::Greeting decoded;
    try {
        decoded = wire::decodeGreeting(frame);
    } catch (const wire::WireError &) {
        return;
    }
    const wire::Greeting back = wire::decodeGreeting(wire::encodeGreeting(decoded));
    if (back.module != decoded.module || back.token != decoded.token || back.user != decoded.user ||
        back.password != decoded.password)
        abort();
    const QString login = decoded.user.trimmed();
    const bool usable = server::AccountStore::loginProblem(login).isEmpty();
    if (usable && (login.isEmpty() || login.size() > server::AccountStore::MaxLogin))
        abort();
    lock.failed(login);
    if (lock.lockedFor(login) < 0)
        abort();
    static const QByteArray hash = quickHash();
    const bool right = server::PasswordHash::verify(hash, decoded.password.toUtf8());
    if (right != (decoded.password == QStringLiteral("s3nha")))
        abort();
}

void answer(QByteArrayView frame)
{
    try {
        const wire::GreetingAnswer decoded = wire::decodeGreetingAnswer(frame);
        if (!decoded.login.isEmpty() && decoded.errorCode != QStringLiteral("auth"))
            abort();
    } catch (const wire::WireError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static qint64 now = 0;
    static server::LoginLock lock([] { return now; });
    now += 1000;
    const QByteArrayView frame(reinterpret_cast<const char *>(data), qsizetype(size));
    greeting(frame, lock);
    answer(frame);
    return 0;
}
