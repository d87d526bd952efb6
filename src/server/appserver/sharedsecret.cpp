/*
 * Guards one byte string with a mutex, so that readers and a replacing thread never overlap.
 */
#include "server/appserver/sharedsecret.h"

#include <QMutexLocker>

namespace server {

QByteArray SharedSecret::get() const
{
    const QMutexLocker lock(&m_mutex);
    return m_value;
}

void SharedSecret::set(const QByteArray &value)
{
    const QMutexLocker lock(&m_mutex);
    m_value = value;
}

} // namespace server
