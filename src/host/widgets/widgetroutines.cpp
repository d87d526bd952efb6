/*
 * Helpers for screens and their grids: finding a column by field, drawing a picture in a cell,
 * committing open editors and switching the controls inside a widget. They keep no state, and a
 * null grid, painter, screen or widget makes them do nothing or return -1.
 */
#include "host/widgets/widgetroutines.h"

#include "host/widgets/dbgrid.h"

#include <QBitmap>
#include <QGroupBox>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabWidget>

namespace host {

int IndiceCol(const TDBGrid *grid, const QString &fieldName)
{
    if (!grid)
        return -1;
    for (int i = 0; i < grid->columnCount(); ++i) {
        if (grid->column(i).fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void InsereImagem(QPainter *painter, const QRect &rect, const QPixmap &picture,
                  const QColor &transparent)
{
    if (!painter || picture.isNull())
        return;
    QPixmap masked = picture;
    masked.setMask(picture.createMaskFromColor(transparent, Qt::MaskInColor));
    // Each side is limited on its own: a 40 by 16 picture in a 20 by 20 cell is drawn 20 by 16,
    // squeezed in width. A smaller picture keeps its size.
    const QSize size = masked.deviceIndependentSize().toSize().boundedTo(rect.size());
    const QRect target(rect.left() + (rect.width() - size.width()) / 2,
                       rect.top() + (rect.height() - size.height()) / 2, size.width(),
                       size.height());
    painter->drawPixmap(target, masked);
}

void InsereImagem(TDBGrid *, QPainter *painter, const QRect &rect, const QPixmap &picture,
                  const QColor &transparent)
{
    InsereImagem(painter, rect, picture, transparent);
}

void RefreshGrid(QWidget *screen)
{
    if (!screen)
        return;
    // An exception ends the loop, so the grids after that one keep their editors uncommitted.
    for (TDBGrid *grid : screen->findChildren<TDBGrid *>())
        grid->commitEdit();
}

namespace {

// Containers whose controls count as the widget's own; the inner parts of a control (a line
// edit's buttons, a grid's scroll bars) follow their control.
bool isContainer(const QWidget *w)
{
    // Compared exactly, because controls derive from these classes too: a QLabel is a QFrame but
    // no container.
    const QMetaObject *meta = w->metaObject();
    return qobject_cast<const QGroupBox *>(w) || qobject_cast<const QTabWidget *>(w) ||
           qobject_cast<const QStackedWidget *>(w) || meta == &QWidget::staticMetaObject ||
           meta == &QFrame::staticMetaObject;
}

} // namespace

void SetChildEnabled(QWidget *widget, bool enabled)
{
    if (!widget)
        return;
    for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            continue;
        // Containers are also entered one by one, because enabling a parent does not enable a
        // child that was disabled by itself.
        child->setEnabled(enabled);
        if (isContainer(child))
            SetChildEnabled(child, enabled);
    }
}

} // namespace host
