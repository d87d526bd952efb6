#pragma once

// What the module's screens need around them in a suite: a real application server on a fresh demo
// database, reached through a recording relay; a host-like main window with an MDI area; the
// scripted prompter; and helpers that open and close the maintenance screen as the host does.
// Header only: the suites of several areas include it.

#include "appserverfixture.h"
#include "filter/Cli_krd00902.h"
#include "filter/filtesteprodunit.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/base/mainwindow.h"
#include "host/base/scriptedprompter.h"
#include "host/dataset/dbgeral.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dateeditplus.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/testeprodunit.h"
#include "package/Pkg_krd00900.h"
#include "recordingproxy.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <type_traits>

namespace testsupport {

// The kind of database the screen suite runs on now (see KRD_SCREEN_TEST_MAIN).
inline wire::DatabaseUrl::Kind &screenDatabaseKind()
{
    static wire::DatabaseUrl::Kind kind = wire::DatabaseUrl::Kind::Sqlite;
    return kind;
}

// Runs the suite once per kind of database: SQLite, then PostgreSQL and Firebird where
// scripts/dbservers started their servers (a kind without one is said and passed over).
template <typename Suite> int runOnEveryKind(int argc, char *argv[])
{
    using Kind = wire::DatabaseUrl::Kind;
    int status = 0;
    for (const auto &[kind, variable] :
         {std::pair{Kind::Sqlite, ""}, std::pair{Kind::PostgreSql, "KRD_TEST_PG_URL"},
          std::pair{Kind::Firebird, "KRD_TEST_FB_URL"}}) {
        if (*variable && qEnvironmentVariableIsEmpty(variable)) {
            qInfo("%s: %s não está definida, suíte não rodada nesse banco",
                  qPrintable(wire::kindName(kind)), variable);
            continue;
        }
        qInfo("banco de dados: %s", qPrintable(wire::kindName(kind)));
        screenDatabaseKind() = kind;
        // A kind is left out before its run rather than skipped inside it: QtTest does not run a
        // suite again in the same process after an initTestCase that skipped.
        if constexpr (std::is_constructible_v<Suite, Kind>) {
            Suite suite(kind);
            status |= QTest::qExec(&suite, argc, argv);
        } else {
            Suite suite;
            status |= QTest::qExec(&suite, argc, argv);
        }
    }
    return status;
}

// The answer to the next modal dialog: a Dialog is driven by drive while it is shown (and
// *driven set), then closed as cancelled if drive left it open; a dialog of another kind is
// cancelled.
template <typename Dialog>
host::ScriptedPrompter::ModalHandler drives(std::function<void(Dialog &)> drive,
                                            bool *driven = nullptr)
{
    return [drive = std::move(drive), driven](QDialog *dialog) {
        if (auto *shown = qobject_cast<Dialog *>(dialog)) {
            if (driven)
                *driven = true;
            drive(*shown);
        }
        if (dialog->isVisible())
            dialog->reject();
        return dialog->result();
    };
}

// What a shown dialog's layout does wrong, or nothing: it stands below its size hint (within the
// display), a date edit is narrower than "00/00/0000" and its button, or its smallest size does not
// fit a 640x480 display (title bar and frame aside).
inline QString dialogLayoutFault(const QDialog &dialog)
{
    const QSize hint = dialog.sizeHint().boundedTo(dialog.screen()->availableSize());
    if (dialog.width() < hint.width() || dialog.height() < hint.height())
        return QStringLiteral("%1 abriu com %2x%3, abaixo de %4x%5")
            .arg(dialog.objectName())
            .arg(dialog.width())
            .arg(dialog.height())
            .arg(hint.width())
            .arg(hint.height());
    for (const host::TDateEditPlus *date : dialog.findChildren<host::TDateEditPlus *>()) {
        if (date->isVisible() && date->width() < host::larguraData(date))
            return QStringLiteral("%1 tem %2 px, menos que %3")
                .arg(date->objectName())
                .arg(date->width())
                .arg(host::larguraData(date));
    }
    const QSize smallest = dialog.minimumSizeHint();
    if (smallest.width() > 640 - 16 || smallest.height() > 480 - 48)
        return QStringLiteral("%1 não cabe em 640x480: no mínimo %2x%3")
            .arg(dialog.objectName())
            .arg(smallest.width())
            .arg(smallest.height());
    return {};
}

class ModuleEnvironment
{
public:
    // False, with skipReason(), when the server cannot run here.
    // The kind defaults to the one KRD_SCREEN_TEST_MAIN is running the suite on.
    bool start(TestDatabase::Kind kind = screenDatabaseKind())
    {
        if (!m_server.start(kind))
            return false;
        if (!m_proxy.listen(m_server.host(), m_server.port())) {
            m_reason = QStringLiteral("o relay de teste não abriu uma porta");
            return false;
        }
        m_server.configureHost();
        host::hostConfig().webPort = m_proxy.port();
        // Filter options go to a folder of the suite's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        m_window.setCentralWidget(new QMdiArea(&m_window));
        m_window.resize(1024, 700);
        m_window.show();
        host::setMainWindow(&m_window);
        host::setPrompter(&m_prompter);
        return true;
    }

    ~ModuleEnvironment()
    {
        closeScreen();
        host::setPrompter(nullptr);
        host::setMainWindow(nullptr);
        host::dtmDBGeral().close();
    }

    QString skipReason() const { return m_reason.isEmpty() ? m_server.skipReason() : m_reason; }
    AppServerFixture &server() { return m_server; }
    RecordingProxy &proxy() { return m_proxy; }
    host::ScriptedPrompter &prompter() { return m_prompter; }
    QMdiArea *mdiArea() const { return qobject_cast<QMdiArea *>(m_window.centralWidget()); }

    // IniProc with the filter dialog confirmed at once (or cancelled); what it raises is shown.
    bool openScreen(bool confirmFilter = true)
    {
        m_prompter.queueModal([confirmFilter](QDialog *dialog) {
            const char *name = confirmFilter ? "sbtConfirma" : "sbtCancela";
            if (auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(name)))
                button->click();
            if (dialog->isVisible())
                dialog->reject();
            return dialog->result();
        });
        const bool ok = host::guarded([] { IniProc(); });
        settle();
        return ok && Cli_krd00900::frmTesteProd;
    }

    // Closes the maintenance screen as its window's close button does and lets it go.
    void closeScreen()
    {
        if (!Cli_krd00900::frmTesteProd)
            return;
        if (QWidget *frame = Cli_krd00900::frmTesteProd->parentWidget())
            frame->close();
        else
            Cli_krd00900::frmTesteProd->close();
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

private:
    AppServerFixture m_server;
    RecordingProxy m_proxy;
    host::ScriptedPrompter m_prompter;
    QTemporaryDir m_settings;
    QMainWindow m_window;
    QString m_reason;
};

} // namespace testsupport

// The main of a screen suite: the suite on every kind of database the test script started.
#define KRD_SCREEN_TEST_MAIN(Suite)                                                                \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return testsupport::runOnEveryKind<Suite>(argc, argv);                                     \
    }
