// The application server under load that hostile or broken clients make, on a krd-dbtool demo
// database: how many connections it holds open while still answering a probe call within 100 ms,
// the memory one idle connection costs, the memory while ten clients send calls for a minute and
// never read an answer, and the time SIGTERM takes with such a client. Each figure is printed
// with its floor from the same run (the probe's time alone, the server's memory alone, the time
// to stop with idle clients only); then the time a good client waits for a place with the cap
// full of idle clients, the memory while clients ask for the whole large list at once, and the
// time SIGTERM takes during the longest calls.
//
//   bench_server_load_hostile [--seconds S] [--most N] [--tests N]
//                             [--list-db PATH [--list-seconds S] [--rounds N]
//                              [--only list|whole]]

#include "wire/frame.h"
#include "wire/message.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString TesteProd = QStringLiteral("KRD00900.rdmTesteProd");
// Memory for answers no list reaches: a whole answer as large as it comes.
const QStringList Unbounded{QStringLiteral("--answer-memory"), QStringLiteral("4096")};

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "bench_server_load_hostile: %s\n", qPrintable(message));
    std::exit(1);
}

int option(const QStringList &arguments, const QString &name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

QString program(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// A plain blocking client on a socket of its own.
class Client
{
public:
    explicit Client(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address)) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = -1;
        }
        const int on = 1;
        if (m_fd >= 0)
            ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~Client()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    bool greet()
    {
        wire::Greeting greeting;
        greeting.module = TesteProd;
        greeting.user = QStringLiteral("bench");
        if (m_fd < 0 || !send(wire::encodeFrame(wire::encodeGreeting(greeting))))
            return false;
        const QByteArray frame = read(10000);
        return !frame.isEmpty() && wire::decodeGreetingAnswer(frame).ok;
    }

    bool sendCall(const QString &method, const QCborArray &args)
    {
        return send(wire::encodeFrame(wire::encodeCall({1, method, args})));
    }

    // The code of the next answer: "ok", the error's code, or "closed".
    QString replyCode(int timeoutMs)
    {
        const QByteArray frame = read(timeoutMs);
        if (frame.isEmpty())
            return QStringLiteral("closed");
        const wire::Reply reply = wire::decodeReply(frame);
        return reply.ok ? QStringLiteral("ok") : reply.errorCode;
    }

    // Sends a call of the whole test list in parts, and reads nothing of the answer.
    bool askListInParts()
    {
        const QCborArray filter{"0", "ZZZZZZZZZZ", "", "", 0, 99999, ""};
        wire::Call call{1, QStringLiteral("GetTesteProd"), filter, true};
        return send(wire::encodeFrame(wire::encodeCall(call)));
    }

    bool call(const QString &method, const QCborArray &args = {})
    {
        if (!send(wire::encodeFrame(wire::encodeCall({1, method, args}))))
            return false;
        const QByteArray frame = read(30000);
        return !frame.isEmpty() && wire::decodeReply(frame).ok;
    }

    // Sends the bytes again and again until `stop`, as far as the server takes them.
    void flood(const QByteArray &bytes, const std::atomic<bool> &stop)
    {
        qint64 sent = 0;
        while (!stop) {
            pollfd ready = {m_fd, POLLOUT, 0};
            if (::poll(&ready, 1, 100) <= 0)
                continue;
            if (!(ready.revents & POLLOUT))
                return;
            const qsizetype offset = qsizetype(sent % bytes.size());
            const ssize_t n = ::send(m_fd, bytes.constData() + offset,
                                     size_t(bytes.size() - offset), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0)
                return;
            sent += n;
        }
    }

private:
    bool send(const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::send(m_fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }

    bool readExactly(char *into, qsizetype size, int timeoutMs)
    {
        qsizetype got = 0;
        while (got < size) {
            pollfd ready = {m_fd, POLLIN, 0};
            if (::poll(&ready, 1, timeoutMs) <= 0)
                return false;
            const ssize_t n = ::recv(m_fd, into + got, size_t(size - got), 0);
            if (n <= 0)
                return false;
            got += n;
        }
        return true;
    }

    QByteArray read(int timeoutMs)
    {
        char header[4];
        if (!readExactly(header, 4, timeoutMs))
            return {};
        QByteArray frame(qsizetype(qFromBigEndian<quint32>(header)), Qt::Uninitialized);
        return readExactly(frame.data(), frame.size(), timeoutMs) ? frame : QByteArray();
    }

    int m_fd = -1;
};

class Server
{
public:
    explicit Server(const QString &url, const QStringList &extra = {})
    {
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(program(QStringLiteral("krd-appserver")),
                        QStringList{QStringLiteral("--db"), url, QStringLiteral("--listen"),
                                    QStringLiteral("127.0.0.1:0")} +
                            extra);
        if (!m_process.waitForStarted(30000))
            fail(QStringLiteral("krd-appserver não iniciou"));
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                fail(QStringLiteral("krd-appserver não anunciou a porta"));
        }
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        m_port = quint16(line.mid(line.lastIndexOf(u':') + 1).toUInt());
    }
    ~Server()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    quint16 port() const { return m_port; }

    // VmRSS, or another field of the status such as RssAnon (the memory of the process's own,
    // without the pages of the files it maps, which the system shares).
    double residentMiB(const QString &field = QStringLiteral("VmRSS")) const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        const QRegularExpressionMatch match =
            QRegularExpression(field + QStringLiteral(":\\s+(\\d+) kB"))
                .match(QString::fromLatin1(status.readAll()));
        return match.hasMatch() ? match.captured(1).toDouble() / 1024 : -1;
    }

    // Milliseconds from SIGTERM to the end of the process.
    double stop()
    {
        QElapsedTimer timer;
        timer.start();
        m_process.terminate();
        if (!m_process.waitForFinished(300000))
            fail(QStringLiteral("krd-appserver não parou em 300 s"));
        return timer.nsecsElapsed() / 1e6;
    }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

double probeMs(quint16 port, const QString &method = QStringLiteral("GetNrTeste"),
               const QCborArray &args = {})
{
    QElapsedTimer timer;
    timer.start();
    Client probe(port);
    if (!probe.greet() || !probe.call(method, args))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

QByteArray manyCalls()
{
    const QCborArray filter{"0", "ZZZZZZZZZZ", "", "", 0, 99999, ""};
    return wire::encodeFrame(wire::encodeCall({1, QStringLiteral("GetTesteProd"), filter}))
        .repeated(1000);
}

void raiseFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

void connections(const QString &url, int most)
{
    Server server(url);
    const double floor = probeMs(server.port());
    const double base = server.residentMiB();
    std::vector<std::unique_ptr<Client>> held;
    double last = floor;
    bool refused = false;
    while (int(held.size()) < most) {
        auto client = std::make_unique<Client>(server.port());
        if (!client->greet() || !client->call(QStringLiteral("GetNrTeste"))) {
            refused = true;
            break;
        }
        held.push_back(std::move(client));
        if (held.size() % 50 == 0) {
            last = probeMs(server.port());
            if (last < 0 || last > 100)
                break;
        }
    }
    const double perConnection = (server.residentMiB() - base) * 1024 / double(held.size());
    std::printf("connections held open, server answering within 100 ms: %zu (%s); probe %.2f ms "
                "against %.2f ms alone (x%.1f)\n",
                held.size(), refused ? "then refused at the cap" : "limit of the run", last, floor,
                last / floor);
    std::printf("RSS per idle connection: %.0f KiB (server alone %.1f MiB; x%.4f of it per "
                "connection)\n",
                perConnection, base, perConnection / 1024 / base);
}

void notReading(const QString &url, int seconds)
{
    Server server(url);
    const double base = server.residentMiB();
    std::atomic<bool> stop = false;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::thread> threads;
    const QByteArray calls = manyCalls();
    for (int i = 0; i < 10; ++i) {
        clients.push_back(std::make_unique<Client>(server.port()));
        if (!clients.back()->greet())
            fail(QStringLiteral("saudação recusada"));
        threads.emplace_back([&, i] { clients[i]->flood(calls, stop); });
    }
    double highest = base;
    QStringList samples;
    for (int s = 1; s <= seconds; ++s) {
        QThread::sleep(1);
        const double now = server.residentMiB();
        highest = qMax(highest, now);
        if (s % 10 == 0)
            samples.append(QStringLiteral("%1 s %2 MiB").arg(s).arg(now, 0, 'f', 1));
    }
    std::printf("  RSS while not read: %s\n", qPrintable(samples.join(QStringLiteral(", "))));
    const double end = server.residentMiB();
    std::printf("RSS under 10 non-reading clients after %d s: %.1f MiB, highest %.1f MiB "
                "(server alone %.1f MiB; x%.2f)\n",
                seconds, end, highest, base, highest / base);
    stop = true;
    for (std::thread &thread : threads)
        thread.join();
}

// Clients that ask for the whole list of a large database in parts and read none of it: what
// the server holds must not grow with their number, and a good client is still served at once.
// Each count runs in rounds on a server of its own, next to the floor of the same count of
// greeted clients that stay idle (what a connection costs, reading or not).
struct UnreadFigures
{
    std::vector<double> anon, idle, probe;
};

double highestAnon(const Server &server, int seconds)
{
    double highest = 0;
    for (int s = 0; s < seconds; ++s) {
        QThread::sleep(1);
        highest = qMax(highest, server.residentMiB(QStringLiteral("RssAnon")));
    }
    return highest;
}

QString spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 / %2 / %3")
        .arg(values.front(), 0, 'f', 2)
        .arg(values[values.size() / 2], 0, 'f', 2)
        .arg(values.back(), 0, 'f', 2);
}

std::vector<double> combined(const std::vector<double> &a, const std::vector<double> &b,
                             double (*how)(double, double))
{
    std::vector<double> out;
    for (std::size_t i = 0; i < a.size(); ++i)
        out.push_back(how(a[i], b[i]));
    return out;
}

double ratioOf(double a, double b)
{
    return a / b;
}

double differenceOf(double a, double b)
{
    return a - b;
}

void unreadList(const QString &url, int seconds, int rounds)
{
    // Short on any data set, unlike the list of every test number.
    const QString copies = QStringLiteral("GetCopiasTeste");
    const QCborArray first{QStringLiteral("0000000001")};
    const std::vector<int> counts{1, 10, 40};
    std::vector<UnreadFigures> figures(counts.size());
    std::vector<double> alone, probeAlone;
    for (int round = 0; round < rounds; ++round) {
        {
            Server server(url);
            alone.push_back(server.residentMiB(QStringLiteral("RssAnon")));
            probeAlone.push_back(probeMs(server.port(), copies, first));
        }
        for (std::size_t c = 0; c < counts.size(); ++c) {
            for (const bool idle : {true, false}) {
                Server server(url);
                std::vector<std::unique_ptr<Client>> clients;
                for (int i = 0; i < counts[c]; ++i) {
                    clients.push_back(std::make_unique<Client>(server.port()));
                    if (!clients.back()->greet() || (!idle && !clients.back()->askListInParts()))
                        fail(QStringLiteral("saudação ou chamada recusada"));
                }
                double highest = highestAnon(server, seconds);
                if (idle) {
                    figures[c].idle.push_back(highest);
                    continue;
                }
                // A good client while they hang: a greeting and a short call.
                figures[c].probe.push_back(probeMs(server.port(), copies, first));
                highest = qMax(highest, server.residentMiB(QStringLiteral("RssAnon")));
                figures[c].anon.push_back(highest);
            }
        }
    }
    std::printf("list of %s in parts, never read, %d s, %d rounds (min / median / max):\n",
                qPrintable(url), seconds, rounds);
    std::printf("  server alone: RssAnon %s MiB; good client %s ms\n", qPrintable(spread(alone)),
                qPrintable(spread(probeAlone)));
    std::vector<std::vector<double>> beyondIdle;
    for (std::size_t c = 0; c < counts.size(); ++c) {
        const UnreadFigures &f = figures[c];
        beyondIdle.push_back(combined(f.anon, f.idle, differenceOf));
        std::printf("  %d non-reading clients: RssAnon %s MiB (as many idle clients %s MiB; "
                    "not reading costs %s MiB more); good client served in %s ms (x%s of "
                    "alone)%s\n",
                    counts[c], qPrintable(spread(f.anon)), qPrintable(spread(f.idle)),
                    qPrintable(spread(beyondIdle.back())), qPrintable(spread(f.probe)),
                    qPrintable(spread(combined(f.probe, probeAlone, ratioOf))),
                    *std::min_element(f.probe.begin(), f.probe.end()) < 0 ? " REFUSED" : "");
    }
    std::printf("  server's memory, 40 / 10 non-reading clients: x%s; 10 / 1: x%s\n",
                qPrintable(spread(combined(figures[2].anon, figures[1].anon, ratioOf))),
                qPrintable(spread(combined(figures[1].anon, figures[0].anon, ratioOf))));
    std::printf("  what not reading costs beyond idle connections, 40 / 10 clients: x%s "
                "(flat: 1); 10 / 1: x%s\n",
                qPrintable(spread(combined(beyondIdle[2], beyondIdle[1], ratioOf))),
                qPrintable(spread(combined(beyondIdle[1], beyondIdle[0], ratioOf))));
}

void stopping(const QString &url)
{
    double idle = 0;
    {
        Server server(url);
        Client client(server.port());
        if (!client.greet())
            fail(QStringLiteral("saudação recusada"));
        idle = server.stop();
    }
    Server server(url);
    Client flooder(server.port());
    if (!flooder.greet())
        fail(QStringLiteral("saudação recusada"));
    std::atomic<bool> stop = false;
    std::thread thread([&] { flooder.flood(manyCalls(), stop); });
    QThread::sleep(3); // until its answers pile up
    const double busy = server.stop();
    stop = true;
    thread.join();
    std::printf("SIGTERM with a non-reading client: %.0f ms (with an idle client %.0f ms; x%.1f)\n",
                busy, idle, busy / idle);
}

// The time a good client takes to be served while the cap is full of idle connections: sockets
// that never greet, and greeted clients once past the grace they get (30 s).
void slotsFullOfIdle(const QString &url)
{
    constexpr int Cap = 40;
    const QStringList limits{QStringLiteral("--max-connections"), QString::number(Cap),
                             QStringLiteral("--max-per-address"), QString::number(Cap)};
    for (const bool greeted : {false, true}) {
        Server server(url, limits);
        const double floor = probeMs(server.port());
        std::vector<std::unique_ptr<Client>> idle;
        for (int i = 0; i < Cap; ++i) {
            idle.push_back(std::make_unique<Client>(server.port()));
            if (greeted && (!idle.back()->greet() || !idle.back()->call("GetNrTeste")))
                fail(QStringLiteral("cliente ocioso recusado"));
        }
        QThread::sleep(greeted ? 31 : 1);
        const double served = probeMs(server.port());
        std::printf("good client served with the cap (%d) full of %s: %.1f ms (probe alone %.2f "
                    "ms; x%.1f)%s\n",
                    Cap, greeted ? "greeted idle clients" : "sockets that never greet", served,
                    floor, served / floor, served < 0 ? " REFUSED" : "");
    }
}

// SIGTERM in the middle of the longest calls: an automatic registration onto every product, and
// the list of every test; the exit time against the stop with an idle client alone.
void stopDuringLongCalls(const QString &url)
{
    double idle = 0;
    {
        Server server(url);
        Client client(server.port());
        if (!client.greet())
            fail(QStringLiteral("saudação recusada"));
        idle = server.stop();
    }
    const QCborArray everything{"0", "ZZZZZZZZZZ", "", "", 0, 99999, ""};
    const QCborArray registration{"0000000001", "0", "ZZZZZZZZZZ", false};
    for (const auto &[method, args] : {std::pair{QStringLiteral("CadAuto"), registration},
                                       std::pair{QStringLiteral("GetTesteProd"), everything}}) {
        Server server(url);
        Client client(server.port());
        if (!client.greet() || !client.sendCall(method, args))
            fail(QStringLiteral("chamada não enviada"));
        QThread::msleep(300);
        const double exit = server.stop();
        std::printf("SIGTERM during %s: exit after %.0f ms, the call answered %s (with an idle "
                    "client %.0f ms; x%.1f)\n",
                    qPrintable(method), exit, qPrintable(client.replyCode(5000)), idle,
                    exit / idle);
    }
}

// Clients that all ask at once for the whole list of every test of a large database, not in
// parts: the server's highest memory against its memory alone, and what they were answered. No
// whole answer is built past the memory for answers (64 MiB), however many ask. With extra
// server arguments (4 GiB for answers, a bound no list meets) for what one such list costs
// unbounded.
void wholeListsAtOnce(const QString &url, int rounds, const QStringList &extra = {},
                      const std::vector<int> &counts = {1, 10})
{
    const QCborArray everything{"0", "ZZZZZZZZZZ", "", "", 0, 99999, ""};
    std::vector<double> alone;
    std::vector<std::vector<double>> highest(counts.size());
    std::vector<QStringList> answers(counts.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t c = 0; c < counts.size(); ++c) {
            Server server(url, extra);
            if (c == 0)
                alone.push_back(server.residentMiB(QStringLiteral("RssAnon")));
            std::vector<std::unique_ptr<Client>> clients;
            for (int i = 0; i < counts[c]; ++i) {
                clients.push_back(std::make_unique<Client>(server.port()));
                if (!clients.back()->greet())
                    fail(QStringLiteral("saudação recusada"));
            }
            for (const auto &client : clients)
                if (!client->sendCall(QStringLiteral("GetTesteProd"), everything))
                    fail(QStringLiteral("chamada não enviada"));
            highest[c].push_back(highestAnon(server, extra.isEmpty() ? 6 : 12));
            if (round == 0)
                for (const auto &client : clients)
                    answers[c].append(client->replyCode(60000));
        }
    }
    std::printf("whole list of %s asked at once, not in parts, %d rounds%s (min / median / max):\n",
                qPrintable(url), rounds,
                qPrintable(extra.isEmpty() ? QString() : u' ' + extra.join(u' ')));
    std::printf("  server alone: RssAnon %s MiB\n", qPrintable(spread(alone)));
    for (std::size_t c = 0; c < counts.size(); ++c) {
        answers[c].sort();
        std::printf("  %d clients: highest RssAnon %s MiB (x%s of alone); answered: %s\n",
                    counts[c], qPrintable(spread(highest[c])),
                    qPrintable(spread(combined(highest[c], alone, ratioOf))),
                    qPrintable(answers[c].join(QStringLiteral(", "))));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    raiseFileLimit();
    const QStringList arguments = app.arguments();
    const int listAt = arguments.indexOf(QStringLiteral("--list-db"));
    const auto listRun = [&](const QString &large) {
        unreadList(large, option(arguments, QStringLiteral("--list-seconds"), 20),
                   option(arguments, QStringLiteral("--rounds"), 5));
    };
    // --only list: the non-reading clients of the large list alone.
    if (arguments.contains(QStringLiteral("--only")) && listAt > 0 &&
        listAt + 1 < arguments.size()) {
        const QString large = QStringLiteral("sqlite:") + arguments.at(listAt + 1);
        // --only whole: the clients that ask for the whole list at once alone.
        if (arguments.contains(QStringLiteral("whole"))) {
            wholeListsAtOnce(large, option(arguments, QStringLiteral("--rounds"), 5));
            wholeListsAtOnce(large, option(arguments, QStringLiteral("--rounds"), 5), Unbounded,
                             {1});
        } else {
            listRun(large);
        }
        return 0;
    }
    QTemporaryDir dir;
    const QString url = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("demo.db"));
    for (const char *action : {"init", "demo"}) {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::ForwardedChannels);
        tool.start(program(QStringLiteral("krd-dbtool")),
                   {QString::fromLatin1(action), QStringLiteral("--db"), url});
        if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
            fail(QStringLiteral("krd-dbtool %1 falhou").arg(QString::fromLatin1(action)));
    }
    connections(url, option(arguments, QStringLiteral("--most"), 2000));
    notReading(url, option(arguments, QStringLiteral("--seconds"), 60));
    stopping(url);
    slotsFullOfIdle(url);
    // --list-db PATH: an SQLite file of a large data set (krd-dbtool generate) for the
    // clients that ask for the whole list and never read it, and for SIGTERM during the longest
    // calls; without it, a million tests are generated for the latter.
    QString large;
    if (listAt > 0 && listAt + 1 < arguments.size()) {
        large = QStringLiteral("sqlite:") + arguments.at(listAt + 1);
        listRun(large);
    } else {
        large = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("large.db"));
        QProcess tool;
        tool.setProcessChannelMode(QProcess::ForwardedChannels);
        tool.start(program(QStringLiteral("krd-dbtool")),
                   {QStringLiteral("generate"), QStringLiteral("--db"), large,
                    QStringLiteral("--tests"),
                    QString::number(option(arguments, QStringLiteral("--tests"), 1000000))});
        if (!tool.waitForFinished(1800000) || tool.exitCode() != 0)
            fail(QStringLiteral("krd-dbtool generate falhou"));
    }
    wholeListsAtOnce(large, option(arguments, QStringLiteral("--rounds"), 5));
    wholeListsAtOnce(large, option(arguments, QStringLiteral("--rounds"), 5), Unbounded, {1});
    stopDuringLongCalls(large);
    return 0;
}
