// The protocol side of krd-appserver: command line, greeting, token, frames and argument checks.
// It does not depend on the database kind, so it runs on SQLite only.

#include "../support/testcertificates.h"
#include "support/fixture.h"
#include "support/harness.h"
#include "support/packets.h"
#include "wire/fieldlists.h"
#include "wire/frame.h"

#include <QCborMap>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>

namespace {

QCborArray openFilter()
{
    return {QStringLiteral("0"),
            QStringLiteral("ZZZZZZZZZZ"),
            QString(),
            QString(),
            0,
            99999,
            QString()};
}

QByteArray lengthHeader(quint32 length)
{
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian(length, header.data());
    return header;
}

} // namespace

class TstAppServerProtocol : public QObject
{
    Q_OBJECT

public:
    TstAppServerProtocol() : m_harness(Harness::Kind::Sqlite) {}

private slots:
    void initTestCase();

    void commandLine_data();
    void commandLine();
    void greeting_data();
    void greeting();
    void token();
    void badFrames_data();
    void badFrames();
    void badCalls_data();
    void badCalls();
    void callsAnsweredInOrder();
    void manyClientsAtOnce();
    void databaseFailure();
    void sigintWhenIdle();

private:
    Harness m_harness;
    QTemporaryDir m_files;
};

void TstAppServerProtocol::initTestCase()
{
    QString failure;
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    QVERIFY(m_harness.server().readyLine().startsWith(QStringLiteral("listening on 127.0.0.1:")));
}

void TstAppServerProtocol::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString db = m_harness.database().url().toString();
    QTest::newRow("no database") << QStringList{} << 2 << "Falta o banco de dados";
    QTest::newRow("unknown option")
        << QStringList{"--db", db, "--port", "1"} << 2 << "Opção desconhecida";
    QTest::newRow("listen without port")
        << QStringList{"--db", db, "--listen", "127.0.0.1"} << 2 << "HOST:PORTA";
    QTest::newRow("bad port") << QStringList{"--db", db, "--listen", "127.0.0.1:70000"} << 2
                              << "Porta";
    QTest::newRow("beyond loopback without token")
        << QStringList{"--db", db, "--listen", "0.0.0.0:0"} << 2 << "token";
    QTest::newRow("missing token file")
        << QStringList{"--db", db, "--token-file", "/nonexistent/token"} << 2 << "arquivo de token";
    const QString longToken = m_files.filePath(QStringLiteral("long-token"));
    QFile file(longToken);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(2000, 'k'));
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("token too long")
        << QStringList{"--db", db, "--token-file", longToken} << 2 << "mais de 1024";
    QTest::newRow("idle timeout zero")
        << QStringList{"--db", db, "--idle-timeout", "0"} << 2 << "--idle-timeout";
    QTest::newRow("connection cap not a number")
        << QStringList{"--db", db, "--max-connections", "muitas"} << 2 << "--max-connections";
    QTest::newRow("missing database file")
        << QStringList{"--db", "sqlite:/nonexistent/krd.db", "--listen", "127.0.0.1:0"} << 1
        << "não existe";
    QTest::newRow("password in url")
        << QStringList{"--db", "postgresql://krd:secret@127.0.0.1:5432/krd"} << 2 << "senha";
}

void TstAppServerProtocol::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    ServerProcess process;
    QCOMPARE(process.runToExit(arguments), exitCode);
    QVERIFY2(process.log().contains(message), qPrintable(process.log()));
    QVERIFY(!process.log().contains(u"secret"));
    QVERIFY(process.readyLine().isEmpty());
}

void TstAppServerProtocol::greeting_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("code");

    QCborMap hello;
    hello.insert(QStringLiteral("hello"), QStringLiteral("krd/1"));
    hello.insert(QStringLiteral("module"), Harness::TesteProd);
    hello.insert(QStringLiteral("user"), QStringLiteral("ana"));
    QTest::newRow("test module") << QCborValue(hello).toCbor() << true << QString();
    QCborMap other = hello;
    other.insert(QStringLiteral("module"), Harness::QualidFornec);
    QTest::newRow("qualification module") << QCborValue(other).toCbor() << true << QString();
    QCborMap unknown = hello;
    unknown.insert(QStringLiteral("module"), QStringLiteral("KRD00900.rdmOutro"));
    QTest::newRow("unknown module") << QCborValue(unknown).toCbor() << false << "unknown-module";
    QCborMap version = hello;
    version.insert(QStringLiteral("hello"), QStringLiteral("krd/2"));
    QTest::newRow("other version") << QCborValue(version).toCbor() << false << "protocol";
    QTest::newRow("call before greeting")
        << wire::encodeCall({1, QStringLiteral("GetTeste"), {}}) << false << "protocol";
    QTest::newRow("not cbor") << QByteArray("\xff\xff\x00", 3) << false << "protocol";
}

void TstAppServerProtocol::greeting()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, ok);
    QFETCH(QString, code);
    TestClient client(m_harness.server().port());
    client.sendFrame(frame);
    const std::optional<QByteArray> answerFrame = client.readFrame();
    QVERIFY(answerFrame);
    const wire::GreetingAnswer answer = wire::decodeGreetingAnswer(*answerFrame);
    QCOMPARE(answer.ok, ok);
    QCOMPARE(answer.errorCode, code);
    if (ok) {
        // The module chosen is the one that answers: GetTeste exists only in the test module.
        const wire::Reply reply = client.call(QStringLiteral("GetTeste"));
        const bool testModule = wire::decodeGreeting(frame).module == Harness::TesteProd;
        QCOMPARE(reply.ok, testModule);
        if (!testModule)
            QCOMPARE(reply.errorCode, QStringLiteral("unknown-method"));
    } else {
        QVERIFY(!answer.errorMessage.isEmpty());
        QVERIFY(client.waitForClose());
    }
}

void TstAppServerProtocol::token()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("token"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("s3cr3t-t0ken\n"); // as a shell writes it, with the line break
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                QFile::ReadOther));
    ServerProcess guarded;
    QVERIFY2(guarded.start(m_harness.database().url(), {"--token-file", path}),
             qPrintable(guarded.error()));

    struct Attempt
    {
        QString token;
        bool ok;
    };
    for (const Attempt &attempt :
         {Attempt{QString(), false}, Attempt{"s3cr3t-t0ke", false}, Attempt{"s3cr3t-t0kenX", false},
          Attempt{"S3CR3T-T0KEN", false}, Attempt{"s3cr3t-t0ken", true}}) {
        TestClient client(guarded.port());
        const wire::GreetingAnswer answer = client.greet(Harness::TesteProd, attempt.token);
        QCOMPARE(answer.ok, attempt.ok);
        if (attempt.ok) {
            QVERIFY(client.call(QStringLiteral("GetNrTeste")).ok);
        } else {
            QCOMPARE(answer.errorCode, QStringLiteral("auth"));
            QVERIFY(client.waitForClose());
        }
    }
    QVERIFY(guarded.waitForLog(QStringLiteral("token recusado")));
    QVERIFY(!guarded.log().contains(u"s3cr3t"));
    // A token file others may read is taken on the loopback with a warning, as written by a
    // shell's umask; beyond the loopback it is refused.
    QVERIFY(guarded.log().contains(u"chmod 600"));
    // Beyond the loopback (where TLS is a must too) such a file is refused.
    testsupport::TestCertificates certificates;
    QVERIFY2(certificates.make(), qPrintable(certificates.error()));
    const QStringList tls = {"--tls-cert", certificates.certificateFile(), "--tls-key",
                             certificates.keyFile()};
    ServerProcess exposed;
    QCOMPARE(exposed.runToExit(QStringList{"--db", m_harness.database().url().toString(),
                                           "--listen", "0.0.0.0:0", "--token-file", path} +
                               tls),
             2);
    QVERIFY2(exposed.log().contains(u"outros usuários"), qPrintable(exposed.log()));
    ServerProcess untokened;
    QCOMPARE(untokened.runToExit(QStringList{"--db", m_harness.database().url().toString(),
                                             "--listen", "0.0.0.0:0"} +
                                 tls),
             2);
    QVERIFY2(untokened.log().contains(u"é preciso um token"), qPrintable(untokened.log()));
    // Beyond the loopback the token (and TLS) is what lets it start.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    ServerProcess open;
    QVERIFY2(open.start(m_harness.database().url(), QStringList{"--token-file", path} + tls,
                        "0.0.0.0:0"),
             qPrintable(open.error()));
    QVERIFY(!open.log().contains(u"chmod 600"));
}

void TstAppServerProtocol::badFrames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("id");

    QTest::newRow("not cbor") << wire::encodeFrame(QByteArray("\xff\xfe", 2)) << qint64(-1);
    QTest::newRow("trailing bytes")
        << wire::encodeFrame(wire::encodeCall({3, QStringLiteral("GetTeste"), {}}) + "x")
        << qint64(-1);
    QTest::newRow("not a map") << wire::encodeFrame(QCborValue(QCborArray{1, 2}).toCbor())
                               << qint64(-1);
    QCborMap noMethod;
    noMethod.insert(QStringLiteral("id"), 7);
    noMethod.insert(QStringLiteral("args"), QCborArray());
    QTest::newRow("no method") << wire::encodeFrame(QCborValue(noMethod).toCbor()) << qint64(7);
    QCborMap badArgs = noMethod;
    badArgs.insert(QStringLiteral("method"), QStringLiteral("GetTeste"));
    badArgs.insert(QStringLiteral("args"), QStringLiteral("nada"));
    QTest::newRow("args not a list")
        << wire::encodeFrame(QCborValue(badArgs).toCbor()) << qint64(7);
    QCborMap textId = badArgs;
    textId.insert(QStringLiteral("id"), QStringLiteral("7"));
    textId.insert(QStringLiteral("args"), QCborArray());
    QTest::newRow("id not a number")
        << wire::encodeFrame(QCborValue(textId).toCbor()) << qint64(-1);
    // A declared length far beyond the limit, with a little of the body behind it.
    QTest::newRow("oversized frame")
        << lengthHeader(quint32(wire::DefaultFrameLimit + 1)) + QByteArray(1000, 'x') << qint64(-1);
    QTest::newRow("deep nesting") << wire::encodeFrame(QByteArray(200, char(0x81)) + '\x00')
                                  << qint64(-1);
    QTest::newRow("declared length beyond bytes")
        << wire::encodeFrame(QByteArray("\x5a\x7f\xff\xff\xff", 5)) << qint64(-1);
}

void TstAppServerProtocol::badFrames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, id);
    {
        auto client = m_harness.connect();
        QVERIFY(client);
        client->sendRaw(bytes);
        const wire::Reply reply = client->readReply();
        QCOMPARE(reply.errorCode, QStringLiteral("protocol"));
        QCOMPARE(reply.id, id);
        QVERIFY(!reply.errorMessage.isEmpty());
        QVERIFY(client->waitForClose());
    }
    // Only that connection ended.
    auto next = m_harness.connect();
    QVERIFY(next);
    QVERIFY(next->call(QStringLiteral("GetTesteProd"), openFilter()).ok);
}

void TstAppServerProtocol::badCalls_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QCborArray>("args");
    QTest::addColumn<QString>("code");

    const auto filter = [](int index, const QCborValue &value) {
        QCborArray args = openFilter();
        args[index] = value;
        return args;
    };
    QTest::newRow("unknown method") << "GetTudo" << QCborArray{} << "unknown-method";
    QTest::newRow("method of the other module")
        << "GetParamPZN" << QCborArray{"001"} << "unknown-method";
    QTest::newRow("too few") << "GetTesteProd" << QCborArray{"0", "ZZZZZZZZZZ"} << "bad-args";
    QCborArray tooMany = openFilter();
    tooMany.append("S");
    QTest::newRow("too many") << "GetTesteProd" << tooMany << "bad-args";
    QTest::newRow("number as text") << "GetObservacao" << QCborArray{1} << "bad-args";
    QTest::newRow("null as text") << "GetObservacao" << QCborArray{QCborValue(nullptr)}
                                  << "bad-args";
    QTest::newRow("number too long") << "GetObservacao" << QCborArray{"00000000001"} << "bad-args";
    QTest::newRow("date as text") << "GetTesteProd" << filter(4, QStringLiteral("2024-01-01"))
                                  << "bad-args";
    QTest::newRow("date not a number") << "GetTesteProd" << filter(5, std::nan("")) << "bad-args";
    QTest::newRow("date infinite") << "GetTesteProd" << filter(5, qInf()) << "bad-args";
    QTest::newRow("date far out") << "GetTesteProd" << filter(4, 1e12) << "bad-args";
    QTest::newRow("approval") << "GetTesteProd" << filter(6, "X") << "bad-args";
    QTest::newRow("brand list with blank")
        << "GetTesteProd" << filter(2, "00001, 00002") << "bad-args";
    QTest::newRow("brand list quoted") << "GetTesteProd" << filter(2, "'00001'") << "bad-args";
    QTest::newRow("brand list sql")
        << "GetTesteProd" << filter(2, "00001') OR 1=1 --") << "bad-args";
    QTest::newRow("brand list semicolon")
        << "GetTesteProd" << filter(2, "00001;DELETE FROM TESTEPROD") << "bad-args";
    QTest::newRow("brand list empty code")
        << "GetTesteProd" << filter(2, "00001,,00002") << "bad-args";
    QTest::newRow("brand list trailing comma")
        << "GetTesteProd" << filter(2, "00001,") << "bad-args";
    QTest::newRow("brand list leading comma")
        << "GetTesteProd" << filter(2, ",00001") << "bad-args";
    QTest::newRow("brand code too long") << "GetTesteProd" << filter(2, "000001") << "bad-args";
    QTest::newRow("number list with blank")
        << "GetTesteProd" << filter(3, " 0000000001") << "bad-args";
    QTest::newRow("number list other separator")
        << "GetTesteProd" << filter(3, "0000000001;0000000002") << "bad-args";
    QTest::newRow("lowercase all") << "GetTesteProd" << filter(2, "t") << "ok";
    QTest::newRow("product bound too long")
        << "GetTesteProd" << filter(1, QString(21, u'Z')) << "bad-args";
    QTest::newRow("flag as text") << "GravaObsTestProd" << QCborArray{QCborValue(nullptr), "S"}
                                  << "bad-args";
    QTest::newRow("packet as bytes")
        << "GravaTesteProd"
        << QCborArray{QCborValue(packets::changes(wire::testeProdFields(), {})).toCbor(), "N"}
        << "bad-args";
    QTest::newRow("packet of other fields")
        << "GravaTesteProd" << QCborArray{packets::changes(wire::observacaoFields(), {}), "N"}
        << "bad-args";
    wire::FieldList renamed = wire::testeProdFields();
    renamed[1].name = QStringLiteral("DTTESTEX");
    QTest::newRow("packet with a renamed field")
        << "GravaTesteProd" << QCborArray{packets::changes(renamed, {}), "N"} << "bad-args";
    wire::FieldList retyped = wire::testeProdFields();
    retyped[1].type = wire::FieldType::String;
    QTest::newRow("packet with a retyped field")
        << "GravaTesteProd" << QCborArray{packets::changes(retyped, {}), "N"} << "bad-args";
    QCborMap wrongValue = packets::changes(wire::tipoPratoFields(), {}).toMap();
    wrongValue.insert(QStringLiteral("changes"),
                      QCborArray{QCborMap{{QStringLiteral("op"), QStringLiteral("insert")},
                                          {QStringLiteral("new"), QCborArray{1, "x", "y"}}}});
    QTest::newRow("packet value of the wrong type")
        << "GravaTipoPrat" << QCborArray{wrongValue} << "bad-args";
    QTest::newRow("packet value too long")
        << "GravaTipoPrat"
        << QCborArray{packets::changes(
               wire::tipoPratoFields(),
               {packets::insert(QCborArray{"012", QCborValue(nullptr), "0000000001"})})}
        << "bad-args";
    QCborMap unknownOp = wrongValue;
    unknownOp.insert(QStringLiteral("changes"),
                     QCborArray{QCborMap{{QStringLiteral("op"), QStringLiteral("upsert")},
                                         {QStringLiteral("new"), QCborArray{"01", "x", "y"}}}});
    QTest::newRow("packet unknown operation")
        << "GravaTipoPrat" << QCborArray{unknownOp} << "bad-args";
    QTest::newRow("mark") << "GravaRendSup" << QCborArray{"0000000001", "X"} << "bad-args";
    // Empty, it would reach SQL as NULL and copy onto no product at all.
    QTest::newRow("automatic registration without a first product")
        << "CadAuto" << QCborArray{"0000000002", "", "ZZZZZZZZZZ", true} << "bad-args";
}

void TstAppServerProtocol::badCalls()
{
    QFETCH(QString, method);
    QFETCH(QCborArray, args);
    QFETCH(QString, code);
    m_harness.reset();
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply reply = client->call(method, args);
    if (code == u"ok") {
        QVERIFY2(reply.ok, qPrintable(reply.errorMessage));
    } else {
        QCOMPARE(reply.errorCode, code);
        QVERIFY(!reply.errorMessage.isEmpty());
    }
    // The connection goes on, and nothing was touched.
    const wire::Packet list =
        packets::of(client->call(QStringLiteral("GetTesteProd"), openFilter()));
    QCOMPARE(list.rows.size(), 6);
}

void TstAppServerProtocol::callsAnsweredInOrder()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    client->sendCall(QStringLiteral("GetTesteProd"), openFilter());
    client->sendCall(QStringLiteral("GetTudo"), {});
    client->sendCall(QStringLiteral("GetNrTeste"), {});
    client->sendCall(QStringLiteral("GetObservacao"), {1});
    client->sendCall(QStringLiteral("GetTpPratTeste"), {"0000000001", "01"});
    QList<qint64> ids;
    QStringList outcomes;
    for (int i = 0; i < 5; ++i) {
        const wire::Reply reply = client->readReply();
        ids.append(reply.id);
        outcomes.append(reply.ok ? QStringLiteral("ok") : reply.errorCode);
    }
    QCOMPARE(ids, (QList<qint64>{1, 2, 3, 4, 5}));
    QCOMPARE(outcomes, (QStringList{"ok", "unknown-method", "ok", "bad-args", "ok"}));
}

void TstAppServerProtocol::manyClientsAtOnce()
{
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 24; ++i) {
        clients.push_back(m_harness.connect(i % 2 ? Harness::QualidFornec : Harness::TesteProd));
        QVERIFY(clients.back());
    }
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < clients.size(); ++i) {
            if (i % 2)
                clients[i]->sendCall(QStringLiteral("GetParamPZN"), {"001"});
            else
                clients[i]->sendCall(QStringLiteral("GetTesteProd"), openFilter());
        }
        for (size_t i = 0; i < clients.size(); ++i) {
            const wire::Packet packet = packets::of(clients[i]->readReply());
            QCOMPARE(packet.rows.size(), i % 2 ? 1 : 6);
        }
    }
}

void TstAppServerProtocol::databaseFailure()
{
    // A database that fails under the server: the call gets "db" with a message for the user,
    // the details go to the log only, and the server goes on.
    QString failure;
    std::unique_ptr<TestDatabase> broken = Harness::makeDatabase(Harness::Kind::Sqlite, &failure);
    QVERIFY2(broken, qPrintable(failure));
    Fixture::load(broken->db());
    ServerProcess process;
    QVERIFY2(process.start(broken->url()), qPrintable(process.error()));
    QSqlQuery drop(broken->db());
    QVERIFY(drop.exec(QStringLiteral("DROP TABLE CUSBENTEST")));
    TestClient client(process.port());
    QVERIFY(client.greet(Harness::TesteProd).ok);
    const wire::Reply reply = client.call(QStringLiteral("GetCustoBen"), {"0000000001"});
    QCOMPARE(reply.errorCode, QStringLiteral("db"));
    QVERIFY(reply.errorMessage.contains(u"banco de dados"));
    QVERIFY(!reply.errorMessage.contains(u"CUSBENTEST"));
    QVERIFY(process.waitForLog(QStringLiteral("CUSBENTEST")));
    QVERIFY(client.call(QStringLiteral("GetObservacao"), {"0000000001"}).ok);
    // A write that fails half-way leaves nothing of it: the test and the qualification were
    // removed before the missing table failed the call, and both are back.
    QVERIFY(drop.exec(QStringLiteral("DROP TABLE MARCPROD")));
    const wire::Reply deletion =
        client.call(QStringLiteral("DeletaTesteProd"), {"0000000001", "P1", "00001", true, true});
    QCOMPARE(deletion.errorCode, QStringLiteral("db"));
    const QList<std::pair<QString, int>> counts = {
        {"SELECT COUNT(*) FROM PZNMARPROD", 3},
        {"SELECT COUNT(*) FROM TESTEPROD", 7},
        {"SELECT COUNT(*) FROM TESTEPROD WHERE NRTESTEPROD = '0000000001'", 1},
    };
    for (const auto &[sql, expected] : counts) {
        QSqlQuery left(broken->db());
        QVERIFY(left.exec(sql) && left.next());
        QCOMPARE(left.value(0).toInt(), expected);
    }
}

void TstAppServerProtocol::sigintWhenIdle()
{
    ServerProcess process;
    QVERIFY2(process.start(m_harness.database().url()), qPrintable(process.error()));
    TestClient idle(process.port());
    QVERIFY(idle.greet(Harness::TesteProd).ok);
    process.interrupt();
    QVERIFY(process.waitForExit());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(idle.waitForClose());
}

QTEST_GUILESS_MAIN(TstAppServerProtocol)
#include "tst_appserver_protocol.moc"
