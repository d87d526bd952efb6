/*
 * Passes the dataset's changes on to the attached data sources. Notices about values, scrolling
 * and rows first ask holdNotice(), which holds them back while controls are disabled; state
 * changes, field descriptions and editor requests go out regardless. Held notices are not queued:
 * one flag remembers them.
 */
#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"

namespace host {

namespace {

// Runs tell on every data source still alive. A copy of the list is walked: a handler may attach
// or detach sources.
template <typename Tell> void tellSources(const QList<QPointer<DataSource>> &sources, Tell tell)
{
    const QList<QPointer<DataSource>> copy = sources;
    for (const QPointer<DataSource> &source : copy) {
        // A handler called earlier in the loop may have destroyed this source; its QPointer is
        // then null.
        if (source)
            tell(*source);
    }
}

} // namespace

void DataSet::setState(DataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    notifyState();
}

void DataSet::disableControls()
{
    ++m_disableCount;
}

void DataSet::enableControls()
{
    if (m_disableCount == 0)
        return;
    // Calls nest, so only the last enableControls() sends anything: a single rows notice that
    // stands for all those held.
    if (--m_disableCount == 0 && m_missedNotice) {
        m_missedNotice = false;
        notifyRows();
    }
}

bool DataSet::holdNotice()
{
    if (m_disableCount == 0)
        return false;
    m_missedNotice = true;
    return true;
}

void DataSet::notifyState()
{
    tellSources(m_sources, [](DataSource &source) { source.handleStateChange(); });
}

void DataSet::notifyField(Field *field)
{
    if (holdNotice())
        return;
    tellSources(m_sources, [field](DataSource &source) { source.handleDataChange(field); });
}

void DataSet::notifyFieldDescription(Field *field)
{
    tellSources(m_sources,
                [field](DataSource &source) { source.handleFieldDescriptionChange(field); });
}

// The null field means the whole record.
void DataSet::notifyRecord()
{
    notifyField(nullptr);
}

void DataSet::notifyScroll()
{
    if (holdNotice())
        return;
    tellSources(m_sources, [](DataSource &source) { source.handleScroll(); });
}

void DataSet::notifyRows()
{
    if (holdNotice())
        return;
    tellSources(m_sources, [](DataSource &source) { source.handleRowsChange(); });
}

void DataSet::notifyRowsAppended()
{
    if (holdNotice())
        return;
    tellSources(m_sources, [](DataSource &source) { source.handleRowsAppended(); });
}

// An exception from an editor passes through to post(), which then stores nothing.
void DataSet::requestEditorData()
{
    tellSources(m_sources, [](DataSource &source) { source.updateEditors(); });
}

void DataSet::attach(DataSource *source)
{
    // A source is listed once, so it gets each notice once.
    if (!m_sources.contains(source))
        m_sources.append(source);
}

void DataSet::detach(DataSource *source)
{
    m_sources.removeAll(source);
}

} // namespace host
