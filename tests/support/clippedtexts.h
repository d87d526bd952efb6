#pragma once

// The texts of a window that a user cannot read whole: a label, button, group title or tab that
// runs past the display or past one of the widgets it sits in, or is narrower than its text.
// A widget inside a scrolled area is measured against the area's contents (the user scrolls to
// it), and the area itself must not scroll sideways. Header only.

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

namespace testsupport {

// The part of the display through which a widget's rectangle (in its own coordinates) is seen,
// in global coordinates: its ancestors' rectangles up to a scrolled area's contents or the window.
inline QRect seenThrough(const QWidget *widget)
{
    QRect seen(QPoint(-100000, -100000), QPoint(100000, 100000));
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        seen &= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        const QWidget *up = w->parentWidget();
        const auto *area =
            up ? qobject_cast<const QAbstractScrollArea *>(up->parentWidget()) : nullptr;
        if (area && up == area->viewport())
            return seen;
        if (w->isWindow())
            break;
    }
    return seen & widget->screen()->geometry();
}

inline QString describe(const QWidget *widget, const QString &text)
{
    return QStringLiteral("%1 \"%2\"").arg(widget->objectName(), text);
}

// What of a shown window's text is cut, one line per text; empty when every text is whole.
inline QStringList clippedTexts(const QWidget *window)
{
    QStringList faults;
    const auto outside = [](const QWidget *w, const QRect &local) {
        const QRect global(w->mapToGlobal(local.topLeft()), local.size());
        return !seenThrough(w).contains(global);
    };
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (const auto *area = qobject_cast<const QScrollArea *>(w)) {
            if (area->horizontalScrollBar()->maximum() > 0)
                faults << QStringLiteral("%1 rola para o lado").arg(area->objectName());
            continue;
        }
        QString text;
        bool narrow = false;
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            text = label->text();
            if (text.isEmpty())
                continue;
            narrow = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                       : label->minimumSizeHint().width() > label->width();
        } else if (const auto *tool = qobject_cast<const QToolButton *>(w)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly || tool->text().isEmpty())
                continue;
            text = tool->text();
            narrow = tool->sizeHint().width() > tool->width();
        } else if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w) ||
                   qobject_cast<const QPushButton *>(w)) {
            text = static_cast<const QAbstractButton *>(w)->text();
            if (text.isEmpty())
                continue;
            narrow = w->minimumSizeHint().width() > w->width();
        } else if (const auto *group = qobject_cast<const QGroupBox *>(w)) {
            text = group->title();
            narrow = !text.isEmpty() && group->minimumSizeHint().width() > group->width();
        } else if (const auto *tabs = qobject_cast<const QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->isTabVisible(i) && outside(tabs, tabs->tabRect(i)))
                    faults << describe(tabs, tabs->tabText(i));
            }
            continue;
        } else {
            continue;
        }
        if (narrow || outside(w, w->rect()))
            faults << describe(w, text);
    }
    return faults;
}

} // namespace testsupport
