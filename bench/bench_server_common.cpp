/*
 * Sets up and measures server benchmarks: it finds or generates a database, runs krd-appserver on
 * it as a child process, and talks to it over a local TCP socket. A Server must exist first,
 * because its port is read from the process's first output line and is what a Client connects to.
 * A Client greets once, then sends one call at a time and blocks until a whole frame has come
 * back. The remaining functions turn lists of timings into printed spreads and ratios, and read
 * this process's memory from /proc. A setup or transport failure ends the whole process through
 * fail().
 */
#include "bench_server_common.h"

#include "server/storage/generator.h"
#include "wire/databaseerror.h"
#include "wire/frame.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

namespace bench {

void fail(const QString &message)
{
    std::fprintf(stderr, "bench: %s\n", qPrintable(message));
    std::exit(1);
}

// Needs a live QCoreApplication, since the default folder is found from the executable's path. A
// --db given last, with no value after it, falls through to the generated database.
wire::DatabaseUrl databaseFromArguments(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--db"));
    if (at >= 0 && at + 1 < arguments.size())
        return wire::DatabaseUrl::parse(arguments.at(at + 1));
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("../bench-data");
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("million.db"));
    const wire::DatabaseUrl url = wire::DatabaseUrl::parse(QStringLiteral("sqlite:") + path);
    if (!QFileInfo::exists(path)) {
        std::printf("generating a million tests in %s ...\n", qPrintable(path));
        std::fflush(stdout);
        try {
            {
                // The inner block destroys the handle before removeDatabase() runs; Qt warns that
                // a connection is still in use if a QSqlDatabase for it is alive.
                QSqlDatabase db = wire::openDatabase(url, QStringLiteral("generate"), {},
                                                     wire::OpenMode::CreateMissing);
                server::Generator::run(db, {});
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("generate"));
        } catch (const wire::DatabaseError &error) {
            // A half-generated file must not stay: the next run tests only that the file exists
            // and would take it as complete.
            QFile::remove(path);
            fail(error.message());
        }
    }
    return url;
}

wire::DatabaseUrl scratchCopy(const wire::DatabaseUrl &url, const QString &name)
{
    if (url.kind != wire::DatabaseUrl::Kind::Sqlite)
        return url;
    wire::DatabaseUrl copy = url;
    copy.database = QFileInfo(url.database).absoluteDir().filePath(name);
    // QFile::copy() refuses to overwrite, so an earlier copy has to go first. Its -wal and -shm
    // files go too, as SQLite would otherwise find them beside a database they don't belong to.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(copy.database + suffix);
    if (!QFile::copy(url.database, copy.database))
        fail(QStringLiteral("could not copy %1").arg(url.database));
    return copy;
}

Server::Server(const wire::DatabaseUrl &url)
{
    // The server's log (every change, at info level) goes to a file beside the database: it
    // costs what it costs in use, without mixing into the figures.
    const QString log = QFileInfo(url.kind == wire::DatabaseUrl::Kind::Sqlite
                                      ? url.database
                                      : QCoreApplication::applicationFilePath())
                            .absoluteDir()
                            .filePath(QStringLiteral("bench-server.log"));
    m_process.setStandardErrorFile(log);
    // A benchmark that fails leaves by exit(), past this object's destructor: the server goes
    // with it all the same.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Port 0 lets the system pick a free one, so the real port is known only from the line the
    // server prints.
    m_process.start(QDir(QCoreApplication::applicationDirPath()).filePath("krd-appserver"),
                    {"--db", url.toString(), "--listen", "127.0.0.1:0"});
    if (!m_process.waitForStarted(30000))
        fail(QStringLiteral("krd-appserver did not start: ") + m_process.errorString());
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(60000))
            fail(QStringLiteral("krd-appserver printed no ready line"));
    }
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    m_port = quint16(line.mid(line.lastIndexOf(u':') + 1).toUInt());
}

Server::~Server()
{
    m_process.terminate();
    m_process.waitForFinished(30000);
}

Client::Client(quint16 port, const QString &module)
{
    m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!m_socket.waitForConnected(10000))
        fail(QStringLiteral("no connection: ") + m_socket.errorString());
    // Small call frames leave at once instead of being held back to be merged, which would add to
    // the latencies.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    wire::Greeting greeting;
    greeting.module = module;
    greeting.user = QStringLiteral("bench");
    m_socket.write(wire::encodeFrame(wire::encodeGreeting(greeting)));
    if (!wire::decodeGreetingAnswer(readFrame()).ok)
        fail(QStringLiteral("greeting refused"));
}

QByteArray Client::readFrame()
{
    // Frames already buffered are handed out before the socket is touched. Waiting is skipped when
    // bytes are pending, since waitForReadyRead() returns only for new data. The two minutes limit
    // each wait, not the whole answer.
    while (true) {
        if (std::optional<QByteArray> frame = m_reader.next())
            return *frame;
        if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(120000))
            fail(QStringLiteral("no answer: ") + m_socket.errorString());
        m_reader.feed(m_socket.readAll());
    }
}

QByteArray Client::callFrame(const QString &method, const QCborArray &args)
{
    m_socket.write(wire::encodeFrame(wire::encodeCall({++m_id, method, args})));
    m_socket.flush();
    return readFrame();
}

wire::Reply Client::call(const QString &method, const QCborArray &args)
{
    return wire::decodeReply(callFrame(method, args));
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    // An even count takes the upper of the two middle values: 1, 2, 3, 10 gives 3.
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

Spread spread(QList<double> values)
{
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.first(), values.at(values.size() / 2), values.last()};
}

QList<double> ratios(const QList<double> &figures, const QList<double> &floors)
{
    QList<double> out;
    // Rounds are paired by index up to the shorter list; 130 ms over a floor of 100 ms gives 1.3.
    // A floor of zero yields 0 instead of a division by zero.
    for (qsizetype i = 0; i < qMin(figures.size(), floors.size()); ++i)
        out.append(floors.at(i) > 0 ? figures.at(i) / floors.at(i) : 0);
    return out;
}

void printRatio(const char *label, const QList<double> &ratios, const char *goal)
{
    const Spread s = spread(ratios);
    std::printf("ratio %s: min %.2f / median %.2f / max %.2f (goal %s)\n", label, s.min, s.median,
                s.max, goal);
}

void printTimesHeader()
{
    std::printf("  %-44s %8s / %8s / %8s\n", "", "min", "median", "max");
}

void printTimes(const char *label, const QList<double> &ms)
{
    const Spread s = spread(ms);
    std::printf("  %-44s %8.1f / %8.1f / %8.1f ms\n", label, s.min, s.median, s.max);
}

namespace {

qint64 statusField(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The name includes its colon, and the figure is in kB: "VmRSS:   1234 kB" returns 1234 *
        // 1024 = 1263616 bytes.
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

} // namespace

qint64 residentBytes()
{
    return statusField("VmRSS:");
}

qint64 peakResidentBytes()
{
    return statusField("VmHWM:");
}

void resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 sets VmHWM back to the current resident size. The mark never falls by itself, so
    // without this peakResidentBytes() would still report an earlier, higher peak.
    if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
        fail(QStringLiteral("the peak of resident memory cannot be reset here"));
}

} // namespace bench
