/*
 * Manages the accounts of the application server from the command line. run parses the arguments
 * into a Request, opens the database and passes both to execute, which does the one action asked
 * for through AccountStore. Arguments are fully checked before the database is opened, and a new
 * password is asked for only once the account is known to be absent (add) or present (passwd).
 * Results go to out and reasons for failure to err, both supplied by the caller.
 */
#include "usercommand.h"

#include "passwordinput.h"
#include "server/storage/accountstore.h"
#include "server/storage/passwordhash.h"
#include "wire/databaseerror.h"
#include "wire/databaseurl.h"

#include <QSqlDatabase>
#include <optional>
#include <stdexcept>

namespace {

// Opening and removing the connection must use the same name.
const QString ConnectionName = QStringLiteral("krd-dbtool-user");

// The parsed command line. Once parse has returned it, the action is one of the five known ones,
// the URL is not empty, and the login is present for every action but list.
struct Request
{
    QString action;
    QString login;
    QString name;
    // Tells an empty --name from none at all, so "passwd LOGIN --name ''" is refused too.
    bool nameGiven = false;
    QString url;
    QString passwordFile;
};

std::optional<Request> parse(const QStringList &args, QString &error)
{
    Request request;
    // Arguments 0 and 1 are the program and the word "user".
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // One check for all the options that take a value, so each ++i below stays inside the
        // list.
        const bool valued = arg == u"--db" || arg == u"--name" || arg == u"--password-file";
        if (valued && i + 1 >= args.size()) {
            error = QStringLiteral("falta o valor de %1").arg(arg);
            return std::nullopt;
        }
        if (arg == u"--db") {
            request.url = args.at(++i);
        } else if (arg == u"--name") {
            // Trimmed before the length check, so blanks at the ends do not count towards MaxName.
            request.name = args.at(++i).trimmed();
            request.nameGiven = true;
        } else if (arg == u"--password-file") {
            request.passwordFile = args.at(++i);
        } else if (arg.startsWith(u"-")) {
            error = QStringLiteral("opção desconhecida: %1").arg(arg);
            return std::nullopt;
        } else if (request.action.isEmpty()) {
            // Bare words are taken by position: the first is the action, the second the login, and
            // a third is an error. Options may stand between them.
            request.action = arg;
        } else if (request.login.isEmpty()) {
            request.login = arg;
        } else {
            error = QStringLiteral("argumento a mais: %1").arg(arg);
            return std::nullopt;
        }
    }
    static const QStringList actions = {QStringLiteral("add"), QStringLiteral("passwd"),
                                        QStringLiteral("disable"), QStringLiteral("enable"),
                                        QStringLiteral("list")};
    if (!actions.contains(request.action)) {
        error = request.action.isEmpty()
                    ? QStringLiteral("falta a ação de user (add, passwd, disable, enable ou list)")
                    : QStringLiteral("ação de user desconhecida: %1").arg(request.action);
        return std::nullopt;
    }
    if (request.action == u"list" && !request.login.isEmpty()) {
        error = QStringLiteral("user list não recebe login");
        return std::nullopt;
    }
    if (request.action != u"list") {
        if (request.login.isEmpty()) {
            error = QStringLiteral("falta o login: krd-dbtool user %1 LOGIN --db URL")
                        .arg(request.action);
            return std::nullopt;
        }
        // An empty text means the login is acceptable; otherwise it is the reason, ready to be
        // shown.
        const QString problem = server::AccountStore::loginProblem(request.login);
        if (!problem.isEmpty()) {
            error = problem;
            return std::nullopt;
        }
    }
    if (request.nameGiven && request.action != u"add") {
        error = QStringLiteral("--name só vale para user add");
        return std::nullopt;
    }
    // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji, counts
    // as two.
    if (request.name.size() > server::AccountStore::MaxName) {
        error =
            QStringLiteral("o nome tem mais de %1 caracteres").arg(server::AccountStore::MaxName);
        return std::nullopt;
    }
    if (request.url.isEmpty()) {
        error = QStringLiteral("falta --db URL");
        return std::nullopt;
    }
    return request;
}

// The new password's hash, or nothing with the reason sent to err.
std::optional<QByteArray> newHash(const UserCommand::Output &err)
{
    QString error;
    const std::optional<QByteArray> password = PasswordInput::read(error);
    if (!password) {
        err(error);
        return std::nullopt;
    }
    // PasswordInput has already refused an empty password and one above its MaxLength, so 1 to
    // 1024 bytes are hashed here.
    return server::PasswordHash::make(*password);
}

// Gives the exit status: 0 when done, 1 when refused with a reason on err. Exceptions from the
// database pass through to run.
int execute(const Request &request, QSqlDatabase &db, const UserCommand::Output &out,
            const UserCommand::Output &err)
{
    // PostgreSQL folds unquoted names to lower case and Firebird to upper case, so the table is
    // looked for without regard to case.
    if (!db.tables().contains(QStringLiteral("USUARIO"), Qt::CaseInsensitive)) {
        err(QStringLiteral("o banco de dados não tem a tabela de contas USUARIO; crie-a com "
                           "\"krd-dbtool init --db %1\"")
                .arg(request.url));
        return 1;
    }
    server::AccountStore accounts(db);
    // The refusal shared by passwd, enable and disable; it gives the status so that callers can
    // return it directly.
    const auto absent = [&] {
        err(QStringLiteral("não existe a conta \"%1\"; nada foi alterado").arg(request.login));
        return 1;
    };
    if (request.action == u"list") {
        const QList<server::Account> all = accounts.list();
        if (all.isEmpty())
            out(QStringLiteral("Nenhuma conta: o servidor aceita saudações sem senha."));
        // One account per line, with tabs between the fields.
        for (const server::Account &account : all)
            out(QStringLiteral("%1\t%2\t%3")
                    .arg(account.login, account.name,
                         account.active ? QStringLiteral("ativa") : QStringLiteral("desativada")));
        return 0;
    }
    if (request.action == u"add") {
        // Asked first so that nobody types a password twice for an account that cannot be created.
        if (accounts.credential(request.login)) {
            err(QStringLiteral("a conta \"%1\" já existe; para trocar a senha use \"krd-dbtool "
                               "user passwd %1\"")
                    .arg(request.login));
            return 1;
        }
        const std::optional<QByteArray> hash = newHash(err);
        if (!hash)
            return 1;
        // The result is checked although the login was free a moment ago: another process may have
        // added it while the password was being typed.
        if (!accounts.add(request.login, request.name, *hash)) {
            err(QStringLiteral("a conta \"%1\" já existe").arg(request.login));
            return 1;
        }
        out(QStringLiteral("Conta \"%1\" criada e ativa.").arg(request.login));
        return 0;
    }
    if (request.action == u"passwd") {
        if (!accounts.credential(request.login))
            return absent();
        const std::optional<QByteArray> hash = newHash(err);
        if (!hash)
            return 1;
        // Here too the account may have gone since the first look.
        if (!accounts.setPassword(request.login, *hash))
            return absent();
        out(QStringLiteral("Senha da conta \"%1\" trocada.").arg(request.login));
        return 0;
    }
    // Only enable and disable are left, as parse lets no other action through.
    const bool enable = request.action == u"enable";
    if (!accounts.setActive(request.login, enable))
        return absent();
    out(enable ? QStringLiteral("Conta \"%1\" ativada.").arg(request.login)
               : QStringLiteral("Conta \"%1\" desativada.").arg(request.login));
    // Asked after the change, so that the account just disabled is no longer among the active
    // ones.
    if (!enable && !accounts.anyActive())
        out(QStringLiteral("Atenção: nenhuma conta ativa resta; o servidor de aplicação volta a "
                           "aceitar saudações sem senha."));
    return 0;
}

} // namespace

bool UserCommand::isUserCommand(const QStringList &args)
{
    // The word has to be the first argument; after an option such as --db it is left to the main
    // parser.
    return args.size() > 1 && args.at(1) == u"user";
}

QString UserCommand::usage()
{
    // Starts with an empty line because it is printed right after the main usage text.
    return QStringLiteral(
        "\n"
        "Uso: krd-dbtool user add|passwd|disable|enable LOGIN --db URL [--name \"Nome\"]\n"
        "     krd-dbtool user list --db URL\n"
        "\n"
        "  user      as contas que entram no servidor de aplicação: add cria (--name: nome\n"
        "            completo), passwd troca a senha, disable e enable desativam e reativam,\n"
        "            list mostra login, nome e se está ativa. A senha é digitada duas vezes sem\n"
        "            eco ou, sem terminal, lida da primeira linha da entrada padrão.\n");
}

// Gives 2 for a wrong command line, otherwise the status of execute, or 1 when an exception ends
// the work.
int UserCommand::run(const QStringList &args, const Output &out, const Output &err)
{
    QString error;
    const std::optional<Request> request = parse(args, error);
    if (!request) {
        err(error);
        return 2;
    }
    // Failure is the starting value, so the handlers below only have to report.
    int status = 1;
    try {
        const wire::DatabaseUrl url = wire::DatabaseUrl::parse(request->url);
        QSqlDatabase db = wire::openDatabase(url, ConnectionName, request->passwordFile);
        status = execute(*request, db, out, err);
    } catch (const wire::DatabaseError &e) {
        err(e.message());
    } catch (const std::runtime_error &e) {
        err(QString::fromUtf8(e.what()));
    }
    // The handle lived inside the try block and is gone by now, on success and on error alike; Qt
    // warns when a connection is removed while still in use.
    QSqlDatabase::removeDatabase(ConnectionName);
    return status;
}
