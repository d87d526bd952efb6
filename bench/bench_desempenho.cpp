// GetDesempFornec over a million tests, one year of them (goal: under 1 s on SQLite), end to end
// (the call over the socket until its answer has arrived and decoded) against the floor of the
// same SQL run directly through Qt SQL in this process, reading every value of every row.
//
//   bench_desempenho [--db URL]   (default: the generated SQLite database of bench-data/)

#include "bench_readcall.h"
#include "server/appserver/supplierperformance.h"
#include "wire/datetime.h"
#include "wire/packet.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int Rounds = 5;
constexpr int Warning = 30;
const QDate First(2024, 1, 1);
const QDate Last(2024, 12, 31);

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bench::ReadCallBench run(app.arguments());
    const bench::ReadCallTimes times = run.time(
        {QStringLiteral("GetDesempFornec"),
         {wire::toDays(First), wire::toDays(Last), Warning},
         server::SupplierPerformance::sql(),
         server::SupplierPerformance::values(run.db.dialect(), wire::toDays(First),
                                             wire::toDays(Last), QDate::currentDate(), Warning)},
        Rounds);
    qint64 tests = 0;
    for (const QCborArray &row : times.packet.rows)
        tests += row.at(wire::fieldIndex(times.packet.fields, u"NRTESTES")).toInteger();
    std::printf("GetDesempFornec %s..%s, %s: %lld suppliers, %lld tests of the year\n",
                qPrintable(First.toString(Qt::ISODate)), qPrintable(Last.toString(Qt::ISODate)),
                qPrintable(wire::kindName(run.url.kind)), times.rows, tests);
    bench::printReadCallTimes(times, "GetDesempFornec / SQL", "near 1");
    std::printf("call median %.1f ms (goal on SQLite: under 1000 ms)\n",
                bench::median(times.callMs));
    return 0;
}
