// krd-appserver as a service runs it: options from a configuration file, --check-config and
// --version, readiness and stopping told to the service manager's notification socket, and the
// token file read again on SIGHUP while the connections stay open.

#include "support/harness.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The service manager's end of NOTIFY_SOCKET: a datagram socket bound in a scratch folder.
class NotifySocket
{
public:
    // bind() creates the socket file, so nothing may exist at this path yet. The constructor
    // cannot return an error: a failed bind leaves the descriptor at -1, and isReady() must be
    // checked before waiting.
    explicit NotifySocket(const QString &path) : m_path(path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(m_fd);
            // Marks the socket as unusable and keeps the destructor from closing the same
            // descriptor twice.
            m_fd = -1;
        }
    }
    ~NotifySocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isReady() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }

    // The messages until one holds `wanted`, joined by "|"; empty when it did not come in time.
    QString waitFor(const QString &wanted, int timeoutMs = 20000)
    {
        QString seen;
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            // recv() gives up after 100000 µs, a tenth of a second, so the loop gets back to its
            // deadline even when the service sends nothing. With the default 20000 ms that is
            // about 200 silent rounds.
            timeval wait = {0, 100000};
            setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            char buffer[4096];
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            // A timeout returns -1 and an empty datagram 0; both just lead to another look at the
            // deadline.
            if (got <= 0)
                continue;
            const QString message = QString::fromUtf8(buffer, got);
            // One recv() takes one whole datagram, and what is read is gone from the socket. The
            // next waitFor() therefore starts after the message that ended this one, which lets a
            // test wait for READY=1 twice.
            seen += (seen.isEmpty() ? QString() : QStringLiteral("|")) + message;
            if (message.contains(wanted))
                return seen;
        }
        return {};
    }

private:
    QString m_path;
    int m_fd = -1;
};

// Rewrites the file and leaves it readable by its owner alone. A QVERIFY that fails in here
// records the failure but returns only from this helper, so the calling test runs on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

} // namespace

class TstAppServerService : public QObject
{
    Q_OBJECT

public:
    explicit TstAppServerService(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    void cleanup() { m_harness.showLogOnFailure(); }

    void version();
    void checkConfig_data();
    void checkConfig();
    void readyReloadAndStopNotified();
    void failedReloadKeepsTheToken();
    void journalStreamGetsPriorities();

private:
    // The tests share this folder and reuse names such as "token", so each writes the content it
    // needs before starting a server.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString dbUrl() { return m_harness.database().url().toString(); }

    Harness m_harness;
    QTemporaryDir m_dir;
};

void TstAppServerService::initTestCase()
{
    QString failure;
    // A failure here makes Qt Test skip the test functions, which could do nothing without the
    // harness.
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    QVERIFY(m_dir.isValid());
}

void TstAppServerService::version()
{
    ServerProcess server;
    QCOMPARE(server.runToExit({"--version"}), 0);
    QVERIFY2(server.readyLine().startsWith(u"krd-appserver 1."), qPrintable(server.readyLine()));
}

void TstAppServerService::checkConfig_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QStringList>("extra");
    // The exit status expected: 0 for a valid configuration, 2 for a mistake in the options or the
    // files they name, 1 when the options are well formed but the database cannot be opened. @DB@
    // and @TOKEN@ stand for values known only at run time, which checkConfig() puts in.
    QTest::addColumn<int>("status");

    QTest::newRow("good file") << QByteArray("# comentário\n\ndb = @DB@\nlisten = 127.0.0.1:0\n"
                                             "token-file = @TOKEN@\nmax-connections = 50\n")
                               << QStringList() << 0;
    QTest::newRow("options with dashes, quoted")
        << QByteArray("--db = \"@DB@\"\n--idle-timeout = 60\n") << QStringList() << 0;
    // The database named in the file does not exist and alone would end with 1, as in "no database
    // there". Status 0 shows that --db from the command line replaced it.
    QTest::newRow("command line after it wins")
        << QByteArray("db = sqlite:/nao/existe.db\n") << QStringList{"--db", "@DB@"} << 0;
    QTest::newRow("line without value") << QByteArray("db\n") << QStringList() << 2;
    QTest::newRow("unknown option") << QByteArray("db = @DB@\nporta = 1\n") << QStringList() << 2;
    QTest::newRow("config inside config")
        << QByteArray("db = @DB@\nconfig = /etc/krd/x.conf\n") << QStringList() << 2;
    QTest::newRow("bad limit") << QByteArray("db = @DB@\nmax-connections = zero\n") << QStringList()
                               << 2;
    QTest::newRow("token file missing")
        << QByteArray("db = @DB@\ntoken-file = /nao/existe/token\n") << QStringList() << 2;
    QTest::newRow("no database there")
        << QByteArray("db = sqlite:/nao/existe/krd.db\n") << QStringList() << 1;
    // Empty content tells checkConfig() to write no file, so --config names a missing one.
    QTest::newRow("no file") << QByteArray() << QStringList() << 2;
}

void TstAppServerService::checkConfig()
{
    QFETCH(QByteArray, config);
    QFETCH(QStringList, extra);
    QFETCH(int, status);
    writeFile(path("token"), "segredo\n");
    const QString file = path("appserver.conf");
    // The previous row's file has the same name and would otherwise still be there for the "no
    // file" row.
    QFile::remove(file);
    if (!config.isEmpty())
        writeFile(
            file,
            config.replace("@DB@", dbUrl().toUtf8()).replace("@TOKEN@", path("token").toUtf8()));
    for (QString &argument : extra)
        argument.replace(QStringLiteral("@DB@"), dbUrl());
    ServerProcess server;
    QCOMPARE(server.runToExit(QStringList{"--config", file, "--check-config"} + extra), status);
    if (status == 0)
        QVERIFY2(server.readyLine().startsWith(u"configuração válida"),
                 qPrintable(server.readyLine()));
}

void TstAppServerService::readyReloadAndStopNotified()
{
    // Bound before the server starts, because a datagram sent to a path with no socket behind it
    // is lost.
    NotifySocket notify(path("notify"));
    QVERIFY(notify.isReady());
    writeFile(path("token"), "primeiro\n");
    writeFile(path("service.conf"), "token-file = " + path("token").toUtf8() + "\n");
    // The variable has to be set while ServerProcess is constructed, not when start() runs: it is
    // already removed by then. Removing it at once keeps servers started by later tests from
    // reporting to this socket.
    qputenv("NOTIFY_SOCKET", notify.path().toLocal8Bit());
    ServerProcess server;
    qunsetenv("NOTIFY_SOCKET");
    QVERIFY2(server.start(dbUrl(), {"--config", path("service.conf")}), qPrintable(server.error()));
    // Takes the start-up READY=1 off the socket, so the wait after SIGHUP can only end on a later
    // one.
    QVERIFY(!notify.waitFor("READY=1").isEmpty());

    TestClient before(server.port());
    QVERIFY(before.greet(Harness::TesteProd, "primeiro").ok);
    writeFile(path("token"), "segundo\n");
    ::kill(pid_t(server.processId()), SIGHUP);
    // The joined text must begin with RELOADING=1 and end with the message holding READY=1, which
    // checks their order. The wait also holds the next clients back until the reload is over;
    // connecting earlier, they could still meet the old token.
    const QString reload = notify.waitFor("READY=1");
    QVERIFY2(reload.startsWith(u"RELOADING=1"), qPrintable(reload));

    // The connection greeted with the old token goes on; new ones need the new token.
    QVERIFY(before.call("GetTeste").ok);
    TestClient oldToken(server.port());
    QCOMPARE(oldToken.greet(Harness::TesteProd, "primeiro").errorCode, QStringLiteral("auth"));
    TestClient newToken(server.port());
    QVERIFY(newToken.greet(Harness::TesteProd, "segundo").ok);

    server.terminate();
    // Checked before waitForExit(), so the notice of stopping and the clean exit status are
    // verified separately.
    QVERIFY(!notify.waitFor("STOPPING=1").isEmpty());
    QVERIFY(server.waitForExit());
    QCOMPARE(server.exitCode(), 0);
}

void TstAppServerService::failedReloadKeepsTheToken()
{
    writeFile(path("token"), "fica\n");
    ServerProcess server;
    QVERIFY2(server.start(dbUrl(), {"--token-file", path("token")}), qPrintable(server.error()));
    // The server read its token at start, so the missing file matters only when the signal makes
    // it read again.
    QVERIFY(QFile::remove(path("token")));
    ::kill(pid_t(server.processId()), SIGHUP);
    // Without this wait the client could be greeted before the signal was handled, and the test
    // would pass without any reload having been tried.
    QVERIFY(server.waitForLog(QStringLiteral("recarga recusada, nada mudou")));
    TestClient client(server.port());
    QVERIFY(client.greet(Harness::TesteProd, "fica").ok);
    QVERIFY(client.call("GetTeste").ok);
}

void TstAppServerService::journalStreamGetsPriorities()
{
    if (QFileInfo::exists(QStringLiteral("/run/systemd/journal/socket")))
        QSKIP("o journal do sistema está ativo: as entradas iriam para ele, não para o arquivo");
    // Standard error is "the journal's stream" (the variable names its device and inode); with no
    // journal socket to take the entries, each line keeps its priority and its category.
    const QString log = path("journal.log");
    // The file must exist before stat(), since its device and inode go into the environment. The
    // server's standard error is then opened on this same file.
    writeFile(log, {});
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(log).constData(), &status), 0);
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The form is device:inode in decimal, for example "2049:131".
    environment.insert(QStringLiteral("JOURNAL_STREAM"),
                       QStringLiteral("%1:%2").arg(status.st_dev).arg(status.st_ino));
    server.setProcessEnvironment(environment);
    server.setStandardErrorFile(log, QIODevice::Append);
    writeFile(path("token"), "aberto\n");
    // Undoes the owner-only mode set by writeFile(): others may now read the token file. The last
    // check of this test expects a line of priority 4, a warning, from this run.
    QFile(path("token"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    server.start(ServerProcess::program(),
                 {"--db", dbUrl(), "--listen", "127.0.0.1:0", "--token-file", path("token")});
    QVERIFY(server.waitForStarted());
    // Standard error goes to the log file, so the output awaited here comes on standard output. It
    // shows the server got through its start before it is told to stop.
    QVERIFY(server.waitForReadyRead(30000));
    server.terminate();
    QVERIFY(server.waitForFinished(30000));
    // Read only after the process has finished, when no more lines can be added.
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(QStringLiteral("<6>krd.server: banco de dados")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("<4>krd.server: ")), qPrintable(text));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // What is tested here is the process, not the engine: SQLite does.
    TstAppServerService suite(Harness::Kind::Sqlite);
    return QTest::qExec(&suite, argc, argv);
}

#include "tst_appserver_service.moc"
