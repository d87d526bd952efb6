#pragma once

#include "host/dataset/datasource.h"
#include "host/widgets/dbgridcolumn.h"

#include <QAbstractItemDelegate>
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace host {

class DataSet;
class DBGridModel;
class Field;
class MaskEdit;

// The data grid (the "dbg" controls): a table view over a data source, one row per record.
//
// Columns name fields (addColumn); a grid without columns of its own shows the dataset's visible
// fields. Cells are read from the dataset as they are drawn, so the grid stays quick with a
// million rows. The current row follows the dataset's current record, and moving in the grid
// moves the dataset (posting a pending edit first; a refused post keeps the grid where it was).
//
// Editing: typing, F2, a double click or a click on the current cell opens the cell editor of an
// editable column, after the dataset entered edit state through the data source (auto-edit); a
// refused edit opens nothing and the key does nothing. The editor uses the field's edit mask and
// writes its text into the field when it closes (Enter, Tab, leaving the cell), when the dataset
// is posted and on commitEdit (RefreshGrid); a field that refuses the text keeps the editor open.
// Escape in the editor drops what was typed. Ellipsis columns show a "..." button in the editor.
//
// Hooks, each run through the host's guard (what they throw is shown or, for host::Abort,
// swallowed): OnDrawColumnCell after the standard drawing of a cell, with the dataset reading the
// row being drawn, the painter's brush the cell's background and its pen the cell's text colour;
// OnColExit before the selected column changes (throwing keeps the column), OnColEnter after;
// OnEditButtonClick for the "..." button; OnKeyDown (set the key to 0 to swallow it) and
// OnKeyPress (set the character to null to refuse it) for keys pressed in the grid and in its
// cell editor; OnGetCellText to change the text a cell shows.
class TDBGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TDBGrid(QWidget *parent = nullptr);
    ~TDBGrid() override;

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);
    // The dataset of the data source while it is open, else nullptr.
    DataSet *dataSet() const;

    TColumn &addColumn(const QString &fieldName, const QString &title = QString(), int width = 0);
    // Back to the dataset's visible fields.
    void clearColumns();
    int columnCount() const { return int(m_columns.size()); }
    TColumn &column(int index) const { return *m_columns[std::size_t(index)]; }
    // True when no column was added: the grid shows the dataset's visible fields.
    bool hasDefaultColumns() const { return m_defaultColumns; }

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    // The whole row is selected (lists), instead of the current cell.
    void setRowSelect(bool rowSelect);
    bool rowSelect() const { return m_rowSelect; }
    // The size hint takes every column side by side, the frame and room for the vertical scroll
    // bar (rows may come after the dialog opened), so a list opens with all its columns in view
    // where the display has the room. Off, the hint is the table view's own.
    void setWidthFromColumns(bool on);
    QSize sizeHint() const override;

    // The selected column (-1 without rows) and its field.
    int selectedIndex() const;
    void setSelectedIndex(int column);
    Field *selectedField() const;
    // The cell editor is open.
    bool editorMode() const;
    // Opens (or closes, writing its text) the cell editor of the current cell.
    void setEditorMode(bool open);
    MaskEdit *inplaceEditor() const;
    // Writes the open cell editor's text into its field and closes the editor. Throws what the
    // field throws (the editor then stays open).
    void commitEdit();

    std::function<void(QPainter *painter, const QRect &rect, TColumn &column, QStyle::State state)>
        OnDrawColumnCell;
    std::function<void()> OnColExit;
    std::function<void()> OnColEnter;
    std::function<void()> OnEditButtonClick;
    std::function<void(int &key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(QChar &key)> OnKeyPress;
    std::function<void(const TColumn &column, QString &text)> OnGetCellText;

    // For the model and the delegate.
    DBGridModel *gridModel() const { return m_model; }
    void columnsFromFields();
    // Default columns that no longer match the dataset's visible fields.
    bool defaultColumnsStale() const;
    QWidget *createCellEditor(QWidget *parent, const QModelIndex &index);
    Field *columnField(int column) const;
    // Around the model's row changes: the view then moves its current cell by itself, which
    // must not move the dataset (it has moved already); its record is shown again at the end.
    void structureChange(bool starting);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &search) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

protected slots:
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class TColumn;

    void attach();
    void detach();
    void syncCurrent();
    void moveCurrent(const QModelIndex &index);
    void applyColumnWidths();
    void columnStyleChanged(const TColumn &column);
    void stateChanged();
    // Runs the grid's key hooks; false when the key was swallowed.
    bool keyHooks(QKeyEvent *event);
    void writeEditor();
    void closeOpenEditor(QAbstractItemDelegate::EndEditHint hint);
    int firstColumn() const;

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    DBGridModel *m_model;
    std::vector<std::unique_ptr<TColumn>> m_columns;
    bool m_defaultColumns = true;
    bool m_readOnly = false;
    bool m_rowSelect = false;
    bool m_widthFromColumns = false;
    bool m_syncing = false;
    int m_leavingColumn = -1;

    // Held as a plain widget: the grid compares it with the objects its event filter sees, also
    // while the editor is being destroyed and no longer a MaskEdit.
    QPointer<QWidget> m_editor;
    QPointer<QAction> m_ellipsis;
    QPersistentModelIndex m_editIndex;
    QString m_editorOriginal;
    QPointer<QWidget> m_refusedEditor;
};

} // namespace host
