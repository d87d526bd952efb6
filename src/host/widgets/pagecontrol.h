#pragma once

#include <QTabWidget>

namespace host {

// The page control (the "pgc" controls): pages with tabs, where only the user's turning of a
// page runs the page change (pageChanged); a page shown by code (setActivePage) does not, so a
// screen runs its page-change handling itself where it wants it. A disabled page keeps its tab,
// greyed, and stays shown if it is the active page.
class TPageControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit TPageControl(QWidget *parent = nullptr);

    QWidget *activePage() const { return currentWidget(); }
    // Shows the page without running the page change.
    void setActivePage(QWidget *page);
    void setPageEnabled(QWidget *page, bool enabled);
    bool isPageEnabled(QWidget *page) const;

signals:
    // The user turned the page (a click on a tab, the keyboard).
    void pageChanged();

private:
    bool m_byCode = false;
};

} // namespace host
