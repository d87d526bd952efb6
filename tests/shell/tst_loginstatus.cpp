// The host logged in with a password: the status bar names the login the server accepted, and a
// test saved on that connection is recorded under that login and no other, whatever the host's
// configured user name says. Against a real krd-appserver on a demo database.

#include "../support/appserverfixture.h"
#include "host/base/hostconfig.h"
#include "host/base/scriptedprompter.h"
#include "host/net/loginsession.h"
#include "host/net/netconnection.h"
#include "hostwindow.h"
#include "wire/changepacket.h"
#include "wire/fieldlists.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSqlQuery>
#include <QStatusBar>
#include <QtTest>

using testsupport::AppServerFixture;

// Follows one login from the dialog to the database. A real server is started and the host
// configuration pointed at it, krd-dbtool adds the account 'carla', and a remote call brings up
// the login dialog, which a queued handler fills in. The accepted login is then looked for in the
// status bar label and in the history rows written by the save. The configured name stays 'teste'
// throughout, so whichever name appears tells where it was taken from. initTestCase must run
// first, since the test depends on the database and configuration it prepares.
class TestLoginStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void statusBarAndHistoryNameTheLogin();

private:
    AppServerFixture m_server;
};

void TestLoginStatus::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A default QSettings finds its store through the organization name, so the name must be set
    // before the clear below.
    QCoreApplication::setOrganizationName(QStringLiteral("krd-tests"));
    QSettings().clear(); // no login remembered from an earlier run
    if (!m_server.start())
        QSKIP(qPrintable(m_server.skipReason()));
    m_server.configureHost();
}

void TestLoginStatus::statusBarAndHistoryNameTheLogin()
{
    QProcess tool;
    tool.start(qEnvironmentVariable("KRD_BIN_DIR") + QStringLiteral("/krd-dbtool"),
               {QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("carla"),
                QStringLiteral("--name"), QStringLiteral("Carla Dias"), QStringLiteral("--db"),
                m_server.databaseUrl()});
    QVERIFY(tool.waitForStarted());
    // The password goes in on standard input, and closing the channel marks its end, so a tool
    // that reads to the end does not wait for more.
    tool.write("c4rla!\n");
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);

    HostWindow window;
    window.show();
    auto *user = window.statusBar()->findChild<QLabel *>(QStringLiteral("lblUsuario"));
    QVERIFY(user);
    QCOMPARE(user->text(), QStringLiteral("Usuário: teste")); // the configured name, until then

    host::ScriptedPrompter prompter;
    host::ScopedPrompter scope(prompter);
    prompter.queueModal([](QDialog *dialog) {
        auto *login = dialog->findChild<QLineEdit *>(QStringLiteral("edtUsuario"));
        // Selecting first makes the typed name replace one already filled in, instead of being
        // added to it.
        login->selectAll();
        QTest::keyClicks(login, "carla");
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("edtSenha")), "c4rla!");
        QTest::keyClick(dialog, Qt::Key_Return);
        return dialog->result();
    });
    host::TNetConnection net;
    net.setServerName(QStringLiteral("KRD00900.rdmTesteProd"));
    net.useConfiguredServer();
    wire::ChangePacket changes;
    changes.fields = wire::testeProdFields();
    QCborArray row;
    // Values are matched to fields by position, so each field appends exactly one entry, null
    // where the test has no value; a skipped field would shift all later ones. The row itself says
    // 'teste' in NMRESPTESTE, so 'carla' in the history cannot come from there.
    for (const wire::FieldSpec &field : std::as_const(changes.fields)) {
        if (field.name == u"CDPRODUTO")
            row.append(QStringLiteral("0000000001"));
        else if (field.name == u"CDMARCA")
            row.append(QStringLiteral("00002"));
        else if (field.name == u"NMRESPTESTE")
            row.append(QStringLiteral("teste"));
        else if (field.name == u"DTTESTE")
            row.append(45000.0);
        else
            row.append(nullptr);
    }
    changes.changes.append({wire::Change::Op::Insert, {}, row});
    const host::CallResult saved =
        net.callWith(QStringLiteral("GravaTesteProd"), changes, QStringLiteral("N"));
    QVERIFY2(!saved.isError(), qPrintable(saved.errorMessage()));
    QCOMPARE(prompter.prompts().size(), 1);
    QCOMPARE(user->text(), QStringLiteral("Usuário: carla"));

    const QString number = saved.value().toString();
    QSqlDatabase db = wire::openDatabase(wire::DatabaseUrl::parse(m_server.databaseUrl()),
                                         QStringLiteral("tst_loginstatus"));
    QSqlQuery query(db);
    // DISTINCT folds many history rows into one entry per login. No rows gives an empty list and a
    // second login gives two entries, and both fail the comparison.
    query.prepare(
        QStringLiteral("SELECT DISTINCT NMUSUARIO FROM HISTTESTPROD WHERE NRTESTEPROD = ?"));
    query.addBindValue(number);
    QVERIFY(query.exec());
    QStringList users;
    while (query.next())
        users << query.value(0).toString();
    QCOMPARE(users, QStringList{QStringLiteral("carla")});
    // Qt wants no query or connection object left when a connection is removed, hence this order.
    query = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("tst_loginstatus"));
    host::LoginSession::instance().reset();
}

QTEST_MAIN(TestLoginStatus)

#include "tst_loginstatus.moc"
