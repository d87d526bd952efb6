#pragma once

#include <QByteArray>
#include <QMutex>

namespace server {

// A secret that every connection reads and that a reload may replace while they run (the access
// token after SIGHUP). A reader gets the value in force at that moment, whole.
class SharedSecret
{
public:
    QByteArray get() const;
    void set(const QByteArray &value);

private:
    mutable QMutex m_mutex;
    QByteArray m_value;
};

} // namespace server
