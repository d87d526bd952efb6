// krd-appserver: the application server of the product-test module.

#include "server/appserver/appserver.h"
#include "server/appserver/database.h"
#include "server/appserver/filelimit.h"
#include "server/appserver/journallog.h"
#include "server/appserver/logging.h"
#include "server/appserver/loginlock.h"
#include "server/appserver/moduleregistry.h"
#include "server/appserver/passwordgate.h"
#include "server/appserver/reloadsignal.h"
#include "server/appserver/secretreload.h"
#include "server/appserver/servercontext.h"
#include "server/appserver/serveroptions.h"
#include "server/appserver/servicearguments.h"
#include "server/appserver/shutdownsignal.h"
#include "server/appserver/sqlitehold.h"
#include "server/appserver/startupcheck.h"
#include "server/appserver/systemdnotify.h"
#include "wire/databaseerror.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <memory>

using namespace server;

namespace {

void printError(const QString &message)
{
    std::fprintf(stderr, "krd-appserver: %s\n", qPrintable(message));
}

// IPv6 addresses get brackets, so that the colon before the port stands apart from their own:
// [::1]:8080.
QString addressText(const QHostAddress &address)
{
    return address.protocol() == QAbstractSocket::IPv6Protocol
               ? QStringLiteral("[%1]").arg(address.toString())
               : address.toString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A pattern set in the environment wins over this one.
    if (qEnvironmentVariableIsEmpty("QT_MESSAGE_PATTERN"))
        qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{category} "
                                          "%{if-warning}aviso: %{endif}%{if-critical}erro: "
                                          "%{endif}%{message}"));
    JournalLog::installIfJournal();
    // A client gone while an answer is written is seen as a socket error, not a signal.
    std::signal(SIGPIPE, SIG_IGN);

    ServiceArguments service;
    ServerOptions options;
    try {
        // Takes the service's own switches first; what it leaves in service.arguments is parsed as
        // server options.
        service = ServiceArguments::read(app.arguments());
        // Answered before the server options are parsed, so a mistake in those does not keep the
        // version from being shown.
        if (service.version) {
            std::printf("krd-appserver %s\n", KRD_VERSION);
            return 0;
        }
        options = ServerOptions::parse(service.arguments);
    } catch (const OptionsError &error) {
        printError(error.message());
        std::fprintf(stderr, "%s%s", qPrintable(ServerOptions::usage()),
                     qPrintable(ServiceArguments::usage()));
        // Exit code 2 stands for bad arguments; failures of the database check or of listening end
        // with 1.
        return 2;
    }
    if (options.help) {
        std::printf("%s%s", qPrintable(ServerOptions::usage()),
                    qPrintable(ServiceArguments::usage()));
        return 0;
    }

    // Process-wide preparation, done before the first step that is given the database options.
    Database::prepareProcess();
    // Declared outside the try so that the hold lasts until main returns, not just until the check
    // is done.
    std::unique_ptr<SqliteHold> hold;
    try {
        StartupCheck::run(options.database);
        hold = std::make_unique<SqliteHold>(options.database);
    } catch (const wire::DatabaseError &error) {
        printError(error.message());
        return 1;
    }

    for (const QString &warning : std::as_const(options.warnings))
        qCWarning(lcServer).noquote() << warning;
    // Placed after the database check, so the success message covers both the options and the
    // database; it leaves before any port is opened.
    if (service.checkConfig) {
        std::printf("configuração válida: banco de dados %s\n",
                    qPrintable(options.database.describe()));
        return 0;
    }

    // The context carries plain pointers to the locals below. They are declared before the server,
    // and locals are destroyed in reverse order, so they outlive it; keep that order when adding
    // another.
    ServerContext context;
    context.database = options.database;
    context.token.set(options.token);
    context.tls = options.tls;
    context.modules = &ModuleRegistry::standard();
    LoginLock loginLock;
    PasswordGate passwordGate;
    context.loginLock = &loginLock;
    context.passwordGate = &passwordGate;
    const int fit = FileLimit::connectionsThatFit();
    // Zero or less asks for as many connections as the open-file limit allows. A higher request is
    // lowered to that: 500 asked with room for 200 gives 200, and the warning below tells the
    // operator.
    context.maxConnections = options.maxConnections > 0 ? qMin(options.maxConnections, fit) : fit;
    if (options.maxConnections > fit)
        qCWarning(lcServer).noquote()
            << QStringLiteral("--max-connections %1 não cabe no limite de arquivos abertos; "
                              "atendendo até %2 conexões")
                   .arg(options.maxConnections)
                   .arg(fit);
    // Without a limit of its own, an address gets a fair share of the final total, so this must
    // come after maxConnections is settled. A given limit is also held to that total.
    context.maxPerAddress =
        qMin(context.maxConnections, options.maxPerAddress > 0
                                         ? options.maxPerAddress
                                         : ServerOptions::fairShare(context.maxConnections));
    FailureThrottle failures;
    context.failures = &failures;
    // Widened to 64 bits before multiplying: 4096 MiB is already 2^32 bytes, too much for an int.
    AnswerBudget answers(qint64(options.answerMemoryMiB) * 1024 * 1024,
                         ServerOptions::partsMemory(options.answerMemoryMiB));
    context.answers = &answers;
    context.idleTimeoutMs = qint64(options.idleTimeoutSeconds) * 1000;

    AppServer server(context);
    ShutdownSignal shutdown;
    // The service manager is told first, then the server stops its calls, and only then is the
    // event loop asked to end.
    QObject::connect(&shutdown, &ShutdownSignal::received, &app, [&](int signal) {
        qCInfo(lcServer) << "sinal" << signal << "recebido: cancelando as chamadas em andamento";
        SystemdNotify::send("STOPPING=1");
        server.stop();
        app.quit();
    });
    // Comes after the shutdown handler is connected, so a stop signal is already handled when the
    // first client can connect.
    if (!server.listen(options.host, options.port)) {
        printError(QStringLiteral("não foi possível escutar em %1:%2: %3")
                       .arg(addressText(options.host))
                       .arg(options.port)
                       .arg(server.errorString()));
        return 1;
    }
    // Asked of the listening server rather than copied from the options, so it tells what was
    // really bound.
    const QString address =
        QStringLiteral("%1:%2").arg(addressText(server.serverAddress())).arg(server.serverPort());
    // The log tells whether a token is required, not the token itself.
    qCInfo(lcServer).noquote()
        << QStringLiteral("banco de dados %1; token %2; %3; até %4 conexões, %5 por endereço")
               .arg(options.database.describe(),
                    options.token.isEmpty() ? QStringLiteral("não exigido")
                                            : QStringLiteral("exigido"),
                    options.tls.isNull() ? QStringLiteral("sem TLS") : QStringLiteral("TLS"))
               .arg(context.maxConnections)
               .arg(context.maxPerAddress);
    // Handled before the ready line: a SIGHUP sent as soon as the server says it listens reloads
    // the secrets instead of ending the process.
    SecretReload reload(app.arguments(), options);
    // A reload puts the new token into the context the server was built with; the other options
    // read at start are not touched here.
    reload.add([&context](const ServerOptions &next) { context.token.set(next.token); });
    ReloadSignal hangup;
    // Runs from the event loop through a Qt signal, so the reload may do work that is not allowed
    // inside a signal handler.
    QObject::connect(&hangup, &ReloadSignal::received, &app, [&reload] { reload.reload(); });
    std::printf("listening on %s\n", qPrintable(address));
    // Stdout is buffered in blocks when it is a pipe; without the flush, a process waiting for
    // this line might not see it.
    std::fflush(stdout);

    // Sent only once the port is open, so units ordered after this one can connect at once.
    SystemdNotify::send(QStringLiteral("READY=1\nSTATUS=atendendo em %1").arg(address).toUtf8());
    return app.exec();
}
