#pragma once

#include "host/base/scriptedprompter.h"

#include <QDir>
#include <QString>
#include <QStringList>

class HostWindow;
class QAbstractButton;
class QDialog;
class QMenu;
class QTabWidget;
class QWidget;

// The --screenshot run: opens the module on the configured data with a scripted prompter, so no
// modal dialog waits for a person, saves a PNG of every screen and dialog, with a new test being
// typed in and one of its refusals, and reports what it saved and every message the screens
// showed.
class ScreenshotTour
{
public:
    ScreenshotTour(HostWindow &window, const QString &folder);

    // 0 when every picture was saved and no error was shown.
    int run();

private:
    void save(QWidget *widget, const QString &name);
    int filterFirstShowing(QDialog *filter);
    void pickerOf(QDialog *filter, const QString &listRadio, const QString &allRadio,
                  const QString &button, const QString &name);
    void dialogOf(QAbstractButton *trigger, const QString &name);
    void maintenancePages();
    void maintenanceCommands(QWidget *screen, QTabWidget *pages);
    void maintenanceCriteria(QWidget *screen, QTabWidget *pages);
    void savePopup(QMenu *menu, const QString &name);
    void questionOf(QAbstractButton *trigger, const QString &name);
    void newTest(QWidget *screen, QTabWidget *pages);
    // The page Fotos with photos pasted in, the viewer, the yield chart and the suppliers'
    // performance; the photos are deleted again after (screenshottourfotos.cpp).
    void photosAndAnalyses(QWidget *screen, QTabWidget *pages);
    void report();

    HostWindow &m_window;
    QDir m_folder;
    host::ScriptedPrompter m_prompter;
    int m_count = 0;
    QStringList m_saved;
    QStringList m_failures;
};
