#pragma once

#include <QByteArray>

namespace server {

// Passwords are kept as argon2id hashes in libsodium's encoded form, which carries its own salt
// and limits, so hashes made with other limits still verify. The limits are libsodium's
// interactive ones: a login costs a small fraction of a second and 64 MiB while it is checked.
class PasswordHash
{
public:
    // Throws std::runtime_error when the hash cannot be made (no memory for it).
    static QByteArray make(const QByteArray &password);
    // False for a wrong password and for a hash that is not one of ours.
    static bool verify(const QByteArray &hash, const QByteArray &password);
    // A hash of a password nobody knows, made once per process: checked in place of a missing or
    // disabled account, so that every refusal takes the time of a real check.
    static const QByteArray &decoy();
};

} // namespace server
