/*
 * Runs a read-only SQL query component against a small SQLite file: how named parameters are found
 * in the text and bound, how result columns become fields, and how failures are reported.
 * initTestCase creates one table of three products, which the tests share and leave unchanged,
 * while each test builds its own query. A query gets its connection and text first, then declared
 * fields and parameter values, and then is opened. declareProduto prepares the product lookup that
 * several tests start from.
 */
#include "host/base/routines.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/dataseterror.h"
#include "host/dataset/datasource.h"
#include "host/dataset/dbgeral.h"
#include "host/dataset/sqlparams.h"
#include "wire/datetime.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using host::TADOIBQuery;
using wire::FieldType;
using Kind = wire::DatabaseUrl::Kind;

// The expected counts and values in the tests depend on the three rows of initTestCase, so a
// change to those rows has to be followed through the tests.
class TestAdoIbQuery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void parameters_data();
    void parameters();
    void textPerKind();
    void nullParameterSelectsEveryRow();
    void parametersAreBoundNeverSpliced();
    void beforeOpenSetsParameters();
    void declaredFieldsTakeTheirColumns();
    void resultFieldsWhenNoneDeclared();
    void readOnly();
    void failures();

private:
    // Runs one statement on the shared connection; if it fails, the test fails with the driver's
    // error text.
    void exec(const QString &sql);
    void declareProduto(TADOIBQuery &query);

    // The database file lives in this folder and is removed with it when the test object ends,
    // after cleanupTestCase has closed the connection.
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

void TestAdoIbQuery::exec(const QString &sql)
{
    QSqlQuery query(m_db);
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
}

void TestAdoIbQuery::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_db = QSqlDatabase::addDatabase("QSQLITE", "tst_adoibquery");
    m_db.setDatabaseName(m_dir.filePath("lookup.db"));
    QVERIFY(m_db.open());
    exec("CREATE TABLE PRODUTO (CDPRODUTO VARCHAR(10) PRIMARY KEY, CDARVPROD VARCHAR(20), "
         "NMPRODUTO VARCHAR(50), CDNVPRODUTO VARCHAR(1), CDPRODESTO VARCHAR(10), "
         "DTCADASTRO DATE, VRPESO DOUBLE, QTESTOQUE INTEGER)");
    // The product with a value in each column; the tests on types and on date text read this row.
    exec("INSERT INTO PRODUTO VALUES ('0000000001', '1.01.001', 'Arroz', '3', 'E1', "
         "'2024-05-17', 5.5, 10)");
    // Null date, weight and stock, so that null fields can be told from zero or empty ones.
    exec("INSERT INTO PRODUTO VALUES ('0000000002', '1.01.002', 'Feijão', '3', 'E2', NULL, "
         "NULL, NULL)");
    // Without CDPRODESTO this row is left out by the lookup of declareProduto, which therefore
    // gives two rows and not three.
    exec("INSERT INTO PRODUTO VALUES ('0000000003', '1.02', 'Grãos', '2', NULL, NULL, NULL, "
         "NULL)");
}

void TestAdoIbQuery::cleanupTestCase()
{
    m_db.close();
    // QSqlDatabase is a handle on a shared connection. The member has to let go of it before
    // removeDatabase, or Qt warns that the connection is still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase("tst_adoibquery");
}

// Sets up a lookup with a default text and one for SQLite; on this connection the second runs. The
// fields are declared in another order than the columns, and two of them are hidden.
void TestAdoIbQuery::declareProduto(TADOIBQuery &query)
{
    query.setObjectName("qryProduto");
    query.setDatabase(m_db);
    query.setSql("SELECT CDARVPROD, CDPRODUTO, CDNVPRODUTO, NMPRODUTO FROM PRODUTO, "
                 "PARAM(:P_CDPRODUTO) P_CDPRODUTO WHERE CDPRODESTO IS NOT NULL AND CDPRODUTO = "
                 "NVLSTR(P_CDPRODUTO.PARAM, CDPRODUTO) ORDER BY CDARVPROD");
    // COALESCE makes a null parameter harmless to the filter: the row's own CDPRODUTO is then
    // compared with itself, which holds for each row that has a code.
    query.setSql(Kind::Sqlite, "SELECT CDARVPROD, CDPRODUTO, CDNVPRODUTO, NMPRODUTO FROM PRODUTO "
                               "WHERE CDPRODESTO IS NOT NULL AND CDPRODUTO = "
                               "COALESCE(:P_CDPRODUTO, CDPRODUTO) ORDER BY CDARVPROD");
    query.addField({"CDARVPROD", FieldType::String, 20}).setDisplayLabel("Código");
    query.addField({"NMPRODUTO", FieldType::String, 50}).setDisplayLabel("Nome");
    query.addField({"CDNVPRODUTO", FieldType::String, 1}).setVisible(false);
    query.addField({"CDPRODUTO", FieldType::String, 10}).setVisible(false);
}

void TestAdoIbQuery::parameters_data()
{
    QTest::addColumn<QString>("sql");
    // The text after parsing, with a question mark for each parameter. The occurrences list the
    // names in the order of those marks, repeats included; the names hold each parameter once.
    QTest::addColumn<QString>("positional");
    QTest::addColumn<QStringList>("occurrences");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("one") << "SELECT * FROM T WHERE A = :P_A"
                         << "SELECT * FROM T WHERE A = ?" << QStringList{"P_A"}
                         << QStringList{"P_A"};
    // Three marks but two names: P_CDMARCA and p_cdmarca are one parameter, kept under its first
    // spelling, so one value has to be bound at both places.
    QTest::newRow("used twice")
        << "WHERE (CDMARCA = :P_CDMARCA OR :P_TCDMARCA = 'T') AND :p_cdmarca IS NOT NULL"
        << "WHERE (CDMARCA = ? OR ? = 'T') AND ? IS NOT NULL"
        << QStringList{"P_CDMARCA", "P_TCDMARCA", "p_cdmarca"}
        << QStringList{"P_CDMARCA", "P_TCDMARCA"};
    // The doubled quote inside the second literal does not end it, so the :NAO after it is still
    // plain text.
    QTest::newRow("inside a literal") << "WHERE A = ':NAO' AND B = 'it''s :NAO' AND C = :SIM"
                                      << "WHERE A = ':NAO' AND B = 'it''s :NAO' AND C = ?"
                                      << QStringList{"SIM"} << QStringList{"SIM"};
    // The colon of 10:30 is within a literal, and a digit may be part of a name, as in H2.
    QTest::newRow("time literal") << "WHERE H = '10:30' AND :H2 = H"
                                  << "WHERE H = '10:30' AND ? = H" << QStringList{"H2"}
                                  << QStringList{"H2"};
    QTest::newRow("quoted name") << "SELECT \":NAO\" FROM T WHERE X = :A"
                                 << "SELECT \":NAO\" FROM T WHERE X = ?" << QStringList{"A"}
                                 << QStringList{"A"};
    // The double colon of a cast stays as it is; taking it for a parameter would replace the type
    // name with a value.
    QTest::newRow("cast") << "SELECT :X::text"
                          << "SELECT ?::text" << QStringList{"X"} << QStringList{"X"};
    // Names in line comments and block comments are skipped as well, and scanning goes on after
    // the line break.
    QTest::newRow("comments") << "-- :NAO\nSELECT :A /* :NAO2 */"
                              << "-- :NAO\nSELECT ? /* :NAO2 */" << QStringList{"A"}
                              << QStringList{"A"};
    QTest::newRow("procedure argument") << "FROM PRODUTO, PARAM(:P_CDPRODUTO) P_CDPRODUTO"
                                        << "FROM PRODUTO, PARAM(?) P_CDPRODUTO"
                                        << QStringList{"P_CDPRODUTO"} << QStringList{"P_CDPRODUTO"};
    QTest::newRow("none") << "SELECT 1"
                          << "SELECT 1" << QStringList{} << QStringList{};
}

void TestAdoIbQuery::parameters()
{
    QFETCH(QString, sql);
    QFETCH(QString, positional);
    QFETCH(QStringList, occurrences);
    QFETCH(QStringList, names);

    const host::SqlParams params = host::SqlParams::parse(sql);
    QCOMPARE(params.positional, positional);
    QCOMPARE(params.occurrences, occurrences);
    QCOMPARE(params.names, names);

    // The query has to list the same names as the parser. It is never opened here, so the rows can
    // use fragments and tables that do not exist.
    TADOIBQuery query;
    query.setDatabase(m_db);
    query.setSql(sql);
    QCOMPARE(query.GetIBParams(), names);
    for (const QString &name : names)
        QVERIFY(host::ExistParam(query.GetIBParams(), name));
    QVERIFY(!host::ExistParam(query.GetIBParams(), "P_CDNVPRODUTO"));
}

void TestAdoIbQuery::textPerKind()
{
    TADOIBQuery query;
    declareProduto(query);
    QVERIFY(query.activeSql().contains("COALESCE"));
    QVERIFY(query.sql(Kind::Firebird).contains("NVLSTR")); // the default text
    // A new text brings its own parameters: P_CDPRODUTO is gone and P_CDNVPRODUTO takes its place.
    // This text does not ask for CDPRODESTO, so level 2 finds Grãos.
    query.setSql(Kind::Sqlite, "SELECT CDARVPROD, CDPRODUTO, CDNVPRODUTO, NMPRODUTO FROM PRODUTO "
                               "WHERE CDNVPRODUTO = :P_CDNVPRODUTO");
    QCOMPARE(query.GetIBParams(), QStringList{"P_CDNVPRODUTO"});
    query.ParamByName("P_CDNVPRODUTO").setAsString("2");
    query.open();
    QCOMPARE(query.recordCount(), 1);
    QCOMPARE(query.fieldByName(u"NMPRODUTO").asString(), QString("Grãos"));
}

void TestAdoIbQuery::nullParameterSelectsEveryRow()
{
    TADOIBQuery query;
    declareProduto(query);
    // A parameter that was never set is null, which the COALESCE of the text turns into no
    // restriction.
    QVERIFY(query.ParamByName("P_CDPRODUTO").isNull());
    query.open();
    QCOMPARE(query.recordCount(), 2); // every stocked product
    query.close();
    query.ParamByName("P_CDPRODUTO").setAsString("0000000002");
    query.open();
    QCOMPARE(query.recordCount(), 1);
    QCOMPARE(query.fieldByName(u"NMPRODUTO").asString(), QString("Feijão"));
    query.close();
    // Values stay until changed; a cleared parameter is null again.
    query.open();
    QCOMPARE(query.recordCount(), 1);
    query.close();
    // Parameters are found without regard to case, and clear() makes the value null, not an empty
    // string, which would match no product.
    query.ParamByName("p_cdproduto").clear();
    query.open();
    QCOMPARE(query.recordCount(), 2);
}

void TestAdoIbQuery::parametersAreBoundNeverSpliced()
{
    TADOIBQuery query;
    declareProduto(query);
    // The quotes are part of the value. The whole text is compared with CDPRODUTO as one string,
    // no product has that code, and the result is empty; pasted into the statement it would have
    // selected rows.
    query.ParamByName("P_CDPRODUTO").setAsString("x' OR '1'='1");
    query.open();
    QVERIFY(query.isEmpty());
    query.close();
    query.ParamByName("P_CDPRODUTO").setAsString("0000000001'); DROP TABLE PRODUTO; --");
    query.open();
    QVERIFY(query.isEmpty());
    // The second value contains a statement of its own, which must have stayed data: the table is
    // still there.
    QVERIFY(m_db.tables().contains("PRODUTO"));
}

void TestAdoIbQuery::beforeOpenSetsParameters()
{
    TADOIBQuery query;
    declareProduto(query);
    QStringList seen;
    // The handler runs before the values are bound, so a parameter set in it already counts for
    // this opening. The parameter list is known by then too, as seen shows.
    query.BeforeOpen = [&](host::DataSet &ds) {
        // The cast is valid because the handler is attached to a TADOIBQuery and is called with
        // that same object.
        auto &q = static_cast<TADOIBQuery &>(ds);
        seen = q.GetIBParams();
        q.ParamByName("P_CDPRODUTO").setAsString("0000000001");
    };
    query.open();
    QCOMPARE(seen, QStringList{"P_CDPRODUTO"});
    QCOMPARE(query.recordCount(), 1);
    QCOMPARE(query.fieldByName(u"CDARVPROD").asString(), QString("1.01.001"));
}

void TestAdoIbQuery::declaredFieldsTakeTheirColumns()
{
    TADOIBQuery query;
    query.setObjectName("qryEstoque");
    query.setDatabase(m_db);
    query.setSql("select cdproduto, dtcadastro, vrpeso, qtestoque, nmproduto from PRODUTO "
                 "order by cdproduto");
    query.addField({"NMPRODUTO", FieldType::String, 50}).setDisplayLabel("Nome");
    query.addField({"DTCADASTRO", FieldType::Date, 0});
    query.addField({"VRPESO", FieldType::Float, 0});
    query.addField({"QTESTOQUE", FieldType::Integer, 0});
    query.open();
    // Five columns come back and four fields are declared; cdproduto has no field and is left out.
    // Columns are matched by name without regard to case, not by position: nmproduto comes last
    // but fills the first field.
    QCOMPARE(query.fieldCount(), 4);
    QCOMPARE(query.recordCount(), 3);
    QCOMPARE(query.fieldByName(u"NMPRODUTO").displayLabel(), QString("Nome"));
    QCOMPARE(query.fieldByName(u"NMPRODUTO").asString(), QString("Arroz"));
    QCOMPARE(query.fieldByName(u"DTCADASTRO").asDate(), QDate(2024, 5, 17));
    QCOMPARE(query.fieldByName(u"DTCADASTRO").text(), QString("17/05/2024"));
    QCOMPARE(query.fieldByName(u"VRPESO").asFloat(), 5.5);
    QCOMPARE(query.fieldByName(u"QTESTOQUE").asInteger(), 10);
    query.next();
    QVERIFY(query.fieldByName(u"DTCADASTRO").isNull());
    QVERIFY(query.fieldByName(u"QTESTOQUE").isNull());
    QVERIFY(query.locate("NMPRODUTO", "Grãos"));
    // recNo counts from 1, so the last of the three rows is 3.
    QCOMPARE(query.recNo(), 3);

    TADOIBQuery missing;
    missing.setObjectName("qryFalta");
    missing.setDatabase(m_db);
    missing.setSql("SELECT CDPRODUTO FROM PRODUTO");
    missing.addField({"NMPRODUTO", FieldType::String, 50});
    try {
        missing.open();
        // Reached only when open() returned. The declared field has no column to read from, and
        // the open must fail, naming both the field and the query.
        QFAIL("a declared field without its column was accepted");
    } catch (const host::DataSetError &e) {
        QCOMPARE(e.message(),
                 QString("O campo 'NMPRODUTO' não está no resultado da consulta qryFalta."));
    }
    QVERIFY(!missing.isActive());
}

void TestAdoIbQuery::resultFieldsWhenNoneDeclared()
{
    TADOIBQuery query;
    query.setDatabase(m_db);
    // The condition leaves the first product alone, the one row with a stock value.
    query.setSql("SELECT CDPRODUTO, NMPRODUTO, QTESTOQUE, VRPESO FROM PRODUTO WHERE QTESTOQUE "
                 "IS NOT NULL");
    query.open();
    QCOMPARE(query.fieldCount(), 4);
    QCOMPARE(query.field(0)->fieldName(), QString("CDPRODUTO"));
    // With no declared fields they are built from the result, in column order, with types taken
    // from the columns.
    QCOMPARE(query.fieldByName(u"QTESTOQUE").dataType(), FieldType::Integer);
    QCOMPARE(query.fieldByName(u"VRPESO").dataType(), FieldType::Float);
    QCOMPARE(query.fieldByName(u"NMPRODUTO").asString(), QString("Arroz"));
    QCOMPARE(query.fieldByName(u"QTESTOQUE").asInteger(), 10);
}

void TestAdoIbQuery::readOnly()
{
    TADOIBQuery query;
    declareProduto(query);
    query.open();
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, query.edit());
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, query.insert());
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, query.deleteRecord());
    // Where the query itself throws, the data source answers false, and the query stays in Browse.
    host::DataSource source(&query);
    QVERIFY(!source.edit());
    QCOMPARE(query.state(), host::DataSetState::Browse);
}

void TestAdoIbQuery::failures()
{
    TADOIBQuery bad;
    bad.setObjectName("qryRuim");
    bad.setDatabase(m_db);
    bad.setSql("SELEC nada FROM lugar_nenhum");
    try {
        bad.open();
        QFAIL("a bad statement opened");
    } catch (const host::DataSetError &e) {
        // The rest of the message is the driver's own text, so only the fixed start with the
        // query's name is compared.
        QVERIFY(e.message().startsWith("Erro na consulta qryRuim: "));
    }
    QVERIFY(!bad.isActive());
    // The text has no parameters: ParamByName throws for an unknown name, while findParam returns
    // null for callers that want to ask first.
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, bad.ParamByName("P_X"));
    QCOMPARE(bad.findParam("P_X"), nullptr);

    // Without a connection of its own the query runs on dtmDBGeral, which is not open here.
    QVERIFY(!host::dtmDBGeral().isOpen());
    TADOIBQuery shared;
    shared.setSql("SELECT 1 AS UM");
    // The text can be read without an open connection; the failure comes with open().
    QCOMPARE(shared.activeSql(), QString("SELECT 1 AS UM"));
    QVERIFY_THROWS_EXCEPTION(host::DataSetError, shared.open());
}

// No widgets are used, so this main needs no window system.
QTEST_GUILESS_MAIN(TestAdoIbQuery)
#include "tst_adoibquery.moc"
