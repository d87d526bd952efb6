// The application server under load that hostile or broken clients make, on a krd-dbtool demo
// database: how many connections it holds open while still answering a probe call within 100 ms,
// the memory one idle connection costs, the memory while ten clients send calls for a minute and
// never read an answer, and the time SIGTERM takes with such a client. Each figure is printed
// with its floor from the same run (the probe's time alone, the server's memory alone, the time
// to stop with idle clients only).
//
//   bench_server_load_hostile [--seconds S] [--most N]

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
#include <vector>

namespace {

const QString TesteProd = QStringLiteral("KRD00900.rdmTesteProd");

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

    // Sends a call of the whole test list in parts, and reads nothing of the answer.
    bool askListInParts()
    {
        const QCborArray filter{"0", "ZZZZZZZZZZ", "", "", 0, 99999, ""};
        wire::Call call{1, QStringLiteral("GetTesteProd"), filter, true};
        return send(wire::encodeFrame(wire::encodeCall(call)));
    }

    bool call(const QString &method)
    {
        if (!send(wire::encodeFrame(wire::encodeCall({1, method, {}}))))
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
    explicit Server(const QString &url)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program(QStringLiteral("krd-appserver")),
                        {QStringLiteral("--db"), url, QStringLiteral("--listen"),
                         QStringLiteral("127.0.0.1:0")});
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

    double residentMiB() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+) kB"))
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

double probeMs(quint16 port)
{
    QElapsedTimer timer;
    timer.start();
    Client probe(port);
    if (!probe.greet() || !probe.call(QStringLiteral("GetNrTeste")))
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
// the server holds must not grow with their number.
void unreadList(const QString &url, int seconds)
{
    Server server(url);
    const double base = server.residentMiB();
    QStringList figures;
    double previous = 0;
    for (const int count : {10, 40}) {
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 0; i < count; ++i) {
            clients.push_back(std::make_unique<Client>(server.port()));
            if (!clients.back()->greet() || !clients.back()->askListInParts())
                fail(QStringLiteral("saudação ou chamada recusada"));
        }
        double highest = base;
        for (int s = 0; s < seconds; ++s) {
            QThread::sleep(1);
            highest = qMax(highest, server.residentMiB());
        }
        std::printf("RSS under %d clients not reading the list of %s in parts: highest %.1f MiB "
                    "over %d s (server alone %.1f MiB; x%.2f)\n",
                    count, qPrintable(url), highest, seconds, base, highest / base);
        figures.append(QString::number(highest, 'f', 1));
        if (previous > 0)
            std::printf("RSS 40 / 10 non-reading clients: x%.2f\n", highest / previous);
        previous = highest;
        // Closed here; the server gives their lists up.
    }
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    raiseFileLimit();
    const QStringList arguments = app.arguments();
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
    // --list-db PATH: an SQLite file of a large data set (krd-dbtool generate) for the
    // clients that ask for the whole list and never read it.
    const int listAt = arguments.indexOf(QStringLiteral("--list-db"));
    if (listAt > 0 && listAt + 1 < arguments.size())
        unreadList(QStringLiteral("sqlite:") + arguments.at(listAt + 1),
                   option(arguments, QStringLiteral("--list-seconds"), 20));
    return 0;
}
