// On a display exactly 480 pixels high the maintenance screen opens maximized, and every
// activation maximizes it again.

#include "../support/clippedtexts.h"
#include "../support/moduleenvironment.h"
#include "../support/offscreendisplay.h"
#include "host/widgets/dbtext.h"
#include "host/widgets/pagecontrol.h"

#include <QLayout>
#include <QMdiSubWindow>
#include <QScreen>
#include <QtTest>

using testsupport::ModuleEnvironment;

class TestDisplay480 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensMaximizedAndStaysSoOnActivation();
    void footOfTheListFits();
    void everyTextWholeOnEveryPage();

private:
    ModuleEnvironment m_env;
};

void TestDisplay480::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().height(), 480);
    if (!m_env.start())
        QSKIP(qPrintable(m_env.skipReason()));
}

void TestDisplay480::opensMaximizedAndStaysSoOnActivation()
{
    QVERIFY(m_env.openScreen());
    QMdiSubWindow *frame = m_env.mdiArea()->activeSubWindow();
    QVERIFY(frame);
    QVERIFY(frame->isMaximized());

    frame->showNormal();
    QVERIFY(!frame->isMaximized());
    IniProc(); // the window-state rule runs again
    QVERIFY(frame->isMaximized());

    frame->showNormal();
    auto *other = m_env.mdiArea()->addSubWindow(new QWidget);
    other->show();
    m_env.mdiArea()->setActiveSubWindow(other);
    m_env.mdiArea()->setActiveSubWindow(frame); // an activation
    ModuleEnvironment::settle();
    QVERIFY(frame->isMaximized());
    other->close();
}

// The offscreen display of this suite is 640 x 480.
// The foot of the test list (legend, the history by number, Exportar) within the display.
void TestDisplay480::footOfTheListFits()
{
    QMdiSubWindow *frame = m_env.mdiArea()->activeSubWindow();
    QVERIFY(frame);
    frame->showMaximized();
    ModuleEnvironment::settle();
    QWidget *screen = frame->widget();
    for (const char *name : {"lblLegenda", "edtNrHistorico", "sbtHistNumero", "sbtExportar"}) {
        auto *widget = screen->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(widget, name);
        const QRect inWindow(widget->mapTo(screen, QPoint(0, 0)), widget->size());
        QVERIFY2(screen->rect().contains(inWindow), name);
    }
    // The foot alone (the list page's last row) asks for no more than the display.
    auto *page = screen->findChild<QWidget *>(QStringLiteral("tshFolhaDados"));
    QVERIFY(page && page->layout() && page->layout()->count() > 0);
    QLayoutItem *foot = page->layout()->itemAt(page->layout()->count() - 1);
    QVERIFY2(foot->minimumSize().width() <= 640 - 32,
             qPrintable(QString::number(foot->minimumSize().width())));
}

// Every label, button, group title and tab of the screen reads whole on each of its pages, the
// toolbar and the caption of the current test included.
void TestDisplay480::everyTextWholeOnEveryPage()
{
    // The host's window fills a display this small.
    QWidget *window = m_env.mdiArea()->window();
    window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    QMdiSubWindow *frame = m_env.mdiArea()->activeSubWindow();
    QVERIFY(frame);
    frame->showMaximized();
    ModuleEnvironment::settle();
    auto *screen = qobject_cast<TfrmTesteProd *>(frame->widget());
    QVERIFY(screen);
    QVERIFY2(frame->width() <= 640, qPrintable(QString::number(frame->width())));
    QVERIFY(!screen->dbtNome->text().isEmpty());
    for (int page = 0; page < screen->pgcPadrao->count(); ++page) {
        if (!screen->pgcPadrao->isTabEnabled(page))
            continue;
        screen->pgcPadrao->setActivePage(screen->pgcPadrao->widget(page));
        ModuleEnvironment::settle();
        const QStringList cut = testsupport::clippedTexts(screen);
        QVERIFY2(cut.isEmpty(),
                 qPrintable(screen->pgcPadrao->tabText(page) + u": "_qs + cut.join(u"; "_qs)));
    }
    screen->pgcPadrao->setActivePage(screen->tshFolhaDados);
}

int main(int argc, char *argv[])
{
    if (!testsupport::useOffscreenDisplay(640, 480))
        return 2;
    QApplication app(argc, argv);
    TestDisplay480 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_display480.moc"
