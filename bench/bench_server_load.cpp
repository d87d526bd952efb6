// Thirty-two clients at once, each doing filter and save round trips for ten seconds against a
// real krd-appserver on the generated database: GetTesteProd of its own ten tests, then
// GravaTesteProd of a change to one of them (optimistic, from the values just read). Prints the
// calls per second, the latencies, the errors, and the lost updates found afterwards (a test whose
// stored value is not the last one its client saved). Goal: no errors, no lost updates, and on
// every engine (Firebird too) at least 500 calls per second. PostgreSQL is vacuumed and analysed
// first.
//
//   bench_server_load [--db URL] [--clients N] [--seconds S]

#include "bench_server_common.h"
#include "server/appserver/database.h"
#include "wire/changepacket.h"
#include "wire/fieldlists.h"
#include "wire/packet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int TestsPerClient = 10;

QString number(qint64 n)
{
    return QString::number(n).rightJustified(10, u'0');
}

struct ClientResult
{
    QList<double> latencies; // ms, every call
    int errors = 0;
    QString firstError;
    QHash<QString, QString> lastSaved; // test → the value its last successful save wrote
};

int option(const QStringList &arguments, const QString &name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1).toInt() : fallback;
}

void run(quint16 port, int index, double seconds, ClientResult &result)
{
    bench::Client client(port);
    QStringList mine;
    for (int i = 0; i < TestsPerClient; ++i)
        mine.append(number(qint64(index) * 1000 + 7 + i * 37));
    const QCborArray filter{"0", "ZZZZZZZZZZ", "", mine.join(u','), 0, 99999, ""};
    const wire::FieldList fields = wire::testeProdFields();
    const qsizetype person = wire::fieldIndex(fields, u"NMRESPTESTE");
    QElapsedTimer clock;
    clock.start();
    const auto timed = [&](const QString &method, const QCborArray &args) {
        QElapsedTimer timer;
        timer.start();
        wire::Reply reply = client.call(method, args);
        result.latencies.append(timer.nsecsElapsed() / 1e6);
        if (!reply.ok) {
            if (result.errors++ == 0)
                result.firstError =
                    QStringLiteral("%1: %2 %3").arg(method, reply.errorCode, reply.errorMessage);
        }
        return reply;
    };
    for (int round = 0; clock.elapsed() < seconds * 1000; ++round) {
        const wire::Reply list = timed(QStringLiteral("GetTesteProd"), filter);
        if (!list.ok)
            continue;
        const wire::Packet packet = wire::decodePacket(list.result);
        if (packet.rows.size() != TestsPerClient) {
            if (result.errors++ == 0)
                result.firstError = QStringLiteral("list of %1 rows").arg(packet.rows.size());
            continue;
        }
        const QCborArray old = packet.rows.at(round % TestsPerClient);
        QCborArray changed = old;
        const QString value = QStringLiteral("c%1 r%2").arg(index).arg(round);
        changed[person] = value;
        const wire::ChangePacket changes{fields, {{wire::Change::Op::Update, old, changed}}};
        if (timed(QStringLiteral("GravaTesteProd"), {wire::toCbor(changes), "N"}).ok)
            result.lastSaved.insert(old.at(0).toString(), value);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int clients = option(arguments, "--clients", 32);
    const double seconds = option(arguments, "--seconds", 10);
    const wire::DatabaseUrl url =
        bench::scratchCopy(bench::databaseFromArguments(arguments), "load.db");
    if (url.kind == wire::DatabaseUrl::Kind::PostgreSql) {
        // Dead rows that earlier runs left behind would halve the figures.
        server::Database db(url, QStringLiteral("vacuum"));
        db.execute(QStringLiteral("VACUUM ANALYZE"));
    }
    bench::Server server(url);

    std::vector<ClientResult> results(clients);
    std::vector<std::thread> threads;
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < clients; ++i)
        threads.emplace_back(run, server.port(), i, seconds, std::ref(results[i]));
    for (std::thread &thread : threads)
        thread.join();
    const double elapsed = wall.nsecsElapsed() / 1e9;

    QList<double> latencies;
    int errors = 0;
    QString firstError;
    for (const ClientResult &result : results) {
        latencies += result.latencies;
        errors += result.errors;
        if (firstError.isEmpty())
            firstError = result.firstError;
    }
    // Lost updates: what is stored against what each client last saved.
    server::Database db(url, QStringLiteral("check"));
    int lost = 0;
    int checked = 0;
    for (const ClientResult &result : results) {
        for (auto it = result.lastSaved.constBegin(); it != result.lastSaved.constEnd(); ++it) {
            QSqlQuery query =
                db.run("SELECT NMRESPTESTE FROM TESTEPROD WHERE NRTESTEPROD = ?", {it.key()});
            ++checked;
            if (!query.next() || query.value(0).toString() != it.value())
                ++lost;
        }
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double share) {
        return latencies.isEmpty() ? 0 : latencies.at(qsizetype(share * (latencies.size() - 1)));
    };
    std::printf("%d clients, filter and save round trips for %.1f s, %s\n", clients, elapsed,
                qPrintable(wire::kindName(url.kind)));
    std::printf("  calls: %lld, %.0f calls per second\n", qlonglong(latencies.size()),
                latencies.size() / elapsed);
    std::printf("  latency: median %.1f ms, 99th percentile %.1f ms, worst %.1f ms\n", at(0.5),
                at(0.99), latencies.isEmpty() ? 0 : latencies.last());
    std::printf("  errors: %d%s%s\n", errors,
                firstError.isEmpty() ? "" : " — first: ", qPrintable(firstError));
    std::printf("  lost updates: %d of %d tests checked\n", lost, checked);
    return errors == 0 && lost == 0 ? 0 : 1;
}
