/*
 * Limits how many password checks run at once: verify takes a semaphore slot, and the releaser
 * gives it back on return or on an exception.
 */
#include "server/appserver/passwordgate.h"

#include "server/storage/passwordhash.h"

#include <QThread>

namespace server {

PasswordGate::PasswordGate(int atOnce) : m_slots(qMax(1, atOnce)) {}

int PasswordGate::defaultAtOnce()
{
    return qMax(1, QThread::idealThreadCount() / 4);
}

bool PasswordGate::verify(const QByteArray &hash, const QByteArray &password)
{
    QSemaphoreReleaser slot;
    m_slots.acquire();
    slot = QSemaphoreReleaser(m_slots);
    return PasswordHash::verify(hash, password);
}

} // namespace server
