#include "host/widgets/dbdateeditplus.h"

#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "wire/datetime.h"

#include <QKeyEvent>

namespace host {

TDBDateEditPlus::TDBDateEditPlus(QWidget *parent) : TDateEditPlus(parent), m_link(this)
{
    connect(&m_link, &FieldLink::refreshNeeded, this, &TDBDateEditPlus::refresh);
    connect(&m_link, &FieldLink::stateChanged, this, [this] {
        if (!m_link.isEditing())
            m_pending = false;
    });
    m_link.setUpdateData([this] { updateRecord(); });
    refresh();
}

void TDBDateEditPlus::setDataSource(DataSource *source)
{
    m_link.setDataSource(source);
}

void TDBDateEditPlus::setDataField(const QString &fieldName)
{
    m_link.setFieldName(fieldName);
}

void TDBDateEditPlus::refresh()
{
    const Field *f = m_link.field();
    const QDate wanted = wire::dateFromDays(f ? f->asDateTime() : 0);
    const QString shown =
        wanted.isValid() ? wanted.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    m_pending = false;
    // The same text again would only move the cursor.
    if (shown != text()) {
        m_showing = true;
        setText(shown);
        m_showing = false;
    }
}

void TDBDateEditPlus::reset()
{
    m_pending = false;
    refresh();
}

void TDBDateEditPlus::updateRecord()
{
    if (!m_pending)
        return;
    Field *f = m_link.field();
    if (!f || !m_link.isEditing()) {
        m_pending = false;
        return;
    }
    CheckValidDate();
    f->setAsDate(date());
    m_pending = false;
    refresh();
}

bool TDBDateEditPlus::allowChange()
{
    if (!m_link.isBound())
        return TDateEditPlus::allowChange();
    return !isReadOnly() && m_link.beginEdit();
}

void TDBDateEditPlus::dateEditedByUser()
{
    if (m_showing || !m_link.isBound())
        return;
    if (!m_link.isEditing() && !m_link.beginEdit()) {
        refresh();
        return;
    }
    m_pending = true;
}

void TDBDateEditPlus::exitCheck()
{
    if (m_link.isBound())
        updateRecord();
    else
        TDateEditPlus::exitCheck();
}

void TDBDateEditPlus::keyPressEvent(QKeyEvent *event)
{
    if (m_link.isBound() && event->key() == Qt::Key_Escape && m_pending) {
        reset();
        selectAll();
        event->accept();
        return;
    }
    TDateEditPlus::keyPressEvent(event);
}

} // namespace host
