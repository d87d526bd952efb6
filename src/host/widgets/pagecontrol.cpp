/*
 * Tells page turns by the user from those made by code: m_byCode is raised around each change made
 * here, and currentChanged, emitted during the call, becomes pageChanged only while it is down.
 */
#include "host/widgets/pagecontrol.h"

#include <QTabBar>

namespace host {

TPageControl::TPageControl(QWidget *parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!m_byCode)
            emit pageChanged();
    });
}

void TPageControl::setActivePage(QWidget *page)
{
    const int index = indexOf(page);
    if (index < 0 || index == currentIndex())
        return;
    // Raised only after the early return, so each path lowers it again.
    m_byCode = true;
    setCurrentIndex(index);
    m_byCode = false;
}

void TPageControl::setPageEnabled(QWidget *page, bool enabled)
{
    const int index = indexOf(page);
    if (index < 0)
        return;
    // Disabling the active tab makes the tab bar turn to another page; the page stays instead.
    const int current = currentIndex();
    // Covers both the tab bar's turn away and the turn back, so neither runs the page change.
    m_byCode = true;
    setTabEnabled(index, enabled);
    if (currentIndex() != current)
        setCurrentIndex(current);
    m_byCode = false;
}

bool TPageControl::isPageEnabled(QWidget *page) const
{
    const int index = indexOf(page);
    return index >= 0 && isTabEnabled(index);
}

} // namespace host
