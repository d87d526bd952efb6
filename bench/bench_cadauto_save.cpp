// A save while a large CadAuto runs, over a real krd-appserver: one client copies a model test
// onto 500,000 stocked products while a second client saves another test again and again (three
// fields, GravaTesteProd). Each round prints the longest any of those saves took, against the
// same save with no CadAuto running (the floor, measured in the same round).
// Goals: the longest save during the copy under 1 s on SQLite, under 50 ms on PostgreSQL and
// Firebird.
//
// On SQLite, also the CadAuto with the history against the same CadAuto with the history
// tables dropping every row written to them (a trigger). Goal: ratio <= 1.1.
//
//   bench_cadauto_save [--db URL] [--rounds N]
//     default: a copy of a generated SQLite database of 560,000 products (made on first use);
//     a PostgreSQL or Firebird database that holds no data gets the same set generated into it.

#include "bench_modeltest.h"
#include "bench_server_common.h"
#include "server/appserver/database.h"
#include "server/appserver/packetrows.h"
#include "server/appserver/testeprodcolumns.h"
#include "server/storage/generator.h"
#include "server/storage/testcounter.h"
#include "wire/changepacket.h"
#include "wire/databaseerror.h"
#include "wire/fieldlists.h"
#include "wire/packet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

constexpr int Targets = 500000;
constexpr int Products = 560000; // one in ten has no stock code
constexpr qint64 Tests = 200000;
const QString Brand = QStringLiteral("99997");

using Kind = wire::DatabaseUrl::Kind;

void generate(const wire::DatabaseUrl &url, wire::OpenMode mode)
{
    std::printf("generating %d products and %lld tests ...\n", Products, Tests);
    std::fflush(stdout);
    {
        QSqlDatabase db = wire::openDatabase(url, QStringLiteral("generate"), {}, mode);
        server::GeneratorOptions options;
        options.products = Products;
        options.tests = Tests;
        server::Generator::run(db, options);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("generate"));
}

// The database of the figures: --db URL (generated into when it holds no tests), or a copy of
// the generated SQLite file.
wire::DatabaseUrl database(const QStringList &arguments)
{
    try {
        const qsizetype at = arguments.indexOf(QStringLiteral("--db"));
        if (at >= 0 && at + 1 < arguments.size()) {
            const wire::DatabaseUrl url = wire::DatabaseUrl::parse(arguments.at(at + 1));
            bool empty = true;
            {
                server::Database db(url, QStringLiteral("look"));
                try {
                    empty = bench::singleText(db, "SELECT COUNT(*) FROM PRODUTO").toLongLong() == 0;
                } catch (const wire::DatabaseError &) {
                    db.forget(); // no schema yet
                }
            }
            if (empty)
                generate(url, wire::OpenMode::Existing);
            return url;
        }
        const QString folder =
            QDir(QCoreApplication::applicationDirPath()).filePath("../bench-data");
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("cadauto-products.db"));
        const wire::DatabaseUrl url = wire::DatabaseUrl::parse(QStringLiteral("sqlite:") + path);
        if (!QFileInfo::exists(path))
            generate(url, wire::OpenMode::CreateMissing);
        return bench::scratchCopy(url, QStringLiteral("cadauto-save.db"));
    } catch (const wire::DatabaseError &error) {
        bench::fail(error.message());
    }
}

int rounds(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--rounds"));
    return at >= 0 && at + 1 < arguments.size() ? qMax(1, arguments.at(at + 1).toInt()) : 5;
}

struct Setup
{
    QString model;
    QString first;
    QString last;
    QString saved; // the test the second client saves
};

// A brand with no tests, a model test of it on the first stocked product, the range of the next
// 500,000 stocked products, and a test of another brand to save.
Setup prepare(server::Database &db)
{
    db.run("DELETE FROM HISTTESTPROD WHERE NMMETODO = 'CadAuto'");
    db.run("DELETE FROM TESTEPROD WHERE CDMARCA = ?", {Brand});
    db.run("DELETE FROM MARCA WHERE CDMARCA = ?", {Brand});
    db.run("INSERT INTO MARCA (CDMARCA, NMMARCA) VALUES (?, ?)", {Brand, "Marca do benchmark"});
    QString modelProduct;
    Setup setup;
    {
        QSqlQuery query = db.run("SELECT CDARVPROD, CDPRODUTO FROM PRODUTO "
                                 "WHERE CDPRODESTO IS NOT NULL ORDER BY CDARVPROD");
        int n = 0;
        while (db.next(query) && n <= Targets) {
            if (n == 0)
                modelProduct = query.value(1).toString();
            else if (n == 1)
                setup.first = query.value(0).toString();
            setup.last = query.value(0).toString();
            ++n;
        }
        if (n <= Targets)
            bench::fail(QStringLiteral("fewer than %1 stocked products").arg(Targets + 1));
    }
    setup.model = server::TestCounter::take(db.connection());
    bench::insertModelTest(db, setup.model, modelProduct, Brand);
    setup.saved =
        bench::singleText(db,
                          "SELECT MAX(NRTESTEPROD) FROM TESTEPROD WHERE NRTESTEPROD < ? AND "
                          "NRTESPRDORIG IS NULL",
                          {setup.model});
    return setup;
}

void removeCopies(server::Database &db, const Setup &setup)
{
    db.run("DELETE FROM TESTEPROD WHERE NRTESPRDORIG = ?", {setup.model});
    db.run("DELETE FROM HISTTESTPROD WHERE NMMETODO = 'CadAuto'");
}

// The saving client: three fields of one test, each save from the values the last one left.
class Saver
{
public:
    Saver(server::Database &db, quint16 port, const QString &test) : m_client(port)
    {
        QSqlQuery query = db.run(
            QStringLiteral("SELECT %1 FROM TESTEPROD T %2 WHERE T.NRTESTEPROD = ?")
                .arg(server::TesteProdColumns::selectList(), server::TesteProdColumns::joins()),
            {test});
        const wire::Packet packet =
            wire::decodePacket(server::PacketRows::all(query, wire::testeProdFields()));
        if (packet.rows.size() != 1)
            bench::fail(QStringLiteral("test %1 not found").arg(test));
        m_row = packet.rows.first();
    }

    // One save, in milliseconds.
    double save()
    {
        const wire::FieldList fields = wire::testeProdFields();
        QCborArray changed = m_row;
        const int n = ++m_count;
        changed[wire::fieldIndex(fields, u"NMRESPTESTE")] = QStringLiteral("Responsável %1").arg(n);
        changed[wire::fieldIndex(fields, u"IDLEGIVIGE")] = n % 2 ? "S" : "N";
        changed[wire::fieldIndex(fields, u"VRRENDATUTES")] = 1 + n / 1000.0;
        wire::ChangePacket packet{fields, {}};
        packet.changes.append({wire::Change::Op::Update, m_row, changed});
        QElapsedTimer timer;
        timer.start();
        const wire::Reply reply = m_client.call("GravaTesteProd", {wire::toCbor(packet), "N"});
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!reply.ok)
            bench::fail(QStringLiteral("GravaTesteProd: ") + reply.errorMessage);
        m_row = changed;
        return ms;
    }

private:
    bench::Client m_client;
    QCborArray m_row;
    int m_count = 0;
};

// A CadAuto from a client of its own, in a thread of its own.
double cadAuto(quint16 port, const Setup &setup, std::atomic<bool> *done = nullptr)
{
    bench::Client client(port);
    QElapsedTimer timer;
    timer.start();
    const wire::Reply reply = client.call("CadAuto", {setup.model, setup.first, setup.last, true});
    const double ms = timer.nsecsElapsed() / 1e6;
    if (done)
        done->store(true);
    if (!reply.ok || reply.value().toInteger() != Targets)
        bench::fail(QStringLiteral("CadAuto: %1 %2 %3")
                        .arg(reply.errorCode, reply.errorMessage)
                        .arg(reply.value().toInteger()));
    return ms;
}

struct Round
{
    double alone = 0;  // median of saves with nothing else running
    double during = 0; // the longest save while the CadAuto ran
    int saves = 0;     // how many saves went in meanwhile
    double copy = 0;   // the CadAuto
};

Round round(server::Database &db, quint16 port, Saver &saver, const Setup &setup)
{
    Round figures;
    QList<double> alone;
    for (int i = 0; i < 9; ++i)
        alone.append(saver.save());
    figures.alone = bench::median(alone);
    std::atomic<bool> done{false};
    std::thread copier([&] { figures.copy = cadAuto(port, setup, &done); });
    // A moment for the call to reach the server; then saves back to back until it is answered.
    QThread::msleep(100);
    while (!done.load()) {
        figures.during = qMax(figures.during, saver.save());
        ++figures.saves;
        QThread::msleep(20);
    }
    copier.join();
    removeCopies(db, setup);
    return figures;
}

// The history tables keep no row written to them while this lives (SQLite).
class NoHistory
{
public:
    explicit NoHistory(server::Database &db) : m_db(db)
    {
        for (const char *table : {"HISTTESTPROD", "HISTNOTATESTE"})
            m_db.execute(QStringLiteral("CREATE TRIGGER %1_BENCH BEFORE INSERT ON %1 BEGIN "
                                        "SELECT RAISE(IGNORE); END")
                             .arg(QLatin1StringView(table)));
    }
    ~NoHistory()
    {
        for (const char *table : {"HISTTESTPROD", "HISTNOTATESTE"})
            m_db.execute(QStringLiteral("DROP TRIGGER %1_BENCH").arg(QLatin1StringView(table)));
    }
    NoHistory(const NoHistory &) = delete;
    NoHistory &operator=(const NoHistory &) = delete;

private:
    server::Database &m_db;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const wire::DatabaseUrl url = database(app.arguments());
    const int count = rounds(app.arguments());
    server::Database db(url, QStringLiteral("direct"));
    const Setup setup = prepare(db);
    bench::Server server(url);
    Saver saver(db, server.port(), setup.saved);

    QList<double> alone, during, copies, plain, ratios;
    QList<double> saves;
    for (int i = 0; i < count; ++i) {
        const Round figures = round(db, server.port(), saver, setup);
        alone.append(figures.alone);
        during.append(figures.during);
        saves.append(figures.saves);
        copies.append(figures.copy);
        if (url.kind == Kind::Sqlite) {
            double without = 0;
            const auto withoutHistory = [&] {
                const NoHistory off(db);
                without = cadAuto(server.port(), setup);
                removeCopies(db, setup);
            };
            // The CadAuto with the history ran first in this round; every other round runs it
            // again after the one without.
            double with = figures.copy;
            withoutHistory();
            if (i % 2) {
                with = cadAuto(server.port(), setup);
                removeCopies(db, setup);
            }
            plain.append(without);
            ratios.append(with / without);
        }
        std::printf("round %d: save alone %.1f ms, longest of %d saves during the CadAuto %.1f "
                    "ms, CadAuto %.0f ms\n",
                    i + 1, figures.alone, figures.saves, figures.during, figures.copy);
        std::fflush(stdout);
    }

    std::printf("CadAuto onto %d products and saves of another test, %s, %d rounds\n", Targets,
                qPrintable(wire::kindName(url.kind)), count);
    bench::printTimesHeader();
    bench::printTimes("a save alone (median of 9):", alone);
    bench::printTimes("the longest save during the CadAuto:", during);
    bench::printTimes("CadAuto with the history:", copies);
    if (!plain.isEmpty())
        bench::printTimes("CadAuto without the history:", plain);
    bench::printRatio("longest save during the CadAuto / a save alone",
                      bench::ratios(during, alone),
                      url.kind == Kind::Sqlite ? "longest under 1000 ms" : "longest under 50 ms");
    if (!ratios.isEmpty())
        bench::printRatio("CadAuto with the history / without", ratios, "<= 1.1");
    return 0;
}
