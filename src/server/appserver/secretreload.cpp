/*
 * Parses the options afresh into a separate object and passes it to the registered appliers only
 * when the parse succeeded. The service manager is told when the reload begins and when it ends.
 */
#include "server/appserver/secretreload.h"

#include "server/appserver/logging.h"
#include "server/appserver/servicearguments.h"
#include "server/appserver/systemdnotify.h"

namespace server {

SecretReload::SecretReload(const QStringList &commandLine, const ServerOptions &running)
    : m_commandLine(commandLine), m_running(running)
{}

void SecretReload::add(Apply apply)
{
    m_appliers.append(std::move(apply));
}

bool SecretReload::reload()
{
    SystemdNotify::send("RELOADING=1");
    ServerOptions next;
    try {
        next = ServerOptions::parse(ServiceArguments::read(m_commandLine).arguments);
    } catch (const OptionsError &error) {
        // No applier has run yet, so the values in use stay as they were.
        qCWarning(lcServer).noquote()
            << QStringLiteral("recarga recusada, nada mudou: %1").arg(error.message());
        // READY=1 is sent after a refusal as well, since it is what ends the reloading state for
        // systemd.
        SystemdNotify::send("READY=1\nSTATUS=recarga recusada; veja o log");
        return false;
    }
    for (const QString &warning : std::as_const(next.warnings))
        qCWarning(lcServer).noquote() << warning;
    reportRestartOnly(next);
    // The appliers run in the order they were added, each with the same options.
    for (const Apply &apply : std::as_const(m_appliers))
        apply(next);
    qCInfo(lcServer).noquote() << QStringLiteral("arquivos de segredo lidos de novo; token %1")
                                      .arg(next.token.isEmpty() ? QStringLiteral("não exigido")
                                                                : QStringLiteral("exigido"));
    SystemdNotify::send("READY=1\nSTATUS=atendendo");
    return true;
}

// Compares with the options given at construction, which a reload does not update, so a differing
// option is reported again at every reload until the restart.
void SecretReload::reportRestartOnly(const ServerOptions &next) const
{
    QStringList changed;
    if (next.database.toString() != m_running.database.toString())
        changed << QStringLiteral("db");
    if (next.host != m_running.host || next.port != m_running.port)
        changed << QStringLiteral("listen");
    if (next.maxConnections != m_running.maxConnections)
        changed << QStringLiteral("max-connections");
    if (next.idleTimeoutSeconds != m_running.idleTimeoutSeconds)
        changed << QStringLiteral("idle-timeout");
    if (!changed.isEmpty())
        qCWarning(lcServer).noquote()
            << QStringLiteral("%1 mudou na configuração; vale só depois de reiniciar o servidor")
                   .arg(changed.join(QStringLiteral(", ")));
}

} // namespace server
