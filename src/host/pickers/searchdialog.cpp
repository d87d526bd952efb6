/*
 * Lets the user pick one row of a data source by browsing a grid or typing the start of a value.
 * The dialog and the grid work on the same dataset, so a search moves the real current record and
 * confirming has nothing to copy. done() undoes that movement on any other outcome, using the
 * record number saved at construction. m_searchField holds the column to search and is kept in
 * step with the combo box by fillColumnChoices. The matching itself is in locatePrefix, which
 * needs no dialog.
 */
#include "host/pickers/searchdialog.h"

#include "host/base/abort.h"
#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/pickers/listkeysfromsearch.h"
#include "host/widgets/dbgrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace host {

namespace {

// An empty text is not a number, so it skips the number search in locatePrefix.
bool allDigits(const QString &text)
{
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

// Keeps the last digit, so "000" becomes "0" and not an empty text. Working on the text rather
// than an integer means that long codes cannot overflow.
QString withoutLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits.at(i) == u'0')
        ++i;
    return digits.mid(i);
}

} // namespace

// Searches by number and then by prefix. Rows are read through atDisplayRow, and only found() sets
// the record number.
bool locatePrefix(DataSet *dataSet, const Field *field, const QString &text)
{
    if (!dataSet || !field || !dataSet->isActive())
        return false;
    const QString wanted = text.trimmed();
    const bool stored = field->dataType() == wire::FieldType::String;
    const int count = dataSet->displayCount();
    const auto valueAt = [&](int row) {
        return dataSet->atDisplayRow(
            row, [&] { return (stored ? field->asString() : field->displayText()).trimmed(); });
    };
    const auto found = [&](int row) {
        dataSet->setRecNo(row + 1);
        return true;
    };
    // A number is the same number without its leading zeros: "8" finds 0000000008 first.
    if (allDigits(wanted)) {
        const QString number = withoutLeadingZeros(wanted);
        // This pass covers all rows before any prefix is tried. With 80 in the first row and
        // 0000000008 in the second, "8" stops at the second.
        for (int row = 0; row < count; ++row) {
            const QString value = valueAt(row);
            if (allDigits(value) && withoutLeadingZeros(value) == number)
                return found(row);
        }
    }
    // Reached for other texts and for numbers without an equal: "12" then finds 120. An empty text
    // matches the first row.
    for (int row = 0; row < count; ++row) {
        if (valueAt(row).startsWith(wanted, Qt::CaseInsensitive))
            return found(row);
    }
    return false;
}

SearchDialog::SearchDialog(DataSource *source, const QString &title, QWidget *parent)
    : QDialog(parent), m_source(source)
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("frmPesquisa"));
    resize(560, 400);

    auto *searchLabel = new QLabel(tr("&Procurar:"), this);
    m_column = new QComboBox(this);
    m_search = new QLineEdit(this);
    searchLabel->setBuddy(m_search);
    m_grid = new TDBGrid(this);
    m_grid->setReadOnly(true);
    m_grid->setRowSelect(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid needs its source before fillColumnChoices runs at the end, since the choices are
    // read from the grid's columns.
    m_grid->setDataSource(source);

    m_confirm = new QPushButton(tr("&Confirmar"), this);
    m_cancel = new QPushButton(tr("C&ancelar"), this);
    m_confirm->setDefault(true);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_column);
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow, 0, 0);
    layout->addWidget(m_grid, 1, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 1, 2, 1);

    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString &text) { guarded([&] { searchFor(text); }); });
    connect(m_column, &QComboBox::currentIndexChanged, this, [this] {
        m_searchField = m_column->currentData().toString();
        // Changing the column repeats the search for the text already typed, this time in the new
        // column.
        if (!m_search->text().isEmpty())
            guarded([&] { searchFor(m_search->text()); });
    });
    m_grid->OnKeyDown = [this](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            accept();
        }
    };
    new ListKeysFromSearch(m_search, m_grid);
    // Remembered before any search can move the dataset; it stays 0 without a dataset, and done()
    // then restores nothing.
    if (DataSet *d = source ? source->dataSet() : nullptr)
        m_startRecNo = d->recNo();
    fillColumnChoices();
}

// Rebuilds the combo box from the grid's columns, keeping the searched field if it is still among
// them and otherwise falling back to the first.
void SearchDialog::fillColumnChoices()
{
    // Without the blocker, clear() would fire the change handler, which would overwrite
    // m_searchField before it is looked up below.
    const QSignalBlocker blocker(m_column);
    m_column->clear();
    for (int i = 0; i < m_grid->columnCount(); ++i)
        m_column->addItem(m_grid->column(i).title(), m_grid->column(i).fieldName());
    int chosen = m_column->findData(m_searchField);
    if (chosen < 0)
        chosen = 0;
    m_column->setCurrentIndex(chosen);
    // Written back because the fallback may have chosen another field, and the blocked signal did
    // not update it.
    m_searchField = m_column->currentData().toString();
}

void SearchDialog::addColumn(const QString &fieldName, const QString &title)
{
    m_grid->addColumn(fieldName, title);
    fillColumnChoices();
}

void SearchDialog::setSearchField(const QString &fieldName)
{
    // The name must match one of the grid's columns as they are now, or the first column is taken;
    // columns added with addColumn should therefore come first.
    m_searchField = fieldName;
    fillColumnChoices();
}

void SearchDialog::setLevelField(const QString &levelField, const QString &nameField)
{
    if (levelField.isEmpty())
        return;
    // The names are captured by value because the grid calls this long after the method has
    // returned.
    m_grid->OnGetCellText = [this, levelField, nameField](const TColumn &column, QString &text) {
        if (column.fieldName().compare(nameField, Qt::CaseInsensitive) != 0)
            return;
        const DataSet *d = m_grid->dataSet();
        const Field *level = d ? d->FindField(levelField) : nullptr;
        const int depth = level ? level->asString().trimmed().toInt() : 0;
        // Three blanks for each level below the first: level 1 gets none, level 2 gets 3 and level
        // 3 gets 6. A level that is missing or not a number reads as 0 and gets none.
        if (depth > 1)
            text.prepend(QString((depth - 1) * 3, u' '));
    };
}

bool SearchDialog::searchFor(const QString &text)
{
    DataSet *d = m_source ? m_source->dataSet() : nullptr;
    return locatePrefix(d, d ? d->FindField(m_searchField) : nullptr, text);
}

void SearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_search->setFocus(Qt::OtherFocusReason);
}

// Accepting and rejecting both end here, Escape included, so this one place covers each way of
// cancelling.
void SearchDialog::done(int result)
{
    if (result != QDialog::Accepted) {
        DataSet *d = m_source ? m_source->dataSet() : nullptr;
        // The dataset may have been closed meanwhile, and a start number of 0 names no record; in
        // both cases there is no row to go back to.
        if (d && d->isActive() && m_startRecNo > 0)
            guarded([&] { d->setRecNo(m_startRecNo); });
    }
    QDialog::done(result);
}

} // namespace host
