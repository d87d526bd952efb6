#pragma once

#include "host/dataset/datasource.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace host {

class DataSet;
class Field;

// What a data-bound control holds of its binding: a data source and a field name. The field is
// looked up on every use, since a dataset may redefine its fields when it opens.
//
// The link tells its control when to show the field again (the record moved, the field or the
// whole record changed, the state changed) and offers the one way a control starts editing:
// beginEdit(), which auto-edits through the data source and turns a refusal (a BeforeEdit that
// throws host::Abort) into a plain "no", so the control leaves its text as it was.
class FieldLink : public QObject
{
    Q_OBJECT

public:
    explicit FieldLink(QObject *control);
    ~FieldLink() override;

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);

    DataSet *dataSet() const;
    // The bound field, or nullptr while there is no data source, no open dataset or no such field.
    Field *field() const;
    bool isBound() const { return m_source != nullptr; }
    bool isActive() const;
    bool isEditing() const;
    // True when typing may change the field: an open, modifiable dataset and a writable field.
    bool canModify() const;
    // Puts the dataset into edit state when it is browsing (auto-edit). False, without a word,
    // when the edit was refused silently or is impossible; any other error is shown by the host's
    // error display and also answers false.
    bool beginEdit();

    // Registers the control's pending-text writer with the data source, so that a post first
    // writes what was typed. The writer may throw to refuse the post.
    void setUpdateData(std::function<void()> updateData);

signals:
    // Show the field again.
    void refreshNeeded();
    // The bound field's description (its edit mask) changed.
    void fieldDescriptionChanged();
    void stateChanged();

private:
    void attach();
    void detach();

    QObject *m_control;
    QPointer<DataSource> m_source;
    QString m_fieldName;
    std::function<void()> m_updateData;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace host
