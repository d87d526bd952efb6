// Accounts (USUARIO) made with krd-dbtool user, and the greeting that proves its user against
// them: refusals that tell no login from another, the lock after repeated failures, and the
// history written under the authenticated login. Runs on SQLite, and on PostgreSQL and Firebird
// when their servers are configured.

#include "support/fixture.h"
#include "support/harness.h"
#include "support/packets.h"
#include "wire/fieldlists.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

namespace {

// What one run of the tool left behind. A status of -1 means it did not start, did not finish in
// time or crashed, so it cannot be mistaken for the exit codes 0, 1 and 2 that the tests expect.
struct ToolResult
{
    int status = -1;
    QString out;
    QString err;
};

// krd-dbtool with the arguments, the given text on its standard input (no terminal).
ToolResult dbtool(const QStringList &args, const QByteArray &input = {})
{
    QProcess process;
    process.start(QDir(qEnvironmentVariable("KRD_BIN_DIR")).filePath(QStringLiteral("krd-dbtool")),
                  args);
    ToolResult result;
    if (!process.waitForStarted(10000))
        return result;
    process.write(input);
    // Closing the channel gives the tool an end of input. With empty input it therefore meets the
    // end at once instead of waiting for a password, which the "no input" row relies on.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Packs the changes with the TesteProd field list; the rows inside must be built from that same
// list, as historyNamesTheLogin does.
QCborValue savePacket(const QList<wire::Change> &changes)
{
    return packets::changes(wire::testeProdFields(), changes);
}

} // namespace

// One instance covers one database kind and keeps a single harness, with its database and server,
// for all its tests. Tests that count failed logins start a second server on the same database,
// because those failures would otherwise mix with the ones made on the shared server.
class TstAccounts : public QObject
{
    Q_OBJECT

public:
    explicit TstAccounts(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_harness.showLogOnFailure(); }

    void userCommands();
    void userCommandsRefused_data();
    void userCommandsRefused();
    void greetings_data();
    void greetings();
    void noActiveAccountNoPassword();
    void lockAfterFailures();
    void wrongPasswordsSlowedDown();
    void historyNamesTheLogin();

private:
    ToolResult user(const QStringList &args, const QByteArray &input = {});
    void addAccounts();
    QString storedHash(const QString &login);

    Harness m_harness;
};

void TstAccounts::initTestCase()
{
    QString failure;
    // A failure in initTestCase makes Qt Test skip the remaining tests, so they may assume that
    // the harness is up.
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    qInfo("banco de dados: %s", qPrintable(TestDatabase::tag(m_harness.kind())));
}

void TstAccounts::init()
{
    // Qt Test calls init before each data row as well as before each plain test, so accounts have
    // to be added again inside the test that needs them.
    m_harness.reset();
}

ToolResult TstAccounts::user(const QStringList &args, const QByteArray &input)
{
    // The subcommand goes first and the database last: {"add", "maria"} runs as krd-dbtool user
    // add maria --db URL. With an empty list, "user" is followed directly by --db, which is how
    // the "no action" row is made.
    return dbtool(QStringList{QStringLiteral("user")} + args +
                      QStringList{QStringLiteral("--db"), m_harness.database().url().toString()},
                  input);
}

// Reads the hash straight from the table, past the tool. A failed query and an unknown login both
// give an empty string.
QString TstAccounts::storedHash(const QString &login)
{
    QSqlQuery query(m_harness.database().db());
    query.prepare(QStringLiteral("SELECT DSHASHSENHA FROM USUARIO WHERE NMLOGIN = ?"));
    query.addBindValue(login);
    if (!query.exec() || !query.next())
        return {};
    return query.value(0).toString();
}

// maria and ana active, joao disabled; every password "senha-<login>".
void TstAccounts::addAccounts()
{
    for (const char *login : {"maria", "ana", "joao"}) {
        const QString name = QString::fromLatin1(login);
        const ToolResult added =
            user({QStringLiteral("add"), name}, "senha-" + QByteArray(login) + "\n");
        QVERIFY2(added.status == 0, qPrintable(added.err));
    }
    // Accounts are added active, so joao has to be disabled in a second step.
    QCOMPARE(user({QStringLiteral("disable"), QStringLiteral("joao")}).status, 0);
}

void TstAccounts::userCommands()
{
    // The accented name checks that text survives the trip from the command line through the
    // database to the list output compared further down.
    ToolResult added = user({QStringLiteral("add"), QStringLiteral("maria"),
                             QStringLiteral("--name"), QStringLiteral("Maria da Conceição")},
                            "primeira senha\r\n");
    QVERIFY2(added.status == 0, qPrintable(added.err));
    QVERIFY(user({QStringLiteral("add"), QStringLiteral("joao")}, "outra\n").status == 0);

    const QString first = storedHash(QStringLiteral("maria"));
    // The prefix shows that an Argon2id hash was stored, and the next check that no piece of the
    // typed password was kept beside it.
    QVERIFY2(first.startsWith(u"$argon2id$"), qPrintable(first));
    QVERIFY(!first.contains(u"primeira"));
    // Both accounts must match all the conditions at once: active, with a creation date and a
    // change date.
    QCOMPARE(m_harness.count(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE IDATIVO = 'S' AND "
                                            "DTCRIACAO IS NOT NULL AND DTALTERACAO IS NOT NULL")),
             2);

    // An existing login is refused, and its password stays.
    const ToolResult again = user({QStringLiteral("add"), QStringLiteral("maria")}, "nova\n");
    QCOMPARE(again.status, 1);
    QVERIFY2(again.err.contains(u"já existe"), qPrintable(again.err));
    // The refusal message alone would not show that the password stayed; comparing the stored hash
    // does.
    QCOMPARE(storedHash(QStringLiteral("maria")), first);

    ToolResult listed = user({QStringLiteral("list")});
    QCOMPARE(listed.status, 0);
    // Tabs separate login, name and state, and the rows come in login order although maria was
    // added first. An account without a name keeps its empty column, hence the two tabs after
    // joao.
    QCOMPARE(listed.out, QStringLiteral("joao\t\tativa\nmaria\tMaria da Conceição\tativa\n"));

    QCOMPARE(user({QStringLiteral("disable"), QStringLiteral("joao")}).status, 0);
    listed = user({QStringLiteral("list")});
    QVERIFY2(listed.out.contains(u"joao\t\tdesativada\n"), qPrintable(listed.out));
    QVERIFY(!listed.out.contains(u"$argon2"));
    // The list must show joao active again, which proves that disabling an account can be undone.
    QCOMPARE(user({QStringLiteral("enable"), QStringLiteral("joao")}).status, 0);
    QVERIFY(user({QStringLiteral("list")}).out.contains(u"joao\t\tativa\n"));

    // A new password is a new hash, and the old password no longer greets.
    QCOMPARE(user({QStringLiteral("passwd"), QStringLiteral("maria")}, "segunda senha\n").status,
             0);
    QVERIFY(storedHash(QStringLiteral("maria")) != first);
    TestClient old(m_harness.server().port());
    // A new connection is used for each greeting, and the answer must be the plain wrong-password
    // refusal, with no hint that this password was once valid.
    QCOMPARE(
        old.greet(Harness::TesteProd, {}, QStringLiteral("maria"), QStringLiteral("primeira senha"))
            .login,
        wire::LoginInvalid);
    TestClient fresh(m_harness.server().port());
    QVERIFY(
        fresh
            .greet(Harness::TesteProd, {}, QStringLiteral("maria"), QStringLiteral("segunda senha"))
            .ok);

    // Disabling the last active account says what that means.
    QCOMPARE(user({QStringLiteral("disable"), QStringLiteral("joao")}).status, 0);
    // joao was disabled just before, so maria is the last active account here. The notice is
    // looked for on standard output, not among the errors.
    const ToolResult last = user({QStringLiteral("disable"), QStringLiteral("maria")});
    QVERIFY2(last.out.contains(u"nenhuma conta ativa"), qPrintable(last.out));
}

// Status 2 stands for a command line that is refused as written, and status 1 for a well-formed
// command that fails on its input or on the stored accounts. The message column needs only a
// fragment of the error text.
void TstAccounts::userCommandsRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("no action") << QStringList{} << QByteArray() << 2 << "falta a ação";
    QTest::newRow("unknown action")
        << QStringList{"remove", "maria"} << QByteArray() << 2 << "desconhecida";
    QTest::newRow("no login") << QStringList{"add"} << QByteArray() << 2 << "falta o login";
    QTest::newRow("bad login") << QStringList{"add", "ma ria"} << QByteArray() << 2
                               << "só pode ter";
    // 61 characters, one more than the 60 that the message names as the limit.
    QTest::newRow("long login") << QStringList{"add", QString(61, u'a')} << QByteArray() << 2
                                << "mais de 60";
    QTest::newRow("name elsewhere")
        << QStringList{"passwd", "maria", "--name", "M"} << QByteArray("x\n") << 2 << "--name";
    // A blank line is an empty password, while the next row ends the input without any line; both
    // must be reported in the same way.
    QTest::newRow("empty password")
        << QStringList{"add", "maria"} << QByteArray("\n") << 1 << "não foi informada";
    QTest::newRow("no input") << QStringList{"add", "maria"} << QByteArray() << 1
                              << "não foi informada";
    // The password is supplied here so that the missing account is the reason for the refusal, not
    // a missing password.
    QTest::newRow("passwd unknown")
        << QStringList{"passwd", "ninguem"} << QByteArray("x\n") << 1 << "não existe";
    QTest::newRow("disable unknown")
        << QStringList{"disable", "ninguem"} << QByteArray() << 1 << "não existe";
}

void TstAccounts::userCommandsRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, message);
    const ToolResult result = user(args, input);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // Whatever the reason for the refusal, no account may remain. The check holds for the "add"
    // rows because the table starts out empty.
    QCOMPARE(m_harness.count(QStringLiteral("SELECT COUNT(*) FROM USUARIO")), 0);
}

// The refusal column separates two cases: LoginRequired when the login or the password is missing,
// LoginInvalid when both were given but do not prove an active account.
void TstAccounts::greetings_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal"); // empty: greeted
    QTest::newRow("no login") << ""
                              << "" << wire::LoginRequired;
    QTest::newRow("no password") << "maria"
                                 << "" << wire::LoginRequired;
    QTest::newRow("password without login") << ""
                                            << "senha-maria" << wire::LoginRequired;
    // The password belongs to another active account, so a check that accepted any known password
    // would be caught here.
    QTest::newRow("wrong password") << "maria"
                                    << "senha-ana" << wire::LoginInvalid;
    QTest::newRow("case of the password") << "maria"
                                          << "SENHA-MARIA" << wire::LoginInvalid;
    QTest::newRow("unknown login") << "ninguem"
                                   << "senha-maria" << wire::LoginInvalid;
    // The password is the right one for joao, which leaves the disabled account as the sole reason
    // to refuse.
    QTest::newRow("disabled login") << "joao"
                                    << "senha-joao" << wire::LoginInvalid;
    // Far beyond the 60 characters an account may have; the server must answer with the ordinary
    // refusal and not with an error of its own.
    QTest::newRow("login too long") << QString(200, u'm') << "x" << wire::LoginInvalid;
    QTest::newRow("right password") << "maria"
                                    << "senha-maria" << QString();
    // The blanks are ignored on the server's side, since the client sends the login exactly as it
    // stands here.
    QTest::newRow("blanks around the login") << " ana "
                                             << "senha-ana" << QString();
}

void TstAccounts::greetings()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    addAccounts();
    TestClient client(m_harness.server().port());
    const wire::GreetingAnswer answer = client.greet(Harness::TesteProd, {}, login, password);
    if (refusal.isEmpty()) {
        QVERIFY2(answer.ok, qPrintable(answer.errorMessage));
        // A call that works shows that the greeting opened a usable session, beyond merely being
        // answered with ok.
        QVERIFY(client.call(QStringLiteral("GetNrTeste")).ok);
        return;
    }
    QVERIFY(!answer.ok);
    // The general code is "auth" for all refusals; the login field carries the finer reason that a
    // client can act on.
    QCOMPARE(answer.errorCode, QStringLiteral("auth"));
    QCOMPARE(answer.login, refusal);
    // Unknown, disabled and wrong all read the same, so no answer tells which logins exist.
    if (refusal == wire::LoginInvalid)
        QCOMPARE(answer.errorMessage, QStringLiteral("Usuário ou senha inválidos."));
    // After a refusal the server must hang up, so a client cannot go on to make calls on the same
    // connection.
    QVERIFY(client.waitForClose());
    // The accounts' passwords start with "senha-", so one search covers them all. The log belongs
    // to the shared server and so includes the earlier rows too.
    QVERIFY(!m_harness.server().log().contains(u"senha-"));
}

void TstAccounts::noActiveAccountNoPassword()
{
    // Only a disabled account: the greeting works as without any, its name kept as a label.
    QVERIFY(user({QStringLiteral("add"), QStringLiteral("joao")}, "x\n").status == 0);
    QVERIFY(user({QStringLiteral("disable"), QStringLiteral("joao")}).status == 0);
    TestClient client(m_harness.server().port());
    // No password is sent and the login matches no account, yet the greeting passes: it is active
    // accounts that make a password necessary, not the mere presence of rows in the table.
    QVERIFY(client.greet(Harness::TesteProd, {}, QStringLiteral("qualquer")).ok);
    QVERIFY(client.call(QStringLiteral("GetNrTeste")).ok);
}

void TstAccounts::lockAfterFailures()
{
    addAccounts();
    // A server of its own, so that the locks of other tests do not count here.
    ServerProcess server;
    QVERIFY2(server.start(m_harness.database().url()), qPrintable(server.error()));
    // Opens a new connection for each attempt, so the failures can add up only if the server
    // remembers them by login and not by connection.
    const auto greet = [&](const QString &login, const QString &password) {
        TestClient client(server.port());
        return client.greet(Harness::TesteProd, {}, login, password);
    };
    // Runs four times, for failures 1 to 4, and each must still read as an ordinary wrong
    // password. The fifth is checked apart because its answer differs.
    for (int failure = 1; failure < 5; ++failure)
        QCOMPARE(greet(QStringLiteral("maria"), QStringLiteral("errada")).login,
                 wire::LoginInvalid);
    // The fifth failure says at once that the login is locked now.
    const wire::GreetingAnswer fifth = greet(QStringLiteral("maria"), QStringLiteral("errada"));
    QCOMPARE(fifth.login, wire::LoginLocked);
    QVERIFY2(fifth.errorMessage.startsWith(u"Usuário ou senha inválidos. O usuário \"maria\" "
                                           u"ficou bloqueado por 15 minutos"),
             qPrintable(fifth.errorMessage));
    // Locked now, even with the right password; the message says so.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const wire::GreetingAnswer locked =
            greet(QStringLiteral("maria"), QStringLiteral("senha-maria"));
        QVERIFY(!locked.ok);
        QCOMPARE(locked.errorCode, QStringLiteral("auth"));
        // Repeating the right password must neither lift the lock nor change the reason given.
        QCOMPARE(locked.login, wire::LoginLocked);
        QVERIFY2(locked.errorMessage.contains(u"bloqueado por 15 minutos"),
                 qPrintable(locked.errorMessage));
    }
    // Another login is not affected, and an unknown one locks as a real one does.
    QVERIFY(greet(QStringLiteral("ana"), QStringLiteral("senha-ana")).ok);
    // Five failures lock the login, and the sixth attempt below checks it. Were unknown logins
    // exempt, the lock itself would tell which logins exist.
    for (int failure = 1; failure <= 5; ++failure)
        greet(QStringLiteral("ninguem"), QStringLiteral("x"));
    QCOMPARE(greet(QStringLiteral("ninguem"), QStringLiteral("x")).login, wire::LoginLocked);
    // The log tells of each lock once.
    QVERIFY(server.waitForLog(QStringLiteral("usuário ninguem bloqueado")));
    // Three more attempts followed maria's lock and must not have logged it again. Waiting for
    // ninguem's later line first ensures that maria's line had time to reach the file.
    QCOMPARE(server.log().count(QStringLiteral("usuário maria bloqueado")), 1);
}

void TstAccounts::wrongPasswordsSlowedDown()
{
    addAccounts();
    // A server of its own, so that the failures of other tests do not count here.
    ServerProcess server;
    QVERIFY2(server.start(m_harness.database().url()), qPrintable(server.error()));
    // A login of its own each time, so that no login's lock answers in its place: the address is
    // what is slowed down, and its log names the first failure only.
    QList<qint64> waits;
    for (int i = 0; i < 6; ++i) {
        TestClient client(server.port());
        // The timer starts after the client has connected, so it measures the greeting and its
        // answer.
        QElapsedTimer timer;
        timer.start();
        const wire::GreetingAnswer answer = client.greet(
            Harness::TesteProd, {}, QStringLiteral("tentativa%1").arg(i), QStringLiteral("x"));
        waits.append(timer.elapsed());
        QCOMPARE(answer.login, wire::LoginInvalid);
    }
    // The index counts from 0, so the fourth, fifth and sixth attempts must take at least 200, 400
    // and 900 ms. These are lower bounds, which a busy machine cannot break by being slow; the
    // first three waits are not checked.
    QVERIFY2(waits[3] >= 200 && waits[4] >= 400 && waits[5] >= 900,
             qPrintable(QStringLiteral("%1 %2 %3").arg(waits[3]).arg(waits[4]).arg(waits[5])));
    // Six refusals must leave a single line, and the next check ties that line to the first
    // attempt, tentativa0.
    QCOMPARE(server.log().count(QStringLiteral("login recusado")), 1);
    QVERIFY(server.log().contains(QStringLiteral("usuário tentativa0")));
    // The right password still gets in.
    TestClient good(server.port());
    // Slowing the address down must not shut it out: a valid login from the same address still
    // succeeds after the six failures.
    QVERIFY(
        good.greet(Harness::TesteProd, {}, QStringLiteral("ana"), QStringLiteral("senha-ana")).ok);
    QVERIFY(good.call(QStringLiteral("GetNrTeste")).ok);
}

void TstAccounts::historyNamesTheLogin()
{
    addAccounts();
    // Saves one new record under the login and returns the server's value for it, used below as
    // the test number. An empty string means that the greeting or the save failed, with the reason
    // written as a warning.
    const auto save = [&](const QString &login, const QString &product, const QString &brand,
                          const QString &claimed) -> QString {
        TestClient client(m_harness.server().port());
        const wire::GreetingAnswer answer =
            client.greet(Harness::TesteProd, {}, login, QStringLiteral("senha-") + login);
        if (!answer.ok) {
            qWarning("%s", qPrintable(answer.errorMessage));
            return {};
        }
        // The claimed name goes into NMRESPTESTE and differs from the login used, so a history
        // that copied it from the record would show the wrong user.
        const QCborArray row = packets::row(wire::testeProdFields(),
                                            {{"DTTESTE", Fixture::days(Fixture::day(2024, 6, 1))},
                                             {"CDPRODUTO", product},
                                             {"CDMARCA", brand},
                                             {"NMRESPTESTE", claimed}});
        const wire::Reply saved = client.call(QStringLiteral("GravaTesteProd"),
                                              {savePacket({packets::insert(row)}), "N"});
        if (!saved.ok)
            qWarning("%s", qPrintable(saved.errorMessage));
        return saved.ok ? saved.value().toString() : QString();
    };
    // Two logins on two connections; what the record claims about who tested changes nothing.
    const QString byMaria = save(QStringLiteral("maria"), "R01", "00004", "ana");
    const QString byAna = save(QStringLiteral("ana"), "R02", "00004", "maria");
    QVERIFY(!byMaria.isEmpty() && !byAna.isEmpty());
    for (const auto &[test, login] :
         {std::pair{byMaria, QStringLiteral("maria")}, std::pair{byAna, QStringLiteral("ana")}}) {
        // %1 takes the comparison operator, while the test number and the login are bound as
        // values.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM HISTTESTPROD WHERE "
                                           "NRTESTEPROD = ? AND NMUSUARIO %1 ?");
        QVERIFY(m_harness.count(sql.arg(QStringLiteral("=")), {test, login}) > 0);
        // Finding rows under the login is not enough: a further row under another name would pass
        // the first check, so none may differ from the login.
        QCOMPARE(m_harness.count(sql.arg(QStringLiteral("<>")), {test, login}), 0);
    }
}

int main(int argc, char **argv)
{
    // Builds and runs the class for the database kinds in turn, passing the kind to the
    // constructor.
    return runForEveryKind<TstAccounts>(argc, argv);
}

#include "tst_accounts.moc"
