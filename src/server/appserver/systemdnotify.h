#pragma once

#include <QByteArray>

namespace server {

// Tells the service manager how the server stands (READY=1, RELOADING=1, STOPPING=1,
// STATUS=…) through the datagram socket that NOTIFY_SOCKET names. Without that variable (not run
// by systemd, or not as Type=notify) it does nothing.
class SystemdNotify
{
public:
    static bool available();
    // False when the message could not be delivered.
    static bool send(const QByteArray &state);
};

} // namespace server
