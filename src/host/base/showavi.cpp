/*
 * Counts nested activations in g_depth and tells the indicator to show or hide only when the count
 * leaves zero or returns to it. The kind and the reason are kept beside the count, so an indicator
 * installed midway can be brought to the same state. Activations and deactivations must pair up,
 * which BusyGuard ensures by scope.
 */
#include "host/base/showavi.h"

#include <QCursor>
#include <QGuiApplication>

namespace host {

namespace {

// The default: the hourglass cursor, where there is a screen to show it on.
class CursorIndicator : public BusyIndicator
{
public:
    void show(int) noexcept override
    {
        // Remembered so that hide restores only a cursor that show has set, since Qt stacks
        // override cursors.
        m_shown = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
        if (m_shown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    void hide() noexcept override
    {
        // The application may have gone between show and hide.
        if (m_shown && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
        m_shown = false;
    }

private:
    bool m_shown = false;
};

CursorIndicator &cursorIndicator()
{
    static CursorIndicator indicator;
    return indicator;
}

BusyIndicator *g_indicator = nullptr;
int g_depth = 0;
int g_kind = 0;
QString g_reason;

} // namespace

BusyIndicator::~BusyIndicator() = default;

void BusyIndicator::setReason(const QString &) noexcept {}

BusyIndicator &busyIndicator()
{
    return g_indicator ? *g_indicator : cursorIndicator();
}

void setBusyIndicator(BusyIndicator *indicator)
{
    // This must precede the assignment, while busyIndicator() still gives the old indicator.
    if (g_depth > 0)
        busyIndicator().hide();
    g_indicator = indicator;
    if (g_depth > 0) {
        busyIndicator().show(g_kind);
        if (!g_reason.isEmpty())
            busyIndicator().setReason(g_reason);
    }
}

void ActiveShowAvi(int kind)
{
    if (g_depth++ == 0) {
        g_kind = kind;
        busyIndicator().show(kind);
    }
}

void DeactiveShowAvi()
{
    if (g_depth == 0)
        return;
    if (--g_depth == 0) {
        // Cleared while the indicator is still shown, so that the next activation does not start
        // with a stale reason.
        setBusyReason({});
        busyIndicator().hide();
    }
}

int busyDepth()
{
    return g_depth;
}

void setBusyReason(const QString &reason)
{
    if (reason == g_reason)
        return;
    g_reason = reason;
    busyIndicator().setReason(reason);
}

QString busyReason()
{
    return g_reason;
}

BusyGuard::BusyGuard(int kind)
{
    ActiveShowAvi(kind);
}

BusyGuard::~BusyGuard()
{
    DeactiveShowAvi();
}

} // namespace host
