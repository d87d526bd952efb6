#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// krd-dbtool user add|passwd|disable|enable|list [LOGIN] --db URL [--name "Nome Completo"]
//                 [--password-file ARQUIVO]
// The accounts that greet the application server. Gives the exit status: 0 done, 1 refused or
// failed (the reason went to err), 2 a command line that cannot be used.
class UserCommand
{
public:
    using Output = std::function<void(const QString &)>;

    static bool isUserCommand(const QStringList &args);
    static int run(const QStringList &args, const Output &out, const Output &err);
    static QString usage();
};
