// The cost of the tests' history, over real krd-appservers on two copies of the generated SQLite
// database: one as it is, and one whose two history tables drop every row written to them (a
// trigger), so that the same calls run without the history being kept.
//
//   1. A save of a test (GravaTesteProd changing three fields) with the history against the same
//      save without it. Goal: ratio <= 1.2.
//   2. CadAuto onto 50,000 products of a model with notes, dish types and reference brands, with
//      the history (what each copy got, the notes' texts) against the same without it.
//      Goal: ratio <= 1.5.
//   3. The search across tests (GetPesqHist) for a month of one user over a million history
//      lines, against the same query run directly in this process. Goal: under 200 ms, on the
//      index of the user and the time.
//
//   bench_history [--db URL]   (an SQLite database; default: a copy of the generated one)

#include "bench_modeltest.h"
#include "bench_server_common.h"
#include "server/appserver/database.h"
#include "server/appserver/packetrows.h"
#include "server/appserver/testeprodcolumns.h"
#include "server/storage/bulkinsert.h"
#include "server/storage/testcounter.h"
#include "wire/changepacket.h"
#include "wire/fieldlists.h"
#include "wire/packet.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int Targets = 50000;
constexpr int Rounds = 4;
constexpr int Saves = 200;
constexpr int Lines = 1000000;
constexpr int Users = 20;
const QString Brand = QStringLiteral("99998");

// The history tables keep no row written to them: a trigger drops each one before it is stored.
void dropHistory(server::Database &db)
{
    for (const char *table : {"HISTTESTPROD", "HISTNOTATESTE"})
        db.execute(QStringLiteral("CREATE TRIGGER %1_NADA BEFORE INSERT ON %1 BEGIN "
                                  "SELECT RAISE(IGNORE); END")
                       .arg(QLatin1StringView(table)));
}

struct Model
{
    QString number;
    QString first;
    QString last;
};

// A brand with no tests, a model of it with detail rows on the first stocked product, and the
// range of the next 50,000 stocked products.
Model prepareModel(server::Database &db)
{
    db.run("INSERT INTO MARCA (CDMARCA, NMMARCA) VALUES (?, ?)", {Brand, "Marca do benchmark"});
    QStringList codes, products;
    {
        QSqlQuery query = db.run("SELECT CDARVPROD, CDPRODUTO FROM PRODUTO "
                                 "WHERE CDPRODESTO IS NOT NULL ORDER BY CDARVPROD");
        while (query.next() && codes.size() <= Targets) {
            codes.append(query.value(0).toString());
            products.append(query.value(1).toString());
        }
    }
    if (codes.size() <= Targets)
        bench::fail(QStringLiteral("fewer than %1 stocked products").arg(Targets + 1));
    Model model{server::TestCounter::take(db.connection()), codes.at(1), codes.last()};
    bench::insertModelTest(db, model.number, products.first(), Brand);
    db.run("INSERT INTO OBSTESTPROD (NRTESTEPROD, DSOBSTEST) VALUES (?, ?)",
           {model.number, QByteArray("{\\rtf1 observa\\'e7\\'e3o do modelo}")});
    db.run("INSERT INTO CUSBENTEST (NRTESTEPROD, DSCUSBENTEST) VALUES (?, ?)",
           {model.number, QByteArray("{\\rtf1 custo x benef\\'edcio}")});
    db.run("INSERT INTO TPPRATTEST (NRTESTEPROD, CDTIPOPRAT) "
           "SELECT ?, CDTIPOPRAT FROM TIPOPRAT ORDER BY CDTIPOPRAT LIMIT 2",
           {model.number});
    for (const char *brand : {"00001", "00002"})
        db.run("INSERT INTO MARCTESTPR (NRTESTEPROD, CDMARCA) VALUES (?, ?)",
               {model.number, QString::fromLatin1(brand)});
    return model;
}

// One side: a database, its server and a client.
struct Side
{
    explicit Side(const wire::DatabaseUrl &url, bool history)
        : db(url, history ? QStringLiteral("with") : QStringLiteral("without"))
    {
        if (!history)
            dropHistory(db);
        model = prepareModel(db);
        test = bench::singleText(db,
                                 "SELECT MAX(NRTESTEPROD) FROM TESTEPROD WHERE NRTESTEPROD < ? AND "
                                 "(NRTESPRDORIG IS NULL OR NRTESPRDORIG = '')",
                                 {model.number});
        server = std::make_unique<bench::Server>(url);
        client = std::make_unique<bench::Client>(server->port());
    }

    server::Database db;
    Model model;
    QString test;
    std::unique_ptr<bench::Server> server;
    std::unique_ptr<bench::Client> client;
    int saved = 0;
};

// The test's row as the list sends it, read through the server's own query.
QCborArray currentRow(Side &side)
{
    QSqlQuery query = side.db.run(
        QStringLiteral("SELECT %1 FROM TESTEPROD T %2 WHERE "
                       "T.NRTESTEPROD = ?")
            .arg(server::TesteProdColumns::selectList(), server::TesteProdColumns::joins()),
        {side.test});
    const wire::Packet packet =
        wire::decodePacket(server::PacketRows::all(query, wire::testeProdFields()));
    if (packet.rows.size() != 1)
        bench::fail(QStringLiteral("test %1 not found").arg(side.test));
    return packet.rows.first();
}

// Saves of three fields of one test, each from the values the last one left.
double saves(Side &side)
{
    const wire::FieldList fields = wire::testeProdFields();
    QCborArray old = currentRow(side);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Saves; ++i) {
        QCborArray changed = old;
        const int n = ++side.saved;
        changed[wire::fieldIndex(fields, u"NMRESPTESTE")] = QStringLiteral("Responsável %1").arg(n);
        changed[wire::fieldIndex(fields, u"IDLEGIVIGE")] = n % 2 ? "S" : "N";
        changed[wire::fieldIndex(fields, u"VRRENDATUTES")] = 1 + n / 1000.0;
        wire::ChangePacket packet{fields, {}};
        packet.changes.append({wire::Change::Op::Update, old, changed});
        const wire::Reply reply = side.client->call("GravaTesteProd", {wire::toCbor(packet), "N"});
        if (!reply.ok)
            bench::fail(QStringLiteral("GravaTesteProd: ") + reply.errorMessage);
        old = changed;
    }
    return timer.nsecsElapsed() / 1e6;
}

double cadAuto(Side &side)
{
    QElapsedTimer timer;
    timer.start();
    const wire::Reply reply =
        side.client->call("CadAuto", {side.model.number, side.model.first, side.model.last, true});
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!reply.ok || reply.value().toInteger() != Targets)
        bench::fail(QStringLiteral("CadAuto: %1 %2").arg(reply.errorCode, reply.errorMessage));
    side.db.run("DELETE FROM TESTEPROD WHERE NRTESPRDORIG = ?", {side.model.number});
    return ms;
}

// A million lines of twenty users over the last twelve months.
void fillHistory(server::Database &db)
{
    QSqlDatabase &connection = db.connection();
    connection.transaction();
    server::BulkInsert insert(connection, "HISTTESTPROD",
                              {"DTHISTORICO", "NMUSUARIO", "NMMETODO", "IDOPERACAO", "NMTABELA",
                               "NMCAMPO", "NRTESTEPROD", "DSVALORANT", "DSVALORNOV"});
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-365);
    const char *const fields[] = {"IDMARCAPRTES", "NMRESPTESTE", "DTVALAPRTEST", "VRRENDATUTES"};
    for (int i = 0; i < Lines; ++i) {
        const QDateTime when = start.addSecs(qint64(i) * 365 * 86400 / Lines);
        insert.add({when.toString(Qt::ISODateWithMs), QStringLiteral("usuario%1").arg(i % Users),
                    "GravaTesteProd", "A", "TESTEPROD", fields[i % 4],
                    QStringLiteral("%1").arg(i % 100000 + 1, 10, 10, QLatin1Char('0')), "N", "S"});
    }
    insert.flush();
    connection.commit();
}

const QString SearchSql = QStringLiteral(
    "SELECT NRTESTEPROD, DTHISTORICO, NMUSUARIO, NMMETODO, IDOPERACAO, NMTABELA, NMCAMPO, "
    "DSVALORANT, DSVALORNOV FROM HISTTESTPROD WHERE NMUSUARIO = ? AND DTHISTORICO >= ? AND "
    "DTHISTORICO < ? ORDER BY DTHISTORICO DESC, NRHISTTESTE DESC LIMIT 10001");

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const wire::DatabaseUrl source = bench::databaseFromArguments(app.arguments());
    if (source.kind != wire::DatabaseUrl::Kind::Sqlite)
        bench::fail("this benchmark runs on SQLite: the history is left out by an SQLite trigger");
    Side with(bench::scratchCopy(source, "history-with.db"), true);
    Side without(bench::scratchCopy(source, "history-without.db"), false);

    QList<double> savesWith, savesWithout, copiesWith, copiesWithout;
    // Taking turns at going first.
    for (int round = 0; round < Rounds; ++round) {
        for (const bool first : {round % 2 == 0, round % 2 != 0}) {
            Side &side = first ? with : without;
            (first ? savesWith : savesWithout).append(saves(side));
            (first ? copiesWith : copiesWithout).append(cadAuto(side));
        }
    }

    fillHistory(with.db);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString from = now.addDays(-60).toString(Qt::ISODateWithMs);
    const QString to = now.addDays(-30).toString(Qt::ISODateWithMs);
    QString plan;
    {
        QSqlQuery query =
            with.db.run(QStringLiteral("EXPLAIN QUERY PLAN ") + SearchSql, {"usuario7", from, to});
        while (query.next())
            plan += query.value(3).toString() + QStringLiteral("; ");
    }
    QList<double> searches, floors;
    qint64 found = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        const wire::Reply reply =
            with.client->call("GetPesqHist", {"usuario7", from, to, "", "", ""});
        searches.append(timer.nsecsElapsed() / 1e6);
        if (!reply.ok)
            bench::fail(QStringLiteral("GetPesqHist: ") + reply.errorMessage);
        found = wire::decodePacket(reply.result).rows.size();
        timer.restart();
        QSqlQuery query = with.db.run(SearchSql, {"usuario7", from, to});
        qint64 rows = 0;
        while (query.next())
            ++rows;
        floors.append(timer.nsecsElapsed() / 1e6);
        if (rows != found)
            bench::fail(
                QStringLiteral("the search found %1 lines, the query %2").arg(found).arg(rows));
    }

    std::printf("History of the tests, %s\n", qPrintable(wire::kindName(source.kind)));
    bench::printTimesHeader();
    bench::printTimes("200 saves without the history:", savesWithout);
    bench::printTimes("200 saves with the history:", savesWith);
    bench::printTimes("CadAuto onto 50,000 products without the history:", copiesWithout);
    bench::printTimes("CadAuto onto 50,000 products with the history:", copiesWith);
    bench::printTimes("the search's query, directly:", floors);
    bench::printTimes("GetPesqHist, a month of one user:", searches);
    std::printf("  %lld lines of %d; plan: %s\n", found, Lines, qPrintable(plan));
    bench::printRatio("saves with / without the history", bench::ratios(savesWith, savesWithout),
                      "<= 1.2");
    bench::printRatio("CadAuto with / without the history",
                      bench::ratios(copiesWith, copiesWithout), "<= 1.5");
    bench::printRatio("GetPesqHist / its query", bench::ratios(searches, floors), "(info)");
    const bench::Spread search = bench::spread(searches);
    std::printf("search of a month of one user: median %.1f ms (goal < 200 ms)\n", search.median);
    return 0;
}
