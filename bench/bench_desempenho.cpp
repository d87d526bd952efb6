// GetDesempFornec over a million tests, one year of them (goal: under 1 s on SQLite), end to end
// (the call over the socket until its answer has arrived and decoded) against the floor of the
// same SQL run directly through Qt SQL in this process, reading every value of every row.
//
//   bench_desempenho [--db URL]   (default: the generated SQLite database of bench-data/)

#include "bench_server_common.h"
#include "server/appserver/database.h"
#include "server/appserver/supplierperformance.h"
#include "server/storage/transaction.h"
#include "wire/datetime.h"
#include "wire/packet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <cstdio>

namespace {

constexpr int Rounds = 5;
constexpr int Warning = 30;
const QDate First(2024, 1, 1);
const QDate Last(2024, 12, 31);

qint64 direct(server::Database &db)
{
    server::Transaction transaction(db.connection(), server::Transaction::Mode::Read);
    qint64 rows = 0;
    {
        QSqlQuery query = db.run(
            server::SupplierPerformance::sql(),
            server::SupplierPerformance::values(db.dialect(), wire::toDays(First),
                                                wire::toDays(Last), QDate::currentDate(), Warning));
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
    qint64 rows = 0, tests = 0;
    for (int round = 0; round < Rounds + 1; ++round) {
        QElapsedTimer timer;
        timer.start();
        rows = direct(db);
        const double floor = timer.nsecsElapsed() / 1e6;

        timer.restart();
        const wire::Reply reply = client.call(QStringLiteral("GetDesempFornec"),
                                              {wire::toDays(First), wire::toDays(Last), Warning});
        if (!reply.ok)
            bench::fail(reply.errorMessage);
        const wire::Packet packet = wire::decodePacket(reply.result);
        const double call = timer.nsecsElapsed() / 1e6;
        if (packet.rows.size() != rows)
            bench::fail(
                QStringLiteral("%1 rows answered, %2 selected").arg(packet.rows.size()).arg(rows));
        tests = 0;
        for (const QCborArray &row : packet.rows)
            tests += row.at(wire::fieldIndex(packet.fields, u"NRTESTES")).toInteger();
        if (round == 0)
            continue; // warming up
        floorMs.append(floor);
        callMs.append(call);
    }
    std::printf("GetDesempFornec %s..%s, %s: %lld suppliers, %lld tests of the year\n",
                qPrintable(First.toString(Qt::ISODate)), qPrintable(Last.toString(Qt::ISODate)),
                qPrintable(wire::kindName(url.kind)), rows, tests);
    bench::printTimesHeader();
    bench::printTimes("same SQL through Qt SQL here", floorMs);
    bench::printTimes("call, answer decoded", callMs);
    bench::printRatio("GetDesempFornec / SQL", bench::ratios(callMs, floorMs), "near 1");
    std::printf("call median %.1f ms (goal on SQLite: under 1000 ms)\n", bench::median(callMs));
    return 0;
}
