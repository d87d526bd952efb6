#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

namespace host {

class BusyIndicator;

// The busy animation of the desktop host: a veil over the main window with a turning spinner
// and a line saying what goes on ("Abrindo a tela...", "Processando...", "Carregando dados...",
// by kind 0, 1 and 6). While shown it covers the window, so no click reaches the screens under
// it, and the cursor is the hourglass.
//
// install() makes one over the main window and makes it the host's busy indicator (showavi.h);
// ActiveShowAvi and DeactiveShowAvi then show and hide it.
class BusyOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit BusyOverlay(QWidget *mainWindow);
    ~BusyOverlay() override;

    static BusyOverlay *install(QWidget *mainWindow);

    // The indicator to hand to setBusyIndicator.
    BusyIndicator *indicator() const;

    void showBusy(int kind);
    void hideBusy();
    // Why the work waits, in place of the kind's text and in the main window's status bar;
    // empty brings the kind's text back and clears the status bar.
    void setReason(const QString &reason);
    bool isBusy() const { return m_busy; }
    QString message() const { return m_message; }
    static QString messageFor(int kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class Indicator;

    std::unique_ptr<Indicator> m_indicator;
    QTimer m_timer;
    QString m_message;
    int m_kind = 0;
    int m_angle = 0;
    bool m_busy = false;
    bool m_cursor = false;
};

} // namespace host
