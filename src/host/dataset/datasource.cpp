/*
 * Relays a dataset's notices to controls as signals, and the controls' wishes to edit back to the
 * dataset. The dataset calls the handle methods and updateEditors(), which do nothing while the
 * source is disabled. Changing the dataset or the enabled flag goes through announce(), so that
 * controls read everything again.
 */
#include "host/dataset/datasource.h"

#include <algorithm>

namespace host {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::DataSource(DataSet *dataSet, QObject *parent) : QObject(parent)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    // m_dataSet is a QPointer and is null if the dataset was destroyed first.
    if (m_dataSet)
        m_dataSet->detach(this);
}

void DataSource::setDataSet(DataSet *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        m_dataSet->detach(this);
    // Set before announce(), because the handlers read state() and dataSet() from this source.
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->attach(this);
    announce();
}

void DataSource::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    announce();
}

void DataSource::announce()
{
    // The handler runs before the signals; if it throws, they are not sent.
    if (OnStateChange)
        OnStateChange(*this);
    emit stateChanged();
    emit rowsChanged();
    emit dataChanged(nullptr);
}

DataSetState DataSource::state() const
{
    if (!m_dataSet || !m_enabled)
        return DataSetState::Inactive;
    return m_dataSet->state();
}

bool DataSource::edit()
{
    if (!m_dataSet || !m_enabled || !m_dataSet->isActive() || !m_dataSet->canModify())
        return false;
    // Without auto-edit a browsing dataset stays in browse state and the answer is false.
    if (m_autoEdit && m_dataSet->state() == DataSetState::Browse)
        m_dataSet->edit();
    return m_dataSet->isEditing();
}

void DataSource::addEditor(QObject *editor, std::function<void()> updateData)
{
    // Registering an editor again replaces its callback.
    removeEditor(editor);
    m_editors.push_back({editor, std::move(updateData)});
}

void DataSource::removeEditor(QObject *editor)
{
    // Entries whose editor was destroyed are dropped on the way.
    std::erase_if(m_editors, [&](const Editor &e) { return !e.object || e.object == editor; });
}

void DataSource::updateEditors()
{
    if (!m_enabled)
        return;
    // An editor's handler may destroy or register editors: walk a copy.
    const std::vector<Editor> editors = m_editors;
    for (const Editor &editor : editors) {
        // An earlier callback may have destroyed this editor, so its pointer is tested just before
        // the call.
        if (editor.object && editor.updateData)
            editor.updateData();
    }
}

void DataSource::handleStateChange()
{
    if (!m_enabled)
        return;
    if (OnStateChange)
        OnStateChange(*this);
    emit stateChanged();
}

void DataSource::handleDataChange(Field *field)
{
    if (m_enabled)
        emit dataChanged(field);
}

void DataSource::handleFieldDescriptionChange(Field *field)
{
    if (m_enabled)
        emit fieldDescriptionChanged(field);
}

void DataSource::handleScroll()
{
    if (!m_enabled)
        return;
    // Controls learn of the new position before they read the new values.
    emit scrolled();
    emit dataChanged(nullptr);
}

void DataSource::handleRowsAppended()
{
    if (m_enabled)
        emit rowsAppended();
}

void DataSource::handleRowsChange()
{
    if (!m_enabled)
        return;
    emit rowsChanged();
    emit dataChanged(nullptr);
}

} // namespace host
