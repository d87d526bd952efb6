/*
 * Installs a SIGHUP handler whose byte crosses a socket pair, wakes the notifier and ends in
 * received(). The pair is shared by the whole process, so only one ReloadSignal may exist at a
 * time.
 */
#include "server/appserver/reloadsignal.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace server {

namespace {

int g_pair[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pair[0], &byte, 1);
}

} // namespace

ReloadSignal::ReloadSignal(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pair) != 0)
        qFatal("krd-appserver: não foi possível preparar o tratamento de SIGHUP.");
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ReloadSignal::readSignal);
    // Installed last, once the sockets that the handler writes to exist.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

ReloadSignal::~ReloadSignal()
{
    // The handler goes first, so a later SIGHUP does not write to a closed descriptor.
    std::signal(SIGHUP, SIG_DFL);
    ::close(g_pair[0]);
    ::close(g_pair[1]);
}

void ReloadSignal::readSignal()
{
    char bytes[64];
    // Several signals before the loop came round ask for one reload.
    if (::read(g_pair[1], bytes, sizeof bytes) > 0)
        emit received();
}

} // namespace server
