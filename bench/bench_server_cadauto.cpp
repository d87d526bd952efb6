// CadAuto onto 50,000 products, the call over a real krd-appserver, against the floor of the
// fastest of two forms of one INSERT ... SELECT that makes the same test rows, run and committed
// directly through Qt SQL in this process. Goal: ratio <= 2. Then a model with detail rows (a
// note, a cost-benefit note, two dish types, two reference brands), against the same floor with
// one INSERT ... SELECT per detail table copying them too. Goal: ratio <= 1.5.
//
//   bench_server_cadauto [--db URL]   (default: a copy of the generated SQLite database)

#include "bench_modeltest.h"
#include "bench_server_common.h"
#include "server/appserver/database.h"
#include "server/appserver/testeprodcolumns.h"
#include "server/storage/testcounter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <utility>

namespace {

constexpr int Targets = 50000;
constexpr int Rounds = 4;
const QString Brand = QStringLiteral("99999");

struct Setup
{
    QString model;
    QString first;
    QString last;
    QString modelProduct;
};

// A brand with no tests, one model test of it on the first stocked product, and the range of the
// next 50,000 stocked products.
Setup prepare(server::Database &db)
{
    Setup setup;
    db.run("DELETE FROM TESTEPROD WHERE CDMARCA = ?", {Brand});
    db.run("DELETE FROM MARCA WHERE CDMARCA = ?", {Brand});
    db.run("INSERT INTO MARCA (CDMARCA, NMMARCA) VALUES (?, ?)", {Brand, "Marca do benchmark"});
    QStringList codes;
    QStringList products;
    {
        QSqlQuery query = db.run("SELECT CDARVPROD, CDPRODUTO FROM PRODUTO "
                                 "WHERE CDPRODESTO IS NOT NULL ORDER BY CDARVPROD");
        while (query.next() && codes.size() <= Targets) {
            codes.append(query.value(0).toString());
            products.append(query.value(1).toString());
        }
    }
    if (codes.size() <= Targets)
        bench::fail(
            QStringLiteral("the database has fewer than %1 stocked products").arg(Targets + 1));
    setup.modelProduct = products.first();
    setup.first = codes.at(1);
    setup.last = codes.last();
    QSqlDatabase &connection = db.connection();
    setup.model = server::TestCounter::take(connection);
    bench::insertModelTest(db, setup.model, setup.modelProduct, Brand);
    return setup;
}

void addDetails(server::Database &db, const QString &model)
{
    db.run("INSERT INTO OBSTESTPROD (NRTESTEPROD, DSOBSTEST) VALUES (?, ?)",
           {model, QByteArray("{\\rtf1 observa\\'e7\\'e3o do modelo}")});
    db.run("INSERT INTO CUSBENTEST (NRTESTEPROD, DSCUSBENTEST) VALUES (?, ?)",
           {model, QByteArray("{\\rtf1 custo x benef\\'edcio}")});
    QSqlQuery dishes = db.run("SELECT CDTIPOPRAT FROM TIPOPRAT ORDER BY CDTIPOPRAT");
    QStringList codes;
    while (dishes.next() && codes.size() < 2)
        codes.append(dishes.value(0).toString());
    for (const QString &code : codes)
        db.run("INSERT INTO TPPRATTEST (NRTESTEPROD, CDTIPOPRAT) VALUES (?, ?)", {model, code});
    for (const char *brand : {"00001", "00002"})
        db.run("INSERT INTO MARCTESTPR (NRTESTEPROD, CDMARCA) VALUES (?, ?)",
               {model, QString::fromLatin1(brand)});
}

constexpr qint64 FloorNumbers = 8000000000; // the floor's copies are numbered from here on

// The two forms of the INSERT ... SELECT that makes the copies' test rows: the products joined to
// the model with their row numbers computed alongside, and (the server's form) the products
// numbered in a subquery first.
QString floorInsert(const server::SqlDialect &dialect, bool numberedFirst)
{
    QStringList copied = server::TesteProdColumns::stored();
    for (const char *own : {"NRTESTEPROD", "CDPRODUTO", "NRTESPRDORIG", "IDDISPREND"})
        copied.removeAll(QLatin1StringView(own));
    QStringList fromModel;
    for (const QString &column : copied)
        fromModel.append(QStringLiteral("M.") + column);
    const QString targets = QStringLiteral("P.CDPRODESTO IS NOT NULL AND %1 >= ? AND %1 <= ? "
                                           "AND P.CDPRODUTO <> ? AND NOT EXISTS (SELECT 1 FROM "
                                           "TESTEPROD X WHERE X.CDPRODUTO = P.CDPRODUTO AND "
                                           "X.CDMARCA = ?)")
                                .arg(dialect.byCode("P.CDARVPROD"));
    const QString columns =
        QStringLiteral("INSERT INTO TESTEPROD (NRTESTEPROD, CDPRODUTO, NRTESPRDORIG, IDDISPREND, "
                       "%1) ")
            .arg(copied.join(", "));
    const QString number =
        QStringLiteral("%1 + ROW_NUMBER() OVER (ORDER BY P.CDARVPROD)").arg(FloorNumbers);
    if (!numberedFirst)
        return columns +
               QStringLiteral("SELECT %1, P.CDPRODUTO, M.NRTESTEPROD, 'S', %2 FROM PRODUTO P, "
                              "TESTEPROD M WHERE %3 AND M.NRTESTEPROD = ?")
                   .arg(dialect.padded(number), fromModel.join(", "), targets);
    return columns +
           QStringLiteral("SELECT %1, S.CDPRODUTO, M.NRTESTEPROD, 'S', %2 FROM (SELECT "
                          "P.CDPRODUTO, %3 AS RN FROM PRODUTO P WHERE %4) S, "
                          "TESTEPROD M WHERE M.NRTESTEPROD = ?")
               .arg(dialect.padded(QStringLiteral("S.RN")), fromModel.join(", "), number, targets);
}

// The floor: the copies' test rows made by one of the two forms, and with the detail rows, one
// INSERT ... SELECT per detail table from the model's rows onto the copies, found by their
// number range or (with the server's form) by their origin as well; committed. Each round runs
// both and keeps the faster.
double floorRun(server::Database &db, const Setup &setup, bool numberedFirst, bool details)
{
    const QString sql = floorInsert(db.dialect(), numberedFirst);
    QElapsedTimer timer;
    timer.start();
    QSqlDatabase &connection = db.connection();
    connection.transaction();
    const int made =
        db.change(sql, {setup.first, setup.last, setup.modelProduct, Brand, setup.model});
    if (details) {
        const QString first = QString::number(FloorNumbers + 1);
        const QString last = QString::number(FloorNumbers + Targets);
        for (const auto &[table, column] : {std::pair{"OBSTESTPROD", "DSOBSTEST"},
                                            {"CUSBENTEST", "DSCUSBENTEST"},
                                            {"TPPRATTEST", "CDTIPOPRAT"},
                                            {"MARCTESTPR", "CDMARCA"}})
            db.run(QStringLiteral("INSERT INTO %1 (NRTESTEPROD, %2) SELECT T.NRTESTEPROD, D.%2 "
                                  "FROM TESTEPROD T, %1 D WHERE T.NRTESTEPROD >= ? AND "
                                  "T.NRTESTEPROD <= ? AND D.NRTESTEPROD = ?%3")
                       .arg(QLatin1StringView(table), QLatin1StringView(column),
                            numberedFirst ? QStringLiteral(" AND T.NRTESPRDORIG = D.NRTESTEPROD")
                                          : QString()),
                   {first, last, setup.model});
    }
    connection.commit();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (made != Targets)
        bench::fail(QStringLiteral("the floor made %1 rows").arg(made));
    return ms;
}

void removeCopies(server::Database &db, const Setup &setup)
{
    db.run("DELETE FROM TESTEPROD WHERE NRTESPRDORIG = ?", {setup.model});
}

struct Figures
{
    QList<double> floors; // per round, the faster form
    QList<double> calls;
};

Figures measure(server::Database &db, bench::Client &client, const Setup &setup, bool details)
{
    Figures figures;
    const auto cadAuto = [&] {
        QElapsedTimer timer;
        timer.start();
        const wire::Reply reply =
            client.call("CadAuto", {setup.model, setup.first, setup.last, true});
        figures.calls.append(timer.nsecsElapsed() / 1e6);
        if (!reply.ok || reply.value().toInteger() != Targets)
            bench::fail(QStringLiteral("CadAuto: %1 %2").arg(reply.errorCode, reply.errorMessage));
        removeCopies(db, setup);
    };
    const auto floor = [&] {
        double best = 1e300;
        for (const bool numberedFirst : {false, true}) {
            best = qMin(best, floorRun(db, setup, numberedFirst, details));
            removeCopies(db, setup);
        }
        figures.floors.append(best);
    };
    // Taking turns at going first, so that neither always finds the other's leftovers.
    for (int round = 0; round < Rounds; ++round) {
        if (round % 2) {
            cadAuto();
            floor();
        } else {
            floor();
            cadAuto();
        }
    }
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const wire::DatabaseUrl url =
        bench::scratchCopy(bench::databaseFromArguments(app.arguments()), "cadauto.db");
    server::Database db(url, QStringLiteral("direct"));
    const Setup setup = prepare(db);
    bench::Server server(url);
    bench::Client client(server.port());

    const Figures plain = measure(db, client, setup, false);
    addDetails(db, setup.model);
    const Figures detailed = measure(db, client, setup, true);

    std::printf("CadAuto onto %d products, %s\n", Targets, qPrintable(wire::kindName(url.kind)));
    bench::printTimesHeader();
    bench::printTimes("fastest INSERT ... SELECT of the test rows:", plain.floors);
    bench::printTimes("CadAuto, model without detail rows:", plain.calls);
    bench::printTimes("the same with the six detail rows copied:", detailed.floors);
    bench::printTimes("CadAuto, model with six detail rows:", detailed.calls);
    bench::printRatio("CadAuto / its floor", bench::ratios(plain.calls, plain.floors), "<= 2");
    bench::printRatio("CadAuto with six detail rows / its floor",
                      bench::ratios(detailed.calls, detailed.floors), "<= 1.5");
    return 0;
}
