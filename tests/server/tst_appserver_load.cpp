// The server under load that a hostile or broken client makes: more connections than the process
// has files for, a client that never reads its answers, oversized and silent greetings, frames
// that stop half-way, idle connections, a stop while a client does not read, and very long names
// that would flood the log. The server stays up and bounded through all of it.

#include "support/harness.h"
#include "wire/frame.h"

#include <QCborMap>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>
#include <vector>

namespace {

constexpr qint64 MiB = 1024 * 1024;

QCborArray openFilter()
{
    return {QStringLiteral("0"),
            QStringLiteral("ZZZZZZZZZZ"),
            QString(),
            QString(),
            0,
            99999,
            QString()};
}

// The server's resident memory, in bytes.
qint64 residentBytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : -1;
}

QByteArray header(quint32 length)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(length, bytes.data());
    return bytes;
}

// Many calls in a row, as a client sends them when it never waits for an answer.
QByteArray manyCalls()
{
    return wire::encodeFrame(wire::encodeCall({1, QStringLiteral("GetTesteProd"), openFilter()}))
        .repeated(1000);
}

} // namespace

class TstAppServerLoad : public QObject
{
    Q_OBJECT

public:
    TstAppServerLoad() : m_harness(Harness::Kind::Sqlite) {}

private slots:
    void initTestCase();
    void cleanup() { m_harness.showLogOnFailure(); }

    void connectionCap();
    void silentMakeRoomAtTheCap();
    void capPerAddress();
    void failedGreetingsSlowedDown();
    void clientNotReading();
    void greetingLimits_data();
    void greetingLimits();
    void silentClients_data();
    void silentClients();
    void busyClientStays();
    void stopWithClientNotReading();
    void longNamesCutInLog();

private:
    Harness m_harness;
};

void TstAppServerLoad::initTestCase()
{
    QString failure;
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
}

void TstAppServerLoad::connectionCap()
{
    // Far fewer open files than usual: the cap the server takes from the limit keeps it alive,
    // and connections beyond it are refused at once.
    ServerProcess server;
    QVERIFY2(server.start(m_harness.database().url().toString(), {"--max-per-address", "1000"},
                          "127.0.0.1:0", {"sh", "-c", "ulimit -n 128; exec \"$0\" \"$@\""}),
             qPrintable(server.error()));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("até (\\d+) conexões")).match(server.log());
    QVERIFY2(match.hasMatch(), qPrintable(server.log()));
    const int cap = match.captured(1).toInt();
    QVERIFY(cap > 0 && cap < 128);

    std::vector<std::unique_ptr<TestClient>> held;
    int refused = 0;
    for (int i = 0; i < cap + 40; ++i) {
        auto client = std::make_unique<TestClient>(server.port());
        QVERIFY(client->isConnected());
        const wire::GreetingAnswer answer = client->greet(Harness::TesteProd);
        if (answer.ok) {
            // Every connection also opens its database connection.
            QVERIFY(client->call(QStringLiteral("GetNrTeste")).ok);
            held.push_back(std::move(client));
        } else {
            QCOMPARE(answer.errorCode, QStringLiteral("protocol"));
            QVERIFY2(answer.errorMessage.contains(QStringLiteral("máximo de %1").arg(cap)),
                     qPrintable(answer.errorMessage));
            ++refused;
        }
    }
    QCOMPARE(int(held.size()), cap);
    QCOMPARE(refused, 40);
    QCOMPARE(server.log().count(QStringLiteral("conexões atingido")), 1); // not one per refusal
    for (const auto &client : held)
        QVERIFY(client->call(QStringLiteral("GetNrTeste")).ok);
    // A place set free is taken again.
    held.pop_back();
    bool again = false;
    for (int i = 0; i < 100 && !again; ++i) {
        TestClient client(server.port());
        again = client.greet(Harness::TesteProd).ok;
        if (!again)
            QTest::qWait(50);
    }
    QVERIFY(again);
    QVERIFY(server.isRunning());
}

void TstAppServerLoad::silentMakeRoomAtTheCap()
{
    // The cap full of sockets that never greet and of greeted clients: a new client is served,
    // in place of the silent socket connected first; greeted clients stay while recently active.
    ServerProcess server;
    QVERIFY2(server.start(m_harness.database().url(),
                          {"--max-connections", "6", "--max-per-address", "6"}),
             qPrintable(server.error()));
    std::vector<std::unique_ptr<TestClient>> greeted;
    for (int i = 0; i < 3; ++i) {
        greeted.push_back(std::make_unique<TestClient>(server.port()));
        QVERIFY(greeted.back()->greet(Harness::TesteProd).ok);
    }
    std::vector<std::unique_ptr<TestClient>> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(std::make_unique<TestClient>(server.port()));
    }
    QVERIFY(server.waitForLog(QStringLiteral("conexão de 127.0.0.1"), 30000));
    std::vector<std::unique_ptr<TestClient>> newcomers;
    for (int round = 0; round < 3; ++round) {
        newcomers.push_back(std::make_unique<TestClient>(server.port()));
        QVERIFY(newcomers.back()->greet(Harness::TesteProd).ok);
        QVERIFY(newcomers.back()->call(QStringLiteral("GetNrTeste")).ok);
    }
    // The silent ones went; the greeted ones are still served.
    for (const auto &socket : silent)
        QVERIFY(socket->waitForClose(5000));
    for (const auto &client : greeted)
        QVERIFY(client->call(QStringLiteral("GetNrTeste")).ok);
    // With only greeted clients, active a moment ago, a new one is refused.
    TestClient refused(server.port());
    const wire::GreetingAnswer answer = refused.greet(Harness::TesteProd);
    QVERIFY(!answer.ok);
    QVERIFY2(answer.errorMessage.contains(QStringLiteral("máximo de 6 conexões")),
             qPrintable(answer.errorMessage));
}

void TstAppServerLoad::capPerAddress()
{
    // A fair share by default: a quarter of the cap, never fewer than four.
    ServerProcess server;
    QVERIFY2(server.start(m_harness.database().url(), {"--max-connections", "20"}),
             qPrintable(server.error()));
    QVERIFY2(server.log().contains(QStringLiteral("até 20 conexões, 5 por endereço")),
             qPrintable(server.log()));
    std::vector<std::unique_ptr<TestClient>> held;
    for (int i = 0; i < 5; ++i) {
        held.push_back(std::make_unique<TestClient>(server.port()));
        QVERIFY(held.back()->greet(Harness::TesteProd).ok);
    }
    TestClient refused(server.port());
    const wire::GreetingAnswer answer = refused.greet(Harness::TesteProd);
    QVERIFY(!answer.ok);
    QCOMPARE(answer.errorCode, QStringLiteral("protocol"));
    QVERIFY2(answer.errorMessage.contains(QStringLiteral("5 conexões deste endereço")),
             qPrintable(answer.errorMessage));
    held.pop_back();
    bool again = false;
    for (int i = 0; i < 100 && !again; ++i) {
        TestClient client(server.port());
        again = client.greet(Harness::TesteProd).ok;
        if (!again)
            QTest::qWait(50);
    }
    QVERIFY(again);
    // Given on the command line.
    ServerProcess wide;
    QVERIFY2(wide.start(m_harness.database().url(),
                        {"--max-connections", "20", "--max-per-address", "30"}),
             qPrintable(wide.error()));
    QVERIFY2(wide.log().contains(QStringLiteral("até 20 conexões, 20 por endereço")),
             qPrintable(wide.log()));
}

void TstAppServerLoad::failedGreetingsSlowedDown()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("token"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("certo\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    ServerProcess server;
    QVERIFY2(server.start(m_harness.database().url(), {"--token-file", path}),
             qPrintable(server.error()));
    // The first few wrong tokens are answered at once, the next ones later and later; the log
    // names the first only.
    QList<qint64> waits;
    for (int i = 0; i < 6; ++i) {
        TestClient client(server.port());
        QElapsedTimer timer;
        timer.start();
        const wire::GreetingAnswer answer = client.greet(Harness::TesteProd, "errado");
        waits.append(timer.elapsed());
        QCOMPARE(answer.errorCode, QStringLiteral("auth"));
    }
    QVERIFY2(waits[3] >= 200 && waits[4] >= 400 && waits[5] >= 900,
             qPrintable(QStringLiteral("%1 %2 %3").arg(waits[3]).arg(waits[4]).arg(waits[5])));
    QCOMPARE(server.log().count(QStringLiteral("token recusado")), 1);
    // The right token is not held up.
    TestClient good(server.port());
    QVERIFY(good.greet(Harness::TesteProd, "certo").ok);
    QVERIFY(good.call(QStringLiteral("GetNrTeste")).ok);
}

void TstAppServerLoad::clientNotReading()
{
    // A client that sends calls and never reads the answers is no longer read from once its
    // answers pile up: its own sending stalls, and the server's memory stays bounded.
    auto flooder = m_harness.connect();
    QVERIFY(flooder);
    const qint64 pid = m_harness.server().processId();
    const qint64 before = residentBytes(pid);
    const qint64 most = 512 * MiB;
    const qint64 sent = flooder->flood(manyCalls(), most, 3000);
    QVERIFY2(sent < most, "the server read every call of a client that reads no answer");
    const qint64 grown = residentBytes(pid) - before;
    QVERIFY2(grown < 48 * MiB, qPrintable(QStringLiteral("%1 MiB").arg(grown / MiB)));
    // Others are served meanwhile.
    auto other = m_harness.connect();
    QVERIFY(other);
    QVERIFY(other->call(QStringLiteral("GetNrTeste")).ok);
    // The answers were kept, in order, for when the client reads.
    for (int i = 0; i < 200; ++i) {
        const wire::Reply reply = flooder->readReply(10000);
        QVERIFY2(reply.ok, qPrintable(reply.errorCode + u' ' + reply.errorMessage));
        QCOMPARE(reply.id, 1);
    }
}

void TstAppServerLoad::greetingLimits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("64 MiB declared") << header(64 * MiB - 8) + QByteArray(256 * 1024, 'x') << false;
    wire::Greeting greeting;
    greeting.module = Harness::TesteProd;
    greeting.user = QString(20000, u'u');
    QTest::newRow("20 KiB complete") << wire::encodeFrame(wire::encodeGreeting(greeting)) << false;
    greeting.user = QString(1000, u'u');
    QTest::newRow("long user name") << wire::encodeFrame(wire::encodeGreeting(greeting)) << true;
}

void TstAppServerLoad::greetingLimits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    TestClient client(m_harness.server().port());
    client.sendRaw(bytes);
    const std::optional<QByteArray> frame = client.readFrame(10000);
    QVERIFY(frame);
    const wire::GreetingAnswer answer = wire::decodeGreetingAnswer(*frame);
    QCOMPARE(answer.ok, accepted);
    if (accepted) {
        QVERIFY(client.call(QStringLiteral("GetNrTeste")).ok);
    } else {
        QCOMPARE(answer.errorCode, QStringLiteral("protocol"));
        QVERIFY2(answer.errorMessage.contains(u"Saudação"), qPrintable(answer.errorMessage));
        QVERIFY(client.waitForClose());
    }
}

void TstAppServerLoad::silentClients_data()
{
    QTest::addColumn<bool>("greeted");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("code"); // of the answer before the close; empty: none

    QTest::newRow("no greeting") << false << QByteArray() << "protocol";
    QTest::newRow("half a greeting") << false << header(100) + "abc"
                                     << "protocol";
    QTest::newRow("half a call") << true << header(100) + "abc"
                                 << "protocol";
    QTest::newRow("idle") << true << QByteArray() << "";
}

void TstAppServerLoad::silentClients()
{
    QFETCH(bool, greeted);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, code);
    ServerProcess server;
    QVERIFY2(server.start(m_harness.database().url(), {"--idle-timeout", "1"}),
             qPrintable(server.error()));
    TestClient client(server.port());
    if (greeted)
        QVERIFY(client.greet(Harness::TesteProd).ok);
    client.sendRaw(bytes);
    QElapsedTimer timer;
    timer.start();
    if (!code.isEmpty()) {
        const std::optional<QByteArray> frame = client.readFrame(15000);
        QVERIFY(frame);
        const QString answered = greeted ? wire::decodeReply(*frame).errorCode
                                         : wire::decodeGreetingAnswer(*frame).errorCode;
        QCOMPARE(answered, code);
    }
    QVERIFY(client.waitForClose(15000));
    QVERIFY2(timer.elapsed() >= 500, "closed before the client had its time");
}

void TstAppServerLoad::busyClientStays()
{
    // Calls keep a connection alive well past the idle time.
    ServerProcess server;
    QVERIFY2(server.start(m_harness.database().url(), {"--idle-timeout", "1"}),
             qPrintable(server.error()));
    TestClient client(server.port());
    QVERIFY(client.greet(Harness::TesteProd).ok);
    for (int i = 0; i < 6; ++i) {
        QVERIFY(client.call(QStringLiteral("GetNrTeste")).ok);
        QTest::qWait(500);
    }
}

void TstAppServerLoad::stopWithClientNotReading()
{
    // SIGTERM ends the server within a few seconds even while a client reads nothing.
    ServerProcess server;
    QVERIFY2(server.start(m_harness.database().url()), qPrintable(server.error()));
    TestClient flooder(server.port());
    QVERIFY(flooder.greet(Harness::TesteProd).ok);
    QVERIFY(flooder.flood(manyCalls(), 512 * MiB, 3000) < 512 * MiB);
    TestClient idle(server.port());
    QVERIFY(idle.greet(Harness::TesteProd).ok);
    server.terminate();
    QVERIFY(server.waitForExit(15000));
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.exitCode(), 0);
}

void TstAppServerLoad::longNamesCutInLog()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const qsizetype from = m_harness.server().log().size();
    const wire::Reply reply = client->call(QString(MiB, u'M'), {});
    QCOMPARE(reply.errorCode, QStringLiteral("unknown-method"));
    QVERIFY(reply.errorMessage.size() < 400);
    QVERIFY(m_harness.server().waitForLog(QStringLiteral("unknown-method"), 30000, from));
    const QStringList lines = m_harness.server().log().mid(from).split(u'\n');
    for (const QString &line : lines)
        QVERIFY2(line.size() < 1000, qPrintable(line.left(200)));
}

QTEST_GUILESS_MAIN(TstAppServerLoad)
#include "tst_appserver_load.moc"
