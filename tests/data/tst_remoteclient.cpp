/*
 * Drives the typed client calls of the data layer over a real connection to a server process and
 * checks what comes back. Each test gets its own database copy, server, connection and
 * product-test dataset, built in init() and dropped in cleanup(). Requests go out through the
 * data:: functions, and the answers are loaded into datasets or read as CallResult values. The
 * list in `all` is the reference that expected values are taken from, so it must be reloaded after
 * a change on the server. A recording busy indicator shows when the animation is switched on and
 * off around the calls.
 */
#include "../support/serverprocess.h"
#include "data/clientdataset.h"
#include "data/rdmqualidfornec.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/base/scriptedprompter.h"
#include "host/base/showavi.h"
#include "host/net/checkresultserv.h"
#include "host/net/netconnection.h"
#include "wire/datetime.h"
#include "wire/fieldlists.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using data::ClientDataSet;
using host::AviLoading;
using host::AviWorking;
using host::CallResult;
using testsupport::ServerProcess;

namespace {

const QString AppServer = QStringLiteral("krd-appserver");
const QString DbTool = QStringLiteral("krd-dbtool");

// With KRD_BIN_DIR unset the directory is the current one, so the tools are then looked for there.
// initTestCase() tests the same paths for existence before anything is started.
QString binary(const QString &name)
{
    return QDir(qEnvironmentVariable("KRD_BIN_DIR")).filePath(name);
}

// Runs a tool to its end; the error text, or empty when it succeeded.
QString runTool(const QString &program, const QStringList &args)
{
    // The wait is limited to 60 seconds and also ends with false when the program could not be
    // started. The exit status is looked at before the exit code because a code means something
    // only after a normal exit. The text returned holds the program, its arguments and its error
    // output, so a failed setup can be understood from the test log.
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QStringLiteral("%1 %2 failed: %3")
            .arg(program, args.join(u' '), QString::fromUtf8(process.readAllStandardError()));
    return {};
}

// Keeps the calls in order as texts such as "show 6" and "hide", so a test can compare a whole
// sequence at once. A missing hide, a second show or a wrong kind all make that comparison fail.
// Tests clear the list just before the call they examine.
class RecordingIndicator : public host::BusyIndicator
{
public:
    void show(int kind) noexcept override { events << QStringLiteral("show %1").arg(kind); }
    void hide() noexcept override { events << QStringLiteral("hide"); }
    QStringList events;
};

// An empty field list is allowed: the dataset then declares nothing itself, and its fields come
// with the loaded packet, as pickerListsAndQualificationModule() shows for cdsParamPzn.
std::unique_ptr<ClientDataSet> makeDataSet(const char *name, const wire::FieldList &fields)
{
    auto ds = std::make_unique<ClientDataSet>();
    ds->setObjectName(QString::fromLatin1(name));
    ds->addFields(fields);
    return ds;
}

// One test row as the filter sees it.
struct TestRow
{
    QString number;
    QString product; // CDPRODUTO
    QString code;    // CDARVPROD
    QString brand;
    double date = 0;
    QString approved;
};

// Walks the dataset itself, so its cursor is left at the end. A caller that wants to edit or read
// a row afterwards has to locate it first. The values are given by position and must follow the
// order of the TestRow members; a swap of two text columns would still compile.
QList<TestRow> rowsOf(ClientDataSet &ds)
{
    QList<TestRow> rows;
    for (ds.first(); !ds.eof(); ds.next())
        rows.append(
            {ds.fieldByName(u"NRTESTEPROD").asString(), ds.fieldByName(u"CDPRODUTO").asString(),
             ds.fieldByName(u"CDARVPROD").asString(), ds.fieldByName(u"CDMARCA").asString(),
             ds.fieldByName(u"DTTESTE").asDateTime(), ds.fieldByName(u"IDMARCAPRTES").asString()});
    return rows;
}

// Sorted, so that two lists can be compared whatever order the server sends the rows in.
QStringList numbersOf(ClientDataSet &ds)
{
    QStringList numbers;
    for (const TestRow &row : rowsOf(ds))
        numbers << row.number;
    numbers.sort();
    return numbers;
}

} // namespace

// The typed client against the real application server, on a fresh copy of the demo database
// for every test.
class TestRemoteClient : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once before the others, and init() and cleanup() around each
    // test function. A skip in initTestCase() skips the whole class.
    void initTestCase();
    void init();
    void cleanup();
    void getTesteProdFillsTheList();
    void filterArgumentsInOrder();
    void newTestGetsItsNumberThenChangeReturnsEmpty();
    void serverRefusalStopsTheSave();
    void serverErrorReachesTheErrorDisplay();
    void detailSaveAndCriteriaChecks();
    void deletionsAndProcessingRuns();
    void pickerListsAndQualificationModule();
    void unknownModuleIsRefused();
    void tokenIsRequiredWhenConfigured();

private:
    void loadAll();
    const TestRow &demoTest(const QString &code, const QString &brand);

    // Holds the prepared database, one copy for each test and the token files; the directory is
    // removed with this object. Being declared first, it is destroyed last, after the server that
    // has a database open in it.
    QTemporaryDir dir;
    QString pristine;
    // Numbers the copies. QFile::copy() does not overwrite, so a repeated name would make init()
    // fail.
    int databases = 0;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<host::TNetConnection> net;
    std::unique_ptr<ClientDataSet> cdsTesteProd;
    // The unfiltered list as of the last loadAll(). Expected results are computed from it, and
    // demoTest() returns references into it.
    QList<TestRow> all;
    RecordingIndicator busy;
};

// Prepares the demo database once with the database tool, as copying a file is much cheaper than
// building it for every test. The schema has to exist before the demo rows go in, hence "init"
// before "demo". The demo dates must not move with the calendar, because filterArgumentsInOrder()
// filters on March and April 2025.
void TestRemoteClient::initTestCase()
{
    if (!QFile::exists(binary(AppServer)) || !QFile::exists(binary(DbTool)))
        QSKIP("krd-appserver and krd-dbtool are not built in KRD_BIN_DIR; build those targets "
              "to run the client against the real server");
    QVERIFY(dir.isValid());
    pristine = dir.filePath(QStringLiteral("demo.db"));
    const QString url = QStringLiteral("sqlite:") + pristine;
    QString failed = runTool(binary(DbTool), {QStringLiteral("init"), QStringLiteral("--db"), url});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    failed = runTool(binary(DbTool), {QStringLiteral("demo"), QStringLiteral("--db"), url,
                                      QStringLiteral("--fixed-dates")});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

// The order matters: the copy must exist before the server opens it, and the port is known only
// once the server has started, so the host configuration is filled in after that. The connection
// reads the configuration in its before-connect handler, which loadAll() triggers with the first
// call.
void TestRemoteClient::init()
{
    const QString copy = dir.filePath(QStringLiteral("test%1.db").arg(++databases));
    QVERIFY(QFile::copy(pristine, copy));
    server = std::make_unique<ServerProcess>();
    QVERIFY2(server->start(QStringLiteral("sqlite:") + copy), qPrintable(server->error()));

    // As the screens do: the address comes from the host configuration just before opening.
    host::hostConfig().webUrl = QStringLiteral("127.0.0.1");
    host::hostConfig().webPort = server->port();
    host::hostConfig().userName = QStringLiteral("teste");
    net = std::make_unique<host::TNetConnection>();
    net->setServerName(data::RdmTesteProd);
    net->setBeforeConnect([](host::TNetConnection &c) { c.useConfiguredServer(); });

    // Cleared before the first load, so every test starts with exactly the events of that one load
    // in the list.
    busy.events.clear();
    host::setBusyIndicator(&busy);
    cdsTesteProd = makeDataSet("cdsTesteProd", wire::testeProdFields());
    loadAll();
}

// The indicator is taken out first, and a depth of 0 shows that every show in the test was matched
// by a hide. The client objects go before the server, so the connection is closed while its other
// end still runs.
void TestRemoteClient::cleanup()
{
    host::setBusyIndicator(nullptr);
    QCOMPARE(host::busyDepth(), 0);
    cdsTesteProd.reset();
    net.reset();
    server.reset();
}

// Uses the widest value of each filter: codes from "0" to "ZZZZZZZZZZ", dates from day 0 to day
// 99999, and empty text for brands, numbers and approval, which means no restriction. Replacing
// `all` ends the life of the rows in it, so a reference from demoTest() must not be used after
// this call.
void TestRemoteClient::loadAll()
{
    data::loadInto(*cdsTesteProd, data::GetTesteProd(*net, AviLoading, QStringLiteral("0"),
                                                     QStringLiteral("ZZZZZZZZZZ"), QString(),
                                                     QString(), 0, 99999, QString()));
    all = rowsOf(*cdsTesteProd);
}

// Looks a row up by product code and brand, since test numbers are given by the database. The
// reference is valid until the next loadAll(); copy the row to keep it longer. A missing row ends
// the whole program through qFatal(), because the demo data is then not what the tests are written
// for.
const TestRow &TestRemoteClient::demoTest(const QString &code, const QString &brand)
{
    for (const TestRow &row : std::as_const(all)) {
        if (row.code == code && row.brand == brand)
            return row;
    }
    qFatal("demo test %s/%s missing", qPrintable(code), qPrintable(brand));
}

void TestRemoteClient::getTesteProdFillsTheList()
{
    QVERIFY(all.size() >= 6);
    QVERIFY(cdsTesteProd->isActive());
    // These are the events of the load in init(): one show with the loading animation, whose kind
    // is 6, and one hide.
    QCOMPARE(busy.events, QStringList({"show 6", "hide"}));

    // The animation stays on while the packet is loaded, not only during the call.
    int depthWhileLoading = -1;
    // The handler runs while the packet is being opened and notes the depth at that moment. The
    // start value of -1 is no possible depth, so the comparison also fails when the handler is
    // never called.
    cdsTesteProd->AfterOpen = [&](host::DataSet &) { depthWhileLoading = host::busyDepth(); };
    loadAll();
    QCOMPARE(depthWhileLoading, 1);
    QCOMPARE(host::busyDepth(), 0);
}

// For each case the expected numbers are worked out here from the full list and compared with what
// the server returns for the same filter. The filtered rows are loaded into cdsTesteProd only;
// `all` stays complete, so `first` and the expected values remain valid through the loop.
void TestRemoteClient::filterArgumentsInOrder()
{
    // Each argument filters by what it stands for: a swap of two arguments would show here.
    const TestRow &first = demoTest(QStringLiteral("1.01.001"), QStringLiteral("00001"));
    const double march = wire::toDays(QDate(2025, 3, 1));
    const double april = wire::toDays(QDate(2025, 4, 30));
    struct Case
    {
        const char *name;
        QString prodIni, prodFim, marcas, numeros;
        double dtIni, dtFim;
        QString aprov;
        // The same condition as the server's filter, written for a row on the client side.
        std::function<bool(const TestRow &)> takes;
    };
    // Each case narrows one criterion and leaves the others at their widest. In the product range,
    // "2.01.002" is taken, since it sorts after "2" and its "." sorts before the "Z" of
    // "2ZZZZZZZZZ", while "1.01.001" sorts before "2" and is left out.
    const QList<Case> cases = {
        {"product range", "2", "2ZZZZZZZZZ", "", "", 0, 99999, "",
         [](const TestRow &r) { return r.code >= u"2" && r.code <= u"2ZZZZZZZZZ"; }},
        {"brand list", "0", "ZZZZZZZZZZ", "00001,00006", "", 0, 99999, "",
         [](const TestRow &r) { return r.brand == u"00001" || r.brand == u"00006"; }},
        {"number list", "0", "ZZZZZZZZZZ", "", first.number, 0, 99999, "",
         [&](const TestRow &r) { return r.number == first.number; }},
        {"date range", "0", "ZZZZZZZZZZ", "", "", march, april, "",
         [&](const TestRow &r) { return r.date >= march && r.date <= april; }},
        {"approved", "0", "ZZZZZZZZZZ", "", "", 0, 99999, "S",
         [](const TestRow &r) { return r.approved == u"S"; }},
        {"not approved", "0", "ZZZZZZZZZZ", "", "", 0, 99999, "N",
         [](const TestRow &r) { return r.approved == u"N"; }},
    };
    for (const Case &c : cases) {
        QStringList expected;
        for (const TestRow &row : std::as_const(all)) {
            if (c.takes(row))
                expected << row.number;
        }
        expected.sort();
        // A case must take some rows but not all of them. With no rows or every row expected, a
        // filter that the server ignores or mixes up could still give the right answer.
        QVERIFY2(!expected.isEmpty() && expected.size() < all.size(), c.name);
        data::loadInto(*cdsTesteProd,
                       data::GetTesteProd(*net, AviLoading, c.prodIni, c.prodFim, c.marcas,
                                          c.numeros, c.dtIni, c.dtFim, c.aprov));
        QVERIFY2(numbersOf(*cdsTesteProd) == expected, c.name);
    }
}

// Covers both kinds of save: a new test, for which the server answers with the number it gave, and
// a change, for which it answers with empty text. `model` is a reference into `all`, so it is used
// only before the first loadAll().
void TestRemoteClient::newTestGetsItsNumberThenChangeReturnsEmpty()
{
    const TestRow &model = demoTest(QStringLiteral("1.01.001"), QStringLiteral("00001"));
    const QString brand = QStringLiteral("00010");
    auto pesq = makeDataSet("cdsPesqTesteProd", {});
    data::loadInto(*pesq, data::GetPesqTesteProd(*net, AviWorking, model.product, brand));
    QVERIFY(pesq->isEmpty()); // the pair has no test yet

    const double today = wire::toDays(QDate::currentDate());
    cdsTesteProd->append();
    cdsTesteProd->fieldByName(u"CDPRODUTO").setAsString(model.product);
    cdsTesteProd->fieldByName(u"CDMARCA").setAsString(brand);
    cdsTesteProd->fieldByName(u"DTTESTE").setAsDateTime(today);
    cdsTesteProd->fieldByName(u"DTVALAPRTEST").setAsDateTime(today);
    cdsTesteProd->fieldByName(u"IDMARCAPRTES").setAsString(QStringLiteral("S"));
    cdsTesteProd->fieldByName(u"NMRESPTESTE").setAsString(QStringLiteral("Ana"));
    cdsTesteProd->post();
    // The whole appended record counts as one pending change, however many fields were set.
    QCOMPARE(cdsTesteProd->changeCount(), 1);

    busy.events.clear();
    QString number;
    int depthAtNumber = -1;
    // The callback receives the checked answer while the new row is still current, and writes the
    // number into it. That edit is itself a change; the count of 0 further down shows that the
    // merge comes after the callback, so the number is not sent back as a modification with the
    // next save.
    const CallResult saved = data::saveChanges(
        *cdsTesteProd,
        [&](const QCborValue &delta) { return data::GravaTesteProd(*net, AviWorking, delta); },
        host::ResultSaveTest,
        [&](const CallResult &result) {
            depthAtNumber = host::busyDepth();
            number = result.toText();
            cdsTesteProd->edit();
            cdsTesteProd->fieldByName(u"NRTESTEPROD").setAsString(number);
            cdsTesteProd->post();
        });
    QCOMPARE(busy.events, QStringList({"show 1", "hide"}));
    QCOMPARE(depthAtNumber, 0); // hidden before the screen takes the number
    // toLongLong() gives 0 for text that is not a number, so this refuses both letters and a
    // number of zeros; "0000000012" would pass as 12.
    QVERIFY2(number.size() == 10 && number.toLongLong() > 0, qPrintable(number));
    QCOMPARE(cdsTesteProd->changeCount(), 0); // the number assignment was merged too

    // Read again from the server, so the checks below see stored values and not what the dataset
    // still holds from the edit.
    loadAll();
    QVERIFY(numbersOf(*cdsTesteProd).contains(number));
    QVERIFY(cdsTesteProd->locate(QStringLiteral("NRTESTEPROD"), number));
    QCOMPARE(cdsTesteProd->fieldByName(u"NMRESPTESTE").asString(), QStringLiteral("Ana"));

    // A change of an existing test keeps its number: the server answers "".
    cdsTesteProd->edit();
    cdsTesteProd->fieldByName(u"NMRESPTESTE").setAsString(QStringLiteral("Beatriz"));
    cdsTesteProd->post();
    const CallResult changed = data::saveChanges(*cdsTesteProd, [&](const QCborValue &delta) {
        return data::GravaTesteProd(*net, AviWorking, delta);
    });
    QCOMPARE(changed.toText(), QString());
    loadAll();
    QVERIFY(cdsTesteProd->locate(QStringLiteral("NRTESTEPROD"), number));
    QCOMPARE(cdsTesteProd->fieldByName(u"NMRESPTESTE").asString(), QStringLiteral("Beatriz"));

    // Nothing to send: null goes, and the server answers "" as well.
    QCOMPARE(data::deltaOrNull(*cdsTesteProd), QCborValue(nullptr));
    QCOMPARE(host::CheckResultServ(data::GravaTesteProd(*net, AviWorking, QCborValue(nullptr)),
                                   true, host::ResultSaveTest)
                 .toText(),
             QString());
}

// A refused save has to leave the client as it was: the callback is not run, the pending change is
// kept, the animation is off and the connection stays open.
void TestRemoteClient::serverRefusalStopsTheSave()
{
    // A second test for a product and brand that have one.
    const TestRow &existing = demoTest(QStringLiteral("1.01.001"), QStringLiteral("00001"));
    cdsTesteProd->append();
    cdsTesteProd->fieldByName(u"CDPRODUTO").setAsString(existing.product);
    cdsTesteProd->fieldByName(u"CDMARCA").setAsString(existing.brand);
    cdsTesteProd->fieldByName(u"DTTESTE").setAsDateTime(wire::toDays(QDate::currentDate()));
    cdsTesteProd->post();

    busy.events.clear();
    bool merged = false;
    try {
        // The refusal arrives as a ServerError thrown out of saveChanges(), with a code for
        // programs and a message for the user. Reaching the line after the call therefore means
        // that the duplicate was accepted.
        data::saveChanges(
            *cdsTesteProd,
            [&](const QCborValue &delta) { return data::GravaTesteProd(*net, AviWorking, delta); },
            host::ResultSaveTest, [&](const CallResult &) { merged = true; });
        QFAIL("the save went through");
    } catch (const host::ServerError &e) {
        QCOMPARE(e.code(), QStringLiteral("duplicate"));
        QCOMPARE(e.message(), QStringLiteral("Não foi possível gravar o teste de produto.\n"
                                             "Produto e marca já cadastrados."));
    }
    QVERIFY(!merged);
    QCOMPARE(cdsTesteProd->changeCount(), 1); // still pending for the next save
    QCOMPARE(busy.events, QStringList({"show 1", "hide"}));
    QCOMPARE(host::busyDepth(), 0);
    QVERIFY(net->connected()); // a refusal is no failure of the connection

    loadAll();
    QCOMPARE(all.size(), numbersOf(*cdsTesteProd).size());
}

void TestRemoteClient::serverErrorReachesTheErrorDisplay()
{
    // Takes the place of the message boxes while `scope` lives, so the error text is collected and
    // the test does not wait for a user.
    host::ScriptedPrompter prompts;
    const host::ScopedPrompter scope(prompts);
    busy.events.clear();
    // A test number longer than its column is refused by the server.
    QVERIFY(!host::guarded([&] {
        auto obs = makeDataSet("cdsObservacao", wire::observacaoFields());
        data::loadInto(*obs, data::GetObservacao(*net, AviLoading, QStringLiteral("12345678901")));
    }));
    QCOMPARE(prompts.errors().size(), 1);
    QVERIFY2(prompts.errors()[0].contains(
                 QStringLiteral("(GetObservacao em 127.0.0.1:%1)").arg(server->port())),
             qPrintable(prompts.errors()[0]));
    QCOMPARE(busy.events, QStringList({"show 6", "hide"}));

    // A method the module does not have.
    const CallResult unknown = data::remoteCall(*net, AviWorking, QStringLiteral("NaoExiste"));
    QVERIFY(unknown.isError());
    QCOMPARE(unknown.errorCode(), QStringLiteral("unknown-method"));
}

// Follows the detail rows of one test through queries, saves and reloads. The two check calls
// answer in different ways: GetTpPratTeste gives 2 for a dish type the test has and 0 otherwise,
// while GetPesqMarcTestPr gives "ERRO" for a reference brand it already has and empty text
// otherwise.
void TestRemoteClient::detailSaveAndCriteriaChecks()
{
    const QString nr = demoTest(QStringLiteral("1.01.001"), QStringLiteral("00001")).number;
    // Dish types 03 and 07, reference brands 00003 and 00004 in the demo.
    QCOMPARE(host::CheckResultServ(data::GetTpPratTeste(*net, AviWorking, nr, "03")).toInteger(),
             2);
    QCOMPARE(host::CheckResultServ(data::GetTpPratTeste(*net, AviWorking, nr, "01")).toInteger(),
             0);
    QCOMPARE(host::CheckResultServ(data::GetPesqMarcTestPr(*net, AviWorking, nr, "00003")).toText(),
             QStringLiteral("ERRO"));
    QCOMPARE(host::CheckResultServ(data::GetPesqMarcTestPr(*net, AviWorking, nr, "00010")).toText(),
             QString());

    auto cdsTipoPrato = makeDataSet("cdsTipoPrato", wire::tipoPratoFields());
    data::loadInto(*cdsTipoPrato, data::GetTipoPrato(*net, AviLoading, nr));
    QCOMPARE(cdsTipoPrato->recordCount(), 2);
    cdsTipoPrato->append();
    cdsTipoPrato->fieldByName(u"CDTIPOPRAT").setAsString(QStringLiteral("01"));
    cdsTipoPrato->fieldByName(u"NRTESTEPROD").setAsString(nr);
    cdsTipoPrato->post();
    data::saveChanges(*cdsTipoPrato, [&](const QCborValue &delta) {
        return data::GravaTipoPrat(*net, AviWorking, delta);
    });
    QCOMPARE(cdsTipoPrato->changeCount(), 0);
    // The same question answered 0 before the save. The change to 2 shows that the row reached the
    // database and is not just in the local dataset.
    QCOMPARE(host::CheckResultServ(data::GetTpPratTeste(*net, AviWorking, nr, "01")).toInteger(),
             2);

    auto cdsObservacao = makeDataSet("cdsObservacao", wire::observacaoFields());
    data::loadInto(*cdsObservacao, data::GetObservacao(*net, AviLoading, nr));
    // RTF writes the accented letters as hexadecimal escapes, so these bytes are plain ASCII. They
    // are compared byte for byte after the reload, which would show a conversion of the text on
    // the way.
    const QByteArray rtf = "{\\rtf1\\ansi Observa\\'e7\\'e3o nova}";
    // There is one observation row for a test, so an existing row is edited and a new one appended
    // only when there is none. The count of 1 after the reload checks this.
    if (cdsObservacao->isEmpty()) {
        cdsObservacao->append();
        cdsObservacao->fieldByName(u"NRTESTEPROD").setAsString(nr);
    } else {
        cdsObservacao->edit();
    }
    cdsObservacao->fieldByName(u"DSOBSTEST").setValue(rtf);
    cdsObservacao->post();
    data::saveChanges(*cdsObservacao, [&](const QCborValue &delta) {
        return data::GravaObsTestProd(*net, AviWorking, delta, false);
    });
    data::loadInto(*cdsObservacao, data::GetObservacao(*net, AviLoading, nr));
    QCOMPARE(cdsObservacao->recordCount(), 1);
    QCOMPARE(cdsObservacao->fieldByName(u"DSOBSTEST").value().toByteArray(), rtf);

    // Saves with nothing to send are accepted as they are.
    for (const CallResult &result :
         {data::GravaObsTestProd(*net, AviWorking, QCborValue(nullptr), true),
          data::GravaCustoBen(*net, AviWorking, QCborValue(nullptr), true),
          data::GravaTipoPrat(*net, AviWorking, QCborValue(nullptr)),
          data::GravaMarcTest(*net, AviWorking, QCborValue(nullptr))})
        QVERIFY2(!result.isError(), qPrintable(result.errorMessage()));

    auto cdsMarcTest = makeDataSet("cdsMarcTest", wire::marcTestFields());
    auto cdsCustoBen = makeDataSet("cdsCustoBen", wire::custoBenFields());
    data::loadInto(*cdsMarcTest, data::GetMarcTest(*net, AviLoading, nr));
    data::loadInto(*cdsCustoBen, data::GetCustoBen(*net, AviLoading, nr));
    QCOMPARE(cdsMarcTest->recordCount(), 2);
}

// Each step builds on the state left by the one before, so their order matters. The rows are
// copied out of `all`, not referenced, because loadAll() replaces the list several times here.
void TestRemoteClient::deletionsAndProcessingRuns()
{
    const TestRow model = demoTest(QStringLiteral("1.01.001"), QStringLiteral("00001"));
    const QString nr = model.number;

    host::CheckResultServ(data::DeletaTipoPrato(*net, AviWorking, nr, "03"));
    host::CheckResultServ(data::DeletaMarcTest(*net, AviWorking, nr, "00003"));
    QCOMPARE(host::CheckResultServ(data::GetTpPratTeste(*net, AviWorking, nr, "03")).toInteger(),
             0);
    QCOMPARE(host::CheckResultServ(data::GetPesqMarcTestPr(*net, AviWorking, nr, "00003")).toText(),
             QString());

    host::CheckResultServ(data::GravaRendSup(*net, AviWorking, nr, "S"));
    loadAll();
    QVERIFY(cdsTesteProd->locate(QStringLiteral("NRTESTEPROD"), nr));
    QCOMPARE(cdsTesteProd->fieldByName(u"IDDISPREND").asString(), QStringLiteral("S"));

    // CadAuto answers with the number of tests it created for the product codes from "1" to
    // "1ZZZZZZZZZ".
    const qint64 made =
        host::CheckResultServ(data::CadAuto(*net, AviWorking, nr, QStringLiteral("1"),
                                            QStringLiteral("1ZZZZZZZZZ"), true))
            .toInteger();
    QVERIFY(made > 0);
    // `all` has not been reloaded since CadAuto ran, so this is still the size before it. With 8
    // tests before and 3 made, the list must have 11 after the reload, and 10 once one test is
    // deleted below.
    const qsizetype before = all.size();
    loadAll();
    QCOMPARE(all.size(), before + made);

    const TestRow other = demoTest(QStringLiteral("2.01.002"), QStringLiteral("00006"));
    host::CheckResultServ(data::DeletaTesteProd(*net, AviWorking, other.number, other.product,
                                                other.brand, false, false));
    loadAll();
    QVERIFY(!numbersOf(*cdsTesteProd).contains(other.number));
    QCOMPARE(all.size(), before + made - 1);
}

// The first two picker lists must have one row for each test, so they are compared with the full
// list loaded in init().
void TestRemoteClient::pickerListsAndQualificationModule()
{
    auto cdsNumero = makeDataSet("cdsNumero", wire::numeroFields());
    auto cdsTeste = makeDataSet("cdsTeste", wire::numeroFields());
    auto cdsNrTeste = makeDataSet("cdsNrTeste", wire::nrTesteFields());
    data::loadInto(*cdsNumero, data::GetNumero(*net, AviLoading));
    data::loadInto(*cdsTeste, data::GetTeste(*net, AviLoading));
    data::loadInto(*cdsNrTeste, data::GetNrTeste(*net, AviLoading));
    QCOMPARE(cdsNumero->recordCount(), all.size());
    QCOMPARE(cdsTeste->recordCount(), all.size());
    QVERIFY(cdsNrTeste->recordCount() > 0);

    const TestRow &t = demoTest(QStringLiteral("1.01.001"), QStringLiteral("00001"));
    auto cdsPznMarProd = makeDataSet("cdsPznMarProd", wire::pznMarProdFields());
    data::loadInto(*cdsPznMarProd, data::GetPznMarProd(*net, AviWorking, t.product, t.brand));
    QCOMPARE(cdsPznMarProd->recordCount(), 1);
    QCOMPARE(cdsPznMarProd->fieldByName(u"IDAPRMARPRO").asString(), QStringLiteral("S"));

    // A connection is bound to one server module, so the other module needs its own. Like `net`,
    // it takes the address in the before-connect handler and opens with the first call.
    host::TNetConnection netQualidFornec;
    netQualidFornec.setServerName(data::RdmQualidFornec);
    netQualidFornec.setBeforeConnect([](host::TNetConnection &c) { c.useConfiguredServer(); });
    auto cdsParamPzn = makeDataSet("cdsParamPzn", {});
    busy.events.clear();
    data::loadInto(*cdsParamPzn,
                   data::GetParamPZN(netQualidFornec, host::AviCreating, host::FiliProc()));
    QCOMPARE(busy.events, QStringList({"show 0", "hide"}));
    QCOMPARE(cdsParamPzn->recordCount(), 1);
    QVERIFY(cdsParamPzn->FindField(u"IDBLPRCOMEST"));
}

// Here the connection is opened directly with setConnected(true), so the refusal shows at once and
// not in a later call. The message is compared by its beginning only, which leaves its ending
// free, but the address, port and module must be in it.
void TestRemoteClient::unknownModuleIsRefused()
{
    host::TNetConnection wrong;
    wrong.setServerName(QStringLiteral("KRD.rdmNaoExiste"));
    wrong.useConfiguredServer();
    try {
        wrong.setConnected(true);
        QFAIL("opened");
    } catch (const host::Error &e) {
        QVERIFY2(e.message().startsWith(
                     QStringLiteral(
                         "Não foi possível conectar ao servidor de aplicação em 127.0.0.1:%1: "
                         "o servidor recusou o acesso ao módulo KRD.rdmNaoExiste")
                         .arg(server->port())),
                 qPrintable(e.message()));
    }
    QVERIFY(!wrong.connected());
}

void TestRemoteClient::tokenIsRequiredWhenConfigured()
{
    const QString tokenFile = dir.filePath(QStringLiteral("token"));
    const QString wrongFile = dir.filePath(QStringLiteral("wrong-token"));
    // Each file is closed at the end of its turn in the loop, so both are completely written
    // before the server and the connection read them.
    for (const auto &[path, text] : {std::pair{tokenFile, "certo-123"}, {wrongFile, "errado"}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A second server beside the one from init(), serving the prepared database directly; the test
    // opens connections to it and makes no data calls.
    ServerProcess guarded;
    QVERIFY2(guarded.start(QStringLiteral("sqlite:") + pristine,
                           {QStringLiteral("--token-file"), tokenFile}),
             qPrintable(guarded.error()));

    host::TNetConnection connection;
    connection.setServerName(data::RdmTesteProd);
    // Host and port are set on the connection itself because the host configuration points to the
    // server from init().
    connection.setHost(QStringLiteral("127.0.0.1"));
    connection.setPort(guarded.port());
    connection.setTokenFile(wrongFile);
    // The same object is used for the refused and the accepted attempt, so this also checks that a
    // failed opening leaves it fit for another try.
    QVERIFY_THROWS_EXCEPTION(host::Error, connection.setConnected(true));
    connection.setTokenFile(tokenFile);
    connection.setConnected(true);
    QVERIFY(connection.connected());
}

QTEST_MAIN(TestRemoteClient)
#include "tst_remoteclient.moc"
