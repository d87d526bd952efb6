#pragma once

#include "host/dataset/dataset.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace host {

class Field;

// The binding between a dataset and its data-bound controls. Controls listen to the signals
// (which never throw and arrive only when the dataset is consistent) and call edit() before they
// write a field; a control holding typed text that is not in its field yet registers with
// addEditor, so that a post first writes that text.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);
    explicit DataSource(DataSet *dataSet, QObject *parent = nullptr);
    ~DataSource() override;

    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *dataSet);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Whether edit() puts a browsing dataset into edit state (default true).
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }

    // The dataset's state; inactive without a dataset or while disabled.
    DataSetState state() const;
    // What a control calls before it writes: with auto-edit, a browsing dataset enters edit
    // (its BeforeEdit may refuse by throwing). Answers whether the dataset is now in edit or
    // insert state; a read-only dataset answers false.
    bool edit();

    // updateData writes the editor's pending text into its field; it may throw to refuse the
    // post in progress. The registration ends when the editor is destroyed.
    void addEditor(QObject *editor, std::function<void()> updateData);
    void removeEditor(QObject *editor);

    // The screen's handler of state changes (for example dtsPadraoStateChange); what it throws
    // goes on to the caller of the operation that changed the state.
    std::function<void(DataSource &)> OnStateChange;

signals:
    void stateChanged();
    // A value of the current record changed; a null field means the whole record (scroll,
    // post, cancel, new rows).
    void dataChanged(host::Field *field);
    // The description of a field changed (its edit mask), not its value: a control showing the
    // field takes it again.
    void fieldDescriptionChanged(host::Field *field);
    // The current record moved to another row.
    void scrolled();
    // Rows were inserted, removed or replaced: a grid reads its row count again.
    void rowsChanged();
    // Rows were added after the last one, nothing else changed: a grid keeps its place.
    void rowsAppended();

private:
    friend class DataSet;

    struct Editor
    {
        QPointer<QObject> object;
        std::function<void()> updateData;
    };

    void announce();
    void handleStateChange();
    void handleDataChange(Field *field);
    void handleFieldDescriptionChange(Field *field);
    void handleScroll();
    void handleRowsChange();
    void handleRowsAppended();
    void updateEditors();

    QPointer<DataSet> m_dataSet;
    bool m_enabled = true;
    bool m_autoEdit = true;
    std::vector<Editor> m_editors;
};

} // namespace host
