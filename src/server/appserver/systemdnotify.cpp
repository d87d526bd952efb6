/*
 * Sends one state message to the service manager as a single datagram. Each send() reads the
 * socket's name from the environment, opens a socket and closes it again, so no state is kept
 * between calls.
 */
#include "server/appserver/systemdnotify.h"

#include <QtGlobal>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace server {

bool SystemdNotify::available()
{
    return !qEnvironmentVariableIsEmpty("NOTIFY_SOCKET");
}

bool SystemdNotify::send(const QByteArray &state)
{
    const QByteArray path = qgetenv("NOTIFY_SOCKET");
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The path must be shorter than sun_path, which leaves room for the closing NUL; the zeroed
    // address supplies it.
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    if (path.front() != '/' && path.front() != '@')
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // A leading @ names a socket in the abstract namespace, which starts with a NUL byte.
    if (address.sun_path[0] == '@')
        address.sun_path[0] = '\0';
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The length counts only the name's own bytes. In the abstract namespace every byte counts, so
    // "@krd" must give 4 and not the whole zero-filled array.
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(path.size()));
    const ssize_t sent = ::sendto(fd, state.constData(), size_t(state.size()), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr *>(&address), length);
    ::close(fd);
    return sent == state.size();
}

} // namespace server
