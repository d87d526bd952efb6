#pragma once

#include <QString>

// What the host sets up before its main window opens: the configuration and the shared database
// connection. Each step reports in Portuguese what failed, where, and what to check.
class HostStartup
{
public:
    // path empty: the default configuration file, whose absence leaves the demo defaults.
    bool loadConfig(const QString &path);
    // Opens dtmDBGeral on the configured database.
    bool openDatabase();

    QString configPath() const { return m_configPath; }
    QString errorText() const { return m_error; }

private:
    QString m_configPath;
    QString m_error;
};
