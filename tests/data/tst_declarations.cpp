/*
 * Checks what the data declare functions set up: field lists against the wire lists, labels,
 * widths, visibility, edit masks, the calculated caption and the lookup queries. A declare
 * function receives a fresh dataset or query and gives it a name, fields and display settings; the
 * tests then load a packet into it, create it empty or open it, and compare. Table-driven tests
 * carry the declare function itself as a column, so one body serves many datasets. The lookup
 * queries share one SQLite database, which is filled once before the tests and only read by them,
 * so their expected counts and names depend on the rows inserted there.
 */
#include "data/clientdataset.h"
#include "data/detaildatasets.h"
#include "data/lookupqueries.h"
#include "data/pickerdatasets.h"
#include "data/testeprod.h"
#include "host/dataset/adoibquery.h"
#include "wire/fieldlists.h"
#include "wire/packet.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using data::ClientDataSet;
using wire::FieldType;

using Declare = std::function<void(ClientDataSet &)>;
using DeclareQuery = std::function<void(host::TADOIBQuery &)>;
// QTest::addColumn and QFETCH keep the table values by meta-type, so the two function types and
// the field list have to be known to it before a data function uses them as columns.
Q_DECLARE_METATYPE(Declare)
Q_DECLARE_METATYPE(DeclareQuery)
Q_DECLARE_METATYPE(wire::FieldList)

namespace {

// Lists the names in field order. Comparing the result with an expected list therefore checks
// order and count as well as the names.
QStringList names(const host::DataSet &ds)
{
    QStringList list;
    for (int i = 0; i < ds.fieldCount(); ++i)
        list << ds.field(i)->fieldName();
    return list;
}

} // namespace

// Qt Test calls the private slots as tests, with initTestCase first and cleanupTestCase last, and
// fills the table of a test from the slot of the same name ending in _data. A new helper belongs
// outside the slots section, as exec does, or it would be run as a test.
class TestDeclarations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void storedFieldsAreTheWireFields_data();
    void storedFieldsAreTheWireFields();
    void testeProdFields();
    void testeProdDisplay_data();
    void testeProdDisplay();
    void testeRaz_data();
    void testeRaz();
    void emptyTestListFromDeclaredFields();
    void undeclaredDetailsTakePacketFields();
    void detailDisplay();
    void lookupFields_data();
    void lookupFields();
    void lookupsRunOnSqlite();

private:
    // Runs one statement on m_db, which has to be open already.
    void exec(const QString &sql);

    // Holds the database file and deletes it when the test object goes. It is declared before
    // m_db, so it is also destroyed after it.
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

void TestDeclarations::exec(const QString &sql)
{
    QSqlQuery query(m_db);
    // On an error the macro records the driver's message and returns from this helper. A failure
    // recorded during initTestCase makes Qt Test skip the test functions.
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
}

void TestDeclarations::initTestCase()
{
    // The connection has its own name, so it does not become the default connection, and
    // cleanupTestCase needs the same name to remove it.
    m_db = QSqlDatabase::addDatabase("QSQLITE", "tst_declarations");
    m_db.setDatabaseName(m_dir.filePath("shared.db"));
    QVERIFY(m_db.open());
    exec("CREATE TABLE PRODUTO (CDPRODUTO VARCHAR(10) PRIMARY KEY, CDARVPROD VARCHAR(20), "
         "CDNVPRODUTO VARCHAR(1), NMPRODUTO VARCHAR(50), CDPRODESTO VARCHAR(10))");
    // Two products at level 3 with a CDPRODESTO, and one at level 2 without. The unfiltered
    // product lookup is expected to return the first two only, so a row added here can change that
    // count.
    exec("INSERT INTO PRODUTO VALUES ('P1', '1.01.001', '3', 'Arroz', 'E1'), "
         "('P2', '1.01.002', '3', 'Feijão', 'E2'), ('P3', '1.02', '2', 'Grãos', NULL)");
    exec("CREATE TABLE MARCA (CDMARCA VARCHAR(5) PRIMARY KEY, NMMARCA VARCHAR(20))");
    exec("INSERT INTO MARCA VALUES ('00001', 'Boa Mesa'), ('00017', 'Campo Bom')");
    exec("CREATE TABLE FORNECEDOR (CDFORNECED VARCHAR(21) PRIMARY KEY, IDTPIJURFORN VARCHAR(1), "
         "NRINSJURFORN VARCHAR(20), NMRAZSOCFORN VARCHAR(40))");
    // The supplier with type F has the higher code, number and name, so only an ordering by type
    // can put it first. The test of the supplier lookups relies on this.
    exec("INSERT INTO FORNECEDOR VALUES ('F1', 'J', '12345678000190', 'Distribuidora Sul'), "
         "('F2', 'F', '12345678909', 'José Silva')");
    exec("CREATE TABLE TIPOPRAT (CDTIPOPRAT VARCHAR(2) PRIMARY KEY, NMTIPOPRAT VARCHAR(15))");
    exec("INSERT INTO TIPOPRAT VALUES ('01', 'Sopa'), ('02', 'Assado')");
}

void TestDeclarations::cleanupTestCase()
{
    // The order matters: the connection is closed, then m_db lets go of it, and only then is it
    // removed. Qt warns that a connection is still in use if a QSqlDatabase copy is alive when
    // removeDatabase is called.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase("tst_declarations");
}

// One row per dataset: the function that declares it, the object name it must give and the wire
// list its stored fields must equal.
void TestDeclarations::storedFieldsAreTheWireFields_data()
{
    QTest::addColumn<Declare>("declare");
    QTest::addColumn<QString>("name");
    QTest::addColumn<wire::FieldList>("fields");

    QTest::newRow("cdsTesteProd") << Declare(data::declareTesteProd) << "cdsTesteProd"
                                  << wire::testeProdFields();
    QTest::newRow("cdsObservacao")
        << Declare(data::declareObservacao) << "cdsObservacao" << wire::observacaoFields();
    QTest::newRow("cdsTipoPrato") << Declare(data::declareTipoPrato) << "cdsTipoPrato"
                                  << wire::tipoPratoFields();
    QTest::newRow("cdsMarcTest") << Declare(data::declareMarcTest) << "cdsMarcTest"
                                 << wire::marcTestFields();
    QTest::newRow("cdsCustoBen") << Declare(data::declareCustoBen) << "cdsCustoBen"
                                 << wire::custoBenFields();
    QTest::newRow("cdsPznMarProd")
        << Declare(data::declarePznMarProd) << "cdsPznMarProd" << wire::pznMarProdFields();
    QTest::newRow("cdsNumero") << Declare(data::declareNumero) << "cdsNumero"
                               << wire::numeroFields();
    // cdsTeste and cdsNumero are separate declarations over the same wire list, so a change to
    // numeroFields has to reach both.
    QTest::newRow("cdsTeste") << Declare(data::declareTeste) << "cdsTeste" << wire::numeroFields();
    QTest::newRow("cdsNrTeste") << Declare(data::declareNrTeste) << "cdsNrTeste"
                                << wire::nrTesteFields();
    // An empty list means that the declaration adds no stored fields. This dataset and
    // cdsPesqTesteProd take their fields from the packet instead, as
    // undeclaredDetailsTakePacketFields shows.
    QTest::newRow("cdsParamPzn") << Declare(data::declareParamPzn) << "cdsParamPzn"
                                 << wire::FieldList();
    QTest::newRow("cdsPesqTesteProd")
        << Declare(data::declarePesqTesteProd) << "cdsPesqTesteProd" << wire::FieldList();
}

void TestDeclarations::storedFieldsAreTheWireFields()
{
    QFETCH(Declare, declare);
    QFETCH(QString, name);
    QFETCH(wire::FieldList, fields);

    ClientDataSet ds;
    declare(ds);
    QCOMPARE(ds.objectName(), name);
    // Compares whole specifications in order, not just names. Calculated fields are not part of
    // dataFieldSpecs: cdsTesteProd matches the wire list here although it also holds TESTERAZ.
    QCOMPARE(ds.dataFieldSpecs(), fields);
    // Runs over the calculated fields too. For the datasets declared without fields it makes no
    // pass.
    for (int i = 0; i < ds.fieldCount(); ++i) {
        QCOMPARE(ds.field(i)->providerFlags(), host::ProviderFlags());
        QVERIFY(!ds.field(i)->hasProtectionMark());
    }
    // The delta of a declared dataset carries exactly those fields.
    if (!fields.isEmpty()) {
        // The dataset has to exist before it can report a delta. No row has been changed, so this
        // compares only the field list of the delta, in which a calculated field must not appear.
        ds.createDataSet();
        QCOMPARE(ds.changes().fields, fields);
    }
}

// Builds the expected order from the wire list by putting TESTERAZ just before NRTESPRDORIG, then
// checks the calculated field itself.
void TestDeclarations::testeProdFields()
{
    ClientDataSet ds;
    data::declareTesteProd(ds);
    QStringList expected;
    for (const wire::FieldSpec &definition : wire::testeProdFields()) {
        if (definition.name == u"NRTESPRDORIG")
            expected << "TESTERAZ";
        expected << definition.name;
    }
    QCOMPARE(names(ds), expected);
    // The 33 wire fields plus TESTERAZ. A field added to the wire list changes this number as
    // well.
    QCOMPARE(ds.fieldCount(), 34);
    const host::Field &raz = ds.fieldByName(u"TESTERAZ");
    QVERIFY(raz.isCalculated());
    QCOMPARE(raz.definition(), (wire::FieldSpec{"TESTERAZ", FieldType::String, 255}));
    // Fixes the place from the other side: TESTERAZ directly follows IDTIPREN, which makes it the
    // field between IDTIPREN and NRTESPRDORIG.
    QCOMPARE(raz.index(), ds.fieldByName(u"IDTIPREN").index() + 1);
}

// A sample of fields, with a row for each kind of setting: shown or hidden, with or without a
// label, with or without a mask.
void TestDeclarations::testeProdDisplay_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("mask");

    QTest::newRow("NRTESTEPROD") << "NRTESTEPROD"
                                 << "Número" << true << "";
    QTest::newRow("DTTESTE") << "DTTESTE"
                             << "Data" << true << "";
    QTest::newRow("CDARVPROD") << "CDARVPROD"
                               << "Produto" << false << "";
    QTest::newRow("NMMARCA") << "NMMARCA"
                             << "Nome da Marca" << true << "";
    QTest::newRow("NMPRODUTO") << "NMPRODUTO"
                               << "Nome do Produto" << true << "";
    QTest::newRow("IDMARCAPRTES") << "IDMARCAPRTES"
                                  << "Apr." << false << "";
    // A field declared without a label shows its own name, as TESTERAZ does further down.
    QTest::newRow("NMRAZSOCFORN, no label") << "NMRAZSOCFORN"
                                            << "NMRAZSOCFORN" << false << "";
    QTest::newRow("CDMARCA") << "CDMARCA"
                             << "Marca" << false << "99999;0; ";
    QTest::newRow("DSRENDATUAL") << "DSRENDATUAL"
                                 << "Descrição Rendimento/Perdas" << false << "";
    QTest::newRow("NRINSJURFORN") << "NRINSJURFORN"
                                  << "Nº de Inscrição" << false << "";
    QTest::newRow("IDPRATMANIP") << "IDPRATMANIP"
                                 << "Praticidade na Manipulação" << false << "";
    // The mask supplies the colons and the value is stored without them:
    // emptyTestListFromDeclaredFields sets 013000 and reads 01:30:00 as the display text.
    QTest::newRow("HRTEMPOELAB") << "HRTEMPOELAB"
                                 << "Tempo de Elaboração" << false << "99:99:99;0; ";
    QTest::newRow("IDTESTBROM") << "IDTESTBROM"
                                << "Teste Bromatológico" << false << "";
    QTest::newRow("TESTERAZ") << "TESTERAZ"
                              << "TESTERAZ" << false << "";
    QTest::newRow("NRTESPRDORIG") << "NRTESPRDORIG"
                                  << "Nº Origem" << true << "";
    QTest::newRow("IDDISPREND") << "IDDISPREND"
                                << "Rend. Disponível" << false << "";
}

void TestDeclarations::testeProdDisplay()
{
    QFETCH(QString, field);
    QFETCH(QString, label);
    QFETCH(bool, visible);
    QFETCH(QString, mask);

    ClientDataSet ds;
    data::declareTesteProd(ds);
    const host::Field &f = ds.fieldByName(field);
    QCOMPARE(f.displayLabel(), label);
    QCOMPARE(f.isVisible(), visible);
    QCOMPARE(f.editMask(), mask);
}

// The caption joins number, product and brand with " - ". An empty or null part leaves its place
// blank but keeps the separators, so three nulls give the two separators alone, with two spaces
// between the dashes.
void TestDeclarations::testeRaz_data()
{
    QTest::addColumn<QCborValue>("number");
    QTest::addColumn<QCborValue>("product");
    QTest::addColumn<QCborValue>("brand");
    QTest::addColumn<QString>("caption");

    QTest::newRow("all") << QCborValue("0000000001") << QCborValue("Arroz")
                         << QCborValue("Boa Mesa") << "0000000001 - Arroz - Boa Mesa";
    QTest::newRow("empty brand name") << QCborValue("0000000001") << QCborValue("Arroz")
                                      << QCborValue("") << "0000000001 - Arroz - ";
    QTest::newRow("null brand name") << QCborValue("0000000001") << QCborValue("Arroz")
                                     << QCborValue(nullptr) << "0000000001 - Arroz - ";
    QTest::newRow("nothing") << QCborValue(nullptr) << QCborValue(nullptr) << QCborValue(nullptr)
                             << " -  - ";
}

// Loads one row through an encoded packet, so the caption is calculated from values that took the
// same form as received data.
void TestDeclarations::testeRaz()
{
    QFETCH(QCborValue, number);
    QFETCH(QCborValue, product);
    QFETCH(QCborValue, brand);
    QFETCH(QString, caption);

    const wire::FieldList fields = wire::testeProdFields();
    QCborArray row;
    // A row holds one value per field in the order of the list, so the loop walks the list and
    // puts null where the test has no value. Leaving a field out would shift the values after it.
    for (const wire::FieldSpec &definition : fields) {
        if (definition.name == u"NRTESTEPROD")
            row.append(number);
        else if (definition.name == u"NMPRODUTO")
            row.append(product);
        else if (definition.name == u"NMMARCA")
            row.append(brand);
        else
            row.append(nullptr);
    }
    ClientDataSet ds;
    data::declareTesteProd(ds);
    // The single loaded row is current at once, so the caption can be read without moving to it.
    ds.loadPacket(wire::encodePacket({fields, {row}}));
    QCOMPARE(ds.fieldByName(u"TESTERAZ").asString(), caption);

    // A new test shows its caption from what is typed so far.
    ds.append();
    // The new row has neither number nor brand yet. The caption follows the typed product before
    // any post, giving " - Feijão - ".
    ds.fieldByName(u"NMPRODUTO").setAsString("Feijão");
    QCOMPARE(ds.fieldByName(u"TESTERAZ").asString(), QString(" - Feijão - "));
}

// Creates the dataset from its declaration alone, with no packet, and enters a first row.
void TestDeclarations::emptyTestListFromDeclaredFields()
{
    ClientDataSet ds;
    data::declareTesteProd(ds);
    ds.createDataSet();
    QVERIFY(ds.isEmpty());
    // Without a current row the caption is empty. It differs from a row whose three parts are
    // null, which still shows the separators.
    QCOMPARE(ds.fieldByName(u"TESTERAZ").asString(), QString());
    ds.append();
    ds.fieldByName(u"CDMARCA").setAsString("00017");
    ds.fieldByName(u"HRTEMPOELAB").setAsString("013000");
    // The post turns the appended row into one change. The two fields set before it do not count
    // separately.
    ds.post();
    QCOMPARE(ds.fieldByName(u"HRTEMPOELAB").displayText(), QString("01:30:00"));
    QCOMPARE(ds.changeCount(), 1);
}

// Covers the two datasets declared without stored fields, whose fields exist only once a packet
// has been loaded.
void TestDeclarations::undeclaredDetailsTakePacketFields()
{
    ClientDataSet param;
    data::declareParamPzn(param);
    param.loadPacket(wire::encodePacket({wire::paramPznFields(), {{"S"}}}));
    QCOMPARE(param.fieldByName(u"IDBLPRCOMEST").asString(), QString("S"));

    ClientDataSet pesq;
    data::declarePesqTesteProd(pesq);
    QVERIFY(pesq.isEmpty()); // closed: nothing found yet
    // A packet with fields but no rows opens the dataset and leaves it empty, so isEmpty alone
    // does not tell a closed dataset from a search that found nothing.
    pesq.loadPacket(wire::encodePacket({wire::pesqTesteProdFields(), {}}));
    QVERIFY(pesq.isEmpty());
    // Loading over an open dataset needs no close first.
    pesq.loadPacket(wire::encodePacket({wire::pesqTesteProdFields(), {{"0000000007"}}}));
    QVERIFY(!pesq.isEmpty());
    // Closing drops the found row from view, and isEmpty may still be asked afterwards.
    pesq.close();
    QVERIFY(pesq.isEmpty());
}

// Spot checks of labels, widths and visibility on the smaller datasets. Each one is only declared,
// never opened, because these settings belong to the fields and need no data.
void TestDeclarations::detailDisplay()
{
    ClientDataSet tipo;
    data::declareTipoPrato(tipo);
    QCOMPARE(tipo.fieldByName(u"CDTIPOPRAT").displayLabel(), QString("Código"));
    QCOMPARE(tipo.fieldByName(u"NMTIPOPRAT").displayWidth(), 20);
    QVERIFY(!tipo.fieldByName(u"NRTESTEPROD").isVisible());
    ClientDataSet marca;
    data::declareMarcTest(marca);
    QCOMPARE(marca.fieldByName(u"NMMARCA").displayLabel(), QString("Nome"));
    QCOMPARE(marca.fieldByName(u"NMMARCA").displayWidth(), 20);
    ClientDataSet custo;
    data::declareCustoBen(custo);
    QVERIFY(!custo.fieldByName(u"DSCUSBENTEST").isVisible());
    ClientDataSet obs;
    data::declareObservacao(obs);
    QVERIFY(obs.fieldByName(u"DSOBSTEST").isVisible());
    ClientDataSet numero;
    data::declareNumero(numero);
    QCOMPARE(numero.fieldByName(u"IDMARCADO").displayLabel(), QString("4"));
    QCOMPARE(numero.fieldByName(u"NRTESTEPROD").displayWidth(), 15);
    ClientDataSet nrTeste;
    data::declareNrTeste(nrTeste);
    QCOMPARE(nrTeste.fieldByName(u"NRTESTEPROD").displayLabel(),
             QString("Número do Teste de Produto"));
}

// One row per lookup query: its name, its fields in order, their labels in the same order and its
// parameters.
void TestDeclarations::lookupFields_data()
{
    QTest::addColumn<DeclareQuery>("declare");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("params");

    // CDNVPRODUTO has no label of its own and so shows its name. The tree code and the product
    // code share the label "Código".
    QTest::newRow("qryProduto") << DeclareQuery(data::declareQryProduto) << "qryProduto"
                                << QStringList{"CDARVPROD", "NMPRODUTO", "CDNVPRODUTO", "CDPRODUTO"}
                                << QStringList{"Código", "Nome", "CDNVPRODUTO", "Código"}
                                << QStringList{"P_CDPRODUTO"};
    QTest::newRow("qryMarca") << DeclareQuery(data::declareQryMarca) << "qryMarca"
                              << QStringList{"CDMARCA", "NMMARCA"} << QStringList{"Código", "Nome"}
                              << QStringList{"P_CDMARCA", "P_TCDMARCA"};
    // Both supplier queries return the same columns and differ only in their parameters, so they
    // share these two lists.
    const QStringList supplier{"CDFORNECED", "IDTPIJURFORN", "NRINSJURFORN", "NMRAZSOCFORN"};
    const QStringList supplierLabels{"CDFORNECED", "Tipo de Inscrição", "Nº de Inscrição",
                                     "Razão Social"};
    QTest::newRow("qryFornecedorTodos")
        << DeclareQuery(data::declareQryFornecedorTodos) << "qryFornecedorTodos" << supplier
        << supplierLabels << QStringList{};
    QTest::newRow("qryFornecedorUm")
        << DeclareQuery(data::declareQryFornecedorUm) << "qryFornecedorUm" << supplier
        << supplierLabels << QStringList{"P_NRINSJURFORN", "P_IDTPIJURFORN"};
    QTest::newRow("qryPesqTipoPrat")
        << DeclareQuery(data::declareQryPesqTipoPrat) << "qryPesqTipoPrat"
        << QStringList{"CDTIPOPRAT", "NMTIPOPRAT"} << QStringList{"Código", "Nome"}
        << QStringList{"P_CDTIPOPRAT"};
}

// Checks a query without opening it: the fields come from the declaration and the parameters from
// its text.
void TestDeclarations::lookupFields()
{
    QFETCH(DeclareQuery, declare);
    QFETCH(QString, name);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, params);

    host::TADOIBQuery query;
    declare(query);
    query.setDatabase(m_db);
    QCOMPARE(query.objectName(), name);
    QCOMPARE(names(query), fields);
    QStringList shown;
    for (int i = 0; i < query.fieldCount(); ++i)
        shown << query.field(i)->displayLabel();
    QCOMPARE(shown, labels);
    // The names are compared as an ordered list, so the order in which the query reports its
    // parameters counts too.
    QCOMPARE(query.GetIBParams(), params);
    // The default text is the InterBase one; Firebird runs it.
    QCOMPARE(query.sql(wire::DatabaseUrl::Kind::Firebird), query.sql());
}

// Runs the lookups against the rows from initTestCase, to check that their text is accepted by
// SQLite and selects the right records.
void TestDeclarations::lookupsRunOnSqlite()
{
    host::TADOIBQuery produto;
    data::declareQryProduto(produto);
    produto.setDatabase(m_db);
    QVERIFY(!produto.fieldByName(u"CDPRODUTO").isVisible());
    QCOMPARE(produto.fieldByName(u"CDPRODUTO").displayWidth(), 15);
    produto.open();
    QCOMPARE(produto.recordCount(), 2); // a null code: every stocked product
    // To run a query again with another value, the tests close it, set the parameter and open it.
    // The new value takes effect at that open.
    produto.close();
    produto.ParamByName("P_CDPRODUTO").setAsString("P2");
    produto.open();
    QCOMPARE(produto.fieldByName(u"NMPRODUTO").asString(), QString("Feijão"));

    host::TADOIBQuery marca;
    data::declareQryMarca(marca);
    marca.setDatabase(m_db);
    marca.ParamByName("P_CDMARCA").setAsString("00017");
    marca.ParamByName("P_TCDMARCA").setAsString("T");
    marca.open();
    QCOMPARE(marca.recordCount(), 2); // "T" selects every brand whatever P_CDMARCA holds
    marca.close();
    // With "T" gone, P_CDMARCA decides again. It still holds 00017 from before, so the one record
    // left is Campo Bom.
    marca.ParamByName("P_TCDMARCA").setAsString("");
    marca.open();
    QCOMPARE(marca.recordCount(), 1);
    QCOMPARE(marca.fieldByName(u"NMMARCA").asString(), QString("Campo Bom"));

    host::TADOIBQuery todos;
    data::declareQryFornecedorTodos(todos);
    todos.setDatabase(m_db);
    todos.open();
    QCOMPARE(todos.fieldByName(u"IDTPIJURFORN").asString(), QString("F")); // by type, number

    host::TADOIBQuery um;
    data::declareQryFornecedorUm(um);
    um.setDatabase(m_db);
    // The supplier is looked up by registration number together with its type; J with this number
    // is F1.
    um.ParamByName("P_NRINSJURFORN").setAsString("12345678000190");
    um.ParamByName("P_IDTPIJURFORN").setAsString("J");
    um.open();
    QCOMPARE(um.fieldByName(u"CDFORNECED").asString(), QString("F1"));

    host::TADOIBQuery tipo;
    data::declareQryPesqTipoPrat(tipo);
    tipo.setDatabase(m_db);
    // The same field is 20 wide in cdsTipoPrato. The two declarations set their widths
    // independently.
    QCOMPARE(tipo.fieldByName(u"NMTIPOPRAT").displayWidth(), 25);
    // The parameter has not been set, and both dish types come back. Setting it to 02 below
    // narrows the result to Assado.
    tipo.open();
    QCOMPARE(tipo.recordCount(), 2);
    tipo.close();
    tipo.ParamByName("P_CDTIPOPRAT").setAsString("02");
    tipo.open();
    QCOMPARE(tipo.fieldByName(u"NMTIPOPRAT").asString(), QString("Assado"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDeclarations)
#include "tst_declarations.moc"
