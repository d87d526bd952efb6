// CadAuto onto 50,000 products, the call over a real krd-appserver, against the floor of one
// INSERT ... SELECT that makes the same test rows, run and committed directly through Qt SQL in
// this process. Goal: ratio <= 2. Also shown: a model with detail rows (a note, a cost-benefit
// note, two dish types, two reference brands), which CadAuto copies too and the floor does not.
//
//   bench_server_cadauto [--db URL]   (default: a copy of the generated SQLite database)

#include "bench_server_common.h"
#include "server/appserver/database.h"
#include "server/appserver/testeprodcolumns.h"
#include "server/storage/testcounter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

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

QString single(server::Database &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = db.run(sql, values);
    return query.next() ? query.value(0).toString() : QString();
}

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
    const QString source = single(db, "SELECT MIN(NRTESTEPROD) FROM TESTEPROD");
    QStringList columns = server::TesteProdColumns::stored();
    QStringList values = columns;
    for (QString &value : values) {
        if (value == u"NRTESTEPROD" || value == u"CDPRODUTO" || value == u"CDMARCA")
            value = QStringLiteral("?");
        else if (value == u"NRTESPRDORIG")
            value = QStringLiteral("NULL");
    }
    db.run(
        QStringLiteral("INSERT INTO TESTEPROD (%1) SELECT %2 FROM TESTEPROD WHERE NRTESTEPROD = ?")
            .arg(columns.join(", "), values.join(", ")),
        {setup.model, setup.modelProduct, Brand, source});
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

// The floor: the copies' test rows made by one INSERT ... SELECT, committed.
double floorRun(server::Database &db, const Setup &setup)
{
    const server::SqlDialect &dialect = db.dialect();
    QStringList copied = server::TesteProdColumns::stored();
    for (const char *own : {"NRTESTEPROD", "CDPRODUTO", "NRTESPRDORIG", "IDDISPREND"})
        copied.removeAll(QLatin1StringView(own));
    QStringList fromModel;
    for (const QString &column : copied)
        fromModel.append(QStringLiteral("M.") + column);
    const QString sql =
        QStringLiteral(
            "INSERT INTO TESTEPROD (NRTESTEPROD, CDPRODUTO, NRTESPRDORIG, IDDISPREND, %1) "
            "SELECT %2, P.CDPRODUTO, M.NRTESTEPROD, 'S', %3 FROM PRODUTO P, TESTEPROD M "
            "WHERE M.NRTESTEPROD = ? AND P.CDPRODESTO IS NOT NULL AND %4 >= ? AND %4 <= ? "
            "AND P.CDPRODUTO <> ? AND NOT EXISTS (SELECT 1 FROM TESTEPROD X "
            "WHERE X.CDPRODUTO = P.CDPRODUTO AND X.CDMARCA = ?)")
            .arg(copied.join(", "),
                 dialect.padded("8000000000 + ROW_NUMBER() OVER (ORDER BY P.CDARVPROD)"),
                 fromModel.join(", "), dialect.byCode("P.CDARVPROD"));
    QElapsedTimer timer;
    timer.start();
    QSqlDatabase &connection = db.connection();
    connection.transaction();
    const int made =
        db.change(sql, {setup.model, setup.first, setup.last, setup.modelProduct, Brand});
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
    double floor;
    double call;
};

Figures measure(server::Database &db, bench::Client &client, const Setup &setup)
{
    QList<double> floors, calls;
    const auto cadAuto = [&] {
        QElapsedTimer timer;
        timer.start();
        const wire::Reply reply =
            client.call("CadAuto", {setup.model, setup.first, setup.last, true});
        calls.append(timer.nsecsElapsed() / 1e6);
        if (!reply.ok || reply.value().toInteger() != Targets)
            bench::fail(QStringLiteral("CadAuto: %1 %2").arg(reply.errorCode, reply.errorMessage));
        removeCopies(db, setup);
    };
    const auto floor = [&] {
        floors.append(floorRun(db, setup));
        removeCopies(db, setup);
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
    return {bench::median(floors), bench::median(calls)};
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

    const Figures plain = measure(db, client, setup);
    addDetails(db, setup.model);
    const Figures detailed = measure(db, client, setup);

    std::printf("CadAuto onto %d products, %s\n", Targets, qPrintable(wire::kindName(url.kind)));
    std::printf("  one INSERT ... SELECT of the test rows:   %8.1f ms\n", plain.floor);
    std::printf("  CadAuto, model without detail rows:       %8.1f ms\n", plain.call);
    std::printf("  CadAuto, model with six detail rows:      %8.1f ms (floor %.1f ms)\n",
                detailed.call, detailed.floor);
    std::printf("ratio CadAuto / INSERT ... SELECT: %.2f (goal <= 2)\n", plain.call / plain.floor);
    std::printf("ratio with the detail rows copied too: %.2f\n", detailed.call / detailed.floor);
    return 0;
}
