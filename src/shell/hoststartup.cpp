/*
 * Two startup steps that depend on their order: loadConfig fills the shared host::hostConfig(),
 * then openDatabase takes the URL and the password file from it. Each gives false with m_error set
 * for the caller to show. m_configPath is kept between them because the database error names the
 * file as well.
 */
#include "hoststartup.h"

#include "host/base/hostconfig.h"
#include "host/base/installlayout.h"
#include "host/dataset/dbgeral.h"
#include "wire/databaseerror.h"
#include "wire/databaseurl.h"

#include <QFileInfo>
#include <QtDebug>

bool HostStartup::loadConfig(const QString &path)
{
    const bool explicitPath = !path.isEmpty();
    m_configPath = explicitPath ? path : host::HostConfig::defaultPath();
    // Installed, the system's sample stands in for a user who has no configuration of their own.
    const QString systemWide =
        host::InstallLayout::configFolder() + QStringLiteral("/krd-host.ini");
    // A path given by the caller skips both fallbacks, so a mistyped one reaches load() instead of
    // being replaced in silence.
    if (!explicitPath && !QFileInfo::exists(m_configPath) && host::InstallLayout::installed() &&
        QFileInfo::exists(systemWide))
        m_configPath = systemWide;
    if (!explicitPath && !QFileInfo::exists(m_configPath)) {
        // No configuration yet: the defaults serve the demo.
        qInfo("krd-host: %s not found, using the default configuration", qPrintable(m_configPath));
        host::hostConfig() = host::HostConfig();
        return true;
    }
    QString error;
    if (!host::hostConfig().load(m_configPath, &error)) {
        m_error = error + QStringLiteral("\nVerifique o caminho dado em --config.");
        return false;
    }
    return true;
}

bool HostStartup::openDatabase()
{
    const host::HostConfig &config = host::hostConfig();
    try {
        // Parsing stands inside the try too: a malformed URL throws the same DatabaseError as a
        // failed opening and gets the same message.
        host::dtmDBGeral().open(wire::DatabaseUrl::parse(config.databaseUrl),
                                config.databasePasswordFile);
        return true;
    } catch (const wire::DatabaseError &e) {
        m_error = QStringLiteral("O banco de dados compartilhado não pôde ser aberto.\n%1\n"
                                 "O endereço vem da chave url da seção [database] de '%2'.")
                      .arg(e.message(), m_configPath);
        return false;
    }
}
