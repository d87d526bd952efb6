// Several krd-appserver processes on one database under 64 clients of mixed calls (reads of a
// test and its details, and saves of each client's own test), through the host's own connection
// with its failover: calls per second and the 99th percentile with 1, 2 and 4 servers side by
// side, then 2 servers with one killed midway (calls lost, and how long its clients took to move
// over). Ratios are against the one-server run of the same invocation.
//
//   bench_server_sidebyside --db postgresql://krd@127.0.0.1:5432/krd_bench [--seconds S]
//
// The database gets the demo set when empty (krd-dbtool demo). Without --db an SQLite demo
// database in a scratch folder stands in, which says little about several servers.

#include "data/testeprodfailover.h"
#include "host/base/hostconfig.h"
#include "host/net/netconnection.h"
#include "wire/changepacket.h"
#include "wire/fieldlists.h"
#include "wire/packet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

namespace {

// Client indexes 0 to 63 become the test numbers 0000000001 to 0000000064, so no two clients save
// the same test.
constexpr int Clients = 64;

QString binary(const char *name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(name));
}

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "bench_server_sidebyside: %s\n", qPrintable(message));
    std::exit(1);
}

class ServerRun
{
public:
    explicit ServerRun(const QString &db)
    {
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(binary("krd-appserver"), {"--db", db, "--listen", "127.0.0.1:0"});
        if (!m_process.waitForStarted() || !m_process.waitForReadyRead(30000))
            fail(QStringLiteral("krd-appserver não iniciou"));
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        m_port = line.mid(line.lastIndexOf(u':') + 1).toInt();
    }
    ~ServerRun()
    {
        // SIGTERM first, SIGKILL after 10 s without an exit. The last wait collects the process
        // after a forced kill and returns at once when it has already ended.
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished();
    }
    int port() const { return m_port; }
    // SIGKILL, so the server cannot finish its open calls or say goodbye. It does not wait; the
    // destructor collects the process.
    void kill() { m_process.kill(); }

private:
    QProcess m_process;
    int m_port = 0;
};

// Used for one client and for the sum of a run. Each client thread writes only its own, and
// runPhase reads it after that thread has ended, so no lock is needed. Only the sum has its
// seconds set.
struct Figures
{
    qint64 calls = 0;
    qint64 lost = 0;
    QList<double> latencies; // ms
    QList<double> moveOver;  // ms, from the kill to the client's next answer
    double seconds = 0;
};

// One client: its own test, read with its details and saved again and again.
class Client : public QThread
{
public:
    Client(int index, int servers, qint64 durationMs, std::atomic<qint64> *killedAt,
           const QElapsedTimer *clock)
        : m_index(index), m_servers(servers), m_durationMs(durationMs), m_killedAt(killedAt),
          m_clock(clock)
    {}

    Figures figures;

protected:
    void run() override
    {
        // Created inside run() so that the connection belongs to this thread and not to the one
        // that built the Client.
        host::TNetConnection net;
        net.setServerName(QStringLiteral("KRD00900.rdmTesteProd"));
        net.setBeforeConnect([](host::TNetConnection &n) { n.useConfiguredServer(); });
        net.setFailover(data::testeProdFailover());
        const QString number = QString::number(m_index + 1).rightJustified(10, u'0');
        // The fourth argument narrows the list to this client's own test.
        const QCborArray byNumber{"0", "ZZZZZZZZZZ", "", number, 0, 99999, ""};
        QCborArray row;
        try {
            // Spread over the servers: each client starts on its own one.
            net.call(QStringLiteral("GetParamPZN"), {});
        } catch (const host::Error &) {
        }
        // With 4 servers, client 0 moves zero times and client 7 moves 3 times (7 % 4), which
        // shares the 64 clients out as 16 to a server. The call before this and the moves stay
        // outside the loop, so they enter no figure.
        for (int i = 0; i < m_index % m_servers; ++i)
            net.moveToNextServer();
        bool waitingMove = false;
        for (int step = 0; m_clock->elapsed() < m_durationMs; ++step) {
            // Read once per step, before the call. A call already under way when the server is
            // killed still sees 0 here, so the move is timed at the end of the step after it. With
            // the kill at 3000 ms and that next step ending at 3045 ms, 45 ms is recorded.
            const qint64 killed = m_killedAt->load();
            if (killed > 0 && !waitingMove && figures.moveOver.isEmpty())
                waitingMove = true;
            const qint64 start = m_clock->elapsed();
            try {
                // A cycle of five: read the test, read its three details, save it. The save at
                // step 4 therefore uses the row read at step 0, the one at step 9 the row of step
                // 5.
                switch (step % 5) {
                case 0: {
                    const wire::Packet packet = wire::decodePacket(
                        net.call(QStringLiteral("GetTesteProd"), byNumber).packet());
                    if (!packet.rows.isEmpty())
                        row = packet.rows.first();
                    break;
                }
                case 1:
                    net.call(QStringLiteral("GetObservacao"), {number});
                    break;
                case 2:
                    net.call(QStringLiteral("GetTipoPrato"), {number});
                    break;
                case 3:
                    net.call(QStringLiteral("GetMarcTest"), {number});
                    break;
                default:
                    if (!row.isEmpty())
                        save(net, row, step);
                    break;
                }
                ++figures.calls;
            } catch (const host::Error &) {
                ++figures.lost;
            }
            const qint64 end = m_clock->elapsed();
            // Steps that threw are timed too, so the time spent on a lost call weighs on the
            // percentile.
            figures.latencies.append(double(end - start));
            if (waitingMove && killed > 0 && end > killed) {
                // The first answer after the kill: for clients of the killed server, the move.
                if (net.address() != m_firstAddress)
                    figures.moveOver.append(double(end - killed));
                waitingMove = false;
            }
            if (step == 0)
                m_firstAddress = net.address();
        }
    }

private:
    // Sends the row as last known together with the changed one, as an update. The step number in
    // the text ("Carga 4", "Carga 9") makes each save a real change. On success `row` becomes the
    // saved version, so a later update starts from what was stored; on an error answer it is
    // emptied, and no save is sent until a read fills it again.
    void save(host::TNetConnection &net, QCborArray &row, int step)
    {
        const wire::FieldList fields = wire::testeProdFields();
        const qsizetype at = wire::fieldIndex(fields, u"NMRESPTESTE");
        QCborArray changed = row;
        changed[at] = QStringLiteral("Carga %1").arg(step);
        wire::ChangePacket packet{fields, {{wire::Change::Op::Update, row, changed}}};
        const host::CallResult result =
            net.call(QStringLiteral("GravaTesteProd"), {wire::toCbor(packet), "N"});
        if (result.isError()) {
            ++figures.lost;
            row = QCborArray(); // read again
            return;
        }
        row = changed;
    }

    int m_index;
    int m_servers;
    qint64 m_durationMs;
    std::atomic<qint64> *m_killedAt;
    const QElapsedTimer *m_clock;
    QString m_firstAddress;
};

// Runs one measurement from fresh servers to summed figures. The servers must be up before their
// addresses go into the shared configuration, and that must be complete before the first client
// thread starts. `killedAt` and `clock` are declared before the clients, which keep pointers to
// them.
Figures runPhase(const QString &db, int servers, qint64 durationMs, bool killOne)
{
    std::vector<std::unique_ptr<ServerRun>> running;
    QStringList addresses;
    for (int i = 0; i < servers; ++i) {
        running.push_back(std::make_unique<ServerRun>(db));
        addresses << QStringLiteral("127.0.0.1:%1").arg(running.back()->port());
    }
    host::hostConfig().webUrl = addresses.join(u',');
    std::atomic<qint64> killedAt = 0;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < Clients; ++i) {
        clients.push_back(std::make_unique<Client>(i, servers, durationMs, &killedAt, &clock));
        clients.back()->start();
    }
    if (killOne) {
        QThread::msleep(ulong(durationMs / 2));
        running.front()->kill();
        // Set after the kill, and 0 until then, which the clients take as no kill yet.
        killedAt = clock.elapsed();
    }
    Figures total;
    for (auto &client : clients) {
        client->wait();
        total.calls += client->figures.calls;
        total.lost += client->figures.lost;
        total.latencies += client->figures.latencies;
        total.moveOver += client->figures.moveOver;
    }
    // Taken once the last client has ended, so the rate also covers the time of calls that ran
    // past the planned duration.
    total.seconds = double(clock.elapsed()) / 1000.0;
    return total;
}

// Sorts its own copy and picks by rank: of 1000 values, 0.99 takes index 990. The cap at the last
// index is what makes 1.0 give the maximum; an empty list gives 0.
double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(qMin(values.size() - 1, qsizetype(p * double(values.size()))));
}

} // namespace

int main(int argc, char *argv[])
{
    // Must exist before binary() is called, which asks it for the program's folder.
    QCoreApplication app(argc, argv);
    // Each move over is logged by the connection; the figures say it all here.
    QLoggingCategory::setFilterRules(QStringLiteral("default.info=false"));
    const QStringList arguments = app.arguments();
    QTemporaryDir scratch;
    QString db;
    const qsizetype at = arguments.indexOf(QStringLiteral("--db"));
    if (at >= 0 && at + 1 < arguments.size())
        db = arguments.at(at + 1);
    else
        db = QStringLiteral("sqlite:") + scratch.filePath(QStringLiteral("demo.db"));
    const qsizetype sec = arguments.indexOf(QStringLiteral("--seconds"));
    const qint64 durationMs =
        (sec >= 0 && sec + 1 < arguments.size() ? arguments.at(sec + 1).toInt() : 6) * 1000;
    QProcess tool;
    tool.start(binary("krd-dbtool"), {"demo", "--db", db});
    if (!tool.waitForFinished(300000) || tool.exitCode() != 0)
        fail(QString::fromUtf8(tool.readAllStandardError()));
    host::hostConfig().userName = QStringLiteral("bench");

    // Only what follows the last @ of the database URL is printed, which keeps the user part out
    // of the output; a URL without @ is printed whole.
    std::printf("%d clients of mixed calls (a test, its three details, a save of it), %lld s per "
                "run, database %s\n",
                Clients, durationMs / 1000, qPrintable(db.section(u'@', -1)));
    std::printf("  servers   calls/s   p99 ms   lost\n");
    double single = 0;
    // The run with 1 server must come first, since its rate is the divisor of every ratio.
    for (const int servers : {1, 2, 4}) {
        const Figures f = runPhase(db, servers, durationMs, false);
        const double rate = double(f.calls) / f.seconds;
        if (servers == 1)
            single = rate;
        std::printf("  %7d %9.0f %8.1f %6lld   ratio to 1 server: %.2f\n", servers, rate,
                    percentile(f.latencies, 0.99), f.lost, rate / single);
    }
    const Figures killed = runPhase(db, 2, durationMs, true);
    std::printf("2 servers, one killed midway: %.0f calls/s, p99 %.1f ms, calls lost: %lld; "
                "move-over of its %lld clients: median %.0f ms, max %.0f ms\n",
                double(killed.calls) / killed.seconds, percentile(killed.latencies, 0.99),
                killed.lost, qint64(killed.moveOver.size()), percentile(killed.moveOver, 0.5),
                percentile(killed.moveOver, 1.0));
    // The exit status depends on the run with the kill alone: one lost call there gives 1, while
    // losses in the earlier runs only show in the table.
    return killed.lost == 0 ? 0 : 1;
}
