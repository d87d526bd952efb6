#include "host/widgets/dbdateeditplus.h"

#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "wire/datetime.h"

#include <QKeyEvent>

namespace host {

TDBDateEditPlus::TDBDateEditPlus(QWidget *parent)
    : TDateEditPlus(parent), m_bound(
                                 this, [this] { refresh(); },
                                 [this](Field &f) {
                                     CheckValidDate();
                                     f.setAsDate(typedDate());
                                 })
{
    refresh();
}

void TDBDateEditPlus::setDataSource(DataSource *source)
{
    m_bound.link().setDataSource(source);
}

void TDBDateEditPlus::setDataField(const QString &fieldName)
{
    m_bound.link().setFieldName(fieldName);
}

void TDBDateEditPlus::refresh()
{
    const Field *f = m_bound.link().field();
    const QDate wanted = wire::dateFromDays(f ? f->asDateTime() : 0);
    m_bound.show(wanted.isValid() ? wanted.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void TDBDateEditPlus::reset()
{
    m_bound.reset();
}

void TDBDateEditPlus::updateRecord()
{
    m_bound.updateRecord();
}

bool TDBDateEditPlus::allowChange()
{
    if (!m_bound.link().isBound())
        return TDateEditPlus::allowChange();
    return m_bound.allowChange();
}

void TDBDateEditPlus::dateEditedByUser()
{
    m_bound.userEdited();
}

void TDBDateEditPlus::exitCheck()
{
    if (m_bound.link().isBound())
        updateRecord();
    else
        TDateEditPlus::exitCheck();
}

void TDBDateEditPlus::keyPressEvent(QKeyEvent *event)
{
    if (!m_bound.escape(event))
        TDateEditPlus::keyPressEvent(event);
}

} // namespace host
