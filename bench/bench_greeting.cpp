// What a greeting costs once the database holds accounts, and what a flood of wrong passwords does
// to the other clients. On a krd-dbtool demo database of its own (SQLite) with one account:
//
//  - the time of a greeting with the right password (an argon2id check) against a greeting on
//    the same server with no account active (the floor), and the check alone;
//  - the time of the refusals of a wrong password, an unknown login and a disabled account,
//    which should all be alike (nothing tells which logins exist);
//  - the time of a cheap call (GetNrTeste) of a logged-in client, alone (the floor) and while
//    1, 2, 4 ... clients greet with wrong passwords as fast as the server answers them, with the
//    wrong greetings answered per second; the figure is the highest rate that leaves the calls
//    within 2x of their time alone.
//
//   bench_greeting [--rounds N] [--seconds S]

#include "bench_server_common.h"
#include "server/storage/passwordhash.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

const QString TesteProd = QStringLiteral("KRD00900.rdmTesteProd");
const QString Login = QStringLiteral("bench");
const QString Password = QStringLiteral("s3nha do bench");

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "bench_greeting: %s\n", qPrintable(message));
    std::exit(1);
}

int option(const QStringList &arguments, const QString &name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

void dbtool(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess tool;
    tool.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("krd-dbtool")),
               arguments);
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
        fail(QStringLiteral("krd-dbtool %1: %2")
                 .arg(arguments.join(u' '), QString::fromUtf8(tool.readAllStandardError())));
}

// A blocking client on a socket of its own (one per thread).
class Client
{
public:
    explicit Client(quint16 port)
    {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        m_socket.waitForConnected(10000);
    }

    // The answer to a greeting; refused ones close the connection.
    wire::GreetingAnswer greet(const QString &user, const QString &password)
    {
        wire::Greeting greeting;
        greeting.module = TesteProd;
        greeting.user = user;
        greeting.password = password;
        m_socket.write(wire::encodeFrame(wire::encodeGreeting(greeting)));
        const QByteArray frame = read();
        if (frame.isEmpty())
            return {false, QStringLiteral("closed"), QString(), QString()};
        return wire::decodeGreetingAnswer(frame);
    }

    bool call(const QString &method)
    {
        m_socket.write(wire::encodeFrame(wire::encodeCall({++m_id, method, {}})));
        const QByteArray frame = read();
        return !frame.isEmpty() && wire::decodeReply(frame).ok;
    }

private:
    QByteArray read()
    {
        for (;;) {
            if (std::optional<QByteArray> frame = m_reader.next())
                return *frame;
            if (m_reader.failed() || !m_socket.waitForReadyRead(30000))
                return {};
            m_reader.feed(m_socket.readAll());
        }
    }

    QTcpSocket m_socket;
    wire::FrameReader m_reader;
    qint64 m_id = 0;
};

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Greetings, each on a new connection, in milliseconds.
QList<double> greetings(quint16 port, const QString &user, const QString &password, int count)
{
    QList<double> times;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        Client client(port);
        if (!client.greet(user, password).ok)
            fail(QStringLiteral("greeting of %1 refused").arg(user));
        times.append(ms(timer));
    }
    return times;
}

// Calls of one logged-in client for the time given, in milliseconds each.
QList<double> probe(quint16 port, int seconds)
{
    Client client(port);
    if (!client.greet(Login, Password).ok)
        fail(QStringLiteral("the probe's greeting was refused"));
    QList<double> times;
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < seconds * 1000) {
        QElapsedTimer timer;
        timer.start();
        if (!client.call(QStringLiteral("GetNrTeste")))
            fail(QStringLiteral("the probe's call failed"));
        times.append(ms(timer));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return times;
}

// Refused greetings, each on a new connection, in milliseconds; with `reset`, the right
// password after each, so that no lock cuts the checks short.
QList<double> refusals(quint16 port, const QString &user, const QString &password, int count,
                       const QString &reset = {})
{
    QList<double> times;
    for (int i = 0; i < count; ++i) {
        const QString login = user.contains(u'%') ? user.arg(i) : user;
        QElapsedTimer timer;
        timer.start();
        Client client(port);
        if (client.greet(login, password).errorCode != u"auth")
            fail(QStringLiteral("the greeting of %1 was not refused").arg(login));
        times.append(ms(timer));
        if (!reset.isEmpty() && !Client(port).greet(login, reset).ok)
            fail(QStringLiteral("the right password of %1 was refused").arg(login));
    }
    return times;
}

struct Flood
{
    double perSecond = 0;
    double probeMedian = 0;
};

// Flooders that greet with wrong passwords, each greeting under a login of its own (so that no
// lock makes them cheap), while the probe runs.
Flood flood(quint16 port, int flooders, int seconds)
{
    std::atomic<bool> stop = false;
    std::atomic<qint64> answered = 0;
    std::vector<std::thread> threads;
    for (int f = 0; f < flooders; ++f) {
        threads.emplace_back([&, f] {
            for (qint64 n = 0; !stop; ++n) {
                Client client(port);
                const wire::GreetingAnswer answer =
                    client.greet(QStringLiteral("flood%1x%2").arg(f).arg(n), QStringLiteral("x"));
                if (!answer.ok && answer.errorCode == u"auth")
                    ++answered;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // under way
    const qint64 before = answered;
    QElapsedTimer timer;
    timer.start();
    const QList<double> calls = probe(port, seconds);
    const double elapsed = double(timer.elapsed()) / 1000.0;
    const qint64 after = answered;
    stop = true;
    for (std::thread &thread : threads)
        thread.join();
    return {double(after - before) / elapsed, bench::median(calls)};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int rounds = option(arguments, QStringLiteral("--rounds"), 20);
    const int seconds = option(arguments, QStringLiteral("--seconds"), 3);

    QTemporaryDir dir;
    const QString url = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("bench.db"));
    dbtool({QStringLiteral("demo"), QStringLiteral("--db"), url});
    const wire::DatabaseUrl database = wire::DatabaseUrl::parse(url);

    // The floor first: the same greeting while no account is active.
    QList<double> open;
    {
        bench::Server server(database);
        open = greetings(server.port(), Login, QString(), rounds);
    }
    for (const QString &login : {Login, QStringLiteral("desativada")})
        dbtool({QStringLiteral("user"), QStringLiteral("add"), login, QStringLiteral("--db"), url},
               Password.toUtf8() + '\n');
    dbtool({QStringLiteral("user"), QStringLiteral("disable"), QStringLiteral("desativada"),
            QStringLiteral("--db"), url});
    bench::Server server(database);
    const QList<double> proven = greetings(server.port(), Login, Password, rounds);
    const QByteArray hash = server::PasswordHash::make(Password.toUtf8());
    QList<double> checks;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!server::PasswordHash::verify(hash, Password.toUtf8()))
            fail(QStringLiteral("the check refused the right password"));
        checks.append(ms(timer));
    }
    std::printf("greeting (%d rounds, %d cores)\n", rounds, QThread::idealThreadCount());
    bench::printTimesHeader();
    bench::printTimes("greeting, no account active", open);
    bench::printTimes("greeting with password (argon2id)", proven);
    bench::printTimes("argon2id check alone", checks);
    bench::printRatio("greeting with password / without", bench::ratios(proven, open),
                      "a login well under a second");
    const QList<double> wrong =
        refusals(server.port(), Login, QStringLiteral("errada"), rounds, Password);
    const QList<double> unknown =
        refusals(server.port(), QStringLiteral("ninguem%1"), Password, rounds);
    const QList<double> disabled =
        refusals(server.port(), QStringLiteral("desativada"), Password, 4);
    bench::printTimesHeader();
    bench::printTimes("refusal, wrong password", wrong);
    bench::printTimes("refusal, unknown login", unknown);
    bench::printTimes("refusal, disabled account (4 rounds: no lock)", disabled);
    bench::printRatio("unknown login / wrong password", bench::ratios(unknown, wrong),
                      "about 1: no login told from another");

    const double alone = bench::median(probe(server.port(), seconds));
    std::printf("\nwrong-password flood (%d s each; probe: GetNrTeste of a logged-in client)\n",
                seconds);
    std::printf("  probe alone: median %.3f ms\n", alone);
    double best = 0;
    for (const int flooders : {1, 2, 4, 8, 16, 32}) {
        const Flood result = flood(server.port(), flooders, seconds);
        const double ratio = result.probeMedian / alone;
        std::printf("  %2d flooders: %7.1f wrong greetings/s, probe median %.3f ms, ratio %.2f\n",
                    flooders, result.perSecond, result.probeMedian, ratio);
        if (ratio <= 2.0)
            best = qMax(best, result.perSecond);
    }
    std::printf("wrong greetings per second with the probe within 2x of alone: %.1f\n", best);
    return 0;
}
