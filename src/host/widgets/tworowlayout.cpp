/*
 * Lays out two parts on one row or two, choosing by the width available. oneRow makes the choice
 * for both heightForWidth and setGeometry, which must divide the width alike, or the height asked
 * for would not suit the parts as placed. Parts fill m_parts from the front, so a second part
 * implies a first, and count and takeAt rely on that.
 */
#include "host/widgets/tworowlayout.h"

#include <algorithm>

namespace host {

TwoRowLayout::TwoRowLayout(QWidget *parent) : QLayout(parent) {}

TwoRowLayout::~TwoRowLayout()
{
    // takeAt(0) moves the second part down, so the loop reaches both.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TwoRowLayout::setParts(QLayout *first, QLayout *second)
{
    // Gives the part's layout this one as parent; addItem alone only stores the pointer.
    addChildLayout(first);
    addChildLayout(second);
    addItem(first);
    addItem(second);
}

void TwoRowLayout::addItem(QLayoutItem *item)
{
    // A bar has two parts; what comes after them has no place in it.
    Q_ASSERT(!m_parts[1]);
    m_parts[m_parts[0] ? 1 : 0] = item;
    invalidate();
}

int TwoRowLayout::count() const
{
    return m_parts[1] ? 2 : m_parts[0] ? 1 : 0;
}

QLayoutItem *TwoRowLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_parts[index] : nullptr;
}

QLayoutItem *TwoRowLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem *taken = m_parts[index];
    if (index == 0)
        m_parts[0] = m_parts[1];
    m_parts[1] = nullptr;
    invalidate();
    return taken;
}

int TwoRowLayout::firstWidth() const
{
    return m_parts[0] ? m_parts[0]->sizeHint().width() : 0;
}

// With a first part 300 wide, spacing 6, a second part of minimum 200 and no margins, 506 is one
// row and 505 is two. The width must include the margins, since they are taken off here.
bool TwoRowLayout::oneRow(int width) const
{
    if (count() < 2)
        return true;
    const QMargins m = contentsMargins();
    return firstWidth() + spacing() + m_parts[1]->minimumSize().width() <=
           width - m.left() - m.right();
}

int TwoRowLayout::heightAt(const QLayoutItem *part, int width)
{
    // A part is never given less than its minimum height, even when its hint or its height for the
    // width is smaller.
    const int least = part->minimumSize().height();
    if (part->hasHeightForWidth())
        return std::max(least, part->heightForWidth(width));
    return std::max(least, part->sizeHint().height());
}

int TwoRowLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    int height = 0;
    if (count() < 2)
        height = m_parts[0] ? heightAt(m_parts[0], inner) : 0;
    else if (oneRow(width))
        height = std::max(heightAt(m_parts[0], firstWidth()),
                          heightAt(m_parts[1], inner - firstWidth() - spacing()));
    else
        height = heightAt(m_parts[0], inner) + spacing() + heightAt(m_parts[1], inner);
    return height + m.top() + m.bottom();
}

QSize TwoRowLayout::sizeHint() const
{
    // The natural size is that of one row: widths add up with the spacing, and the taller part
    // sets the height.
    QSize size(0, 0);
    for (int i = 0; i < count(); ++i) {
        const QSize hint = m_parts[i]->sizeHint();
        size.setWidth(size.width() + (i > 0 ? spacing() : 0) + hint.width());
        size.setHeight(std::max(size.height(), hint.height()));
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Takes the wider of the two minimums, not their sum; a sum would stop the window from shrinking
// to the width where the second row is needed.
QSize TwoRowLayout::minimumSize() const
{
    QSize size(0, 0);
    for (int i = 0; i < count(); ++i)
        size = size.expandedTo(m_parts[i]->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void TwoRowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    if (count() < 2) {
        if (m_parts[0])
            m_parts[0]->setGeometry(area);
        return;
    }
    if (oneRow(rect.width())) {
        const int first = firstWidth();
        m_parts[0]->setGeometry(QRect(area.x(), area.y(), first, area.height()));
        m_parts[1]->setGeometry(QRect(area.x() + first + spacing(), area.y(),
                                      area.width() - first - spacing(), area.height()));
        return;
    }
    // The first part takes the height it needs at the full width, and the second gets what is left
    // below it.
    const int top = heightAt(m_parts[0], area.width());
    m_parts[0]->setGeometry(QRect(area.x(), area.y(), area.width(), top));
    m_parts[1]->setGeometry(
        QRect(area.x(), area.y() + top + spacing(), area.width(), area.height() - top - spacing()));
}

} // namespace host
