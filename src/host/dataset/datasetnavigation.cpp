/*
 * Moves the current position over the records, searches them and gives grids their row numbers.
 * The moves pass through beginMove() or its two checks and end in moveTo(), which sets position
 * and flags and sends the scroll events. m_current counts from 0 and recNo() from 1. locate()
 * reads each record in place through matches() and moves only once it has found one.
 */
#include "host/dataset/dataset.h"

#include <algorithm>

namespace host {

// ---- navigation

bool DataSet::isEmpty() const
{
    return m_order.count() == 0 && m_state != DataSetState::Insert;
}

// Gives 0 for an empty dataset; a record being inserted already counts, at the position it will
// take.
int DataSet::recNo() const
{
    if (m_state == DataSetState::Insert)
        return int(m_current) + 1;
    return m_order.count() == 0 ? 0 : int(m_current) + 1;
}

// Scroll events fire only when the position changes, but the flags are set either way: next() on
// the last record sets m_eof without a scroll.
void DataSet::moveTo(quint32 position, bool bof, bool eof)
{
    if (position != m_current) {
        fire(BeforeScroll);
        m_current = position;
        m_bof = bof;
        m_eof = eof;
        invalidateCalculated();
        notifyScroll();
        fire(AfterScroll);
    } else {
        m_bof = bof;
        m_eof = eof;
    }
}

bool DataSet::beginMove()
{
    checkActive();
    checkBrowseMode();
    if (m_order.count() > 0)
        return true;
    // An empty dataset is at its beginning and its end at once.
    m_bof = m_eof = true;
    return false;
}

int DataSet::moveBy(int distance)
{
    if (!beginMove())
        return 0;
    const qint64 count = m_order.count();
    // 64-bit arithmetic keeps the sum from wrapping below zero. With 10 records at position 7,
    // moveBy(5) wants 12, lands on 9, sets m_eof and returns 2.
    const qint64 wanted = qint64(m_current) + distance;
    const qint64 target = std::clamp<qint64>(wanted, 0, count - 1);
    const int moved = int(target - m_current);
    moveTo(quint32(target), wanted < 0, wanted >= count);
    return moved;
}

void DataSet::first()
{
    if (beginMove())
        moveTo(0, true, false);
}

void DataSet::last()
{
    if (beginMove())
        moveTo(m_order.count() - 1, false, true);
}

void DataSet::next()
{
    moveBy(1);
}

void DataSet::prior()
{
    moveBy(-1);
}

void DataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    // A number out of range is ignored and the position stays.
    if (recNo < 1 || recNo > recordCount())
        return;
    moveTo(quint32(recNo - 1), false, false);
}

bool DataSet::matches(quint32 position, const QList<Field *> &fields, const QVariantList &values,
                      LocateOptions options) const
{
    // While the guard lives, field.value() reads the record at this position; the current record
    // does not move and no scroll event fires.
    const PeekGuard guard(*this, int(position));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Field &field = *fields[i];
        const QVariant &wanted = values[i];
        const QVariant have = field.value();
        const bool wantNull = !wanted.isValid() || wanted.isNull();
        // A null key matches only a null value, whatever the options.
        if (wantNull || !have.isValid()) {
            if (wantNull != !have.isValid())
                return false;
            continue;
        }
        if (field.dataType() == wire::FieldType::String) {
            const QString text = have.toString();
            const QString key = wanted.toString();
            const Qt::CaseSensitivity cs =
                options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            // With partialKey the key need only begin the text: "Cam" finds "Camarão".
            if (options.partialKey ? !text.startsWith(key, cs) : text.compare(key, cs) != 0)
                return false;
        } else if (field.dataType() == wire::FieldType::Blob) {
            if (have.toByteArray() != wanted.toByteArray())
                return false;
        } else if (field.dataType() == wire::FieldType::Boolean) {
            if (have.toBool() != wanted.toBool())
                return false;
        } else {
            bool ok = false;
            // The remaining types compare as numbers; a key that does not convert matches nothing.
            const double number = wanted.toDouble(&ok);
            if (!ok || have.toDouble() != number)
                return false;
        }
    }
    return true;
}

// Tries the records in order from the first and stops at the first match; without one, moveTo() is
// not called. Names are separated by semicolons and need one value each.
bool DataSet::locate(const QString &fieldNames, const QVariantList &values, LocateOptions options)
{
    checkActive();
    QList<Field *> fields;
    for (const QString &name : fieldNames.split(u';', Qt::SkipEmptyParts))
        fields.append(&fieldByName(name.trimmed()));
    if (fields.isEmpty() || fields.size() != values.size())
        fail(tr("Busca em %1 com campos e valores que não correspondem.").arg(displayName()));
    checkBrowseMode();
    for (quint32 position = 0; position < m_order.count(); ++position) {
        if (matches(position, fields, values, options)) {
            moveTo(position, false, false);
            return true;
        }
    }
    return false;
}

bool DataSet::locate(const QString &fieldName, const QVariant &value, LocateOptions options)
{
    return locate(fieldName, QVariantList{value}, options);
}

// ---- grids

int DataSet::displayCount() const
{
    // The record being inserted has a grid row of its own before it is stored.
    return int(m_order.count()) + (m_state == DataSetState::Insert ? 1 : 0);
}

int DataSet::currentDisplayRow() const
{
    if (!isActive() || displayCount() == 0)
        return -1;
    return int(m_current);
}

} // namespace host
