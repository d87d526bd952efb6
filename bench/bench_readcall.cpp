/*
 * Times a reading call through the server against the same SQL run on a direct connection to the
 * same database. Each round reads the floor first, then makes the call, decodes the answer and
 * compares the row counts before either time is kept.
 */
#include "bench_readcall.h"

#include "server/storage/transaction.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>

namespace bench {

namespace {

qint64 readAllRows(server::Database &db, const ReadCall &call)
{
    server::Transaction transaction(db.connection(), server::Transaction::Mode::Read);
    qint64 rows = 0;
    {
        // The inner block destroys the query before the commit, so no statement is open when the
        // transaction ends.
        QSqlQuery query = db.run(call.sql, call.values);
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

// Members are built in the order they are declared: db and server need url, and client needs the
// port of a server already there.
ReadCallBench::ReadCallBench(const QStringList &arguments)
    : url(databaseFromArguments(arguments)), db(url, QStringLiteral("direct")), server(url),
      client(server.port())
{}

ReadCallTimes ReadCallBench::time(const ReadCall &call, int rounds)
{
    ReadCallTimes times;
    // With rounds = 5 this makes six passes and keeps five times in each list, paired by index for
    // the ratios.
    for (int round = 0; round < rounds + 1; ++round) {
        QElapsedTimer timer;
        timer.start();
        times.rows = readAllRows(db, call);
        const double floor = timer.nsecsElapsed() / 1e6;

        timer.restart();
        const wire::Reply reply = client.call(call.method, call.args);
        if (!reply.ok)
            fail(reply.errorMessage);
        times.packet = wire::decodePacket(reply.result);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (times.packet.rows.size() != times.rows)
            fail(QStringLiteral("%1 rows answered, %2 selected")
                     .arg(times.packet.rows.size())
                     .arg(times.rows));
        if (round == 0)
            continue; // warming up
        times.floorMs.append(floor);
        times.callMs.append(ms);
    }
    return times;
}

void printReadCallTimes(const ReadCallTimes &times, const char *ratioLabel, const char *goal)
{
    printTimesHeader();
    printTimes("same SQL through Qt SQL here", times.floorMs);
    printTimes("call, answer decoded", times.callMs);
    printRatio(ratioLabel, ratios(times.callMs, times.floorMs), goal);
}

} // namespace bench
