/*
 * Connects a control to a data source and a field name, and translates the source's notices into
 * signals for the control. attach() and detach() keep the connections and the registered writer
 * together, so both move when the source changes. The questions about state and field are answered
 * afresh from the source on each call; canModify() builds on field(), and beginEdit() on
 * canModify().
 */
#include "host/widgets/fieldlink.h"

#include "host/base/abort.h"
#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"

namespace host {

// The control is also the QObject parent. A link held as a member is destroyed before the
// control's QObject base deletes its children, so it is not deleted twice.
FieldLink::FieldLink(QObject *control) : QObject(control), m_control(control) {}

FieldLink::~FieldLink()
{
    if (m_source)
        m_source->removeEditor(m_control);
}

void FieldLink::setDataSource(DataSource *source)
{
    if (m_source == source)
        return;
    // Must run while m_source is still the old source, from which the writer is removed.
    detach();
    m_source = source;
    attach();
    emit stateChanged();
    emit refreshNeeded();
}

void FieldLink::setFieldName(const QString &name)
{
    if (m_fieldName == name)
        return;
    m_fieldName = name;
    emit refreshNeeded();
}

void FieldLink::attach()
{
    if (!m_source)
        return;
    // A null field in the notice stands for the whole record and always refreshes.
    m_connections << connect(m_source, &DataSource::dataChanged, this, [this](Field *changed) {
        // A calculated field may follow any other field of the record.
        const Field *own = field();
        if (!changed || changed == own || (own && own->isCalculated()))
            emit refreshNeeded();
    });
    m_connections << connect(m_source, &DataSource::fieldDescriptionChanged, this,
                             [this](Field *changed) {
                                 // The null test matters: field() may be null too, and the two
                                 // would then compare equal.
                                 if (changed && changed == field())
                                     emit fieldDescriptionChanged();
                             });
    // Every state change that brings other values (insert, cancel, open, close) also reports the
    // record as changed, so a state change alone leaves the control's text alone.
    m_connections << connect(m_source, &DataSource::stateChanged, this, &FieldLink::stateChanged);
    // The QPointer is already null when destroyed is emitted, so a control that answers these
    // signals finds itself unbound.
    m_connections << connect(m_source, &QObject::destroyed, this, [this] {
        m_connections.clear();
        emit stateChanged();
        emit refreshNeeded();
    });
    // The writer may be set before or after the source: this covers the first order,
    // setUpdateData() the second.
    if (m_updateData)
        m_source->addEditor(m_control, m_updateData);
}

void FieldLink::detach()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_source)
        m_source->removeEditor(m_control);
}

void FieldLink::setUpdateData(std::function<void()> updateData)
{
    m_updateData = std::move(updateData);
    if (m_source)
        m_source->addEditor(m_control, m_updateData);
}

DataSet *FieldLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

Field *FieldLink::field() const
{
    if (!m_source || m_fieldName.isEmpty() || m_source->state() == DataSetState::Inactive)
        return nullptr;
    return m_source->dataSet()->FindField(m_fieldName);
}

bool FieldLink::isActive() const
{
    return m_source && m_source->state() != DataSetState::Inactive;
}

bool FieldLink::isEditing() const
{
    if (!m_source)
        return false;
    const DataSetState state = m_source->state();
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

bool FieldLink::canModify() const
{
    const Field *f = field();
    if (!f || f->isReadOnly() || f->isCalculated() || !f->dataSet()->canModify())
        return false;
    // A field was found, so m_source cannot be null here.
    return isEditing() || m_source->autoEdit();
}

bool FieldLink::beginEdit()
{
    // Asked even when the dataset is already in edit state, so a read-only or calculated field
    // still answers no.
    if (!canModify())
        return false;
    if (isEditing())
        return true;
    bool editing = false;
    guarded([&] { editing = m_source->edit(); });
    return editing;
}

} // namespace host
