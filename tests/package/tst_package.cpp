// The module's entry points and the lifetime of its screens, against a real application server.

#include "../support/moduleenvironment.h"
#include "data/clientdataset.h"
#include "host/base/showavi.h"
#include "host/net/netconnection.h"

#include <QMdiSubWindow>
#include <QTcpServer>
#include <QtTest>

using testsupport::ModuleEnvironment;
using Kind = host::ScriptedPrompter::Kind;

// Opens and closes the screen through the module's entry point and checks what each step creates,
// reuses and releases: the global form pointers, their boIdCriado flags, the MDI windows and the
// calls recorded by the proxy in front of the server. The environment starts once, but the screen
// does not outlive a test: cleanup() closes it and empties the records, so a test that needs it
// opens it itself. Modal dialogs are counted before and after a step, which shows whether the
// filter came up.
class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void firstOpeningShowsTheFilterAndFillsTheList();
    void secondIniProcOnlyShowsTheScreen();
    void closeReleasesEverythingAndReopenStartsAgain();
    void dismissedFirstFilterLeavesAnOpenEmptyList();
    void windowStateRule_data();
    void windowStateRule();
    void unreachableServerLeavesNoScreen();
    void busyAnimationKinds();

private:
    int modalPrompts() { return int(m_env.prompter().texts(Kind::Modal).size()); }

    ModuleEnvironment m_env;
};

void TestPackage::initTestCase()
{
    if (!m_env.start())
        QSKIP(qPrintable(m_env.skipReason()));
}

void TestPackage::cleanup()
{
    // The screen closes first, so that what the closing itself records is cleared along with the
    // rest.
    m_env.closeScreen();
    m_env.prompter().clear();
    m_env.proxy().clear();
    // unreachableServerLeavesNoScreen() points the port at a dead one. Restoring it here also
    // works when that test stops at a failed check.
    host::hostConfig().webPort = m_env.proxy().port();
}

void TestPackage::firstOpeningShowsTheFilterAndFillsTheList()
{
    QVERIFY(!Cli_krd00900::boIdCriado);
    QPointer<QDialog> shown;
    // Set inside the dialog callback and checked only after IniProc(): QVERIFY returns without a
    // value, which a lambda returning int cannot do.
    bool screenWasUp = false;
    // Queued before IniProc(), which runs the filter modally and so calls this back before it
    // returns. The locals captured by reference are still alive at that point.
    m_env.prompter().queueModal([&](QDialog *dialog) {
        shown = dialog;
        // The filter comes up over the screen just created.
        screenWasUp = Cli_krd00900::frmTesteProd && Cli_krd00900::boIdCriado &&
                      Cli_krd00900::frmTesteProd->isVisible();
        dialog->findChild<QAbstractButton *>(QStringLiteral("sbtConfirma"))->click();
        return dialog->result();
    });
    IniProc();
    ModuleEnvironment::settle();

    QVERIFY(screenWasUp);
    // A QPointer turns null when its object is deleted, so this shows that the filter dialog
    // outlives its modal run.
    QVERIFY(shown);
    QCOMPARE(shown.data(), static_cast<QDialog *>(Cli_krd00902::frmFilTesteProd.data()));
    QCOMPARE(shown->windowTitle(), QStringLiteral("Filtro para Teste de Produto"));
    QVERIFY(!shown->isVisible()); // hidden, kept for the next use
    QCOMPARE(m_env.prompter().errors(), QStringList());

    TfrmTesteProd *screen = Cli_krd00900::frmTesteProd;
    QVERIFY(screen);
    QVERIFY(Cli_krd00900::boIdCriado);
    // The filter's flag is down although its form still exists, so the flag does not tell whether
    // frmFilTesteProd is set.
    QVERIFY(!Cli_krd00902::boIdCriado);
    QCOMPARE(m_env.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(m_env.mdiArea()->activeSubWindow()->widget(), screen);
    QCOMPARE(m_env.mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Teste de Produto"));

    // Creation: qualification first, then the tests module; the branch's parameters loaded.
    QCOMPARE(m_env.proxy().greetings(), QStringList({QStringLiteral("KRD.rdmQualidFornec"),
                                                     QStringLiteral("KRD00900.rdmTesteProd")}));
    const auto params = m_env.proxy().calls(QStringLiteral("GetParamPZN"));
    QCOMPARE(params.size(), 1);
    QCOMPARE(params.first().module, QStringLiteral("KRD.rdmQualidFornec"));
    QCOMPARE(params.first().args.at(0).toString(), host::FiliProc());
    QVERIFY(screen->cdsParamPzn->isActive());
    QCOMPARE(screen->cdsParamPzn->recordCount(), 1);

    // The first confirmation lists every approved test.
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GetTesteProd")).size(), 1);
    data::ClientDataSet &list = *screen->cdsTesteProd;
    QVERIFY(list.isActive());
    QVERIFY(list.recordCount() > 0);
    for (list.first(); !list.eof(); list.next())
        QCOMPARE(list.fieldByName(u"IDMARCAPRTES").asString(), QStringLiteral("S"));
    // Back at zero: the busy animations begun during the opening have all been ended.
    QCOMPARE(host::busyDepth(), 0);
}

void TestPackage::secondIniProcOnlyShowsTheScreen()
{
    QVERIFY(m_env.openScreen());
    QPointer<TfrmTesteProd> first = Cli_krd00900::frmTesteProd;
    QPointer<TfrmFilTesteProd> filter = Cli_krd00902::frmFilTesteProd;
    const int modals = modalPrompts();
    // Cleared after the opening, so that an empty calls() below speaks for the second IniProc()
    // alone.
    m_env.proxy().clear();
    m_env.mdiArea()->activeSubWindow()->showMinimized();

    IniProc();
    ModuleEnvironment::settle();

    QCOMPARE(modalPrompts(), modals); // no filter this time
    QCOMPARE(Cli_krd00900::frmTesteProd.data(), first.data());
    QCOMPARE(Cli_krd00902::frmFilTesteProd.data(), filter.data());
    QCOMPARE(m_env.mdiArea()->subWindowList().size(), 1);
    QVERIFY(m_env.proxy().calls().isEmpty());
    QMdiSubWindow *frame = m_env.mdiArea()->subWindowList().first();
    QCOMPARE(m_env.mdiArea()->activeSubWindow(), frame);
    QVERIFY(!frame->isMinimized()); // the window-state rule again: shown off 480 pixels
}

void TestPackage::closeReleasesEverythingAndReopenStartsAgain()
{
    QVERIFY(m_env.openScreen());
    QPointer<TfrmTesteProd> oldScreen = Cli_krd00900::frmTesteProd;
    QPointer<TfrmFilTesteProd> oldFilter = Cli_krd00902::frmFilTesteProd;
    // Has to hold before closing, or the check for a null oldFilter would pass without proving any
    // release.
    QVERIFY(oldFilter);
    // Two connections, matching the two modules greeted at creation.
    QCOMPARE(m_env.proxy().openConnections(), 2);

    m_env.closeScreen();

    QVERIFY(!Cli_krd00900::boIdCriado);
    QVERIFY(!oldFilter);
    QVERIFY(!Cli_krd00902::frmFilTesteProd);
    QVERIFY(!oldScreen);
    QVERIFY(!Cli_krd00900::frmTesteProd);
    QVERIFY(m_env.mdiArea()->subWindowList().isEmpty());
    // Polled, as the disconnections may reach the proxy a little after the screen is gone.
    QTRY_COMPARE(m_env.proxy().openConnections(), 0);

    const int modals = modalPrompts();
    QVERIFY(m_env.openScreen());
    QCOMPARE(modalPrompts(), modals + 1);
    QVERIFY(Cli_krd00900::frmTesteProd);
    QVERIFY(Cli_krd00902::frmFilTesteProd);
    QCOMPARE(m_env.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(m_env.proxy().openConnections(), 2);
}

void TestPackage::dismissedFirstFilterLeavesAnOpenEmptyList()
{
    QVERIFY(m_env.openScreen(false));
    QVERIFY(m_env.proxy().calls(QStringLiteral("GetTesteProd")).isEmpty());
    data::ClientDataSet &list = *Cli_krd00900::frmTesteProd->cdsTesteProd;
    // Active and empty at once: the fields are there although no GetTesteProd call was made.
    QVERIFY(list.isActive());
    QVERIFY(list.isEmpty());
    QCOMPARE(list.fieldCount(), Cli_krd00900::frmTesteProd->cdsTesteProd->fieldCount());
    QVERIFY(list.FindField(u"NRTESTEPROD"));
    QVERIFY(list.FindField(u"TESTERAZ"));
}

void TestPackage::windowStateRule_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("480") << 480 << true;
    // 479 and 481 stand on either side to pin the rule to equality: a test for 480 or less would
    // maximize at 479 and fail.
    QTest::newRow("479") << 479 << false;
    QTest::newRow("481") << 481 << false;
    QTest::newRow("600") << 600 << false;
    QTest::newRow("768") << 768 << false;
}

void TestPackage::windowStateRule()
{
    QFETCH(int, height);
    QFETCH(bool, maximized);
    QCOMPARE(TfrmTesteProd::windowStateFor(height) == Qt::WindowMaximized, maximized);
}

// With no server the creation fails as a whole: the caller hears why, and nothing is left.
void TestPackage::unreachableServerLeavesNoScreen()
{
    QTcpServer gone;
    QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
    // Port 0 let the system choose a free port. It is read before close(), because serverPort()
    // gives 0 once the server stops listening.
    host::hostConfig().webPort = gone.serverPort();
    gone.close();
    const int modals = modalPrompts();
    QString message;
    try {
        IniProc();
    } catch (const host::Error &e) {
        // If nothing is thrown, the message stays empty and the checks below fail.
        message = e.message();
    }
    ModuleEnvironment::settle();
    QVERIFY2(message.contains(QStringLiteral("servidor de aplicação")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("Verifique")), qPrintable(message));
    QVERIFY(!Cli_krd00900::boIdCriado);
    QVERIFY(!Cli_krd00900::frmTesteProd);
    QVERIFY(m_env.mdiArea()->subWindowList().isEmpty());
    QCOMPARE(modalPrompts(), modals);
    QCOMPARE(host::busyDepth(), 0);
}

namespace {

// Takes the place of the host's indicator: kinds keeps each show() in order, while shown counts
// shows minus hides and is 0 only when they balance.
class RecordingIndicator : public host::BusyIndicator
{
public:
    QList<int> kinds;
    int shown = 0;
    void show(int kind) noexcept override
    {
        kinds.append(kind);
        ++shown;
    }
    void hide() noexcept override { --shown; }
};

} // namespace

// Creating the screen shows kind 0, loading the list kind 6; both are over when IniProc returns.
void TestPackage::busyAnimationKinds()
{
    RecordingIndicator indicator;
    host::setBusyIndicator(&indicator);
    const bool opened = m_env.openScreen();
    // Removed before any check: indicator is a local, and a failed QVERIFY returns at once, which
    // would leave the host holding a pointer to a destroyed object. That is why the result waits
    // in opened.
    host::setBusyIndicator(nullptr);
    QVERIFY(opened);
    QCOMPARE(indicator.kinds, QList<int>({host::AviCreating, host::AviLoading}));
    QCOMPARE(indicator.shown, 0);
}

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
