/*
 * Appends, copies, compares and reads rows that are held column by column, choosing for text and
 * blob columns between implied and written offsets. Such a column starts Undecided with width 0,
 * may become Fixed at its first value, and once on Offsets stays there, even after truncate. The
 * inline appends of the header come here only when a layout must be decided or left. Until endRow
 * runs, m_rows is the index of the row being written, and the layout changes rely on that.
 */
#include "host/dataset/columnstore.h"

#include "host/dataset/dataseterror.h"

#include <QByteArray>
#include <QString>

using namespace Qt::StringLiterals;

namespace host {

ColumnStore::ColumnStore(const QList<wire::FieldType> &types)
{
    m_columns.resize(std::size_t(types.size()));
    for (qsizetype i = 0; i < types.size(); ++i)
        m_columns[std::size_t(i)].type = types[i];
}

// Reached when a column's bytes would pass 0xffffffff, the largest end a quint32 can hold, or when
// the row count is used up. appendBytes checks before it pushes anything, so the column it refused
// is unchanged.
void ColumnStore::columnTooLarge()
{
    throw DataSetError(QStringLiteral("Conteúdo grande demais para o conjunto de dados."));
}

void ColumnStore::nullOfWidth(Column &c)
{
    // A null stored in place costs the width; wider than an offset, offsets are cheaper.
    if (c.width > sizeof(quint32)) {
        useOffsets(c);
        // The end repeats the current size, so the null covers no bytes. Only the null bit, which
        // appendNull sets afterwards, tells it from an empty value.
        c.ends.push(quint32(c.bytes.size()));
    } else {
        c.bytes.resize(c.bytes.size() + c.width);
    }
}

// Runs before appendBytes adds the bytes, so c.bytes.size() is still where the new value begins.
// Three nulls and then a 2-byte value give Fixed, width 2 and 6 bytes of filler, with the value at
// 6. Three nulls and then 10 bytes give the ends 0, 0, 0, 10. Two rows of width 2 and then 3 bytes
// give 2, 4, 7.
void ColumnStore::leaveWidth(Column &c, std::size_t size)
{
    // Earlier rows are nulls (Undecided) or all of the width: both have their offsets implied.
    // Nulls before the first value take its width in place, as nullOfWidth would have.
    if (c.layout == Layout::Undecided && (m_rows == 0 || size <= sizeof(quint32))) {
        c.layout = Layout::Fixed;
        c.width = size;
        c.bytes.resize(std::size_t(m_rows) * size);
        return;
    }
    useOffsets(c);
    c.ends.push(quint32(c.bytes.size() + size));
}

void ColumnStore::useOffsets(Column &c)
{
    c.ends.reserve(m_rows + 1);
    // Writes the ends of the finished rows only; the caller pushes the end of the row in progress.
    // In an Undecided column the width is 0, so each earlier null ends at 0.
    for (quint32 row = 0; row < m_rows; ++row)
        c.ends.push(quint32(std::size_t(row + 1) * c.width));
    c.layout = Layout::Offsets;
}

// Only an invalid variant is null here: a valid one holding an empty text is stored as a value of
// length 0. Text is kept as UTF-8, so widths count bytes, not characters.
void ColumnStore::appendValue(int column, const QVariant &value)
{
    if (!value.isValid()) {
        appendNull(column);
        return;
    }
    switch (m_columns[column].type) {
    case wire::FieldType::String:
        appendBytes(column, value.toString().toUtf8());
        break;
    case wire::FieldType::Blob:
        appendBytes(column, value.toByteArray());
        break;
    case wire::FieldType::Date:
    case wire::FieldType::Float:
        appendNumber(column, value.toDouble());
        break;
    case wire::FieldType::Integer:
        appendInteger(column, value.toLongLong());
        break;
    case wire::FieldType::Boolean:
        appendBoolean(column, value.toBool());
        break;
    }
}

void ColumnStore::appendRowFrom(const ColumnStore &other, quint32 row)
{
    for (int column = 0; column < columnCount(); ++column) {
        // Nulls go first because the typed getters don't report them: a null number would be
        // copied as a plain 0.
        if (other.isNull(column, row)) {
            appendNull(column);
            continue;
        }
        switch (m_columns[column].type) {
        case wire::FieldType::String:
        case wire::FieldType::Blob:
            appendBytes(column, other.bytesAt(column, row));
            break;
        case wire::FieldType::Date:
        case wire::FieldType::Float:
            appendNumber(column, other.numberAt(column, row));
            break;
        case wire::FieldType::Integer:
            appendInteger(column, other.integerAt(column, row));
            break;
        case wire::FieldType::Boolean:
            appendBoolean(column, other.booleanAt(column, row));
            break;
        }
    }
    endRow();
}

// After an append that failed half way, some columns hold one entry more than m_rows. Calling this
// with the old row count cuts those back too, which is why the columns are trimmed even when
// m_rows itself does not change.
void ColumnStore::truncate(quint32 count)
{
    for (Column &c : m_columns) {
        const std::size_t keep = count;
        if (c.layout == Layout::Offsets) {
            // The ends are cut first: the last one left says how many bytes to keep.
            c.ends.truncate(keep);
            c.bytes.truncate(keep == 0 || c.ends.isEmpty() ? 0 : c.ends[c.ends.size() - 1]);
        } else {
            c.bytes.truncate(keep * c.width);
        }
        c.numbers.truncate(keep);
        c.integers.truncate(keep);
        c.booleans.truncate(keep);
        const std::size_t words = (keep + 63) / 64;
        c.nulls.truncate(words);
        // Clears the null bits of dropped rows in the last word. Appending a value never clears a
        // bit, so a stale one would make a later value read as null. For 70 rows two words stay
        // and the second keeps its low 6 bits (mask 63); at a multiple of 64 the last word is full
        // and needs no mask.
        if (keep % 64 != 0 && c.nulls.size() == words)
            c.nulls[words - 1] &= (quint64(1) << (keep % 64)) - 1;
    }
    if (count < m_rows)
        m_rows = count;
}

QVariant ColumnStore::valueAt(int column, quint32 row) const
{
    if (isNull(column, row))
        return {};
    switch (m_columns[column].type) {
    case wire::FieldType::String: {
        const QByteArrayView bytes = bytesAt(column, row);
        // An empty text is a value, not null: never hand out a null QString for it.
        return bytes.isEmpty() ? QString(u""_s) : QString::fromUtf8(bytes.data(), bytes.size());
    }
    case wire::FieldType::Blob:
        return bytesAt(column, row).toByteArray();
    case wire::FieldType::Date:
    case wire::FieldType::Float:
        return numberAt(column, row);
    case wire::FieldType::Integer:
        return qlonglong(integerAt(column, row));
    case wire::FieldType::Boolean:
        return booleanAt(column, row);
    }
    return {};
}

// Two nulls are the same, but a null differs from an empty text or a zero. Text is compared byte
// by byte, so case counts.
bool ColumnStore::sameValue(int column, quint32 a, quint32 b) const
{
    const bool nullA = isNull(column, a);
    if (nullA != isNull(column, b))
        return false;
    if (nullA)
        return true;
    switch (m_columns[column].type) {
    case wire::FieldType::String:
    case wire::FieldType::Blob:
        return bytesAt(column, a) == bytesAt(column, b);
    case wire::FieldType::Date:
    case wire::FieldType::Float:
        return numberAt(column, a) == numberAt(column, b);
    case wire::FieldType::Integer:
        return integerAt(column, a) == integerAt(column, b);
    case wire::FieldType::Boolean:
        return booleanAt(column, a) == booleanAt(column, b);
    }
    return false;
}

bool ColumnStore::sameRow(quint32 a, quint32 b) const
{
    for (int column = 0; column < columnCount(); ++column) {
        if (!sameValue(column, a, b))
            return false;
    }
    return true;
}

std::size_t ColumnStore::storageBytes() const
{
    std::size_t total = sizeof(*this) + m_columns.capacity() * sizeof(Column);
    for (const Column &c : m_columns) {
        total += c.bytes.bytes() + c.ends.bytes() + c.numbers.bytes() + c.integers.bytes() +
                 c.booleans.bytes() + c.nulls.bytes();
    }
    return total;
}

void ColumnStore::squeeze()
{
    for (Column &c : m_columns) {
        c.bytes.squeeze();
        c.ends.squeeze();
        c.numbers.squeeze();
        c.integers.squeeze();
        c.booleans.squeeze();
        c.nulls.squeeze();
    }
}

} // namespace host
