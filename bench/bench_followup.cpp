// GetAprovVenc on a million tests, end to end (the call over the socket until its answer has
// arrived and decoded) against the floor of the same SQL run directly through Qt SQL in this
// process, reading every value of every row.
//
//   bench_followup [--db URL]   (default: the generated SQLite database of bench-data/)

#include "bench_server_common.h"
#include "server/appserver/approvalexpiry.h"
#include "server/appserver/database.h"
#include "server/storage/transaction.h"
#include "wire/packet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <cstdio>

namespace {

constexpr int Rounds = 5;
constexpr int Period = 30;

qint64 direct(server::Database &db)
{
    server::Transaction transaction(db.connection(), server::Transaction::Mode::Read);
    qint64 rows = 0;
    {
        QSqlQuery query =
            db.run(server::ApprovalExpiry::sql(),
                   server::ApprovalExpiry::values(db.dialect(), QDate::currentDate(), Period));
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const wire::DatabaseUrl url = bench::databaseFromArguments(app.arguments());
    server::Database db(url, QStringLiteral("direct"));
    bench::Server server(url);
    bench::Client client(server.port());

    QList<double> floorMs, callMs;
    qint64 rows = 0;
    for (int round = 0; round < Rounds + 1; ++round) {
        QElapsedTimer timer;
        timer.start();
        rows = direct(db);
        const double floor = timer.nsecsElapsed() / 1e6;

        timer.restart();
        const wire::Reply reply = client.call(QStringLiteral("GetAprovVenc"), {Period});
        if (!reply.ok)
            bench::fail(reply.errorMessage);
        const qint64 answered = wire::decodePacket(reply.result).rows.size();
        const double call = timer.nsecsElapsed() / 1e6;
        if (answered != rows)
            bench::fail(QStringLiteral("%1 rows answered, %2 selected").arg(answered).arg(rows));
        if (round == 0)
            continue; // warming up
        floorMs.append(floor);
        callMs.append(call);
    }
    const double floor = bench::median(floorMs);
    const double call = bench::median(callMs);
    std::printf("GetAprovVenc (%d days), %s, %lld rows of a million tests\n", Period,
                qPrintable(wire::kindName(url.kind)), rows);
    std::printf("  same SQL through Qt SQL here:  %8.1f ms\n", floor);
    std::printf("  call, answer decoded:          %8.1f ms\n", call);
    std::printf("ratio GetAprovVenc / SQL: %.2f\n", call / floor);
    return 0;
}
