// krd-appserver over TLS: what it takes at start (certificate, private key, no plain listening
// beyond the loopback), a TLS client greeting it, and a plain greeting on its port left
// unanswered. It does not depend on the database kind, so it runs on SQLite only.

#include "../support/testcertificates.h"
#include "support/harness.h"
#include "wire/frame.h"

#include <QFile>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTest>

using testsupport::TestCertificates;

namespace {

// A TLS client greeted and kept open, holding a place at the server; null when it is not let in.
std::unique_ptr<QSslSocket> heldOverTls(quint16 port, const QString &caFile)
{
    auto socket = std::make_unique<QSslSocket>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Replaces the default authorities rather than adding to them, so the handshake succeeds only
    // with a certificate that leads back to the one in caFile.
    configuration.setCaCertificates(QSslCertificate::fromPath(caFile, QSsl::Pem));
    socket->setSslConfiguration(configuration);
    socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    // The socket works without an event loop here, so the wait itself drives the connection and
    // the handshake, for up to 10 seconds.
    if (!socket->waitForEncrypted(10000))
        return nullptr;
    wire::Greeting greeting;
    greeting.module = Harness::TesteProd;
    greeting.user = QStringLiteral("teste");
    socket->write(wire::encodeFrame(wire::encodeGreeting(greeting)));
    wire::FrameReader reader;
    // A frame may arrive split over several reads. The reader keeps the bytes fed so far and
    // next() gives nothing until a frame is whole. A timeout or a closed connection ends the loop
    // and yields null, the same result as an answer that is not ok.
    while (socket->waitForReadyRead(10000)) {
        reader.feed(socket->readAll());
        if (const std::optional<QByteArray> frame = reader.next())
            return wire::decodeGreetingAnswer(*frame).ok ? std::move(socket) : nullptr;
    }
    return nullptr;
}

// One greeting over TLS, trusting the test's authority; the answer, or ok false with code
// "closed" and the reason.
wire::GreetingAnswer greetOverTls(quint16 port, const QString &caFile,
                                  const wire::Greeting &greeting,
                                  QSsl::SslProtocol *negotiated = nullptr)
{
    QSslSocket socket;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(QSslCertificate::fromPath(caFile, QSsl::Pem));
    socket.setSslConfiguration(configuration);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    // A failed or timed-out handshake takes the same form as a refusal, with the socket's own
    // error as the message, so callers need to check only ok.
    if (!socket.waitForEncrypted(10000))
        return {false, QStringLiteral("closed"), socket.errorString(), {}};
    // The protocol is known only once the handshake is over. When the handshake fails, the
    // caller's variable keeps the value it had.
    if (negotiated)
        *negotiated = socket.sessionProtocol();
    socket.write(wire::encodeFrame(wire::encodeGreeting(greeting)));
    wire::FrameReader reader;
    while (socket.waitForReadyRead(10000)) {
        reader.feed(socket.readAll());
        if (const std::optional<QByteArray> frame = reader.next())
            return wire::decodeGreetingAnswer(*frame);
    }
    return {false, QStringLiteral("closed"), QStringLiteral("sem resposta"), {}};
}

// Replaces any content the file had. The file is closed when the function returns, so a server
// started afterwards reads all of it. A failed open marks the test as failed but returns only from
// here, not from the caller.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TstAppServerTls : public QObject
{
    Q_OBJECT

public:
    TstAppServerTls() : m_harness(Harness::Kind::Sqlite) {}

private slots:
    void initTestCase();
    void cleanup() { m_harness.showLogOnFailure(); }

    void startRefused_data();
    void startRefused();
    void keyOthersMayReadOnTheLoopback();
    void greetingOverTls();
    void plainGreetingOnTlsPort();
    void refusedInSilenceOverTls_data();
    void refusedInSilenceOverTls();
    void beyondTheLoopbackWithTls();

private:
    Harness m_harness;
    TestCertificates m_certificates;
    // Declared last and so destroyed first, ahead of the certificates and the harness whose
    // database it was started on.
    std::unique_ptr<ServerProcess> m_tls;
};

// A failure here keeps the test functions from running at all. The certificates must be made
// before the server starts, since their paths are among its arguments.
void TstAppServerTls::initTestCase()
{
    QString failure;
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    QVERIFY2(m_certificates.make(), qPrintable(m_certificates.error()));
    m_tls = std::make_unique<ServerProcess>();
    QVERIFY2(
        m_tls->start(m_harness.database().url(), {"--tls-cert", m_certificates.certificateFile(),
                                                  "--tls-key", m_certificates.keyFile()}),
        qPrintable(m_tls->error()));
}

void TstAppServerTls::startRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString folder = m_certificates.folder();
    const QString exposedKey = folder + QStringLiteral("/exposed.key");
    // QFile::copy does not overwrite, so a copy left by an earlier call has to go first.
    QFile::remove(exposedKey);
    QVERIFY(QFile::copy(m_certificates.keyFile(), exposedKey));
    // The copy is a valid key with mode 0644, so its permissions are the only thing a server can
    // object to.
    QVERIFY(QFile::setPermissions(exposedKey, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadGroup | QFile::ReadOther));
    const QString notKey = folder + QStringLiteral("/not.key");
    writeFile(notKey, "não é uma chave\n");
    // Readable by the owner alone, so that the row using it turns on the content and not on the
    // permissions.
    QVERIFY(QFile::setPermissions(notKey, QFile::ReadOwner | QFile::WriteOwner));
    const QString token = folder + QStringLiteral("/token");
    // The file ends in a newline, but beyondTheLoopbackWithTls() greets with "t0ken" without one
    // and expects to be let in. The same file also stands in below as a certificate file that
    // holds no certificate.
    writeFile(token, "t0ken\n");
    QVERIFY(QFile::setPermissions(token, QFile::ReadOwner | QFile::WriteOwner));
    const QString cert = m_certificates.certificateFile();
    const QString key = m_certificates.keyFile();

    // The token is given in the rows beyond the loopback, so that its absence cannot be the reason
    // for the refusal. Port 0 lets the system choose a free one.
    QTest::newRow("beyond the loopback without TLS")
        << QStringList{"--listen", "0.0.0.0:0", "--token-file", token} << "é preciso TLS";
    QTest::newRow("IPv6 beyond the loopback without TLS")
        << QStringList{"--listen", "[::]:0", "--token-file", token} << "é preciso TLS";
    QTest::newRow("certificate without key")
        << QStringList{"--tls-cert", cert} << "os dois arquivos";
    QTest::newRow("key without certificate") << QStringList{"--tls-key", key} << "os dois arquivos";
    QTest::newRow("no certificate file")
        << QStringList{"--tls-cert", folder + "/nenhum.pem", "--tls-key", key}
        << "não pôde ser lido";
    QTest::newRow("certificate file holds none")
        << QStringList{"--tls-cert", token, "--tls-key", key} << "não tem um certificado";
    QTest::newRow("key file holds none")
        << QStringList{"--tls-cert", cert, "--tls-key", notKey} << "não tem uma chave";
    // Certificate, key and token are all usable here; what is refused is the mix of an exposed key
    // and an outside address. On the loopback the same key is accepted, as
    // keyOthersMayReadOnTheLoopback() checks.
    QTest::newRow("key others may read, beyond the loopback")
        << QStringList{"--listen",   "0.0.0.0:0", "--token-file", token,
                       "--tls-cert", cert,        "--tls-key",    exposedKey}
        << "outros usuários";
}

void TstAppServerTls::startRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    ServerProcess server;
    if (!arguments.contains(QStringLiteral("--listen")))
        arguments << QStringLiteral("--listen") << QStringLiteral("127.0.0.1:0");
    QCOMPARE(
        server.runToExit(QStringList{"--db", m_harness.database().url().toString()} + arguments),
        2);
    // Exit code 2 is common to all the rows, so only the message shows that the server stopped for
    // the reason the row is about.
    QVERIFY2(server.log().contains(message), qPrintable(server.log()));
}

void TstAppServerTls::keyOthersMayReadOnTheLoopback()
{
    const QString exposedKey = m_certificates.folder() + QStringLiteral("/exposed.key");
    QVERIFY(QFile::exists(exposedKey));
    ServerProcess server;
    QVERIFY2(
        server.start(m_harness.database().url(),
                     {"--tls-cert", m_certificates.certificateFile(), "--tls-key", exposedKey}),
        qPrintable(server.error()));
    // The server starts, but its log must tell how to close the key to others.
    QVERIFY(server.waitForLog(QStringLiteral("chmod 600")));
}

void TstAppServerTls::greetingOverTls()
{
    wire::Greeting greeting;
    greeting.module = Harness::TesteProd;
    greeting.user = QStringLiteral("teste");
    QSsl::SslProtocol protocol = QSsl::UnknownProtocol;
    const wire::GreetingAnswer answer =
        greetOverTls(m_tls->port(), m_certificates.caFile(), greeting, &protocol);
    QVERIFY2(answer.ok, qPrintable(answer.errorMessage));
    QVERIFY2(protocol == QSsl::TlsV1_2 || protocol == QSsl::TlsV1_3,
             qPrintable(QString::number(protocol)));
}

void TstAppServerTls::plainGreetingOnTlsPort()
{
    // The log of the shared server grows from test to test and may already tell of the greeting
    // let in before. Only what comes after this point counts below.
    const qsizetype from = m_tls->log().size();
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_tls->port());
    QVERIFY(socket.waitForConnected(10000));
    wire::Greeting greeting;
    greeting.module = Harness::TesteProd;
    greeting.user = QStringLiteral("teste");
    greeting.password = QStringLiteral("segredo");
    socket.write(wire::encodeFrame(wire::encodeGreeting(greeting)));
    QByteArray received;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        received += socket.readAll();
    // The loop can end on the disconnection with bytes still in the socket's buffer; this takes
    // them.
    received += socket.readAll();
    // At most a TLS alert: no frame of ours, no word of the greeting's answer.
    QVERIFY(socket.state() != QAbstractSocket::ConnectedState || socket.waitForDisconnected(10000));
    QVERIFY(!received.contains("hello"));
    QVERIFY(!received.contains("ok"));
    // Waiting for the refusal comes first: only once the server has dealt with the connection does
    // the absence of "conectou-se" on the next line prove anything.
    QVERIFY(m_tls->waitForLog(QStringLiteral("sem TLS válido recusada"), 10000, from));
    QVERIFY(!m_tls->log().mid(from).contains(u"conectou-se"));
}

void TstAppServerTls::refusedInSilenceOverTls_data()
{
    QTest::addColumn<QStringList>("limits");
    QTest::addColumn<QString>("logged");
    // The one held connection fills both caps, and the message expected is that of the total. In
    // the next row the total leaves room for seven more, so only the cap per address can refuse
    // the second connection.
    QTest::newRow("cap of connections")
        << QStringList{"--max-connections", "1", "--max-per-address", "1"}
        << "limite de 1 conexões atingido";
    QTest::newRow("cap of one address")
        << QStringList{"--max-connections", "8", "--max-per-address", "1"}
        << QString(); // not logged at the default level
}

// A connection beyond a cap on the TLS port gets no refusal in clear, which its client could not
// read and which would tell anyone listening what the server is: it is closed.
void TstAppServerTls::refusedInSilenceOverTls()
{
    QFETCH(QStringList, limits);
    QFETCH(QString, logged);
    ServerProcess server;
    QVERIFY2(server.start(m_harness.database().url(),
                          QStringList{"--tls-cert", m_certificates.certificateFile(), "--tls-key",
                                      m_certificates.keyFile()} +
                              limits),
             qPrintable(server.error()));
    // Must stay open until the end of the test: it takes the only place, and closing it would let
    // the next connections in.
    const std::unique_ptr<QSslSocket> held = heldOverTls(server.port(), m_certificates.caFile());
    QVERIFY(held);

    // This client sends nothing, so any byte it received would be something the server said
    // unasked. Unlike in plainGreetingOnTlsPort(), not even a TLS alert is accepted.
    QTcpSocket plain;
    plain.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    QVERIFY(plain.waitForConnected(10000));
    QByteArray received;
    while (plain.state() == QAbstractSocket::ConnectedState && plain.waitForReadyRead(10000))
        received += plain.readAll();
    received += plain.readAll();
    // waitForDisconnected() returns false on a socket that is already disconnected, hence the look
    // at the state first.
    QVERIFY(plain.state() != QAbstractSocket::ConnectedState || plain.waitForDisconnected(10000));
    QVERIFY2(received.isEmpty(), received.toHex().constData());
    if (!logged.isEmpty())
        QVERIFY(server.waitForLog(logged));

    // A TLS client meets the same closed door, and the held one is still served.
    QVERIFY(!heldOverTls(server.port(), m_certificates.caFile()));
    held->write(wire::encodeFrame(wire::encodeCall({7, QStringLiteral("GetNrTeste"), {}})));
    // A new reader will do, as heldOverTls() has already taken the greeting's answer from the
    // stream; the first frame here is the reply to the call.
    wire::FrameReader reader;
    std::optional<QByteArray> frame;
    while (!frame && held->waitForReadyRead(10000)) {
        reader.feed(held->readAll());
        frame = reader.next();
    }
    QVERIFY(frame);
    QVERIFY(wire::decodeReply(*frame).ok);
}

void TstAppServerTls::beyondTheLoopbackWithTls()
{
    const QString token = m_certificates.folder() + QStringLiteral("/token");
    ServerProcess server;
    QVERIFY2(server.start(m_harness.database().url(),
                          {"--token-file", token, "--tls-cert", m_certificates.certificateFile(),
                           "--tls-key", m_certificates.keyFile()},
                          QStringLiteral("0.0.0.0:0")),
             qPrintable(server.error()));
    wire::Greeting greeting;
    greeting.module = Harness::TesteProd;
    greeting.token = QStringLiteral("t0ken");
    QVERIFY(greetOverTls(server.port(), m_certificates.caFile(), greeting).ok);
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstAppServerTls)

#include "tst_appserver_tls.moc"
