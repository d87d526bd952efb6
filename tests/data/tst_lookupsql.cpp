/*
 * Checks the lookup queries on three kinds of database: SQLite, PostgreSQL and Firebird. For each
 * kind that can be reached, initTestCase() creates the schema, fills in a small fixture and leaves
 * a connection open, whose name the later tests use to find it. Kinds that cannot be reached are
 * kept with their reason, and their rows are skipped. The Firebird texts are compared word for
 * word, and then the lookups are run to compare column names, rows and row order. The last test
 * opens the same databases through the shared dtmDBGeral object, so it too depends on
 * initTestCase().
 */
#include "../support/testdatabase.h"
#include "data/lookupsql.h"
#include "host/dataset/dbgeral.h"
#include "wire/databaseerror.h"

#include <QDir>
#include <QProcess>
#include <QSqlRecord>
#include <QtTest>
#include <map>
#include <memory>

using testsupport::TestDatabase;
using Kind = wire::DatabaseUrl::Kind;
using Params = QList<QPair<QString, QVariant>>;

// Lets the test tables carry a lookup by its address. runsOnEveryKind() relies on that, as it
// recognises two of the lookups by comparing pointers.
Q_DECLARE_METATYPE(const data::LookupSql *)

namespace {

// A QVariant that has the type QString but no value, which is bound as SQL NULL. The lookups treat
// it differently from a text.
const QVariant Null = QVariant(QMetaType::fromType<QString>());

QString toolPath()
{
    // Without KRD_BIN_DIR the tool is looked for beside the test program.
    const QString bin = qEnvironmentVariable("KRD_BIN_DIR", QCoreApplication::applicationDirPath());
    return QDir(bin).filePath(QStringLiteral("krd-dbtool"));
}

// The schema through krd-dbtool, then a small fixture whose answers each lookup knows. Gives
// the name of the connection it leaves open, or the problem.
QString prepareDatabase(TestDatabase &test, QString &connection)
{
    QProcess tool;
    tool.start(toolPath(), {QStringLiteral("init"), QStringLiteral("--db"), test.url().toString()});
    // The exit code means something only once the process has ended, so the wait is tested first.
    // The tool's error output becomes the reason that the caller reports.
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
        return QStringLiteral("krd-dbtool init: %1")
            .arg(QString::fromUtf8(tool.readAllStandardError()));

    QSqlDatabase db = test.open();
    // The connection stays registered under this name after db goes out of scope, so the tests can
    // find it again without holding a handle.
    connection = db.connectionName();
    // SQLite has no DATE literal and takes the day as plain text, while the other two get a typed
    // literal.
    const QString date = test.kind() == Kind::Sqlite ? QStringLiteral("'2026-01-31'")
                                                     : QStringLiteral("DATE '2026-01-31'");
    // The values follow the column order of the schema, as the statements name no columns. Several
    // rows are out of order on purpose of the checks: P4 comes before P3 and brand 00002 before
    // 00001, so a query without its ORDER BY could not be counted on to pass. Only P3 and P4 have
    // a last value that is not null, which is what makes them stocked.
    const QStringList fixture{
        "INSERT INTO PRODUTO VALUES ('P1', '1', '1', 'Mercearia', NULL)",
        "INSERT INTO PRODUTO VALUES ('P2', '1.01', '2', 'Grãos', NULL)",
        "INSERT INTO PRODUTO VALUES ('P4', '1.01.002', '3', 'Feijão', 'E2')",
        "INSERT INTO PRODUTO VALUES ('P3', '1.01.001', '3', 'Arroz', 'E1')",
        "INSERT INTO PRODUTO VALUES ('P5', '1.01.003', '3', 'Lentilha', NULL)",
        "INSERT INTO MARCA VALUES ('00002', 'Beta')",
        "INSERT INTO MARCA VALUES ('00001', 'Alfa')",
        "INSERT INTO MARCA VALUES ('00003', 'Gama')",
        "INSERT INTO FORNECEDOR VALUES ('J11222333000181', 'J', '11222333000181', 'Distribuidora')",
        "INSERT INTO FORNECEDOR VALUES ('F12345678909', 'F', '12345678909', 'José')",
        "INSERT INTO TIPOPRAT VALUES ('02', 'Sopas')",
        "INSERT INTO TIPOPRAT VALUES ('01', 'Saladas')",
        "INSERT INTO PZNMARPROD VALUES ('00001', 'P3', 'S', " + date + ")",
    };
    // Stops at the first statement that fails and returns it with the database's message. The
    // empty result at the end stands for success.
    for (const QString &statement : fixture) {
        QSqlQuery query(db);
        if (!query.exec(statement))
            return statement + QStringLiteral(": ") + query.lastError().text();
    }
    return {};
}

} // namespace

// Once initTestCase() has passed, each kind is either in m_databases and m_connections or in
// m_unavailable, never in both. The tests look there to decide between running and skipping.
class TstLookupSql : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void interBaseTextsAreAsTheModuleRunsThem_data();
    void interBaseTextsAreAsTheModuleRunsThem();
    void textForKind();
    void runsOnEveryKind_data();
    void runsOnEveryKind();
    void dtmDBGeralRunsThemByItsKind();

private:
    // Owns the databases that the connections in m_connections belong to, so an entry has to live
    // as long as tests use its connection.
    std::map<Kind, std::unique_ptr<TestDatabase>> m_databases;
    std::map<Kind, QString> m_connections;
    std::map<Kind, QString> m_unavailable;
};

void TstLookupSql::initTestCase()
{
    for (Kind kind : {Kind::Sqlite, Kind::PostgreSql, Kind::Firebird}) {
        auto test = std::make_unique<TestDatabase>(kind);
        QString connection;
        QString problem = test->isReady() ? prepareDatabase(*test, connection) : test->skipReason();
        // SQLite needs no server, so any problem with it is a failure. For the other two, not
        // being ready only leads to a skip, but a server that answered and then failed to take the
        // schema or the fixture fails the run.
        if (!problem.isEmpty() && (kind == Kind::Sqlite || test->isReady()))
            QFAIL(qPrintable(problem)); // a server that is there must work
        if (problem.isEmpty()) {
            // Ownership moves into the map here, so test is empty from this line on.
            m_databases[kind] = std::move(test);
            m_connections[kind] = connection;
        } else
            m_unavailable[kind] = problem;
    }
}

void TstLookupSql::cleanupTestCase()
{
    m_databases.clear();
}

// The expected texts are compared whole, so spacing and the order of conditions count as well. A
// change to one of these queries has to be made here too.
void TstLookupSql::interBaseTextsAreAsTheModuleRunsThem_data()
{
    QTest::addColumn<const data::LookupSql *>("lookup");
    QTest::addColumn<QString>("text");
    using namespace data::lookup;
    // NVLSTR puts the column itself in place of a null parameter, so the condition becomes
    // CDPRODUTO = CDPRODUTO and no product is left out by it.
    QTest::newRow("qryProduto")
        << &qryProduto
        << "SELECT CDARVPROD, CDPRODUTO, CDNVPRODUTO, NMPRODUTO FROM PRODUTO, PARAM(:P_CDPRODUTO) "
           "P_CDPRODUTO WHERE CDPRODESTO IS NOT NULL AND CDPRODUTO = NVLSTR(P_CDPRODUTO.PARAM, "
           "CDPRODUTO) ORDER BY CDARVPROD";
    // This one has a second parameter to ask for everything: with 'T' the OR holds for every
    // brand, and the code no longer matters.
    QTest::newRow("qryMarca") << &qryMarca
                              << "SELECT CDMARCA, NMMARCA FROM MARCA WHERE (CDMARCA = :P_CDMARCA "
                                 "OR :P_TCDMARCA = 'T') ORDER BY CDMARCA";
    QTest::newRow("qryFornecedorTodos")
        << &qryFornecedorTodos
        << "SELECT CDFORNECED, IDTPIJURFORN, NRINSJURFORN, NMRAZSOCFORN FROM FORNECEDOR ORDER BY "
           "IDTPIJURFORN, NRINSJURFORN";
    QTest::newRow("qryFornecedorUm")
        << &qryFornecedorUm
        << "SELECT CDFORNECED, IDTPIJURFORN, NRINSJURFORN, NMRAZSOCFORN FROM FORNECEDOR WHERE "
           "(NRINSJURFORN = :P_NRINSJURFORN) AND (IDTPIJURFORN = :P_IDTPIJURFORN)";
    QTest::newRow("qryPesqTipoPrat")
        << &qryPesqTipoPrat
        << "SELECT CDTIPOPRAT, NMTIPOPRAT FROM TIPOPRAT, PARAM(:P_CDTIPOPRAT) P_CDTIPOPRAT WHERE "
           "(CDTIPOPRAT = NVLSTR(P_CDTIPOPRAT.PARAM, CDTIPOPRAT)) ORDER BY CDTIPOPRAT";
    QTest::newRow("qryPznMarProd")
        << &qryPznMarProd
        << "SELECT CDMARCA, CDPRODUTO, IDAPRMARPRO, DTVALAPROVA FROM PZNMARPROD WHERE (CDMARCA = "
           ":P_CDMARCA) AND (CDPRODUTO = :P_CDPRODUTO)";
}

void TstLookupSql::interBaseTextsAreAsTheModuleRunsThem()
{
    QFETCH(const data::LookupSql *, lookup);
    QFETCH(QString, text);
    // Firebird must get the InterBase text unchanged. The next line checks the stored text itself,
    // so a rewrite inside text() could not hide a difference.
    QCOMPARE(lookup->text(Kind::Firebird), text);
    QCOMPARE(QString::fromUtf8(lookup->interBase), text);
}

void TstLookupSql::textForKind()
{
    const data::LookupSql &q = data::lookup::qryPesqTipoPrat;
    // On SQLite, COALESCE on the parameter does the work of PARAM and NVLSTR, with the same rule
    // that null means every row.
    QVERIFY(q.text(Kind::Sqlite).contains(QStringLiteral("COALESCE(:P_CDTIPOPRAT, CDTIPOPRAT)")));
    QVERIFY(!q.text(Kind::Sqlite).contains(QStringLiteral("PARAM(")));
    // PostgreSQL folds unquoted names to lower case. The quoted alias keeps the upper case that
    // the column comparison in runsOnEveryKind() expects.
    QVERIFY(q.text(Kind::PostgreSql).contains(QStringLiteral("AS \"NMTIPOPRAT\"")));
    QVERIFY(q.text(Kind::Firebird).contains(QStringLiteral("NVLSTR(")));
}

// Each row gives the kind, the lookup, its parameters, the column names in order and the values of
// the first column in order. The expected values follow from the fixture in prepareDatabase(), so
// the two have to be changed together.
void TstLookupSql::runsOnEveryKind_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<const data::LookupSql *>("lookup");
    QTest::addColumn<Params>("params");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("firstColumn");

    using namespace data::lookup;
    const QStringList product{"CDARVPROD", "CDPRODUTO", "CDNVPRODUTO", "NMPRODUTO"};
    const QStringList brand{"CDMARCA", "NMMARCA"};
    const QStringList supplier{"CDFORNECED", "IDTPIJURFORN", "NRINSJURFORN", "NMRAZSOCFORN"};
    const QStringList dish{"CDTIPOPRAT", "NMTIPOPRAT"};
    const QStringList qualification{"CDMARCA", "CDPRODUTO", "IDAPRMARPRO", "DTVALAPROVA"};
    const QStringList allProducts{"P1", "P2", "P3", "P4", "P5"};

    for (Kind kind : {Kind::Sqlite, Kind::PostgreSql, Kind::Firebird}) {
        // The tag in front keeps the row names apart between kinds, and tells which database a
        // failure belongs to.
        const QString k = TestDatabase::tag(kind) + u' ';
        // Returns a reference because the values streamed in afterwards must go into the row that
        // the test table holds.
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(k + QLatin1String(name)));
        };
        // P3 and P4 are the stocked products. P4 was inserted first, but 1.01.001 belongs to P3
        // and sorts ahead of it.
        row("produto: null is every stocked product")
            << kind << &qryProduto << Params{{":P_CDPRODUTO", Null}} << product
            << QStringList{"1.01.001", "1.01.002"};
        row("produto: one code") << kind << &qryProduto << Params{{":P_CDPRODUTO", "P4"}} << product
                                 << QStringList{"1.01.002"};
        // P5 is in the table, but its CDPRODESTO is null, so even its exact code finds nothing.
        row("produto: an unstocked code is not found")
            << kind << &qryProduto << Params{{":P_CDPRODUTO", "P5"}} << product << QStringList{};
        row("marca: one brand") << kind << &qryMarca
                                << Params{{":P_CDMARCA", "00002"}, {":P_TCDMARCA", ""}} << brand
                                << QStringList{"00002"};
        row("marca: T is every brand whatever the code")
            << kind << &qryMarca << Params{{":P_CDMARCA", "00002"}, {":P_TCDMARCA", "T"}} << brand
            << QStringList{"00001", "00002", "00003"};
        // A comparison with null is neither true nor false, so only the 'T' half of the OR lets
        // the rows through.
        row("marca: T with a null code")
            << kind << &qryMarca << Params{{":P_CDMARCA", Null}, {":P_TCDMARCA", "T"}} << brand
            << QStringList{"00001", "00002", "00003"};
        row("marca: unknown code")
            << kind << &qryMarca << Params{{":P_CDMARCA", "00099"}, {":P_TCDMARCA", ""}} << brand
            << QStringList{};
        // The type sorts before the number, so F12345678909 comes first although its number is the
        // larger text and it was inserted last.
        row("fornecedor todos: by type and number")
            << kind << &qryFornecedorTodos << Params{} << supplier
            << QStringList{"F12345678909", "J11222333000181"};
        row("fornecedor um") << kind << &qryFornecedorUm
                             << Params{{":P_NRINSJURFORN", "11222333000181"},
                                       {":P_IDTPIJURFORN", "J"}}
                             << supplier << QStringList{"J11222333000181"};
        // The number exists, but under type J. Both conditions must hold, so type F finds no one.
        row("fornecedor um: other type")
            << kind << &qryFornecedorUm
            << Params{{":P_NRINSJURFORN", "11222333000181"}, {":P_IDTPIJURFORN", "F"}} << supplier
            << QStringList{};
        row("tipo de prato: null is every one")
            << kind << &qryPesqTipoPrat << Params{{":P_CDTIPOPRAT", Null}} << dish
            << QStringList{"01", "02"};
        row("tipo de prato: one code")
            << kind << &qryPesqTipoPrat << Params{{":P_CDTIPOPRAT", "02"}} << dish
            << QStringList{"02"};
        row("pznmarprod: qualified")
            << kind << &qryPznMarProd << Params{{":P_CDMARCA", "00001"}, {":P_CDPRODUTO", "P3"}}
            << qualification << QStringList{"00001"};
        // The fixture qualifies P3 for brand 00001 only, so the same product under 00002 gives no
        // row.
        row("pznmarprod: none") << kind << &qryPznMarProd
                                << Params{{":P_CDMARCA", "00002"}, {":P_CDPRODUTO", "P3"}}
                                << qualification << QStringList{};
        row("filtro: every brand") << kind << &qryMarcaLista << Params{} << brand
                                   << QStringList{"00001", "00002", "00003"};
        // Here the first column is the product code, so the order checked is P1 to P5, and the
        // products without stock are included.
        row("filtro: every product, stocked or not")
            << kind << &qryProdutoLista << Params{}
            << QStringList{"CDPRODUTO", "CDARVPROD", "NMPRODUTO", "CDNVPRODUTO"} << allProducts;
        // The same five products, now by tree code. As text, a parent sorts right before its
        // children: "1", then "1.01", then "1.01.001".
        row("cadastramento: every product")
            << kind << &qryProdutoTodos << Params{}
            << QStringList{"CDARVPROD", "CDPRODUTO", "NMPRODUTO", "CDNVPRODUTO"}
            << QStringList{"1", "1.01", "1.01.001", "1.01.002", "1.01.003"};
    }
}

void TstLookupSql::runsOnEveryKind()
{
    QFETCH(Kind, kind);
    QFETCH(const data::LookupSql *, lookup);
    QFETCH(Params, params);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, firstColumn);

    // The table lists all three kinds without knowing which could be reached, so the skip is
    // decided here, with the reason kept by initTestCase().
    if (!m_databases.count(kind))
        QSKIP(qPrintable(m_unavailable[kind]));
    QSqlQuery query(QSqlDatabase::database(m_connections[kind]));
    // Preparing has to come before binding, and a text the database cannot parse may already fail
    // at this point.
    QVERIFY2(query.prepare(lookup->text(kind)), qPrintable(query.lastError().text()));
    for (const auto &[name, value] : params)
        query.bindValue(name, value);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));

    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    // Names are compared with their case and order, since code that reads fields by name or
    // position depends on both.
    QCOMPARE(names, columns);

    QStringList values;
    while (query.next()) {
        values << query.value(0).toString();
        // The day comes back as text from SQLite and as a date from the others. Both must convert
        // to the same QDate.
        if (lookup == &data::lookup::qryPznMarProd)
            QCOMPARE(query.value(3).toDate(), QDate(2026, 1, 31));
        // An accented name checks that text survives the way into the database and back on each
        // kind.
        if (lookup == &data::lookup::qryProduto && values.last() == u"1.01.002")
            QCOMPARE(query.value(3).toString(), QStringLiteral("Feijão"));
    }
    // The rows are not sorted before comparing, so this also checks the ORDER BY.
    QCOMPARE(values, firstColumn);
}

void TstLookupSql::dtmDBGeralRunsThemByItsKind()
{
    host::DbGeral &geral = host::dtmDBGeral();
    QVERIFY(!geral.isOpen());
    // While closed there is no kind to report, and asking must throw instead of giving a default
    // that would pick the wrong SQL.
    QVERIFY_THROWS_EXCEPTION(wire::DatabaseError, geral.kind());

    // There is no close between the rounds, so open() must also replace a connection that is
    // already open. Kinds that were not available are not in the map and are passed over.
    for (const auto &[kind, test] : m_databases) {
        geral.open(test->url());
        QVERIFY(geral.isOpen());
        QCOMPARE(geral.kind(), kind);
        QCOMPARE(geral.database().connectionName(), QStringLiteral("dtmDBGeral"));
        {
            // The inner block ends the query before the next open() or the close(). Qt connections
            // should not be removed while a query still uses them.
            QSqlQuery query(geral.database());
            QVERIFY(query.prepare(data::lookup::qryMarca.text(geral.kind())));
            query.bindValue(QStringLiteral(":P_CDMARCA"), QStringLiteral("00003"));
            query.bindValue(QStringLiteral(":P_TCDMARCA"), QString());
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
            QVERIFY(query.next());
            // Column 1 is the brand's name, and brand 00003 is Gama in the fixture, so this shows
            // that the connection leads to the prepared database.
            QCOMPARE(query.value(1).toString(), QStringLiteral("Gama"));
        }
    }
    geral.close();
    QVERIFY(!geral.isOpen());
    // Closing must also take the connection out of Qt's list, so that the name is free for the
    // next open().
    QVERIFY(!QSqlDatabase::contains(host::DbGeral::ConnectionName));

    // A failed open leaves it closed, with the reason.
    wire::DatabaseUrl missing;
    // The test needs this path in the temporary directory not to exist.
    missing.database = QDir::temp().filePath(QStringLiteral("krd-não-existe.db"));
    QVERIFY_THROWS_EXCEPTION(wire::DatabaseError, geral.open(missing));
    QVERIFY(!geral.isOpen());
    // A failed open must not leave a half-made connection registered under the shared name.
    QVERIFY(!QSqlDatabase::contains(host::DbGeral::ConnectionName));
}

QTEST_GUILESS_MAIN(TstLookupSql)
#include "tst_lookupsql.moc"
