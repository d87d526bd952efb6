// krd-appserver's test list in parts (a call with "stream": true): the first part names the
// fields, later ones carry rows only, one of them the total, and the last frame says the list
// is complete with its row count, or carries the error; the rows are those of the whole answer,
// and a short list comes whole.
// A client that stops reading stops the list and loses its connection. Runs on SQLite, and on
// PostgreSQL and Firebird when their servers are configured.

#include "support/harness.h"
#include "support/packets.h"
#include "wire/frame.h"
#include "wire/message.h"

#include <QCborMap>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString GetTesteProd = QStringLiteral("GetTesteProd");

QCborArray openFilter()
{
    return {"0", "ZZZZZZZZZZ", "", "", 0, 99999, ""};
}

// The frames of one answer in parts, up to its last.
struct Parts
{
    QList<wire::Reply> frames;
    QList<QCborArray> rows;
    wire::FieldList fields;
    qint64 total = -1;
};

Parts readParts(TestClient &client, qint64 id)
{
    Parts parts;
    for (;;) {
        const std::optional<QByteArray> frame = client.readFrame(30000);
        if (!frame)
            return parts;
        wire::Reply reply = wire::decodeReply(*frame);
        if (reply.id != id)
            return parts;
        parts.frames.append(reply);
        if (reply.part < 0) {
            if (reply.ok && !reply.complete) { // a short list, answered whole
                const wire::Packet whole = wire::decodePacket(reply.result);
                parts.fields = whole.fields;
                parts.rows = whole.rows;
            }
            return parts;
        }
        const QCborMap packet = reply.value().toMap();
        if (reply.part == 0)
            parts.fields = wire::decodePacket(reply.result).fields;
        else if (packet.contains(QStringLiteral("fields")))
            return parts; // a later part must not name fields: the check below fails
        if (reply.total >= 0)
            parts.total = reply.total;
        for (const QCborValue &row : packet.value(QStringLiteral("rows")).toArray())
            parts.rows.append(row.toArray());
    }
}

} // namespace

class TstAppServerStream : public QObject
{
    Q_OBJECT

public:
    explicit TstAppServerStream(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    void cleanup() { m_harness.showLogOnFailure(); }

    void partsHoldTheWholeList_data();
    void partsHoldTheWholeList();
    void numberOrderAndTotalWhateverTheTable_data();
    void numberOrderAndTotalWhateverTheTable();
    void numberOrderAfterAnotherConnectionChangesTheTable();
    void errorIsTheOnlyFrame();
    void clientThatStopsReadingLosesTheList();
    void clientsThatDoNotReadShareOneBudget();
    void wholeAnswerStoppedPastTheLimit();

private:
    // Tests for brands S0001 … on three products each, so that the list needs many parts.
    void addTests(int count);
    // An SQLite file of 60,000 tests in dir, far more than the sockets' buffers take.
    static QString largeDatabase(const QTemporaryDir &dir);

    Harness m_harness;
};

void TstAppServerStream::initTestCase()
{
    QString failure;
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    qInfo("banco de dados: %s", qPrintable(TestDatabase::tag(m_harness.kind())));
    addTests(4000);
}

void TstAppServerStream::addTests(int count)
{
    QSqlDatabase db = m_harness.database().db();
    QVERIFY(db.transaction());
    QSqlQuery brand(db);
    QVERIFY(brand.prepare(QStringLiteral("INSERT INTO MARCA (CDMARCA, NMMARCA) VALUES (?, ?)")));
    QStringList products;
    QSqlQuery listed(QStringLiteral("SELECT DISTINCT CDPRODUTO FROM TESTEPROD"), db);
    while (listed.next() && products.size() < 3)
        products.append(listed.value(0).toString());
    QVERIFY(products.size() == 3);
    QSqlQuery test(db);
    QVERIFY(test.prepare(QStringLiteral("INSERT INTO TESTEPROD (NRTESTEPROD, CDPRODUTO, CDMARCA, "
                                        "IDMARCAPRTES, NMRESPTESTE) VALUES (?, ?, ?, 'S', ?)")));
    for (int i = 1; i <= count; ++i) {
        const QString code = QStringLiteral("S%1").arg(i, 4, 10, QChar(u'0'));
        brand.addBindValue(code);
        brand.addBindValue(QStringLiteral("Marca %1").arg(i));
        QVERIFY2(brand.exec(), qPrintable(brand.lastError().text()));
        for (int p = 0; p < products.size(); ++p) {
            test.addBindValue(QStringLiteral("9%1%2").arg(i, 8, 10, QChar(u'0')).arg(p));
            test.addBindValue(products[p]);
            test.addBindValue(code);
            test.addBindValue(QStringLiteral("Responsável de número %1").arg(i));
            QVERIFY2(test.exec(), qPrintable(test.lastError().text()));
        }
    }
    QVERIFY(db.commit());
}

void TstAppServerStream::partsHoldTheWholeList_data()
{
    QTest::addColumn<QCborArray>("filter");
    QTest::addColumn<bool>("several");
    QTest::newRow("every test") << openFilter() << true;
    QTest::newRow("two numbers") << QCborArray{"0", "ZZZZZZZZZZ", "", "0000000001,0000000003",
                                               0,   99999,        ""}
                                 << false;
    QTest::newRow("none") << QCborArray{"0", "ZZZZZZZZZZ", "", "0000000999", 0, 99999, ""} << false;
}

void TstAppServerStream::partsHoldTheWholeList()
{
    QFETCH(QCborArray, filter);
    QFETCH(bool, several);
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Packet whole = packets::of(client->call(GetTesteProd, filter));

    wire::Call call{77, GetTesteProd, filter, true};
    client->sendFrame(wire::encodeCall(call));
    const Parts parts = readParts(*client, 77);
    QVERIFY(!parts.frames.isEmpty());
    const wire::Reply &last = parts.frames.last();
    QVERIFY2(last.ok, qPrintable(last.errorMessage));
    QCOMPARE(last.complete, several);
    if (several) {
        QCOMPARE(parts.frames.first().part, 0);
        QCOMPARE(last.value().toInteger(), qint64(whole.rows.size()));
    } else {
        QCOMPARE(parts.frames.size(), 1);
    }
    for (qsizetype i = 0; i + 1 < parts.frames.size(); ++i)
        QCOMPARE(parts.frames[i].part, i);
    QCOMPARE(parts.fields, whole.fields);
    QCOMPARE(parts.rows, whole.rows);
    QCOMPARE(parts.frames.size() > 3, several);
    if (several)
        QCOMPARE(parts.total, qint64(whole.rows.size()));
    // The connection goes on: the next call is answered.
    QVERIFY(client->call(QStringLiteral("GetNumero")).ok);
}

// The list comes in number order and its total counts its rows, however the table holds the
// tests and whatever products the range leaves out.
void TstAppServerStream::numberOrderAndTotalWhateverTheTable_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QStringList>("undo");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("absent");
    QTest::newRow("tests added in number order")
        << QStringList() << QStringList() << QString() << QString();
    QTest::newRow("a test added below the others")
        << QStringList{"INSERT INTO PRODUTO (CDPRODUTO, CDARVPROD, NMPRODUTO) "
                       "VALUES ('ORDEM1', '5-ORDEM', 'Produto posto antes')",
                       "INSERT INTO TESTEPROD (NRTESTEPROD, CDPRODUTO, CDMARCA, IDMARCAPRTES) "
                       "VALUES ('0000000000', 'ORDEM1', 'S0001', 'S')"}
        << QStringList{"DELETE FROM TESTEPROD WHERE NRTESTEPROD = '0000000000'",
                       "DELETE FROM PRODUTO WHERE CDPRODUTO = 'ORDEM1'"}
        << QStringLiteral("0000000000") << QString();
    // Lower case sorts after every upper-case code: past the range's end.
    QTest::newRow("a product past the range")
        << QStringList{"INSERT INTO PRODUTO (CDPRODUTO, CDARVPROD, NMPRODUTO) "
                       "VALUES ('FORA1', 'zz-fora', 'Produto fora da faixa')",
                       "INSERT INTO TESTEPROD (NRTESTEPROD, CDPRODUTO, CDMARCA, IDMARCAPRTES) "
                       "VALUES ('9999999999', 'FORA1', 'S0001', 'S')"}
        << QStringList{"DELETE FROM TESTEPROD WHERE NRTESTEPROD = '9999999999'",
                       "DELETE FROM PRODUTO WHERE CDPRODUTO = 'FORA1'"}
        << QString() << QStringLiteral("9999999999");
}

void TstAppServerStream::numberOrderAndTotalWhateverTheTable()
{
    QFETCH(QStringList, change);
    QFETCH(QStringList, undo);
    QFETCH(QString, first);
    QFETCH(QString, absent);
    QSqlDatabase db = m_harness.database().db();
    const auto runAll = [&](const QStringList &statements) {
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
    };
    runAll(change);
    const auto restore = qScopeGuard([&] { runAll(undo); });

    auto client = m_harness.connect();
    QVERIFY(client);
    const QCborArray approved{"0", "ZZZZZZZZZZ", "", "", 0, 99999, "S"};
    client->sendFrame(wire::encodeCall({78, GetTesteProd, approved, true}));
    const Parts parts = readParts(*client, 78);
    QVERIFY(!parts.frames.isEmpty());
    QVERIFY2(parts.frames.last().ok, qPrintable(parts.frames.last().errorMessage));
    QVERIFY(parts.rows.size() > 1000);
    QCOMPARE(parts.total, qint64(parts.rows.size()));
    QString last;
    for (const QCborArray &row : parts.rows) {
        const QString number = row.at(0).toString();
        QVERIFY2(number > last, qPrintable(number + QStringLiteral(" after ") + last));
        QVERIFY(number != absent);
        last = number;
    }
    if (!first.isEmpty())
        QCOMPARE(parts.rows.first().at(0).toString(), first);
}

// A client lists, another connection then adds a test below every other number, and the same
// client lists again on its connection: the second list must see the new order.
void TstAppServerStream::numberOrderAfterAnotherConnectionChangesTheTable()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const QCborArray approved{"0", "ZZZZZZZZZZ", "", "", 0, 99999, "S"};
    const auto firstOfList = [&](qint64 id) {
        client->sendFrame(wire::encodeCall({id, GetTesteProd, approved, true}));
        const Parts parts = readParts(*client, id);
        if (parts.frames.isEmpty() || !parts.frames.last().ok || parts.rows.size() < 1000 ||
            parts.total != parts.rows.size())
            return QStringLiteral("lista incompleta");
        QString last;
        for (const QCborArray &row : parts.rows) {
            const QString number = row.at(0).toString();
            if (number <= last)
                return number + QStringLiteral(" depois de ") + last;
            last = number;
        }
        return parts.rows.first().at(0).toString();
    };
    QCOMPARE(firstOfList(80), QStringLiteral("0000000001"));
    QCOMPARE(firstOfList(81), QStringLiteral("0000000001"));

    QSqlDatabase db = m_harness.database().db();
    const auto runAll = [&](const QStringList &statements) {
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
    };
    runAll({"INSERT INTO PRODUTO (CDPRODUTO, CDARVPROD, NMPRODUTO) "
            "VALUES ('ORDEM2', '5-ORDEM', 'Produto posto depois')",
            "INSERT INTO TESTEPROD (NRTESTEPROD, CDPRODUTO, CDMARCA, IDMARCAPRTES) "
            "VALUES ('0000000000', 'ORDEM2', 'S0001', 'S')"});
    const auto restore = qScopeGuard([&] {
        runAll({"DELETE FROM TESTEPROD WHERE NRTESTEPROD = '0000000000'",
                "DELETE FROM PRODUTO WHERE CDPRODUTO = 'ORDEM2'"});
    });
    QCOMPARE(firstOfList(82), QStringLiteral("0000000000"));
}

void TstAppServerStream::errorIsTheOnlyFrame()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    client->sendFrame(wire::encodeCall({5, GetTesteProd, {"0", "Z"}, true}));
    const Parts parts = readParts(*client, 5);
    QCOMPARE(parts.frames.size(), 1);
    QVERIFY(!parts.frames.first().ok);
    QCOMPARE(parts.frames.first().errorCode, QStringLiteral("bad-args"));
}

// A list far larger than the sockets' buffers, asked by a client that reads nothing: the parts
// back up and, after the server's patience (the idle timeout here), the server gives the list
// up and closes, while another client is served all along. The same on every kind: run on
// SQLite, where a list that large is made in a moment.
QString TstAppServerStream::largeDatabase(const QTemporaryDir &dir)
{
    const QString url = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("grande.db"));
    QProcess tool;
    tool.start(QDir(qEnvironmentVariable("KRD_BIN_DIR")).filePath(QStringLiteral("krd-dbtool")),
               {QStringLiteral("generate"), QStringLiteral("--db"), url, QStringLiteral("--tests"),
                QStringLiteral("60000"), QStringLiteral("--products"), QStringLiteral("3000")});
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
        return {};
    return url;
}

void TstAppServerStream::clientThatStopsReadingLosesTheList()
{
    if (m_harness.kind() != Harness::Kind::Sqlite)
        QSKIP("o mesmo caminho em todos os bancos; rodado no SQLite");
    QTemporaryDir dir;
    const QString url = largeDatabase(dir);
    QVERIFY(!url.isEmpty());
    ServerProcess server;
    QVERIFY2(server.start(url, {QStringLiteral("--idle-timeout"), QStringLiteral("2")}),
             qPrintable(server.error()));
    TestClient silent(server.port(), QStringLiteral("127.0.0.1"), 4096);
    QVERIFY(silent.isConnected() && silent.greet(Harness::TesteProd).ok);
    silent.sendFrame(wire::encodeCall({9, GetTesteProd, openFilter(), true}));
    QVERIFY2(server.waitForLog(QStringLiteral("GetTesteProd interrompido"), 60000),
             qPrintable(server.log()));
    QVERIFY(server.log().contains(u"não lê a resposta"));
    TestClient other(server.port());
    QVERIFY(other.isConnected() && other.greet(Harness::TesteProd).ok);
    QVERIFY(other.call(QStringLiteral("GetNumero")).ok);
}

// With 1 MiB for answers (half a MiB of it for lists in parts), one list that is not read takes
// the room of lists: the next waits before reading a row, until the first has been stalled past
// the grace and is given up for it. A large whole answer finds no room while another waits
// unread and is refused "busy"; short answers go on all along.
void TstAppServerStream::clientsThatDoNotReadShareOneBudget()
{
    if (m_harness.kind() != Harness::Kind::Sqlite)
        QSKIP("o mesmo caminho em todos os bancos; rodado no SQLite");
    QTemporaryDir dir;
    const QString url = largeDatabase(dir);
    QVERIFY(!url.isEmpty());
    ServerProcess server;
    QVERIFY2(server.start(url, {QStringLiteral("--answer-memory"), QStringLiteral("1")}),
             qPrintable(server.error()));
    const QString started = QStringLiteral("GetTesteProd começou");
    TestClient first(server.port(), QStringLiteral("127.0.0.1"), 4096);
    QVERIFY(first.isConnected() && first.greet(Harness::TesteProd).ok);
    first.sendFrame(wire::encodeCall({1, GetTesteProd, openFilter(), true}));
    QVERIFY(server.waitForLog(started));
    auto second = std::make_unique<TestClient>(server.port(), QStringLiteral("127.0.0.1"), 4096);
    QVERIFY(second->isConnected() && second->greet(Harness::TesteProd).ok);
    second->sendFrame(wire::encodeCall({2, GetTesteProd, openFilter(), true}));

    TestClient good(server.port());
    QVERIFY(good.isConnected() && good.greet(Harness::TesteProd).ok);
    QVERIFY(good.call(QStringLiteral("GetCopiasTeste"), {QStringLiteral("0000000001")}).ok);
    QCOMPARE(server.log().count(started), 1); // the second waits for room

    // Past the grace of the first, the second takes its room.
    QVERIFY2(server.waitForLog(QStringLiteral("outras conexões precisam da memória"), 30000),
             qPrintable(server.log()));
    QVERIFY(first.waitForClose(10000));
    QTRY_COMPARE_WITH_TIMEOUT(server.log().count(started), 2, 10000);
    // One that leaves while it waits for room is let go at once.
    {
        TestClient leaving(server.port());
        QVERIFY(leaving.isConnected() && leaving.greet(Harness::TesteProd).ok);
        leaving.sendFrame(wire::encodeCall({4, GetTesteProd, openFilter(), true}));
    }
    QVERIFY(server.waitForLog(QStringLiteral("enquanto a resposta esperava memória"), 5000));
    QCOMPARE(server.log().count(started), 2);

    // With the list in parts given up, the budget is no longer full on its account.
    const qsizetype stopped = server.log().count(u"GetTesteProd interrompido");
    second.reset();
    QTRY_COMPARE_WITH_TIMEOUT(server.log().count(u"GetTesteProd interrompido"), stopped + 1, 10000);
    // Whole answers nobody reads come to hold what whole answers may (then no further call of
    // that client is read); the next large one is stopped while it is written, though alone it
    // would fit.
    TestClient plain(server.port(), QStringLiteral("127.0.0.1"), 4096);
    QVERIFY(plain.isConnected() && plain.greet(Harness::TesteProd).ok);
    for (qint64 id = 3; id < 13; ++id)
        plain.sendFrame(wire::encodeCall({id, QStringLiteral("GetNrTeste"), {}}));
    QVERIFY(server.waitForLog(QStringLiteral("GetNrTeste terminou")));
    // What the kernel's buffers take of them is no longer the server's to count: the refusal
    // comes once enough waits in the server.
    wire::Reply refused;
    QTRY_VERIFY_WITH_TIMEOUT((refused = good.call(QStringLiteral("GetNumero"))).errorCode ==
                                 QStringLiteral("busy"),
                             10000);
    QVERIFY2(refused.errorMessage.contains(u"Tente de novo"), qPrintable(refused.errorMessage));
    QVERIFY(server.log().contains(u"GetNumero recusado (busy)"));
    QVERIFY(good.call(QStringLiteral("GetCopiasTeste"), {QStringLiteral("0000000001")}).ok);
}

// However quiet the server, a whole answer is not built past the memory for answers: the list
// is stopped on the way and refused "busy", while the same list in parts and the shorter whole
// lists are served, on the same connection.
void TstAppServerStream::wholeAnswerStoppedPastTheLimit()
{
    QString failure;
    const auto back =
        qScopeGuard([&] { QVERIFY2(m_harness.restart(&failure), qPrintable(failure)); });
    QVERIFY2(m_harness.restart(&failure, {QStringLiteral("--answer-memory"), QStringLiteral("1")}),
             qPrintable(failure));
    const qint64 tests = m_harness.count(QStringLiteral("SELECT COUNT(*) FROM TESTEPROD"));
    auto client = m_harness.connect();
    QVERIFY(client);

    const wire::Reply whole = client->call(GetTesteProd, openFilter());
    QVERIFY(!whole.ok);
    QCOMPARE(whole.errorCode, QStringLiteral("busy"));
    QVERIFY2(whole.errorMessage.contains(u"passa de 1 MiB"), qPrintable(whole.errorMessage));
    QVERIFY(m_harness.server().log().contains(u"GetTesteProd recusado (busy)"));

    client->sendFrame(wire::encodeCall({6, GetTesteProd, openFilter(), true}));
    const Parts parts = readParts(*client, 6);
    QVERIFY(!parts.frames.isEmpty());
    QVERIFY2(parts.frames.last().ok, qPrintable(parts.frames.last().errorMessage));
    QCOMPARE(parts.total, qint64(parts.rows.size()));
    // Well over 1 MiB as a whole packet: the bound was passed well before the last row.
    QVERIFY(parts.rows.size() * 150 > 1024 * 1024);

    const wire::Reply numbers = client->call(QStringLiteral("GetNumero"));
    QVERIFY2(numbers.ok, qPrintable(numbers.errorMessage));
    QVERIFY(numbers.result.size() > 64 * 1024); // larger than an answer that always goes out
    QCOMPARE(qint64(packets::of(numbers).rows.size()), tests);
}

int main(int argc, char **argv)
{
    return runForEveryKind<TstAppServerStream>(argc, argv);
}

#include "tst_appserver_stream.moc"
