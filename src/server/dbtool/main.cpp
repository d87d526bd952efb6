// krd-dbtool: creates the shared database's schema, loads the demo set, or generates large sets.

#include "server/storage/demodata.h"
#include "server/storage/generator.h"
#include "server/storage/schema.h"
#include "usercommand.h"
#include "wire/databaseerror.h"
#include "wire/databaseurl.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlDatabase>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace {

// Shown together with UserCommand::usage(), on stdout for --help and on stderr after a command
// line error.
const QString Usage = QStringLiteral(
    "Uso: krd-dbtool init|demo|generate --db URL [--password-file ARQUIVO]\n"
    "                [--tests N] [--products N] [--fixed-dates]\n"
    "\n"
    "  init      cria o esquema do banco de dados (só o que ainda falta)\n"
    "  demo      cria o esquema e carrega o conjunto de demonstração (num banco vazio), com\n"
    "            datas relativas ao dia de hoje (--fixed-dates: as datas fixas do conjunto)\n"
    "  generate  cria o esquema e gera um conjunto grande (num banco vazio):\n"
    "            --tests N testes (padrão 1000000), --products N produtos (padrão 100000)\n"
    "\n"
    "URL: sqlite:ARQUIVO, postgresql://USUÁRIO@SERVIDOR:PORTA/BANCO ou\n"
    "     firebird://USUÁRIO@SERVIDOR:PORTA/CAMINHO (caminho absoluto: //CAMINHO).\n"
    "A senha vem de PGPASSWORD ou ISC_PASSWORD, ou do arquivo dado em --password-file.\n"
    "\n"
    "  --help     mostra este texto;  --version  mostra a versão\n");

// Writes one line as UTF-8 whatever the locale. The flush lets the progress lines of generate
// appear as they happen, even when stdout is a pipe or a file.
void out(const QString &text)
{
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// The program's name goes first, so the line can be recognised in the mixed output of a script.
void err(const QString &text)
{
    const QByteArray bytes = (QStringLiteral("krd-dbtool: ") + text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

// What one invocation asks for: parse fills it and run carries it out. The generator options keep
// their own defaults unless the command line sets them.
struct Command
{
    QString action;
    QString url;
    QString passwordFile;
    bool fixedDates = false;
    server::GeneratorOptions generate;
};

// The command line, or an error text.
std::optional<Command> parse(const QStringList &args, QString &error)
{
    Command command;
    // These two remember that an option was written, not its value, so "demo --tests 1000000" is
    // refused even though that is the default number.
    bool testsGiven = false;
    bool productsGiven = false;
    // Argument 0 is the program itself.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Takes the argument after the option and moves i past it, so the loop does not read the
        // value again as a command. When the option is the last argument, it sets the error and
        // gives nothing.
        const auto value = [&](const QString &name) -> std::optional<QString> {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("falta o valor de %1").arg(name);
                return std::nullopt;
            }
            return args.at(++i);
        };
        // Builds on value and accepts whole numbers from 0 to max, both included. A missing value
        // keeps the error already set by value.
        const auto number = [&](const QString &name, qint64 max) -> std::optional<qint64> {
            const std::optional<QString> text = value(name);
            if (!text)
                return std::nullopt;
            bool ok = false;
            const qint64 n = text->toLongLong(&ok);
            // The conversion clears ok for text such as "12x" and for numbers too large for 64
            // bits, so these get the same message as -1.
            if (!ok || n < 0 || n > max) {
                error =
                    QStringLiteral("%1 deve ser um número inteiro de 0 a %2").arg(name).arg(max);
                return std::nullopt;
            }
            return n;
        };
        if (arg == u"--db") {
            const auto v = value(arg);
            if (!v)
                return std::nullopt;
            command.url = *v;
        } else if (arg == u"--password-file") {
            const auto v = value(arg);
            if (!v)
                return std::nullopt;
            command.passwordFile = *v;
        } else if (arg == u"--tests") {
            // The largest number that fits the ten digits of a test number.
            const auto n = number(arg, 9999999999);
            if (!n)
                return std::nullopt;
            command.generate.tests = *n;
            testsGiven = true;
        } else if (arg == u"--products") {
            const auto n = number(arg, server::Generator::maxProducts());
            if (!n)
                return std::nullopt;
            // Narrowed to int only after the range check against maxProducts().
            command.generate.products = int(*n);
            productsGiven = true;
        } else if (arg == u"--fixed-dates") {
            command.fixedDates = true;
        } else if (arg.startsWith(u"-")) {
            // Tested before the bare words, so a mistyped option is reported as such and not taken
            // for the command.
            error = QStringLiteral("opção desconhecida: %1").arg(arg);
            return std::nullopt;
        } else if (command.action.isEmpty()) {
            // The first bare word is the command wherever it stands, so "--db URL demo" works as
            // well as "demo --db URL".
            command.action = arg;
        } else {
            error = QStringLiteral("argumento a mais: %1").arg(arg);
            return std::nullopt;
        }
    }
    // The checks between options and command wait until the loop is over, because an option may
    // come before the command it belongs to.
    if (command.action != u"init" && command.action != u"demo" && command.action != u"generate") {
        error = command.action.isEmpty()
                    ? QStringLiteral("falta o comando (init, demo ou generate)")
                    : QStringLiteral("comando desconhecido: %1").arg(command.action);
        return std::nullopt;
    }
    if (command.url.isEmpty()) {
        error = QStringLiteral("falta --db URL");
        return std::nullopt;
    }
    // An option that would have no effect is an error, so nobody believes it was applied.
    if (command.fixedDates && command.action != u"demo") {
        error = QStringLiteral("--fixed-dates só vale para demo");
        return std::nullopt;
    }
    if ((testsGiven || productsGiven) && command.action != u"generate") {
        error = QStringLiteral("--tests e --products só valem para generate");
        return std::nullopt;
    }
    return command;
}

// Sums up the tables for the closing message, with Brazilian digit grouping: 1000000 is shown as
// 1.000.000. A table absent from the counts is shown as 0.
QString countsText(QSqlDatabase &db)
{
    const QMap<QString, qint64> counts = server::Schema::rowCounts(db);
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("%1 produtos, %2 marcas, %3 fornecedores, %4 tipos de prato, %5 testes")
        .arg(pt.toString(counts.value(QStringLiteral("PRODUTO"))),
             pt.toString(counts.value(QStringLiteral("MARCA"))),
             pt.toString(counts.value(QStringLiteral("FORNECEDOR"))),
             pt.toString(counts.value(QStringLiteral("TIPOPRAT"))),
             pt.toString(counts.value(QStringLiteral("TESTEPROD"))));
}

// Carries out a command that parse has accepted, so the last branch can only be generate. The
// database handle stays local to this function, which lets main remove the connection once it has
// returned or thrown.
void run(const Command &command)
{
    const wire::DatabaseUrl url = wire::DatabaseUrl::parse(command.url);
    QSqlDatabase db = wire::openDatabase(url, QStringLiteral("krd-dbtool"), command.passwordFile,
                                         wire::OpenMode::CreateMissing);
    if (command.action == u"init") {
        server::Schema::create(db);
        out(QStringLiteral("Esquema pronto em %1.").arg(url.describe()));
    } else if (command.action == u"demo") {
        // A false result means the demo set was there before; that is told to the user but is no
        // failure, and the exit status stays 0. The date passed is the one the set is loaded for:
        // its own fixed date or today.
        if (server::DemoData::load(db, command.fixedDates ? server::DemoData::madeOn()
                                                          : QDate::currentDate()))
            out(QStringLiteral("Conjunto de demonstração carregado em %1: %2.")
                    .arg(url.describe(), countsText(db)));
        else
            out(QStringLiteral("O conjunto de demonstração já está em %1.").arg(url.describe()));
    } else {
        QElapsedTimer timer;
        timer.start();
        // The generator calls this with the text of a step. The seconds shown run from the start
        // of the whole generation, not from the previous step.
        server::Generator::run(db, command.generate, [&](const QString &step) {
            out(QStringLiteral("  %1 (%2 s)")
                    .arg(step, QLocale(QLocale::Portuguese, QLocale::Brazil)
                                   .toString(double(timer.elapsed()) / 1000.0, 'f', 1)));
        });
        out(QStringLiteral("Gerado em %1 s em %2: %3.")
                .arg(QLocale(QLocale::Portuguese, QLocale::Brazil)
                         .toString(double(timer.elapsed()) / 1000.0, 'f', 1),
                     url.describe(), countsText(db)));
    }
}

} // namespace

// Exit status: 0 for success, 1 when the database work fails, 2 for a wrong command line.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Looked for anywhere in the line and before any parsing, so help is given even when the other
    // arguments are wrong.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out(Usage + UserCommand::usage());
        return 0;
    }
    // The user commands have their own grammar, which parse would refuse. They also come ahead of
    // --version, so in "user list --version" that word reaches their parser and is an unknown
    // option.
    if (UserCommand::isUserCommand(args))
        return UserCommand::run(args, out, err);
    if (args.contains(QStringLiteral("--version"))) {
        // The literals are joined at compile time, so KRD_VERSION has to be defined as a quoted
        // string.
        out(QStringLiteral("krd-dbtool " KRD_VERSION));
        return 0;
    }
    QString error;
    const std::optional<Command> command = parse(args, error);
    if (!command) {
        err(error);
        // The help goes to stderr here, so a script that captures stdout does not take it for a
        // result.
        const QByteArray usage = (Usage + UserCommand::usage()).toUtf8();
        std::fwrite(usage.constData(), 1, size_t(usage.size()), stderr);
        return 2;
    }
    int status = 0;
    try {
        run(*command);
    } catch (const wire::DatabaseError &e) {
        // The failure is kept in status instead of returned at once, so the connection is removed
        // on this way out too.
        err(e.message());
        status = 1;
    }
    // The connection goes before its registration is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("krd-dbtool"));
    return status;
}
