/*
 * Keeps the view's current cell and the dataset's current record in step and edits cells in place.
 * Signals of the data source update the model and call syncCurrent(), which moves the cell to the
 * dataset's row; the user's moves arrive in currentChanged(), which moves the dataset. m_syncing
 * marks the moves the grid makes itself, so they are not sent back to the dataset. For editing,
 * edit() first puts the dataset into edit state, createCellEditor() records the editor and its
 * cell, and writeEditor() brings the text into the field, called from commitData() or
 * commitEdit().
 */
#include "host/widgets/dbgrid.h"

#include "host/base/abort.h"
#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgriddelegate.h"
#include "host/widgets/dbgridmodel.h"
#include "host/widgets/fieldlink.h"
#include "host/widgets/hosticons.h"
#include "host/widgets/maskedit.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace host {

namespace {

QIcon ellipsisIcon()
{
    return smallIcon([&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 50, 50));
        for (int x = 3; x <= 11; x += 4)
            p.drawRect(x, 10, 2, 2);
    });
}

} // namespace

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent), m_model(new DBGridModel(this))
{
    setModel(m_model);
    setItemDelegate(new DBGridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    setTabKeyNavigation(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Fixed row heights: the view then never measures rows, whatever their number.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Connected after setModel(), so the header has rebuilt its sections by the time the widths
    // are set.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TDBGrid::applyColumnWidths);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // The width hint includes the header length, so a resized column changes it.
        if (m_widthFromColumns)
            updateGeometry();
    });
}

TDBGrid::~TDBGrid()
{
    // The source holds callbacks that capture this grid; they have to go before the grid does.
    detach();
}

DataSet *TDBGrid::dataSet() const
{
    return m_model->dataSet();
}

void TDBGrid::setDataSource(DataSource *source)
{
    if (m_source == source)
        return;
    // Has to run while m_source still names the old source, since it removes the grid's editor
    // callback there.
    detach();
    m_source = source;
    attach();
    if (m_defaultColumns)
        columnsFromFields();
    // Comes after the columns are rebuilt, because the model reset leads to applyColumnWidths(),
    // which reads them.
    m_model->reset();
}

// Each connection is remembered so that detach() can cut exactly these and leave other connections
// to the source alone.
void TDBGrid::attach()
{
    if (!m_source)
        return;
    m_connections << connect(m_source, &DataSource::rowsChanged, this,
                             [this] { m_model->rowsChanged(); });
    m_connections << connect(m_source, &DataSource::rowsAppended, this,
                             [this] { m_model->rowsAppended(); });
    m_connections << connect(m_source, &DataSource::dataChanged, this, [this] {
        // The model hears of the change first, then the cell moves to the dataset's row.
        m_model->recordChanged();
        syncCurrent();
    });
    m_connections << connect(m_source, &DataSource::scrolled, this, [this] {
        m_model->recordChanged();
        syncCurrent();
    });
    m_connections << connect(m_source, &DataSource::stateChanged, this, &TDBGrid::stateChanged);
    m_connections << connect(m_source, &QObject::destroyed, this, [this] {
        // The connections ended with the source, so the list is only emptied.
        m_connections.clear();
        m_model->reset();
    });
    // Lets the source have an open cell editor written before a post; what the field throws passes
    // through commitEdit() to the caller.
    m_source->addEditor(this, [this] { commitEdit(); });
}

void TDBGrid::detach()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (m_source)
        m_source->removeEditor(this);
}

// ---- columns

TColumn &TDBGrid::addColumn(const QString &fieldName, const QString &title, int width)
{
    // The first column added by hand replaces the ones made from the fields; from then on field
    // changes no longer rebuild the list.
    if (m_defaultColumns) {
        m_columns.clear();
        m_defaultColumns = false;
    }
    // The count before the append is the new column's index.
    m_columns.emplace_back(new TColumn(this, columnCount(), fieldName));
    TColumn &added = *m_columns.back();
    // Title and width are filled in before the reset, which works out the widths from them.
    added.m_title = title;
    added.m_width = width;
    m_model->reset();
    return added;
}

void TDBGrid::clearColumns()
{
    m_defaultColumns = true;
    columnsFromFields();
    m_model->reset();
}

// One column for each visible field, in field order; without a dataset the grid has none. Columns
// added by hand are left alone.
void TDBGrid::columnsFromFields()
{
    if (!m_defaultColumns)
        return;
    m_columns.clear();
    const DataSet *d = m_source ? m_source->dataSet() : nullptr;
    if (!d)
        return;
    for (int i = 0; i < d->fieldCount(); ++i) {
        const Field *f = d->field(i);
        if (f->isVisible())
            m_columns.emplace_back(new TColumn(this, columnCount(), f->fieldName()));
    }
}

// Walks the visible fields and the columns side by side. Fields A, hidden B and C match columns A
// and C, and the count ends at 2; hide C as well and it ends at 1 against two columns, so they are
// stale. Without a dataset, any column left makes them stale.
bool TDBGrid::defaultColumnsStale() const
{
    if (!m_defaultColumns)
        return false;
    const DataSet *d = m_source ? m_source->dataSet() : nullptr;
    int visible = 0;
    for (int i = 0; d && i < d->fieldCount(); ++i) {
        const Field *f = d->field(i);
        if (!f->isVisible())
            continue;
        if (visible >= columnCount() || column(visible).fieldName() != f->fieldName())
            return true;
        ++visible;
    }
    return visible != columnCount();
}

Field *TDBGrid::columnField(int column) const
{
    return m_model->fieldAt(column);
}

void TDBGrid::applyColumnWidths()
{
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < columnCount(); ++i) {
        const TColumn &c = column(i);
        int width = c.width();
        // No width set: derived from the field's display width, or 10 characters without a field,
        // but never narrower than the title. With digits 7 pixels wide, 10 characters give 78; a
        // title of 90 pixels raises that to 102.
        if (width <= 0) {
            const Field *f = columnField(i);
            width = (f ? f->displayWidth() : 10) * digit + 8;
            width = qMax(width, fontMetrics().horizontalAdvance(c.title()) + 12);
        }
        setColumnWidth(i, width);
    }
}

void TDBGrid::columnStyleChanged(const TColumn &changed)
{
    // Only an editor open in this very column needs its button switched at once; later ones read
    // the style in createCellEditor().
    if (m_ellipsis && m_editIndex.isValid() && m_editIndex.column() == changed.index())
        m_ellipsis->setVisible(changed.buttonStyle() == ColumnButtonStyle::Ellipsis);
    if (changed.width() > 0)
        setColumnWidth(changed.index(), changed.width());
    viewport()->update();
}

void TDBGrid::setWidthFromColumns(bool on)
{
    m_widthFromColumns = on;
    updateGeometry();
}

QSize TDBGrid::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    if (!m_widthFromColumns)
        return hint;
    const int rowHeader = verticalHeader()->isHidden() ? 0 : verticalHeader()->sizeHint().width();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Room for the scroll bar is always counted, so its appearance does not cover the last column.
    // A frame of 1, columns of 300 and a bar of 17 give 319.
    hint.setWidth(2 * frameWidth() + rowHeader + horizontalHeader()->length() + bar);
    return hint;
}

void TDBGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Closing this way does not write, so text typed in an open editor is dropped.
    if (readOnly)
        closeOpenEditor(QAbstractItemDelegate::RevertModelCache);
}

void TDBGrid::setRowSelect(bool rowSelect)
{
    m_rowSelect = rowSelect;
    setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows
                                   : QAbstractItemView::SelectItems);
    // Selects the current cell again, so the selection takes its new shape without waiting for the
    // next move.
    if (currentIndex().isValid())
        moveCurrent(currentIndex());
}

// ---- the current cell

int TDBGrid::firstColumn() const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (!isColumnHidden(i))
            return i;
    }
    // With all columns hidden the first still serves as the current one; -1 means there are no
    // columns.
    return columnCount() > 0 ? 0 : -1;
}

int TDBGrid::selectedIndex() const
{
    // Set only while OnColExit runs; the view's own current index already names the new cell by
    // then.
    if (m_leavingColumn >= 0)
        return m_leavingColumn;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void TDBGrid::setSelectedIndex(int column)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || column < 0 || column >= columnCount())
        return;
    // Not marked as syncing, so OnColExit and OnColEnter run as for a move by the user.
    setCurrentIndex(m_model->index(current.row(), column));
}

Field *TDBGrid::selectedField() const
{
    return columnField(selectedIndex());
}

// Moves the cell without moving the dataset or running the column handlers, since currentChanged()
// returns early while m_syncing is set. An invalid index clears the current cell and the
// selection.
void TDBGrid::moveCurrent(const QModelIndex &index)
{
    m_syncing = true;
    const QItemSelectionModel::SelectionFlags flags =
        QItemSelectionModel::ClearAndSelect |
        (m_rowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
    selectionModel()->setCurrentIndex(index, index.isValid() ? flags : QItemSelectionModel::Clear);
    m_syncing = false;
    if (index.isValid())
        scrollTo(index);
}

// Between the starting and the closing call, current-cell changes caused by the rebuilding are not
// taken for moves by the user; the closing call then returns to the dataset's row.
void TDBGrid::structureChange(bool starting)
{
    m_syncing = starting;
    if (!starting)
        syncCurrent();
}

void TDBGrid::syncCurrent()
{
    const DataSet *d = dataSet();
    const int row = d ? d->currentDisplayRow() : -1;
    const QModelIndex current = currentIndex();
    // No current record, or one the model does not show yet: the grid then has no current cell.
    if (row < 0 || row >= m_model->rowCount()) {
        if (current.isValid())
            moveCurrent(QModelIndex());
        return;
    }
    if (current.isValid() && current.row() == row)
        return;
    // The column is kept: from row 2, column 3, a dataset now on row 5 leads to row 5, column 3.
    const int column = current.isValid() ? current.column() : firstColumn();
    if (column >= 0)
        moveCurrent(m_model->index(row, column));
}

// A move by the user runs in a fixed order: OnColExit, the dataset's move, the view's own update,
// OnColEnter. The first two can refuse, and the cell is then put back through moveCurrent(), which
// does not start this sequence again.
void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_syncing || !current.isValid()) {
        QTableView::currentChanged(current, previous);
        return;
    }
    const bool columnChange = previous.isValid() && previous.column() != current.column();
    if (columnChange && OnColExit) {
        // While the exit handler runs, the selected column is still the one being left.
        m_leavingColumn = previous.column();
        const bool left = guarded(OnColExit);
        m_leavingColumn = -1;
        if (!left) {
            moveCurrent(previous);
            return;
        }
    }
    DataSet *d = dataSet();
    if (d && current.row() != d->currentDisplayRow()) {
        // Moving posts a pending edit first; a refused post keeps the record and the grid.
        const int target = current.row();
        // Record numbers start at 1, so display row 4 is record 5. The row is compared afterwards
        // too, because the dataset may end up elsewhere without throwing.
        if (!guarded([&] { d->setRecNo(target + 1); }) || d->currentDisplayRow() != target) {
            const int row = d->currentDisplayRow();
            // Goes back to the dataset's row but keeps the new column, whose exit handler has
            // already agreed.
            moveCurrent(row >= 0 ? m_model->index(row, current.column()) : QModelIndex());
            return;
        }
    }
    QTableView::currentChanged(current, previous);
    // Runs last, so the handler finds the new column and the new record in place.
    if (columnChange && OnColEnter)
        guarded(OnColEnter);
}

void TDBGrid::stateChanged()
{
    const DataSet *d = dataSet();
    // The record left edit or insert state (posted, cancelled) with the editor still open: what
    // it holds no longer belongs anywhere.
    if (m_editor && (!d || !d->isEditing()))
        closeOpenEditor(QAbstractItemDelegate::RevertModelCache);
    viewport()->update();
}

// ---- editing

bool TDBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!index.isValid() || state() == QAbstractItemView::EditingState)
        return QTableView::edit(index, trigger, event);
    // The view also calls this for keys and clicks that open no editor; without this test they
    // would put the dataset into edit state.
    const bool opening =
        trigger == QAbstractItemView::AllEditTriggers ||
        (trigger != QAbstractItemView::NoEditTriggers && (editTriggers() & trigger));
    if (opening) {
        if (!(m_model->flags(index) & Qt::ItemIsEditable))
            return false;
        DataSet *d = dataSet();
        // Fields give the values of the current record only, so a cell of another row cannot be
        // edited.
        if (!d || d->currentDisplayRow() != index.row())
            return false;
        bool editing = false;
        // editing stays false when edit() throws, so a thrown refusal and a plain one both stop
        // here.
        guarded([&] { editing = m_source->edit(); });
        if (!editing)
            return false;
    }
    const bool opened = QTableView::edit(index, trigger, event);
    // After the view installed its own filter on the editor, so that the grid's key hooks see
    // Tab and Enter before the editor acts on them.
    if (opened && m_editor)
        m_editor->installEventFilter(this);
    return opened;
}

QWidget *TDBGrid::createCellEditor(QWidget *parent, const QModelIndex &index)
{
    const int columnIndex = index.column();
    auto *editor = new MaskEdit(parent);
    editor->setFrame(false);
    const Field *f = columnField(columnIndex);
    if (f) {
        editor->setEditMask(f->editMask());
        // A mask already limits the length; the field size is used only for text without one.
        if (f->editMask().isEmpty() && f->dataType() == wire::FieldType::String && f->size() > 0)
            editor->setMaxLength(f->size());
    }
    m_ellipsis = editor->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
    m_ellipsis->setToolTip(tr("Pesquisar"));
    m_ellipsis->setVisible(column(columnIndex).buttonStyle() == ColumnButtonStyle::Ellipsis);
    connect(m_ellipsis, &QAction::triggered, this, [this] {
        if (OnEditButtonClick)
            guarded(OnEditButtonClick);
    });
    // edit() and the close and commit methods recognise the grid's editor by this pointer, so it
    // must be set before the editor is returned.
    m_editor = editor;
    m_editIndex = index;
    // Kept for comparison, so that leaving a cell unchanged does not write the field.
    m_editorOriginal = f ? f->text() : QString();
    return editor;
}

bool TDBGrid::editorMode() const
{
    return m_editor != nullptr && state() == QAbstractItemView::EditingState;
}

void TDBGrid::setEditorMode(bool open)
{
    if (open) {
        // AllEditTriggers opens the editor whatever edit triggers the view has set, but the checks
        // in edit() still apply.
        if (!editorMode() && currentIndex().isValid())
            edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
        return;
    }
    if (editorMode())
        commitEdit();
}

MaskEdit *TDBGrid::inplaceEditor() const
{
    return editorMode() ? qobject_cast<MaskEdit *>(m_editor.data()) : nullptr;
}

// Writes only changed text, and only while the dataset is editing the row the editor was opened
// on; otherwise the text would land in another record. A throw from the field leaves the
// comparison text as it was, so the next call tries again.
void TDBGrid::writeEditor()
{
    const auto *editor = qobject_cast<MaskEdit *>(m_editor.data());
    if (!editor || !m_editIndex.isValid())
        return;
    const QString text = editor->text();
    if (text == m_editorOriginal)
        return;
    DataSet *d = dataSet();
    Field *f = columnField(m_editIndex.column());
    if (!d || !f || !d->isEditing() || d->currentDisplayRow() != m_editIndex.row())
        return;
    f->setText(text);
    // The field's own form becomes the new comparison text; if it equals what was typed, a further
    // call writes nothing.
    m_editorOriginal = f->text();
}

void TDBGrid::commitEdit()
{
    if (!m_editor)
        return;
    // Not guarded: a refusal reaches the caller, and the editor stays open because the close below
    // is skipped.
    writeEditor();
    closeOpenEditor(QAbstractItemDelegate::NoHint);
}

// Closes without writing and calls the base method directly, so a refusal noted earlier cannot
// keep the editor open.
void TDBGrid::closeOpenEditor(QAbstractItemDelegate::EndEditHint hint)
{
    if (!m_editor)
        return;
    QWidget *editor = m_editor;
    m_refusedEditor = nullptr;
    QTableView::closeEditor(editor, hint);
    m_editor = nullptr;
    m_editIndex = QPersistentModelIndex();
}

// The text goes straight to the field instead of through the base class and the model. The view
// calls closeEditor() next whatever happens here, so a refusal is left in m_refusedEditor for it
// to find.
void TDBGrid::commitData(QWidget *editor)
{
    if (editor != m_editor)
        return;
    if (!guarded([this] { writeEditor(); }))
        m_refusedEditor = editor;
}

void TDBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == m_refusedEditor) {
        // The field refused the text: the editor stays, with the text, for the user to mend.
        m_refusedEditor = nullptr;
        editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    const bool ours = editor == m_editor;
    QTableView::closeEditor(editor, hint);
    if (ours) {
        m_editor = nullptr;
        m_editIndex = QPersistentModelIndex();
    }
}

// ---- keys

bool TDBGrid::keyHooks(QKeyEvent *event)
{
    if (OnKeyDown) {
        int key = event->key();
        if (!guarded([&] { OnKeyDown(key, event->modifiers()); }) || key == 0)
            return false;
    }
    const QString text = event->text();
    // Ctrl and Meta combinations are commands rather than typed characters, so OnKeyPress does not
    // see them.
    if (OnKeyPress && !text.isEmpty() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        QChar c = text.at(0);
        if (!guarded([&] { OnKeyPress(c); }) || c.isNull())
            return false;
    }
    return true;
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    if (!keyHooks(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TDBGrid::keyboardSearch(const QString &)
{
    // A character that opened no editor does nothing: it never jumps to another record.
}

bool TDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Keys typed in the open editor do not come through keyPressEvent(), so the hooks run here;
    // returning true keeps an eaten key from the editor.
    if (watched == m_editor && event->type() == QEvent::KeyPress &&
        !keyHooks(static_cast<QKeyEvent *>(event)))
        return true;
    return QTableView::eventFilter(watched, event);
}

} // namespace host
