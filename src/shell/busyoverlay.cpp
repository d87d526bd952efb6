/*
 * Draws a busy veil over the main window and connects it to the host's BusyIndicator interface.
 * Calls arrive through the nested Indicator, which passes them to showBusy(), hideBusy() and
 * setReason(). These keep the state that paintEvent() draws from, while a timer turns the spinner
 * and an event filter on the main window keeps the veil fitted and on top.
 */
#include "shell/busyoverlay.h"

#include "host/base/showavi.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QtDebug>

namespace host {

// Adapter between the interface and the widget. Its methods are noexcept, and an exception leaving
// one would end the program, so standard exceptions are caught and logged.
class BusyOverlay::Indicator : public BusyIndicator
{
public:
    explicit Indicator(BusyOverlay *overlay) : m_overlay(overlay) {}

    void show(int kind) noexcept override
    {
        try {
            m_overlay->showBusy(kind);
        } catch (const std::exception &e) {
            qWarning("host: busy animation: %s", e.what());
        }
    }
    void hide() noexcept override
    {
        try {
            m_overlay->hideBusy();
        } catch (const std::exception &e) {
            qWarning("host: busy animation: %s", e.what());
        }
    }
    void setReason(const QString &reason) noexcept override
    {
        try {
            m_overlay->setReason(reason);
        } catch (const std::exception &e) {
            qWarning("host: busy animation: %s", e.what());
        }
    }

private:
    // Not owned: the overlay owns this object.
    BusyOverlay *m_overlay;
};

BusyOverlay::BusyOverlay(QWidget *mainWindow)
    : QWidget(mainWindow), m_indicator(std::make_unique<Indicator>(this))
{
    setObjectName(QStringLiteral("busyOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    QWidget::hide();
    m_timer.setInterval(80);
    // Each tick turns the spinner by 30 degrees, so a full turn takes 12 ticks of 80 ms, about one
    // second.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
    if (mainWindow)
        mainWindow->installEventFilter(this);
}

BusyOverlay::~BusyOverlay()
{
    // Withdraws the indicator only if it is still this one; another may have been set since.
    if (&busyIndicator() == m_indicator.get())
        setBusyIndicator(nullptr);
    // Override cursors form a stack in Qt, so an entry left behind would keep the hourglass after
    // the overlay is gone.
    if (m_cursor)
        QGuiApplication::restoreOverrideCursor();
}

BusyOverlay *BusyOverlay::install(QWidget *mainWindow)
{
    // The main window, as parent, deletes the overlay.
    auto *overlay = new BusyOverlay(mainWindow);
    setBusyIndicator(overlay->indicator());
    return overlay;
}

BusyIndicator *BusyOverlay::indicator() const
{
    return m_indicator.get();
}

QString BusyOverlay::messageFor(int kind)
{
    switch (kind) {
    case AviCreating:
        return tr("Abrindo a tela...");
    case AviLoading:
        return tr("Carregando dados...");
    case AviWorking:
    default:
        return tr("Processando...");
    }
}

// Calls do not nest: a second one replaces the kind and the text, and a single hideBusy() ends
// them all.
void BusyOverlay::showBusy(int kind)
{
    // Kept so that setReason() can bring this kind's text back.
    m_kind = kind;
    m_message = messageFor(kind);
    m_busy = true;
    // The event filter follows resizes only while busy, so the size may be out of date here.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    raise();
    QWidget::show();
    m_timer.start();
    // Pushed once however often this is called, to match the one restore in hideBusy().
    if (!m_cursor) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_cursor = true;
    }
    // A call that blocks without an event loop still shows the veil before it starts.
    repaint();
}

void BusyOverlay::hideBusy()
{
    m_busy = false;
    m_timer.stop();
    QWidget::hide();
    if (m_cursor) {
        QGuiApplication::restoreOverrideCursor();
        m_cursor = false;
    }
}

void BusyOverlay::setReason(const QString &reason)
{
    m_message = reason.isEmpty() ? messageFor(m_kind) : reason;
    // Only a QMainWindow has a status bar; over another parent the reason shows on the veil alone.
    if (auto *window = qobject_cast<QMainWindow *>(parentWidget())) {
        if (reason.isEmpty())
            window->statusBar()->clearMessage();
        else
            window->statusBar()->showMessage(reason);
    }
    update();
}

bool BusyOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_busy)
        setGeometry(parentWidget()->rect());
    // A new child is stacked above its siblings and would cover the veil.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && m_busy)
        raise();
    return QWidget::eventFilter(watched, event);
}

void BusyOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0, 0, 0, 70));

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(m_message);
    // The panel grows with the text, with 40 pixels to spare: a text 300 wide gives 340, and a
    // short one gets the minimum of 220.
    const QSize panelSize(qMax(220, textWidth + 40), 110);
    const QRect panel(
        QPoint((width() - panelSize.width()) / 2, (height() - panelSize.height()) / 2), panelSize);
    p.setPen(QColor(150, 150, 150));
    p.setBrush(palette().color(QPalette::Window));
    p.drawRoundedRect(panel, 8, 8);

    // Twelve strokes, the leading one darkest.
    const QPointF centre(panel.center().x(), panel.top() + 38);
    for (int i = 0; i < 12; ++i) {
        // Opacity runs from 40 to 255 around the circle. At angle 0 stroke 0 gets 40 and stroke 11
        // gets 40 + 215 * 11 / 11 = 255; at 30 degrees the darkest is stroke 0, so the spinner
        // turns clockwise.
        const int alpha = 40 + 215 * ((12 + i - m_angle / 30) % 12) / 11;
        p.save();
        p.translate(centre);
        p.rotate(i * 30);
        p.setPen(QPen(QColor(40, 70, 130, alpha), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -9), QPointF(0, -17));
        p.restore();
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(panel.left(), panel.top() + 66, panel.width(), 30), Qt::AlignCenter,
               m_message);
}

} // namespace host
