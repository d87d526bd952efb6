#pragma once

#include "host/dataset/columnstore.h"
#include "host/dataset/field.h"
#include "host/dataset/roworder.h"
#include "wire/fieldtype.h"

#include <QAnyStringView>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace host {

class DataSource;

enum class DataSetState
{
    Inactive,
    Browse,
    Edit,
    Insert
};

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false; // a text matches when it begins with the value
};

// A record set with a declared field list, a current record and a state: the base of the
// in-memory datasets (data::ClientDataSet) and of the host's queries (TADOIBQuery).
//
// Rows live in a ColumnStore; the record being edited or inserted lives in a one-row buffer until
// it is posted. Calculated fields are not stored: OnCalcFields computes them when one is read.
//
// Handlers are plain functions called in the order the operation defines; any of them may throw
// (host::Abort to refuse silently). A Before handler that throws leaves the dataset exactly as it
// was: a refused post stays in edit or insert with the edited values, a refused edit or insert
// stays in browse, a refused delete keeps the record. An After handler runs once the operation
// is done; what it throws goes on to the caller.
//
// Sequences:
//   open      BeforeOpen, (rows loaded), state browse, AfterOpen, AfterScroll; new rows for an
//             open dataset go the same way, the state change announced again
//   insert    post of a pending edit, BeforeInsert, BeforeScroll, state insert, AfterInsert,
//             AfterScroll (append the same, with the new record after the last)
//   edit      BeforeEdit, state edit, AfterEdit; on an empty dataset edit inserts
//   post      editors write pending text (DataSource::addEditor), BeforePost, record stored,
//             state browse, AfterPost; post in browse does nothing
//   cancel    BeforeCancel, [BeforeScroll when inserting], state browse, AfterCancel,
//             [AfterScroll]
//   delete    BeforeDelete, BeforeScroll, record removed, AfterDelete, AfterScroll; delete while
//             inserting cancels the insert
//   moving    post of a pending edit, then BeforeScroll and AfterScroll when the record changes
class DataSet : public QObject
{
    Q_OBJECT

public:
    using Event = std::function<void(DataSet &)>;

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // Field list, declared while the dataset is closed.
    Field &addField(const wire::FieldSpec &definition);
    void addFields(const wire::FieldList &fields);
    // Inserted before the field called before (at the end when there is none).
    Field &addCalculatedField(const wire::FieldSpec &definition, const QString &before = {});
    int fieldCount() const { return int(m_fields.size()); }
    Field *field(int index) const { return m_fields[std::size_t(index)].get(); }
    // Names compare without regard to case.
    Field *FindField(QAnyStringView name) const;
    // Throws DataSetError when there is no such field.
    Field &fieldByName(QAnyStringView name) const;
    // The stored (not calculated) fields, in declared order: the fields of packets and deltas.
    wire::FieldList dataFieldSpecs() const;

    DataSetState state() const { return m_state; }
    bool isActive() const { return m_state != DataSetState::Inactive; }
    bool isEditing() const
    {
        return m_state == DataSetState::Edit || m_state == DataSetState::Insert;
    }
    // True once a field of the record in the edit buffer was written.
    bool isModified() const { return m_modified; }
    virtual bool canModify() const { return true; }

    void open();
    void close();

    // Records stored; a record being inserted counts once posted.
    int recordCount() const { return int(m_order.count()); }
    bool isEmpty() const;
    // 1-based position of the current record; 0 when there is none.
    int recNo() const;
    void setRecNo(int recNo);
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    // Moves by distance records, stopping at the first or the last; answers the distance moved.
    int moveBy(int distance);
    // Makes the first record whose fields hold the values current. Names separated by ';'.
    bool locate(const QString &fieldNames, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &fieldName, const QVariant &value, LocateOptions options = {});

    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();

    // While controls are disabled, data sources hear of no value, row or scroll change; the
    // last enable sends one refresh. State changes and changes of a field's description (its
    // edit mask) always go through.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Rows as a grid shows them: the stored records plus the one being inserted, at its place.
    int displayCount() const;
    int currentDisplayRow() const;
    // Runs f with the fields reading the given display row (no events, the current record stays).
    template <typename F> decltype(auto) atDisplayRow(int row, F &&f) const
    {
        const PeekGuard guard(*this, row);
        return f();
    }

    // Bytes held by the rows and their order, room for growth included.
    std::size_t storageBytes() const;

    Event BeforeOpen, AfterOpen;
    Event BeforeInsert, AfterInsert;
    Event BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;
    Event OnCalcFields;

protected:
    // New rows for open: in the columns of the data fields, or with fields (then the data fields
    // are redefined from them, fields of the same name kept).
    struct Content
    {
        ColumnStore rows;
        std::optional<wire::FieldList> fields;
    };

    // What open() loads; by default no rows (the declared fields must exist).
    virtual Content loadContent();
    // The open sequence with rows from load; if BeforeOpen or load throws nothing changes. An
    // open dataset gets its new rows the same way (a pending edit is dropped), and its data
    // sources hear a state change as they would from a close and an open.
    void openWith(const std::function<Content()> &load);
    Content emptyContent() const;

    // Hooks for a change log, called as a record is stored or removed; one that throws undoes it.
    virtual void rowInserted(quint32 row) { Q_UNUSED(row) }
    virtual void rowUpdated(quint32 oldRow, quint32 newRow)
    {
        Q_UNUSED(oldRow)
        Q_UNUSED(newRow)
    }
    virtual void rowDeleted(quint32 row) { Q_UNUSED(row) }
    // After the rows were replaced or dropped.
    virtual void rowsReplaced() {}

    const ColumnStore &rows() const { return m_rows; }
    // Stored rows that no record uses any more (old versions of edited or deleted records).
    quint32 unusedRows() const { return m_rows.rowCount() - m_order.count(); }
    // Adds rows at the end of an open dataset (a list arriving in parts): fill appends whole rows
    // of the data fields to the store; if it throws, the rows it added are dropped. The current
    // record and a pending edit stay; data sources hear of the rows added.
    void appendRows(const std::function<void(ColumnStore &)> &fill);
    // Rewrites the rows without the unused ones; call it only when nothing refers to rows.
    void compactRows();
    QList<wire::FieldType> dataFieldTypes() const;
    bool fieldsFromContent() const { return m_fieldsFromContent; }
    QString displayName() const;
    [[noreturn]] void fail(const QString &message) const;

private:
    friend class Field;
    friend class DataSource;

    class PeekGuard
    {
    public:
        PeekGuard(const DataSet &dataSet, int row);
        ~PeekGuard();
        PeekGuard(const PeekGuard &) = delete;
        PeekGuard &operator=(const PeekGuard &) = delete;

    private:
        const DataSet &m_dataSet;
        int m_saved;
    };

    struct ReadTarget
    {
        bool buffer = false;
        qint64 position = -1; // record position when not the buffer; -1 none
    };
    ReadTarget readTarget() const;
    QVariant readValue(const Field &field) const;
    void writeValue(Field &field, QVariant value);
    void ensureCalculated() const;
    void invalidateCalculated() const { m_calcValid = false; }

    Field &declare(const wire::FieldSpec &definition, bool calculated, int at);
    void reindexFields();
    void adoptFields(const wire::FieldList &fields);
    void checkClosedForFields() const;
    void checkActive() const;
    void checkCanModify() const;
    void checkBrowseMode();
    void fire(const Event &event)
    {
        if (event)
            event(*this);
    }
    void beginInsert(quint32 position);
    void storeBuffer();
    bool bufferMatches(quint32 row) const;
    // The checks before moving (a pending edit is posted); false, at both ends, without records.
    bool beginMove();
    void moveTo(quint32 position, bool bof, bool eof);
    bool matches(quint32 position, const QList<Field *> &fields, const QVariantList &values,
                 LocateOptions options) const;

    void setState(DataSetState state);
    // While controls are disabled: notes the notice for the last enable and answers true.
    bool holdNotice();
    void notifyState();
    void notifyField(Field *field);
    void notifyFieldDescription(Field *field);
    void notifyRecord();
    void notifyScroll();
    void notifyRows();
    void notifyRowsAppended();
    void requestEditorData();
    void attach(DataSource *source);
    void detach(DataSource *source);

    std::vector<std::unique_ptr<Field>> m_fields;
    QHash<QString, Field *> m_byName;
    int m_dataCount = 0;
    int m_calcCount = 0;
    bool m_fieldsFromContent = false;

    ColumnStore m_rows;
    RowOrder m_order;
    DataSetState m_state = DataSetState::Inactive;
    quint32 m_current = 0; // record position; the buffer's place while inserting
    // The record current before an insert or append, to which cancelling it comes back.
    quint32 m_beforeInsert = 0;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    std::vector<QVariant> m_buffer;

    mutable int m_peek = -1;
    mutable std::vector<QVariant> m_calcValues;
    mutable bool m_calcValid = false;
    mutable bool m_calcBuffer = false;
    mutable qint64 m_calcPosition = -1;
    mutable int m_inCalc = 0;

    int m_disableCount = 0;
    bool m_missedNotice = false;
    QList<QPointer<DataSource>> m_sources;
};

} // namespace host
