// GetTesteProd answering 100,000 of a million tests. First the host's peak memory over the answer
// against its size. Then end to end (the call over the socket, the packet written by the server,
// decoded and loaded into cdsTesteProd, a data::ClientDataSet) against two floors run here on the
// same SQL: the engine's own interface reading every cell (SQLite C API, libpq; Firebird has only
// Qt SQL) and Qt SQL reading every value. Then the same rows asked with 10,000 listed brands
// against the five; ten listed test numbers; N clients pulling the list at once against one after
// another. Every ratio is per round, printed as min / median / max.
//
//   bench_server_list [--db URL] [--clients N]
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

server::TesteProdFilter filter()
{
    server::TesteProdFilter filter;
    filter.firstProduct = QStringLiteral("0");
    filter.lastProduct = QStringLiteral("ZZZZZZZZZZ");
    filter.brands = Brands.split(u',');
    filter.lastDay = server::TesteProdFilter::OpenEnd;
    return filter;
}

QCborArray listArgs(const QString &brands, const QString &numbers = {})
{
    return {"0", "ZZZZZZZZZZ", brands, numbers, 0, 99999, ""};
}

// The server's own query, run here inside a transaction with the brands listed.
template <typename Read> qint64 direct(server::Database &db, Read read)
{
    server::Transaction transaction(db.connection(), server::Transaction::Mode::Read);
    server::CodeListTable::fill(db, server::CodeListTable::Brands, *filter().brands);
    const qint64 rows = read(server::TesteProdQuery::sql(db.dialect(), filter()),
                             server::TesteProdQuery::values(db.dialect(), filter()));
    transaction.commit();
    return rows;
}

qint64 qtSql(server::Database &db)
{
    return direct(db, [&](const QString &sql, const QVariantList &values) {
        QSqlQuery query = db.run(sql, values);
        const int columns = query.record().count();
        qint64 rows = 0;
        while (query.next()) {
            for (int i = 0; i < columns; ++i)
                (void)query.value(i);
            ++rows;
        }
        return rows;
    });
}

qint64 raw(server::Database &db)
{
    if (!bench::hasRawLoop(db))
        return qtSql(db);
    return direct(db, [&](const QString &sql, const QVariantList &values) {
        return bench::rawLoop(db, sql, values, wire::testeProdFields());
    });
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

// N calls one after another on one connection, then N clients at once; the answers are taken
// off the socket but not loaded, so that the figures are the server's.
void manyClients(quint16 port, int clients)
{
    const QCborArray args = listArgs(Brands);
    const auto pull = [&](bench::Client &client) {
        if (!client.call(QStringLiteral("GetTesteProd"), args).ok)
            bench::fail(QStringLiteral("a list call failed"));
    };
    QList<double> serialMs, parallelMs;
    for (int round = 0; round < 2; ++round) {
        bench::Client one(port);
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
    std::printf("%d lists, one after another against %d clients at once\n", clients, clients);
    bench::printTimes("one after another:", serialMs);
    bench::printTimes("at once:", parallelMs);
    bench::printRatio("speed at once / one after another", bench::ratios(serialMs, parallelMs),
                      ">= 4 (SQLite, Firebird); PostgreSQL: keep");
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
        manyClients(server.port(), option(app.arguments(), QStringLiteral("--clients"), 32));

    return 0;
}
