// GetTesteProd answering 100,000 of a million tests, end to end (the call over the socket, the
// packet streamed by the server, decoded and loaded into cdsTesteProd, a data::ClientDataSet)
// against the floor of the same SQL run directly through Qt SQL in this process, reading every
// value of every row. Goal: ratio <= 1.5.
//
//   bench_server_list [--db URL]   (default: the generated SQLite database of bench-data/)

#include "bench_server_common.h"
#include "data/clientdataset.h"
#include "data/testeprod.h"
#include "server/appserver/calltransaction.h"
#include "server/appserver/codelisttable.h"
#include "server/appserver/database.h"
#include "server/appserver/testeprodquery.h"
#include "server/appserver/testlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <cstdio>

namespace {

const QString Brands = QStringLiteral("00001,00002,00003,00004,00005");
constexpr int Rounds = 5;

server::TesteProdFilter filter()
{
    server::TesteProdFilter filter;
    filter.firstProduct = QStringLiteral("0");
    filter.lastProduct = QStringLiteral("ZZZZZZZZZZ");
    filter.brands = Brands.split(u',');
    filter.lastDay = server::TesteProdFilter::OpenEnd;
    return filter;
}

// The floor: the server's own query, run here, every value of every row read.
qint64 direct(server::Database &db)
{
    server::CallTransaction transaction(db, server::CallTransaction::Mode::Read);
    server::CodeListTable::fill(db, server::CodeListTable::Brands, *filter().brands);
    qint64 rows = 0;
    {
        QSqlQuery query = db.run(server::TesteProdQuery::sql(db.dialect(), filter()),
                                 server::TesteProdQuery::values(db.dialect(), filter()));
        const int columns = query.record().count();
        while (query.next()) {
            for (int i = 0; i < columns; ++i)
                (void)query.value(i);
            ++rows;
        }
    }
    transaction.commit();
    return rows;
}

// The server's own handler, here in this process: the same query written into a packet.
qint64 handler(server::Database &db)
{
    server::Session session;
    server::CallContext context{db, session};
    return server::TestList::run(context, filter()).size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const wire::DatabaseUrl url = bench::databaseFromArguments(app.arguments());
    server::Database db(url, QStringLiteral("direct"));
    bench::Server server(url);
    bench::Client client(server.port());
    const QCborArray args{"0", "ZZZZZZZZZZ", Brands, "", 0, 99999, ""};

    QList<double> floorMs, packetMs, totalMs, callMs, loadMs, decodeMs;
    qint64 rows = 0;
    qint64 bytes = 0;
    for (int round = 0; round < Rounds + 1; ++round) {
        QElapsedTimer timer;
        timer.start();
        rows = direct(db);
        const double floor = timer.nsecsElapsed() / 1e6;

        timer.restart();
        handler(db);
        const double packet = timer.nsecsElapsed() / 1e6;

        timer.restart();
        const QByteArray frame = client.callFrame(QStringLiteral("GetTesteProd"), args);
        const double call = timer.nsecsElapsed() / 1e6;
        const wire::Reply reply = wire::decodeReply(frame);
        if (!reply.ok)
            bench::fail(reply.errorMessage);
        const double decoded = timer.nsecsElapsed() / 1e6;
        data::ClientDataSet cdsTesteProd;
        data::declareTesteProd(cdsTesteProd);
        cdsTesteProd.loadPacket(reply.result);
        const double total = timer.nsecsElapsed() / 1e6;
        if (cdsTesteProd.recordCount() != rows)
            bench::fail(QStringLiteral("%1 rows loaded, %2 selected")
                            .arg(cdsTesteProd.recordCount())
                            .arg(rows));
        bytes = frame.size();
        if (round == 0)
            continue; // warming up: caches, prepared statements, the server's connection
        floorMs.append(floor);
        packetMs.append(packet);
        totalMs.append(total);
        callMs.append(call);
        loadMs.append(total - call);
        decodeMs.append(decoded - call);
    }
    const double floor = bench::median(floorMs);
    const double total = bench::median(totalMs);
    std::printf("GetTesteProd, %s, %lld of a million tests, answer %.1f MB (%.0f bytes per row)\n",
                qPrintable(wire::kindName(url.kind)), rows, bytes / 1e6, double(bytes) / rows);
    std::printf("  same SQL through Qt SQL here:        %8.1f ms\n", floor);
    std::printf("  the server's handler here (packet):  %8.1f ms\n", bench::median(packetMs));
    std::printf("  call until the answer arrived:       %8.1f ms\n", bench::median(callMs));
    std::printf("  decode and load into cdsTesteProd:   %8.1f ms (of which the answer's frame "
                "%.1f ms)\n",
                bench::median(loadMs), bench::median(decodeMs));
    std::printf("  end to end:                          %8.1f ms\n", total);
    std::printf("ratio end to end / SQL: %.2f (goal <= 1.5)\n", total / floor);
    return 0;
}
