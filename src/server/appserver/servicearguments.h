#pragma once

#include <QString>
#include <QStringList>

namespace server {

// The command line as a service runs it: `--config PATH` stands for the options written in that
// file, one per line in the form the command line takes them (`db = sqlite:/var/lib/krd/krd.db`,
// `listen = 0.0.0.0:7090`; blank lines and lines starting with # are skipped); options given
// after it on the command line win. `--version` and `--check-config` are taken out here; what is
// left goes to ServerOptions::parse. Throws OptionsError.
struct ServiceArguments
{
    QStringList arguments; // the program's name first, then every option in force
    QString configFile;    // empty: none named
    bool checkConfig = false;
    bool version = false;

    static ServiceArguments read(const QStringList &commandLine);
    static QString usage();
};

} // namespace server
