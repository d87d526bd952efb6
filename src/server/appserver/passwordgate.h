#pragma once

#include <QByteArray>
#include <QSemaphore>

namespace server {

// Checking a password costs a core and 64 MiB for a while, on the connection's own thread. At most
// a few checks run at once, whatever the number of greetings: a flood of wrong passwords then
// waits here and leaves the other cores (and the memory) to the calls of the other clients.
class PasswordGate
{
public:
    explicit PasswordGate(int atOnce = defaultAtOnce());

    // A quarter of the cores, at least one.
    static int defaultAtOnce();

    // Waits for a free slot, then checks the password against the hash.
    bool verify(const QByteArray &hash, const QByteArray &password);

private:
    QSemaphore m_slots;
};

} // namespace server
