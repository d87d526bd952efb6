#include "configurationnotice.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/widgets/hosticons.h"
#include "hoststartup.h"
#include "hostwindow.h"
#include "qttranslations.h"
#include "screenshottour.h"
#include "shell/busyoverlay.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <QTimer>

namespace {

// Before the main window exists, a failure is shown (or, headless, printed) and ends the run.
int fail(const QString &text, bool headless)
{
    if (headless)
        QTextStream(stderr) << "krd-host: " << text << '\n';
    else
        host::showError(text);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("krd-host"));
    QApplication::setApplicationDisplayName(QStringLiteral("KRD - Gestão da Qualidade"));
    QApplication::setOrganizationName(QStringLiteral("krd"));
    QApplication::setApplicationVersion(QStringLiteral(KRD_VERSION));
    QApplication::setWindowIcon(host::hostIcon(host::HostIcon::Confirmar));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("KRD - Gestão da Qualidade"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Arquivo de configuração (INI)."),
                                    QStringLiteral("PATH"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Grava uma imagem PNG de cada tela na pasta DIR e termina."),
        QStringLiteral("DIR"));
    parser.addOption(config);
    parser.addOption(screenshot);
    parser.process(app);

    const bool headless = parser.isSet(screenshot);
    const QString shots = parser.value(screenshot);
    if (headless && !QDir().mkpath(shots))
        return fail(QStringLiteral("a pasta '%1' não pôde ser criada.").arg(shots), true);

    QStringList problems;
    if (const QString missing = installQtTranslations(); !missing.isEmpty()) {
        qWarning("krd-host: %s", qPrintable(missing));
        problems << missing;
    }
    HostStartup startup;
    if (!startup.loadConfig(parser.value(config)))
        return fail(startup.errorText(), headless);
    problems << host::hostConfig().problems;
    if (!startup.openDatabase())
        return fail(startup.errorText(), headless);

    // Errors and questions go through the host's dialog prompter, the default one; the busy
    // animation draws over the main window.
    HostWindow window;
    host::BusyOverlay::install(&window);
    if (headless)
        return ScreenshotTour(window, shots).run();

    window.show();
    // The module opens once at start, as from the menu, after the window is on screen and what
    // the configuration had wrong was said.
    QTimer::singleShot(0, &window, [&window, &startup, problems] {
        showConfigurationProblems(startup.configPath(), problems);
        window.openModule();
    });
    return app.exec();
}
