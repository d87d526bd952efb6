/*
 * Measures both forms of a text and offers the whole one as the preferred size and the short one
 * as the minimum, so a layout can squeeze the label between the two. Each resize then picks the
 * form that fits.
 */
#include "shortenabletext.h"

ShortenableText::ShortenableText(const QString &whole, const QString &shortForm, QWidget *parent)
    : QLabel(whole, parent), m_whole(whole), m_short(shortForm)
{
    setToolTip(whole);
}

QSize ShortenableText::sizeFor(const QString &text) const
{
    const QMargins m = contentsMargins();
    return fontMetrics().size(Qt::TextSingleLine, text) +
           QSize(m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin());
}

QSize ShortenableText::sizeHint() const
{
    // Measured from m_whole, not from the text shown: otherwise the hint would shrink with the
    // short form and the label would not ask for its room back.
    return sizeFor(m_whole);
}

QSize ShortenableText::minimumSizeHint() const
{
    return sizeFor(m_short);
}

void ShortenableText::resizeEvent(QResizeEvent *event)
{
    setText(width() >= sizeFor(m_whole).width() ? m_whole : m_short);
    QLabel::resizeEvent(event);
}
