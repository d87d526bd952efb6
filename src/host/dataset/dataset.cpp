/*
 * Keeps the field list, the stored rows and the edit buffer of a dataset in step. Each change of
 * the field list ends in reindexFields, whose slots say where a field's value lies in the column
 * store, the buffer or the calculated values. Reads ask readTarget whether the buffer or a stored
 * row applies, and calculated fields are computed on the way when their cached values are out of
 * date. Writes to data fields reach only the buffer. Opening loads the new rows before it changes
 * any member, then resets the position and sends the notices.
 */
#include "host/dataset/dataset.h"

#include "host/dataset/dataseterror.h"
#include "host/dataset/datasource.h"

#include <algorithm>

namespace host {

// Fields, values, opening and closing; moving is in datasetnavigation.cpp, editing in
// datasetediting.cpp, the notices to data sources in datasetnotices.cpp.

DataSet::DataSet(QObject *parent) : QObject(parent) {}

DataSet::~DataSet()
{
    // A source may outlive the dataset, so its pointer back is cleared here. A source destroyed
    // earlier left a null QPointer and is skipped.
    for (const QPointer<DataSource> &source : std::as_const(m_sources)) {
        if (source)
            source->m_dataSet = nullptr;
    }
}

// ---- fields

QString DataSet::displayName() const
{
    return objectName().isEmpty() ? QStringLiteral("sem nome") : objectName();
}

void DataSet::fail(const QString &message) const
{
    throw DataSetError(message);
}

// A new field shifts the slots, and rows already stored would then be read from the wrong columns.
void DataSet::checkClosedForFields() const
{
    if (isActive())
        fail(tr("Os campos de %1 só podem ser definidos com o conjunto de dados fechado.")
                 .arg(displayName()));
}

Field &DataSet::declare(const wire::FieldSpec &definition, bool calculated, int at)
{
    checkClosedForFields();
    if (definition.name.isEmpty())
        fail(tr("Campo sem nome em %1.").arg(displayName()));
    if (FindField(definition.name))
        fail(tr("Campo '%1' declarado duas vezes em %2.").arg(definition.name, displayName()));
    if (m_fieldsFromContent) {
        // Declaring fields ends the fields that the last rows brought.
        m_fields.clear();
        m_fieldsFromContent = false;
        reindexFields();
        // The caller worked out the position in the old list. With 5 old fields addField passes 5,
        // which would lie past the end of the list just emptied.
        at = 0;
    }
    std::unique_ptr<Field> field(new Field(this, definition, calculated));
    // The reference stays good after the insert: the vector moves the owning pointer, not the
    // Field.
    Field &result = *field;
    m_fields.insert(m_fields.begin() + at, std::move(field));
    reindexFields();
    return result;
}

Field &DataSet::addField(const wire::FieldSpec &definition)
{
    return declare(definition, false, fieldCount());
}

void DataSet::addFields(const wire::FieldList &fields)
{
    for (const wire::FieldSpec &definition : fields)
        addField(definition);
}

Field &DataSet::addCalculatedField(const wire::FieldSpec &definition, const QString &before)
{
    const Field *next = before.isEmpty() ? nullptr : FindField(before);
    return declare(definition, true, next ? next->index() : fieldCount());
}

// Data and calculated fields are numbered apart. Data A, calculated B, data C get the indexes 0,
// 1, 2 and the slots 0, 0, 1. A data slot is also the column number in the store, because
// dataFieldTypes lists the data fields in the same order.
void DataSet::reindexFields()
{
    m_byName.clear();
    m_dataCount = 0;
    m_calcCount = 0;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        Field &field = *m_fields[i];
        field.m_index = int(i);
        field.m_slot = field.m_calculated ? m_calcCount++ : m_dataCount++;
        m_byName.insert(field.m_name.toUpper(), &field);
    }
    m_calcValues.assign(std::size_t(m_calcCount), QVariant());
    invalidateCalculated();
}

// Fields of the same name keep their Field object, so pointers to it and its handlers survive a
// reopen; only name, type and size are renewed. Fields that the new list does not name are
// destroyed with the old vector.
void DataSet::adoptFields(const wire::FieldList &fields)
{
    std::vector<std::unique_ptr<Field>> adopted;
    adopted.reserve(std::size_t(fields.size()));
    for (const wire::FieldSpec &definition : fields) {
        // Entries already taken over are null after the move, hence the test of the pointer before
        // the name. A name that comes twice gets a new Field the second time.
        auto same = std::find_if(m_fields.begin(), m_fields.end(), [&](const auto &field) {
            return field && field->m_name.compare(definition.name, Qt::CaseInsensitive) == 0;
        });
        if (same != m_fields.end()) {
            (*same)->m_name = definition.name;
            (*same)->m_type = definition.type;
            (*same)->m_size = definition.size;
            adopted.push_back(std::move(*same));
        } else {
            adopted.emplace_back(new Field(this, definition, false));
        }
    }
    m_fields = std::move(adopted);
    m_fieldsFromContent = true;
    reindexFields();
}

// Answers null for an unknown name; fieldByName is the variant that throws.
Field *DataSet::FindField(QAnyStringView name) const
{
    return m_byName.value(name.toString().toUpper());
}

Field &DataSet::fieldByName(QAnyStringView name) const
{
    Field *field = FindField(name);
    if (!field)
        fail(tr("Campo '%1' não encontrado em %2.").arg(name.toString(), displayName()));
    return *field;
}

wire::FieldList DataSet::dataFieldSpecs() const
{
    wire::FieldList definitions;
    for (const auto &field : m_fields) {
        if (!field->m_calculated)
            definitions.append(field->definition());
    }
    return definitions;
}

QList<wire::FieldType> DataSet::dataFieldTypes() const
{
    QList<wire::FieldType> types;
    for (const auto &field : m_fields) {
        if (!field->m_calculated)
            types.append(field->m_type);
    }
    return types;
}

// ---- reading and writing values

DataSet::PeekGuard::PeekGuard(const DataSet &dataSet, int row)
    : m_dataSet(dataSet), m_saved(dataSet.m_peek)
{
    // The former row is saved and put back, so guards can be nested. The calculated values are
    // dropped on entry and on exit, as they may belong to the other row.
    m_dataSet.m_peek = row;
    m_dataSet.invalidateCalculated();
}

DataSet::PeekGuard::~PeekGuard()
{
    m_dataSet.m_peek = m_saved;
    m_dataSet.invalidateCalculated();
}

// Finds where the fields read from: the buffer, a record position, or neither. While inserting,
// the new record takes a display row and those after it shift by one. With 5 stored records and an
// insert at 2, row 1 is position 1, row 2 the buffer and row 4 position 3; row 6 would be position
// 5, out of range, so -1.
DataSet::ReadTarget DataSet::readTarget() const
{
    ReadTarget target;
    if (!isActive())
        return target;
    if (m_peek >= 0) {
        const qint64 row = m_peek;
        if (m_state == DataSetState::Insert) {
            if (row == m_current)
                target.buffer = true;
            else
                target.position = row < m_current ? row : row - 1;
        } else {
            target.buffer = m_state == DataSetState::Edit && row == m_current;
            target.position = row;
        }
        if (!target.buffer && (target.position < 0 || target.position >= m_order.count()))
            target.position = -1;
        return target;
    }
    if (isEditing())
        target.buffer = true;
    else if (m_order.count() > 0)
        target.position = m_current;
    return target;
}

QVariant DataSet::readValue(const Field &field) const
{
    if (field.m_calculated) {
        if (!isActive())
            return {};
        ensureCalculated();
        return m_calcValues[std::size_t(field.m_slot)];
    }
    const ReadTarget target = readTarget();
    if (target.buffer)
        return m_buffer[std::size_t(field.m_slot)];
    if (target.position < 0)
        return {};
    // The slot is the column, while the order turns the record position into a store row. The two
    // differ after edits, since an edited record is written again at the end of the store.
    return m_rows.valueAt(field.m_slot, m_order.rowAt(quint32(target.position)));
}

void DataSet::ensureCalculated() const
{
    // While OnCalcFields runs, reading a calculated field gives what the handler has set so far
    // instead of starting the calculation again.
    if (m_inCalc > 0 || m_calcCount == 0)
        return;
    const ReadTarget target = readTarget();
    // The cache is keyed by the store row, not by the record position. A value written to the
    // buffer leaves this key as it is, so writeValue has to invalidate the cache itself.
    const qint64 row = target.position < 0 ? -1 : qint64(m_order.rowAt(quint32(target.position)));
    if (m_calcValid && m_calcBuffer == target.buffer && m_calcPosition == row)
        return;
    // Fields that the handler does not set then read as null instead of keeping the value of
    // another record.
    std::fill(m_calcValues.begin(), m_calcValues.end(), QVariant());
    m_calcBuffer = target.buffer;
    m_calcPosition = row;
    if (!target.buffer && row < 0) {
        m_calcValid = true;
        return;
    }
    if (OnCalcFields) {
        ++m_inCalc;
        try {
            OnCalcFields(const_cast<DataSet &>(*this));
        } catch (...) {
            --m_inCalc;
            // The values may be half set, so the next read runs the handler again.
            m_calcValid = false;
            throw;
        }
        --m_inCalc;
    }
    m_calcValid = true;
}

// Calculated fields can be written only inside OnCalcFields, and data fields only outside it. The
// checks all come before the buffer is touched, so a refused write changes nothing.
void DataSet::writeValue(Field &field, QVariant value)
{
    if (field.m_calculated) {
        if (m_inCalc == 0)
            fail(tr("O campo calculado '%1' só recebe valor no cálculo de %2.")
                     .arg(field.m_name, displayName()));
        m_calcValues[std::size_t(field.m_slot)] = std::move(value);
        return;
    }
    if (m_inCalc > 0)
        fail(tr("O campo '%1' não pode ser alterado no cálculo de %2.")
                 .arg(field.m_name, displayName()));
    checkActive();
    if (!isEditing())
        fail(tr("O conjunto de dados %1 não está em modo de edição ou inclusão.")
                 .arg(displayName()));
    // Under atDisplayRow the fields may be reading another row, but the buffer belongs to the
    // current one.
    if (m_peek >= 0 && m_peek != currentDisplayRow())
        fail(tr("Só o registro corrente de %1 pode ser alterado.").arg(displayName()));
    if (field.m_readOnly)
        fail(tr("O campo '%1' não pode ser modificado.").arg(field.m_name));

    QVariant &slot = m_buffer[std::size_t(field.m_slot)];
    // The value goes in before OnValidate so that the handler reads it through the field. If the
    // handler throws, the old value returns and m_modified stays as it was; a throw from OnChange
    // comes later and leaves it true.
    QVariant old = std::exchange(slot, std::move(value));
    invalidateCalculated();
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            m_buffer[std::size_t(field.m_slot)] = std::move(old);
            invalidateCalculated();
            throw;
        }
    }
    m_modified = true;
    if (field.OnChange) {
        try {
            field.OnChange(field);
        } catch (...) {
            // The value stays written: the controls must still show it.
            notifyField(&field);
            throw;
        }
    }
    notifyField(&field);
}

// ---- opening and closing

DataSet::Content DataSet::emptyContent() const
{
    if (m_dataCount == 0)
        fail(tr("O conjunto de dados %1 não tem campos definidos.").arg(displayName()));
    // No field list goes along, so openWith keeps the declared fields.
    return Content{ColumnStore(dataFieldTypes()), std::nullopt};
}

DataSet::Content DataSet::loadContent()
{
    return emptyContent();
}

void DataSet::open()
{
    if (isActive())
        return;
    openWith([this] { return loadContent(); });
}

void DataSet::openWith(const std::function<Content()> &load)
{
    fire(BeforeOpen);
    // All that can fail in loading happens here, before the old rows and state are touched.
    Content content = load();
    if (content.fields)
        adoptFields(*content.fields);
    m_rows = std::move(content.rows);
    m_rows.squeeze();
    m_order.reset(m_rows.rowCount());
    m_buffer.clear();
    m_modified = false;
    m_current = 0;
    m_bof = true;
    m_eof = m_order.count() == 0;
    m_state = DataSetState::Browse;
    invalidateCalculated();
    // Runs before the notices, so a change log has let go of the old rows before any listener can
    // act on the new ones.
    rowsReplaced();
    // Also when it was open already: new rows are news to the state handlers, as a close and
    // an open would be (commands that depend on having rows follow them).
    notifyState();
    notifyRows();
    fire(AfterOpen);
    fire(AfterScroll);
}

// Drops a pending edit without posting it and fires no event of its own. The fields stay declared,
// and the empty store keeps their columns.
void DataSet::close()
{
    if (!isActive())
        return;
    m_rows = ColumnStore(dataFieldTypes());
    m_order.reset(0);
    m_buffer.clear();
    m_modified = false;
    m_current = 0;
    m_bof = m_eof = true;
    // Set before the notices, so listeners that read a field already get an invalid value.
    m_state = DataSetState::Inactive;
    invalidateCalculated();
    rowsReplaced();
    notifyState();
    notifyRows();
}

void DataSet::checkActive() const
{
    if (!isActive())
        fail(tr("O conjunto de dados %1 está fechado.").arg(displayName()));
}

void DataSet::checkCanModify() const
{
    if (!canModify())
        fail(tr("O conjunto de dados %1 é somente leitura.").arg(displayName()));
}

// Posts a pending edit for operations that need browse state. If post throws, the caller is left
// too and does not go on with its own work.
void DataSet::checkBrowseMode()
{
    if (isEditing())
        post();
}

} // namespace host
