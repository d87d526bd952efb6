/*
 * Shows one field's display text in a label, one way only: the link's refreshNeeded signal leads
 * to refresh(), which stores the whole text, and paintEvent() shortens it only while drawing.
 */
#include "host/widgets/dbtext.h"

#include "host/base/abort.h"
#include "host/dataset/field.h"

#include <QPainter>
#include <QStyle>

namespace host {

TDBText::TDBText(QWidget *parent) : QLabel(parent), m_link(this)
{
    // Field text is data: characters that look like markup are shown as they are.
    setTextFormat(Qt::PlainText);
    connect(&m_link, &FieldLink::refreshNeeded, this, &TDBText::refresh);
}

void TDBText::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void TDBText::setDataField(const QString &fieldName)
{
    m_link.setFieldName(fieldName);
}

void TDBText::refresh()
{
    const Field *f = m_link.field();
    QString shown;
    // A calculated field's handler may fail; the label then shows nothing rather than stop the
    // notice that asked for it.
    if (f && !guarded([&] { shown = f->displayText(); }))
        shown.clear();
    setText(shown);
    setToolTip(shown);
}

void TDBText::paintEvent(QPaintEvent *event)
{
    if (wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    // The text is shortened at each paint to the current width, so text() stays whole and a resize
    // needs no refresh.
    QPainter painter(this);
    const QRect area = contentsRect();
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideRight, area.width()),
                          foregroundRole());
}

} // namespace host
