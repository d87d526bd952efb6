// The first screen of a million tests as the user meets it: the filter's default ("Aprovados",
// every product and brand) confirmed into the screen's own dataset, cdsTesteProd behind a grid,
// through the real server. Measured per round: Confirmar to the first rows painted in the grid,
// Confirmar to the whole list loaded, and the host's memory (peak over what it held at the
// filter dialog, against what the loaded list keeps). The floor is the fastest honest form of
// reading the same rows here: the engine's own interface over the server's SQL read through the
// key, over its walk of the table (in number order in the generated data; the server checks that
// first, the floor does not), and over the same SQL without its ORDER BY, whichever is fastest in
// that round.
//
//   bench_first_screen [--db URL] [--rounds N]   (default: the generated SQLite database, 5)

#include "bench_rawlist.h"
#include "bench_server_common.h"
#include "data/clientdataset.h"
#include "data/liststream.h"
#include "data/rdmtesteprod.h"
#include "data/testeprod.h"
#include "host/dataset/datasource.h"
#include "host/net/netconnection.h"
#include "host/widgets/dbgrid.h"
#include "server/appserver/database.h"
#include "server/appserver/testeprodquery.h"
#include "server/storage/transaction.h"
#include "wire/fieldlists.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <cstdio>
#include <malloc.h>

namespace {

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

server::TesteProdFilter firstScreen()
{
    server::TesteProdFilter filter;
    filter.firstProduct = QStringLiteral("0");
    filter.lastProduct = QStringLiteral("ZZZZZZZZZZ");
    filter.lastDay = server::TesteProdFilter::OpenEnd;
    filter.approval = QStringLiteral("S");
    return filter;
}

// The rows of the list read here by the fastest form; its time.
double floorMs(server::Database &db, qint64 &rows)
{
    const QString sql = server::TesteProdQuery::sql(db.dialect(), firstScreen());
    const QString walk = server::TesteProdQuery::sql(db.dialect(), firstScreen(), true);
    const QVariantList values = server::TesteProdQuery::values(db.dialect(), firstScreen());
    QString unsorted = sql;
    unsorted.truncate(unsorted.lastIndexOf(QStringLiteral(" ORDER BY ")));
    double best = 0;
    for (const QString &form : {sql, walk, unsorted}) {
        QElapsedTimer timer;
        timer.start();
        server::Transaction transaction(db.connection(), server::Transaction::Mode::Read);
        rows = bench::rawLoop(db, form, values, wire::testeProdFields());
        transaction.commit();
        const double ms = msSince(timer);
        best = best == 0 ? ms : qMin(best, ms);
    }
    return best;
}

// A grid that notes when it first painted rows.
class Grid : public host::TDBGrid
{
public:
    QElapsedTimer *clock = nullptr;
    double firstPaintMs = -1;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        host::TDBGrid::paintEvent(event);
        if (clock && firstPaintMs < 0 && model() && model()->rowCount() > 0)
            firstPaintMs = msSince(*clock);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Big blocks from the system and back to it when freed, so each round measures its own.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    server::Database::prepareProcess();
    const wire::DatabaseUrl url = bench::databaseFromArguments(app.arguments());
    const qsizetype roundsAt = app.arguments().indexOf(QStringLiteral("--rounds"));
    const int rounds = roundsAt > 0 ? qMax(1, app.arguments().value(roundsAt + 1).toInt()) : 5;
    server::Database db(url, QStringLiteral("direct"));
    bench::Server server(url);
    host::TNetConnection net;
    net.setServerName(QStringLiteral("KRD00900.rdmTesteProd"));
    net.setHost(QStringLiteral("127.0.0.1"));
    net.setPort(server.port());
    net.setUserName(QStringLiteral("bench"));

    QList<double> floors, firsts, wholes, memory;
    qint64 rows = 0;
    for (int round = 0; round <= rounds; ++round) {
        const double floor = floorMs(db, rows);
        data::ClientDataSet cdsTesteProd;
        data::declareTesteProd(cdsTesteProd);
        host::DataSource dtsTesteProd;
        dtsTesteProd.setDataSet(&cdsTesteProd);
        Grid grid;
        grid.setDataSource(&dtsTesteProd);
        grid.resize(1000, 600);
        grid.show();
        QApplication::processEvents();
        data::ListStream stream;
        const qint64 atDialog = bench::residentBytes();
        bench::resetPeakResident();
        QElapsedTimer clock;
        grid.clock = &clock;
        clock.start();
        data::GetTesteProd(stream, net, cdsTesteProd, QStringLiteral("0"),
                           QStringLiteral("ZZZZZZZZZZ"), QString(), QString(), 0, 99999,
                           QStringLiteral("S"));
        grid.repaint();
        const double first = grid.firstPaintMs;
        stream.waitForEnd();
        const double whole = msSince(clock);
        const qint64 peak = bench::peakResidentBytes();
        const qint64 kept = bench::residentBytes();
        if (cdsTesteProd.recordCount() != rows)
            bench::fail(QStringLiteral("%1 rows loaded, %2 read here")
                            .arg(cdsTesteProd.recordCount())
                            .arg(rows));
        if (first < 0)
            bench::fail(QStringLiteral("the grid painted no rows"));
        if (round == 0)
            continue; // warming up
        floors.append(floor);
        firsts.append(first);
        wholes.append(whole);
        memory.append(double(peak - atDialog) / double(qMax<qint64>(1, kept - atDialog)));
    }
    std::printf("first screen, %s: %lld tests approved of the list, %d rounds\n",
                qPrintable(wire::kindName(db.dialect().kind())), rows, rounds);
    bench::printTimesHeader();
    bench::printTimes("floor (fastest raw read of the rows here):", floors);
    bench::printTimes("Confirmar to the first rows painted:", firsts);
    bench::printTimes("Confirmar to the whole list loaded:", wholes);
    bench::printRatio("first rows painted / floor", bench::ratios(firsts, floors), "0.1");
    bench::printRatio("whole list loaded / floor", bench::ratios(wholes, floors), "1.15");
    bench::printRatio("host peak over the dialog's / memory kept", memory, "1.2");
    return 0;
}
