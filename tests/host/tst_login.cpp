// The host's side of the login: the dialog the server's refusal brings up (three tries, the last
// login remembered, never the password), the login shared by the connections of the host, TLS
// that verifies the server's certificate and name or pins it, and no secret sent in clear beyond
// the loopback. Against a real krd-appserver on a demo database (SQLite: the accounts' storage on
// every kind is the server suites' business).

#include "../support/appserverfixture.h"
#include "../support/testcertificates.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/base/logindialog.h"
#include "host/base/scriptedprompter.h"
#include "host/net/loginsession.h"
#include "host/net/netconnection.h"
#include "wire/frame.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using host::LoginSession;
using host::ScriptedPrompter;
using host::TNetConnection;
using testsupport::AppServerFixture;
using testsupport::ServerProcess;
using testsupport::TestCertificates;

namespace {

// What one showing of the login dialog looked like.
struct Shown
{
    QString login;
    QString password;
    // Empty when the label was hidden, whatever text it held.
    QString message;
    bool focusOnPassword = false;
};

} // namespace

// The tests share one server and its database, and talk to it through real connections. Answers
// are queued before a call, because the dialog runs inside the call that needs the login. What
// each test changes in the shared configuration, the session and the accounts is set up again by
// init and cleanup.
class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noAccountNoDialog();
    void loginSharedByConnections();
    void wrongThenRight();
    void threeTries();
    void cancelAbortsSilently();
    void lockMessageInTheDialog();
    void emptyFieldsKeepTheDialog();
    void tls_data();
    void tls();
    void noSecretInClearBeyondTheLoopback();

private:
    // Answers the next login dialog by typing login and password and pressing Enter (or Escape
    // when login is null); what it showed goes to m_shown.
    void answerLogin(const QString &login, const QString &password);
    // Makes an account in the shared database with the command-line tool.
    void addAccount(const QString &login, const QString &password);
    std::unique_ptr<TNetConnection>
    connection(const QString &module = QStringLiteral("KRD00900.rdmTesteProd"));

    AppServerFixture m_server;
    TestCertificates m_certificates;
    ScriptedPrompter m_prompter;
    // Declared after the prompter it refers to, so it is destroyed first.
    std::unique_ptr<host::ScopedPrompter> m_scope;
    // One entry for each dialog answered, in order; its size tells how many times the user was
    // asked.
    QList<Shown> m_shown;
};

void TestLogin::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // QSettings without arguments takes its place from these names, so init clears the tests' own
    // settings and not those of the host.
    QCoreApplication::setOrganizationName(QStringLiteral("krd-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_login"));
    // A skip here skips all the tests, for instance where no server can be started.
    if (!m_server.start())
        QSKIP(qPrintable(m_server.skipReason()));
    QVERIFY2(m_certificates.make(), qPrintable(m_certificates.error()));
    m_scope = std::make_unique<host::ScopedPrompter>(m_prompter);
}

// The session is a single object for the whole process, and the last login lives in the settings;
// left alone, either would carry one test's user into the next.
void TestLogin::init()
{
    m_server.configureHost();
    LoginSession::instance().reset();
    QSettings().clear();
    m_prompter.clear();
    m_shown.clear();
}

// With the table empty the server asks for no login, which noAccountNoDialog depends on.
void TestLogin::cleanup()
{
    // Every test starts with no account again.
    QSqlDatabase db = wire::openDatabase(wire::DatabaseUrl::parse(m_server.databaseUrl()),
                                         QStringLiteral("tst_login"));
    // The query is a temporary and is gone by the end of the line, before the connection is
    // closed.
    QSqlQuery(db).exec(QStringLiteral("DELETE FROM USUARIO"));
    db.close();
    // Lets go of the last handle; removeDatabase would otherwise complain that the connection is
    // still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("tst_login"));
}

void TestLogin::addAccount(const QString &login, const QString &password)
{
    QProcess tool;
    tool.start(qEnvironmentVariable("KRD_BIN_DIR") + QStringLiteral("/krd-dbtool"),
               {QStringLiteral("user"), QStringLiteral("add"), login, QStringLiteral("--db"),
                m_server.databaseUrl()});
    QVERIFY(tool.waitForStarted());
    // The password goes in by standard input, as a line, and not among the arguments.
    tool.write(password.toUtf8() + '\n');
    // Ends the tool's input, so it cannot go on waiting for more.
    tool.closeWriteChannel();
    // Up to a minute, in milliseconds.
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
}

// Returns a connection that has not connected yet: the first call does that, and brings up the
// login if needed. Changes to hostConfig() are made before this is called, since the server's
// address comes from there.
std::unique_ptr<TNetConnection> TestLogin::connection(const QString &module)
{
    auto net = std::make_unique<TNetConnection>();
    net->setServerName(module);
    net->useConfiguredServer();
    return net;
}

// Each call queues one answer, used by one showing of the dialog; for several tries it is called
// several times.
void TestLogin::answerLogin(const QString &login, const QString &password)
{
    m_prompter.queueModal([this, login, password](QDialog *dialog) {
        auto *user = dialog->findChild<QLineEdit *>(QStringLiteral("edtUsuario"));
        auto *secret = dialog->findChild<QLineEdit *>(QStringLiteral("edtSenha"));
        auto *message = dialog->findChild<QLabel *>(QStringLiteral("lblMensagem"));
        // An unexpected dialog is rejected and leaves no entry in m_shown, so the counts in the
        // tests reveal it.
        if (!user || !secret || !message || dialog->objectName() != u"frmLogin")
            return int(QDialog::Rejected);
        // Recorded before any typing, so it is what the user would find on opening.
        m_shown.append({user->text(), secret->text(),
                        message->isVisible() ? message->text() : QString(), secret->hasFocus()});
        // Null, not merely empty: QString() means Escape.
        if (login.isNull()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return dialog->result();
        }
        user->setFocus();
        // The field may already hold the last login; selecting it makes the typed one replace it.
        user->selectAll();
        QTest::keyClicks(user, login);
        QTest::keyClick(user, Qt::Key_Tab);
        QTest::keyClicks(secret, password);
        QTest::keyClick(secret, Qt::Key_Return);
        // If the dialog refused the Enter and stayed open, the answer is a rejection, so the test
        // fails instead of waiting. The cast keeps the lambda's return types equal, as result() is
        // an int.
        return dialog->isVisible() ? int(QDialog::Rejected) : dialog->result();
    });
}

void TestLogin::noAccountNoDialog()
{
    auto net = connection();
    QVERIFY(!net->call(QStringLiteral("GetNrTeste")).isError());
    QCOMPARE(m_prompter.prompts().size(), 0);
    // No login took place, so the session names no user.
    QVERIFY(LoginSession::instance().user().isEmpty());
}

void TestLogin::loginSharedByConnections()
{
    addAccount(QStringLiteral("maria"), QStringLiteral("s3nha da maria"));
    // Watches before the call, as the login happens within it.
    QSignalSpy changed(&LoginSession::instance(), &LoginSession::userChanged);
    answerLogin(QStringLiteral("maria"), QStringLiteral("s3nha da maria"));
    auto net = connection();
    QVERIFY(!net->call(QStringLiteral("GetNrTeste")).isError());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].message, QString()); // the first showing has no complaint
    QCOMPARE(LoginSession::instance().user(), QStringLiteral("maria"));
    // One login, one signal, carrying the user's name.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].toString(), QStringLiteral("maria"));

    // The other module's connection, and a reconnection, greet with it: no dialog.
    auto other = connection(QStringLiteral("KRD.rdmQualidFornec"));
    QVERIFY(!other->call(QStringLiteral("GetParamPZN"), {QStringLiteral("001")}).isError());
    // Drops the connection; the next call opens it again and must log in from the session.
    net->setConnected(false);
    QVERIFY(!net->call(QStringLiteral("GetNrTeste")).isError());
    // Three greetings so far, but a single dialog.
    QCOMPARE(m_prompter.prompts().size(), 1);

    // The login is remembered for the next run, never the password.
    QCOMPARE(QSettings().value(QStringLiteral("Login/ultimoUsuario")).toString(),
             QStringLiteral("maria"));
    QSettings settings;
    // Looks through all the stored values for a piece of the password, whatever key it might be
    // under.
    for (const QString &key : settings.allKeys())
        QVERIFY(!settings.value(key).toString().contains(u"s3nha"));
    // Forgets the session but not the settings, as a new run of the host would start.
    LoginSession::instance().reset();
    answerLogin(QString(), QString());
    auto again = connection();
    QVERIFY_THROWS_EXCEPTION(host::Abort, again->call(QStringLiteral("GetNrTeste")));
    QCOMPARE(m_shown.last().login, QStringLiteral("maria"));
    QCOMPARE(m_shown.last().password, QString());
    // The login is already filled in, so the cursor waits in the field that is still empty.
    QVERIFY(m_shown.last().focusOnPassword);
}

// A refused try brings the dialog back within the same call, with the complaint, the login kept
// and the password blank.
void TestLogin::wrongThenRight()
{
    addAccount(QStringLiteral("ana"), QStringLiteral("certa"));
    answerLogin(QStringLiteral("ana"), QStringLiteral("errada"));
    answerLogin(QStringLiteral("ana"), QStringLiteral("certa"));
    auto net = connection();
    QVERIFY(!net->call(QStringLiteral("GetNrTeste")).isError());
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[1].message, QStringLiteral("Usuário ou senha inválidos."));
    QCOMPARE(m_shown[1].login, QStringLiteral("ana"));
    QCOMPARE(m_shown[1].password, QString());
    QCOMPARE(LoginSession::instance().user(), QStringLiteral("ana"));
}

void TestLogin::threeTries()
{
    addAccount(QStringLiteral("ana"), QStringLiteral("certa"));
    // One answer more than the three tries allowed, so that a fourth showing would be noticed.
    for (int i = 0; i < 4; ++i)
        answerLogin(QStringLiteral("ana"), QStringLiteral("errada"));
    auto net = connection();
    // Caught by hand because the message is checked too: it gives the reason and does not repeat
    // the password.
    try {
        net->call(QStringLiteral("GetNrTeste"));
        QFAIL("a terceira recusa não parou a conexão");
    } catch (const host::Error &error) {
        QVERIFY2(error.message().contains(u"Usuário ou senha inválidos."),
                 qPrintable(error.message()));
        QVERIFY(!error.message().contains(u"errada"));
    }
    QCOMPARE(m_shown.size(), 3);
    // The fourth answer is still in the queue: three were used.
    QCOMPARE(m_prompter.pending(), 1);
    QVERIFY(LoginSession::instance().user().isEmpty());
}

void TestLogin::cancelAbortsSilently()
{
    addAccount(QStringLiteral("ana"), QStringLiteral("certa"));
    answerLogin(QString(), QString());
    auto net = connection();
    // Cancelling ends the call with Abort, and no error message is shown for it.
    QVERIFY_THROWS_EXCEPTION(host::Abort, net->call(QStringLiteral("GetNrTeste")));
    // The connection is not left half open after the cancelled login.
    QVERIFY(!net->connected());
    QCOMPARE(m_prompter.errors().size(), 0);
}

void TestLogin::lockMessageInTheDialog()
{
    addAccount(QStringLiteral("bia"), QStringLiteral("certa"));
    // A server of its own, so that the lock stays in this test.
    ServerProcess server;
    // It works on the same database, so it knows the account just added.
    QVERIFY2(server.start(m_server.databaseUrl()), qPrintable(server.error()));
    // This server is started with a database and nothing else, so the host must not present the
    // shared server's token.
    host::hostConfig().tokenFile.clear();
    host::hostConfig().webPort = server.port();
    // Five wrong passwords and then the right one, spread over two calls of three tries each:
    // wrong, wrong, wrong, then wrong, wrong, right.
    for (int i = 0; i < 5; ++i)
        answerLogin(QStringLiteral("bia"), QStringLiteral("errada"));
    answerLogin(QStringLiteral("bia"), QStringLiteral("certa"));
    auto net = connection();
    QVERIFY_THROWS_EXCEPTION(host::Error, net->call(QStringLiteral("GetNrTeste")));
    QVERIFY_THROWS_EXCEPTION(host::Error, net->call(QStringLiteral("GetNrTeste")));
    // Five failures: the sixth showing tells of the lock, and the right password is refused.
    QCOMPARE(m_shown.size(), 6);
    QVERIFY2(m_shown[5].message.contains(u"bloqueado"), qPrintable(m_shown[5].message));
    QVERIFY(LoginSession::instance().user().isEmpty());
}

// Uses the dialog by itself, without server or prompter: Enter with an empty field must complain
// and keep it open.
void TestLogin::emptyFieldsKeepTheDialog()
{
    host::LoginDialog dialog{QString(), QString()};
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    auto *message = dialog.findChild<QLabel *>(QStringLiteral("lblMensagem"));
    QCOMPARE(message->text(), QStringLiteral("Informe o usuário."));
    // With the login filled in, the complaint moves on to the password, and so does the focus.
    QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("edtUsuario")), "ana");
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(message->text(), QStringLiteral("Informe a senha."));
    QVERIFY(dialog.findChild<QLineEdit *>(QStringLiteral("edtSenha"))->hasFocus());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The ampersand marks the letter for the keyboard shortcut.
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("btnEntrar"))->text(),
             QStringLiteral("&Entrar"));
}

// Each row pairs the certificate the server shows with what the host trusts; the refusal is a
// piece of the expected message.
void TestLogin::tls_data()
{
    QTest::addColumn<bool>("otherCertificate"); // the server shows one for another name
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("caFile");
    QTest::addColumn<QString>("fingerprint");
    QTest::addColumn<QString>("refusal"); // empty: connected
    const QString ca = m_certificates.caFile();
    const QString own = TestCertificates::fingerprint(m_certificates.certificateFile());
    const QString other = TestCertificates::fingerprint(m_certificates.otherCertificateFile());
    // The two trusted rows use one certificate, which therefore has to be valid for both the
    // address and the name.
    QTest::newRow("trusted, by address") << false << "127.0.0.1" << ca << ""
                                         << "";
    QTest::newRow("trusted, by name") << false << "localhost" << ca << ""
                                      << "";
    QTest::newRow("untrusted") << false << "127.0.0.1"
                               << ""
                               << ""
                               << "autoridade confiável";
    // The authority is trusted here, so the name alone causes the refusal.
    QTest::newRow("wrong name") << true << "127.0.0.1" << ca << ""
                                << "não é do endereço";
    // No authority is given: a matching fingerprint is enough by itself.
    QTest::newRow("pinned") << false << "127.0.0.1"
                            << "" << own << "";
    // Shows the certificate made for another name, so the pin also stands in for the name check.
    // mid(7) drops the seven characters of the prefix, and the rest is written in small letters
    // without colons.
    QTest::newRow("pinned, lower case, no colons")
        << true << "127.0.0.1"
        << "" << QStringLiteral("sha256:") + other.mid(7).toLower().remove(u':') << "";
    // The authority would accept this certificate, but a pin that does not match still refuses it.
    QTest::newRow("pin of another") << false << "127.0.0.1" << ca << other << "impressão digital";
    // A pin in another form is refused, not ignored in favour of the authority. SHA-256 has 256
    // bits, at 4 bits a digit: 64 digits.
    QTest::newRow("pin not SHA-256") << false << "127.0.0.1" << ca << "SHA1:AB:CD"
                                     << "64 algarismos";
}

void TestLogin::tls()
{
    QFETCH(bool, otherCertificate);
    QFETCH(QString, host);
    QFETCH(QString, caFile);
    QFETCH(QString, fingerprint);
    QFETCH(QString, refusal);
    // With an account present the server asks for a login, so a connection that gets through shows
    // the dialog.
    addAccount(QStringLiteral("ana"), QStringLiteral("certa"));
    ServerProcess server;
    QVERIFY2(
        server.start(m_server.databaseUrl(),
                     {"--tls-cert",
                      otherCertificate ? m_certificates.otherCertificateFile()
                                       : m_certificates.certificateFile(),
                      "--tls-key",
                      otherCertificate ? m_certificates.otherKeyFile() : m_certificates.keyFile()}),
        qPrintable(server.error()));
    host::HostConfig &config = host::hostConfig();
    // This server is started without a token, so none is to be presented.
    config.tokenFile.clear();
    config.webUrl = host;
    config.webPort = server.port();
    config.tls = true;
    config.caFile = caFile;
    config.fingerprint = fingerprint;
    // No answer is queued for the refused rows, where the dialog must not appear.
    if (refusal.isEmpty())
        answerLogin(QStringLiteral("ana"), QStringLiteral("certa"));
    auto net = connection();
    if (refusal.isEmpty()) {
        QVERIFY(!net->call(QStringLiteral("GetNrTeste")).isError());
        QCOMPARE(LoginSession::instance().user(), QStringLiteral("ana"));
        return;
    }
    try {
        net->call(QStringLiteral("GetNrTeste"));
        QFAIL("o certificado foi aceito");
    } catch (const host::Error &error) {
        QVERIFY2(error.message().contains(refusal), qPrintable(error.message()));
    }
    // Refused before the greeting: no dialog, nothing reached the server.
    QCOMPARE(m_shown.size(), 0);
    QVERIFY(!server.log().contains(u"conectou-se"));

    // And a plain host on a TLS port gets nowhere either.
    config.tls = false;
    // The pin belongs to TLS and is cleared along with it, so that the plain connection is what
    // fails.
    config.fingerprint.clear();
    QVERIFY_THROWS_EXCEPTION(host::Error, connection()->call(QStringLiteral("GetNrTeste")));
}

void TestLogin::noSecretInClearBeyondTheLoopback()
{
    // Takes the first IPv4 address of the machine that is not the loopback; traffic to it counts
    // as leaving the host, though the peer runs in this process.
    QHostAddress outside;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol) {
            outside = address;
            break;
        }
    }
    if (outside.isNull())
        QSKIP("esta máquina não tem endereço além do local");
    // A peer that asks for a login on a plain socket beyond the loopback.
    QTcpServer peer;
    // Port 0 lets the system choose a free one, read back below for the configuration.
    QVERIFY(peer.listen(outside, 0));
    QByteArray received;
    connect(&peer, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *socket = peer.nextPendingConnection();
        // The socket is copied into the lambda because it is local to the outer one, while
        // received is shared by reference.
        connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
            received += socket->readAll();
            // Whatever arrives, the peer answers that a login is required, which is what would
            // make the host ask for the password.
            socket->write(wire::encodeFrame(wire::encodeLoginRefusal(
                wire::LoginRequired, QStringLiteral("Informe o usuário e a senha."))));
            // Closes after the pending answer has been written.
            socket->disconnectFromHost();
        });
    });
    host::HostConfig &config = host::hostConfig();
    config.webUrl = outside.toString();
    config.webPort = peer.serverPort();
    // Queued although it should stay unused: if the dialog did open, the password would be typed
    // and the checks at the end would find it.
    answerLogin(QStringLiteral("ana"), QStringLiteral("certa"));

    // With a token configured, nothing at all goes out.
    try {
        connection()->call(QStringLiteral("GetNrTeste"));
        QFAIL("o token foi enviado às claras");
    } catch (const host::Error &error) {
        QVERIFY2(error.message().contains(u"server/tls=true"), qPrintable(error.message()));
    }
    // The refusal came before the first byte, so not even the greeting was sent.
    QVERIFY(received.isEmpty());
    // Without one, the greeting goes, but the password is never asked for nor sent.
    config.tokenFile.clear();
    try {
        connection()->call(QStringLiteral("GetNrTeste"));
        QFAIL("a senha seria pedida para ir às claras");
    } catch (const host::Error &error) {
        QVERIFY2(error.message().contains(u"server/tls=true"), qPrintable(error.message()));
    }
    // The peer was reached this time, which gives the missing password its meaning: it was held
    // back, not lost with the connection.
    QVERIFY(!received.isEmpty());
    QCOMPARE(m_shown.size(), 0);
    QVERIFY(!received.contains("certa"));
}

QTEST_MAIN(TestLogin)

#include "tst_login.moc"
