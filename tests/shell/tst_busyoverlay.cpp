/*
 * Drives the host's busy calls, ActiveShowAvi, DeactiveShowAvi, BusyGuard and setBusyReason, and
 * watches what the overlay installed on a real main window does in answer. The busy depth, the
 * reason and the override cursor are global to the process, so each test must end with its calls
 * balanced, and cleanup unwinds what a failed test leaves open. Window, button and overlay are
 * made anew for every test and data row.
 */
#include "host/base/showavi.h"
#include "shell/busyoverlay.h"

#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>
#include <stdexcept>

using namespace host;

// The busy animation over the main window: shown by the host's ActiveShowAvi with the text of
// its kind, covering the window, hidden on every way out of a call.
class TestBusyOverlay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsByKind_data();
    void showsByKind();
    void nestedKeepsOuterKind();
    void hiddenWhenCallThrows();
    void followsWindowSize();
    void coversClicks();
    void goingAwayRestoresDefault();
    void reasonInTextAndStatusBar();

private:
    // The window is deleted in cleanup and takes the button, its central widget, with it.
    QMainWindow *window = nullptr;
    QPushButton *button = nullptr;
    // A QPointer turns null when the overlay is destroyed, which lets cleanup test for that.
    QPointer<BusyOverlay> overlay;
};

void TestBusyOverlay::init()
{
    window = new QMainWindow;
    button = new QPushButton(QStringLiteral("Botão"));
    window->setCentralWidget(button);
    window->resize(600, 400);
    window->show();
    // A child widget counts as visible only while its window is shown, so the visibility checks
    // need the window up first.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    overlay = BusyOverlay::install(window);
}

void TestBusyOverlay::cleanup()
{
    // A failed check returns from the test at once and can skip its DeactiveShowAvi; without this
    // loop the next test would start busy.
    while (busyDepth() > 0)
        DeactiveShowAvi();
    delete window;
    // Holds whether the overlay went with its window or the test had already deleted it.
    QVERIFY(overlay.isNull());
}

void TestBusyOverlay::showsByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("creating") << AviCreating << "Abrindo a tela...";
    QTest::newRow("working") << AviWorking << "Processando...";
    QTest::newRow("loading") << AviLoading << "Carregando dados...";
}

void TestBusyOverlay::showsByKind()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    // Installing the overlay must not show it.
    QVERIFY(!overlay->isVisible());
    ActiveShowAvi(kind);
    QVERIFY(overlay->isVisible());
    QVERIFY(overlay->isBusy());
    QCOMPARE(overlay->message(), message);
    QCOMPARE(overlay->geometry(), window->rect());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    DeactiveShowAvi();
    QVERIFY(!overlay->isVisible());
    // Override cursors form a stack in Qt; a null pointer here means that the one set was also
    // restored.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestBusyOverlay::nestedKeepsOuterKind()
{
    ActiveShowAvi(AviLoading);
    ActiveShowAvi(AviWorking);
    // The inner call adds to the depth but leaves the text alone. The first DeactiveShowAvi only
    // undoes the inner call; the second hides the overlay.
    QCOMPARE(overlay->message(), QStringLiteral("Carregando dados..."));
    DeactiveShowAvi();
    QVERIFY(overlay->isVisible());
    DeactiveShowAvi();
    QVERIFY(!overlay->isVisible());
}

void TestBusyOverlay::hiddenWhenCallThrows()
{
    try {
        // The guard's destructor runs while the exception unwinds, before the catch block is
        // entered.
        const BusyGuard busy(AviWorking);
        QVERIFY(overlay->isVisible());
        throw std::runtime_error("conexão perdida");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!overlay->isVisible());
}

void TestBusyOverlay::followsWindowSize()
{
    ActiveShowAvi(AviLoading);
    window->resize(800, 500);
    // The resize may reach the overlay only through the event loop, so the comparison is retried
    // until it holds or times out.
    QTRY_COMPARE(overlay->geometry(), window->rect());
    // grab renders the widget, so its painting runs at the new size as well.
    QVERIFY(!overlay->grab().isNull());
}

void TestBusyOverlay::coversClicks()
{
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
    ActiveShowAvi(AviWorking);
    const QPoint centre = button->mapTo(window, button->rect().center());
    // childAt returns the topmost visible child, so during the animation a click at the button's
    // place would land on the overlay.
    QCOMPARE(window->childAt(centre), overlay.data());
    DeactiveShowAvi();
    // The widget is looked up again because the overlay is now hidden; the click must reach the
    // button and be counted once.
    QTest::mouseClick(window->childAt(centre), Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void TestBusyOverlay::goingAwayRestoresDefault()
{
    ActiveShowAvi(AviWorking);
    // The overlay goes while a call is still open, so the matching DeactiveShowAvi runs without
    // it.
    delete overlay;
    QVERIFY(!QGuiApplication::overrideCursor() ||
            QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    DeactiveShowAvi(); // the default indicator takes over: nothing to crash on
    // A complete round without the overlay must still leave no override cursor behind.
    ActiveShowAvi(AviLoading);
    DeactiveShowAvi();
    QVERIFY(!QGuiApplication::overrideCursor());
}

// The tests show widgets, so they need the full application object that QTEST_MAIN creates.
QTEST_MAIN(TestBusyOverlay)
void TestBusyOverlay::reasonInTextAndStatusBar()
{
    // Why a save waits replaces the kind's text and shows in the status bar; it goes with the
    // reason taken back, and with the animation.
    const QString reason =
        QStringLiteral("Aguardando outra gravação em andamento (cadastro automático)");
    ActiveShowAvi(AviWorking);
    setBusyReason(reason);
    QCOMPARE(overlay->message(), reason);
    QCOMPARE(window->statusBar()->currentMessage(), reason);
    // An empty reason takes the current one back, and the text of the running kind returns.
    setBusyReason({});
    QCOMPARE(overlay->message(), QStringLiteral("Processando..."));
    QCOMPARE(window->statusBar()->currentMessage(), QString());
    // Set once more and left in place, to show that the end of the busy state clears it.
    setBusyReason(reason);
    DeactiveShowAvi();
    QVERIFY(!overlay->isVisible());
    QCOMPARE(busyReason(), QString());
    QCOMPARE(window->statusBar()->currentMessage(), QString());
    // The next animation starts with its own text and inherits nothing from the earlier reason.
    ActiveShowAvi(AviLoading);
    QCOMPARE(overlay->message(), QStringLiteral("Carregando dados..."));
    DeactiveShowAvi();
}

#include "tst_busyoverlay.moc"
