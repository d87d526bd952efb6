/*
 * Presents dataset rows as a table with a check column in front and keeps the marks apart from the
 * dataset. Cell texts and keys are read on demand through atDisplayRow, while the marks and their
 * count are held in memory. The changing methods keep m_markedCount equal to the number of set
 * marks and then emit dataChanged for the view and marksChanged for the count. The number of rows
 * is taken once, at construction, so the dataset must keep its rows while the model is in use.
 */
#include "host/pickers/markedlistmodel.h"

#include "host/dataset/dataset.h"
#include "host/dataset/field.h"

namespace host {

// m_marks takes its size from m_rows, which works because the class declares m_rows first.
MarkedListModel::MarkedListModel(DataSet *dataSet, const QString &keyField, QObject *parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet), m_key(&dataSet->fieldByName(keyField)),
      m_rows(dataSet->recordCount()), m_marks(std::size_t(m_rows), false)
{
    for (int i = 0; i < dataSet->fieldCount(); ++i) {
        Field *f = dataSet->field(i);
        if (f->isVisible() && f->dataType() != wire::FieldType::Blob &&
            f->fieldName().compare(QLatin1String("IDMARCADO"), Qt::CaseInsensitive) != 0)
            m_shown.append(f);
    }
    // With no field left to show, the key is shown, so there are always at least two columns.
    if (m_shown.isEmpty())
        m_shown.append(m_key);
}

int MarkedListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int MarkedListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size()) + 1;
}

QString MarkedListModel::keyAt(int row) const
{
    return m_dataSet->atDisplayRow(row, [&] { return m_key->asString().trimmed(); });
}

QVariant MarkedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (index.column() == 0) {
        if (role == Qt::CheckStateRole)
            return isMarked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    // Column 0 is the mark, so table column 1 is m_shown[0].
    const Field *f = m_shown[index.column() - 1];
    return m_dataSet->atDisplayRow(index.row(), [&] { return f->displayText(); });
}

QVariant MarkedListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > m_shown.size())
        return {};
    if (role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("✓") : m_shown[section - 1]->displayLabel();
    if (role == Qt::ToolTipRole && section == 0)
        return tr("Marcado");
    return {};
}

Qt::ItemFlags MarkedListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool MarkedListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    setMarked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

void MarkedListModel::setMarked(int row, bool marked)
{
    // The range tests must come before isMarked, which does not check its index. Leaving when
    // nothing changes keeps the count right and sends no needless signals.
    if (row < 0 || row >= m_rows || isMarked(row) == marked)
        return;
    m_marks[std::size_t(row)] = marked;
    m_markedCount += marked ? 1 : -1;
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
    emit marksChanged();
}

void MarkedListModel::toggle(int row)
{
    if (row >= 0 && row < m_rows)
        setMarked(row, !isMarked(row));
}

void MarkedListModel::markAll(bool marked)
{
    std::fill(m_marks.begin(), m_marks.end(), marked);
    // The count is set outright, as each row now has the same mark.
    m_markedCount = marked ? m_rows : 0;
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, 0), {Qt::CheckStateRole});
    emit marksChanged();
}

// Only adds marks: rows already marked stay so, and when several rows share a key all of them are
// marked. Keys that match no row are ignored.
void MarkedListModel::markKeys(const QSet<QString> &keys)
{
    if (keys.isEmpty())
        return;
    for (int row = 0; row < m_rows; ++row) {
        // The test for an existing mark keeps a row from being counted twice.
        if (keys.contains(keyAt(row)) && !isMarked(row)) {
            m_marks[std::size_t(row)] = true;
            ++m_markedCount;
        }
    }
    // One signal covers the whole column instead of one for each row marked.
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, 0), {Qt::CheckStateRole});
    emit marksChanged();
}

QStringList MarkedListModel::markedKeys() const
{
    QStringList keys;
    keys.reserve(m_markedCount);
    for (int row = 0; row < m_rows; ++row) {
        if (isMarked(row))
            keys.append(keyAt(row));
    }
    return keys;
}

namespace {

// The text as the search compares it: accents dropped, case folded.
QString folded(const QString &text)
{
    // Decomposing splits "ã" into "a" and a combining tilde. The tilde is a nonspacing mark and is
    // dropped below, so "Feijão" ends as "feijao".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

} // namespace

// Two passes over the rows: keys first, then names. A key that begins with the text wins even when
// an earlier row holds it in its name.
int MarkedListModel::find(const QString &text) const
{
    const QString wanted = folded(text.trimmed());
    // An empty text would match the first row, so it counts as not found.
    if (wanted.isEmpty())
        return -1;
    for (int row = 0; row < m_rows; ++row) {
        if (folded(keyAt(row)).startsWith(wanted))
            return row;
    }
    // Built once and then kept, so later searches need not read the names again; changes to the
    // dataset's names after that are not seen.
    if (m_foldedNames.empty()) {
        m_foldedNames.reserve(std::size_t(m_rows));
        for (int row = 0; row < m_rows; ++row) {
            m_foldedNames.push_back(m_dataSet->atDisplayRow(row, [&] {
                QStringList names;
                for (const Field *f : m_shown) {
                    if (f != m_key)
                        names.append(f->displayText());
                }
                // The line break keeps a match from running across two fields: "Ana" and "Maria"
                // are not found by "anamaria".
                return folded(names.join(u'\n'));
            }));
        }
    }
    for (int row = 0; row < m_rows; ++row) {
        if (m_foldedNames[std::size_t(row)].contains(wanted))
            return row;
    }
    return -1;
}

} // namespace host
