#include "host/widgets/focuscheck.h"

#include "host/base/abort.h"
#include "host/widgets/maskedit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace host {

namespace {

// The window whose focus handlers are quiet: a handler of it is running, or the focus is being
// put back after a refused exit. Nested checks of other windows (a dialog opened by a handler)
// still run.
QList<QPointer<QWidget>> quietWindows;

bool isQuiet(const QWidget *window)
{
    for (const QPointer<QWidget> &w : std::as_const(quietWindows)) {
        if (w == window)
            return true;
    }
    return false;
}

class QuietWindow
{
public:
    explicit QuietWindow(QWidget *window) { quietWindows.append(window); }
    ~QuietWindow() { quietWindows.removeLast(); }
    QuietWindow(const QuietWindow &) = delete;
    QuietWindow &operator=(const QuietWindow &) = delete;
};

bool inside(const QWidget *container, const QWidget *w)
{
    return w && (w == container || container->isAncestorOf(w));
}

bool ignoredReason(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

class FocusWatch : public QObject
{
public:
    explicit FocusWatch(QWidget *widget) : QObject(widget), m_widget(widget)
    {
        widget->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &FocusWatch::focusChanged);
    }

    static FocusWatch *of(QWidget *widget)
    {
        static const char *const property = "host_focusWatch";
        if (auto *watch = static_cast<FocusWatch *>(widget->property(property).value<QObject *>()))
            return watch;
        auto *watch = new FocusWatch(widget);
        widget->setProperty(property, QVariant::fromValue<QObject *>(watch));
        return watch;
    }

    std::vector<std::function<void()>> exitHandlers;
    std::vector<std::function<void()>> enterHandlers;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::FocusOut && !exitHandlers.empty()) {
            const auto *focusEvent = static_cast<QFocusEvent *>(event);
            QWidget *now = QApplication::focusWidget();
            if (!ignoredReason(focusEvent->reason()) && !inside(m_widget, now) && sameWindow(now))
                leave(m_widget);
        }
        return false;
    }

private:
    bool sameWindow(const QWidget *now) const
    {
        return now && m_widget->isVisible() && now->window() == m_widget->window() &&
               !isQuiet(m_widget->window());
    }

    void focusChanged(QWidget *old, QWidget *now)
    {
        if (!old || !sameWindow(now) || old->window() != now->window())
            return;
        const bool wasInside = inside(m_widget, old);
        const bool isInside = inside(m_widget, now);
        // The widget's own focus-out is handled by the event filter, before the new control is
        // entered; this covers the focus leaving from a control inside the widget.
        if (wasInside && !isInside && old != m_widget && !exitHandlers.empty())
            leave(old);
        else if (!wasInside && isInside && !enterHandlers.empty())
            enter();
    }

    bool run(const std::vector<std::function<void()>> &handlers)
    {
        // Copied: a handler may add handlers, or the widget may go with it.
        const std::vector<std::function<void()>> list = handlers;
        for (const auto &handler : list) {
            if (!guarded(handler))
                return false;
        }
        return true;
    }

    void leave(QWidget *left)
    {
        QPointer<QWidget> leftControl = left;
        QPointer<QWidget> window = m_widget->window();
        const QuietWindow quiet(window);
        // The window's own focus, not the application's: a message box shown by the handler
        // takes the latter, and its window gives the focus back to this one when it closes.
        QPointer<QWidget> focusBefore = window->focusWidget();
        if (run(exitHandlers))
            return;
        // A handler that placed the focus itself (on the field its check names) is obeyed.
        if (leftControl && window && window->focusWidget() == focusBefore)
            focusRefused(leftControl);
    }

    void enter()
    {
        const QuietWindow quiet(m_widget->window());
        run(enterHandlers);
    }

    QWidget *m_widget;
};

} // namespace

void onExit(QWidget *widget, std::function<void()> handler)
{
    FocusWatch::of(widget)->exitHandlers.push_back(std::move(handler));
}

void onEnter(QWidget *widget, std::function<void()> handler)
{
    FocusWatch::of(widget)->enterHandlers.push_back(std::move(handler));
}

void focusRefused(QWidget *control)
{
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<MaskEdit *>(control); edit && !edit->editMask().isEmpty()) {
        edit->deselect();
        edit->setCursorPosition(0);
    }
}

} // namespace host
