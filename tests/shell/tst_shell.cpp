// The desktop host: what it says when the module, the configuration or the database cannot be
// used, and the whole --screenshot run against a real application server.

#include "../support/appserverfixture.h"
#include "configurationnotice.h"
#include "host/base/hostconfig.h"
#include "host/base/scriptedprompter.h"
#include "host/dataset/dbgeral.h"
#include "hoststartup.h"
#include "hostwindow.h"
#include "moduleloader.h"
#include "qttranslations.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Empty when the variable is not set. The module path then becomes '/libkrdwire.so', and the test
// using it skips if no such file exists.
QString binDir()
{
    return qEnvironmentVariable("KRD_BIN_DIR");
}

// Replaces any earlier content, and the file is closed on return, so the caller can hand the path
// on at once. A failed QVERIFY leaves this helper only: the test is marked as failed, but its
// caller carries on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// Tests the host from two sides. Most tests drive its classes inside this process and read the
// explanation from errorText() or from the boxes a ScriptedPrompter recorded; the two screenshot
// tests run krd-host as a separate program and judge it by exit code, error output and, where the
// run succeeds, image files. Configuration files go into the shared folder m_dir under a different
// name for each test. The host configuration is shared by the whole process, so values loaded by
// one test remain until another load or an explicit restore.
class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void moduleProblemsAreExplained_data();
    void moduleProblemsAreExplained();
    void moduleMenuReportsInsteadOfCrashing();
    void closingAsksTheScreensFirst();
    void statusBarWholeOnEveryWidth_data();
    void statusBarWholeOnEveryWidth();
    void configurationProblems();
    void configurationProblemsShownInTheWindow();
    void standardDialogsInPortuguese();
    void databaseProblems_data();
    void databaseProblems();
    void screenshotRun();
    void screenshotRunWithoutServer();

private:
    // Lives as long as the test object, so paths built in a _data function still hold when the
    // rows are run.
    QTemporaryDir m_dir;
};

// The rows fail at successive stages: no file at the path, a file that is not a library, and a
// real library without the entry point. The text file is only named here; the test function writes
// it.
void TestShell::moduleProblemsAreExplained_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("libNada.so"))
                             << QStringLiteral("não existe");
    QTest::newRow("not a library")
        << m_dir.filePath(QStringLiteral("texto.so")) << QStringLiteral("não pôde ser carregado");
    QTest::newRow("no IniProc") << binDir() + QStringLiteral("/libkrdwire.so")
                                << QStringLiteral("não oferece o ponto de entrada IniProc");
}

void TestShell::moduleProblemsAreExplained()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    writeFile(m_dir.filePath(QStringLiteral("texto.so")), "isto não é uma biblioteca\n");
    // Without this skip an unbuilt library would be reported as a missing file, and the row would
    // fail for a reason it does not test.
    if (file.endsWith(QStringLiteral("libkrdwire.so")) && !QFile::exists(file))
        QSKIP("libkrdwire.so não está em KRD_BIN_DIR");

    ModuleLoader loader(file);
    QVERIFY(!loader.load());
    QVERIFY2(loader.errorText().contains(expected), qPrintable(loader.errorText()));
    QVERIFY2(loader.errorText().contains(file), "the message names the file");
    QVERIFY(!loader.isLoaded());
}

void TestShell::moduleMenuReportsInsteadOfCrashing()
{
    // Installed before the window is built, so the single error counted below covers construction
    // as well as the menu action.
    host::ScriptedPrompter prompter;
    const host::ScopedPrompter scope(prompter);
    HostWindow window(m_dir.filePath(QStringLiteral("libNada.so")));
    QAction *menu = window.findChild<QAction *>(QStringLiteral("actTesteProd"));
    QVERIFY(menu);
    menu->trigger();
    QCOMPARE(prompter.errors().size(), 1);
    QVERIFY(prompter.errors().first().contains(QStringLiteral("Teste de Produto")));
    QVERIFY(window.mdiArea()->subWindowList().isEmpty());
}

namespace {

// A screen that refuses to close until it is allowed to.
class StubbornScreen : public QWidget
{
public:
    // Starts as a refusal; the test lifts it for the second attempt.
    bool allow = false;

protected:
    // The event's accepted state is the screen's answer: QWidget::close() returns false when it is
    // left unaccepted.
    void closeEvent(QCloseEvent *event) override { event->setAccepted(allow); }
};

} // namespace

void TestShell::closingAsksTheScreensFirst()
{
    HostWindow window(m_dir.filePath(QStringLiteral("libNada.so")));
    window.show();
    auto *screen = new StubbornScreen;
    // The MDI area takes the screen over through its subwindow, so the test does not delete it.
    window.mdiArea()->addSubWindow(screen)->show();
    // A refused close must leave everything as it was, window and screen both still showing. After
    // the screen gives way, the same call has to succeed.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(screen->isVisible());
    screen->allow = true;
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
}

void TestShell::statusBarWholeOnEveryWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("database");
    // The same URL is used for both rows; only the width decides whether the whole path or just
    // 'demo.db' is shown.
    QTest::newRow("1024")
        << 1024
        << QStringLiteral("Banco: SQLite \"/home/qualidade/.local/share/krd/bancos/2026/demo.db\"");
    QTest::newRow("640") << 640 << QStringLiteral("Banco: SQLite \"demo.db\"");
}

// Every text of the status bar reads whole; the database's in its short form where the window is
// too narrow for the whole path, which its tooltip keeps.
void TestShell::statusBarWholeOnEveryWidth()
{
    QFETCH(int, width);
    QFETCH(QString, database);
    const QString before = host::hostConfig().databaseUrl;
    host::hostConfig().databaseUrl =
        QStringLiteral("sqlite:/home/qualidade/.local/share/krd/bancos/2026/demo.db");
    HostWindow window(m_dir.filePath(QStringLiteral("libNada.so")));
    // The window has to pick the URL up while it is being built, because the old value returns
    // before it is shown. Restoring it here also means that a check failing further down, which
    // leaves the function at once, cannot pass the invented path on to later tests.
    host::hostConfig().databaseUrl = before;
    window.resize(width, 460);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *field = window.findChild<QLabel *>(QStringLiteral("lblBanco"));
    QVERIFY(field);
    QCOMPARE(field->text(), database);
    // Independent of the width: even at 640, where the label says only 'demo.db', the tip carries
    // the whole path.
    QCOMPARE(
        field->toolTip(),
        QStringLiteral("Banco: SQLite \"/home/qualidade/.local/share/krd/bancos/2026/demo.db\""));
    for (const QLabel *label : window.statusBar()->findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        // The label's rectangle is moved into window coordinates to compare it with the window's
        // own. A label 120 wide starting at x = 550, for example, would end at 669 and stick out
        // of a window 640 wide.
        const QRect shown(label->mapTo(&window, QPoint(0, 0)), label->size());
        QVERIFY2(window.rect().contains(shown), qPrintable(label->text()));
        // Lying inside the window is not enough: a label squeezed by the layout would still cut
        // its text, so the text's width is measured against the room within the label.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <=
                     label->contentsRect().width(),
                 qPrintable(label->text()));
    }
}

void TestShell::configurationProblems()
{
    HostStartup startup;
    const QString missing = m_dir.filePath(QStringLiteral("nao-existe.ini"));
    // The message must name the path that was tried and the option that chooses another one.
    QVERIFY(!startup.loadConfig(missing));
    QVERIFY(startup.errorText().contains(missing));
    QVERIFY(startup.errorText().contains(QStringLiteral("--config")));

    const QString ini = m_dir.filePath(QStringLiteral("host.ini"));
    writeFile(ini, "[server]\nWebURL=10.1.2.3\nWebPort=7123\ntokenFile=/tmp/t\n\n"
                   "[database]\nurl=sqlite:/tmp/x.db\n");
    // The same object loads a good file after a failed attempt, so one failure must not block the
    // next load.
    QVERIFY(startup.loadConfig(ini));
    QCOMPARE(host::WebURL(), QStringLiteral("10.1.2.3"));
    QCOMPARE(host::WebPort(), 7123);
    QCOMPARE(host::hostConfig().tokenFile, QStringLiteral("/tmp/t"));
    QCOMPARE(host::hostConfig().databaseUrl, QStringLiteral("sqlite:/tmp/x.db"));
}

void TestShell::configurationProblemsShownInTheWindow()
{
    const QString ini = m_dir.filePath(QStringLiteral("problems.ini"));
    writeFile(ini, "[server]\nWebPort=abc\n");
    HostStartup startup;
    // Must come before the load that logs the warning. It also makes the test fail if the warning
    // does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("WebPort 'abc'"));
    // A bad port does not make the load fail: it is noted in the configuration's problems and port
    // 7090 is used, as the message below says.
    QVERIFY(startup.loadConfig(ini));
    host::ScriptedPrompter prompter;
    host::ScopedPrompter scope(prompter);
    showConfigurationProblems(startup.configPath(), host::hostConfig().problems);
    // Comparing the whole list also proves that there was exactly one information box.
    QCOMPARE(prompter.texts(host::ScriptedPrompter::Kind::Information),
             QStringList{QStringLiteral("A configuração '%1' tem problemas:\n\n• WebPort 'abc' "
                                        "não é uma porta (de 1 a 65535); usada a porta 7090.")
                             .arg(ini)});
    // Nothing to say, no box.
    prompter.clear();
    // The record was cleared first, so the count covers this call alone; an empty problem list
    // must open no box of any kind.
    showConfigurationProblems(startup.configPath(), {});
    QCOMPARE(prompter.prompts().size(), 0);
}

// Qt's own dialogs speak Portuguese once its translations are installed.
void TestShell::standardDialogsInPortuguese()
{
    QCOMPARE(installQtTranslations(), QString());
    QFileDialog dialog;
    // A native dialog would belong to the desktop and offer no Qt button box to look into.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QStringList texts;
    for (const QAbstractButton *b : buttons->buttons())
        texts << b->text().remove(u'&');
    // Button order follows the platform's layout, so the texts are sorted before comparing.
    texts.sort();
    QCOMPARE(texts, (QStringList{"Cancelar", "Salvar"}));
}

void TestShell::databaseProblems_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    // The file is named but not created, so opening must fail rather than start a new, empty
    // database.
    QTest::newRow("missing file") << QStringLiteral("sqlite:") +
                                         m_dir.filePath(QStringLiteral("sumiu.db"))
                                  << QStringLiteral("sumiu.db");
    QTest::newRow("unknown kind") << QStringLiteral("oracle://x@y/z")
                                  << QStringLiteral("[database]");
}

void TestShell::databaseProblems()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    const QString ini = m_dir.filePath(QStringLiteral("db.ini"));
    writeFile(ini, "[database]\nurl=" + url.toUtf8() + "\n");
    HostStartup startup;
    // The load accepts either URL; the fault only comes to light in openDatabase(), whose message
    // has to name the configuration file too.
    QVERIFY(startup.loadConfig(ini));
    QVERIFY(!startup.openDatabase());
    QVERIFY2(startup.errorText().contains(expected), qPrintable(startup.errorText()));
    QVERIFY(startup.errorText().contains(ini));
    // A failed attempt must leave the shared connection closed. No other test in this class opens
    // it in this process, so an open one could only come from here.
    QVERIFY(!host::dtmDBGeral().isOpen());
}

void TestShell::screenshotRun()
{
    testsupport::AppServerFixture server;
    if (!server.start())
        QSKIP(qPrintable(server.skipReason()));
    const QString host = binDir() + QStringLiteral("/krd-host");
    if (!QFileInfo(host).isExecutable())
        QSKIP("krd-host não foi compilado");
    const QString ini = m_dir.filePath(QStringLiteral("run.ini"));
    // The last arg() fills both paths in one pass, so a percent sign followed by a digit in the
    // token path is not taken for the database's placeholder.
    writeFile(ini, QStringLiteral("[server]\nWebURL=%1\nWebPort=%2\ntokenFile=%3\n\n"
                                  "[database]\nurl=%4\n")
                       .arg(server.host())
                       .arg(server.port())
                       .arg(server.tokenFile(), server.databaseUrl())
                       .toUtf8());
    const QString shots = m_dir.filePath(QStringLiteral("shots"));

    QProcess process;
    process.start(host, {QStringLiteral("--config"), ini, QStringLiteral("--screenshot"), shots});
    QVERIFY(process.waitForFinished(120000));
    // Read before the exit code is checked, so that a failing run shows its own error output.
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(process.exitCode() == 0, qPrintable(errors));

    const QStringList files =
        QDir(shots).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString &part : {QStringLiteral("filtro.png"), QStringLiteral("seletor-marca"),
                                QStringLiteral("seletor-numero"), QStringLiteral("principal"),
                                QStringLiteral("teste-teste")}) {
        // Matches part of a name, since file names may hold more than the screen's; 'filtro.png'
        // includes the extension and so also fixes how the name ends.
        const auto found = std::find_if(files.cbegin(), files.cend(),
                                        [&](const QString &f) { return f.contains(part); });
        QVERIFY2(found != files.cend(),
                 qPrintable(part + QStringLiteral(" in ") + files.join(u' ')));
        const QImage image(QDir(shots).filePath(*found));
        // An unreadable file loads as a null image, and the size limits rule out a window caught
        // before it had a proper layout.
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 200 && image.height() > 100);
    }
}

// The server is not there: the run says where it tried and ends with an error, never a crash.
void TestShell::screenshotRunWithoutServer()
{
    testsupport::AppServerFixture server;
    if (!server.start())
        QSKIP(qPrintable(server.skipReason()));
    const int port = server.port();
    // Starting and then stopping a server leaves a prepared database and a port where the server
    // no longer listens, so the server is the only thing the run lacks. The fixture keeps the
    // database URL and its folder after stop().
    server.stop();
    const QString host = binDir() + QStringLiteral("/krd-host");
    if (!QFileInfo(host).isExecutable())
        QSKIP("krd-host não foi compilado");
    const QString ini = m_dir.filePath(QStringLiteral("noserver.ini"));
    writeFile(ini, QStringLiteral("[server]\nWebURL=127.0.0.1\nWebPort=%1\n\n[database]\nurl=%2\n")
                       .arg(port)
                       .arg(server.databaseUrl())
                       .toUtf8());
    QProcess process;
    process.start(host, {QStringLiteral("--config"), ini, QStringLiteral("--screenshot"),
                         m_dir.filePath(QStringLiteral("noshots"))});
    QVERIFY(process.waitForFinished(120000));
    // Checked before the exit code, which means nothing after a crash. Together they demand an
    // orderly end with status 1.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(errors.contains(QStringLiteral("127.0.0.1:%1").arg(port)), qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("servidor de aplicação")), qPrintable(errors));
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
