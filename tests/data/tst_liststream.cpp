// The test list loaded as it arrives in parts, against a real server on a list far longer than
// one part: the first rows are in when the call returns, the rest is appended with the current
// record and a grid's place kept, the status says how far it got, a new list cancels the one
// arriving, and what waits for the end sees the whole list, row for row that of a whole answer.

#include "../support/serverprocess.h"
#include "data/clientdataset.h"
#include "data/liststream.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "data/testeprod.h"
#include "host/base/hostconfig.h"
#include "host/base/scriptedprompter.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/net/netconnection.h"
#include "host/widgets/dbgrid.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using data::ClientDataSet;
using data::ListStream;

namespace {

// The list must be much longer than one part, or it would be complete before the tests can look at
// it half loaded. The status texts checked below spell the number out as 20.000 and have to change
// with it.
constexpr int Tests = 20000;

// Gives the test numbers in display order, so comparing two lists also compares the order of their
// rows. The caller relies on the walk leaving the current record alone: recNo() is checked right
// after one.
QStringList numbers(ClientDataSet &ds)
{
    QStringList list;
    for (int row = 0; row < ds.displayCount(); ++row)
        list.append(
            ds.atDisplayRow(row, [&ds] { return ds.fieldByName(u"NRTESTEPROD").asString(); }));
    return list;
}

} // namespace

// One server and one generated database serve all the tests, while each test gets a new
// connection. m_whole holds the list as a single answer gives it, the yardstick for the list that
// arrives in parts.
class TstListStream : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstRowsThenTheWholeList();
    void gridKeepsItsPlace();
    void newListCancelsTheOneArriving();
    void endOfTheStreamObjectCancels();
    void serverErrorBeforeAnyRow();

private:
    void startOpen(ListStream &stream, ClientDataSet &ds, const QString &approval = {});

    // Declared before the server, so it is destroyed after it: the database file is not removed
    // while the server still runs on it.
    QTemporaryDir m_dir;
    testsupport::ServerProcess m_server;
    host::ScriptedPrompter m_prompts;
    std::unique_ptr<host::TNetConnection> m_net;
    QStringList m_whole;
};

void TstListStream::initTestCase()
{
    const QString url = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("lista.db"));
    QProcess tool;
    tool.start(QDir(qEnvironmentVariable("KRD_BIN_DIR")).filePath(QStringLiteral("krd-dbtool")),
               {QStringLiteral("generate"), QStringLiteral("--db"), url, QStringLiteral("--tests"),
                QString::number(Tests), QStringLiteral("--products"), QStringLiteral("2000")});
    QVERIFY(tool.waitForFinished(120000));
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY2(m_server.start(url), qPrintable(m_server.error()));
    // Errors shown to the user end up in m_prompts, where the cancelling tests check that there
    // were none.
    host::setPrompter(&m_prompts);
    host::HostConfig &config = host::hostConfig();
    // Starting from a default configuration keeps earlier settings of the process from choosing
    // the server.
    config = host::HostConfig();
    config.webUrl = QStringLiteral("127.0.0.1");
    config.webPort = m_server.port();
    config.userName = QStringLiteral("teste");
}

void TstListStream::init()
{
    m_prompts.clear();
    m_net = std::make_unique<host::TNetConnection>();
    m_net->setServerName(data::RdmTesteProd);
    m_net->useConfiguredServer();
    // The whole list is loaded only once, before the first test, since it is long and the tests do
    // not change the database. Its size is checked so that a short reference cannot make a short
    // streamed list look right.
    if (m_whole.isEmpty()) {
        ClientDataSet whole;
        data::declareTesteProd(whole);
        data::loadInto(whole, data::GetTesteProd(*m_net, 0, QStringLiteral("0"),
                                                 QStringLiteral("ZZZZZZZZZZ"), QString(), QString(),
                                                 0, 99999, QString()));
        m_whole = numbers(whole);
        QCOMPARE(m_whole.size(), Tests);
    }
}

// Asks for the same range as the reference list in init(). Only the approval mark varies, so
// without it the result must equal m_whole.
void TstListStream::startOpen(ListStream &stream, ClientDataSet &ds, const QString &approval)
{
    data::GetTesteProd(stream, *m_net, ds, QStringLiteral("0"), QStringLiteral("ZZZZZZZZZZ"),
                       QString(), QString(), 0, 99999, approval);
}

void TstListStream::firstRowsThenTheWholeList()
{
    ClientDataSet ds;
    data::declareTesteProd(ds);
    ListStream stream;
    startOpen(stream, ds);
    // Back with the first rows only, the first record current.
    QVERIFY(ds.isActive());
    QVERIFY(ds.recordCount() > 0);
    // Fewer rows than the whole list prove that the call came back before the end.
    QVERIFY(ds.recordCount() < Tests);
    QCOMPARE(ds.recNo(), 1);
    QVERIFY(stream.loading());
    QVERIFY(stream.statusText().startsWith(u"Carregando… "));
    // The total may become known after the first rows, so this runs the event loop until it is no
    // longer negative.
    QTRY_VERIFY(stream.total() >= 0);
    QCOMPARE(stream.total(), qint64(Tests));
    // How many rows have arrived at this moment depends on timing, so only the form of that number
    // is checked.
    QVERIFY(QRegularExpression(QStringLiteral("^Carregando… [0-9.]+ de 20.000$"))
                .match(stream.statusText())
                .hasMatch());
    stream.waitForEnd();
    QCOMPARE(stream.state(), ListStream::State::Complete);
    QCOMPARE(stream.statusText(), QStringLiteral("Lista carregada: 20.000 testes"));
    // Compared number by number, so a part lost, doubled or appended out of order would show.
    QCOMPARE(numbers(ds), m_whole);
    QCOMPARE(ds.recNo(), 1);
    // Rows appended by the load must not count as changes of the user's.
    QCOMPARE(ds.changeCount(), 0);
    // The connection goes on serving calls.
    QVERIFY(!data::GetNumero(*m_net, 0).isError());
}

// A user who moved down the list and edits a record while it grows keeps both.
void TstListStream::gridKeepsItsPlace()
{
    ClientDataSet ds;
    data::declareTesteProd(ds);
    host::DataSource source;
    source.setDataSet(&ds);
    host::TDBGrid grid;
    grid.setDataSource(&source);
    grid.resize(600, 400);
    ListStream stream;
    startOpen(stream, ds);
    QVERIFY(stream.loading());
    // Record numbers start at 1 and grid rows at 0, so record 5 is row 4 in the scroll below.
    ds.setRecNo(5);
    const QString fifth = ds.fieldByName(u"NRTESTEPROD").asString();
    grid.scrollTo(grid.model()->index(4, 0));
    // The edit stays open while the remaining rows are appended, so an append that posted,
    // cancelled or moved the record would be caught after the wait.
    ds.edit();
    ds.fieldByName(u"NMRESPTESTE").setAsString(QStringLiteral("Durante a carga"));
    stream.waitForEnd();
    QCOMPARE(grid.model()->rowCount(), Tests);
    QCOMPARE(ds.recNo(), 5);
    // The position alone could stay 5 with another record in it, so the test number is compared
    // too.
    QCOMPARE(ds.fieldByName(u"NRTESTEPROD").asString(), fifth);
    QVERIFY(ds.isEditing());
    ds.post();
    // Just the user's edit is counted, none of the thousands of rows appended around it.
    QCOMPARE(ds.changeCount(), 1);
    QCOMPARE(ds.fieldByName(u"NMRESPTESTE").asString(), QStringLiteral("Durante a carga"));
    QCOMPARE(ds.recordCount(), Tests);
}

void TstListStream::newListCancelsTheOneArriving()
{
    ClientDataSet ds;
    data::declareTesteProd(ds);
    ListStream stream;
    startOpen(stream, ds);
    QVERIFY(stream.loading());
    // The approved ones only, asked while every test is still arriving.
    startOpen(stream, ds, QStringLiteral("S"));
    // The same stream and data set were reused, so this waits for the second list, the first
    // having been dropped.
    stream.waitForEnd();
    QStringList approved;
    for (int row = 0; row < ds.displayCount(); ++row)
        ds.atDisplayRow(row, [&] {
            // A row left from the cancelled list would show up here as soon as it is not approved.
            // A failed check leaves only the lambda, and the loop goes on.
            QCOMPARE(ds.fieldByName(u"IDMARCAPRTES").asString(), QStringLiteral("S"));
            approved.append(ds.fieldByName(u"NRTESTEPROD").asString());
        });
    // The loaded count must start again with the new list. Rows counted for the cancelled one
    // would make it larger than what is displayed.
    QCOMPARE(qint64(approved.size()), stream.loaded());
    QVERIFY(approved.size() < Tests);
    // Sorting a copy and comparing it with the display checks that the filtered list arrives in
    // order of test number.
    std::sort(approved.begin(), approved.end());
    QCOMPARE(numbers(ds), approved);
    QCOMPARE(m_prompts.errors(), QStringList());
}

void TstListStream::endOfTheStreamObjectCancels()
{
    ClientDataSet ds;
    data::declareTesteProd(ds);
    {
        // The inner block ends the stream while its data set and connection live on, so a part
        // still on its way has nobody left to receive it.
        ListStream stream;
        startOpen(stream, ds);
        QVERIFY(stream.loading());
    }
    const int rows = ds.recordCount();
    // Runs the event loop for a while, giving a late part the chance to be appended if the load
    // had not really stopped.
    QTest::qWait(200);
    QCOMPARE(ds.recordCount(), rows);
    QCOMPARE(m_prompts.errors(), QStringList());
    // The next call opens a new connection.
    QVERIFY(!data::GetNumero(*m_net, 0).isError());
}

void TstListStream::serverErrorBeforeAnyRow()
{
    ClientDataSet ds;
    data::declareTesteProd(ds);
    ListStream stream;
    bool threw = false;
    try {
        // Only the brand-position argument "00001;x" differs from startOpen(), and it makes the
        // server refuse the list. The error must come out of this call, not later through the
        // stream.
        data::GetTesteProd(stream, *m_net, ds, QStringLiteral("0"), QStringLiteral("ZZZZZZZZZZ"),
                           QStringLiteral("00001;x"), QString(), 0, 99999, QString());
    } catch (const host::Error &error) {
        threw = true;
    }
    QVERIFY(threw);
    QVERIFY(!ds.isActive());
    QCOMPARE(stream.state(), ListStream::State::Failed);
    // The stream keeps the failure, so code that waits for the end gets the error too and does not
    // take the missing list for a complete one.
    QVERIFY_THROWS_EXCEPTION(host::Error, stream.waitForEnd());
}

// The grid is a widget, so this test needs the full application object.
QTEST_MAIN(TstListStream)
#include "tst_liststream.moc"
