/*
 * Makes and checks password hashes through libsodium, with each public function passing through
 * initialise() first so that the library is set up before use.
 */
#include "server/storage/passwordhash.h"

#include <mutex>
#include <sodium.h>
#include <stdexcept>

namespace server {

namespace {

void initialise()
{
    static std::once_flag once;
    // If the lambda throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium could not be initialised");
    });
}

} // namespace

QByteArray PasswordHash::make(const QByteArray &password)
{
    initialise();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.constData(), quint64(password.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("the password hash could not be made (out of memory)");
    return QByteArray(hash);
}

bool PasswordHash::verify(const QByteArray &hash, const QByteArray &password)
{
    initialise();
    // The encoded form is a C string; one with a NUL inside or without room for it is no hash.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES || hash.contains('\0'))
        return false;
    return crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                    quint64(password.size())) == 0;
}

const QByteArray &PasswordHash::decoy()
{
    static const QByteArray hash = [] {
        initialise();
        // Base64 turns the 32 random bytes into 44 characters of text. The static is initialised
        // once even when several threads arrive together.
        unsigned char random[32];
        randombytes_buf(random, sizeof random);
        return make(QByteArray(reinterpret_cast<const char *>(random), sizeof random).toBase64());
    }();
    return hash;
}

} // namespace server
