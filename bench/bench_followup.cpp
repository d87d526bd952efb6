// GetAprovVenc on a million tests, end to end (the call over the socket until its answer has
// arrived and decoded) against the floor of the same SQL run directly through Qt SQL in this
// process, reading every value of every row.
//
//   bench_followup [--db URL]   (default: the generated SQLite database of bench-data/)

#include "bench_readcall.h"
#include "server/appserver/approvalexpiry.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int Rounds = 5;
constexpr int Period = 30;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bench::ReadCallBench run(app.arguments());
    const bench::ReadCallTimes times =
        run.time({QStringLiteral("GetAprovVenc"),
                  {Period},
                  server::ApprovalExpiry::sql(),
                  server::ApprovalExpiry::values(run.db.dialect(), QDate::currentDate(), Period)},
                 Rounds);
    std::printf("GetAprovVenc (%d days), %s, %lld rows of a million tests\n", Period,
                qPrintable(wire::kindName(run.url.kind)), times.rows);
    bench::printReadCallTimes(times, "GetAprovVenc / SQL", "near 1");
    return 0;
}
