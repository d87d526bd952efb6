// GetTesteProd answering 100,000 of a million tests. First the host's peak memory over the answer
// against its size. Then end to end (the call over the socket, the packet written by the server,
// decoded and loaded into cdsTesteProd, a data::ClientDataSet) against two floors run here on the
// same SQL: the engine's own interface reading every cell (SQLite C API, libpq; Firebird has only
// Qt SQL) and Qt SQL reading every value. Then the same rows asked with 10,000 listed brands
// against the five; ten listed test numbers; N clients pulling the list at once against one after
// another. Every ratio is per round, printed as min / median / max.
//
//   bench_server_list [--db URL] [--clients N] [--rounds N] [--brands 1-5]
//   (--rounds and --brands: of the many clients; 5 rounds, 5 brands unless given)
//                     [--only list|brands|numbers|brand|clients|memory]
//   (default: the generated SQLite database, 32 clients, every part)

#include "bench_rawlist.h"
#include "bench_server_common.h"
#include "data/clientdataset.h"
#include "data/testeprod.h"
#include "host/net/netconnection.h"
#include "server/appserver/codelisttable.h"
#include "server/appserver/database.h"
#include "server/appserver/testeprodquery.h"
#include "server/appserver/testlist.h"
#include "server/storage/transaction.h"
#include "wire/fieldlists.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <latch>
#include <malloc.h>
#include <thread>

namespace {

const QString Brands = QStringLiteral("00001,00002,00003,00004,00005");
constexpr int Rounds = 5;

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The first BRANDS of the five.
QString brandList(int brands = 5)
{
    return Brands.left(6 * brands - 1);
}

server::TesteProdFilter filter(int brands = 5)
{
    server::TesteProdFilter filter;
    filter.firstProduct = QStringLiteral("0");
    filter.lastProduct = QStringLiteral("ZZZZZZZZZZ");
    filter.brands = brandList(brands).split(u',');
    filter.lastDay = server::TesteProdFilter::OpenEnd;
    return filter;
}

QCborArray listArgs(const QString &brands, const QString &numbers = {})
{
    return {"0", "ZZZZZZZZZZ", brands, numbers, 0, 99999, ""};
}

// The server's own query, run here inside a transaction with the brands listed.
template <typename Read> qint64 direct(server::Database &db, Read read, int brands)
{
    const server::TesteProdFilter listed = filter(brands);
    server::Transaction transaction(db.connection(), server::Transaction::Mode::Read);
    server::CodeListTable::fill(db, server::CodeListTable::Brands, *listed.brands);
    const qint64 rows = read(server::TesteProdQuery::sql(db.dialect(), listed),
                             server::TesteProdQuery::values(db.dialect(), listed));
    transaction.commit();
    return rows;
}

qint64 qtSql(server::Database &db, int brands = 5)
{
    return direct(
        db,
        [&](const QString &sql, const QVariantList &values) {
            QSqlQuery query = db.run(sql, values);
            const int columns = query.record().count();
            qint64 rows = 0;
            while (query.next()) {
                for (int i = 0; i < columns; ++i)
                    (void)query.value(i);
                ++rows;
            }
            return rows;
        },
        brands);
}

qint64 raw(server::Database &db, int brands = 5)
{
    if (!bench::hasRawLoop(db))
        return qtSql(db, brands);
    return direct(
        db,
        [&](const QString &sql, const QVariantList &values) {
            return bench::rawLoop(db, sql, values, wire::testeProdFields());
        },
        brands);
}

// The server's own handler, here in this process: the same query written into a packet.
qint64 handler(server::Database &db)
{
    server::Session session;
    server::CallContext context{db, session};
    return server::TestList::run(context, filter()).size();
}

// One call, decoded and loaded; the rows loaded.
qint64 endToEnd(bench::Client &client, const QCborArray &args)
{
    const wire::Reply reply = client.call(QStringLiteral("GetTesteProd"), args);
    if (!reply.ok)
        bench::fail(reply.errorMessage);
    data::ClientDataSet cdsTesteProd;
    data::declareTesteProd(cdsTesteProd);
    cdsTesteProd.loadPacket(reply.result);
    return cdsTesteProd.recordCount();
}

void mainList(server::Database &db, bench::Client &client)
{
    QList<double> rawMs, qtMs, handlerMs, totalMs;
    qint64 rows = 0;
    qint64 bytes = 0;
    for (int round = 0; round < Rounds + 1; ++round) {
        QElapsedTimer timer;
        timer.start();
        rows = raw(db);
        const double rawTime = msSince(timer);
        timer.restart();
        if (qtSql(db) != rows)
            bench::fail(QStringLiteral("Qt SQL and the raw loop read different rows"));
        const double qtTime = msSince(timer);
        timer.restart();
        bytes = handler(db);
        const double handlerTime = msSince(timer);
        timer.restart();
        const qint64 loaded = endToEnd(client, listArgs(Brands));
        const double total = msSince(timer);
        if (loaded != rows)
            bench::fail(QStringLiteral("%1 rows loaded, %2 selected").arg(loaded).arg(rows));
        if (round == 0)
            continue; // warming up: caches, prepared statements, the server's connection
        rawMs.append(rawTime);
        qtMs.append(qtTime);
        handlerMs.append(handlerTime);
        totalMs.append(total);
    }
    std::printf("GetTesteProd, %s, %lld of a million tests, packet %.1f MB (%.0f bytes per row)\n",
                qPrintable(wire::kindName(db.dialect().kind())), rows, bytes / 1e6,
                double(bytes) / rows);
    bench::printTimesHeader();
    const QString rawName = QStringLiteral("raw loop here (%1):").arg(bench::rawLoopName(db));
    bench::printTimes(qPrintable(rawName), rawMs);
    bench::printTimes("same SQL through Qt SQL here:", qtMs);
    bench::printTimes("the server's handler here (packet):", handlerMs);
    bench::printTimes("end to end (call, decode, load):", totalMs);
    bench::printRatio("end to end / raw loop", bench::ratios(totalMs, rawMs), "<= 1.3");
    std::printf("  (of medians: %.2f)\n", bench::median(totalMs) / bench::median(rawMs));
    bench::printRatio("end to end / Qt SQL", bench::ratios(totalMs, qtMs), "<= 1.5");
}

// The same rows asked with 10,000 listed brands (the five and 9,995 without tests).
void longBrandList(bench::Client &client)
{
    QStringList codes = Brands.split(u',');
    for (int i = 0; codes.size() < 10000; ++i)
        codes.append(QString::number(90000 + i % 9999).rightJustified(5, u'0'));
    codes.removeDuplicates();
    const QString many = codes.join(u',');
    QList<double> fiveMs, manyMs;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        const qint64 few = endToEnd(client, listArgs(Brands));
        fiveMs.append(msSince(timer));
        timer.restart();
        if (endToEnd(client, listArgs(many)) != few)
            bench::fail(QStringLiteral("the long brand list found other rows"));
        manyMs.append(msSince(timer));
    }
    std::printf("%lld listed brands, same rows as the five\n", qlonglong(codes.size()));
    bench::printTimes("five brands, end to end:", fiveMs);
    bench::printTimes("10,000 brands, end to end:", manyMs);
    bench::printRatio("10,000 brands / 5 brands", bench::ratios(manyMs, fiveMs), "<= 2");
}

// One listed brand (a fifth of the rows) against the five, end to end: the list must cost what its
// rows cost, not what the million tests cost.
void oneBrand(bench::Client &client)
{
    QList<double> oneMs, fiveMs;
    qint64 one = 0;
    qint64 five = 0;
    for (int round = 0; round < Rounds + 1; ++round) {
        QElapsedTimer timer;
        timer.start();
        one = endToEnd(client, listArgs(Brands.left(5)));
        const double oneTime = msSince(timer);
        timer.restart();
        five = endToEnd(client, listArgs(Brands));
        if (round == 0)
            continue;
        fiveMs.append(msSince(timer));
        oneMs.append(oneTime);
    }
    std::printf("one listed brand (%lld rows) against five (%lld rows)\n", one, five);
    bench::printTimes("one brand, end to end:", oneMs);
    bench::printTimes("five brands, end to end:", fiveMs);
    bench::printRatio("one brand / five brands", bench::ratios(oneMs, fiveMs), "0.25");
}

void tenNumbers(bench::Client &client)
{
    QStringList numbers;
    for (int i = 0; i < 10; ++i)
        numbers.append(QString::number(7 + i * 99991).rightJustified(10, u'0'));
    QList<double> ms;
    for (int round = 0; round < 11; ++round) {
        QElapsedTimer timer;
        timer.start();
        const qint64 rows = endToEnd(client, listArgs({}, numbers.join(u',')));
        if (round > 0)
            ms.append(msSince(timer));
        if (rows != numbers.size())
            bench::fail(QStringLiteral("%1 of 10 listed tests found").arg(rows));
    }
    bench::printTimes("ten listed test numbers, end to end:", ms);
}

// What this machine gives at the moment (it is shared): N threads of pure arithmetic, each as long
// as about one list, one after another, then at once. No engine does better than this speed-up.
std::pair<double, double> manyLoops(int clients, double msEach)
{
    const auto spin = [](quint64 seed) {
        quint64 x = seed;
        for (quint64 i = 0; i < 1'000'000; ++i)
            x = x * 6364136223846793005ULL + i;
        return x;
    };
    std::atomic<quint64> sink = 0;
    QElapsedTimer calibrate;
    calibrate.start();
    for (int i = 0; i < 20; ++i)
        sink += spin(sink);
    const double msPerSpin = std::max(calibrate.nsecsElapsed() / 1e6 / 20, 0.001);
    const int spins = std::max(1, int(msEach / msPerSpin));
    const auto work = [&] {
        quint64 x = sink;
        for (int i = 0; i < spins; ++i)
            x = spin(x);
        sink += x;
    };
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < clients; ++i)
        work();
    const double serial = msSince(timer);
    std::latch go(1);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&] {
            go.wait();
            work();
        });
    timer.restart();
    go.count_down();
    for (std::thread &thread : threads)
        thread.join();
    return {serial, msSince(timer)};
}

// The floor of many clients: the same read straight from the engine (raw(), each thread on a
// connection of its own, opened before the clock starts), N one after another, then N at once.
// Its speed-up is what the engine and this machine allow at the moment; the server's is judged
// against it.
std::pair<double, double> manyDirect(const wire::DatabaseUrl &url, int clients, int brands)
{
    QElapsedTimer timer;
    {
        server::Database one(url, QStringLiteral("serial"));
        (void)raw(one, brands); // opens the connection
        timer.start();
        for (int i = 0; i < clients; ++i)
            (void)raw(one, brands);
    }
    const double serial = msSince(timer);
    std::latch connected(clients + 1);
    std::latch go(1);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&, i] {
            server::Database mine(url, QStringLiteral("parallel%1").arg(i));
            (void)mine.connection();
            connected.count_down();
            go.wait();
            (void)raw(mine, brands);
        });
    }
    connected.arrive_and_wait();
    timer.restart();
    go.count_down();
    for (std::thread &thread : threads)
        thread.join();
    return {serial, msSince(timer)};
}

// N calls one after another on one connection, then N clients at once; the answers are taken
// off the socket but not loaded, so that the figures are the server's. Each round also measures
// the floor above.
void manyClients(const wire::DatabaseUrl &url, quint16 port, int clients, int rounds, int brands)
{
    const QCborArray args = listArgs(brandList(brands));
    const auto pull = [&](bench::Client &client) {
        if (!client.call(QStringLiteral("GetTesteProd"), args).ok)
            bench::fail(QStringLiteral("a list call failed"));
    };
    QList<double> serialMs, parallelMs, directSerialMs, directParallelMs, loopSerialMs,
        loopParallelMs;
    for (int round = 0; round < rounds; ++round) {
        const auto [directSerial, directParallel] = manyDirect(url, clients, brands);
        directSerialMs.append(directSerial);
        directParallelMs.append(directParallel);
        // As long as the lists together, a quarter of that for the loops.
        const auto [loopSerial, loopParallel] = manyLoops(clients, directSerial / clients / 4);
        loopSerialMs.append(loopSerial);
        loopParallelMs.append(loopParallel);
        bench::Client one(port);
        pull(one); // the server's connection for this client
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < clients; ++i)
            pull(one);
        serialMs.append(msSince(timer));
        // Each client is made in its own thread (a socket belongs to the thread that made it);
        // the clock starts once all are connected.
        std::latch connected(clients + 1);
        std::latch go(1);
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i) {
            threads.emplace_back([&] {
                bench::Client mine(port);
                connected.count_down();
                go.wait();
                pull(mine);
            });
        }
        connected.arrive_and_wait();
        timer.restart();
        go.count_down();
        for (std::thread &thread : threads)
            thread.join();
        parallelMs.append(msSince(timer));
    }
    std::printf("%d lists of %d listed brands, one after another against %d clients at once\n",
                clients, brands, clients);
    bench::printTimesHeader();
    bench::printTimes("server, one after another:", serialMs);
    bench::printTimes("server, at once:", parallelMs);
    bench::printTimes("engine here, one after another:", directSerialMs);
    bench::printTimes("engine here, at once:", directParallelMs);
    bench::printTimes("arithmetic loops, one after another:", loopSerialMs);
    bench::printTimes("arithmetic loops, at once:", loopParallelMs);
    const QList<double> speed = bench::ratios(serialMs, parallelMs);
    const QList<double> floorSpeed = bench::ratios(directSerialMs, directParallelMs);
    bench::printRatio("server: speed at once / one after another", speed,
                      ">= 4 (SQLite, Firebird); PostgreSQL: keep");
    bench::printRatio("engine here: speed at once / one after another", floorSpeed, "-");
    const QList<double> machineSpeed = bench::ratios(loopSerialMs, loopParallelMs);
    bench::printRatio("this machine now: arithmetic loops at once / one after another",
                      machineSpeed, "-");
    bench::printRatio("server's speed-up / the engine's", bench::ratios(speed, floorSpeed),
                      ">= 0.8");
    bench::printRatio("server's speed-up / the machine's", bench::ratios(speed, machineSpeed), "-");
}

// The host's own connection: its peak memory from the call until the result is in hand.
void hostMemory(quint16 port)
{
    // Big blocks always from the system and back to it when freed: otherwise the allocator
    // keeps the first answer's room in its heap, and later rounds would measure nothing.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    host::TNetConnection net;
    net.setServerName(QStringLiteral("KRD00900.rdmTesteProd"));
    net.setHost(QStringLiteral("127.0.0.1"));
    net.setPort(port);
    net.setUserName(QStringLiteral("bench"));
    const auto call = [&] { return net.call(QStringLiteral("GetTesteProd"), listArgs(Brands)); };
    (void)call(); // warming up: the connection, the allocator's arenas
    QList<double> peaks, kept;
    qint64 bytes = 0;
    for (int round = 0; round < 3; ++round) {
        const qint64 before = bench::residentBytes();
        bench::resetPeakResident();
        {
            const host::CallResult result = call();
            bytes = result.cbor().size();
        }
        peaks.append(double(bench::peakResidentBytes() - before) / double(bytes));
        kept.append(double(bench::residentBytes() - before) / double(bytes));
    }
    std::printf("host connection: answer of %.1f MB\n", bytes / 1e6);
    bench::printRatio("host peak memory over the call / packet bytes", peaks, "<= 2");
    bench::printRatio("host memory kept once the result is gone / packet bytes", kept, "0");
}

int option(const QStringList &arguments, const QString &name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    server::Database::prepareProcess();
    const wire::DatabaseUrl url = bench::databaseFromArguments(app.arguments());
    server::Database db(url, QStringLiteral("direct"));
    bench::Server server(url);
    bench::Client client(server.port());
    const qsizetype only = app.arguments().indexOf(QStringLiteral("--only"));
    const QString part = only >= 0 ? app.arguments().value(only + 1) : QString();
    const auto runs = [&](const char *name) { return part.isEmpty() || part == name; };
    if (runs("memory")) // first, before other parts leave their room in the allocator
        hostMemory(server.port());
    if (runs("list"))
        mainList(db, client);
    if (runs("brands"))
        longBrandList(client);
    if (runs("numbers"))
        tenNumbers(client);
    if (runs("brand"))
        oneBrand(client);
    if (runs("clients"))
        manyClients(url, server.port(), option(app.arguments(), QStringLiteral("--clients"), 32),
                    option(app.arguments(), QStringLiteral("--rounds"), Rounds),
                    std::clamp(option(app.arguments(), QStringLiteral("--brands"), 5), 1, 5));

    return 0;
}
