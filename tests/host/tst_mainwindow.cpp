/*
 * Checks the process-wide registration of a main window and what is derived from it: the MDI area
 * set as the window's central widget, and the parent for dialogs. The tests register windows of
 * their own, and cleanup() clears the registration after each of them, so none depends on the one
 * before. The widgets need the QApplication that QTEST_MAIN creates.
 */
#include "host/base/mainwindow.h"

#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QtTest>
#include <memory>

// The main-window registry: what the module reaches the host's window and MDI area through.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { host::setMainWindow(nullptr); }
    void noHostNoWindow();
    void registeredWindowAndItsArea();
    void windowWithoutAreaHasNoArea();
    void destroyedWindowIsForgotten();
    void dialogParentFallsBackOnTheMainWindow();
};

void TestMainWindow::noHostNoWindow()
{
    QCOMPARE(host::mainWindow(), nullptr);
    QCOMPARE(host::mdiArea(), nullptr);
    // A main window that was not registered is not guessed at.
    QMainWindow other;
    other.setCentralWidget(new QMdiArea);
    other.show();
    QCOMPARE(host::mdiArea(), nullptr);
}

void TestMainWindow::registeredWindowAndItsArea()
{
    QMainWindow window;
    auto *area = new QMdiArea;
    window.setCentralWidget(area);
    host::setMainWindow(&window);
    QCOMPARE(host::mainWindow(), &window);
    QCOMPARE(host::mdiArea(), area);
}

void TestMainWindow::windowWithoutAreaHasNoArea()
{
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    host::setMainWindow(&window);
    QCOMPARE(host::mainWindow(), &window);
    QCOMPARE(host::mdiArea(), nullptr);
}

void TestMainWindow::destroyedWindowIsForgotten()
{
    auto window = std::make_unique<QMainWindow>();
    window->setCentralWidget(new QMdiArea);
    host::setMainWindow(window.get());
    // The registration is not cleared by hand here: destroying the window alone must make both
    // getters return null instead of a dangling pointer.
    window.reset();
    QCOMPARE(host::mainWindow(), nullptr);
    QCOMPARE(host::mdiArea(), nullptr);
}

void TestMainWindow::dialogParentFallsBackOnTheMainWindow()
{
    QMainWindow window;
    host::setMainWindow(&window);
    // The fallback can only be seen while the application has no active window, so the check is
    // skipped otherwise.
    if (!QApplication::activeWindow())
        QCOMPARE(host::dialogParent(), &window);
    // An active window comes first.
    QDialog dialog;
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(host::dialogParent(), &dialog);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
